#pragma once
// RecordsetModel: a Qt table model over a Recordset for grids and combos.
// Rows are the recordset's filtered and sorted rows, columns its fields. It
// resets on open, close, requery, filter and sort, follows value changes, and
// tells which row is current (both ways: setCurrentRow moves the recordset).
// Cells give the typed values (Value::toVariant); Qt::UserRole gives the bookmark.
// A recordset counts the models bound to it (Recordset::viewCount).

#include <QAbstractTableModel>
#include <QPointer>

namespace db {

class Recordset;

class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int BookmarkRole = Qt::UserRole;

    explicit RecordsetModel(Recordset* rs = nullptr, QObject* parent = nullptr);
    ~RecordsetModel() override;

    void setRecordset(Recordset* rs);   // rebinds (model reset); nullptr unbinds
    Recordset* recordset() const { return rs_; }

    int currentRow() const;          // the recordset's current row, -1 when none
    void setCurrentRow(int row);     // makes that row the recordset's current row (an edit pending is saved)

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Writes a writable column of a row and saves it; false when the recordset refused
    // (the error is in the connection's list).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void currentRowChanged(int row);

private:
    QPointer<Recordset> rs_;
    bool resetting_ = false;
};

} // namespace db
