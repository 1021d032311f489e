// The dispatch assistant: its tree, the route filter, the bold marks, drops of
// board rows on its nodes and its two tools.

#include "DispatchFixture.h"
#include "dispatch/FenAideRepartition.h"
#include "services/FenErreur.h"

#include <QLabel>
#include <QPushButton>

using namespace dispatchtest;
using dispatch::FenAideRepartition;

namespace {

class AssistantTest : public DispatchTest {
protected:
    // The form is shown because dropOn aims at the positions of items, which need a laid out tree.
    FenAideRepartition& assistant()
    {
        auto& a = Forms::load<FenAideRepartition>();
        a.show();
        return a;
    }
    QStringList tree(FenAideRepartition& a)
    {
        QStringList out;
        for (int i = 0; i < a.TreeRoutes->topLevelItemCount(); ++i) {
            QTreeWidgetItem* r = a.TreeRoutes->topLevelItem(i);
            out << FenAideRepartition::keyOf(r) + "=" + r->text(0);
            for (int j = 0; j < r->childCount(); ++j)
                out << "  " + FenAideRepartition::keyOf(r->child(j)) + "=" + r->child(j)->text(0);
        }
        return out;
    }
    QStringList bold(FenAideRepartition& a)
    {
        QStringList out;
        QTreeWidgetItemIterator it(a.TreeRoutes);
        for (; *it; ++it)
            if ((*it)->font(0).bold()) out << FenAideRepartition::keyOf(*it);
        return out;
    }
    // Plays the pointer moving over a node, then the drop. A run's branch must be expanded
    // beforehand, or its rectangle is empty and the point misses it. Mode 5 marks a drop on the
    // tree; ajusteOrdres leaves both orders alone in it.
    void dropOn(FenAideRepartition& a, const char* key)
    {
        QTreeWidgetItem* item = a.node(QString::fromUtf8(key));
        a.TreeRoutes->scrollToItem(item);
        a.TreeRoutes_DragOver(a.TreeRoutes->visualItemRect(item).center() + QPoint(0, 3), 2);
        ASSERT_EQ(a.dropTarget(), item);
        EXPECT_EQ(listState().ModeDragGrille, 5);
        a.TreeRoutes_DragDrop();
        EXPECT_EQ(a.dropTarget(), nullptr);
    }
};

} // namespace

TEST_F(AssistantTest, TreeOfTheRoutesAndRunsShownWithKeysReadBackByLength)
{
    // Route R1 and run R2R hold the letter R that also separates the parts of a key. CR2RRR1 is C,
    // R2R, R and R1, so it has to be cut by length, not at an R. Run X must stay out of the tree,
    // and so must route 03 with its run C01, although that run itself is marked as shown.
    world.insert("Routes", {{"NuméroRoute", "R1"}, {"NomRoute", "Rive"}, {"Affiche", 1}});
    world.insert("Courses", {{"CodeRoute", "R1"}, {"CodeCourse", "R2R"}, {"DescriptionCourse", "Rapide"}, {"Affiche", 1}});
    world.insert("Courses", {{"CodeRoute", "R1"}, {"CodeCourse", "X"}, {"DescriptionCourse", "Cachée"}, {"Affiche", 0}});
    FenAideRepartition& a = assistant();
    EXPECT_EQ(a.windowTitle(), "Assistant à la répartition");
    EXPECT_EQ(tree(a), (QStringList{"T=Tous", "N=Non-répartis", "R01=01-Centre", "  CA01R01=A01, Matin",
                                    "  CA02R01=A02, Midi", "R02=02-Nord", "  CB01R02=B01, Matin", "RR1=R1-Rive",
                                    "  CR2RRR1=R2R, Rapide"}));
    QTreeWidgetItem* run = a.node("CR2RRR1");
    EXPECT_EQ(FenAideRepartition::routeOf(run), "R1");
    EXPECT_EQ(FenAideRepartition::courseOf(run), "R2R");
    EXPECT_EQ(a.TreeRoutes->currentItem(), a.node("T"));
}

TEST_F(AssistantTest, NodeClicksSetTheRouteFilterAndTheViewsRoutesAreBold)
{
    world.addRegular(1, 4, "2002-01-01");
    world.addRegular(2, 4, "2002-01-01", {{"Route", "02"}, {"Course", QVariant()}});
    board("btnReguliers");
    FenAideRepartition& a = assistant();
    // Row 1 marks route 01 and run A01. Row 2 has a route but no run: it marks R02 and also N, so
    // a missing run is enough to count as not dispatched here.
    a.HighlightRoutesCourses();
    EXPECT_EQ(bold(a), (QStringList{"N", "R01", "CA01R01", "R02"}));
    // A run's filter names its route as well, while N filters on a null route alone.
    a.TreeRoutes_NodeClick(a.node("CB01R02"));
    EXPECT_EQ(listState().FiltreRoutesAide, "(Course = 'B01') And (Route = '02')");
    a.TreeRoutes_NodeClick(a.node("N"));
    EXPECT_EQ(listState().FiltreRoutesAide, "Route = Null");
    a.AfficheTous();
    EXPECT_EQ(listState().FiltreRoutesAide, "");
}

