/*
 * Joins the design, the widgets and the customization mode of one window behind a single object.
 * The shared BarsState holds the arrangement: most calls change it first and then have the builder
 * show the result, while customization calls go on to the controller. Clicks from places and
 * shortcut keys meet in click(), which either selects the tool for customization or raises
 * toolClick. Setters called by code stay silent, whereas the operator's paths and the event filter
 * raise the band signals. Tools must exist before the builder makes places, so construction and
 * layout loading keep a fixed order.
 */
#include "platform/commandbars/CommandBars.h"

#include "platform/commandbars/BandBuilder.h"
#include "platform/commandbars/BarsState.h"
#include "platform/commandbars/CustomizeController.h"
#include "platform/commandbars/LayoutFile.h"
#include "platform/ui/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QResizeEvent>
#include <QToolBar>
#include <QToolButton>

namespace commandbars {

namespace {

// Sums one bit per modifier, so Shift with Alt gives 1 + 4 = 5; other modifiers, such as the
// keypad flag, add nothing.
int shiftMask(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier) s |= 1;
    if (m & Qt::ControlModifier) s |= 2;
    if (m & Qt::AltModifier) s |= 4;
    return s;
}

// Refuses a control's claim (ShortcutOverride) on a key of an enabled tool, for the
// controls of the host's window, so the shortcut runs instead of the control's own use.
class KeyPrecedence : public QObject {
public:
    // Installed on the application, the filter sees the event before the focused control does. The
    // bars own it as a child object, so nobody else has to keep or delete it.
    explicit KeyPrecedence(CommandBars& bars) : QObject(&bars), bars_(bars) { qApp->installEventFilter(this); }

protected:
    // Returning true keeps the event from the control, which then cannot accept it and claim the
    // key as ordinary input.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType()) return false;
        QWidget* host = bars_.host();
        // Dialogs and other top-level windows, a floating dock included, keep their own use of the
        // key.
        if (static_cast<QWidget*>(watched)->window() != host->window()) return false;
        // The pressed combination becomes a one-step sequence, so a tool key made of several
        // strokes does not match here.
        const Tool* t = bars_.toolOfKey(QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()));
        // A disabled tool leaves the key to the control, so the key is not lost to both.
        return t && t->isEnabled();
    }

private:
    CommandBars& bars_;
};

} // namespace

CommandBars::CommandBars(QMainWindow* host, Definition design, PictureProvider pictures)
    : QObject(host), state_(std::make_unique<BarsState>()), pictures_(std::move(pictures))
{
    state_->host = host;
    state_->design = std::move(design);
    state_->current = state_->design;
    // The cast has to be made here: BandOwner is a private base, and make_unique could not convert
    // to it from outside the class. The builder keeps references, so state_ must exist first and
    // outlive it.
    builder_ = std::make_unique<BandBuilder>(static_cast<BandOwner&>(*this), *state_);
    new KeyPrecedence(*this);
    customize_ = std::make_unique<CustomizeController>(*this, *state_, *builder_);
    setObjectName(state_->design.texts.objectName);
    // Needs builder_ in place, because the tools' change handlers call it, and must come before
    // build(), which makes places for these tools.
    ensureTools(state_->design);
    // Turns off QMainWindow's own menu of toolbars and docks, which could hide a toolbar without
    // the band's visible flag following.
    host->setContextMenuPolicy(Qt::PreventContextMenu);
    builder_->build();
}

// The release has to happen in the body, while builder_ and state_ still live; the members go
// next, and the child tools last with the QObject base.
CommandBars::~CommandBars()
{
    // Windows of their own are handed back before the bars go; the host's parts go with them.
    builder_->releaseHostedForms();
}

void CommandBars::ensureTools(const Definition& d)
{
    auto add = [this](const ToolDef& def) {
        // The first definition of a name wins, so a repeated entry neither replaces a tool nor
        // lists it twice.
        if (state_->tools.count(def.name)) return;
        auto* t = new Tool(def, this);
        state_->tools[def.name] = t;
        state_->toolOrder.append(def.name);
        if (!def.picture.isEmpty() && pictures_) t->setPicture(pictures_(def.picture));
        // A shortcut works only while its action belongs to a widget; on the host it answers even
        // if no band shows the tool.
        state_->host->addAction(t->keyAction());
        // The name is captured by value because def may be a temporary. Keys go through click()
        // too, so the enabled and customizing checks hold for them as well.
        connect(t->keyAction(), &QAction::triggered, this, [this, name = def.name] { click(name); });
        connect(t, &Tool::stateChanged, this, [this, name = def.name] { builder_->refreshTexts(name); });
    };
    // The table goes first, so its full definitions win over the bare ones made below for names
    // found only in places.
    for (const ToolDef& def : d.tools) add(def);
    // A place may name a tool the tool table leaves out (openers, labels).
    for (const BandDef& b : d.bands)
        for (const PlaceDef& p : b.places)
            if (!p.tool.isEmpty() && !state_->tools.count(p.tool)) add(ToolDef{p.tool, {}, {}, {}, {}, false, {}});
}

