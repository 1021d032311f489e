/*
 * Fills the editor registry at start-up by pairing a table identifier and a window name with a
 * function that opens the matching editor. No window is created here: the registry receives
 * pointers to instances of openEditor, and an editor is loaded when its function is called. The
 * includes are needed because each instance is compiled for a concrete window class.
 */
#include "reference_tables/Install.h"

#include "reference_tables/FenAddCourse.h"
#include "reference_tables/FenAddJours.h"
#include "reference_tables/FenAddRoute.h"
#include "reference_tables/FenAddSecteur.h"
#include "reference_tables/FenUsagersAddEtabl.h"
#include "reference_tables/FenUsagersAddJour.h"
#include "reference_tables/FenUsagersAddMuni.h"
#include "reference_tables/FenUsagersAddOp.h"
#include "reference_tables/SimpleCodeEditor.h"
#include "services/EditorRegistry.h"

namespace reference_tables {

// To add an editor, include its header and register it under its own EditorTable value. The string
// repeats the class name given to openEditor, and the compiler does not check that the two agree,
// so a renamed class needs both changed.
void installReferenceTables()
{
    using services::EditorTable;
    using services::registerEditor;
    // This window and the next five are the small code editors that come from SimpleCodeEditor.h;
    // the remaining ones have their own headers.
    registerEditor(EditorTable::CodesImpossibilite, QStringLiteral("FenAddImposs"), openEditor<FenAddImposs>);
    registerEditor(EditorTable::Appareils, QStringLiteral("FenUsagersAddApp"), openEditor<FenUsagersAddApp>);
    registerEditor(EditorTable::Deficiences, QStringLiteral("FenUsagersAddDefi"), openEditor<FenUsagersAddDefi>);
    registerEditor(EditorTable::Motifs, QStringLiteral("FenUsagersAddMotif"), openEditor<FenUsagersAddMotif>);
    registerEditor(EditorTable::ModesPaiement, QStringLiteral("FenUsagersAddPaie"), openEditor<FenUsagersAddPaie>);
    registerEditor(EditorTable::MoyensTransport, QStringLiteral("FenUsagersAddTransport"),
                   openEditor<FenUsagersAddTransport>);
    registerEditor(EditorTable::Routes, QStringLiteral("FenAddRoute"), openEditor<FenAddRoute>);
    registerEditor(EditorTable::Courses, QStringLiteral("FenAddCourse"), openEditor<FenAddCourse>);
    registerEditor(EditorTable::Secteurs, QStringLiteral("FenAddSecteur"), openEditor<FenAddSecteur>);
    registerEditor(EditorTable::Municipalites, QStringLiteral("FenUsagersAddMuni"), openEditor<FenUsagersAddMuni>);
    registerEditor(EditorTable::Etablissements, QStringLiteral("FenUsagersAddEtabl"),
                   openEditor<FenUsagersAddEtabl>);
    registerEditor(EditorTable::JoursFeries, QStringLiteral("FenUsagersAddJour"), openEditor<FenUsagersAddJour>);
    registerEditor(EditorTable::JoursSemaine, QStringLiteral("FenAddJours"), openEditor<FenAddJours>);
    registerEditor(EditorTable::Operateurs, QStringLiteral("FenUsagersAddOp"), openEditor<FenUsagersAddOp>);
}

} // namespace reference_tables
