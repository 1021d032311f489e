// The board's grid driven with the mouse: a drag started on any row, the grid
// scrolled while the pointer is over its headers or under its rows, the
// pointer's picture, and the pop-up menu of a right click and the row it acts on.

#include "DispatchFixture.h"
#include "dispatch/FenRCS.h"
#include "platform/controls/DataCombo.h"
#include "support/ScriptedRowDrag.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace dispatchtest;
using testsupport::ScriptedRowDrag;

namespace {

// Compares pixels through QImage, as QPixmap has no comparison of its own.
bool samePicture(const QPixmap& a, int resource)
{
    return a.toImage() == dispatch::BoardDispatch::dragPicture(resource).toImage();
}

class BoardGridDragTest : public DispatchTest {
protected:
    grid::DataGrid& grid() { return *board().GrilleVisuaRep; }
    // Centre of the row's first visible cell, in viewport coordinates. Hidden columns are passed
    // over because their rectangle has no width to aim at. The point holds only until the grid
    // scrolls, so it is worked out just before use.
    QPoint rowPoint(const db::Bookmark& b)
    {
        int col = 0;
        while (grid().isColumnHidden(col)) ++col;
        return grid().visualRect(grid().model()->index(rows().rowOf(b), col)).center();
    }
    // Qt starts a drag once the pointer has gone startDragDistance from the press, hence the 2
    // pixels more. A ScriptedRowDrag has to exist before this call to play the drag; the release
    // then ends the press.
    void pressAndMove(const db::Bookmark& b)
    {
        const QPoint at = rowPoint(b);
        QTest::mousePress(grid().viewport(), Qt::LeftButton, {}, at);
        QTest::mouseMove(grid().viewport(), at + QPoint(QApplication::startDragDistance() + 2, 0));
        QTest::mouseRelease(grid().viewport(), Qt::LeftButton, {}, at);
    }
    // Pointer events of a header view go to its viewport, so the scripted moves aim there.
    QWidget& headers() { return *grid().horizontalHeader()->viewport(); }
};

} // namespace

TEST_F(BoardGridDragTest, ADragFromAnUnselectedRowTakesThatRowAloneOntoTheTarget)
{
    world.addRegular(1, 4, "2002-01-01", {{"Route", "02"}, {"Course", "B01"}, {"Embarquement", 4}});
    world.addRegular(2, 4, "2002-01-01", {{"Embarquement", 1}});
    world.addRegular(3, 4, "2002-01-01", {{"Embarquement", 1}});
    board("btnReguliers");
    // Bookmarks are taken before the drag because row() searches with the recordset and so moves
    // its position.
    const db::Bookmark one = row(1), three = row(3);
    select({1, 2});
    ScriptedRowDrag drag([&](ScriptedRowDrag& d) {
        EXPECT_EQ(grid().selBookmarks().items(), QList<db::Bookmark>{three}) << "the selection is replaced";
        d.moveTo(*grid().viewport(), rowPoint(one));
        EXPECT_TRUE(d.drop());
    });
    pressAndMove(three);
    ASSERT_EQ(drag.runs(), 1);
    EXPECT_EQ(stored("Route", 3), "02");
    EXPECT_EQ(stored("Course", 3), "B01");
    EXPECT_EQ(stored("Embarquement", 3), 5);   // no modifier: the target's order plus one
    EXPECT_EQ(stored("Route", 2), "01") << "the earlier selection is not dragged";
    EXPECT_EQ(listState().ModeDragGrille, 0);
}

