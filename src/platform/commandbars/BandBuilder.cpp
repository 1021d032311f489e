/*
 * Turns the current bar definition into Qt menus, toolbars, docks and a status bar on the host
 * window. build() removes the old widgets, creates one holder per band, then has populate() fill
 * each holder from its list of places. widgets_ maps a band name to its holder, and places_
 * records which action shows which tool, so texts and sizes can be refreshed without a rebuild.
 * Clicks and toggles go back to the owner, whose bandEvents() object also filters events. Hosted
 * forms and their sizes are kept apart from the bands, so they survive a rebuild.
 */
#include "platform/commandbars/BandBuilder.h"

#include "platform/commandbars/AltFreeStyle.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <utility>

namespace commandbars {

namespace {

// A place without a case here, Floating included, gives the top area.
Qt::ToolBarArea areaOf(BandPlace place)
{
    switch (place) {
    case BandPlace::Bottom: return Qt::BottomToolBarArea;
    case BandPlace::Left: return Qt::LeftToolBarArea;
    case BandPlace::Right: return Qt::RightToolBarArea;
    default: return Qt::TopToolBarArea;
    }
}

// The fallback differs from the toolbars': a dock with a place not listed here, Floating included,
// goes to the left.
Qt::DockWidgetArea dockAreaOf(BandPlace place)
{
    switch (place) {
    case BandPlace::Bottom: return Qt::BottomDockWidgetArea;
    case BandPlace::Right: return Qt::RightDockWidgetArea;
    case BandPlace::Top: return Qt::TopDockWidgetArea;
    default: return Qt::LeftDockWidgetArea;
    }
}

// Decides between a dock and a toolbar in createBand(). An empty band answers false, so it becomes
// a toolbar that can take dropped tools, and a caller that gets true may read places.first().
bool onlyFormHosts(const BandDef& b)
{
    if (b.places.isEmpty()) return false;
    for (const PlaceDef& p : b.places)
        if (p.kind != ToolKind::FormHost) return false;
    return true;
}

// Bands down the left side and child bands show captions under large pictures.
bool showsCaptions(const BandDef& b) { return b.place == BandPlace::Left || !b.parent.isEmpty(); }

// Doubled ampersands are parked as a control character while the single ones, which mark
// mnemonics, are removed: "Save && &Close" becomes "Save & Close".
QString stripAmpersands(QString s)
{
    s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    s.remove(QLatin1Char('&'));
    s.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return s;
}

// Places an empty toolbar still shows room for while it waits for its first tool.
constexpr int kEmptyBarPlaces = 4;

// The face of a form-host dock. The dock takes the room its area gives it (a
// bottom band spans the window) whatever size the hosted form keeps: the form
// sits at the top left, as large as the room and its own limits allow, so a
// form of a fixed size never narrows its band. A form wider than the room (the
// window narrowed by a band beside it) scrolls sideways under a bar of its own,
// the band growing by the bar's height, and a control that takes the keyboard
// is scrolled into sight.
class FormHostFrame : public QWidget {
public:
    FormHostFrame(const QString& tool, QWidget* form, QWidget* parent) : QWidget(parent), form_(form)
    {
        setObjectName(tool);
        bar_ = new QScrollBar(Qt::Horizontal, this);
        bar_->setObjectName(QStringLiteral("defilementBande"));
        bar_->hide();
        QObject::connect(bar_, &QScrollBar::valueChanged, this, [this] { place(); });
        QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { bringIntoSight(now); });
        if (form) {
            // Changing the parent hides a widget, so the form has to be shown again. This also
            // takes the form away from an earlier frame that still held it.
            form->setParent(this);
            form->show();
        }
        place();
    }
    void setToolSize(const QSize& size)
    {
        toolSize_ = size;
        updateGeometry();
        place();
    }
    QSize sizeHint() const override
    {
        // A size set for the tool wins over the form's own hint. The form's hint is held within
        // its minimum and maximum size.
        if (toolSize_.isValid()) return toolSize_ + QSize(0, barRoom());
        return form_ ? form_->sizeHint().expandedTo(form_->minimumSize()).boundedTo(form_->maximumSize()) : QSize();
    }
    // Tall enough for the tool, and for the bar when the form scrolls; as narrow as the window needs.
    QSize minimumSizeHint() const override
    {
        int height = toolSize_.isValid() ? toolSize_.height() : 0;
        if (form_) height = std::max(height, form_->minimumSize().height());
        return {0, height + barRoom()};
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    bool event(QEvent* e) override
    {
        // The form's limits changed.
        if (e->type() == QEvent::LayoutRequest) {
            place();
            updateGeometry();
        }
        return QWidget::event(e);
    }

private:
    int overflow() const
    {
        // A form that needs 400 pixels in a frame 300 wide overflows by 100. The parent check
        // matters because a newer frame may have taken the form while this one still waits to be
        // deleted; this frame must then leave it alone.
        return form_ && form_->parentWidget() == this ? std::max(0, form_->minimumWidth() - width()) : 0;
    }
    int barRoom() const { return overflow() > 0 ? bar_->sizeHint().height() : 0; }
    void place()
    {
        if (!form_ || form_->parentWidget() != this) return;
        const int hidden = overflow();
        const bool scrolls = hidden > 0;
        if (scrolls != bar_->isVisible()) {
            bar_->setVisible(scrolls);
            updateGeometry();   // the band makes room for the bar, or gives it back
        }
        // A smaller range can clamp the bar's value, which calls place() again through
        // valueChanged. That inner call finds the range already set, so the recursion ends.
        bar_->setRange(0, hidden);
        bar_->setPageStep(width());
        const int room = height() - barRoom();
        bar_->setGeometry(0, room, width(), barRoom());
        // The minimum is applied last and therefore wins over both the room and the maximum. That
        // is what makes the form wider than the frame and gives the bar something to scroll; the
        // bar's value then shifts the form to the left.
        const QSize size = QSize(width(), room).boundedTo(form_->maximumSize()).expandedTo(form_->minimumSize());
        form_->setGeometry(QRect(QPoint(-bar_->value(), 0), size));
    }
    void bringIntoSight(QWidget* w)
    {
        if (!w || !bar_->isVisible() || !form_ || !form_->isAncestorOf(w)) return;
        // Positions are taken in the form's coordinates, so they do not depend on the current
        // scroll. In a frame 300 wide scrolled to 0, a control from 350 to 430 moves the bar to
        // 130, which puts its right edge at the frame's edge.
        const int left = w->mapTo(form_.data(), QPoint()).x(), right = left + w->width();
        if (left < bar_->value()) bar_->setValue(left);
        else if (right > bar_->value() + width()) bar_->setValue(right - width());
    }
    // Guarded, because the form can be deleted elsewhere while the frame still stands.
    QPointer<QWidget> form_;
    QScrollBar* bar_;
    // Stays invalid until setToolSize() is called; until then the form's own hint is used.
    QSize toolSize_;
};

} // namespace

BandBuilder::BandBuilder(BandOwner& owner, BarsState& state) : owner_(owner), state_(state) {}

// ---------------------------------------------------------------- building

void BandBuilder::tearDown()
{
    QMainWindow* host = state_.host;
    // Deleting a band also deletes its child widgets, so the hosted forms are taken out first.
    // hosted_ keeps its entries, and the next populate() puts the same forms back.
    for (auto& form : hosted_)
        if (form) {
            form->hide();
            form->setParent(nullptr);
        }
    for (auto& [name, t] : state_.tools) t->forgetPlaces();
    places_.clear();
    windowListActions_.clear();
    if (QMenuBar* mb = host->menuBar()) mb->clear();
    for (auto it = widgets_.begin(); it != widgets_.end(); ++it) {
        BandWidgets& w = it.value();
        // The host's menu bar and status bar are reused by the next build, so they are not deleted
        // with the other bands.
        if (w.widget == host->menuBar() || w.widget == host->statusBar()) continue;
        if (w.dock) host->removeDockWidget(w.dock);
        if (w.toolbar && w.toolbar->parentWidget() == host) host->removeToolBar(w.toolbar);
        delete w.widget.data();
    }
    widgets_.clear();
}

void BandBuilder::build()
{
    tearDown();
    const Definition& d = state_.current;
    // Pop-up bands first: the others open them as sub-bands.
    for (const BandDef& b : d.bands)
        if (b.kind == BandKind::Popup) createBand(b);
    for (const BandDef& b : d.bands)
        if (b.kind != BandKind::Popup && b.parent.isEmpty()) createBand(b);
    // Filling starts once the holders exist, because makePlace() looks up a sub-band's menu in
    // widgets_. Child bands are filled here too, although createToolbar() made their holders along
    // with the parent's.
    for (const BandDef& b : d.bands) populate(b.name);
    applyToolbarLook();
    // Child bands are left out: their page in the parent's stack decides whether they are seen.
    for (const BandDef& b : d.bands)
        if (b.kind != BandKind::Popup && b.parent.isEmpty()) showBand(b.name, b.visible);
    for (auto it = state_.childShown.cbegin(); it != state_.childShown.cend(); ++it) showChild(it.key(), it.value());
}

// Tags the widget with its band's name before handing its events to the owner's filter.
// placeIndexAt() reads the same property to find the band of a toolbar.
void BandBuilder::watch(QWidget* w, const QString& band)
{
    w->setProperty(kBandProperty, band);
    w->installEventFilter(owner_.bandEvents());
}

void BandBuilder::createBand(const BandDef& band)
{
    QMainWindow* host = state_.host;
    BandWidgets w;
    switch (band.kind) {
    case BandKind::Popup: {
        auto* menu = new QMenu(host);
        menu->setObjectName(band.name);
        menu->setTitle(band.caption);
        w.menu = menu;
        w.widget = menu;
        break;
    }
    case BandKind::MenuBar: {
        QMenuBar* mb = host->menuBar();
        mb->setObjectName(band.name);
        mb->setStyle(AltFreeStyle::instance());
        mb->setContextMenuPolicy(Qt::CustomContextMenu);
        // The menu bar outlives a rebuild, so the property guards against a second connection,
        // which would open the context menu twice for one click.
        if (!mb->property("commandbarsMenu").toBool()) {
            mb->setProperty("commandbarsMenu", true);
            QObject::connect(mb, &QWidget::customContextMenuRequested, owner_.bandEvents(),
                             [this, mb](const QPoint& p) { showBandMenu(mb, p); });
        }
        w.widget = mb;
        watch(mb, band.name);
        break;
    }
    case BandKind::StatusBand: {
        QStatusBar* sb = host->statusBar();
        sb->setObjectName(band.name);
        // No menu, toolbar or dock is recorded for this band, so populate() creates nothing for
        // its places.
        w.widget = sb;
        break;
    }
    case BandKind::Toolbar:
        // A band of nothing but hosted forms becomes a dock, which can give a form the room of its
        // area. One ordinary tool among its places is enough to make it a toolbar instead.
        if (onlyFormHosts(band)) {
            auto* dock = new QDockWidget(band.caption, host);
            dock->setObjectName(band.name);
            dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                              | QDockWidget::DockWidgetFloatable);
            dock->setContextMenuPolicy(Qt::CustomContextMenu);
            QObject::connect(dock, &QWidget::customContextMenuRequested, owner_.bandEvents(),
                             [this, dock](const QPoint& p) { showBandMenu(dock, p); });
            host->addDockWidget(dockAreaOf(band.place), dock);
            // The dock is added to an area first and then floated, so it belongs to the host and
            // has somewhere to return to.
            if (band.place == BandPlace::Floating) dock->setFloating(true);
            w.dock = dock;
            w.widget = dock;
            watch(dock, band.name);
        } else {
            createToolbar(band, w);
        }
        break;
    }
    widgets_.insert(band.name, w);
}

