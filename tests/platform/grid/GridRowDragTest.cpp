// A row drag run through the grid's own widgets: the press and the move that
// start it, the pointer over rows, headers, grouping area and beyond, and the
// pointer's picture.

#include "GridFixture.h"
#include "support/ScriptedRowDrag.h"

#include "platform/ui/Twips.h"

#include <QScrollBar>
#include <QTimer>

using db::Bookmark;
using testsupport::ScriptedRowDrag;

namespace {

// Each picture has the same 16 by 16 size, so two of them differ in colour alone and a test can
// tell which one was set last.
QPixmap filled(Qt::GlobalColor colour)
{
    QPixmap p(16, 16);
    p.fill(colour);
    return p;
}

// QPixmap has no equality operator, so both are turned into QImage, which compares size and
// pixels.
bool samePicture(const QPixmap& a, const QPixmap& b) { return a.toImage() == b.toImage(); }

// Records what the grid signals during a drag as row numbers, so that a test can compare whole
// sequences. The handlers also act as a window would: they change the selection at the start and
// set a picture at each drag-over.
class RowDragTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        g.setRowDragEnabled(true);
        g.rowDrag().setRepeatInterval(0);   // one drag-over per event, unless a test asks for more
        // The row is noted before the selection is touched. An unselected row replaces the
        // selection, while a row already in it leaves it whole: with 2 and 5 selected, a press on
        // 5 keeps both.
        QObject::connect(&g, &grid::DataGrid::rowDragStart, &g, [this](int, const QVariant& b, int, int&) {
            started.append(rs().rowOf(Bookmark::fromVariant(b)));
            if (replaceSelection && !g.selBookmarks().contains(Bookmark::fromVariant(b))) {
                g.selBookmarks().clear();
                g.selBookmarks().add(Bookmark::fromVariant(b));
            }
        });
        // A null bookmark means no row and is logged as -1. The x and y go unchanged into PointAt,
        // which shows that the signal and PointAt share one unit. With state 1 the pointer has
        // left, so PointAt is not asked and -1 stands in.
        QObject::connect(&g, &grid::DataGrid::rowDragOver, &g, [this](const QVariant& b, double x, double y, int state, int&) {
            over.append({b.isNull() ? -1 : rs().rowOf(Bookmark::fromVariant(b)), state, state == 1 ? -1 : g.PointAt(x, y)});
            // Blue marks leaving and red any other drag-over; the picture test tells by these
            // colours which event came last.
            g.setDragPicture(filled(state == 1 ? Qt::blue : Qt::red));
        });
        QObject::connect(&g, &grid::DataGrid::rowDrop, &g, [this](const QVariant& b, double, double) {
            dropped.append(b.isNull() ? -1 : rs().rowOf(Bookmark::fromVariant(b)));
        });
    }
    // Presses on a row of pane 0 and moves far enough for a drag.
    void pressAndMove(int row)
    {
        // The ScriptedRowDrag that is to play the drag must exist before this call, because the
        // drag takes place while the move is handled.
        const QPoint at = cellPoint(g, row, 1);
        QTest::mousePress(g.viewport(), Qt::LeftButton, {}, at);
        // Two pixels beyond Qt's threshold, sideways only, so the pointer stays on the row: a
        // threshold of 10 gives a move of 12.
        QTest::mouseMove(g.viewport(), at + QPoint(QApplication::startDragDistance() + 2, 0));
        // The release pairs with the press, so that the next call begins with the button up.
        QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, at);
    }
    QList<int> selectedRows()
    {
        // The rows come in the order of selBookmarks, not sorted by position.
        QList<int> rows;
        for (Bookmark b : g.selBookmarks().items()) rows << rs().rowOf(b);
        return rows;
    }
    // A header view is a scroll area, so its mouse and drag events go to its viewport and not to
    // the header itself.
    QWidget& headers() { return *g.horizontalHeader()->viewport(); }

    // When false, the start handler leaves the selection as it finds it, even empty.
    bool replaceSelection = true;
    QList<int> started, dropped;
    QList<QList<int>> over;   // row (-1 none), state, PointAt (-1 on leaving)
};

} // namespace

