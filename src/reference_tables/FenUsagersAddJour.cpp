/*
 * Fills, checks and stores one holiday row through the hooks of CodeTableEditor. The constructor
 * hands the base a description of the table and builds the controls. loadCreate or loadModify sets
 * their starting values, checkFields and typedKey read back what was typed, and writeRow copies it
 * into the recordset. No copy of the row is kept in this class: the controls are its working
 * state, so the save stores what they hold at that moment.
 */
#include "reference_tables/FenUsagersAddJour.h"

#include "platform/controls/DatePicker.h"
#include "platform/controls/TextBox.h"
#include "platform/db/Clock.h"
#include "platform/db/Recordset.h"
#include "services/DataFonctions.h"
#include "services/DateEntry.h"
#include "services/RefreshFonctions.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace reference_tables {

namespace {

// Describes the table to the base class. keyColumns holds a single name, so typedKey must return a
// single value, and in the same position; a second key column would need a second value there.
CodeTableEditor::Table joursFeries()
{
    CodeTableEditor::Table t;
    t.table = QStringLiteral("JoursFériés");
    t.tableCommand = QStringLiteral("JoursFeries");
    t.queryCommand = QStringLiteral("QueryJoursFeries");
    t.keyColumns = {QStringLiteral("JournéeFériée")};
    t.duplicateMessage = QStringLiteral("Cette date de jour férié existe déjà!");
    t.requiredTitle = QStringLiteral("Petit oublie...");
    t.refresh = services::RafraichirJoursFeries;
    t.loadTitle = str::UpdateFailed;
    return t;
}

} // namespace

FenUsagersAddJour::FenUsagersAddJour(QWidget* parent)
    : CodeTableEditor(QStringLiteral("FenUsagersAddJour"), QStringLiteral("Définition des jours fériés"), joursFeries(),
                      parent)
{
    UsagersAddJourChampDate = new controls::DatePicker(this);
    UsagersAddJourChampDate->setObjectName(QStringLiteral("UsagersAddJourChampDate"));
    UsagersAddJourChampDate->setFormat(controls::DatePicker::Format::Custom,
                                       QString::fromLatin1(controls::DatePicker::kDayMonthYear));
    services::wireDateEntry(*UsagersAddJourChampDate);
    UsagersAddJourChampDescription = textBox(QStringLiteral("UsagersAddJourChampDescription"), 30);
    UsagersAddJourChampDescription->setMinimumWidth(220);
    UsagersAddJourChampOuvert = new QCheckBox(QStringLiteral("Transport adpaté ouvert?"), this);
    UsagersAddJourChampOuvert->setObjectName(QStringLiteral("UsagersAddJourChampOuvert"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Date"), UsagersAddJourChampDate);
    form->addRow(QStringLiteral("Nom du jour férié"), UsagersAddJourChampDescription);
    form->addRow(QString(), UsagersAddJourChampOuvert);
    QVBoxLayout* buttons = buttonColumn(QStringLiteral("BUsagersAddJourOK"), QStringLiteral("BUsagersAddJourAnnuler"),
                                        BUsagersAddJourOK, BUsagersAddJourAnnuler);
    layOut(form, buttons);
}

void FenUsagersAddJour::loadCreate()
{
    // A new holiday starts on the current day with the service marked as not running, so the box
    // has to be ticked for a day with service.
    UsagersAddJourChampDate->setValue(db::Clock::today());
    services::EffaceTextBox(*UsagersAddJourChampDescription);
    UsagersAddJourChampOuvert->setChecked(false);
}

void FenUsagersAddJour::loadModify(db::Recordset& query)
{
    const db::Value date = query.value(QStringLiteral("JournéeFériée"));
    // The picker needs a real date, so a Null key column falls back to today instead of being
    // converted.
    UsagersAddJourChampDate->setValue(date.isNull() ? db::Clock::today() : date.toDate());
    services::TransfertChampTextBox(*UsagersAddJourChampDescription, query.field(QStringLiteral("NomJournéeFériée")));
    services::TransfertChampCheckBox(*UsagersAddJourChampOuvert, query.field(QStringLiteral("TransportOuvert?")));
}

bool FenUsagersAddJour::checkFields()
{
    // missing() answers true when its condition holds, hence the negation: an empty name gives
    // false and stops the save. The date has no test here because the picker supplies one.
    return !missing(UsagersAddJourChampDescription, isEmpty(UsagersAddJourChampDescription),
                    QStringLiteral("Le champ 'Nom du jour férié' ne peut être vide!"));
}

// Must give the same date that writeRow puts in the key column, or the key that is checked would
// differ from the key that is stored.
QList<db::Value> FenUsagersAddJour::typedKey() const { return {db::Value(UsagersAddJourChampDate->date())}; }

QWidget* FenUsagersAddJour::keyControl() const { return UsagersAddJourChampDate; }

QVariant FenUsagersAddJour::savedKey() const { return UsagersAddJourChampDate->date(); }

// The unnamed flag tells a new row from an existing one. It is ignored because both cases write
// the same three columns, the key included, so editing the date changes the row's key.
void FenUsagersAddJour::writeRow(db::Recordset& table, bool)
{
    table.setValue(QStringLiteral("JournéeFériée"), db::Value(UsagersAddJourChampDate->date()));
    table.setValue(QStringLiteral("NomJournéeFériée"), db::Value(UsagersAddJourChampDescription->text()));
    table.setValue(QStringLiteral("TransportOuvert?"), db::Value(UsagersAddJourChampOuvert->isChecked()));
}

} // namespace reference_tables
