/*
 * Edits the working arrangement in state_.current and then has the builder show the band
 * concerned. Mouse handling runs in stages: a press stores the place in dragBand_, dragIndex_ and
 * dragTool_, a long enough move turns it into a QDrag, and a drop ends in insertTool(), after
 * removeTool() when a place is being moved. state_.design is only read, for the naming pattern and
 * for resetBand(). Events are ignored until begin() has been called and again after end().
 */
#include "platform/commandbars/CustomizeController.h"

#include "platform/commandbars/BandBuilder.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/ToolDrag.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

namespace commandbars {

CustomizeController::CustomizeController(CommandBars& bars, BarsState& state, BandBuilder& builder)
    : bars_(bars), state_(state), builder_(builder)
{
}

void CustomizeController::begin()
{
    on_ = true;
    builder_.setAcceptDrops(true);
}

void CustomizeController::end()
{
    if (!on_) return;
    // The deselection signal goes out while the mode is still on, so a slot that asks isOn()
    // during it gets true.
    select({});
    on_ = false;
    builder_.setAcceptDrops(false);
}

void CustomizeController::select(const QString& tool)
{
    // Selecting the same tool twice emits nothing, and neither does deselecting when nothing is
    // selected, so listeners hear real changes only.
    if (tool == selected_) return;
    selected_ = tool;
    if (tool.isEmpty()) emit bars_.customizeToolDeselected();
    else emit bars_.customizeToolSelected(tool);
}

// ------------------------------------------------------------------ edits

BandType CustomizeController::bandType(const QString& name) const
{
    const BandDef* b = state_.current.band(name);
    if (!b) return BandType::None;
    switch (b->kind) {
    case BandKind::MenuBar: return BandType::MenuBar;
    case BandKind::Toolbar: return b->operatorMade ? BandType::OperatorToolbar : BandType::DesignedToolbar;
    case BandKind::Popup: return BandType::Popup;
    case BandKind::StatusBand: return BandType::StatusBand;
    }
    return BandType::None;
}

QString CustomizeController::addBand(const QString& caption)
{
    const QString pattern = state_.design.texts.operatorBandName.isEmpty() ? QStringLiteral("band%1")
                                                                           : state_.design.texts.operatorBandName;
    QString name;
    // The counter is raised before each try and taken names are skipped: with the fallback
    // pattern, a counter of 2 and an existing band3, the loop tries band3 and settles on band4.
    do name = pattern.arg(++operatorBands_);
    while (state_.current.band(name));
    BandDef b;
    b.name = name;
    b.caption = caption;
    b.kind = BandKind::Toolbar;
    b.place = BandPlace::Top;
    b.operatorMade = true;
    state_.current.bands.append(b);
    builder_.createBand(b);
    builder_.populate(name);
    builder_.applyToolbarLook();
    bars_.setBandVisible(name, true);
    emit bars_.bandsChanged();
    return name;
}

// This counts bands instead of reading the numbers in their names. With band1 and band5 present
// the counter becomes 2 and the next name tried is band3; addBand() steps over any number in use.
void CustomizeController::countOperatorBands()
{
    operatorBands_ = 0;
    for (const BandDef& b : state_.current.bands)
        if (b.operatorMade) ++operatorBands_;
}

bool CustomizeController::renameBand(const QString& name, const QString& caption)
{
    BandDef* b = state_.current.band(name);
    if (!b || caption.trimmed().isEmpty()) return false;
    b->caption = caption;
    builder_.setBandTitle(name, caption);
    emit bars_.bandsChanged();
    return true;
}

// Only the places and the caption go back to the design; dock place and visibility stay as they
// are. A band the design does not have keeps its caption and loses its places.
void CustomizeController::resetBand(const QString& name)
{
    BandDef* b = state_.current.band(name);
    if (!b) return;
    if (const BandDef* d = state_.design.band(name)) {
        b->places = d->places;
        b->caption = d->caption;
    } else {
        b->places.clear();
    }
    builder_.setBandTitle(name, b->caption);
    builder_.populate(name);
    builder_.applyToolbarLook();
    emit bars_.bandsChanged();
}

void CustomizeController::insertTool(const QString& band, int index, const QString& toolName, const QString& caption)
{
    BandDef* b = state_.current.band(band);
    Tool* t = state_.tool(toolName);
    if (!b || !t || b->kind == BandKind::MenuBar) return;
    QString text = caption;
    // The loops run to the end, and the text.isEmpty() test inside them makes the first caption
    // found win. A tool with neither caption nor description shows its name.
    if (text.isEmpty()) {
        // The caption the tool has elsewhere, else its description.
        for (const BandDef& other : state_.current.bands)
            for (const PlaceDef& p : other.places)
                if (p.tool == toolName && !p.caption.isEmpty() && text.isEmpty()) text = p.caption;
        if (text.isEmpty()) text = t->def().description;
        if (text.isEmpty()) text = toolName;
    }
    // An index past either end is clamped: in a band of 3 places, -1 inserts at the front and 9
    // appends.
    index = std::clamp(index, 0, int(b->places.size()));
    b->places.insert(index, PlaceDef{toolName, text, ToolKind::Button, {}});
    builder_.populate(band);
    builder_.applyToolbarLook();
}

void CustomizeController::removeTool(const QString& band, int index)
{
    BandDef* b = state_.current.band(band);
    if (!b || index < 0 || index >= b->places.size()) return;
    // selected_ holds a tool name, not a place, so removing one place deselects the tool even when
    // other bands still show it. The test must come before removeAt(), which moves another place
    // to this index.
    if (b->places.at(index).tool == selected_) select({});
    b->places.removeAt(index);
    builder_.populate(band);
    builder_.applyToolbarLook();
}

QStringList CustomizeController::categories() const
{
    QStringList list;
    for (const QString& name : state_.toolOrder) {
        const QString c = state_.tool(name)->def().category;
        if (!c.isEmpty() && !list.contains(c)) list << c;
    }
    return list;
}

QStringList CustomizeController::toolsOfCategory(const QString& category) const
{
    QStringList list;
    for (const QString& name : state_.toolOrder)
        if (state_.tool(name)->def().category == category) list << name;
    return list;
}

// --------------------------------------------------------- mouse and drag

bool CustomizeController::handleEvent(QObject* watched, QEvent* event, const QString& band)
{
    if (!on_) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* button = qobject_cast<QToolButton*>(watched);
        if (!button) return false;
        const QString tool = button->defaultAction() ? button->defaultAction()->objectName() : QString();
        if (!tool.isEmpty()) select(tool);
        dragStart_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        auto* bar = qobject_cast<QToolBar*>(button->parentWidget());
        dragBand_ = band;
        dragIndex_ = bar ? builder_.placeIndexAt(bar, button->geometry().center()) : -1;
        dragTool_ = tool;
        return true;
    }
    case QEvent::MouseMove: {
        // A non-empty dragBand_ means a button is held down; releasing it or starting the drag
        // clears it, so plain hovering is not handled here.
        if (dragBand_.isEmpty()) return false;
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if ((at - dragStart_).manhattanLength() < QApplication::startDragDistance()) return true;
        ToolDrag taken{ToolDrag::Source::Place, dragTool_, dragBand_, dragIndex_};
        // exec() below runs its own event loop, so the pressed place is copied into taken and
        // cleared first; further moves then cannot start a second drag.
        dragBand_.clear();
        auto* drag = new QDrag(watched);
        drag->setMimeData(taken.toMime());
        if (auto* button = qobject_cast<QToolButton*>(watched)) drag->setPixmap(button->grab());
        // Dropped outside every bar: the place leaves its band.
        if (drag->exec(Qt::MoveAction) == Qt::IgnoreAction) removeTool(taken.band, taken.index);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!qobject_cast<QToolButton*>(watched)) return false;
        dragBand_.clear();
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* de = static_cast<QDropEvent*>(event);
        if (!qobject_cast<QToolBar*>(watched) || !ToolDrag::fromMime(de->mimeData())) return false;
        de->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* de = static_cast<QDropEvent*>(event);
        if (!drop(watched, band, de->position().toPoint(), de->mimeData())) return false;
        de->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

bool CustomizeController::drop(QObject* watched, const QString& band, const QPoint& pos, const QMimeData* mime)
{
    auto* bar = qobject_cast<QToolBar*>(watched);
    const std::optional<ToolDrag> drag = ToolDrag::fromMime(mime);
    const BandDef* b = state_.current.band(band);
    if (!bar || !drag || !b) return false;
    int target = builder_.placeIndexAt(bar, pos);
    if (target < 0) target = b->places.size();
    if (drag->source == ToolDrag::Source::ToolList) {
        insertTool(band, target, drag->tool, {});
        return true;
    }
    const BandDef* from = state_.current.band(drag->band);
    if (!from || drag->index < 0 || drag->index >= from->places.size()) return false;
    // A copy is needed because removeTool() takes the element out of the list before insertTool()
    // uses its values.
    const PlaceDef moved = from->places.at(drag->index);
    // Removal shifts the later places of the same band left by one. Dragging A from index 0 to
    // target 2 in A B C D makes the target 1 and gives B A C D, with A in front of C as aimed.
    if (drag->band == band && drag->index < target) --target;
    removeTool(drag->band, drag->index);
    insertTool(band, target, moved.tool, moved.caption);
    return true;
}

} // namespace commandbars
