#pragma once
// The table model a DataGrid shows: the bound recordset's rows (through a
// RecordsetModel, which follows requery, filter, sort and value changes) and the
// grid's designed columns, each cell as its column's text. Internal to the grid.

#include "platform/db/RecordsetModel.h"

#include <QAbstractTableModel>
#include <memory>
#include <vector>

namespace grid {

class GridColumn;

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridModel(const std::vector<std::unique_ptr<GridColumn>>& columns, QObject* parent);

    db::RecordsetModel& source() { return source_; }
    db::Recordset* recordset() const { return source_.recordset(); }
    void resolveFields();            // each column's field index in the recordset
    void resolveField(GridColumn& c);

    // Column list edits (the grid owns the columns). Inserts and removals keep the
    // header's widths, order and hidden columns; a reset keeps them when the count stays.
    void beginColumns() { beginResetModel(); }
    void endColumns() { resolveFields(); endResetModel(); }
    void beginAddColumn(int at) { beginInsertColumns({}, at, at); }
    void endAddColumn() { endInsertColumns(); }
    void beginDropColumn(int at) { beginRemoveColumns({}, at, at); }
    void endDropColumn() { endRemoveColumns(); }
    void columnChanged(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const std::vector<std::unique_ptr<GridColumn>>& columns_;
    db::RecordsetModel source_;
};

} // namespace grid
