/*
 * Moves key columns in and out of the grouping area, by simulated drags and by code, and reads the
 * arrangement back as a list of captions. A handler on groupingChange records each change the
 * operator makes, together with the arrangement it saw, and can cancel it. Changes made by code go
 * through groupColumns() and raise nothing. The last test uses the plain GridTest fixture to show
 * when a cell merges with the one above.
 */
#include "GridFixture.h"

#include "platform/grid/GroupingArea.h"

using grid::GridColumn;

namespace {

class GroupingTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        g.setGroupingAreaVisible(true);
        // The list is read inside the handler, so it shows what the grid held when it raised the
        // signal, before any cancel took effect. The grid reads cancel once the handler returns; a
        // non-zero value undoes the change.
        QObject::connect(&g, &grid::DataGrid::groupingChange, &g, [this](int position, int col, int& cancel) {
            seen.append({position, col, keys()});
            cancel = cancelNext;
        });
    }
    QStringList keys()
    {
        QStringList k;
        for (GridColumn* c : g.groupColumns().items()) k << c->caption();
        return k;
    }
    QWidget* area() { return g.groupingArea(); }
    // Presses a header and lets it go over the grouping area at x.
    void dragHeaderToArea(int col, int x)
    {
        QHeaderView* h = g.horizontalHeader();
        QWidget* vp = h->viewport();
        // The middle of the section, clear of the edges where a press would resize the column
        // instead.
        const QPoint from(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, vp->height() / 2);
        // The area's position is known in the grid's coordinates, but the events go to the
        // header's viewport, which keeps the mouse while the button is down. The target is
        // therefore mapped into that viewport, even though it lies outside it.
        const QPoint to = vp->mapFrom(&g, area()->geometry().topLeft() + QPoint(x, area()->height() / 2));
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        // A first move long enough to count as a drag rather than a click.
        QTest::mouseMove(vp, from + QPoint(20, -5));
        QTest::mouseMove(vp, to);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
    }
    // Presses a key column's box and lets it go at `to` (in the area's coordinates).
    void dragBox(int position, QPoint to)
    {
        const QPoint from = boxCenter(position);
        QTest::mousePress(area(), Qt::LeftButton, {}, from);
        QTest::mouseMove(area(), to);
        QTest::mouseRelease(area(), Qt::LeftButton, {}, to);
    }
    QPoint boxCenter(int position) { return static_cast<grid::GroupingArea*>(area())->boxRect(position).center(); }
    // A point 60 pixels right of the last box's centre, meant for a drop at the end. Needs at
    // least one key column: with none it would ask for the box at position -1.
    int rightOfBoxes() { return boxCenter(g.groupColumns().count() - 1).x() + 60; }

    // The defaulted comparison lets a whole list of changes be compared at once. A position of -1
    // means that the column left the area.
    struct Seen {
        int position, col;
        QStringList keys;
        bool operator==(const Seen&) const = default;
    };
    QList<Seen> seen;
    int cancelNext = 0;
};

} // namespace

TEST_F(GroupingTest, TheOperatorDragsHeadersIntoWithinAndOutOfTheArea)
{
    EXPECT_EQ(grid::GroupingArea::hint(),
              QString::fromUtf8("Déplacez l'entête d'une colonne ici afin de spécifier un mode de tri"));
    EXPECT_TRUE(area()->isVisible());
    EXPECT_LE(area()->geometry().bottom(), g.horizontalHeader()->geometry().top() + area()->height())
        << "the area lies above the headers' sections";

    dragHeaderToArea(3, 10);
    EXPECT_EQ(keys(), QStringList({"Route"}));
    EXPECT_EQ(g.column(3).order(), 3) << "the header itself did not move";
    dragHeaderToArea(0, 2);   // before Route
    EXPECT_EQ(keys(), QStringList({"Code", "Route"}));
    dragHeaderToArea(1, rightOfBoxes());
    EXPECT_EQ(keys(), QStringList({"Code", "Route", "Nom"}));

    dragBox(2, QPoint(2, area()->height() / 2));   // Nom to the front
    EXPECT_EQ(keys(), QStringList({"Nom", "Code", "Route"}));
    dragBox(0, area()->mapFrom(&g, g.viewport()->geometry().center()));   // Nom out onto the rows
    EXPECT_EQ(keys(), QStringList({"Code", "Route"}));
    // Seven drags are made but six changes are expected, this one raising nothing.
    dragBox(1, boxCenter(1));   // let go where it was: nothing changes
    dragHeaderToArea(0, rightOfBoxes());   // a key column dragged again moves to the end
    EXPECT_EQ(keys(), QStringList({"Route", "Code"}));

    // Positions are those in the new arrangement. In the last change Code leaves place 0, Route
    // takes it, and Code lands at place 1, not 2.
    const QList<Seen> expected = {
        {0, 3, {"Route"}},
        {0, 0, {"Code", "Route"}},
        {2, 1, {"Code", "Route", "Nom"}},
        {0, 1, {"Nom", "Code", "Route"}},
        {-1, 1, {"Code", "Route"}},
        {1, 0, {"Route", "Code"}},
    };
    EXPECT_EQ(seen, expected) << "each change raised once, the handler seeing the new arrangement";
}

