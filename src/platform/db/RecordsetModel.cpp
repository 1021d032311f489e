/*
 * Presents a recordset as table rows and columns by asking it for counts, field data and values on
 * every call, so no cell is cached here. Binding a recordset counts this model in its views_ and
 * hooks its signals: the two around a reset become a model reset, a changed row becomes
 * dataChanged, and a moved position becomes currentRowChanged. An edit goes the other way: it
 * moves the recordset to the edited row, sets the value and saves it. Model rows count from 0
 * while the recordset's positions count from 1.
 */
#include "platform/db/RecordsetModel.h"

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

namespace db {

RecordsetModel::RecordsetModel(Recordset* rs, QObject* parent) : QAbstractTableModel(parent)
{
    setRecordset(rs);
}

RecordsetModel::~RecordsetModel()
{
    if (rs_) --rs_->views_;
}

void RecordsetModel::setRecordset(Recordset* rs)
{
    beginResetModel();
    if (rs_) {
        disconnect(rs_, nullptr, this, nullptr);
        --rs_->views_;
    }
    rs_ = rs;
    if (rs_) {
        ++rs_->views_;
        // Qt needs beginResetModel and endResetModel in pairs, so resetting_ lets a repeated
        // aboutToReset open only one reset and ignores a reset that none preceded.
        connect(rs_, &Recordset::aboutToReset, this, [this] {
            if (!resetting_) { resetting_ = true; beginResetModel(); }
        });
        connect(rs_, &Recordset::reset, this, [this] {
            if (resetting_) { resetting_ = false; endResetModel(); }
        });
        connect(rs_, &Recordset::rowChanged, this, [this](int row) {
            if (resetting_ || row < 0 || row >= rowCount()) return;
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        });
        connect(rs_, &Recordset::currentChanged, this, [this] {
            if (!resetting_) emit currentRowChanged(currentRow());
        });
        // The QPointer already reads null when destroyed fires, so setRecordset touches neither
        // the signals nor the count of the dying object and only resets the model to empty.
        connect(rs_, &QObject::destroyed, this, [this] { setRecordset(nullptr); });
    }
    endResetModel();
}

int RecordsetModel::currentRow() const
{
    if (!rs_ || !rs_->isOpen() || !rs_->hasCurrentRow()) return -1;
    return rs_->absolutePosition() - 1;
}

void RecordsetModel::setCurrentRow(int row)
{
    if (!rs_ || !rs_->isOpen() || row < 0 || row >= rs_->recordCount()) return;
    if (row != currentRow()) rs_->setAbsolutePosition(row + 1);
}

int RecordsetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !rs_ ? 0 : rs_->recordCount();
}

int RecordsetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !rs_ || !rs_->isOpen() ? 0 : rs_->fieldCount();
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const
{
    if (!rs_ || !index.isValid()) return {};
    if (role == BookmarkRole) return rs_->bookmarkAt(index.row()).toVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return rs_->valueAt(index.row(), index.column()).toVariant();
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !rs_ || !rs_->isOpen()) return {};
    if (orientation == Qt::Horizontal) return section < rs_->fieldCount() ? rs_->fieldInfo(section).name : QVariant();
    return section + 1;
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A field without a base column stays read-only even when the recordset is writable.
    if (rs_ && index.isValid() && rs_->isWritable() && !rs_->fieldInfo(index.column()).baseColumn.isEmpty())
        f |= Qt::ItemIsEditable;
    return f;
}

bool RecordsetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!rs_ || !index.isValid() || role != Qt::EditRole) return false;
    try {
        // setValue takes a column but no row, so the edited row must become the current one first.
        setCurrentRow(index.row());
        rs_->setValue(index.column(), Value::fromVariant(value));
        rs_->update();
    } catch (const DbException&) {
        rs_->cancelUpdate();
        return false;
    }
    return true;
}

} // namespace db
