#pragma once
// A shown DataGrid over six municipalities sorted by route, for the grid's
// style, pane, key column, drag and layout tests.
//   row  Code Nom         Hors Route
//   0    BOI  Boisbriand  Oui  01
//   1    LAV  Laval       Non  01
//   2    LON  Longueuil   Non  02
//   3    MTL  Montréal    Non  02
//   4    ROS  Rosemère    Non  02
//   5    TER  Terrebonne  Oui  03

#include "support/NamedRecordsets.h"

#include "platform/grid/DataGrid.h"

#include <QHeaderView>
#include <QTest>

class GridTest : public testsupport::Test {
protected:
    void SetUp() override
    {
        db.addMunicipalities();
        db.exec(R"(INSERT INTO "Municipalités" ("CodeMunicipal", "Municipalité", "HorsTerritoire?", "NoRoute") VALUES
                   ('BOI', 'Boisbriand', 1, '01'), ('LAV', 'Laval', 0, '01'), ('LON', 'Longueuil', 0, '02'),
                   ('MTL', 'Montréal', 0, '02'), ('ROS', 'Rosemère', 0, '02'), ('TER', 'Terrebonne', 1, '03'))");
        g.resize(700, 320);
        g.addColumn("Code", "CodeMunicipal");
        g.addColumn("Nom", "Municipalité");
        g.addColumn("Hors", "HorsTerritoire?").setNumberFormat("Yes/No");
        g.addColumn("Route", "NoRoute");
        g.setDataMember("QueryMunicipalité");
        rs().setSort("NoRoute, CodeMunicipal");
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
    }
    db::Recordset& rs() { return db.recordset("QueryMunicipalité"); }
    db::Bookmark bm(int row) { return rs().bookmarkAt(row); }
    QString cell(int row, int col) { return g.model()->index(row, col).data().toString(); }
    QPoint cellPoint(QTableView& v, int row, int col) { return v.visualRect(v.model()->index(row, col)).center(); }
    // The colour painted near the right edge of a cell of pane 0, clear of its text.
    QColor paintedBack(const QImage& viewport, int row, int col)
    {
        const QRect r = g.visualRect(g.model()->index(row, col));
        return viewport.pixelColor(r.right() - 3, r.center().y());
    }
    QImage paint() { return g.viewport()->grab().toImage(); }

    testsupport::NamedRecordsets db;
    grid::DataGrid g;
};
