/*
 * Provides one editor window for several small code tables that differ in names, messages and an
 * optional third field. A SimpleEditorDesign constant describes each window; the constructor turns
 * it into a table description for CodeTableEditor and into controls, and keeps it in design_ for
 * the later steps. Loading, checking and writing then look up column names in design_ and test
 * which optional control exists. A design has a type list, an amount or neither, and the unused
 * control pointers must stay null for those tests to work.
 */
#include "reference_tables/SimpleCodeEditor.h"

#include "platform/controls/AmountBox.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/TextBox.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompt.h"
#include "services/ColumnLength.h"
#include "services/DataFonctions.h"
#include "services/RefreshFonctions.h"
#include "services/RuntimeError.h"
#include "services/StringTable.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace reference_tables {

using Third = SimpleEditorDesign::Third;

// The values of a design are positional and many are plain strings, so two swapped names would
// still compile and fail when the window is used. This design stops after the duplicate message:
// it names no third column, and the constructor adds neither a type list nor an amount.
const SimpleEditorDesign kImposs{
    "FenAddImposs", "Définition des codes d'impossibilité", "CodesImpossibilite", "DataCodesImpossibilite",
    "QueryCodesImpossibilite", services::RafraichirCodesImpossibilite, "Code", "Description", "UsagersAddImposs", 3,
    "Ce code d'impossibilité existe déjà!"};
// With Third::Type, the last three values are the column that stores the type, the command that
// fills the list and the type chosen beforehand, here "A".
const SimpleEditorDesign kAppareils{
    "FenUsagersAddApp", "Définition des appareils", "Appareils", "DataAppareils", "QueryAppareils",
    services::RafraichirAppareils, "CodesAppareils", "Appareils", "UsagersAddApp", 3, "Ce code d'appareil existe déjà!",
    Third::Type, "TypeAppareil", "QueryTypeAppareils", "A"};
const SimpleEditorDesign kDeficiences{
    "FenUsagersAddDefi", "Ajout d'une déficience", "Defisciences", "DataDeficiences", "QueryDeficiences",
    services::RafraichirDeficiences, "CodesDefisciences", "Defisciences", "UsagersAddDefi", 3,
    "Ce code de déficience existe déjà!", Third::Type, "TypeDefiscience", "QueryTypeDeficiences", "A"};
// The preset here is "E", unlike the "A" of the other designs with a type.
const SimpleEditorDesign kMotifs{
    "FenUsagersAddMotif", "Définition des motifs de transport", "Motifs", "DataMotifs", "QueryMotifs",
    services::RafraichirMotifs, "CodeMotif", "Motif", "UsagersAddMotif", 3,
    "Ce code de motif de transport existe déjà!", Third::Type, "TypeMotif", "QueryTypeMotifs", "E"};
// Third::Amount needs just the column name, as there is no list to fill or preset. Codes may have
// 5 characters here, against 3 in the other designs.
const SimpleEditorDesign kModesPaiement{
    "FenUsagersAddPaie", "Ajout d'un mode de paiement", "ModesPaiement", "DataModesPaiement", "QueryModesPaiement",
    services::RafraichirModesPaiement, "CodeModePaiement", "ModePaiement", "UsagersAddPaie", 5,
    "Ce code de mode de paiement existe déjà!", Third::Amount, "Montant"};
const SimpleEditorDesign kMoyensTransport{
    "FenUsagersAddTransport", "Ajout d'un moyen de transport", "MoyenTransports", "DataMoyenTransports",
    "QueryMoyenTransport", services::RafraichirMoyensTransport, "CodesMoyenTransport", "MoyenTransport",
    "UsagersAddTransport", 3, "Ce code de moyen de transport existe déjà!", Third::Type, "TypeMoyenTransport",
    "QueryTypeTransport", "A"};

namespace {

// Converts the design's strings to what the base expects. The code column is the single key,
// matching the single value of typedKey.
CodeTableEditor::Table tableOf(const SimpleEditorDesign& s)
{
    CodeTableEditor::Table t;
    t.table = QString::fromUtf8(s.table);
    t.tableCommand = QString::fromUtf8(s.tableCommand);
    t.queryCommand = QString::fromUtf8(s.queryCommand);
    t.keyColumns = {QString::fromUtf8(s.codeColumn)};
    t.duplicateMessage = QString::fromUtf8(s.duplicateMessage);
    t.requiredTitle = QStringLiteral("Petit oublie...");
    t.refresh = s.refresh;
    return t;
}

} // namespace