QMainWindow* CommandBars::host() const { return state_->host; }
const Definition& CommandBars::design() const { return state_->design; }
const Definition& CommandBars::current() const { return state_->current; }
Tool* CommandBars::tool(const QString& name) const { return state_->tool(name); }
QStringList CommandBars::toolNames() const { return state_->toolOrder; }

Tool* CommandBars::toolOfKey(const QKeySequence& key) const
{
    // Without this an empty sequence could match a tool whose key list holds an empty entry.
    if (key.isEmpty()) return nullptr;
    // Walks the design order rather than the map, so of two tools sharing a key the earlier one in
    // the design answers.
    for (const QString& name : state_->toolOrder) {
        Tool* t = state_->tool(name);
        if (t->def().keys.contains(key)) return t;
    }
    return nullptr;
}

// ------------------------------------------------------------------ bands

bool CommandBars::isBandVisible(const QString& name) const
{
    const BandDef* b = state_->current.band(name);
    return b && b->visible;
}

void CommandBars::setBandVisible(const QString& name, bool visible)
{
    BandDef* b = state_->current.band(name);
    if (!b) return;
    // Taken before the flag is overwritten. Showing a band that is already open is no opening, so
    // a floating band the operator has moved stays where it is.
    const bool opening = visible && !b->visible;
    b->visible = visible;
    builder_->showBand(name, visible);
    // Comes after showBand, since placeFloatingBand does nothing for a dock that is not visible
    // yet.
    if (opening) placeFloatingBand(name);
}

void CommandBars::placeFloatingBand(const QString& name)
{
    auto* dock = qobject_cast<QDockWidget*>(bandWidget(name));
    QWidget* area = state_->host->centralWidget();
    if (!dock || !dock->isFloating() || !dock->isVisible() || !area) return;
    constexpr int kMargin = 8;
    // Screen coordinates, because a floating dock is a window of its own and move() places it on
    // the screen.
    const QRect inside(area->mapToGlobal(QPoint(0, 0)), area->size());
    // Below the tools of the windows in the area too (a list's own bar along its top).
    int top = inside.top();
    for (QToolBar* tools : area->findChildren<QToolBar*>()) {
        if (!tools->isVisible()) continue;
        const QRect r(tools->mapToGlobal(QPoint(0, 0)), tools->size());
        // Only toolbars starting in the upper half count. One at y 100 with height 30 has its
        // bottom at 129, so the free space starts at 130 and the band goes to 138.
        if (r.top() < inside.center().y()) top = std::max(top, r.bottom() + 1);
    }
    const QRect frame = dock->frameGeometry();
    // In an area from 0 to 999 a frame 300 wide lands at 999 - 8 - 300 = 691. One 1200 wide would
    // start off the left side, so it is held at 8 instead.
    const int x = std::max(inside.left() + kMargin, inside.right() - kMargin - frame.width());
    // move() places the frame's corner: the window manager's title bar stays inside too.
    dock->move(x, top + kMargin);
}

QString CommandBars::childBand(const QString& parent) const { return state_->childShown.value(parent); }

void CommandBars::setChildBand(const QString& parent, const QString& child)
{
    // An unknown child, or one of another parent, is ignored, so childShown never pairs a band
    // with a child that is not its own.
    const BandDef* c = state_->current.band(child);
    if (!c || c->parent != parent) return;
    state_->childShown.insert(parent, child);
    builder_->showChild(parent, child);
}

QString CommandBars::subBand(const QString& band, const QString& toolName) const
{
    const BandDef* b = state_->current.band(band);
    if (!b) return {};
    // If the band holds the tool more than once, the first place answers, whereas setSubBand
    // changes them all.
    for (const PlaceDef& p : b->places)
        if (p.tool == toolName) return p.subBand;
    return {};
}

