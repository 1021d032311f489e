/*
 * Fills, checks and stores one municipality row through the hooks of CodeTableEditor. The plain
 * fields live in their own controls, while the route part is delegated to autoRoute, which builds
 * its widgets, shows a stored route, tells whether one is missing and yields the value to store.
 * Loading, checking and writing therefore each have two halves, and a change to the route rules
 * belongs in AutoRouteFrame. The widgets of autoRoute must be built before the form is laid out or
 * the route is tested.
 */
#include "reference_tables/FenUsagersAddMuni.h"

#include "platform/controls/DataCombo.h"
#include "platform/controls/TextBox.h"
#include "platform/db/Recordset.h"
#include "services/ColumnLength.h"
#include "services/DataFonctions.h"
#include "services/RefreshFonctions.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace reference_tables {

namespace {

// The one key column, CodeMunicipal, pairs with the one value typedKey returns. Unlike the holiday
// editor, no loadTitle is set, so the default of Table applies.
CodeTableEditor::Table municipalites()
{
    CodeTableEditor::Table t;
    t.table = QStringLiteral("Municipalités");
    t.tableCommand = QStringLiteral("DataMunicipalites");
    t.queryCommand = QStringLiteral("QueryMunicipalité");
    t.keyColumns = {QStringLiteral("CodeMunicipal")};
    t.duplicateMessage = QStringLiteral("Ce code de Municipalité existe déjà!");
    t.requiredTitle = QStringLiteral("Petit oubli...");
    t.refresh = services::RafraichirMunicipalites;
    return t;
}

} // namespace

FenUsagersAddMuni::FenUsagersAddMuni(QWidget* parent)
    : CodeTableEditor(QStringLiteral("FenUsagersAddMuni"), QStringLiteral("Ajout d'une municipalité"), municipalites(),
                      parent)
{
    UsagersAddMuniChampCode = textBox(QStringLiteral("UsagersAddMuniChampCode"), 3);
    UsagersAddMuniChampCode->setMaximumWidth(60);
    UsagersAddMuniChampDescription = textBox(QStringLiteral("UsagersAddMuniChampDescription"), 30);
    UsagersAddMuniChampDescription->setMinimumWidth(220);
    // No length is passed for this box, unlike the two above it; holdToColumn ties it to the
    // NomPostal column of the table instead. Renaming that column means changing the name here, in
    // loadModify and in writeRow.
    UsagersAddMuniChampNomPostal = textBox(QStringLiteral("UsagersAddMuniChampNomPostal"));
    services::holdToColumn(*UsagersAddMuniChampNomPostal, QStringLiteral("Municipalités"), QStringLiteral("NomPostal"));
    UsagersAddMuniChampHorsTerr = new QCheckBox(QStringLiteral("&Hors Territoire?"), this);
    UsagersAddMuniChampHorsTerr->setObjectName(QStringLiteral("UsagersAddMuniChampHorsTerr"));
    // build() has to come first: the three pointers below are copies of the ones it sets up, and
    // autoRoute.frame is added to the form further down. The copies point to the same widgets as
    // autoRoute, so a change made through either is seen by both.
    autoRoute.build(this);
    chkAutoRep = autoRoute.chkAutoRep;
    lblRoute = autoRoute.lblRoute;
    cmbRoute = autoRoute.cmbRoute;

    auto* form = new QFormLayout;
    form->addRow(boldLabel(QStringLiteral("&Code"), UsagersAddMuniChampCode), UsagersAddMuniChampCode);
    form->addRow(boldLabel(QStringLiteral("&Description"), UsagersAddMuniChampDescription), UsagersAddMuniChampDescription);
    form->addRow(boldLabel(QStringLiteral("&Nom postal"), UsagersAddMuniChampNomPostal), UsagersAddMuniChampNomPostal);
    form->addRow(QString(), UsagersAddMuniChampHorsTerr);
    form->addRow(autoRoute.frame);

    QVBoxLayout* buttons = buttonColumn(QStringLiteral("BUsagersAddMuniOK"), QStringLiteral("BUsagersAddMuniAnnuler"),
                                        BUsagersAddMuniOK, BUsagersAddMuniAnnuler);
    layOut(form, buttons);
}

void FenUsagersAddMuni::loadCreate()
{
    services::EffaceTextBox(*UsagersAddMuniChampCode);
    services::EffaceTextBox(*UsagersAddMuniChampDescription);
    services::EffaceTextBox(*UsagersAddMuniChampNomPostal);
    UsagersAddMuniChampHorsTerr->setChecked(false);
    // Resets the route part along with the plain fields, so that nothing from an earlier load
    // stays in the new row.
    autoRoute.clear();
}

void FenUsagersAddMuni::loadModify(db::Recordset& query)
{
    services::TransfertChampTextBox(*UsagersAddMuniChampCode, query.field(QStringLiteral("CodeMunicipal")));
    services::TransfertChampTextBox(*UsagersAddMuniChampDescription, query.field(QStringLiteral("Municipalité")));
    services::TransfertChampTextBox(*UsagersAddMuniChampNomPostal, query.field(QStringLiteral("NomPostal")));
    services::TransfertChampCheckBox(*UsagersAddMuniChampHorsTerr, query.field(QStringLiteral("HorsTerritoire?")));
    // Counterpart of autoRoute.stored() in writeRow: both work on the NoRoute column, so the two
    // must keep agreeing on how "no route" is represented.
    autoRoute.show(query.field(QStringLiteral("NoRoute")));
}

// Stops at the first field found missing, so one message is shown per attempt: with the code and
// the postal name both empty, just the code is reported. The order of the tests thus decides which
// message comes first, and it differs from the order of the rows on the form.
bool FenUsagersAddMuni::checkFields()
{
    if (missing(UsagersAddMuniChampCode, isEmpty(UsagersAddMuniChampCode), QStringLiteral("Le champ 'Code' ne peut être vide!")))
        return false;
    if (missing(UsagersAddMuniChampNomPostal, isEmpty(UsagersAddMuniChampNomPostal),
                QStringLiteral("Le champ 'Nom postal' ne peut être vide!")))
        return false;
    if (missing(UsagersAddMuniChampDescription, isEmpty(UsagersAddMuniChampDescription),
                QStringLiteral("Le champ 'Description' ne peut être vide!")))
        return false;
    // autoRoute decides whether a route is required; cmbRoute is passed as the control the message
    // concerns.
    if (missing(cmbRoute, autoRoute.routeMissing(), QStringLiteral("Le champ 'Route' ne peut être vide!"))) return false;
    return true;
}

QList<db::Value> FenUsagersAddMuni::typedKey() const { return {db::Value(UsagersAddMuniChampCode->text())}; }

QWidget* FenUsagersAddMuni::keyControl() const { return UsagersAddMuniChampCode; }

// Writes the same columns for a new row and an existing one, so the flag is unused. The code is
// written too, which lets an existing municipality be given another code.
void FenUsagersAddMuni::writeRow(db::Recordset& table, bool)
{
    table.setValue(QStringLiteral("CodeMunicipal"), db::Value(UsagersAddMuniChampCode->text()));
    table.setValue(QStringLiteral("Municipalité"), db::Value(UsagersAddMuniChampDescription->text()));
    table.setValue(QStringLiteral("NomPostal"), db::Value(UsagersAddMuniChampNomPostal->text()));
    table.setValue(QStringLiteral("HorsTerritoire?"), db::Value(UsagersAddMuniChampHorsTerr->isChecked()));
    table.setValue(QStringLiteral("NoRoute"), autoRoute.stored());
}

} // namespace reference_tables