void BandBuilder::createToolbar(const BandDef& band, BandWidgets& w)
{
    QMainWindow* host = state_.host;
    auto* bar = new QToolBar(band.caption, host);
    bar->setObjectName(band.name);
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    bar->setAcceptDrops(owner_.customizing());
    QObject::connect(bar, &QWidget::customContextMenuRequested, owner_.bandEvents(),
                     [this, bar](const QPoint& p) { showBandMenu(bar, p); });
    // The room kept for an empty toolbar depends on its direction, so the look is worked out again
    // when the bar turns.
    QObject::connect(bar, &QToolBar::orientationChanged, owner_.bandEvents(), [this] { applyToolbarLook(); });
    // The break has to come before the bar is added, since it starts the line on which the next
    // bar lands.
    if (band.breakBefore) host->addToolBarBreak(areaOf(band.place));
    host->addToolBar(areaOf(band.place), bar);
    w.toolbar = bar;
    w.widget = bar;
    watch(bar, band.name);
    // A band with child bands shows one of them at a time.
    QStringList children;
    for (const BandDef& c : state_.current.bands)
        if (c.parent == band.name) children << c.name;
    if (children.isEmpty()) return;
    auto* stack = new QStackedWidget(bar);
    stack->setObjectName(band.name + QStringLiteral("Children"));
    bar->addWidget(stack);
    w.children = stack;
    // Each child becomes a page with a bold title above a vertical toolbar. The page is recorded
    // as the widget, which showChild() selects, and the inner toolbar as the toolbar, which
    // populate() fills.
    for (const QString& child : children) {
        const BandDef* c = state_.current.band(child);
        auto* page = new QWidget(stack);
        page->setObjectName(child);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        auto* title = new QLabel(page);
        title->setObjectName(child + QStringLiteral("Title"));
        title->setText(c->caption);
        title->setAlignment(Qt::AlignCenter);
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        title->setAutoFillBackground(true);
        title->setBackgroundRole(QPalette::Mid);
        title->setMargin(3);
        layout->addWidget(title);
        auto* inner = new QToolBar(c->caption, page);
        inner->setObjectName(child + QStringLiteral("Tools"));
        inner->setOrientation(Qt::Vertical);
        inner->setMovable(false);
        inner->setAcceptDrops(owner_.customizing());
        layout->addWidget(inner);
        layout->addStretch(1);
        stack->addWidget(page);
        BandWidgets cw;
        cw.widget = page;
        cw.toolbar = inner;
        widgets_.insert(child, cw);
        watch(inner, child);
    }
    // The first child is shown unless the state already names one, so an earlier choice survives a
    // rebuild.
    if (!state_.childShown.contains(band.name)) state_.childShown.insert(band.name, children.first());
}