void CommandBars::setSubBand(const QString& band, const QString& toolName, const QString& sub)
{
    BandDef* b = state_->current.band(band);
    if (!b) return;
    bool changed = false;
    for (PlaceDef& p : b->places)
        if (p.tool == toolName && p.subBand != sub && p.kind != ToolKind::SubMenu) {
            p.subBand = sub;
            changed = true;
        }
    // Places are made again only after a real change, so repeating the same value costs no
    // rebuild.
    if (changed) builder_->populate(band);
}

QIcon CommandBars::placePicture(const QString& band, const QString& toolName) const
{
    // The band only decides whether there is a picture; the picture itself belongs to the tool and
    // is the same in every band.
    const BandDef* b = state_->current.band(band);
    if (!b) return {};
    for (const PlaceDef& p : b->places)
        if (p.tool == toolName)
            if (Tool* t = tool(toolName)) return t->picture();
    return {};
}

void CommandBars::recalcLayout()
{
    // Applies a pending layout at once instead of on a later pass of the event loop, so sizes read
    // next are current.
    if (QLayout* l = state_->host->layout()) l->activate();
    state_->host->update();
}

void CommandBars::popupMenu(const QString& band, const QPoint& globalPos) { builder_->popup(band, globalPos); }
void CommandBars::popupMenu(const QString& band) { popupMenu(band, QCursor::pos()); }
QWidget* CommandBars::bandWidget(const QString& name) const { return builder_->bandWidget(name); }
QAction* CommandBars::placeAction(const QString& band, const QString& toolName) const
{
    return builder_->placeAction(band, toolName);
}

void CommandBars::setHostedForm(const QString& toolName, QWidget* form, Hosted kind)
{
    builder_->setHostedForm(toolName, form, kind == Hosted::HostPart);
}
QWidget* CommandBars::hostedForm(const QString& toolName) const { return builder_->hostedForm(toolName); }

void CommandBars::setToolSize(const QString& toolName, int widthTwips, int heightTwips)
{
    builder_->setToolSize(toolName, QSize(ui::twipsToPixels(widthTwips), ui::twipsToPixels(heightTwips)));
}

void CommandBars::setWindowList(QMdiArea* area) { builder_->setWindowList(area); }
// The main window takes ownership of the widget and disposes of the central widget it replaces.
void CommandBars::setClientArea(QWidget* widget) { state_->host->setCentralWidget(widget); }

// --------------------------------------------------------- operator actions

void CommandBars::click(const QString& name)
{
    Tool* t = tool(name);
    if (!t) return;
    // Tested before the enabled state, so a disabled tool can still be selected for customization.
    if (customize_->isOn()) {
        customize_->select(name);
        return;
    }
    if (!t->isEnabled()) return;
    emit toolClick(name);
}

void CommandBars::operatorCloseBand(const QString& name)
{
    // An unknown or already closed band raises no bandClose.
    if (!isBandVisible(name)) return;
    setBandVisible(name, false);
    emit bandClose(name);
}

void CommandBars::bandToggled(const QString& band, bool open)
{
    open ? operatorOpenBand(band) : operatorCloseBand(band);
}

void CommandBars::operatorOpenBand(const QString& name)
{
    if (isBandVisible(name)) return;
    setBandVisible(name, true);
    // Raised after the state has changed, so a handler asking isBandVisible gets the new answer.
    emit bandOpen(name);
}

bool CommandBars::eventFilter(QObject* watched, QEvent* event)
{
    const QString band = watched->property(kBandProperty).toString();
    // Customization sees the event first; what it consumes raises none of the signals below.
    if (customize_->handleEvent(watched, event, band)) return true;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int shift = shiftMask(static_cast<QKeyEvent*>(event)->modifiers());
        event->type() == QEvent::KeyPress ? emit keyDown(shift) : emit keyUp(shift);
        break;
    }
    case QEvent::Resize:
        // Tool buttons are resized as well, but their size is not that of the band.
        if (!band.isEmpty() && !qobject_cast<QToolButton*>(watched)) {
            const QSize s = static_cast<QResizeEvent*>(event)->size();
            emit bandResize(band, ui::pixelsToTwips(s.width()), ui::pixelsToTwips(s.height()));
        }
        break;
    case QEvent::Close:
        // The close box of a form-host band.
        if (qobject_cast<QDockWidget*>(watched) && isBandVisible(band)) {
            // Only the flag is changed, as the dock is already closing itself. A band whose flag
            // was cleared before gets no bandClose from here.
            if (BandDef* b = state_->current.band(band)) b->visible = false;
            emit bandClose(band);
        }
        break;
    case QEvent::ToolTip:
        // Swallowing the event suppresses the tip. The setting is read at each event, so changing
        // it needs no refresh of the buttons.
        if (!state_->settings.tooltips && qobject_cast<QToolButton*>(watched)) return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// ----------------------------------------------------------- customization

