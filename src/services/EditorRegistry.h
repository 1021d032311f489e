#pragma once
// The code-table editors by the table they edit, so that an entry window asks
// for "the editor of table X" without knowing the editor's window. The editors'
// module registers them once at start-up (reference_tables::installReferenceTables).
//
// comboEditorOf() is what F2 or "?" of a code combo opens (ComboEntry.h): the
// table's editor in create mode, and only for an operator holding
// AccesOptionsCreer; without that right the operator gets the refusal message
// and no editor opens.

#include "services/ComboEntry.h"

#include <QString>
#include <QStringList>

namespace services {

// The registry's keys: the tables that have an editor, spelt once for the editors'
// module that registers them and for every window that opens one.
struct EditorTable {
    static inline const QString CodesImpossibilite = QStringLiteral("CodesImpossibilite");
    static inline const QString Appareils = QStringLiteral("Appareils");
    static inline const QString Deficiences = QStringLiteral("Defisciences");
    static inline const QString Motifs = QStringLiteral("Motifs");
    static inline const QString ModesPaiement = QStringLiteral("ModesPaiement");
    static inline const QString MoyensTransport = QStringLiteral("MoyenTransports");
    static inline const QString Routes = QStringLiteral("Routes");
    static inline const QString Courses = QStringLiteral("Courses");
    static inline const QString Secteurs = QStringLiteral("Secteurs");
    static inline const QString Municipalites = QStringLiteral("Municipalités");
    static inline const QString Etablissements = QStringLiteral("Etablissements");
    static inline const QString JoursFeries = QStringLiteral("JoursFériés");
    static inline const QString JoursSemaine = QStringLiteral("JourSemaine");
    static inline const QString Operateurs = QStringLiteral("Operateurs");
    static inline const QString Adresses = QStringLiteral("Adresses");
};

// Registers (or replaces) the editor of a table, named after its window.
void registerEditor(const QString& table, const QString& windowName, EditorWindow make);

// The maker of a table's editor (table names as the schema spells them,
// letter case ignored); empty when the table has none.
EditorWindow editorOf(const QString& table);
// The maker of an editor by its window name ("FenAddRoute"); empty when unknown.
EditorWindow editorNamed(const QString& windowName);
// The window name of a table's editor; empty when none.
QString editorWindowOf(const QString& table);
// The tables that have an editor, in registration order.
QStringList editorTables();

// The editor a code combo of this table opens, behind the AccesOptionsCreer
// check; empty when the table has no editor (then "?" is an ordinary character).
EditorWindow comboEditorOf(const QString& table);

// Whether the logged-in operator may create codes from a combo (AccesOptionsCreer);
// when not, tells the operator so.
bool mayCreateCodes();

} // namespace services