void BandBuilder::populate(const QString& name)
{
    const BandDef* band = state_.current.band(name);
    if (!band) return;
    const BandWidgets w = widgets_.value(name);
    // Forget the places of this band before making new ones; its hosted forms
    // belong to their windows and outlive the holders.
    for (const PlaceDef& p : band->places)
        if (p.kind == ToolKind::FormHost)
            if (QWidget* form = hosted_.value(p.tool); form && w.toolbar && w.toolbar->isAncestorOf(form)) {
                form->setParent(nullptr);
            }
    // Deleting the action that wraps a holder deletes the holder and whatever is in it, which is
    // why the form was detached above. The loop runs backwards so that removeAt() does not shift
    // entries still to be visited.
    for (int i = places_.size() - 1; i >= 0; --i)
        if (places_[i].band == name) {
            delete places_[i].action.data();
            places_.removeAt(i);
        }
    if (band->kind == BandKind::MenuBar) {
        auto* mb = qobject_cast<QMenuBar*>(w.widget.data());
        if (!mb) return;
        mb->clear();
        for (const PlaceDef& p : band->places)
            if (QAction* a = makePlace(*band, p, mb)) {
                mb->addAction(a);
                places_.append({a, name, p.tool, p, true});
            }
    } else if (w.menu) {
        populateMenu(*band, w.menu);
    } else if (w.dock) {
        for (const PlaceDef& p : band->places) {
            if (p.kind != ToolKind::FormHost) continue;
            // The new frame takes the form over in its constructor, before the old frame is
            // scheduled for deletion, so the form does not go down with it. A dock holds one
            // widget, hence the stop after the first form host.
            auto* frame = new FormHostFrame(p.tool, hosted_.value(p.tool), w.dock);
            if (toolSizes_.contains(p.tool)) frame->setToolSize(toolSizes_.value(p.tool));
            QWidget* old = w.dock->widget();
            w.dock->setWidget(frame);
            if (old) old->deleteLater();
            break;
        }
    } else if (w.toolbar) {
        populateToolbar(*band, w.toolbar);
    }
    // makePlace() sets no text. It can be set only now, because refreshTexts() finds the actions
    // through places_.
    for (const Place& p : places_)
        if (p.band == name && !p.tool.isEmpty()) refreshTexts(p.tool);
}

