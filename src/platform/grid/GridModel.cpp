/*
 * Joins the rows of the recordset to the grid's designed columns. Signals of the source model are
 * passed on as this model's own, and data() reaches a value through the field index that
 * resolveField() has stored in the column. That index must be renewed whenever the recordset or a
 * column's field changes, before views read cells again.
 */
#include "platform/grid/GridModel.h"

#include "platform/db/Recordset.h"
#include "platform/grid/GridColumn.h"

namespace grid {

GridModel::GridModel(const std::vector<std::unique_ptr<GridColumn>>& columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(columns)
{
    connect(&source_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&source_, &QAbstractItemModel::modelReset, this, [this] {
        // Resolved before endResetModel(), because the views read cells again as soon as the reset
        // ends and would otherwise use old field indexes.
        resolveFields();
        endResetModel();
    });
    connect(&source_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        // The source's columns are not the grid's, so a change is reported across the full width
        // of its rows. Without columns the last index would be -1, hence the test.
        if (!columns_.empty()) emit dataChanged(index(from.row(), 0), index(to.row(), int(columns_.size()) - 1));
    });
}

void GridModel::resolveFields()
{
    for (const auto& c : columns_) resolveField(*c);
}

void GridModel::resolveField(GridColumn& c)
{
    db::Recordset* rs = recordset();
    // An index of -1 stands for no open recordset or no field name; data() then shows the cell
    // blank.
    c.fieldIndex_ = rs && rs->isOpen() && !c.field_.isEmpty() ? rs->fieldIndex(c.field_) : -1;
}

void GridModel::columnChanged(int column)
{
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (rowCount() > 0) emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

int GridModel::rowCount(const QModelIndex& parent) const { return source_.rowCount(parent); }

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    db::Recordset* rs = recordset();
    if (!rs || !index.isValid() || index.column() >= int(columns_.size())) return {};
    // Answered before the column's field is looked at, so a column without a field still gives its
    // row's bookmark.
    if (role == db::RecordsetModel::BookmarkRole) return rs->bookmarkAt(index.row()).toVariant();
    const GridColumn& c = *columns_[size_t(index.column())];
    if (c.fieldIndex() < 0) return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return c.display(rs->valueAt(index.row(), c.fieldIndex()));
    case Qt::TextAlignmentRole: {
        const db::Value v = rs->valueAt(index.row(), c.fieldIndex());
        // Only true numbers go right: Booleans and columns with value items show words, which read
        // from the left.
        const bool number = v.isNumeric() && v.type() != db::Value::Type::Boolean && c.valueItems().isEmpty();
        return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return QString();   // record selectors
    return section < int(columns_.size()) ? columns_[size_t(section)]->caption() : QVariant();
}

} // namespace grid
