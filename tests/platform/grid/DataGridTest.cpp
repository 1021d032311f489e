/*
 * Drives a shown DataGrid bound to a named recordset of four municipalities, through its own calls
 * and through simulated mouse and keyboard input. Three things have to agree: the recordset's
 * current record, the view's current index, and the selection, which exists both as an ordered
 * list of bookmarks and as highlighted rows in the view. The tests change one side and read the
 * others, and count the signals raised on the way. Formatting of values, rebinding to another list
 * and grids without designed columns are covered too.
 */
#include "support/NamedRecordsets.h"

#include "platform/db/DbError.h"
#include "platform/grid/DataGrid.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QKeyEvent>
#include <QTest>

using db::Bookmark;
using db::Value;
using grid::DataGrid;
using grid::GridColumn;

namespace {

// Rows 0 to 3 are BOI, LAV, LON and MTL. The recordsets are declared before the grid, so the grid
// is destroyed first, while the recordset it is bound to still exists.
class DataGridTest : public testsupport::Test {
protected:
    void SetUp() override
    {
        db.addMunicipalities();
        db.exec(R"(INSERT INTO "Municipalités" ("CodeMunicipal", "Municipalité", "HorsTerritoire?") VALUES
                   ('BOI', 'Boisbriand', 1), ('LAV', 'Laval', 0), ('LON', 'Longueuil', 0), ('MTL', 'Montréal', 0))");
        g.resize(600, 300);
        g.addColumn("Code", "codemunicipal");
        g.addColumn("Nom", "Municipalité");
        g.addColumn("Hors", "HorsTerritoire?").setNumberFormat("Yes/No");
        g.setDataMember("QueryMunicipalité");
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
    }
    db::Recordset& rs() { return db.recordset("QueryMunicipalité"); }
    // Reads the bookmark from the recordset's present order, so the same row number gives another
    // record after a sort or a requery. Keep the Bookmark itself to follow one record.
    Bookmark bm(int row) { return rs().bookmarkAt(row); }
    QString cell(int row, int col) { return g.model()->index(row, col).data().toString(); }
    QPoint rowPoint(int row, int col = 1) { return g.visualRect(g.model()->index(row, col)).center(); }
    // The selection model promises no order for its rows, so they are sorted here. This tells
    // which rows are highlighted; the order in which they were selected comes from selected().
    QList<int> viewSelectedRows()
    {
        QList<int> rows;
        for (const QModelIndex& i : g.selectionModel()->selectedRows()) rows << i.row();
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    QList<Bookmark> selected() { return g.selBookmarks().items(); }

    testsupport::NamedRecordsets db;
    DataGrid g;
};

} // namespace

TEST_F(DataGridTest, ShowsTheRowsThroughItsDesignedColumns)
{
    EXPECT_TRUE(rs().isOpen()) << "binding opens the list";
    ASSERT_EQ(g.model()->rowCount(), 4);
    EXPECT_EQ(cell(1, 0), "LAV");
    EXPECT_EQ(cell(1, 1), "Laval");
    EXPECT_EQ(cell(0, 2), "Oui");
    EXPECT_EQ(cell(1, 2), "Non");
    EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal).toString(), "Nom");

    // Lookup by caption or by field gives a pointer, null when nothing matches, while lookup by
    // number gives a reference and throws when out of range. The field lookup ignores case.
    EXPECT_EQ(g.column("Nom")->index(), 1);
    EXPECT_EQ(g.columnByField("CODEMUNICIPAL")->caption(), "Code");
    EXPECT_EQ(g.column("Absent"), nullptr);
    EXPECT_THROW(g.column(7), std::out_of_range);

    // Column widths are in twips, 15 to a pixel at 96 dpi: 1500 / 15 = 100 pixels in the view,
    // while the column still reports the 1500 it was given.
    g.column(1).setWidth(1500);
    EXPECT_EQ(g.columnWidth(1), 100);
    EXPECT_EQ(g.column(1).width(), 1500);
    g.column(2).setVisible(false);
    EXPECT_TRUE(g.isColumnHidden(2));

    GridColumn& none = g.addColumn("Rien", "PasUnChamp");
    EXPECT_EQ(none.fieldIndex(), -1);
    EXPECT_EQ(cell(0, 3), "") << "a missing field shows empty cells";
    // Changing the field of a column in a bound grid looks it up at once, with no new binding.
    none.setDataField("NomPostal");
    EXPECT_GE(none.fieldIndex(), 0);
}