// Makes the action for one place and registers it with its tool. An unknown tool gives null, which
// callers must skip. The caller also adds the action to its widget and to places_, since those
// steps differ between menus and bars.
QAction* BandBuilder::makePlace(const BandDef& band, const PlaceDef& place, QObject* parent)
{
    Tool* t = state_.tool(place.tool);
    if (!t) return nullptr;
    auto* a = new QAction(parent);
    a->setObjectName(place.tool);
    a->setProperty(kBandProperty, band.name);
    a->setCheckable(t->def().checkable);
    const QString sub = place.subBand;
    if (!sub.isEmpty()) {
        if (QMenu* m = widgets_.value(sub).menu) a->setMenu(m);
    }
    t->addPlace(a);
    // A submenu, or a plain button with a sub-band, only opens its menu and reports no click. A
    // drop-down button with a sub-band still reports one, because its face works apart from its
    // arrow.
    const bool opensOnly = place.kind == ToolKind::SubMenu || (!sub.isEmpty() && place.kind == ToolKind::Button);
    if (!opensOnly) {
        // Qt flips a checkable action before it emits triggered, so the tool's state is put back
        // before the owner hears of the click. The tool is looked up by name at that moment, not
        // held by pointer.
        QObject::connect(a, &QAction::triggered, owner_.bandEvents(), [this, name = place.tool] {
            if (Tool* tt = state_.tool(name)) tt->sync();   // the code owns the checked state
            owner_.placeClicked(name);
        });
    }
    return a;
}

