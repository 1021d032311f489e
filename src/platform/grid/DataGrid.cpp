#include "platform/grid/DataGrid.h"

#include "platform/controls/KeyHooks.h"
#include "platform/controls/RecordsetResolver.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VirtualKey.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <stdexcept>

namespace grid {

namespace {
struct Guard {
    explicit Guard(int& depth) : d(depth) { ++d; }
    ~Guard() { --d; }
    int& d;
};
} // namespace

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(new GridModel(columns_, this)), sel_(*this)
{
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    // Rows of one height: a list of any length is laid out without measuring its rows.
    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    rows->setMinimumSectionSize(1);
    rows->setFixedWidth(ui::twipsToPixels(225));
    rows->setHighlightSections(false);

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &DataGrid::viewCurrentChanged);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &DataGrid::viewSelectionChanged);
    connect(&model_->source(), &db::RecordsetModel::currentRowChanged, this, [this] { followRecordset(); });
    connect(model_, &QAbstractItemModel::modelReset, this, &DataGrid::afterReset);
}

DataGrid::~DataGrid() = default;

// ---- binding

void DataGrid::setDataMember(const QString& commandName)
{
    dataMember_ = commandName;
    ReBind();
}

void DataGrid::ReBind()
{
    controls::bindRecordset(dataMember_, [this](db::Recordset* rs) { bind(rs); });
}

void DataGrid::bind(db::Recordset* rs)
{
    if (rs != rs_) {   // bookmarks of another recordset name other rows
        sel_.items_.clear();
        sel_.set_.clear();
    }
    rs_ = rs;
    model_->source().setRecordset(rs);   // resets the rows; afterReset puts back selection and current row
    if (rs && columns_.empty()) generateColumns();
}

