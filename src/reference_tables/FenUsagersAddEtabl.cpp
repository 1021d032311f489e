/*
 * Edits one row of the table Etablissements: code, name, address and open days. The text boxes,
 * the municipality combo, the masked postal code and the list of day boxes each have their own
 * helpers for clearing and loading. Code, name, street, municipality and postal code are required;
 * civic number, apartment and post-office box may stay empty, and the days are not checked.
 * checkFields has to pass before writeRow, which relies on it for a complete postal code.
 */
#include "reference_tables/FenUsagersAddEtabl.h"

#include "platform/controls/DataCombo.h"
#include "platform/controls/MaskEdit.h"
#include "platform/controls/TextBox.h"
#include "platform/db/Recordset.h"
#include "reference_tables/WeekdayPattern.h"
#include "services/ColumnLength.h"
#include "services/DataFonctions.h"
#include "services/EditorRegistry.h"
#include "services/RefreshFonctions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace reference_tables {

namespace {

// Names the table, its key and its messages for the base class. The single entry in keyColumns
// goes with the single value typedKey returns; a further key column would need a further value
// there, in the same order.
CodeTableEditor::Table etablissements()
{
    CodeTableEditor::Table t;
    t.table = QStringLiteral("Etablissements");
    t.tableCommand = QStringLiteral("DataEtablissements");
    t.queryCommand = QStringLiteral("QueryEtablissements");
    t.keyColumns = {QStringLiteral("CodeEtablissement")};
    t.duplicateMessage = QStringLiteral("Ce code d'établissment existe déjà!");
    t.requiredTitle = QStringLiteral("Petit oublie...");
    t.refresh = services::RafraichirEtablissements;
    return t;
}

constexpr int kPostalCodePlaces = 6;   // "A#A #A#": six typed places around the space

} // namespace