// The script walks the pointer from a row to the headers, below the rows and back, noting the
// current row after each step. Rows are named by position, not by reservation number, as the
// scroll follows the order shown.
TEST_F(BoardGridDragTest, OverTheHeadersTheGridScrollsUpARowPerEventAndUnderTheRowsDown)
{
    for (int n = 1; n <= 4; ++n) world.addRegular(n, 4, "2002-01-01");
    board("btnReguliers");
    grid().rowDrag().setRepeatInterval(0);   // the events of the steps only
    QList<db::Bookmark> b;
    for (int i = 0; i < 4; ++i) b << rows().bookmarkAt(i);
    // Ten pixels below the last row, in the empty part of the viewport. The assertion makes sure
    // the point is still inside the grid.
    const QPoint underRows(20, grid().rowViewportPosition(3) + grid().rowHeight(3) + 10);
    ASSERT_LT(underRows.y(), grid().viewport()->height());
    QList<int> current;   // the grid's current row after each event
    auto at = [&] { return b.indexOf(grid().Bookmark()); };
    ScriptedRowDrag drag([&](ScriptedRowDrag& d) {
        d.moveTo(*grid().viewport(), rowPoint(b[2]));
        current << at();
        // From row 2 the first step over the headers goes up twice, to 0, where the next two stay.
        // Below the rows the first step goes from 0 to 2, the next to 3, the last row, and there
        // it holds.
        for (int i = 0; i < 3; ++i) {
            d.moveTo(headers(), headers().rect().center());
            current << at();
        }
        for (int i = 0; i < 4; ++i) {
            d.moveTo(*grid().viewport(), underRows + QPoint(i, 0));
            current << at();
        }
        d.moveTo(*grid().viewport(), rowPoint(b[1]));
        current << at();
        d.leave();
    });
    grid().selBookmarks().clear();
    pressAndMove(b[2]);
    ASSERT_EQ(drag.runs(), 1);
    // Entering a part of the grid is an event followed by a move: two rows at first, then one
    // per event, up to the first row over the headers and down to the last row under the rows.
    EXPECT_EQ(current, (QList<int>{2, 0, 0, 0, 2, 3, 3, 3, 1}));
    EXPECT_EQ(at(), 2) << "leaving the grid makes the dragged row current again";

    // The pointer held over the headers: the drag-over comes again until the first row.
    grid().rowDrag().setRepeatInterval(5);
    // Entry and move bring row 3 up to 1, so reaching 0 needs an event the script does not send:
    // the repeat. The wait is bounded to 400 turns of 5 ms, about two seconds, so a repeat that
    // does not come fails the test instead of hanging it.
    ScriptedRowDrag held([&](ScriptedRowDrag& d) {
        d.moveTo(*grid().viewport(), rowPoint(b[3]));
        d.moveTo(headers(), headers().rect().center());
        for (int i = 0; i < 400 && at() != 0; ++i) QTest::qWait(5);
        EXPECT_EQ(at(), 0);
    });
    pressAndMove(b[3]);
    EXPECT_EQ(held.runs(), 1);
}

TEST_F(BoardGridDragTest, EnteringTheGridSetsThePictureAndLeavesTheCurrentRow)
{
    for (int n = 1; n <= 3; ++n) world.addRegular(n, 4, "2002-01-01");
    board("btnReguliers");
    const db::Bookmark first = rows().bookmarkAt(0), last = rows().bookmarkAt(2);
    grid().setBookmark(first);
    int cancel = 0;
    // The signal is emitted by hand to tell the two states apart: with 0 the current row is left
    // where it was, with 2 it becomes the row under the pointer. A real entry is followed by a
    // move, which would hide the difference.
    emit grid().rowDragOver(last.toVariant(), 0, 0, 0, cancel);
    EXPECT_EQ(grid().Bookmark(), first) << "entering";
    emit grid().rowDragOver(last.toVariant(), 0, 0, 2, cancel);
    EXPECT_EQ(grid().Bookmark(), last) << "moving";
}