TEST_F(DataGridTest, ValuesAreShownByKindAndFormat)
{
    using F = GridColumn::Format;
    struct Case { Value v; F format; const char* shown; };
    // The format applies only where it suits the kind of value: a whole number under Currency
    // gains decimals and the sign, text under ShortDate passes unchanged, and a null gives an
    // empty text rather than a zero amount.
    const QList<Case> cases = {
        {Value(QDate(2003, 3, 5)), F::General, "05-03-2003"},
        {Value(QDateTime(QDate(2003, 3, 5), QTime(14, 7))), F::General, "05-03-2003 14:07"},
        {Value(QDateTime(QDate(2003, 3, 5), QTime(14, 7))), F::ShortDate, "05-03-2003"},
        {Value(QDateTime(QDate(2003, 3, 5), QTime(14, 7))), F::ShortTime, "14:07"},
        {Value(QTime(8, 5)), F::General, "08:05"},
        {Value(true), F::General, "Vrai"},
        {Value(false), F::YesNo, "Non"},
        {Value(true), F::YesNo, "Oui"},
        {Value::currency(1234.5), F::General, "1\u00a0234,50"},
        {Value::currency(1234.5), F::Currency, "1\u00a0234,50\u00a0$"},
        {Value(2.25), F::General, "2,25"},
        {Value(qint64(42)), F::Currency, "42,00\u00a0$"},
        {Value("texte"), F::ShortDate, "texte"},
        {Value(), F::Currency, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // The thousands separator may come as a narrow no-break space (U+202F). Turning it into
        // U+00A0 lets one expected text match both.
        EXPECT_EQ(grid::formatValue(c.v, c.format).replace(QChar(0x202f), QChar(0xa0)), QString::fromUtf8(c.shown));
    }

    // The stored value is matched without regard to case: "lav" translates the LAV of row 1.
    g.column(0).setValueItems({{"lav", "La ville de Laval"}});
    EXPECT_EQ(cell(1, 0), "La ville de Laval");
    EXPECT_EQ(cell(2, 0), "LON") << "other values as stored";
}

TEST_F(DataGridTest, SelBookmarksKeepTheirOrderAndIgnoreDuplicates)
{
    auto& s = g.selBookmarks();
    s.add(bm(3));
    s.add(bm(0));
    s.add(bm(2));
    s.add(bm(0));
    s.add(Bookmark());
    // Five adds leave three entries: the second bm(0) keeps its first place and the null bookmark
    // is dropped. The view shows the same rows, but in row order.
    EXPECT_EQ(selected(), QList<Bookmark>({bm(3), bm(0), bm(2)}));
    EXPECT_EQ(viewSelectedRows(), QList<int>({0, 2, 3}));

    g.setBookmark(bm(0));
    EXPECT_EQ(s.count(), 3) << "making a selected row current keeps the selection";
    // The argument is a place in the selection, not a row: place 1 of {3, 0, 2} is the bookmark of
    // row 0.
    s.remove(1);
    EXPECT_EQ(selected(), QList<Bookmark>({bm(3), bm(2)}));
    EXPECT_EQ(viewSelectedRows(), QList<int>({2, 3}));
    s.clear();
    EXPECT_EQ(s.count(), 0);
    EXPECT_TRUE(viewSelectedRows().isEmpty());
}

TEST_F(DataGridTest, OperatorSelectionLandsInSelectionOrder)
{
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(2));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(0));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(3));
    EXPECT_EQ(selected(), QList<Bookmark>({bm(2), bm(0), bm(3)}));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(0));
    EXPECT_EQ(selected(), QList<Bookmark>({bm(2), bm(3)})) << "Ctrl+click again takes the row out";

    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(1));
    EXPECT_EQ(g.selBookmarks().count(), 0) << "a plain click only moves the current row";
    // absolutePosition counts from 1, so row 1 of the grid is position 2.
    EXPECT_EQ(rs().absolutePosition(), 2);

    // The plain click before selected nothing but still set the starting point, so the range runs
    // from row 1 to row 3.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ShiftModifier, rowPoint(3));
    EXPECT_EQ(selected(), QList<Bookmark>({bm(1), bm(2), bm(3)}));

    // The middle of row 2's section in the vertical header. The click goes to the header's own
    // viewport, and replaces the three rows selected before.
    const int y = g.verticalHeader()->sectionViewportPosition(2) + g.verticalHeader()->sectionSize(2) / 2;
    QTest::mouseClick(g.verticalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(4, y));
    EXPECT_EQ(selected(), QList<Bookmark>({bm(2)})) << "a record selector selects its row";
}

