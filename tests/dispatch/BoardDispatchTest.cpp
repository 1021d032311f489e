// The board's dispatch: keys, drops, typed orders, automatic dispatch and the
// refresh of the other views, on the board in the main window.

#include "DispatchFixture.h"

#include <QKeyEvent>
#include <QSignalSpy>

using namespace dispatchtest;

namespace {

class BoardDispatchTest : public DispatchTest {
protected:
    void addThree(const QVariant& first, const QVariant& second, const QVariant& third)
    {
        world.addRegular(1, 4, "2002-01-01", {{"Embarquement", first}});
        world.addRegular(2, 4, "2002-01-01", {{"Embarquement", second}});
        world.addRegular(3, 4, "2002-01-01", {{"Embarquement", third}});
    }
    void key(int code, int shift)
    {
        int k = code;
        dispatcher().keyDown(k, shift);
    }
};

} // namespace

// A row without an order stays without one: 2, null and 7 become 3, null and 8. Further down, a
// drop-off order already at 0 goes no lower, and the row left out of the selection keeps its
// value.
TEST_F(BoardDispatchTest, KeypadStepsTheOrdersOfEverySelectedRowAndKeepsTheSelection)
{
    addThree(2, QVariant(), 7);
    board("btnReguliers");
    select({1, 2, 3});
    key(107, 0);
    EXPECT_EQ(stored("Embarquement", 1), 3);
    EXPECT_EQ(stored("Embarquement", 2), QVariant());
    EXPECT_EQ(stored("Embarquement", 3), 8);
    EXPECT_EQ(board().GrilleVisuaRep->selBookmarks().count(), 3);
    EXPECT_EQ(rows().value("Embarque").toLong(), 8);   // shown through the view's own rows

    // Drop-off orders become 0, 1 and 2 for rows 1, 2 and 3. The write goes past the view, so its
    // recordset is requeried and the selection made again before the key.
    world.exec(R"(UPDATE "ReservationsUsagersRéguliers" SET "Debarquement" = "NoReservationReg" - 1)");
    rows().requery();
    select({1, 2});
    key(109, 2);   // Ctrl + keypad minus: drop-off order minus one
    EXPECT_EQ(stored("Debarquement", 1), 0);
    EXPECT_EQ(stored("Debarquement", 2), 0);
    EXPECT_EQ(stored("Debarquement", 3), 2);
}

// Digits only gather while the modifier is down; the write comes with the state change back to 0.
// Typing therefore needs AjusteEtatClavier before the first digit and again after the last one.
TEST_F(BoardDispatchTest, OrdersTypedWithAltOrCtrlGoToTheSelectionOnRelease)
{
    addThree(1, 1, 1);
    board("btnReguliers");
    select({1, 3});
    dispatch::BoardDispatch& d = dispatcher();
    d.AjusteEtatClavier(4);
    key(96, 4);
    key(53, 4);   // 0 then 5
    d.AjusteEtatClavier(0);
    EXPECT_EQ(stored("Embarquement", 1), 5);
    EXPECT_EQ(stored("Embarquement", 2), 1);
    EXPECT_EQ(stored("Embarquement", 3), 5);

    // Ctrl added while Alt is held: nothing.
    d.AjusteEtatClavier(4);
    // The 9 is pending when Ctrl joins Alt. Mask 6 matches neither way of typing, so the number is
    // dropped and the release has nothing to write: the order stays 5, and NoEmbarqueSaisi is back
    // at -1, its value for nothing typed.
    key(57, 4);
    d.AjusteEtatClavier(6);
    d.AjusteEtatClavier(0);
    EXPECT_EQ(stored("Embarquement", 1), 5);
    EXPECT_EQ(listState().NoEmbarqueSaisi, -1);
}

