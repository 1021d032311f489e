#include "printing/FenImprimer.h"
#include "PreviewTexts.h"
#include "printing/FenPreview.h"
#include "printing/PrintState.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/TimePicker.h"
#include "platform/db/Clock.h"
#include "platform/report/ReportPreview.h"
#include "services/CurrentOperator.h"
#include "support/FamilyWorld.h"

#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

using printing::FenImprimer;
using testsupport::prompts;

namespace {

const QDate kDay(2026, 3, 2);   // a Monday

// Regular leg 1 dispatched on route 01 for the day, regular leg 2 never
// dispatched (its own route only), occasional leg 3 on route 01.
class RouteSheets : public testsupport::Test {
protected:
    families::World world;

    void SetUp() override
    {
        printing::printState() = {};
        printing::setActiveListProvider({});
        db::Clock::set(QDateTime(kDay, QTime(7, 0)));
        services::CurrentOperator op;
        op.CodeOp = QStringLiteral("ADM");
        for (int i = 0; i < services::kRightCount; ++i)
            op.rights[size_t(i)] = true;
        services::setCurrentOperator(op);
        world.exec(QStringLiteral("UPDATE Options SET DateDerniereMAJ = NULL, EcartRappel = '00:20:00'"));
        world.addRegular(1, 2, QStringLiteral("2026-01-05"));
        world.addRegular(2, 2, QStringLiteral("2026-01-05"), {{"HeureRepartition", "14:00:00"}});
        world.insert(QString::fromUtf8("RépartitionRéguliers"),
                     {{"NoReservationReg", 1}, {"DateTransport", "2026-03-02"}, {"Route", "01"}, {"Course", "A01"},
                      {"Embarquement", 1}, {"Debarquement", 2}, {"HeureRepartition", "08:05:00"}});
        world.addOccasional(3, QStringLiteral("2026-03-02"));
    }
    void TearDown() override
    {
        printing::setActiveListProvider({});
        testsupport::Test::TearDown();
    }

    void choose(FenImprimer& w, const char* key)
    {
        QTreeWidgetItem* n = w.node(QString::fromUtf8(key));
        w.TreePrint->setCurrentItem(n);
        w.TreePrint->clearSelection();
        n->setSelected(true);
        w.TreePrint_NodeClick(n);
        w.dteDateDebut->setValue(kDay);
        if (w.cmbRoute->isEnabled())
            w.cmbRoute->setBoundText(QStringLiteral("01"));
    }
    int dayRows() { return world.data().Recordsets(QStringLiteral("QueryReservationDate")).recordCount(); }
};

} // namespace

TEST_F(RouteSheets, ARouteSheetWarnsOfUndispatchedLegsAndPrintsTheRoutesLegsOfTheHours)
{
    FenImprimer w;
    choose(w, "T1");
    w.txtLignes->setText(QStringLiteral("2"));
    prompts().answer(ui::Answer::Ok, QString::fromUtf8("Quelques réservations n'ont pas été réparties pour cette jounée."));
    previewTexts(w);
    EXPECT_EQ(dayRows(), 3);   // all on route 01 within the day's hours
    EXPECT_EQ(w.Report->formulaText(12), QStringLiteral("'2 mars, 2026'"));
    EXPECT_EQ(w.Report->formulaText(13), QStringLiteral("'lundi'"));
    EXPECT_EQ(w.Report->formulaText(14), QStringLiteral("'01, '"));
    EXPECT_FALSE(w.Report->sectionSuppress(QStringLiteral("Ligne2")));
    EXPECT_TRUE(w.Report->sectionSuppress(QStringLiteral("Ligne3")));
    EXPECT_TRUE(w.QueryDateModifie);
}

TEST_F(RouteSheets, TheUndispatchedListHoldsTheRegularLegWithoutItsDispatchRow)
{
    FenImprimer w;
    choose(w, "R2");
    previewTexts(w);
    ASSERT_EQ(dayRows(), 1);
    db::Recordset& rs = world.data().Recordsets(QStringLiteral("QueryReservationDate"));
    EXPECT_EQ(rs.valueAt(0, rs.fieldIndex(QStringLiteral("NoReservationReg"))).toLong(), 2);
    EXPECT_EQ(w.Report->formulaText(14), QString::fromUtf8("'Non-réparti'"));
}

TEST_F(RouteSheets, TheBoardingListGivesEachLegTwiceBoardingFirst)
{
    FenImprimer w;
    choose(w, "T4");
    prompts().answer(ui::Answer::Ok, QString::fromUtf8("Quelques réservations n'ont pas été réparties pour cette jounée."));
    previewTexts(w);
    EXPECT_EQ(w.Report->sourceRowCount(), 6);   // three legs, each boarding and dropping off
}