TEST_F(DataGridTest, CurrentRowIsTheRecordsetsBothWays)
{
    EXPECT_EQ(g.currentRowIndex(), 0);
    QSignalSpy changes(&g, &DataGrid::rowColChange);

    ASSERT_TRUE(rs().find("CodeMunicipal = 'LON'"));
    EXPECT_EQ(g.currentIndex().row(), 2);
    EXPECT_EQ(g.Bookmark(), bm(2));
    // An assert, as the next line reads the first signal and needs it to exist. A single move by
    // the recordset must not come back from the view as a second change.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(Bookmark::fromVariant(changes[0][0]), bm(0)) << "the previous row's bookmark";

    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(3));
    EXPECT_EQ(rs().value("CodeMunicipal").toText(), "MTL");

    g.setFocus();
    QTest::keyClick(&g, Qt::Key_Up);
    EXPECT_EQ(rs().absolutePosition(), 3);

    g.setBookmark(bm(0));
    EXPECT_EQ(g.currentIndex().row(), 0);

    // The descending order is MTL, LON, LAV, BOI, so the current BOI goes from row 0 to row 3: the
    // record is kept, not the row number.
    rs().setSort("Municipalité DESC");
    EXPECT_EQ(cell(0, 0), "MTL");
    EXPECT_EQ(g.currentIndex().row(), 3) << "the current row stays current through a sort";
    EXPECT_EQ(g.Bookmark(), rs().bookmark());
}

TEST_F(DataGridTest, AHoldRaisesOneRowChangeWhenItsLastHoldEnds)
{
    ASSERT_EQ(g.currentRowIndex(), 0);
    const Bookmark start = bm(0);
    QSignalSpy changes(&g, &DataGrid::rowColChange);
    {
        const DataGrid::RowChangeHold outer(g);
        {
            const DataGrid::RowChangeHold inner(g);
            // Ending the inner hold must raise nothing, since the outer one is still alive.
            for (int row : {1, 2}) g.setBookmark(bm(row));
        }
        rs().setSort("Municipalité DESC");   // the rows shown again
        rs().setSort("");
        g.setBookmark(bm(3));
        EXPECT_EQ(changes.count(), 0) << "held while a hold lives";
        EXPECT_EQ(g.currentIndex().row(), 3) << "the grid follows all the same";
    }
    ASSERT_EQ(changes.count(), 1);
    // The row went from 0 to 1, 2 and then 3 with two sorts between, but the one signal carries
    // the bookmark of row 0, not of the last row passed.
    EXPECT_EQ(Bookmark::fromVariant(changes[0][0]), start) << "the previous row is the one the hold found";
    g.setBookmark(bm(1));
    EXPECT_EQ(changes.count(), 2) << "raised again once the hold is over";

    changes.clear();
    {
        const DataGrid::RowChangeHold hold(g);
        // Row 1 to 2 and back to 1. Comparing only the rows at the start and the end of the hold
        // would find no change, so the hold has to remember that something moved.
        g.setBookmark(bm(2));
        g.setBookmark(bm(1));
    }
    EXPECT_EQ(changes.count(), 1) << "back on the row the hold found: raised, the row may hold other values";
    changes.clear();
    { const DataGrid::RowChangeHold idle(g); }
    EXPECT_EQ(changes.count(), 0) << "nothing moved, nothing raised";
}

