/*
 * Drives a grid of several panes, then a grid with a single pane for column ranges, the steps of a
 * row drag and a press on a selected row. The panes share the recordset's current row and one list
 * of selected bookmarks, so input goes into one pane and the result is often read from the other.
 * Columns belong to each pane, and changes made through one split must not show in another. The
 * drag is driven by hand as start, moveTo, then leave or drop, and its signals are gathered into
 * one log that is compared as a whole.
 */
#include "GridFixture.h"

#include <QScrollBar>
#include <QSignalSpy>

using db::Bookmark;

namespace {

class SplitsTest : public GridTest {
protected:
    // The base SetUp comes first because it prepares the grid that is split here; each test thus
    // begins with two panes.
    void SetUp() override
    {
        GridTest::SetUp();
        g.addSplit();
    }
    // Looked up at each call, so it gives whichever pane is second at that moment, even after
    // panes are added or removed.
    QTableView& pane() { return g.split(1).view(); }
    QList<Bookmark> selected() { return g.selBookmarks().items(); }
};

} // namespace

TEST_F(SplitsTest, TwoPanesFollowOneCurrentRowAndOneSelection)
{
    ASSERT_EQ(g.splitCount(), 2);
    EXPECT_TRUE(pane().isVisible());
    EXPECT_GT(pane().geometry().left(), g.viewport()->geometry().right()) << "the new pane lies on the right";
    EXPECT_LE(pane().geometry().right(), g.width());

    QTest::mouseClick(pane().viewport(), Qt::LeftButton, {}, cellPoint(pane(), 2, 1));
    // absolutePosition counts from 1 while rows count from 0, so row 2 is position 3.
    EXPECT_EQ(rs().absolutePosition(), 3) << "a click in the second pane moves the recordset";
    EXPECT_EQ(g.currentIndex().row(), 2);
    // The recordset is moved without touching either pane, which shows that the panes follow it
    // and not only each other.
    ASSERT_TRUE(rs().find("CodeMunicipal = 'TER'"));
    EXPECT_EQ(pane().currentIndex().row(), 5) << "both panes show the recordset's row";

    // Row 4 is picked in the second pane and row 1 in the first. The list keeps the order of the
    // clicks, {4, 1}, so it is neither sorted nor kept per pane.
    QTest::mouseClick(pane().viewport(), Qt::LeftButton, Qt::ControlModifier, cellPoint(pane(), 4, 1));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ControlModifier, cellPoint(g, 1, 1));
    EXPECT_EQ(selected(), QList<Bookmark>({bm(4), bm(1)})) << "one selection, in selection order";
    EXPECT_TRUE(pane().selectionModel()->isRowSelected(1, {}));
    g.selBookmarks().add(bm(0));
    EXPECT_TRUE(pane().selectionModel()->isRowSelected(0, {}));
    QTest::mouseClick(pane().viewport(), Qt::LeftButton, {}, cellPoint(pane(), 3, 1));
    EXPECT_EQ(g.selBookmarks().count(), 0) << "a plain click in a pane clears the selection too";

    // The spies are made after the clicks above, so the first mouseUp they hold belongs to the
    // right click.
    QSignalSpy doubles(&g, &grid::DataGrid::dblClick);
    QSignalSpy ups(&g, &grid::DataGrid::mouseUp);
    QTest::mouseClick(pane().viewport(), Qt::RightButton, {}, cellPoint(pane(), 0, 1));
    EXPECT_EQ(g.currentRowIndex(), 0) << "a right click in a pane makes its row current";
    // The selection was empty, and the right click selects the row it makes current.
    EXPECT_EQ(selected(), QList<Bookmark>({bm(0)}));
    QTest::mouseDClick(pane().viewport(), Qt::LeftButton, {}, cellPoint(pane(), 0, 1));
    EXPECT_EQ(doubles.count(), 1);
    ASSERT_GE(ups.count(), 1);
    // The first argument is the button, and 2 is the right one. The double click may add releases
    // of its own, which is why the count is only checked to be at least one.
    EXPECT_EQ(ups[0][0].toInt(), 2);
}

TEST_F(SplitsTest, EachPaneHasItsOwnColumns)
{
    g.split(1).setColumnVisible(0, false);
    g.split(1).setColumnWidth(2, 3000);
    // Column 3 goes to display position 0 in the second pane; in the first it keeps position 3.
    g.split(1).setColumnOrder(3, 0);
    EXPECT_TRUE(g.split(0).isColumnVisible(0));
    EXPECT_FALSE(g.split(1).isColumnVisible(0));
    EXPECT_EQ(g.split(0).columnWidth(2), 1500);
    EXPECT_EQ(g.split(1).columnWidth(2), 3000);
    EXPECT_EQ(g.split(0).columnOrder(3), 3);
    EXPECT_EQ(g.split(1).columnOrder(3), 0);

    g.column(1).setVisible(false);   // a column's own setters act on every pane
    EXPECT_FALSE(g.split(0).isColumnVisible(1));
    EXPECT_FALSE(g.split(1).isColumnVisible(1));

    g.resize(700, 110);   // the rows no longer fit: the panes scroll together
    QTest::qWait(0);
    // Without a scroll range setValue(2) would be clamped to 0, and both panes would agree without
    // having scrolled.
    ASSERT_GT(g.verticalScrollBar()->maximum(), 0);
    g.verticalScrollBar()->setValue(2);
    EXPECT_EQ(pane().verticalScrollBar()->value(), 2);
    EXPECT_EQ(pane().rowAt(0), g.rowAt(0));

    g.addSplit();
    EXPECT_EQ(g.splitCount(), 3);
    // The first pane cannot be removed; the attempt throws and leaves the three panes in place.
    EXPECT_THROW(g.removeSplit(0), std::out_of_range);
    // Column 0 is hidden in the old second pane but not in the new third one, so its visibility
    // tells which of the two is left.
    g.removeSplit(1);
    EXPECT_EQ(g.splitCount(), 2);
    EXPECT_TRUE(g.split(1).isColumnVisible(0)) << "the third pane is now the second";
}

