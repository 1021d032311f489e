/*
 * Edits one run of a route on top of the shared code-table frame, whose Load() and OK() call the
 * methods here. A row is keyed by route and code together, so the same code may exist under two
 * routes. The two hours are optional and tied to one tick box: the box has no column of its own,
 * and a Null start hour is what stands for unticked. After a save the list is put back on the row
 * just written.
 */
#include "reference_tables/FenAddCourse.h"

#include "data/VelmoranData.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/TimePicker.h"
#include "platform/db/Recordset.h"
#include "services/DataFonctions.h"
#include "services/EditorRegistry.h"
#include "services/RefreshFonctions.h"
#include "services/TimeEntry.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace reference_tables {

namespace {

CodeTableEditor::Table courses()
{
    CodeTableEditor::Table t;
    t.table = QStringLiteral("Courses");
    t.tableCommand = QStringLiteral("DataCourses");
    t.queryCommand = QStringLiteral("QueryCourses");
    // typedKey() must give its values in this same order, because keys are compared position by
    // position: code A on route 1 and code A on route 2 make two different keys.
    t.keyColumns = {QStringLiteral("CodeRoute"), QStringLiteral("CodeCourse")};
    t.duplicateMessage = QStringLiteral("Ce code de Course existe déjà!");
    t.requiredTitle = QStringLiteral("Petit oubli...");
    t.notFoundMessage = QStringLiteral("Impossible de retrouver l'ancien numéro de route.");
    t.refresh = services::RafraichirCourses;
    return t;
}

controls::TimePicker* hourPicker(QWidget* parent, const char* name)
{
    auto* p = new controls::TimePicker(parent);
    p->setObjectName(QString::fromUtf8(name));
    p->setDisplayFormat(QString::fromLatin1(controls::TimePicker::kHoursMinutes));
    p->setValue(QTime(0, 0));
    services::wireTimeEntry(*p);
    return p;
}

} // namespace