// The base is constructed before design_, so tableOf must be given the parameter and not the
// member.
SimpleCodeEditor::SimpleCodeEditor(const SimpleEditorDesign& design, QWidget* parent)
    : CodeTableEditor(QString::fromUtf8(design.window), QString::fromUtf8(design.caption), tableOf(design), parent),
      design_(design)
{
    // Object names are built from the prefix: "UsagersAddApp" gives UsagersAddAppChampCode and
    // BUsagersAddAppOK. Changing a prefix renames the controls of that window.
    const QString prefix = QString::fromUtf8(design.prefix);
    auto* form = new QFormLayout;
    ChampCode = textBox(prefix + QStringLiteral("ChampCode"), design.codeLength);
    ChampCode->setMaximumWidth(80);
    ChampDescription = textBox(prefix + QStringLiteral("ChampDescription"), 30);
    ChampDescription->setMinimumWidth(240);
    services::holdToColumn(*ChampCode, QString::fromUtf8(design.table), QString::fromUtf8(design.codeColumn));
    services::holdToColumn(*ChampDescription, QString::fromUtf8(design.table), QString::fromUtf8(design.nameColumn));
    form->addRow(QStringLiteral("Code"), ChampCode);
    form->addRow(QStringLiteral("Description"), ChampDescription);
    // Selects the text when a box gets the focus, so typing replaces it. The lambda captures the
    // pointer by value because the loop variable is gone when the signal fires.
    for (controls::TextBox* box : {ChampCode, ChampDescription})
        connect(box, &controls::TextBox::gotFocus, box, [box] { services::SelectionneTexte(*box); });

    if (design.third == Third::Type) {
        ChampType = new controls::DataCombo(this, false);
        ChampType->setObjectName(prefix + QStringLiteral("ChampType"));
        ChampType->bind(QString::fromUtf8(design.typeCommand), QStringLiteral("Description"), QStringLiteral("Type"));
        wireCombo(*ChampType, {}, -1);
        form->addRow(QStringLiteral("Type"), ChampType);
    } else if (design.third == Third::Amount) {
        ChampMontant = new controls::AmountBox(this);
        ChampMontant->setObjectName(prefix + QStringLiteral("ChampMontant"));
        ChampMontant->setMaximumWidth(120);
        // Checks the amount on each change signalled by the box, not just when saving; writeRow
        // still makes its own conversion.
        connect(ChampMontant, &controls::AmountBox::change, this, &SimpleCodeEditor::testAmount);
        form->addRow(QStringLiteral("Montant"), ChampMontant);
    }

    QVBoxLayout* buttons = buttonColumn(QStringLiteral("B") + prefix + QStringLiteral("OK"),
                                        QStringLiteral("B") + prefix + QStringLiteral("Annuler"), BOK, BAnnuler);
    layOut(form, buttons);
}

void SimpleCodeEditor::loadCreate()
{
    if (ChampType) ChampType->setBoundText(QString::fromUtf8(design_.preset));
    services::EffaceTextBox(*ChampCode);
    services::EffaceTextBox(*ChampDescription);
    if (ChampMontant) ChampMontant->setRawText(QStringLiteral("0"));
}

void SimpleCodeEditor::loadModify(db::Recordset& query)
{
    // The preset goes in first and the stored type is applied over it below.
    if (ChampType) ChampType->setBoundText(QString::fromUtf8(design_.preset));
    services::TransfertChampTextBox(*ChampCode, query.field(QString::fromUtf8(design_.codeColumn)));
    services::TransfertChampTextBox(*ChampDescription, query.field(QString::fromUtf8(design_.nameColumn)));
    if (ChampType) {
        // A Null type replaces the preset with no choice at all.
        const db::Field type = query.field(QString::fromUtf8(design_.thirdColumn));
        if (type.isNull()) ChampType->setBoundText(QString());
        else services::TransfertChampCombo(*ChampType, type);
    }
    if (ChampMontant) {
        const db::Value amount = query.value(QString::fromUtf8(design_.thirdColumn));
        // A Null amount shows as an empty box, which writeRow turns back into Null, so saving an
        // untouched row does not change it to 0. A new row, by contrast, starts at 0.
        ChampMontant->setRawText(amount.isNull() ? QString() : services::valueText(amount));
    }
}

// Code and description are the required fields. The type and the amount are not tested here, so an
// empty amount passes and is stored as Null.
bool SimpleCodeEditor::checkFields()
{
    if (missing(ChampCode, isEmpty(ChampCode), QStringLiteral("Le champ 'Code' ne peut être vide!"))) return false;
    if (missing(ChampDescription, isEmpty(ChampDescription), QStringLiteral("Le champ 'Description' ne peut être vide!")))
        return false;
    return true;
}

QList<db::Value> SimpleCodeEditor::typedKey() const { return {db::Value(ChampCode->text())}; }

QWidget* SimpleCodeEditor::keyControl() const { return ChampCode; }

void SimpleCodeEditor::writeRow(db::Recordset& table, bool)
{
    // The code is written directly as text, the same value typedKey gives, so the stored key is
    // the one that was checked.
    table.setValue(QString::fromUtf8(design_.codeColumn), db::Value(ChampCode->text()));
    services::EnregistreTexteChamp(ChampDescription->text(), table.field(QString::fromUtf8(design_.nameColumn)));
    const QString third = QString::fromUtf8(design_.thirdColumn);
    if (ChampType) services::EnregistreTexteChamp(ChampType->boundText(), table.field(third));
    if (ChampMontant) {
        const QString raw = ChampMontant->rawText();
        if (raw.isEmpty()) {
            table.setValue(third, db::Value());
        } else {
            const std::optional<double> amount = ChampMontant->amount();
            // Text that gives no amount raises error 13 instead of storing something else. The
            // code, description and type have been set on the recordset by then, so the caller
            // must not treat the row as complete after this error.
            if (!amount) throw services::AppError(13, services::LoadResString(str::BadAmount));
            table.setValue(third, db::Value::currency(*amount));
        }
    }
}

void SimpleCodeEditor::testAmount()
{
    const QString raw = ChampMontant->rawText();
    // Empty text is accepted because it means "no amount", and lets the box be cleared before
    // typing a new number. Other text that is not numeric is reported, replaced by 0 and the focus
    // put back in the box.
    if (raw.isEmpty() || services::EstNumerique(raw)) return;
    ui::Prompt::message(QStringLiteral("Velmoran"), services::LoadResString(str::BadAmount));
    ChampMontant->setRawText(QStringLiteral("0"));
    ChampMontant->setFocus();
}

} // namespace reference_tables
