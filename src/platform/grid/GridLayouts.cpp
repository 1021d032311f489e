/*
 * Converts the grid's arrangement to JSON and back, and stores it by name. save() passes the
 * result of capture() to the layout file; load() finds the name there and hands its object to
 * apply(). A file name must be set before either, as an empty path makes both return false.
 * Columns and panes are matched by index, so apply() must read the arrays in the order in which
 * capture() fills them.
 */
#include "platform/grid/GridLayouts.h"

#include "platform/grid/DataGrid.h"
#include "platform/grid/GridLayoutFile.h"

#include <QJsonArray>
#include <algorithm>

namespace grid {

QJsonObject GridLayouts::capture() const
{
    QJsonArray columns;
    for (int i = 0; i < grid_.columnCount(); ++i) {
        const GridColumn& c = grid_.column(i);
        columns.append(QJsonObject{{QStringLiteral("caption"), c.caption()},
                                   {QStringLiteral("field"), c.dataField()},
                                   {QStringLiteral("merge"), c.merge()}});
    }
    QJsonArray panes;
    for (int s = 0; s < grid_.splitCount(); ++s) {
        const GridSplit& pane = grid_.split(s);
        QJsonArray cols;
        for (int i = 0; i < grid_.columnCount(); ++i) {
            const bool visible = pane.isColumnVisible(i);
            QJsonObject c{{QStringLiteral("order"), pane.columnOrder(i)}, {QStringLiteral("visible"), visible}};
            if (visible) c.insert(QStringLiteral("width"), pane.columnWidth(i));   // a hidden column has none
            cols.append(c);
        }
        panes.append(cols);
    }
    return {{QStringLiteral("columns"), columns}, {QStringLiteral("splits"), panes}};
}

void GridLayouts::apply(const QJsonObject& layout)
{
    const QJsonArray columns = layout.value(QStringLiteral("columns")).toArray();
    for (int i = 0; i < qMin(grid_.columnCount(), int(columns.size())); ++i) {
        const QJsonObject saved = columns[i].toObject();
        GridColumn& c = grid_.column(i);
        // A missing caption keeps the present one, whereas a missing merge flag turns merging off.
        c.setCaption(saved.value(QStringLiteral("caption")).toString(c.caption()));
        c.setMerge(saved.value(QStringLiteral("merge")).toBool());
    }
    const QJsonArray panes = layout.value(QStringLiteral("splits")).toArray();
    for (int s = 0; s < qMin(grid_.splitCount(), int(panes.size())); ++s) {
        const QJsonArray cols = panes[s].toArray();
        GridSplit& pane = grid_.split(s);
        const int n = qMin(grid_.columnCount(), int(cols.size()));
        QList<QPair<int, int>> byOrder;   // (order, column)
        for (int i = 0; i < n; ++i) {
            const QJsonObject c = cols[i].toObject();
            pane.setColumnVisible(i, c.value(QStringLiteral("visible")).toBool(true));
            // Without a saved width, as for a column that was hidden, -1 leaves the pane's width
            // alone.
            if (const int width = c.value(QStringLiteral("width")).toInt(-1); width >= 0) pane.setColumnWidth(i, width);
            byOrder.append({c.value(QStringLiteral("order")).toInt(i), i});
        }
        // Sorting gives the columns from left to right, and the loop numbers them afresh so that
        // gaps close. Saved orders 2, 0, 5 for columns 0, 1, 2 put column 1 at position 0, column
        // 0 at 1 and column 2 at 2. Equal orders fall back to the column index.
        std::sort(byOrder.begin(), byOrder.end());
        for (int p = 0; p < byOrder.size(); ++p) pane.setColumnOrder(byOrder[p].second, p);
    }
    grid_.Refresh();
}

bool GridLayouts::save(const QString& name) const { return layoutfile::write(file_, name, capture()); }

bool GridLayouts::load(const QString& name)
{
    const QJsonValue layout = layoutfile::readAll(file_).value(name);
    // A missing file and a missing name both end here, before the grid is touched.
    if (!layout.isObject()) return false;
    apply(layout.toObject());
    return true;
}

} // namespace grid