TEST_F(DataGridTest, RequeryKeepsColumnsAndTheRowsStillThere)
{
    g.column(1).setWidth(3000);
    g.column(0).setVisible(false);
    auto& s = g.selBookmarks();
    s.add(bm(3));
    s.add(bm(1));
    // Kept before the delete, so that the same record can be recognised after the requery.
    const Bookmark laval = bm(1);

    db.exec(R"(DELETE FROM "Municipalités" WHERE "CodeMunicipal" = 'MTL')");
    rs().requery();
    EXPECT_EQ(g.model()->rowCount(), 3);
    EXPECT_EQ(selected(), QList<Bookmark>({laval})) << "a row gone leaves the selection";
    // Sorting or deleting can move a record, so its row is asked from the recordset again rather
    // than taken as still 1.
    EXPECT_EQ(viewSelectedRows(), QList<int>({rs().rowOf(laval)}));
    EXPECT_EQ(g.column(1).width(), 3000);
    EXPECT_FALSE(g.column(0).isVisible());

    g.setDataMember("QueryMunicipalité");
    g.ReBind();
    EXPECT_EQ(selected(), QList<Bookmark>({laval})) << "the same list keeps its selection";
    EXPECT_EQ(g.columnCount(), 3) << "columns are never regenerated";
    EXPECT_EQ(g.column(1).width(), 3000);

    db.addQuery("QueryCourses", R"(SELECT 'A01' AS "CodeCourse", 'Matin' AS "DescriptionCourse")");
    // The new list has only CodeCourse and DescriptionCourse. The designed columns stay, and
    // column 1, still set to Municipalité, finds no field.
    g.setDataMember("QueryCourses");
    EXPECT_EQ(g.selBookmarks().count(), 0) << "another list's bookmarks name other rows";
    EXPECT_EQ(g.column(1).fieldIndex(), -1) << "fields the list lacks show empty cells";

    // A failed binding leaves the grid unbound and empty instead of still showing the previous
    // list.
    EXPECT_THROW(g.setDataMember("PasUneCommande"), db::DbException);
    EXPECT_EQ(g.recordset(), nullptr);
    EXPECT_EQ(g.model()->rowCount(), 0);
}

TEST_F(DataGridTest, AGridWithoutColumnsTakesOnePerField)
{
    DataGrid bare;
    bare.setDataMember("QueryMunicipalité");
    ASSERT_EQ(bare.columnCount(), rs().fieldCount());
    EXPECT_EQ(bare.column(1).caption(), "Municipalité");
    EXPECT_EQ(bare.model()->index(1, 1).data().toString(), "Laval");
}

