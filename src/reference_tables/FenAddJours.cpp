/*
 * Edits one row of the table JourSemaine: a code, a name and seven day boxes folded into one
 * pattern value. The constructor hands the table's description to CodeTableEditor and builds the
 * controls, which the overrides then fill, check and read. showWeekdayPattern and weekdayPattern
 * are the two directions of the same conversion, and both work on the list OCreer2Jour.
 */
#include "reference_tables/FenAddJours.h"

#include "platform/controls/TextBox.h"
#include "platform/db/Recordset.h"
#include "reference_tables/WeekdayPattern.h"
#include "services/DataFonctions.h"
#include "services/RefreshFonctions.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace reference_tables {

namespace {

// A free function, so its result can go to the base constructor before any member of the editor
// exists. The key column named here must be the one whose box typedKey reads and writeRow stores.
// RafraichirJoursSemaine is handed over as a function, not called here.
CodeTableEditor::Table joursSemaine()
{
    CodeTableEditor::Table t;
    t.table = QStringLiteral("JourSemaine");
    t.tableCommand = QStringLiteral("DataJourSemaine");
    t.queryCommand = QStringLiteral("QueryJourSemaine");
    t.keyColumns = {QStringLiteral("CodeJour")};
    t.duplicateMessage = QStringLiteral("Ce code de jour de semaine existe déjà!");
    t.requiredTitle = QStringLiteral("Petit oublie...");
    t.refresh = services::RafraichirJoursSemaine;
    return t;
}

} // namespace

FenAddJours::FenAddJours(QWidget* parent)
    : CodeTableEditor(QStringLiteral("FenAddJours"), QStringLiteral("Jours de la semaine"), joursSemaine(), parent)
{
    AddJourChampCode = textBox(QStringLiteral("AddJourChampCode"), 3);
    AddJourChampCode->setMaximumWidth(60);
    AddJourChampDescription = textBox(QStringLiteral("AddJourChampDescription"), 30);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Code"), AddJourChampCode);
    form->addRow(QStringLiteral("Description"), AddJourChampDescription);
    // makeWeekdayFrame fills OCreer2Jour with its check boxes, so it has to run before a load
    // method or writeRow uses the list.
    form->addRow(makeWeekdayFrame(this, QStringLiteral("Jours"), OCreer2Jour));
    QVBoxLayout* buttons =
        buttonColumn(QStringLiteral("BAddJourOK"), QStringLiteral("BAddJourAnnuler"), BAddJourOK, BAddJourAnnuler);
    layOut(form, buttons);
}

void FenAddJours::loadCreate()
{
    services::EffaceTextBox(*AddJourChampCode);
    services::EffaceTextBox(*AddJourChampDescription);
    showWeekdayPattern(OCreer2Jour, db::Value());
}

void FenAddJours::loadModify(db::Recordset& query)
{
    services::TransfertChampTextBox(*AddJourChampCode, query.field(QStringLiteral("CodeJour")));
    services::TransfertChampTextBox(*AddJourChampDescription, query.field(QStringLiteral("NomJour")));
    showWeekdayPattern(OCreer2Jour, query.value(QStringLiteral("Description")));
}

bool FenAddJours::checkFields()
{
    if (missing(AddJourChampCode, isEmpty(AddJourChampCode), QStringLiteral("Le champ 'Code' ne peut être vide!")))
        return false;
    if (missing(AddJourChampDescription, isEmpty(AddJourChampDescription),
                QStringLiteral("Le champ 'Description' ne peut être vide!")))
        return false;
    return true;
}

QList<db::Value> FenAddJours::typedKey() const { return {db::Value(AddJourChampCode->text())}; }

QWidget* FenAddJours::keyControl() const { return AddJourChampCode; }

// The flag is left unnamed because a new row and a changed one get the same three columns, the key
// among them.
void FenAddJours::writeRow(db::Recordset& table, bool)
{
    table.setValue(QStringLiteral("CodeJour"), db::Value(AddJourChampCode->text()));
    table.setValue(QStringLiteral("NomJour"), db::Value(AddJourChampDescription->text()));
    table.setValue(QStringLiteral("Description"), db::Value(weekdayPattern(OCreer2Jour)));
}

} // namespace reference_tables