TEST_F(BoardGridDragTest, ADropOverTheHeadersLandsOnTheRowTheScrollMadeCurrent)
{
    world.addRegular(1, 4, "2002-01-01", {{"Route", "02"}, {"Course", "B01"}, {"Embarquement", 4}});
    for (int n = 2; n <= 4; ++n) world.addRegular(n, 4, "2002-01-01", {{"Embarquement", n}});
    board("btnReguliers");
    grid().rowDrag().setRepeatInterval(0);
    // The test does not assume which reservation is shown first: it looks up the numbers at
    // positions 0 and 2. The target's route, run and order are read before the drag, so they can
    // prove both what was copied and that the target did not change.
    const db::Bookmark first = rows().bookmarkAt(0), dragged = rows().bookmarkAt(2);
    auto number = [&](const db::Bookmark& b) {
        rows().setBookmark(b);
        return int(rows().value("NoReservationReg").toLong());
    };
    const int target = number(first), moved = number(dragged);
    const QVariant route = stored("Route", target), run = stored("Course", target);
    const long long order = stored("Embarquement", target).toLongLong();
    ScriptedRowDrag drag([&](ScriptedRowDrag& d) {
        d.moveTo(*grid().viewport(), rowPoint(dragged));
        // Two rows separate the dragged row from the first, and the first step already covers
        // both. The other steps show that the scroll stops there and the target stays the same.
        for (int i = 0; i < 3; ++i) d.moveTo(headers(), headers().rect().center());
        EXPECT_EQ(grid().Bookmark(), first);
        EXPECT_TRUE(d.drop());
    });
    grid().selBookmarks().clear();
    pressAndMove(dragged);
    ASSERT_EQ(drag.runs(), 1);
    EXPECT_EQ(stored("Route", moved), route);
    EXPECT_EQ(stored("Course", moved), run);
    EXPECT_EQ(stored("Embarquement", moved).toLongLong(), order + 1) << "the first row's order plus one";
    EXPECT_EQ(stored("Embarquement", target).toLongLong(), order) << "the target keeps its dispatch";
}

// The picture follows the drag mode, and the mode follows the modifiers, which arrive in two ways:
// with the drag's own moves and through AjusteEtatClavier. Both must lead to the same mode, or the
// picture would announce another drop than the one made.
TEST_F(BoardGridDragTest, ThePointerShowsTheModesPictureOverTheGridAndNoEntryOutOfIt)
{
    world.addRegular(1, 4, "2002-01-01");
    world.addRegular(2, 4, "2002-01-01");
    board("btnReguliers");
    const db::Bookmark one = row(1), two = row(2);
    dispatch::BoardDispatch& d = dispatcher();
    ScriptedRowDrag drag([&](ScriptedRowDrag& s) {
        s.moveTo(*grid().viewport(), rowPoint(one));
        EXPECT_TRUE(samePicture(s.drag().dragCursor(Qt::MoveAction), 7002));
        EXPECT_EQ(listState().ModeDragGrille, 2);
        s.modifiers = Qt::ShiftModifier;   // Shift goes down during the drag
        s.moveTo(*grid().viewport(), rowPoint(one) + QPoint(1, 0));
        EXPECT_TRUE(samePicture(s.drag().dragCursor(Qt::MoveAction), 7001));
        EXPECT_EQ(listState().ModeDragGrille, 1);
        // Called without a pointer move: the picture changes from the key event alone. The next
        // call returns to Shift, the modifier the script still holds.
        d.AjusteEtatClavier(3);   // the board's own key events, Ctrl added
        EXPECT_TRUE(samePicture(s.drag().dragCursor(Qt::MoveAction), 7011));
        d.AjusteEtatClavier(1);
        s.leave();
        EXPECT_TRUE(samePicture(s.drag().dragCursor(Qt::IgnoreAction), 7020)) << "out of the grid: no entry";
        EXPECT_EQ(listState().ModeDragGrille, 0);
        // Qt shows the IgnoreAction cursor while no drop is accepted. It carries the no-entry
        // picture outside the grid, so it has to be set back to the mode's picture on the way in.
        s.moveTo(headers(), headers().rect().center());
        EXPECT_TRUE(samePicture(s.drag().dragCursor(Qt::IgnoreAction), 7001)) << "back over the grid, Shift still held";
        s.modifiers = Qt::NoModifier;
        s.moveTo(headers(), headers().rect().center() + QPoint(1, 0));
        EXPECT_EQ(listState().EtatClavier, 0);
        EXPECT_EQ(listState().ModeDragGrille, 2);
    });
    pressAndMove(two);
    EXPECT_EQ(drag.runs(), 1);
    EXPECT_EQ(listState().ModeDragGrille, 0) << "let go out of the grid";
}

