/*
 * Checks how a cell's look is put together from its column's style, the cell and row request
 * handlers and the pattern styles of its pane. Handlers are set on the grid and called when it
 * paints; the tests then compare the recorded calls, the colours read from the painted image, or
 * the style that cellStyle works out for a cell. Styles are reached by name, so a change made to
 * one later shows in the columns that use it.
 */
#include "GridFixture.h"

#include <stdexcept>

using db::Bookmark;
using grid::GridStyle;

namespace {

// One call of the cell handler. The defaulted comparison covers all four fields, so a list of
// calls can be compared in one step, order included.
struct Asked {
    int state, split, row, col;
    bool operator==(const Asked&) const = default;
};

} // namespace

TEST_F(GridTest, StyleRequestsAskForThePaintedCellsOfFlaggedColumnsOnly)
{
    g.resize(700, 120);   // a few rows on view
    g.column(1).setCellStyleRequests(true);
    // Row 0 is current and row 1 is now selected, so the painted rows cover all three states
    // expected below.
    g.selBookmarks().add(bm(1));
    QList<Asked> cells;
    QList<Bookmark> rows;
    g.setCellStyleRequest([&](int state, int split, Bookmark b, int col, GridStyle&) {
        cells.append({state, split, rs().rowOf(b), col});
    });
    g.setRowStyleRequest([&](Bookmark b, GridStyle&) { rows.append(b); });
    paint();

    // The row at the last pixel line counts even when the bottom edge cuts it, because it is
    // painted in part.
    const int last = g.rowAt(g.viewport()->height() - 1);
    ASSERT_GT(last, 0);
    ASSERT_LT(last, rs().recordCount() - 1) << "the fixture must leave rows off the view";
    QList<Asked> expected;
    QList<Bookmark> expectedRows;
    for (int row = 0; row <= last; ++row) {
        const int state = row == 0 ? grid::CurrentRow : row == 1 ? grid::SelectedRow : grid::Plain;
        expected.append({state, 0, row, 1});
        expectedRows.append(bm(row));
    }
    EXPECT_EQ(cells, expected) << "only the flagged column's painted cells, with their state";
    EXPECT_EQ(rows, expectedRows) << "each painted row once";
}

TEST_F(GridTest, PlainCellsTakeTheirStylesAndHighlightedCellsKeepTheGrids)
{
    g.style("Tri1A").backColor = QColor(200, 0, 0);
    g.style("Tri1B").backColor = QColor(0, 0, 200);
    g.column(1).setColumnStyle("Tri1A");
    g.column(1).setCellStyleRequests(true);
    g.setCellStyleRequest([&](int, int, Bookmark b, int, GridStyle& s) {
        // Only row 3 is given another style; for the other rows the handler leaves what it was
        // passed, and the column's style stays.
        if (rs().rowOf(b) == 3) s = g.style("Tri1B");
    });
    g.selBookmarks().add(bm(4));

    QImage shown = paint();
    const QColor highlight = g.palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_EQ(paintedBack(shown, 2, 1), QColor(200, 0, 0)) << "the column's style";
    EXPECT_EQ(paintedBack(shown, 3, 1), QColor(0, 0, 200)) << "the style the handler named";
    EXPECT_EQ(paintedBack(shown, 4, 1), highlight) << "a selected row keeps the highlight";
    EXPECT_EQ(paintedBack(shown, 0, 1), highlight) << "the current row keeps the highlight";
    EXPECT_NE(paintedBack(shown, 2, 0), QColor(200, 0, 0)) << "other columns keep their look";

    g.style("Tri1A").backColor = QColor(0, 150, 0);
    // The column is not given its style again: the new colour is found through the name when the
    // grid next paints.
    g.Refresh();
    shown = paint();
    EXPECT_EQ(paintedBack(shown, 2, 1), QColor(0, 150, 0)) << "a style's new colour shows at the next paint";

    g.style("Tri1A").foreColor = Qt::yellow;
    g.style("Ajouté").bold = true;
    g.column(2).setColumnStyle("Ajouté");
    // cellStyle gives the style of a cell directly, so nothing has to be painted to check a text
    // colour or bold.
    EXPECT_EQ(g.cellStyle(0, 2, 1).foreColor, QColor(Qt::yellow));
    EXPECT_TRUE(g.cellStyle(0, 2, 2).bold) << "a style a window adds";
}

