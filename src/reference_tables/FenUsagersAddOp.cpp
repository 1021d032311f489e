/*
 * Edits one operator row, with its password and access rights, through the hooks of
 * CodeTableEditor. Loading fills the boxes, checkFields tests the typed fields, allowed decides
 * whether the logged-in operator may make this save, writeRow stores it and afterSave refreshes
 * the session. The rights list links the check boxes to the database columns by position, in the
 * order of services::Right. The management right is consulted in three places: to enable the
 * frame, to accept the save and to write the rights.
 */
#include "reference_tables/FenUsagersAddOp.h"

#include "data/NewDatabase.h"
#include "data/VelmoranData.h"
#include "platform/controls/TextBox.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompt.h"
#include "services/CurrentOperator.h"
#include "services/DataFonctions.h"
#include "services/RefreshFonctions.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace reference_tables {

using services::Right;

namespace {

CodeTableEditor::Table operateurs()
{
    CodeTableEditor::Table t;
    t.table = QStringLiteral("Operateurs");
    t.tableCommand = QStringLiteral("DataOperateurs");
    t.queryCommand = QStringLiteral("QueryOptionsOperateurs");
    t.keyColumns = {QStringLiteral("CodeOp")};
    t.duplicateMessage = QStringLiteral("Ce code d'opérateur existe déjà!");
    t.requiredTitle = QStringLiteral("Petit oubli...");
    t.refresh = services::RafraichirOperateurs;
    return t;
}

// Column whose stored value allowed() compares with the CAccesOperateur box to detect that the
// management right is being taken away.
const QString kManagerColumn = QStringLiteral("AccesModifierOperateur");

// Asks the current operator afresh on each call, so a change made by setCurrentOperator in
// afterSave counts from the next call on.
bool isManager() { return services::currentOperator().allows(Right::AccesModifierOperateur); }

} // namespace

