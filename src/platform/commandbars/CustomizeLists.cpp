/*
 * Shows bands, categories and tools as list widgets and passes on the operator's ticks, choices
 * and drags. BandsList writes a tick straight to the bound CommandBars and rebuilds itself when
 * the bars report a change, with filling_ keeping that rebuild from being taken for operator
 * input. CategoriesList and ToolsList connect to no signal of the bars: they are filled by bind()
 * and showCategory() and stay as they are until the next call.
 */
#include "platform/commandbars/CustomizeLists.h"

#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/ToolDrag.h"

#include <QMimeData>

namespace commandbars {

namespace {
// Items carry the internal name under this role because the text they show is a caption or
// description, which need not be unique.
constexpr int kNameRole = Qt::UserRole + 1;

QString plain(QString s)
{
    s.remove(QLatin1Char('&'));
    return s.trimmed();
}
} // namespace

// ------------------------------------------------------------------ bands

BandsList::BandsList(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("custListBands"));
    connect(this, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item && bars_ && !filling_) emit bandChosen(bars_->bandType(item->data(kNameRole).toString()));
    });
    // itemChanged fires for setData(), setFlags() and setCheckState() as well as for a click on
    // the tick, so without the filling_ test a refill would open and close bands.
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (filling_ || !bars_) return;
        const QString name = item->data(kNameRole).toString();
        if (item->checkState() == Qt::Checked) bars_->operatorOpenBand(name);
        else bars_->operatorCloseBand(name);
    });
}

void BandsList::bind(CommandBars* bars)
{
    // Old connections go first, so bars bound earlier no longer trigger a refill and binding the
    // same bars twice does not refill twice per signal.
    if (bars_) disconnect(bars_, nullptr, this, nullptr);
    bars_ = bars;
    if (bars_) {
        connect(bars_, &CommandBars::bandsChanged, this, &BandsList::refill);
        connect(bars_, &CommandBars::bandOpen, this, &BandsList::refill);
        connect(bars_, &CommandBars::bandClose, this, &BandsList::refill);
    }
    refill();
}

void BandsList::refill()
{
    const QString keep = selectedBand();
    filling_ = true;
    clear();
    if (bars_) {
        for (const BandDef& b : bars_->current().bands) {
            if (b.kind == BandKind::Popup || !b.parent.isEmpty()) continue;
            auto* item = new QListWidgetItem(b.caption, this);
            item->setData(kNameRole, b.name);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(b.visible ? Qt::Checked : Qt::Unchecked);
        }
    }
    filling_ = false;
    // clear() dropped the current item, so the band is looked up again by name. filling_ is
    // already off, hence bandChosen is emitted again with the band's present type.
    if (!keep.isEmpty()) selectBand(keep);
}

QString BandsList::selectedBand() const
{
    QListWidgetItem* item = currentItem();
    return item ? item->data(kNameRole).toString() : QString();
}

void BandsList::selectBand(const QString& name)
{
    for (int i = 0; i < count(); ++i)
        if (item(i)->data(kNameRole).toString() == name) {
            setCurrentRow(i);
            return;
        }
}

void BandsList::addBand(const QString& caption)
{
    if (!bars_) return;
    const QString name = bars_->addBand(caption);
    refill();
    selectBand(name);
}

void BandsList::renameSelected(const QString& caption)
{
    if (bars_) bars_->renameBand(selectedBand(), caption);
}

void BandsList::resetSelected()
{
    if (bars_) bars_->resetBand(selectedBand());
}

// ------------------------------------------------------------- categories

CategoriesList::CategoriesList(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("custListCategories"));
    connect(this, &QListWidget::currentTextChanged, this, &CategoriesList::categoryChosen);
}

void CategoriesList::bind(CommandBars* bars)
{
    bars_ = bars;
    const QString keep = selectedCategory();
    clear();
    if (bars_) addItems(bars_->categories());
    const QList<QListWidgetItem*> found = findItems(keep, Qt::MatchExactly);
    // The category chosen before stays current if it is still listed; otherwise row 0 is taken, or
    // -1 when the list is empty.
    setCurrentRow(found.isEmpty() ? (count() ? 0 : -1) : row(found.first()));
}

QString CategoriesList::selectedCategory() const
{
    return currentItem() ? currentItem()->text() : QString();
}

// ------------------------------------------------------------------ tools

ToolsList::ToolsList(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("custListTools"));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

void ToolsList::bind(CommandBars* bars) { bars_ = bars; }

void ToolsList::showCategory(const QString& category)
{
    clear();
    if (!bars_) return;
    for (const QString& name : bars_->toolsOfCategory(category)) {
        Tool* t = bars_->tool(name);
        QString text = t->def().description;
        // A tool without a description borrows the first caption that is not empty after plain(),
        // so "Save &As" is listed as "Save As". Failing that, its name is shown.
        if (text.isEmpty()) {
            for (const BandDef& b : bars_->current().bands)
                for (const PlaceDef& p : b.places)
                    if (p.tool == name && text.isEmpty()) text = plain(p.caption);
        }
        if (text.isEmpty()) text = name;
        auto* item = new QListWidgetItem(t->picture(), text, this);
        item->setData(kNameRole, name);
    }
}

QStringList ToolsList::mimeTypes() const { return {ToolDrag::mimeType()}; }

QMimeData* ToolsList::mimeData(const QList<QListWidgetItem*>& items) const
{
    // One drag carries one tool, the first item. drag.source keeps its ToolList default, which
    // makes the drop insert the tool without removing a place.
    if (items.isEmpty()) return nullptr;
    ToolDrag drag;
    drag.tool = items.first()->data(kNameRole).toString();
    return drag.toMime();
}

} // namespace commandbars