TEST_F(GridTest, AFailingStyleHandlerLeavesItsCellWithTheNormalStyle)
{
    g.style("Tri2A").backColor = QColor(200, 0, 0);
    g.style("Tri2B").backColor = QColor(0, 0, 200);
    g.column(1).setColumnStyle("Tri2A");
    g.column(1).setCellStyleRequests(true);
    g.setCellStyleRequest([&](int, int, Bookmark b, int, GridStyle& s) {
        // The style is changed before the throw, so on row 2 the half-done change must be dropped
        // for the column's style to show.
        s = g.style("Tri2B");
        if (rs().rowOf(b) == 2) throw std::runtime_error("handler failed");
    });
    g.setRowStyleRequest([&](Bookmark b, GridStyle& s) {
        s.bold = true;
        // An int is thrown, not a std::exception, so the grid has to catch whatever type a handler
        // throws.
        if (rs().rowOf(b) == 3) throw 42;
    });

    const QImage shown = paint();
    EXPECT_EQ(paintedBack(shown, 2, 1), QColor(200, 0, 0)) << "the failing cell keeps the column's style";
    // On row 3 the cell handler succeeded and the row handler threw; the cell's own style must
    // survive that failure.
    EXPECT_EQ(paintedBack(shown, 3, 1), QColor(0, 0, 200)) << "the paint went on";
    EXPECT_EQ(paintedBack(shown, 5, 1), QColor(0, 0, 200));
    EXPECT_TRUE(g.cellStyle(0, 4, 0).bold);
    EXPECT_FALSE(g.cellStyle(0, 3, 0).bold) << "a failing row request leaves the row plain";
}

TEST_F(GridTest, PatternStylesMatchTheWholeTextInTheirOwnPane)
{
    g.style("RouteCourse").backColor = Qt::green;
    g.style("Occasionnels").backColor = Qt::cyan;
    g.addSplit();
    // The text "0" is a part of both "01" and "02", so it would colour row 1 if a partial match
    // were enough. Of the three calls for column 3 two patterns remain.
    g.split(0).addPatternCellStyle(3, "RouteCourse", -1, "0");
    g.split(0).addPatternCellStyle(3, "RouteCourse", -1, "02");
    g.split(0).addPatternCellStyle(3, "RouteCourse", -1, "02");   // applied again at each sort: kept once
    g.split(0).addPatternCellStyle(2, "Occasionnels", -1, "Non");
    EXPECT_EQ(g.split(0).patternStyles(3).size(), 2);

    // An invalid QColor stands for a cell that no pattern colours, and it equals the backColor of
    // a style that sets none.
    struct Case { int split, row, col; QColor back; };
    const QList<Case> cases = {
        {0, 1, 3, QColor()},          // "01" is not "0"
        {0, 2, 3, QColor(Qt::green)}, // "02"
        {0, 1, 2, QColor(Qt::cyan)},  // the shown text "Non", not the stored 0
        {0, 0, 2, QColor()},          // "Oui"
        {1, 2, 3, QColor()},          // the other pane has no pattern
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pane " << c.split << " row " << c.row << " col " << c.col);
        EXPECT_EQ(g.cellStyle(c.split, c.row, c.col).backColor, c.back);
    }
    g.split(0).setColumnOrder(3, 0);   // on view in the narrowed pane 0
    EXPECT_EQ(paintedBack(paint(), 2, 3), QColor(Qt::green));
    g.split(0).clearPatternCellStyles(3);
    // Once the patterns of column 3 are cleared, the same cell that was green has no back colour
    // of its own.
    EXPECT_FALSE(g.cellStyle(0, 2, 3).backColor.isValid());
}