TEST_F(DataGridTest, KeyAndMouseEvents)
{
    g.setFocus();
    QList<int> typed;
    // The key comes by reference, and the grid acts on the value the handler leaves in it: 0 drops
    // the key and another code replaces it. This works because the handler runs before the signal
    // call returns.
    QObject::connect(&g, &DataGrid::keyDown, &g, [](int& key, int) {
        if (key == 40) key = 0;        // Down cancelled
        else if (key == 37) key = 38;  // Left made Up
    });
    QObject::connect(&g, &DataGrid::keyPress, &g, [&](int& c) { typed << c; });
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.currentRowIndex(), 0);
    g.setBookmark(bm(2));
    QTest::keyClick(&g, Qt::Key_Left);
    // Left, code 37, becomes Up, code 38, so the current row goes from 2 to 1.
    EXPECT_EQ(g.currentRowIndex(), 1);
    QTest::keyClick(&g, 'm');
    EXPECT_EQ(typed, QList<int>({'m'}));
    // Both texts of row 3, MTL and Montréal, begin with M, so a search by typed letter could have
    // moved the row there.
    EXPECT_EQ(g.currentRowIndex(), 1) << "typed characters do not search the rows";
    // A menu key (Alt with a letter, which the window system gives a text) types nothing;
    // AltGr, sent as Ctrl+Alt, does.
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier, QStringLiteral("f"));
    QApplication::sendEvent(&g, &alt);
    QKeyEvent altGr(QEvent::KeyPress, Qt::Key_At, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("@"));
    QApplication::sendEvent(&g, &altGr);
    EXPECT_EQ(typed, QList<int>({'m', '@'}));

    QSignalSpy doubles(&g, &DataGrid::dblClick);
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(0));
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(g.currentRowIndex(), 0);
}

TEST_F(DataGridTest, ARightClickMakesTheRowUnderThePointerCurrentForThePopUp)
{
    // What the window's handlers see: the row change comes before the button's release,
    // with the selection already in place.
    QStringList seen;
    QObject::connect(&g, &DataGrid::rowColChange, &g, [&] {
        seen << QStringLiteral("row %1, %2 selected").arg(g.currentRowIndex()).arg(g.selBookmarks().count());
    });
    QObject::connect(&g, &DataGrid::mouseUp, &g, [&](int button) { seen << QStringLiteral("up %1").arg(button); });
    g.setBookmark(bm(1));
    // setBookmark raises a row change of its own, which must not count among those of the click.
    seen.clear();
    QTest::mouseClick(g.viewport(), Qt::RightButton, Qt::NoModifier, rowPoint(3));
    // Button 2 is the right one. The row change already finds row 3 selected, so a menu opened at
    // the release acts on the row under the pointer.
    EXPECT_EQ(seen, QStringList({"row 3, 1 selected", "up 2"}));
    EXPECT_EQ(rs().value("CodeMunicipal").toText(), "MTL");
    EXPECT_EQ(selected(), QList<Bookmark>({bm(3)})) << "a row outside the selection becomes the selection";
    EXPECT_EQ(viewSelectedRows(), QList<int>({3}));

    // The right click left row 3 selected. Without this clear, the two Ctrl+clicks would add to
    // it.
    g.selBookmarks().clear();
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(2));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(0));
    QTest::mouseClick(g.viewport(), Qt::RightButton, Qt::NoModifier, rowPoint(2));
    EXPECT_EQ(g.currentRowIndex(), 2);
    EXPECT_EQ(selected(), QList<Bookmark>({bm(2), bm(0)})) << "a row inside the selection keeps it, in its order";
    EXPECT_EQ(viewSelectedRows(), QList<int>({0, 2}));
    QTest::mouseClick(g.viewport(), Qt::RightButton, Qt::NoModifier, rowPoint(1));
    EXPECT_EQ(selected(), QList<Bookmark>({bm(1)}));

    seen.clear();
    // Row 3 is the last and one row high, so three heights below its top lies two heights under
    // the rows. The assert that follows makes sure the point is still inside the viewport.
    const QPoint belowRows(rowPoint(3).x(), g.rowViewportPosition(3) + 3 * g.rowHeight(3));
    ASSERT_LT(belowRows.y(), g.viewport()->height());
    QTest::mouseClick(g.viewport(), Qt::RightButton, Qt::NoModifier, belowRows);
    EXPECT_EQ(seen, QStringList({"up 2"})) << "under the rows the current row and the selection stay";
    EXPECT_EQ(selected(), QList<Bookmark>({bm(1)}));
}