TEST_F(RowDragTest, ADragFromAnUnselectedRowStartsOnlyWhenTheGridOffersIt)
{
    g.selBookmarks().add(bm(1));
    g.selBookmarks().add(bm(3));
    // One script serves all the presses of this test, and runs() goes on counting: 0 after the
    // first press, then 1, then 2.
    ScriptedRowDrag drag([&](ScriptedRowDrag& d) {
        d.moveTo(*g.viewport(), cellPoint(g, 4, 1));
        EXPECT_TRUE(d.drop());
    });

    pressAndMove(2);
    EXPECT_EQ(drag.runs(), 0) << "by default only the selection is dragged";
    EXPECT_TRUE(started.isEmpty());

    g.setDragFromAnyRow(true);
    // Rows 1 and 3 are selected again so that this press starts from a known selection, whatever
    // the refused one left of it.
    g.selBookmarks().add(bm(1));
    g.selBookmarks().add(bm(3));
    pressAndMove(2);
    EXPECT_EQ(drag.runs(), 1);
    EXPECT_EQ(started, QList<int>{2});
    EXPECT_EQ(selectedRows(), QList<int>{2}) << "the handler's selection is dragged";
    EXPECT_EQ(dropped, QList<int>{4});

    // Row 2 is still selected from the drag before, so adding 5 makes a selection of two rows.
    g.selBookmarks().add(bm(5));
    pressAndMove(5);   // a selected row still drags the whole selection
    EXPECT_EQ(selectedRows(), (QList<int>{2, 5}));
    EXPECT_EQ(drag.runs(), 2);

    // The handler now adds nothing and the selection is empty, which leaves the drag without any
    // row to carry.
    replaceSelection = false;
    g.selBookmarks().clear();
    pressAndMove(0);
    EXPECT_EQ(drag.runs(), 2) << "nothing selected after the handler: no drag";
    EXPECT_FALSE(g.rowDrag().isDragging());
}

TEST_F(RowDragTest, TheDragGoesOnOverTheHeadersAndTheGroupingAreaWithNoRowUnderThePointer)
{
    g.setGroupingAreaVisible(true);
    g.setDragFromAnyRow(true);
    QWidget& area = *g.groupingArea();
    // Row 5 is the last row; the point lies 10 pixels under its bottom edge. The check that
    // follows makes sure that this is still inside the viewport, otherwise the move would not test
    // the empty space.
    const int belowRows = g.rowViewportPosition(5) + g.rowHeight(5) + 10;
    ASSERT_LT(belowRows, g.viewport()->height()) << "room under the last row";
    ScriptedRowDrag drag([&](ScriptedRowDrag& d) {
        d.moveTo(*g.viewport(), cellPoint(g, 3, 1));
        d.moveTo(headers(), headers().rect().center());
        EXPECT_TRUE(d.accepted()) << "a drop over the headers is taken: the window puts it on its current row";
        d.moveTo(area, area.rect().center());
        d.moveTo(*g.viewport(), QPoint(20, belowRows));
        // Column 3 is the last one. 20 pixels to its right the pointer is level with row 2 but on
        // no cell, so the row is reported while PointAt says NotInCells.
        d.moveTo(*g.viewport(), QPoint(g.columnViewportPosition(3) + g.columnWidth(3) + 20, cellPoint(g, 2, 1).y()));
        d.leave();
    });
    pressAndMove(1);
    using G = grid::DataGrid;
    // Entering is followed by a move; going from one part of the grid to another leaves nothing.
    const QList<QList<int>> expected{
        {3, 0, G::AtCell}, {3, 2, G::AtCell},
        {-1, 2, G::AtColumnHeader}, {-1, 2, G::AtColumnHeader},
        {-1, 2, G::AtGroupingArea}, {-1, 2, G::AtGroupingArea},
        {-1, 2, G::NotInCells}, {-1, 2, G::NotInCells},   // under the last row
        {2, 2, G::NotInCells},                            // right of the last column, on a row
        {-1, 1, -1},
    };
    // The six steps of the script give ten entries: each of the first four adds an entry and a
    // move, the fifth stays in the viewport and adds one, and leaving adds the last.
    EXPECT_EQ(over, expected);
    EXPECT_TRUE(dropped.isEmpty());

    // The first script never drops, so the -1 expected below can only come from this one.
    ScriptedRowDrag onHeaders([&](ScriptedRowDrag& d) {
        d.moveTo(headers(), headers().rect().center());
        EXPECT_TRUE(d.drop());
    });
    pressAndMove(1);
    EXPECT_EQ(dropped, QList<int>{-1}) << "dropped over no row";
}