TEST_F(AssistantTest, BoardRowsDroppedOnNodesTakeTheirDispatchOrLoseIt)
{
    world.addRegular(1, 4, "2002-01-01", {{"Embarquement", QVariant()}, {"HeureRepartition", QVariant()}});
    world.addRegular(2, 4, "2002-01-01", {{"Course", "A02"}});
    board("btnReguliers");
    FenAideRepartition& a = assistant();
    a.TreeRoutes->expandAll();
    select({1, 2});
    // T is not a route, so a drop there leaves the dispatch as it was.
    dropOn(a, "T");
    EXPECT_EQ(stored("Route", 1), "01");
    dropOn(a, "CB01R02");
    EXPECT_EQ(stored("Route", 1), "02");
    EXPECT_EQ(stored("Course", 2), "B01");
    // Row 1 had neither value before the drop, which fills them in with 0 and 07:45.
    EXPECT_EQ(stored("Embarquement", 1), 0);
    EXPECT_EQ(stored("HeureRepartition", 1), "07:45:00");
    select({1, 2});
    dropOn(a, "N");
    for (const char* column : {"Route", "Course", "Embarquement", "Debarquement", "HeureRepartition"})
        EXPECT_EQ(stored(column, 2), QVariant()) << column;
    select({2});
    // Gives the rows a route and run again, past the view, hence the requery and the new
    // selection.
    world.exec(R"(UPDATE "ReservationsUsagersRéguliers" SET "Route" = '01', "Course" = 'A02')");
    rows().requery();
    select({2});
    dropOn(a, "R01");   // the same route: the run stays
    EXPECT_EQ(stored("Course", 2), "A02");
}

TEST_F(AssistantTest, HidingARouteNeedsTheOptionsRightsAndRebuildsTheTree)
{
    FenAideRepartition& a = assistant();
    // btnCacher acts on the tree's current item. The first click is refused and the route stays
    // shown; the same click with the rights hides it together with its run node.
    a.TreeRoutes->setCurrentItem(a.node("R02"));
    setRights(false);
    prompts().answer(ui::Answer::Ok, "Accès refusé: Vous n'avez pas la permission!");
    a.ActiveBar->click("btnCacher");
    EXPECT_EQ(world.scalar(R"(SELECT "Affiche" FROM "Routes" WHERE "NuméroRoute" = '02')").toBool(), true);
    setRights(true);
    a.ActiveBar->click("btnCacher");
    EXPECT_FALSE(world.scalar(R"(SELECT "Affiche" FROM "Routes" WHERE "NuméroRoute" = '02')").toBool());
    EXPECT_EQ(a.node("R02"), nullptr);
    EXPECT_EQ(a.node("CB01R02"), nullptr);
    // The tree has been rebuilt, so the node is looked up again by key. Hiding a run leaves its
    // route in place.
    a.TreeRoutes->setCurrentItem(a.node("CA02R01"));
    a.ActiveBar->click("btnCacher");
    EXPECT_FALSE(world.scalar(R"(SELECT "Affiche" FROM "Courses" WHERE "CodeCourse" = 'A02')").toBool());
    EXPECT_NE(a.node("R01"), nullptr);
    // QueryCourses belongs to the shared data, so a filter left on it would narrow the list for
    // its other users.
    EXPECT_FALSE(world.data().Recordsets("QueryCourses").isFiltered());
}

// A hide that fails is reported once with nothing written and the list left whole;
// "Réessayer", once the cause is gone, hides the run once.
TEST_F(AssistantTest, AFailedHideIsReportedAndRetryHidesTheRunOnce)
{
    // The trigger makes the database refuse an update of Courses, which gives a real write failure
    // in the middle of the command.
    world.exec(R"(CREATE TRIGGER refus BEFORE UPDATE ON "Courses" BEGIN SELECT RAISE(ABORT, 'refus'); END)");
    FenAideRepartition& a = assistant();
    a.TreeRoutes->setCurrentItem(a.node("CA02R01"));
    int reports = 0;
    // The report runs inside the click on btnCacher. The run must still be shown at that point,
    // and the trigger has to go before btnRetry is clicked, or the retry would fail and report
    // again.
    prompts().dialog("FenErreur", [&](QDialog& d) {
        ++reports;
        auto& e = static_cast<services::FenErreur&>(d);
        EXPECT_EQ(e.txtNomErreur->text(), "Problème lors de la mise à jour de l'affichage.");
        EXPECT_TRUE(world.scalar(R"(SELECT "Affiche" FROM "Courses" WHERE "CodeCourse" = 'A02')").toBool());
        world.exec("DROP TRIGGER refus");
        e.btnRetry->click();
    });
    a.ActiveBar->click("btnCacher");
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(world.scalar(R"(SELECT "Affiche" FROM "Courses" WHERE "CodeCourse" = 'A02')").toBool());
    EXPECT_EQ(a.node("CA02R01"), nullptr);
    EXPECT_FALSE(world.data().Recordsets("QueryCourses").isFiltered());
}
