/*
 * Builds and drives an optional route choice: a tick box and a route list that is enabled while
 * the box is ticked. The owner calls build() first, since the other methods use the widgets it
 * makes; clear() or show() then sets the state, and routeMissing() and stored() read it back for
 * the save. The tick box alone decides whether a route is stored.
 */
#include "reference_tables/AutoRouteFrame.h"

#include "platform/controls/DataCombo.h"
#include "platform/db/Field.h"
#include "services/DataFonctions.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace reference_tables {

void AutoRouteFrame::build(QWidget* parent)
{
    frame = new QGroupBox(parent);
    chkAutoRep = new QCheckBox(QStringLiteral("&Auto répartition"), frame);
    chkAutoRep->setObjectName(QStringLiteral("chkAutoRep"));
    cmbRoute = new controls::DataCombo(frame, false);
    cmbRoute->setObjectName(QStringLiteral("cmbRoute"));
    cmbRoute->bind(QStringLiteral("QueryRoutes"), QStringLiteral("NoEtNomRoute"), QStringLiteral("NuméroRoute"));
    cmbRoute->setMinimumWidth(200);
    lblRoute = new QLabel(QStringLiteral("&Route"), frame);
    lblRoute->setObjectName(QStringLiteral("lblRoute"));
    QFont bold = lblRoute->font();
    bold.setBold(true);
    lblRoute->setFont(bold);
    lblRoute->setBuddy(cmbRoute);
    auto* row = new QHBoxLayout;
    row->addWidget(lblRoute);
    row->addWidget(cmbRoute, 1);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(chkAutoRep);
    layout->addLayout(row);
    QObject::connect(chkAutoRep, &QCheckBox::clicked, frame, [this] { enable(chkAutoRep->isChecked()); });
    enable(false);
}

void AutoRouteFrame::enable(bool enabled)
{
    lblRoute->setEnabled(enabled);
    cmbRoute->setEnabled(enabled);
}

void AutoRouteFrame::clear()
{
    // setChecked() does not emit clicked(), so the label and the list have to be disabled here by
    // hand.
    chkAutoRep->setChecked(false);
    enable(false);
    services::EffaceCombo(*cmbRoute);
}

void AutoRouteFrame::show(const db::Field& noRoute)
{
    if (noRoute.isNull()) {
        clear();
        return;
    }
    chkAutoRep->setChecked(true);
    enable(true);
    services::TransfertChampCombo(*cmbRoute, noRoute);
}

bool AutoRouteFrame::routeMissing() const { return chkAutoRep->isChecked() && cmbRoute->boundText().isEmpty(); }

db::Value AutoRouteFrame::stored() const
{
    // Unticked gives Null even when the list still shows a route; ticked with no route gives an
    // empty text, which routeMissing() lets the owner catch first.
    return chkAutoRep->isChecked() ? db::Value(cmbRoute->boundText()) : db::Value();
}

} // namespace reference_tables