void BandBuilder::populateMenu(const BandDef& band, QMenu* menu)
{
    menu->clear();
    for (const PlaceDef& p : band.places) {
        switch (p.kind) {
        case ToolKind::Separator:
            if (p.caption.isEmpty()) menu->addSeparator();
            else menu->addSection(p.caption);
            break;
        case ToolKind::WindowList: {
            // A menu can be populated more than once between rebuilds; the property keeps the list
            // from being filled several times per opening.
            if (!menu->property("commandbarsWindowList").toBool()) {
                menu->setProperty("commandbarsWindowList", true);
                QObject::connect(menu, &QMenu::aboutToShow, owner_.bandEvents(), [this, menu] { fillWindowList(menu); });
            }
            // The hidden separator gives the tool an action that placeAction() can find, while the
            // menu shows nothing for it.
            QAction* marker = menu->addSeparator();
            marker->setObjectName(p.tool);
            marker->setVisible(false);
            places_.append({marker, band.name, p.tool, p, true});
            break;
        }
        case ToolKind::FormHost:
            break;
        default: {
            QAction* a = makePlace(band, p, menu);
            if (!a) break;
            if (p.kind == ToolKind::Label) a->setEnabled(false);   // a label has no command
            menu->addAction(a);
            places_.append({a, band.name, p.tool, p, true});
            break;
        }
        }
    }
}

void BandBuilder::populateToolbar(const BandDef& band, QToolBar* bar)
{
    // Keep the stacked child bands of a navigator; clear everything else.
    const BandWidgets w = widgets_.value(band.name);
    // populate() has already deleted the actions recorded in places_, but separators are not
    // recorded there and are removed here. actions() returns a copy of the list, so removing while
    // looping does not disturb the iteration.
    for (QAction* a : bar->actions()) {
        if (w.children && bar->widgetForAction(a) == w.children) continue;
        bar->removeAction(a);
        if (a->parent() == bar) delete a;
    }
    const bool captions = showsCaptions(band);
    bar->setToolButtonStyle(captions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    for (const PlaceDef& p : band.places) {
        switch (p.kind) {
        case ToolKind::Separator:
            bar->addSeparator();
            break;
        case ToolKind::WindowList:
            break;
        case ToolKind::Label: {
            // Picture and caption side by side.
            auto* holder = new QWidget(bar);
            holder->setObjectName(p.tool);
            auto* layout = new QHBoxLayout(holder);
            layout->setContentsMargins(4, 0, 4, 0);
            layout->setSpacing(4);
            auto* picture = new QLabel(holder);
            picture->setObjectName(p.tool + QStringLiteral("Picture"));
            auto* text = new QLabel(holder);
            // refreshTexts() finds both labels by these names, the tool's name plus "Picture" or
            // "Text", so the suffixes must match there.
            text->setObjectName(p.tool + QStringLiteral("Text"));
            QFont f = text->font();
            f.setBold(true);
            text->setFont(f);
            layout->addWidget(picture);
            layout->addWidget(text);
            QAction* a = bar->addWidget(holder);
            a->setObjectName(p.tool);
            places_.append({a, band.name, p.tool, p, false});
            break;
        }
        case ToolKind::FormHost: {
            QWidget* form = hosted_.value(p.tool);
            auto* holder = new QWidget(bar);
            holder->setObjectName(p.tool);
            auto* layout = new QVBoxLayout(holder);
            layout->setContentsMargins(0, 0, 0, 0);
            if (form) {
                layout->addWidget(form);
                form->show();
            }
            if (toolSizes_.contains(p.tool)) holder->setFixedSize(toolSizes_.value(p.tool));
            QAction* a = bar->addWidget(holder);
            a->setObjectName(p.tool);
            places_.append({a, band.name, p.tool, p, false});
            break;
        }
        default: {
            QAction* a = makePlace(band, p, bar);
            if (!a) break;
            bar->addAction(a);
            places_.append({a, band.name, p.tool, p, false});
            // The drop-down kind splits the button: the face triggers the action and the arrow
            // opens the menu. Other buttons with a menu open it on a click anywhere.
            if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a))) {
                b->installEventFilter(owner_.bandEvents());
                b->setProperty(kBandProperty, band.name);
                if (a->menu())
                    b->setPopupMode(p.kind == ToolKind::DropDownButton ? QToolButton::MenuButtonPopup
                                                                       : QToolButton::InstantPopup);
                if (p.kind == ToolKind::DropDownButton && !captions)
                    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            }
            break;
        }
        }
    }
}