FenAddCourse::FenAddCourse(QWidget* parent)
    : CodeTableEditor(QStringLiteral("FenAddCourse"), QStringLiteral("Définition des courses"), courses(), parent)
{
    cmbRoute = new controls::DataCombo(this);
    cmbRoute->setObjectName(QStringLiteral("cmbRoute"));
    cmbRoute->bind(QStringLiteral("QueryRoutes"), QStringLiteral("NoEtNomRoute"), QStringLiteral("NuméroRoute"));
    wireCombo(*cmbRoute, services::comboEditorOf(services::EditorTable::Routes), 2);
    txtCode = textBox(QStringLiteral("txtCode"), 3);
    txtCode->setMaximumWidth(60);
    txtDescription = textBox(QStringLiteral("txtDescription"), 30);
    txtDescription->setMinimumWidth(220);
    chkAfficher = new QCheckBox(QStringLiteral("&Afficher"), this);
    chkAfficher->setObjectName(QStringLiteral("chkAfficher"));

    frmPreRepartition = new QGroupBox(this);
    frmPreRepartition->setObjectName(QStringLiteral("frmPreRepartition"));
    chkAutoRep = new QCheckBox(QStringLiteral("Répartition &automatique"), frmPreRepartition);
    chkAutoRep->setObjectName(QStringLiteral("chkAutoRep"));
    dtpHeureDebut = hourPicker(frmPreRepartition, "dtpHeureDebut");
    dtpHeureFin = hourPicker(frmPreRepartition, "dtpHeureFin");
    lblHeureDebut = new QLabel(QStringLiteral("&Heure début"), frmPreRepartition);
    lblHeureDebut->setObjectName(QStringLiteral("lblHeureDebut"));
    lblHeureDebut->setBuddy(dtpHeureDebut);
    lblHeureFin = new QLabel(QStringLiteral("Heure &fin"), frmPreRepartition);
    lblHeureFin->setObjectName(QStringLiteral("lblHeureFin"));
    lblHeureFin->setBuddy(dtpHeureFin);
    auto* hours = new QFormLayout(frmPreRepartition);
    hours->addRow(chkAutoRep);
    hours->addRow(lblHeureDebut, dtpHeureDebut);
    hours->addRow(lblHeureFin, dtpHeureFin);
    // clicked() comes from the user's action and not from setChecked(), so code that sets the box
    // must call EnableAutoRep() itself, as both load methods do.
    connect(chkAutoRep, &QCheckBox::clicked, this, [this] { EnableAutoRep(chkAutoRep->isChecked()); });
    EnableAutoRep(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Route"), cmbRoute);
    form->addRow(QStringLiteral("&Code"), txtCode);
    form->addRow(QStringLiteral("&Description"), txtDescription);
    form->addRow(QString(), chkAfficher);
    form->addRow(frmPreRepartition);

    QVBoxLayout* buttons = buttonColumn(QStringLiteral("cmdOK"), QStringLiteral("cmdAnnuler"), cmdOK, cmdAnnuler);
    layOut(form, buttons);
}

void FenAddCourse::EnableAutoRep(bool IsEnabled)
{
    for (QWidget* w : {static_cast<QWidget*>(lblHeureDebut), static_cast<QWidget*>(dtpHeureDebut),
                       static_cast<QWidget*>(lblHeureFin), static_cast<QWidget*>(dtpHeureFin)})
        w->setEnabled(IsEnabled);
}

void FenAddCourse::loadCreate()
{
    services::EffaceTextBox(*txtCode);
    services::EffaceTextBox(*txtDescription);
    services::EffaceCombo(*cmbRoute);
    dtpHeureDebut->setValue(QTime(0, 0));
    dtpHeureFin->setValue(QTime(0, 0));
    chkAutoRep->setChecked(false);
    EnableAutoRep(false);
    chkAfficher->setChecked(false);
}

void FenAddCourse::loadModify(db::Recordset& query)
{
    services::TransfertChampTextBox(*txtCode, query.field(QStringLiteral("CodeCourse")));
    services::TransfertChampTextBox(*txtDescription, query.field(QStringLiteral("DescriptionCourse")));
    services::TransfertChampCombo(*cmbRoute, query.field(QStringLiteral("CodeRoute")));
    services::TransfertChampCheckBox(*chkAfficher, query.field(QStringLiteral("Affiche")));
    const db::Value start = query.value(QStringLiteral("HeureDebut"));
    const db::Value end = query.value(QStringLiteral("HeureFin"));
    // The start hour alone decides the tick. With a start of 07:30 and a Null end, the box is
    // ticked and the pickers show 07:30 and 00:00; with a Null start both show 00:00, whatever the
    // end holds.
    const bool automatic = !start.isNull();
    chkAutoRep->setChecked(automatic);
    dtpHeureDebut->setValue(automatic ? start.toTime() : QTime(0, 0));
    dtpHeureFin->setValue(automatic && !end.isNull() ? end.toTime() : QTime(0, 0));
    EnableAutoRep(automatic);
}

bool FenAddCourse::checkFields()
{
    if (missing(txtCode, isEmpty(txtCode), QStringLiteral("Le champ 'Code' ne peut être vide!"))) return false;
    if (missing(txtDescription, isEmpty(txtDescription), QStringLiteral("Le champ 'Description' ne peut être vide!")))
        return false;
    const QString route = cmbRoute->boundText();
    // The list shows NoEtNomRoute but is bound to NuméroRoute, so a bound text equal to the text
    // shown is not taken as a chosen route: "12" both shown and bound is refused like an empty
    // field.
    if (missing(cmbRoute, route.isEmpty() || route == cmbRoute->text(), QStringLiteral("Le champ 'Route' ne peut être vide!")))
        return false;
    return true;
}

// The frame uses this for the duplicate search, and afterSave() relies on the route being first
// and the code second.
QList<db::Value> FenAddCourse::typedKey() const
{
    return {db::Value(cmbRoute->boundText()), db::Value(txtCode->text())};
}

// Gets the focus after a duplicate, and its text is what the inherited savedKey() hands back, so
// the opener receives the code without the route.
QWidget* FenAddCourse::keyControl() const { return txtCode; }

// The key columns are written when modifying too, so a run can move to another route or code once
// the frame's checks on the key have passed.
void FenAddCourse::writeRow(db::Recordset& table, bool)
{
    table.setValue(QStringLiteral("CodeCourse"), db::Value(txtCode->text()));
    table.setValue(QStringLiteral("DescriptionCourse"), db::Value(txtDescription->text()));
    table.setValue(QStringLiteral("CodeRoute"), db::Value(cmbRoute->boundText()));
    table.setValue(QStringLiteral("Affiche"), db::Value(chkAfficher->isChecked()));
    // Unticked writes Null to both hours, dropping the times the disabled pickers may still show;
    // loadModify() then reads the row back as unticked.
    const bool automatic = chkAutoRep->isChecked();
    table.setValue(QStringLiteral("HeureDebut"), automatic ? db::Value(dtpHeureDebut->time()) : db::Value());
    table.setValue(QStringLiteral("HeureFin"), automatic ? db::Value(dtpHeureFin->time()) : db::Value());
}

void FenAddCourse::afterSave()
{
    db::Recordset& runs = data::VelmoranData::instance().Recordsets(QStringLiteral("QueryCourses"));
    if (!runs.isOpen()) runs.open();
    // A filter left on the list could hide the row just saved, so it is removed before the search.
    runs.clearFilter();
    const QList<db::Value> saved = typedKey();
    if (runs.recordCount() == 0) return;
    for (runs.moveFirst(); !runs.eof(); runs.moveNext())
        if (runs.value(QStringLiteral("CodeRoute")).compare(saved[0]).value_or(1) == 0
            && runs.value(QStringLiteral("CodeCourse")).compare(saved[1]).value_or(1) == 0)
            return;
    // Reached when the saved row is not in the list: the loop has ended past the last row, so the
    // first one is made current.
    runs.moveFirst();
}

} // namespace reference_tables