void CommandBars::beginCustomize() { customize_->begin(); }
void CommandBars::endCustomize() { customize_->end(); }
bool CommandBars::isCustomizing() const { return customize_->isOn(); }
QString CommandBars::customizeTool() const { return customize_->selectedTool(); }
void CommandBars::selectCustomizeTool(const QString& name) { customize_->select(name); }

bool CommandBars::largeIcons() const { return state_->settings.largeIcons; }
bool CommandBars::tooltipsOnToolbars() const { return state_->settings.tooltips; }
bool CommandBars::keysInTips() const { return state_->settings.keysInTips; }
MenuAnimation CommandBars::menuAnimation() const { return state_->settings.menuAnimation; }

void CommandBars::setLargeIcons(bool on)
{
    state_->settings.largeIcons = on;
    builder_->applyToolbarLook();
}

void CommandBars::setTooltipsOnToolbars(bool on) { state_->settings.tooltips = on; }

void CommandBars::setKeysInTips(bool on)
{
    state_->settings.keysInTips = on;
    builder_->refreshAllTexts();
}

void CommandBars::setMenuAnimation(MenuAnimation value)
{
    state_->settings.menuAnimation = value;
    // The effect applies to the whole application, not just this window, and here every value
    // except None turns it on.
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, value != MenuAnimation::None);
}

BandType CommandBars::bandType(const QString& name) const { return customize_->bandType(name); }
QString CommandBars::addBand(const QString& caption) { return customize_->addBand(caption); }
bool CommandBars::renameBand(const QString& name, const QString& caption) { return customize_->renameBand(name, caption); }
void CommandBars::resetBand(const QString& name) { customize_->resetBand(name); }

void CommandBars::insertTool(const QString& band, int index, const QString& toolName, const QString& caption)
{
    customize_->insertTool(band, index, toolName, caption);
}

void CommandBars::removeTool(const QString& band, int index) { customize_->removeTool(band, index); }
QStringList CommandBars::categories() const { return customize_->categories(); }
QStringList CommandBars::toolsOfCategory(const QString& category) const { return customize_->toolsOfCategory(category); }

// ------------------------------------------------------------ layout file

bool CommandBars::saveLayout(const QString& path) const
{
    Layout layout;
    layout.bands = state_->current.bands;
    layout.childShown = state_->childShown;
    layout.settings = state_->settings;
    // Qt records toolbars and docks by their object names, so a renamed widget would not find its
    // saved position again.
    layout.windowState = state_->host->saveState();
    return saveLayoutFile(path, layout, state_->design.texts.layoutFormat);
}

bool CommandBars::loadLayout(const QString& path)
{
    // The file is read into a separate Layout, so a failure returns before anything of the present
    // arrangement is touched.
    const std::optional<Layout> layout = loadLayoutFile(path, state_->design);
    if (!layout) return false;
    state_->current.bands = layout->bands;
    state_->childShown.clear();
    for (auto it = layout->childShown.cbegin(); it != layout->childShown.cend(); ++it) {
        const BandDef* c = state_->current.band(it.value());
        // Checked against the bands just loaded, so a pair whose child is missing or has another
        // parent is dropped.
        if (c && c->parent == it.key()) state_->childShown.insert(it.key(), it.value());
    }
    customize_->countOperatorBands();
    state_->settings = layout->settings;
    // The assignment above only stores the value; this call also applies the application-wide menu
    // effect.
    setMenuAnimation(layout->settings.menuAnimation);
    builder_->build();
    // Must follow build(), as restoreState only arranges widgets that exist. The loop below passes
    // each band its own flag, so setBandVisible sees no opening and leaves restored floating
    // positions alone.
    if (!layout->windowState.isEmpty()) state_->host->restoreState(layout->windowState);
    // The saved visibility holds, whatever the window state said.
    for (const BandDef& b : state_->current.bands)
        if (b.kind != BandKind::Popup && b.parent.isEmpty()) setBandVisible(b.name, b.visible);
    emit bandsChanged();
    return true;
}

} // namespace commandbars