TEST_F(GridTest, AHeaderClickSelectsAColumnRangeByDisplayPosition)
{
    EXPECT_EQ(g.SelStartCol(), -1);
    // The display order becomes 3, 0, 1, 2. A click on column 3 therefore gives the range 0 to 0,
    // and a Shift click on column 1, shown third, extends it to 2.
    g.split(0).setColumnOrder(3, 0);
    QHeaderView* h = g.horizontalHeader();
    // Takes the column's own number, not its display position, and gives the middle of its header
    // wherever it is shown.
    auto headerPoint = [&](int col) {
        return QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->viewport()->height() / 2);
    };
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, headerPoint(3));
    EXPECT_EQ(g.SelStartCol(), 0);
    EXPECT_EQ(g.SelEndCol(), 0);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::ShiftModifier, headerPoint(1));
    EXPECT_EQ(g.SelStartCol(), 0);
    EXPECT_EQ(g.SelEndCol(), 2);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cellPoint(g, 2, 1));
    EXPECT_EQ(g.SelStartCol(), -1) << "a cell click clears the range";
}

TEST_F(GridTest, ARowDragOfTheSelectionReportsItsStartOverAndDrop)
{
    // QDrag cannot run on the offscreen platform: the drag's own steps are driven here.
    g.setRowDragEnabled(true);
    g.selBookmarks().add(bm(1));
    g.selBookmarks().add(bm(3));
    int refuseStart = 0;
    QList<QVariantList> events;
    QObject::connect(&g, &grid::DataGrid::rowDragStart, &g, [&](int split, const QVariant& b, int col, int& cancel) {
        // Logged before the answer is given, so a refused start still leaves an entry.
        events.append({"start", split, rs().rowOf(Bookmark::fromVariant(b)), col});
        cancel = refuseStart;
    });
    QObject::connect(&g, &grid::DataGrid::rowDragOver, &g,
                     [&](const QVariant& b, double, double, int state, int& cancel) {
                         const int row = b.isNull() ? -1 : rs().rowOf(Bookmark::fromVariant(b));
                         events.append({"over", row, state});
                         // Written at each drag-over, so leaving row 5 for another row lifts the
                         // refusal.
                         cancel = row == 5;   // no drop on the last row
                     });
    QObject::connect(&g, &grid::DataGrid::rowDrop, &g, [&](const QVariant& b, double, double) {
        events.append({"drop", rs().rowOf(Bookmark::fromVariant(b))});
    });
    const QPoint row4 = cellPoint(g, 4, 1), row5 = cellPoint(g, 5, 1);

    // Row 2 is turned down before the window is asked: the log holds no start entry for it.
    EXPECT_FALSE(g.rowDrag().start(0, 2, 1)) << "row 2 is not selected";
    refuseStart = 1;
    EXPECT_FALSE(g.rowDrag().start(0, 1, 1)) << "the window refused";
    refuseStart = 0;
    ASSERT_TRUE(g.rowDrag().start(0, 3, 1));
    EXPECT_TRUE(g.rowDrag().isDragging());
    // The first move of a drag is logged with state 0 and the next with 2. The refusal over row 5
    // does not end the drag, and the drop on row 4 succeeds.
    g.rowDrag().moveTo(row5);
    g.rowDrag().moveTo(row4);
    EXPECT_TRUE(g.rowDrag().drop(row4));
    EXPECT_FALSE(g.rowDrag().isDragging());

    ASSERT_TRUE(g.rowDrag().start(0, 1, 2));
    g.rowDrag().moveTo(row5);
    EXPECT_FALSE(g.rowDrag().drop(row5)) << "refused over that row";
    // A refused drop ends the drag as well, so a new one can start, and its first move has state 0
    // again.
    ASSERT_TRUE(g.rowDrag().start(0, 1, 2));
    g.rowDrag().moveTo(row4);
    // Leaving logs no row with state 1. The drop after it returns false and raises no drop signal,
    // although row 4 alone would be accepted.
    g.rowDrag().leave();
    EXPECT_FALSE(g.rowDrag().drop(row4)) << "left the grid";

    const QList<QVariantList> expected = {
        {"start", 0, 1, 1}, {"start", 0, 3, 1}, {"over", 5, 0}, {"over", 4, 2}, {"drop", 4},
        {"start", 0, 1, 2}, {"over", 5, 0},
        {"start", 0, 1, 2}, {"over", 4, 0}, {"over", -1, 1},
    };
    EXPECT_EQ(events, expected);

    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    g.setDragPicture(picture);
    EXPECT_EQ(g.dragPicture().toImage(), picture.toImage());
}

// A press on a selected row might begin a drag, so clearing the selection waits for the release,
// when it is known to be a click.
TEST_F(GridTest, APressOnASelectedRowKeepsTheSelectionUntilItIsAClick)
{
    g.setRowDragEnabled(true);
    g.selBookmarks().add(bm(1));
    g.selBookmarks().add(bm(3));
    QTest::mousePress(g.viewport(), Qt::LeftButton, {}, cellPoint(g, 3, 1));
    EXPECT_EQ(g.selBookmarks().count(), 2) << "the selection is there for a drag";
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, cellPoint(g, 3, 1));
    EXPECT_EQ(g.selBookmarks().count(), 0) << "no drag followed: a plain click";
    EXPECT_EQ(g.currentRowIndex(), 3);
}