TEST_F(GroupingTest, AHeaderLetGoOverTheHeadersStillMovesTheColumn)
{
    QHeaderView* h = g.horizontalHeader();
    QWidget* vp = h->viewport();
    // Both points are at mid-height of the header, so the drag never enters the area and stays an
    // ordinary column move.
    const QPoint from(h->sectionViewportPosition(0) + 10, vp->height() / 2);
    const QPoint to(h->sectionViewportPosition(2) + h->sectionSize(2) - 5, vp->height() / 2);
    QTest::mousePress(vp, Qt::LeftButton, {}, from);
    QTest::mouseMove(vp, from + QPoint(20, 0));
    QTest::mouseMove(vp, to);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
    EXPECT_EQ(g.column(0).order(), 2);
    EXPECT_EQ(g.groupColumns().count(), 0);
    EXPECT_TRUE(seen.isEmpty());
}

TEST_F(GroupingTest, ACancelPutsThePreviousArrangementBack)
{
    g.groupColumns().add(3);
    g.groupColumns().add(0);
    EXPECT_TRUE(seen.isEmpty()) << "code changes raise nothing";
    // Stays set for the three drags below: one in, one out and one within the area. Each starts
    // from Route, Code again, as the cancel before it has put the boxes back.
    cancelNext = 1;
    dragHeaderToArea(1, 2);
    EXPECT_EQ(keys(), QStringList({"Route", "Code"}));
    dragBox(0, area()->mapFrom(&g, g.viewport()->geometry().center()));
    EXPECT_EQ(keys(), QStringList({"Route", "Code"}));
    dragBox(0, QPoint(rightOfBoxes(), area()->height() / 2));
    EXPECT_EQ(keys(), QStringList({"Route", "Code"}));
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].keys, QStringList({"Nom", "Route", "Code"})) << "shown before the handler ran";
    EXPECT_EQ(seen[1].keys, QStringList({"Code"}));
    EXPECT_EQ(seen[2].keys, QStringList({"Code", "Route"}));
}

TEST_F(GroupingTest, KeyColumnsSetByCode)
{
    auto& keysOf = g.groupColumns();
    // Three columns on the same field, so key columns have to be told apart as columns and not by
    // field name.
    for (int i = 0; i < 3; ++i) g.addColumn(QString("Extra%1").arg(i), "NomPostal");
    for (int col : {3, 0, 1, 2, 4, 5, 6}) keysOf.add(col);
    keysOf.add(g.column(0));   // already a key column: stays where it is
    EXPECT_EQ(keysOf.count(), 7) << "more than five";
    EXPECT_EQ(keysOf.indexOf(g.column(0)), 1);
    g.column(3).setVisible(false);
    // Comparing addresses shows that item() gives the grid's own column, not a copy.
    EXPECT_EQ(&keysOf.item(0), &g.column(3)) << "a hidden key column stays";
    keysOf.remove(0);
    EXPECT_EQ(keys(), QStringList({"Code", "Nom", "Hors", "Extra0", "Extra1", "Extra2"}));
    g.removeColumn(4);
    EXPECT_EQ(keys(), QStringList({"Code", "Nom", "Hors", "Extra1", "Extra2"})) << "a removed column leaves";
    EXPECT_THROW(keysOf.add(12), std::out_of_range);
    // Five key columns are left, so 4 is the last valid place and 5 is just past the end.
    EXPECT_THROW(keysOf.remove(5), std::out_of_range);
    keysOf.remove(0);
    keysOf.add("noroute");
    EXPECT_EQ(keys(), QStringList({"Nom", "Hors", "Extra1", "Extra2", "Route"})) << "by field, case ignored";
    EXPECT_THROW(keysOf.add("DateTransport"), std::out_of_range) << "a field without a column";
    keysOf.clear();
    EXPECT_EQ(keysOf.count(), 0);
    EXPECT_TRUE(seen.isEmpty());
}

TEST_F(GridTest, MergeShowsEqualAdjacentValuesOnce)
{
    g.column(3).setMerge(true);
    g.column(2).setMerge(true);
    struct Case { int row, col; bool merged; };
    // Route runs 01, 01, 02, 02, 02, 03, so rows 1, 3 and 4 merge. Hors runs Oui, four times Non,
    // Oui: rows 2 to 4 merge, while row 5 does not join row 0, as only neighbours count. Row 0 has
    // nothing above it.
    const QList<Case> cases = {
        {0, 3, false}, {1, 3, true}, {2, 3, false}, {3, 3, true}, {4, 3, true}, {5, 3, false},
        {0, 2, false}, {1, 2, false}, {2, 2, true}, {3, 2, true}, {4, 2, true}, {5, 2, false},
        {1, 0, false}, {1, 1, false},   // columns without Merge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " col " << c.col);
        EXPECT_EQ(g.isMergedWithAbove(c.row, c.col), c.merged);
    }
    g.MergeAllCols();
    EXPECT_TRUE(g.column(0).merge());
    EXPECT_FALSE(g.isMergedWithAbove(1, 0)) << "different values never merge";
    g.MergeAllCols(false);
    EXPECT_FALSE(g.isMergedWithAbove(1, 3));
}