FenUsagersAddOp::FenUsagersAddOp(QWidget* parent)
    : CodeTableEditor(QStringLiteral("FenUsagersAddOp"), QStringLiteral("Définition des opérateurs"), operateurs(), parent)
{
    CAddOpCode = textBox(QStringLiteral("CAddOpCode"), 3);
    CAddOpCode->setMaximumWidth(60);
    CAddOpNom = textBox(QStringLiteral("CAddOpNom"), 30);
    CAddOpPassword = textBox(QStringLiteral("CAddOpPassword"));
    CAddOpPassword2 = textBox(QStringLiteral("CAddOpPassword2"));
    for (controls::TextBox* secret : {CAddOpPassword, CAddOpPassword2}) secret->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Code"), CAddOpCode);
    form->addRow(QStringLiteral("Nom"), CAddOpNom);
    form->addRow(QStringLiteral("Mot de passe"), CAddOpPassword);
    form->addRow(QStringLiteral("Confirmation du mot de passe"), CAddOpPassword2);

    FrameOpAcces = new QGroupBox(QStringLiteral("Accès"), this);
    FrameOpAcces->setObjectName(QStringLiteral("FrameOpAcces"));
    struct Box { QCheckBox** member; const char* name; const char* caption; int column; bool head; };
    // The order of the entries matters beyond the layout: rights is filled in this order, and
    // loadModify and writeRow use the numeric value of services::Right as its index. Inserting or
    // moving an entry without the same change in that enum would load and store rights under the
    // wrong columns. The column numbers run from 0 to 3, the size of rowOf.
    const Box boxes[] = {
        {&CAccesUsagers, "CAccesUsagers", "Dossier des usagers", 0, true},
        {&CAccesUsagersCreer, "CAccesUsagersCreer", "Créer", 0, false},
        {&CAccesUsagersModifier, "CAccesUsagersModifier", "Modifier", 0, false},
        {&CAccesUsagersRetirer, "CAccesUsagersRetirer", "Retirer", 0, false},
        {&CAccesReservation, "CAccesReservation", "Réservation et répartition", 1, true},
        {&CAccesReservationCreer, "CAccesReservationCreer", "Créer", 1, false},
        {&CAccesReservationModifier, "CAccesReservationModifier", "Modifier", 1, false},
        {&CAccesReservationRetirer, "CAccesReservationRetirer", "Retirer", 1, false},
        {&CAccesOptions, "CAccesOptions", "Options", 2, true},
        {&CAccesOptionsCreer, "CAccesOptionsCreer", "Créer", 2, false},
        {&CAccesOptionsModifier, "CAccesOptionsModifier", "Modifier", 2, false},
        {&CAccesOptionsRetirer, "CAccesOptionsRetirer", "Retirer", 2, false},
        {&CAccesImprimer, "CAccesImprimer", "Imprimer", 3, false},
        {&CAccesMAJ, "CAccesMAJ", "Mise à jour", 3, false},
        {&CAccesImporter, "CAccesImporter", "Importer", 3, false},
        {&CAccesOperateur, "CAccesOperateur", "Gestion Opérateurs", 3, false},
    };
    auto* grid = new QGridLayout(FrameOpAcces);
    int rowOf[4] = {0, 0, 0, 0};
    for (const Box& b : boxes) {
        auto* check = new QCheckBox(QString::fromUtf8(b.caption), FrameOpAcces);
        check->setObjectName(QString::fromUtf8(b.name));
        *b.member = check;
        rights << check;
        // The heads of the first three columns stay flush left and the rights under them are
        // indented; the last column has no head, so nothing in it is indented.
        const bool indented = b.column < 3 && !b.head;
        if (indented) check->setStyleSheet(QStringLiteral("QCheckBox { margin-left: 18px; }"));
        // Each column keeps its own next free row. CAccesUsagers lands in row 0 of column 0,
        // CAccesUsagersCreer in row 1, and CAccesReservation starts again at row 0 in column 1.
        grid->addWidget(check, rowOf[b.column]++, b.column);
    }
    // Column 4 holds no box; it takes the spare width so that the four columns of boxes stay
    // together on the left.
    grid->setColumnStretch(4, 1);

    QVBoxLayout* buttons = buttonColumn(QStringLiteral("BAddOpOK"), QStringLiteral("BAddOpAnnuler"), BAddOpOK, BAddOpAnnuler);
    auto* top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addLayout(buttons);
    // Lays the window out itself instead of calling layOut as the other editors do, because the
    // rights frame spans the full width below both the fields and the buttons.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(FrameOpAcces);
    fixSize();
}

void FenUsagersAddOp::loadCreate()
{
    for (controls::TextBox* b : {CAddOpCode, CAddOpNom, CAddOpPassword, CAddOpPassword2}) services::EffaceTextBox(*b);
    for (QCheckBox* check : rights) check->setChecked(false);
    // The frame may have been disabled by loadModify, so it is enabled again here. Whether the new
    // operator may be saved is decided later, in allowed().
    FrameOpAcces->setEnabled(true);
}

void FenUsagersAddOp::loadModify(db::Recordset& query)
{
    services::TransfertChampTextBox(*CAddOpCode, query.field(QStringLiteral("CodeOp")));
    services::TransfertChampTextBox(*CAddOpNom, query.field(QStringLiteral("NomOp")));
    // No window shows a stored password: an empty box keeps it.
    services::EffaceTextBox(*CAddOpPassword);
    services::EffaceTextBox(*CAddOpPassword2);
    // rights must hold at least kRightCount boxes, since the index is not checked against the size
    // of the list.
    for (int i = 0; i < services::kRightCount; ++i)
        services::TransfertChampCheckBox(*rights[i], query.field(services::rightColumn(static_cast<Right>(i))));
    // Without the management right the boxes still show the stored rights but cannot be changed.
    FrameOpAcces->setEnabled(isManager());
}

