/*
 * Presents two chosen columns of a source model, translating column 0 to list_ and column 1 to
 * bound_ while the row numbers stay the same. Changes to the source's rows or layout are passed on
 * as full resets, and changes of data as a change of both columns. setSourceModel() keeps its
 * connections in links_ so that it can drop them before it follows another source.
 */
#include "platform/controls/ListColumnsModel.h"

namespace controls {

ListColumnsModel::ListColumnsModel(QObject* parent) : QAbstractProxyModel(parent) {}

void ListColumnsModel::setSourceModel(QAbstractItemModel* source)
{
    beginResetModel();
    // Without this the former source would go on resetting this model.
    for (const auto& link : links_) disconnect(link);
    links_.clear();
    QAbstractProxyModel::setSourceModel(source);
    if (source) {
        // The "about to" signal opens the reset and its partner closes it, so the two must stay
        // paired.
        auto begin = [this] { beginResetModel(); };
        auto end = [this] { endResetModel(); };
        using M = QAbstractItemModel;
        links_ << connect(source, &M::modelAboutToBeReset, this, begin) << connect(source, &M::modelReset, this, end)
               << connect(source, &M::layoutAboutToBeChanged, this, begin) << connect(source, &M::layoutChanged, this, end)
               << connect(source, &M::rowsAboutToBeInserted, this, begin) << connect(source, &M::rowsInserted, this, end)
               << connect(source, &M::rowsAboutToBeRemoved, this, begin) << connect(source, &M::rowsRemoved, this, end)
               << connect(source, &M::rowsAboutToBeMoved, this, begin) << connect(source, &M::rowsMoved, this, end)
               << connect(source, &M::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
                      // Both columns are reported whichever source columns changed: a change in
                      // row 3 gives (3, 0) to (3, 1).
                      emit dataChanged(index(from.row(), 0), index(to.row(), 1));
                  });
    }
    endResetModel();
}

void ListColumnsModel::setColumns(int listColumn, int boundColumn)
{
    if (listColumn == list_ && boundColumn == bound_) return;
    beginResetModel();
    list_ = listColumn;
    bound_ = boundColumn;
    endResetModel();
}

QModelIndex ListColumnsModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column > 1) return {};
    return createIndex(row, column);
}

int ListColumnsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->rowCount();
}

int ListColumnsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !sourceModel() || sourceModel()->columnCount() == 0 ? 0 : 2;
}

QModelIndex ListColumnsModel::mapToSource(const QModelIndex& proxy) const
{
    if (!proxy.isValid() || !sourceModel()) return {};
    return sourceModel()->index(proxy.row(), sourceColumn(proxy.column()));
}

// When both numbers name the same source column, it maps back to column 0. Source columns outside
// the pair have no index here.
QModelIndex ListColumnsModel::mapFromSource(const QModelIndex& source) const
{
    if (!source.isValid()) return {};
    if (source.column() == list_) return index(source.row(), 0);
    if (source.column() == bound_) return index(source.row(), 1);
    return {};
}

} // namespace controls