TEST_F(RowDragTest, OverNoRowTheDragOverComesAgainAndAChangeOfTheKeysHeldIsRaised)
{
    g.setDragFromAnyRow(true);
    // Replaces the 0 of SetUp, with which no repeat comes.
    g.rowDrag().setRepeatInterval(5);
    QList<int> keys;
    QObject::connect(&g, &grid::DataGrid::rowDragKeys, &g, [&](int shift) { keys << shift; });
    // The count is worked out before the wait begins, so over.size() + 3 means three more entries
    // than there are now. Events are processed while waiting, which lets the repeats arrive.
    auto waitFor = [&](qsizetype count) { return QTest::qWaitFor([&] { return over.size() >= count; }, 5000); };
    // A timer of the repeat's interval started now has fired three times only once a repeat
    // started before it would have come at least twice.
    auto threeRepeatsLater = [&] {
        // Declared before the timer and so destroyed after it: no timeout can reach a counter that
        // is gone.
        int fired = 0;
        QTimer sameInterval;
        sameInterval.setInterval(5);
        QObject::connect(&sameInterval, &QTimer::timeout, [&] { ++fired; });
        sameInterval.start();
        return QTest::qWaitFor([&] { return fired >= 3; }, 5000);
    };
    ScriptedRowDrag drag([&](ScriptedRowDrag& d) {
        d.moveTo(headers(), headers().rect().center());
        EXPECT_TRUE(waitFor(over.size() + 3)) << "the pointer rests over the headers";
        EXPECT_EQ(over.last(), (QList<int>{-1, 2, grid::DataGrid::AtColumnHeader}));
        d.moveTo(*g.viewport(), cellPoint(g, 2, 1));
        // Taken after the move, so the entries of entering and moving are already counted and only
        // a repeat could add more.
        const qsizetype onRow = over.size();
        // A failed ASSERT inside a lambda returns from the lambda alone: the rest of the script is
        // skipped, but the test body goes on.
        ASSERT_TRUE(threeRepeatsLater());
        EXPECT_EQ(over.size(), onRow) << "over a row nothing comes again";
        // Shift and Control together arrive as the one value 3. The second move with the same keys
        // raises nothing, and letting them go raises 0, hence {3, 0} for three moves.
        d.modifiers = Qt::ShiftModifier | Qt::ControlModifier;
        d.moveTo(*g.viewport(), cellPoint(g, 3, 1));
        d.moveTo(*g.viewport(), cellPoint(g, 4, 1));
        d.modifiers = Qt::NoModifier;
        d.moveTo(*g.viewport(), cellPoint(g, 4, 2));
    });
    pressAndMove(1);
    EXPECT_EQ(keys, (QList<int>{3, 0})) << "once per change";
    // The drag is over here; a repeat that outlived it would add entries during the wait.
    const qsizetype after = over.size();
    ASSERT_TRUE(threeRepeatsLater());
    EXPECT_EQ(over.size(), after);
}

TEST_F(RowDragTest, PointAtTellsTheAreasOfTheGridApart)
{
    g.setGroupingAreaVisible(true);
    // Takes a point of any widget through screen coordinates into those of the viewport, then into
    // twips, which PointAt expects. A point over the headers lies above the viewport and so gets a
    // negative y.
    auto at = [&](QWidget& w, QPoint p) {
        const QPoint v = g.viewport()->mapFromGlobal(w.mapToGlobal(p));
        return g.PointAt(ui::pixelsToTwips(v.x()), ui::pixelsToTwips(v.y()));
    };
    EXPECT_EQ(at(*g.viewport(), cellPoint(g, 0, 0)), grid::DataGrid::AtCell);
    EXPECT_EQ(at(headers(), headers().rect().center()), grid::DataGrid::AtColumnHeader);
    EXPECT_EQ(at(*g.groupingArea(), QPoint(5, 5)), grid::DataGrid::AtGroupingArea);
    // The row selectors share their vertical positions with the rows, so 3 pixels below the top of
    // row 1 is on that row's selector.
    EXPECT_EQ(at(*g.verticalHeader(), QPoint(5, g.rowViewportPosition(1) + 3)), grid::DataGrid::AtRowSelector);
    EXPECT_EQ(at(*g.viewport(), QPoint(5, g.viewport()->height() - 2)), grid::DataGrid::NotInCells);
    EXPECT_EQ(at(g, QPoint(g.width() + 30, 40)), grid::DataGrid::NotInCells) << "outside the grid";
}

TEST_F(RowDragTest, WhileTheDragRunsThePointerShowsTheLastPictureSetWhereverItIs)
{
    g.setDragFromAnyRow(true);
    // Set before any drag exists, to show that the drag starts out with the picture the grid
    // already has.
    g.setDragPicture(filled(Qt::green));
    ScriptedRowDrag drag([&](ScriptedRowDrag& d) {
        EXPECT_TRUE(samePicture(d.drag().dragCursor(Qt::MoveAction), filled(Qt::green)));
        d.moveTo(*g.viewport(), cellPoint(g, 4, 1));
        EXPECT_TRUE(samePicture(d.drag().dragCursor(Qt::MoveAction), filled(Qt::red)));
        d.moveTo(*g.viewport(), QPoint(5, g.viewport()->height() - 2));
        EXPECT_TRUE(d.accepted()) << "under the rows a drop still lands on the window's current row";
        EXPECT_TRUE(samePicture(d.drag().dragCursor(Qt::MoveAction), filled(Qt::red)))
            << "over no row the window's picture stays";
        d.leave();
        // Qt asks for the IgnoreAction cursor where no drop is possible, so outside the grid the
        // picture has to be set for that action too.
        EXPECT_TRUE(samePicture(d.drag().dragCursor(Qt::IgnoreAction), filled(Qt::blue)))
            << "out of the grid: the picture set on leaving";
    });
    pressAndMove(2);
    // The checks above sit inside the script, so without this one a drag that never began would
    // pass with none of them made.
    EXPECT_EQ(drag.runs(), 1);
}
