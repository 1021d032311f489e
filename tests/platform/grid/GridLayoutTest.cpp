/*
 * Saves and loads grid layouts by name in a file shared by several names and grids. The tests turn
 * the visible arrangement into one string, save it, rearrange the grid, load, and compare the
 * strings. Loads that fail must return false and leave that string as it was.
 */
#include "GridFixture.h"

#include <QFile>

namespace {

// Two panes, so that what belongs to a pane (order, width, visibility) and what belongs to the
// column (caption, merge) are both covered.
class LayoutTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        file = db.folder() + "/Grille.grx";
        g.setLayoutFileName(file);
        g.addSplit();
    }
    // Orders, widths (twips) and visibility of a pane, and captions and merge flags.
    std::string state()
    {
        QStringList parts;
        for (int s = 0; s < g.splitCount(); ++s)
            for (int c = 0; c < g.columnCount(); ++c)
                parts << QString("%1.%2:%3/%4/%5")
                             .arg(s)
                             .arg(c)
                             .arg(g.split(s).columnOrder(c))
                             .arg(g.split(s).columnWidth(c))
                             .arg(g.split(s).isColumnVisible(c));
        for (int c = 0; c < g.columnCount(); ++c) parts << g.column(c).caption() + (g.column(c).merge() ? "+" : "");
        return parts.join(' ').toStdString();
    }
    void arrangeFirst()
    {
        g.split(0).setColumnOrder(3, 0);
        g.split(0).setColumnWidth(1, 2400);
        g.split(1).setColumnVisible(0, false);
        g.column(2).setCaption("État");
        g.column(3).setMerge(true);
    }
    // Touches other settings than arrangeFirst, apart from the shared caption, and does not undo
    // it: called afterwards, it adds to it. Loading the first layout must therefore also show
    // column 1 of pane 0 again and clear the merge of column 0.
    void arrangeSecond()
    {
        g.split(1).setColumnOrder(0, 3);
        g.split(1).setColumnWidth(2, 600);
        g.split(0).setColumnVisible(1, false);
        g.column(2).setCaption("Hors territoire");
        g.column(0).setMerge(true);
    }
    void write(const QByteArray& content)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    QString file;
};

} // namespace

TEST_F(LayoutTest, EachSavedNameLoadsBackItsOwnLayout)
{
    const std::string designed = state();
    arrangeFirst();
    const std::string first = state();
    ASSERT_NE(first, designed);
    ASSERT_TRUE(g.saveLayout("Usager1"));
    arrangeSecond();
    const std::string second = state();
    g.setLayoutName("Usager2");
    ASSERT_TRUE(g.saveLayout());

    EXPECT_TRUE(g.loadLayout("Usager1"));
    EXPECT_EQ(state(), first);
    g.setLayoutName("Usager2");
    EXPECT_TRUE(g.loadLayout());
    EXPECT_EQ(state(), second);

    arrangeFirst();
    const std::string third = state();
    ASSERT_TRUE(g.saveLayout("Usager2"));   // the same name again replaces it
    // Loading the other name first moves the grid away from the third state, so the next load has
    // to bring it back.
    EXPECT_TRUE(g.loadLayout("Usager1"));
    EXPECT_TRUE(g.loadLayout("Usager2"));
    EXPECT_EQ(state(), third);
}

TEST_F(LayoutTest, ASaveKeepsTheNamesAnotherGridWrote)
{
    arrangeFirst();
    const std::string first = state();
    ASSERT_TRUE(g.saveLayout("Res1"));
    {
        grid::DataGrid other;
        // One column and one pane against the first grid's four and two.
        other.addColumn("Code", "CodeMunicipal");
        other.setLayoutFileName(file);
        ASSERT_TRUE(other.saveLayout("ResDefault"));
        EXPECT_TRUE(other.loadLayout("Res1")) << "a layout of more columns and panes applies to those there are";
    }
    arrangeSecond();
    EXPECT_TRUE(g.loadLayout("Res1"));
    EXPECT_EQ(state(), first);
    EXPECT_TRUE(g.loadLayout("ResDefault"));
}

TEST_F(LayoutTest, AMissingOrDamagedLayoutChangesNothing)
{
    arrangeFirst();
    const std::string before = state();
    EXPECT_FALSE(g.loadLayout("Usager1")) << "no file";
    EXPECT_EQ(state(), before);
    ASSERT_TRUE(g.saveLayout("Usager1"));
    arrangeSecond();
    const std::string shown = state();
    EXPECT_FALSE(g.loadLayout("Usager9")) << "no such name";
    EXPECT_EQ(state(), shown);

    // In turn: JSON cut off in the middle, bytes that are not JSON, and valid JSON without the
    // expected outer structure.
    for (const QByteArray& damaged : {QByteArray("{\"kind\": \"velmoran-grid-layouts\", \"layouts\": {\"Usag"),
                                      QByteArray("\x01\x02GRX binary"), QByteArray("{\"Usager1\": {}}")}) {
        SCOPED_TRACE(damaged.constData());
        write(damaged);
        EXPECT_FALSE(g.loadLayout("Usager1"));
        EXPECT_EQ(state(), shown);
    }
    ASSERT_TRUE(g.saveLayout("Usager1")) << "a save over a damaged file starts it afresh";
    // Changes the grid after the save, so that the match with the saved state comes from the load.
    arrangeFirst();
    EXPECT_TRUE(g.loadLayout("Usager1"));
    EXPECT_EQ(state(), shown);

    g.setLayoutFileName(db.folder() + "/absent/Grille.grx");
    EXPECT_FALSE(g.saveLayout("Usager1")) << "a folder that is not there";
}