// ------------------------------------------------------------------ texts

QString BandBuilder::placeText(const Place& p) const
{
    Tool* t = state_.tool(p.tool);
    // The tool's own caption comes first, then the one defined for this place, then the tool's
    // description.
    QString caption = (t && !t->caption().isEmpty()) ? t->caption() : p.def.caption;
    if (caption.isEmpty() && t) caption = t->def().description;
    // Text after a tab goes in a menu's shortcut column: "&Open" with Ctrl+O becomes "&Open", a
    // tab, "Ctrl+O". Entries that open a submenu get none. The action must still exist here, which
    // refreshTexts() checks before the call.
    if (p.inMenu && t && !t->def().keys.isEmpty() && !p.action->menu())
        caption += QLatin1Char('\t') + t->def().keys.first().toString(QKeySequence::NativeText);
    return caption;
}

QString BandBuilder::tipOf(const QString& name) const
{
    Tool* t = state_.tool(name);
    if (!t) return {};
    // Tries the tool's tip, then its description, then the first caption found among its places.
    // With keys shown in tips, "Print" and Ctrl+P give "Print (Ctrl+P)".
    QString tip = t->toolTip();
    if (tip.isEmpty()) tip = t->def().description;
    if (tip.isEmpty()) {
        for (const Place& p : places_)
            if (p.tool == name && !p.def.caption.isEmpty()) {
                tip = stripAmpersands(p.def.caption);
                break;
            }
    }
    if (state_.settings.keysInTips && !t->def().keys.isEmpty())
        tip += QStringLiteral(" (") + t->def().keys.first().toString(QKeySequence::NativeText) + QLatin1Char(')');
    return tip;
}

void BandBuilder::refreshTexts(const QString& name)
{
    Tool* t = state_.tool(name);
    if (!t) return;
    const QString tip = tipOf(name);
    for (const Place& p : places_) {
        if (p.tool != name || !p.action) continue;
        // Labels and form hosts in toolbars are wrapped widgets, so text set on the action would
        // not show. Their inner labels are updated instead, where they exist.
        if (auto* wa = qobject_cast<QWidgetAction*>(p.action.data())) {
            QWidget* holder = wa->defaultWidget();
            auto* text = holder ? holder->findChild<QLabel*>(name + QStringLiteral("Text")) : nullptr;
            auto* picture = holder ? holder->findChild<QLabel*>(name + QStringLiteral("Picture")) : nullptr;
            // The minimum width only grows: after a caption 120 pixels wide, one of 60 still keeps
            // 120, so the band does not jump as captions change.
            if (text) {
                text->setText(!t->caption().isEmpty() ? t->caption() : p.def.caption);
                holder->setToolTip(tip);
                // The band grows with a longer caption instead of cutting it.
                text->setMinimumWidth(std::max(text->minimumWidth(), text->sizeHint().width()));
                holder->updateGeometry();
                if (QWidget* bar = holder->parentWidget()) bar->updateGeometry();
            }
            if (picture) {
                picture->setPixmap(t->picture().isNull() ? QPixmap() : t->picture().pixmap(QSize(24, 24)));
                // Without a picture the label is hidden, so the layout gives it no room.
                picture->setVisible(!t->picture().isNull());
            }
            continue;
        }
        p.action->setText(placeText(p));
        p.action->setToolTip(tip);
    }
}