// Row 1 is the target; rows 2 and 3 are dragged together. Row 2 has no drop-off order, which shows
// that an order the mode does not set turns from null to 0, while row 3 keeps its 3.
TEST_F(BoardDispatchTest, ADropGivesTheTargetsRouteRunAndOrderByTheModifierKeys)
{
    world.addRegular(1, 4, "2002-01-01", {{"Route", "02"}, {"Course", "B01"}, {"Embarquement", 4}, {"Debarquement", 9}});
    world.addRegular(2, 4, "2002-01-01", {{"Embarquement", 1}, {"Debarquement", QVariant()}});
    world.addRegular(3, 4, "2002-01-01", {{"Embarquement", 1}, {"Debarquement", 3}});
    board("btnReguliers");
    dispatch::BoardDispatch& d = dispatcher();
    struct Case {
        int mask;   // modifier keys held during the drag
        QVariant emb2, deb2, deb3;
    };
    // No key: boarding 4 + 1 = 5. Shift: boarding 4 as it is. Ctrl: drop-off 9 + 1 = 10. Shift and
    // Ctrl: drop-off 9. The other order of the pair is kept, with 0 for null.
    const Case cases[] = {{0, 5, 0, 3}, {1, 4, 0, 3}, {2, 1, 10, 10}, {3, 1, 9, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // The previous case has overwritten rows 2 and 3, so both go back to their first values.
        // Row 1 is outside the WHERE.
        world.exec(R"(UPDATE "ReservationsUsagersRéguliers" SET "Route" = '01', "Course" = 'A01', "Embarquement" = 1,
                      "Debarquement" = CASE "NoReservationReg" WHEN 2 THEN NULL ELSE 3 END WHERE "NoReservationReg" > 1)");
        rows().requery();
        select({2, 3});
        int cancel = 0;
        d.dragStart(row(2), cancel);
        ASSERT_EQ(cancel, 0);
        // The modifiers come after dragStart: the keys held during the drag settle the mode, not
        // those at its start.
        d.AjusteEtatClavier(c.mask);
        d.dragOver(row(1), 10, 10, 0);
        d.dragOver(row(1), 10, 10, 2);
        d.dragDrop(row(1));
        d.AjusteEtatClavier(0);
        EXPECT_EQ(stored("Route", 2), "02");
        EXPECT_EQ(stored("Course", 3), "B01");
        EXPECT_EQ(stored("Embarquement", 2), c.emb2);
        EXPECT_EQ(stored("Debarquement", 2), c.deb2);
        EXPECT_EQ(stored("Debarquement", 3), c.deb3);
        EXPECT_EQ(listState().ModeDragGrille, 0);
        EXPECT_EQ(stored("Embarquement", 1), 4);   // the target is not renumbered
    }
}

TEST_F(BoardDispatchTest, DragStartReplacesAnotherSelectionAndADropOnTheDraggedRowsDoesNothing)
{
    addThree(1, 2, 3);
    board("btnReguliers");
    dispatch::BoardDispatch& d = dispatcher();
    select({1, 2});
    int cancel = 0;
    d.dragStart(row(3), cancel);
    ASSERT_EQ(board().GrilleVisuaRep->selBookmarks().items(), QList<db::Bookmark>{row(3)});
    select({1, 2});
    d.dragStart(row(2), cancel);
    EXPECT_EQ(board().GrilleVisuaRep->selBookmarks().count(), 2);
    d.dragOver(row(1), 0, 0, 0);
    d.dragDrop(row(1));
    EXPECT_EQ(stored("Embarquement", 2), 2);

    board("btnRetraitsReg");
    // The assignment in the call sets cancel back to 0 and still passes the variable itself, so
    // the 1 checked next can only come from dragStart.
    d.dragStart(db::Bookmark(), cancel = 0);
    EXPECT_EQ(cancel, 1);   // no drag in the withdrawals view
}

TEST_F(BoardDispatchTest, ADispatchOnViewFourShowsAtOnceOnTheDispatchViewOfThatDate)
{
    world.addRegular(1, 4, "2002-01-01");
    // The dispatch view is opened first so that it has already loaded route 01. Otherwise the last
    // check would pass on a first load and prove nothing about refreshing.
    board("btnRepartition");
    ASSERT_FALSE(row(1, "Rég.").isNull());
    EXPECT_EQ(rows().value("Route").toText(), "01");
    board("btnReguliers");
    select({1});
    dispatcher().UpdateBookmarksRCS([] {
        dispatch::RcsChange c;
        c.strRoute = "02";
        c.strCourse = "B01";
        return c;
    }());
    EXPECT_TRUE(services::RequeryReservationDate);
    EXPECT_FALSE(services::RequeryReservationReg);   // the view shows its own write
    board("btnRepartition");
    ASSERT_FALSE(row(1, "Rég.").isNull());
    EXPECT_EQ(rows().value("Route").toText(), "02");
}

// In view 8 a regular reservation is dispatched for that date alone: the result goes to
// RépartitionRéguliers and the reservation keeps route 01. An occasional one is written in its own
// table.
TEST_F(BoardDispatchTest, OnTheDispatchViewTheBoardIsRequeriedOnceForTheBatch)
{
    world.addRegular(1, 4, "2002-01-01");
    world.addRegular(2, 4, "2002-01-01");
    world.addOccasional(5, "2002-12-04");
    FenReservation& b = board("btnRepartition");
    const int before = b.reloads(8);
    select({1});
    b.GrilleVisuaRep->selBookmarks().add(row(5, "Occ"));
    dispatch::RcsChange c;
    c.strRoute = "02";
    c.strCourse = "B01";
    dispatcher().UpdateBookmarksRCS(c);
    EXPECT_EQ(b.reloads(8), before + 1);
    EXPECT_EQ(world.scalar(R"(SELECT COUNT(*) FROM "RépartitionRéguliers")").toLong(), 1);
    EXPECT_EQ(stored("Route", 5, "ReservationsUsagersOccasionnels", "NoReservationOcc"), "02");
    EXPECT_EQ(stored("Route", 1), "01");
    EXPECT_TRUE(services::RequeryReservationOcc);   // the occasional view shows the occasional row
    EXPECT_EQ(rows().value("Route").toText(), "02");
}

TEST_F(BoardDispatchTest, AutomaticDispatchOfTheSelectionInOneTransaction)
{
    world.exec(R"(UPDATE "Secteurs" SET "NoRoute" = '02' WHERE "CodeSecteur" = 'S1')");
    world.exec(R"(UPDATE "Courses" SET "HeureDebut" = '07:00:00', "HeureFin" = '08:00:00' WHERE "CodeCourse" = 'B01')");
    // Row 1 has neither an order nor a dispatch time and receives both, 0 and 07:45. Row 2 leaves
    // at 09:00, outside the 07:00 to 08:00 of B01.
    world.addRegular(1, 4, "2002-01-01", {{"Embarquement", QVariant()}, {"HeureRepartition", QVariant()}});
    world.addRegular(2, 4, "2002-01-01", {{"HeureDepart", "09:00:00"}});
    board("btnReguliers");
    select({1, 2});
    bars().click("btnAutoRep");
    EXPECT_EQ(stored("Route", 1), "02");
    EXPECT_EQ(stored("Course", 1), "B01");
    EXPECT_EQ(stored("Embarquement", 1), 0);
    EXPECT_EQ(stored("HeureRepartition", 1), "07:45:00");
    EXPECT_EQ(stored("Route", 2), "02");       // the route alone: no run holds 09:00
    EXPECT_EQ(stored("Course", 2), QVariant());   // its run is not one of route 02's
    EXPECT_EQ(stored("HeureRepartition", 2), "08:00:00");
}

TEST_F(BoardDispatchTest, AutomaticDispatchOfTheDayFillsTheDetailBandOnceForTheRowItEndsOn)
{
    addUsers();
    world.exec(R"(UPDATE "Secteurs" SET "NoRoute" = '02' WHERE "CodeSecteur" = 'S1')");
    world.addRegular(1, 4, "2002-01-01");
    world.addRegular(2, 4, "2002-01-01", {{"Matricule", "00002"}});
    world.addOccasional(5, "2002-12-04", {{"Matricule", "00003"}});
    FenReservation& b = board("btnRepartition");
    const db::Bookmark last = row(5, "Occ");
    select({2, 1});
    b.GrilleVisuaRep->selBookmarks().add(last);
    // The current row is set before the spy is attached, so this move is not counted. It also
    // differs from the row the command ends on, the one selected last, which makes the single
    // signal a real change of row.
    b.GrilleVisuaRep->setBookmark(row(2, "Rég."));
    QSignalSpy bandFills(b.GrilleVisuaRep, &grid::DataGrid::rowColChange);
    bars().click("btnAutoRep");
    EXPECT_EQ(stored("Route", 5, "ReservationsUsagersOccasionnels", "NoReservationOcc"), "02");
    EXPECT_EQ(world.scalar(R"(SELECT COUNT(*) FROM "RépartitionRéguliers" WHERE "Route" = '02')").toLong(), 2);
    EXPECT_EQ(bandFills.count(), 1) << "not once per row written";
    EXPECT_EQ(b.GrilleVisuaRep->Bookmark(), last);
    EXPECT_EQ(b.panelControl(QStringLiteral("CInfoReservMatricule"))->property("text").toString(), "00003");
}

// The refusal is scripted before the key, since the message comes up while keyDown runs. No prompt
// left pending means it was shown; the order still at 1 means nothing was written.
TEST_F(BoardDispatchTest, WritesAreRefusedWithoutTheRightToModifyReservations)
{
    world.addRegular(1, 4, "2002-01-01");
    board("btnReguliers");
    setRights(false);
    select({1});
    prompts().answer(ui::Answer::Ok, "Accès refusé: Vous n'avez pas la permission!");
    key(107, 0);
    EXPECT_EQ(stored("Embarquement", 1), 1);
    EXPECT_EQ(prompts().pending(), 0);
}