bool FenUsagersAddOp::checkFields()
{
    if (missing(CAddOpCode, isEmpty(CAddOpCode), QStringLiteral("Le champ 'Code' ne peut être vide!"))) return false;
    if (missing(CAddOpNom, isEmpty(CAddOpNom), QStringLiteral("Le champ 'Nom' ne peut être vide!"))) return false;
    // A password is required for a new operator alone; in modify mode an empty box means "keep the
    // stored one", which writeRow honours by skipping the column.
    if (missing(CAddOpPassword, modeCreation() && isEmpty(CAddOpPassword),
                QStringLiteral("Le champ 'Mot de passe' ne peut être vide!")))
        return false;
    // True as soon as either box has text. In modify mode this catches a confirmation typed beside
    // an empty password: the two texts differ, so the save is refused instead of the entry being
    // silently dropped.
    const bool newPassword = !isEmpty(CAddOpPassword) || !isEmpty(CAddOpPassword2);
    if (missing(CAddOpPassword2, !isEmpty(CAddOpPassword) && isEmpty(CAddOpPassword2),
                QStringLiteral("Le champ 'Confirmation' ne peut être vide!")))
        return false;
    // Both sides are put in upper case first, so "Abc" and "aBC" match while "Abc" and "Abd" do
    // not.
    if (newPassword && CAddOpPassword->text().toUpper() != CAddOpPassword2->text().toUpper()) {
        ui::Prompt::message(QStringLiteral("Petite erreur..."), QStringLiteral("Confirmation de mot de passe invalide!"));
        return false;
    }
    return true;
}

QList<db::Value> FenUsagersAddOp::typedKey() const { return {db::Value(CAddOpCode->text())}; }

QWidget* FenUsagersAddOp::keyControl() const { return CAddOpCode; }

// Returns false to refuse the save, with the reason in text; title is set beforehand for either
// refusal.
bool FenUsagersAddOp::allowed(db::Recordset& table, bool adding, QString& title, QString& text)
{
    title = QStringLiteral("Accès de l'opérateur");
    if (!isManager()) {
        // storedKey, not the code box, identifies the row. Typing one's own code over another
        // operator's row therefore does not make it one's own, and changing the code of one's own
        // row does not lose it. When adding there is no stored row, so a new operator is refused
        // here.
        const bool ownRow = !adding && storedKey().value(0).compare(db::Value(services::currentOperator().CodeOp)) == 0;
        if (!ownRow) {
            text = QStringLiteral("Accès refusé: Vous n'avez pas la permission!");
            return false;
        }
        return true;
    }
    // The table still holds the old right at this point, before writeRow. The test concerns a row
    // that has the right and whose box is now unticked; the database is asked about other holders
    // when both are true, as the last condition is evaluated last.
    if (!adding && table.value(kManagerColumn).toBool() && !CAccesOperateur->isChecked()
        && services::isLastOperatorManager(data::VelmoranData::instance().VelmoranJet4(), storedKey().value(0).toText())) {
        text = QStringLiteral("Cet opérateur est le dernier à détenir la gestion des opérateurs: "
                              "il doit la garder.");
        return false;
    }
    return true;
}

void FenUsagersAddOp::writeRow(db::Recordset& table, bool)
{
    table.setValue(QStringLiteral("CodeOp"), db::Value(CAddOpCode->text()));
    table.setValue(QStringLiteral("NomOp"), db::Value(CAddOpNom->text()));
    if (!isEmpty(CAddOpPassword))
        table.setValue(QStringLiteral("Password"), db::Value(data::hashPassword(CAddOpPassword->text())));
    // Without the right, the stored rights stay, whatever the boxes show.
    if (!isManager()) return;
    for (int i = 0; i < services::kRightCount; ++i)
        table.setValue(services::rightColumn(static_cast<Right>(i)), db::Value(rights[i]->isChecked()));
}

void FenUsagersAddOp::afterSave()
{
    const services::CurrentOperator& me = services::currentOperator();
    // Goes on when the saved row is that of the logged-in operator. The comparison uses the stored
    // key because the current operator still carries the code from before the save.
    if (modeCreation() || me.CodeOp.isEmpty() || storedKey().value(0).compare(db::Value(me.CodeOp)) != 0) return;
    // Reads by the code just typed, since the row may have a new one: after AB is changed to AC,
    // AB matches above and AC is read here. If no operator is found, the current one is left as it
    // is.
    if (auto again = services::readOperator(data::VelmoranData::instance().VelmoranJet4(), CAddOpCode->text()))
        services::setCurrentOperator(*again);
}

} // namespace reference_tables