void BandBuilder::refreshAllTexts()
{
    for (const QString& name : state_.toolOrder) refreshTexts(name);
}

void BandBuilder::applyToolbarLook()
{
    const bool large = state_.settings.largeIcons;
    for (auto it = widgets_.cbegin(); it != widgets_.cend(); ++it) {
        QToolBar* bar = it.value().toolbar;
        if (!bar) continue;
        const BandDef* b = state_.current.band(it.key());
        // Large icons override everything; otherwise bars with captions use 24 pixels and the rest
        // 20.
        const int side = large ? 32 : (b && showsCaptions(*b) ? 24 : 20);
        bar->setIconSize(QSize(side, side));
        // An empty toolbar would shrink to its handle and leave nothing to drop a tool on.
        const bool empty = b && b->places.isEmpty() && !it.value().children;
        // At 20 pixels a place takes 32, so an empty horizontal bar keeps 128 by 32, and a
        // vertical one 32 by 128. Once the bar has a tool, the minimum goes back to zero.
        const int extent = side + 12;
        const QSize room = bar->orientation() == Qt::Horizontal ? QSize(extent * kEmptyBarPlaces, extent)
                                                                : QSize(extent, extent * kEmptyBarPlaces);
        bar->setMinimumSize(empty ? room : QSize(0, 0));
    }
    for (const Place& p : places_)
        if (!p.tool.isEmpty()) refreshTexts(p.tool);
}

void BandBuilder::setAcceptDrops(bool on)
{
    for (auto it = widgets_.cbegin(); it != widgets_.cend(); ++it)
        if (it.value().toolbar) it.value().toolbar->setAcceptDrops(on);
}

void BandBuilder::setWindowList(QMdiArea* area) { mdi_ = area; }

void BandBuilder::fillWindowList(QMenu* menu)
{
    // The entries are made anew each time the menu opens, so titles, order and the active window
    // are current.
    for (auto& a : windowListActions_) delete a.data();
    windowListActions_.clear();
    if (!mdi_) return;
    int n = 0;
    for (QMdiSubWindow* w : mdi_->subWindowList()) {
        if (!w->isVisible()) continue;
        ++n;
        // Hidden windows are skipped before counting, so the numbers have no gaps. The title is
        // filled in last, so a percent sign in it is not taken for a marker.
        auto* a = new QAction(QStringLiteral("&%1 %2").arg(n).arg(w->windowTitle()), menu);
        a->setCheckable(true);
        a->setChecked(w == mdi_->activeSubWindow());
        // The window may be closed after the list was filled; the guarded pointer then makes the
        // click do nothing.
        QObject::connect(a, &QAction::triggered, owner_.bandEvents(), [this, sub = QPointer<QMdiSubWindow>(w)] {
            if (sub && mdi_) mdi_->setActiveSubWindow(sub);
        });
        menu->addAction(a);
        windowListActions_.append(a);
    }
}

// ------------------------------------------------------------------ bands

void BandBuilder::setBandTitle(const QString& band, const QString& caption)
{
    const BandWidgets w = widgets_.value(band);
    if (w.toolbar) w.toolbar->setWindowTitle(caption);
    if (w.dock) w.dock->setWindowTitle(caption);
    if (w.menu) w.menu->setTitle(caption);
}

// Changes the widget only. showBandMenu() takes its check marks from the visible flag in the
// definition, so a caller that changes visibility must keep that flag in step. Pop-up bands are
// excluded, because showing one would open its menu.
void BandBuilder::showBand(const QString& name, bool visible)
{
    const BandDef* b = state_.current.band(name);
    const BandWidgets w = widgets_.value(name);
    if (b && w.widget && b->kind != BandKind::Popup) w.widget->setVisible(visible);
}

// Turns the parent's stack to the child's page without recording it in childShown; build() reads
// the choice from there, so one not stored in the state is lost at the next rebuild.
void BandBuilder::showChild(const QString& parent, const QString& child)
{
    const BandWidgets pw = widgets_.value(parent);
    const BandWidgets cw = widgets_.value(child);
    if (pw.children && cw.widget) pw.children->setCurrentWidget(cw.widget);
}

// Returns at once, without waiting for a choice. A band that is not a pop-up has no menu here and
// nothing happens.
void BandBuilder::popup(const QString& band, const QPoint& globalPos)
{
    if (QMenu* m = widgets_.value(band).menu) m->popup(globalPos);
}

