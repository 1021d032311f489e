#pragma once
// The two columns of a code combo's list, taken from a wider model: column 0
// the shown column, column 1 the code. The combo's view (and so every
// assistive-technology client reading it) sees these two and nothing else of
// the source, however many columns its rows carry. Rows are the source's; a
// reset, a layout change or a change of rows in the source resets this model.

#include <QAbstractProxyModel>

namespace controls {

class ListColumnsModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit ListColumnsModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;
    // The source columns shown (column 0) and bound (column 1); a reset when they change.
    void setColumns(int listColumn, int boundColumn);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxy) const override;
    QModelIndex mapFromSource(const QModelIndex& source) const override;

private:
    int sourceColumn(int column) const { return column == 0 ? list_ : bound_; }
    int list_ = 0;
    int bound_ = 0;
    QList<QMetaObject::Connection> links_;
};

} // namespace controls