void DataGrid::Refresh()
{
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

db::Recordset* DataGrid::recordset() const { return rs_; }

// ---- columns

GridColumn& DataGrid::column(int index)
{
    if (index < 0 || index >= columnCount()) throw std::out_of_range("no such grid column");
    return *columns_[size_t(index)];
}

GridColumn* DataGrid::column(const QString& caption)
{
    for (const auto& c : columns_)
        if (c->caption() == caption) return c.get();
    return nullptr;
}

GridColumn* DataGrid::columnByField(const QString& field)
{
    for (const auto& c : columns_)
        if (c->dataField().compare(field, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

GridColumn& DataGrid::addColumn(const QString& caption, const QString& dataField)
{
    const int at = columnCount();
    model_->beginAddColumn(at);
    columns_.push_back(std::unique_ptr<GridColumn>(new GridColumn(*this, at, caption, dataField)));
    model_->resolveField(*columns_.back());
    model_->endAddColumn();
    return *columns_.back();
}

void DataGrid::removeColumn(int index)
{
    column(index);   // range check
    model_->beginDropColumn(index);
    columns_.erase(columns_.begin() + index);
    renumberColumns();
    model_->endDropColumn();
}

void DataGrid::clearColumns()
{
    model_->beginColumns();
    columns_.clear();
    model_->endColumns();
}

void DataGrid::generateColumns()
{
    model_->beginColumns();
    columns_.clear();
    if (rs_ && rs_->isOpen())
        for (int i = 0; i < rs_->fieldCount(); ++i) {
            const QString name = rs_->fieldInfo(i).name;
            columns_.push_back(std::unique_ptr<GridColumn>(new GridColumn(*this, i, name, name)));
        }
    model_->endColumns();
}

void DataGrid::renumberColumns()
{
    for (size_t i = 0; i < columns_.size(); ++i) columns_[i]->index_ = int(i);
}

void DataGrid::columnChanged(int index) { model_->columnChanged(index); }
void DataGrid::resolveField(GridColumn& c) { model_->resolveField(c); }

// ---- rows

db::Bookmark DataGrid::Bookmark() const
{
    return rs_ && rs_->isOpen() && rs_->hasCurrentRow() ? rs_->bookmark() : db::Bookmark();
}

void DataGrid::setBookmark(db::Bookmark b)
{
    if (rs_) rs_->setBookmark(b);
}

db::Bookmark DataGrid::rowBookmark(int row) const { return rs_ ? rs_->bookmarkAt(row) : db::Bookmark(); }

int DataGrid::currentRowIndex() const { return model_->source().currentRow(); }

void DataGrid::followRecordset()
{
    Guard g(syncing_);
    const int row = model_->source().currentRow();
    if (row < 0 || columns_.empty()) {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    const int col = currentIndex().isValid() ? currentIndex().column() : qMax(0, horizontalHeader()->logicalIndex(0));
    selectionModel()->setCurrentIndex(model_->index(row, col), QItemSelectionModel::NoUpdate);
}

void DataGrid::viewCurrentChanged(const QModelIndex& current, const QModelIndex&)
{
    if (!syncing_ && current.isValid() && current.row() != model_->source().currentRow()) {
        try {
            model_->source().setCurrentRow(current.row());
        } catch (const db::DbException&) {
            // The recordset kept its row (a pending edit it could not save, listed on its
            // connection): the grid goes back to it.
            followRecordset();
            return;
        }
    }
    const db::Bookmark row = Bookmark();
    const int col = current.isValid() ? current.column() : -1;
    if (row == lastRow_ && col == lastCol_) return;
    const QVariant lastRow = lastRow_.toVariant();
    const int lastCol = lastCol_;
    lastRow_ = row;
    lastCol_ = col;
    emit rowColChange(lastRow, lastCol);
}

// ---- selection

void DataGrid::viewSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (syncing_) return;
    for (const QItemSelectionRange& r : deselected)
        for (int row = r.top(); row <= r.bottom(); ++row)
            if (!selectionModel()->isRowSelected(row, {})) sel_.removeQuiet(rowBookmark(row));
    QList<QItemSelectionRange> ranges(selected.begin(), selected.end());
    std::sort(ranges.begin(), ranges.end(), [](const auto& a, const auto& b) { return a.top() < b.top(); });
    for (const QItemSelectionRange& r : ranges)
        for (int row = r.top(); row <= r.bottom(); ++row) sel_.addQuiet(rowBookmark(row));
}

void DataGrid::showSelected(db::Bookmark b, bool selected)
{
    const int row = rs_ ? rs_->rowOf(b) : -1;
    if (row < 0 || columns_.empty()) return;
    Guard g(syncing_);
    selectionModel()->select(model_->index(row, 0), (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
                                                        | QItemSelectionModel::Rows);
}

void DataGrid::showSelection()
{
    Guard g(syncing_);
    QItemSelection s;
    if (rs_ && !columns_.empty())
        for (db::Bookmark b : sel_.items())
            if (const int row = rs_->rowOf(b); row >= 0) s.select(model_->index(row, 0), model_->index(row, columnCount() - 1));
    selectionModel()->select(s, QItemSelectionModel::ClearAndSelect);
}

void DataGrid::afterReset()
{
    // Rows that are gone (deleted, filtered out) leave the selection; the others stay selected.
    const QList<db::Bookmark> kept = sel_.items();
    for (db::Bookmark b : kept)
        if (!rs_ || !rs_->isOpen() || !rs_->contains(b)) sel_.removeQuiet(b);
    showSelection();
    followRecordset();
    viewCurrentChanged(currentIndex(), {});
}

QItemSelectionModel::SelectionFlags DataGrid::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    if (event) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::KeyPress: {
            const auto mods = static_cast<const QInputEvent*>(event)->modifiers();
            if (!(mods & (Qt::ShiftModifier | Qt::ControlModifier)))
                return event->type() == QEvent::MouseButtonRelease ? QItemSelectionModel::NoUpdate
                                                                   : QItemSelectionModel::Clear;
            break;
        }
        default:
            break;
        }
    }
    return QTableView::selectionCommand(index, event);
}

// ---- events

void DataGrid::keyPressEvent(QKeyEvent* e)
{
    const controls::HookedKey k = controls::runKeyHooks(*e, [this](int& c, int s) { emit keyDown(c, s); },
                                                        [this](int& c) { emit keyPress(c); });
    if (k.swallowed()) {
        e->accept();
        return;
    }
    if (k.keyCode != k.typedKey) {   // the handler asked for another key
        QKeyEvent other(QEvent::KeyPress, ui::qtKey(k.keyCode), ui::qtModifiers(k.keyCode, k.shift));
        QTableView::keyPressEvent(&other);
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void DataGrid::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton) {   // the pop-up acts on the current row: it does not move
        setFocus(Qt::MouseFocusReason);
        e->accept();
        return;
    }
    QTableView::mousePressEvent(e);
}

void DataGrid::mouseReleaseEvent(QMouseEvent* e)
{
    QTableView::mouseReleaseEvent(e);
    const QPoint p = viewport()->mapTo(this, e->position().toPoint());
    emit mouseUp(ui::mouseButton(e->button()), ui::shiftState(e->modifiers()), ui::pixelsToTwips(p.x()),
                 ui::pixelsToTwips(p.y()));
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableView::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton) emit dblClick();
}

} // namespace grid