void BandBuilder::showBandMenu(QWidget* on, const QPoint& localPos)
{
    // The menu can live on the stack because exec() returns only when it has closed.
    QMenu menu(state_.host);
    for (const BandDef& b : state_.current.bands) {
        if (b.kind != BandKind::Toolbar || !b.parent.isEmpty()) continue;
        QAction* a = menu.addAction(b.caption);
        a->setCheckable(true);
        a->setChecked(b.visible);
        // Connected after the initial check mark is set, so opening the menu does not report a
        // toggle.
        QObject::connect(a, &QAction::toggled, owner_.bandEvents(), [this, name = b.name](bool on) {
            owner_.bandToggled(name, on);
        });
    }
    const QString customize = state_.design.texts.customizeEntry;
    if (!customize.isEmpty()) {
        menu.addSeparator();
        QAction* entry = menu.addAction(customize);
        entry->setEnabled(!owner_.customizing());
        QObject::connect(entry, &QAction::triggered, owner_.bandEvents(), [this] { owner_.customizeAsked(); });
    }
    menu.exec(on->mapToGlobal(localPos));
}

// Returns the first match, so a tool placed twice on one band yields its earlier place; null when
// there is none.
QAction* BandBuilder::placeAction(const QString& band, const QString& tool) const
{
    for (const Place& p : places_)
        if (p.band == band && p.tool == tool) return p.action;
    return nullptr;
}

int BandBuilder::placeIndexAt(QToolBar* bar, const QPoint& pos) const
{
    QAction* hit = bar->actionAt(pos);
    if (!hit) return -1;
    // The stacked child bands of a navigator are no place of the band.
    QStackedWidget* children = widgets_.value(bar->property(kBandProperty).toString()).children;
    // Counts the actions before the one hit, separators included. In a bar holding the stack, A
    // and B, a hit on B gives 1, because the stack is not counted.
    int n = 0;
    for (QAction* a : bar->actions()) {
        if (a == hit) return n;
        if (!children || bar->widgetForAction(a) != children) ++n;
    }
    return -1;
}

// ------------------------------------------------------------ form hosts

void BandBuilder::setHostedForm(const QString& tool, QWidget* form, bool hostPart)
{
    // Stored before populate() runs, since populate() reads the form from hosted_. A null form
    // leaves the host empty. The hostPart flag settles ownership: it decides whether
    // releaseHostedForms() deletes the form or only detaches it.
    hosted_.insert(tool, form);
    if (hostPart) hostParts_.insert(tool);
    else hostParts_.remove(tool);
    for (const BandDef& b : state_.current.bands)
        for (const PlaceDef& p : b.places)
            if (p.tool == tool && p.kind == ToolKind::FormHost) {
                populate(b.name);
                if (form) form->show();
            }
}

void BandBuilder::releaseHostedForms()
{
    // The map is emptied first, so code that runs while a form is destroyed no longer finds it
    // there. Host parts are deleted; other forms lose their parent and stay alive for their
    // owners.
    const auto forms = std::exchange(hosted_, {});
    for (auto it = forms.begin(); it != forms.end(); ++it) {
        if (!it.value()) continue;
        if (hostParts_.contains(it.key())) delete it.value().data();
        else it.value()->setParent(nullptr);
    }
}

void BandBuilder::setToolSize(const QString& tool, const QSize& size)
{
    // Remembered for later, because a rebuild makes new holders and populate() applies the size to
    // them again.
    toolSizes_.insert(tool, size);
    for (const Place& p : places_)
        if (p.tool == tool)
            if (auto* wa = qobject_cast<QWidgetAction*>(p.action.data()))
                if (wa->defaultWidget()) wa->defaultWidget()->setFixedSize(size);
    // Docks have no entry in places_, so they are searched through the definition. A dock shows
    // only its band's first form, hence the look at the first place alone. Here the size serves as
    // a hint for the frame, whereas a holder in a toolbar is fixed to it.
    for (const BandDef& b : state_.current.bands)
        if (onlyFormHosts(b) && b.places.first().tool == tool)
            if (QDockWidget* d = widgets_.value(b.name).dock)
                if (auto* frame = dynamic_cast<FormHostFrame*>(d->widget())) frame->setToolSize(size);
}

} // namespace commandbars