TEST_F(BoardGridDragTest, ARightClickShowsThePopUpMenuWhoseEntriesRunTheirCommands)
{
    world.addRegular(1, 4, "2002-01-01");
    board("btnReguliers");
    const db::Bookmark one = row(1);
    QTest::mouseClick(grid().viewport(), Qt::RightButton, {}, rowPoint(one));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, bars().bandWidget("popReservations"));
    QAction* repartition = bars().placeAction("popReservations", "btnRépartition");
    ASSERT_NE(repartition, nullptr);
    EXPECT_TRUE(repartition->font().bold()) << "the double click's entry is marked";
    EXPECT_FALSE(bars().placeAction("popReservations", "btnModifier")->font().bold());

    bool opened = false;
    // The handler is registered before the entry is clicked because the dialog runs inside that
    // click. It notes that the dialog came and cancels it.
    prompts().dialog("FenRCS", [&](QDialog& dlg) {
        opened = true;
        EXPECT_EQ(static_cast<dispatch::FenRCS&>(dlg).objectName(), "FenRCS");
        dlg.reject();
    });
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(repartition).center());
    EXPECT_TRUE(opened) << "Répartition opens the route, run and sequence dialog";
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(prompts().pending(), 0);

    board("btnStatistiques");
    // The bold entry depends on the view shown when the menu opens: here it moves from Répartition
    // to Modifier. The same menu object serves both views.
    QTest::mouseClick(grid().viewport(), Qt::RightButton, {}, QPoint(10, 10));
    ASSERT_EQ(QApplication::activePopupWidget(), menu);
    EXPECT_TRUE(bars().placeAction("popReservations", "btnModifier")->font().bold()) << "trips made: Modifier";
    EXPECT_FALSE(repartition->font().bold());
    menu->close();
}

TEST_F(BoardGridDragTest, TheMenuOfARightClickActsOnTheRowUnderThePointer)
{
    for (const char* mat : {"00002", "00003"})
        world.insert("Usagers", {{"Matricule", mat}, {"Nom", QStringLiteral("Nom") + mat}, {"Prenom", "P"},
                                 {"EtatDossier", "A"}, {"TypeAdmission", "AA"}});
    world.addRegular(1, 4, "2002-01-01");
    world.addRegular(2, 4, "2002-01-01", {{"Matricule", "00002"}});
    world.addRegular(3, 4, "2002-01-01", {{"Matricule", "00003"}});
    board("btnReguliers");
    const db::Bookmark one = row(1), two = row(2), three = row(3);
    auto band = [&] { return board().panelControl("CInfoReservMatricule")->property("text").toString(); };
    // Répartition from the pop-up of a right click on `at`, writing route 02: the dialog's row
    // and the detail band's user while the dialog shows.
    auto dispatchFromMenu = [&](const db::Bookmark& at) {
        QTest::mouseClick(grid().viewport(), Qt::RightButton, {}, rowPoint(at));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Returned as text, since a fatal gtest assertion needs a function returning void; the
        // comparison in the caller then fails with these words.
        if (!menu) return QString("no menu");
        QString shown;
        prompts().dialog("FenRCS", [&](QDialog& dlg) {
            auto& f = static_cast<dispatch::FenRCS&>(dlg);
            shown = f.CRCSNoReservation->text() + " " + band();
            f.CRCSRoute->setBoundText("02");
            f.cmbCourse->setBoundText("B01");
            f.BRCSOK->click();
        });
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(bars().placeAction("popReservations", "btnRépartition")).center());
        return shown;
    };

    // Row 1 is made current first, so a command that took the current row instead of the one
    // clicked would show 1 and write to it.
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, rowPoint(one));
    EXPECT_EQ(dispatchFromMenu(three), "3 00003");
    EXPECT_EQ(stored("Route", 3), "02");
    EXPECT_EQ(stored("Route", 1), "01") << "the row current before the click is left alone";

    // Inside the selection the command takes every selected row.
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, rowPoint(three));
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(one));
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(two));
    ASSERT_EQ(grid().selBookmarks().items(), (QList<db::Bookmark>{one, two}));
    EXPECT_EQ(dispatchFromMenu(one), "1 00001");
    EXPECT_EQ(stored("Route", 1), "02");
    EXPECT_EQ(stored("Route", 2), "02");
    EXPECT_EQ(prompts().pending(), 0);
}