FenUsagersAddEtabl::FenUsagersAddEtabl(QWidget* parent)
    : CodeTableEditor(QStringLiteral("FenUsagersAddEtabl"), QStringLiteral("Établissements"), etablissements(), parent)
{
    UsagersAddEtablChampCode = textBox(QStringLiteral("UsagersAddEtablChampCode"), 3);
    UsagersAddEtablChampCode->setMaximumWidth(60);
    UsagersAddEtablChampDescription = textBox(QStringLiteral("UsagersAddEtablChampDescription"), 30);
    UsagersAddEtablChampNoRue = textBox(QStringLiteral("UsagersAddEtablChampNoRue"));
    UsagersAddEtablChampNoRue->setMaximumWidth(70);
    UsagersAddEtablChampRue = textBox(QStringLiteral("UsagersAddEtablChampRue"));
    UsagersAddEtablChampRue->setMinimumWidth(200);
    UsagersAddEtablChampApp = textBox(QStringLiteral("UsagersAddEtablChampApp"));
    UsagersAddEtablChampApp->setMaximumWidth(60);
    UsagersAddEtablChampMuni = new controls::DataCombo(this, false);
    UsagersAddEtablChampMuni->setObjectName(QStringLiteral("UsagersAddEtablChampMuni"));
    // The list shows ListeMunicipalité, while the bound text comes from CodeMunicipal; the bound
    // text is what writeRow puts in the row.
    UsagersAddEtablChampMuni->bind(QStringLiteral("QueryMunicipalité"), QStringLiteral("ListeMunicipalité"),
                                   QStringLiteral("CodeMunicipal"));
    wireCombo(*UsagersAddEtablChampMuni, services::comboEditorOf(services::EditorTable::Municipalites), -1);
    UsagersAddEtablChampCasier = textBox(QStringLiteral("UsagersAddEtablChampCasier"));
    // These four boxes were made without a length, so their limits are taken from the columns they
    // are stored in. The first pair spells out its type so that the other braces can follow it. A
    // box added here needs the column name that loadModify and writeRow use, which differs from
    // the name of the control.
    for (const auto& [box, column] : {std::pair{UsagersAddEtablChampNoRue, "NoCivile"}, {UsagersAddEtablChampRue, "Rue"},
                                      {UsagersAddEtablChampApp, "Appartement"}, {UsagersAddEtablChampCasier, "CasierPostal"}})
        services::holdToColumn(*box, QStringLiteral("Etablissements"), QString::fromUtf8(column));
    UsagersAddEtablChampCodePostal = new controls::MaskEdit(this);
    UsagersAddEtablChampCodePostal->setObjectName(QStringLiteral("UsagersAddEtablChampCodePostal"));
    UsagersAddEtablChampCodePostal->setMask(QStringLiteral("A#A #A#"));
    // The prompt character stands in the places not yet typed. It is part of what the box shows
    // but not of what the user has entered, which is why checkFields counts the typed characters
    // instead of testing for an empty text.
    UsagersAddEtablChampCodePostal->setPromptChar(u'_');
    UsagersAddEtablChampCodePostal->setMaximumWidth(90);

    auto* grid = new QGridLayout;
    grid->addWidget(boldLabel(QStringLiteral("Code"), UsagersAddEtablChampCode), 0, 0);
    grid->addWidget(UsagersAddEtablChampCode, 0, 1, 1, 1, Qt::AlignLeft);
    grid->addWidget(boldLabel(QStringLiteral("Nom de l'établissement"), UsagersAddEtablChampDescription), 1, 0);
    grid->addWidget(UsagersAddEtablChampDescription, 1, 1, 1, 3);
    // A grid of its own for the three address boxes, with a row of captions above them. Inside the
    // outer grid their widths would set those of the columns used by the other fields.
    auto* address = new QGridLayout;
    address->addWidget(new QLabel(QStringLiteral("No Civil"), this), 0, 0);
    address->addWidget(new QLabel(QStringLiteral("Rue"), this), 0, 1);
    address->addWidget(new QLabel(QStringLiteral("App."), this), 0, 2);
    address->addWidget(UsagersAddEtablChampNoRue, 1, 0);
    address->addWidget(UsagersAddEtablChampRue, 1, 1);
    address->addWidget(UsagersAddEtablChampApp, 1, 2);
    // Aligned to the bottom because the cell beside it is two rows high, captions over boxes; the
    // label then stands level with the boxes.
    grid->addWidget(boldLabel(QStringLiteral("Adresse"), UsagersAddEtablChampNoRue), 2, 0, Qt::AlignBottom);
    grid->addLayout(address, 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Municipalité"), this), 3, 0);
    grid->addWidget(UsagersAddEtablChampMuni, 3, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Casier postal"), this), 4, 0);
    grid->addWidget(UsagersAddEtablChampCasier, 4, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Code postal"), this), 5, 0);
    grid->addWidget(UsagersAddEtablChampCodePostal, 5, 1, 1, 1, Qt::AlignLeft);
    // makeWeekdayFrame fills OCreer2Jour, the list that the load methods and writeRow work on, so
    // the frame has to be made in the constructor.
    QGroupBox* days = makeWeekdayFrame(this, QStringLiteral("Jours Ouvrables"), OCreer2Jour);
    days->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; }"));   // the title only
    grid->addWidget(days, 6, 0, 1, 4);

    QVBoxLayout* buttons = buttonColumn(QStringLiteral("BUsagersAddEtablOK"), QStringLiteral("BUsagersAddEtablAnnuler"),
                                        BUsagersAddEtablOK, BUsagersAddEtablAnnuler);
    layOut(grid, buttons);
}

// Resets every field of the window, so that nothing of a row shown earlier stays in it. A new text
// box has to be added to this list; the mask, the combo and the days each need a call of their
// own.
void FenUsagersAddEtabl::loadCreate()
{
    for (controls::TextBox* b : {UsagersAddEtablChampCode, UsagersAddEtablChampDescription, UsagersAddEtablChampNoRue,
                                 UsagersAddEtablChampRue, UsagersAddEtablChampApp, UsagersAddEtablChampCasier})
        services::EffaceTextBox(*b);
    services::EffaceMaskEdBox(*UsagersAddEtablChampCodePostal);
    UsagersAddEtablChampCodePostal->deselect();   // an empty mask shown selected reads as a filled box
    services::EffaceCombo(*UsagersAddEtablChampMuni);
    showWeekdayPattern(OCreer2Jour, db::Value());
}

// The transfer functions take the field itself, one function for each kind of control. The open
// days are the exception: the seven boxes share the one column JoursOuvrables, which is read as a
// value and spread over them by showWeekdayPattern.
void FenUsagersAddEtabl::loadModify(db::Recordset& query)
{
    services::TransfertChampTextBox(*UsagersAddEtablChampCode, query.field(QStringLiteral("CodeEtablissement")));
    services::TransfertChampTextBox(*UsagersAddEtablChampDescription, query.field(QStringLiteral("Etablissement")));
    services::TransfertChampTextBox(*UsagersAddEtablChampNoRue, query.field(QStringLiteral("NoCivile")));
    services::TransfertChampTextBox(*UsagersAddEtablChampRue, query.field(QStringLiteral("Rue")));
    services::TransfertChampTextBox(*UsagersAddEtablChampApp, query.field(QStringLiteral("Appartement")));
    services::TransfertChampTextBox(*UsagersAddEtablChampCasier, query.field(QStringLiteral("CasierPostal")));
    services::TransfertChampCombo(*UsagersAddEtablChampMuni, query.field(QStringLiteral("Municipalité")));
    services::TransfertChampMaskEdBox(*UsagersAddEtablChampCodePostal, query.field(QStringLiteral("CodePostal")));
    showWeekdayPattern(OCreer2Jour, query.value(QStringLiteral("JoursOuvrables")));
}

// Tests the required fields in the order they stand in the window and stops at the first one
// missing, so one message appears at a time. The postal code is tested by length: four typed
// characters give a clipText of size 4, which is below 6 and refused, and only a full mask passes.
bool FenUsagersAddEtabl::checkFields()
{
    if (missing(UsagersAddEtablChampCode, isEmpty(UsagersAddEtablChampCode), QStringLiteral("Le champ 'Code' ne peut être vide!")))
        return false;
    if (missing(UsagersAddEtablChampDescription, isEmpty(UsagersAddEtablChampDescription),
                QStringLiteral("Le champ 'Établissement' ne peut être vide!")))
        return false;
    if (missing(UsagersAddEtablChampRue, isEmpty(UsagersAddEtablChampRue), QStringLiteral("Le champ 'Rue' ne peut être vide!")))
        return false;
    if (missing(UsagersAddEtablChampMuni, UsagersAddEtablChampMuni->text().isEmpty(),
                QStringLiteral("Le champ 'Municipalité' ne peut être vide!")))
        return false;
    // An unfilled mask holds only its space and prompts: that is no postal code.
    if (missing(UsagersAddEtablChampCodePostal,
                UsagersAddEtablChampCodePostal->clipText().size() < kPostalCodePlaces,
                QStringLiteral("Le champ 'Code Postal' ne peut être vide!")))
        return false;
    return true;
}

// Reads the same box that keyControl returns and writeRow stores under CodeEtablissement; the
// three have to stay in step.
QList<db::Value> FenUsagersAddEtabl::typedKey() const { return {db::Value(UsagersAddEtablChampCode->text())}; }

QWidget* FenUsagersAddEtabl::keyControl() const { return UsagersAddEtablChampCode; }

// The boxes that checkFields lets stay empty, civic number, apartment and post-office box, go
// through EnregistreTexteChamp; the required texts are set directly. If a field becomes optional
// or required, both methods have to change together.
void FenUsagersAddEtabl::writeRow(db::Recordset& table, bool)
{
    table.setValue(QStringLiteral("CodeEtablissement"), db::Value(UsagersAddEtablChampCode->text()));
    table.setValue(QStringLiteral("Etablissement"), db::Value(UsagersAddEtablChampDescription->text()));
    services::EnregistreTexteChamp(UsagersAddEtablChampNoRue->text(), table.field(QStringLiteral("NoCivile")));
    table.setValue(QStringLiteral("Rue"), db::Value(UsagersAddEtablChampRue->text()));
    services::EnregistreTexteChamp(UsagersAddEtablChampApp->text(), table.field(QStringLiteral("Appartement")));
    services::EnregistreTexteChamp(UsagersAddEtablChampCasier->text(), table.field(QStringLiteral("CasierPostal")));
    // Stores the text with the space of the mask, seven characters for a complete code, whereas
    // the check counts the six typed ones. Since a partly filled mask has been refused by then, no
    // prompt character reaches the column.
    table.setValue(QStringLiteral("CodePostal"), db::Value(UsagersAddEtablChampCodePostal->maskedText()));
    table.setValue(QStringLiteral("Municipalité"), db::Value(UsagersAddEtablChampMuni->boundText()));
    table.setValue(QStringLiteral("JoursOuvrables"), db::Value(weekdayPattern(OCreer2Jour)));
}

} // namespace reference_tables
