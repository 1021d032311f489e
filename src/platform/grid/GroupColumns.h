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

// A sort key the grid has no column for (a code it shows by its name): the area
// shows its caption at its rank among the keys, and it heads no column.
struct UnheadedKey {
    int rank = 0;       // among every key the area shows, from 0
    QString field;
    QString caption;
    bool operator==(const UnheadedKey&) const = default;
};

// One box of the area: a key column's, or an unheaded key's (column nullptr).
struct KeyBox {
    QString caption;
    GridColumn* column = nullptr;
};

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
    void clear();                     // the unheaded keys too

    void setUnheaded(const QList<UnheadedKey>& keys);
    const QList<UnheadedKey>& unheaded() const { return unheaded_; }
    // The area's boxes, left to right: the key columns with the unheaded keys at their ranks.
    QList<KeyBox> boxes() const;

private:
    friend class DataGrid;
    friend class GroupingArea;
    explicit GroupColumns(DataGrid& grid) : grid_(grid) {}
    void set(const QList<GridColumn*>& items);
    void forget(const GridColumn* c);   // a column removed from the grid

    DataGrid& grid_;
    QList<GridColumn*> items_;
    QList<UnheadedKey> unheaded_;
};

} // namespace grid
