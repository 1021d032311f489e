#pragma once
// GroupColumns: the key columns of a DataGrid, in order, as the grouping area
// shows them. Any number of columns (a column at most once); a key column keeps
// its own visibility, so a hidden one stays in the area. Code changes show at
// once and raise no grouping change (that event is the operator's).

#include <QList>
#include <QString>

namespace grid {

class DataGrid;
class GridColumn;

class GroupColumns {
public:
    int count() const { return int(items_.size()); }
    GridColumn& item(int i) const;    // 0-based; std::out_of_range
    int indexOf(const GridColumn& c) const;                    // -1 when not a key column
    const QList<GridColumn*>& items() const { return items_; }
    // The fields of the visible key columns, in order, as a recordset sort text:
    // "[Nom], [Prenom]"; empty when none (the query's own order).
    QString sortText() const;

    void add(GridColumn& c);          // at the end; a key column already there stays where it is
    void add(int colIndex);           // by the column's index in the grid (std::out_of_range)
    void add(const QString& field);   // the first column of that field, case ignored (std::out_of_range)
    void insert(int position, GridColumn& c);   // moves it there when already a key column
    void remove(int i);               // std::out_of_range
    void clear();

private:
    friend class DataGrid;
    friend class GroupingArea;
    explicit GroupColumns(DataGrid& grid) : grid_(grid) {}
    void set(const QList<GridColumn*>& items);
    void forget(const GridColumn* c);   // a column removed from the grid

    DataGrid& grid_;
    QList<GridColumn*> items_;
};

} // namespace grid
