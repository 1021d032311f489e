#include "platform/commandbars/CommandBars.h"

#include "platform/commandbars/AltFreeStyle.h"
#include "platform/commandbars/LayoutFile.h"
#include "platform/ui/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDockWidget>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QResizeEvent>
#include <QSaveFile>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace commandbars {

namespace {

const char* kMime = "application/x-velmoran-tool";
const char* kBandProperty = "commandbarsBand";

int shiftMask(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier) s |= 1;
    if (m & Qt::ControlModifier) s |= 2;
    if (m & Qt::AltModifier) s |= 4;
    return s;
}

Qt::ToolBarArea areaOf(BandPlace place)
{
    switch (place) {
    case BandPlace::Bottom: return Qt::BottomToolBarArea;
    case BandPlace::Left: return Qt::LeftToolBarArea;
    case BandPlace::Right: return Qt::RightToolBarArea;
    default: return Qt::TopToolBarArea;
    }
}

Qt::DockWidgetArea dockAreaOf(BandPlace place)
{
    switch (place) {
    case BandPlace::Bottom: return Qt::BottomDockWidgetArea;
    case BandPlace::Right: return Qt::RightDockWidgetArea;
    case BandPlace::Top: return Qt::TopDockWidgetArea;
    default: return Qt::LeftDockWidgetArea;
    }
}

bool onlyFormHosts(const BandDef& b)
{
    if (b.places.isEmpty()) return false;
    for (const PlaceDef& p : b.places)
        if (p.kind != ToolKind::FormHost) return false;
    return true;
}

QString stripAmpersands(QString s)
{
    s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    s.remove(QLatin1Char('&'));
    s.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return s;
}

} // namespace

CommandBars::CommandBars(QMainWindow* host, Definition design, PictureProvider pictures)
    : QObject(host), host_(host), design_(std::move(design)), current_(design_), pictures_(std::move(pictures))
{
    setObjectName(QStringLiteral("ActiveBar"));
    ensureTools(design_);
    host_->setContextMenuPolicy(Qt::PreventContextMenu);
    build();
}

CommandBars::~CommandBars()
{
    // Hosted forms belong to their own windows: hand them back before the bars go.
    for (auto& form : hosted_)
        if (form) form->setParent(nullptr);
}

void CommandBars::ensureTools(const Definition& d)
{
    auto add = [this](const ToolDef& def) {
        if (tools_.count(def.name)) return;
        auto* t = new Tool(def, this);
        tools_[def.name] = t;
        toolOrder_.append(def.name);
        t->setPicture(pictureOf(def.picture));
        host_->addAction(t->keyAction());
        connect(t->keyAction(), &QAction::triggered, this, [this, name = def.name] { click(name); });
        connect(t, &Tool::stateChanged, this, [this, name = def.name] { refreshTexts(name); });
    };
    for (const ToolDef& def : d.tools) add(def);
    // A place may name a tool the tool table leaves out (openers, labels).
    for (const BandDef& b : d.bands)
        for (const PlaceDef& p : b.places)
            if (!p.tool.isEmpty() && !tools_.count(p.tool)) add(ToolDef{p.tool, {}, {}, {}, {}, false, {}});
}

QIcon CommandBars::pictureOf(const QString& picture) const
{
    if (picture.isEmpty() || !pictures_) return {};
    return pictures_(picture);
}

Tool* CommandBars::tool(const QString& name) const
{
    auto it = tools_.find(name);
    return it == tools_.end() ? nullptr : it->second;
}

QStringList CommandBars::toolNames() const { return toolOrder_; }

QStringList CommandBars::bandNames() const
{
    QStringList names;
    for (const BandDef& b : current_.bands) names << b.name;
    return names;
}

// ---------------------------------------------------------------- building

void CommandBars::tearDown()
{
    for (auto& form : hosted_)
        if (form) {
            form->hide();
            form->setParent(nullptr);
        }
    for (auto& [name, t] : tools_) t->forgetPlaces();
    placesList_.clear();
    windowListActions_.clear();
    if (QMenuBar* mb = host_->menuBar()) mb->clear();
    for (auto it = widgets_.begin(); it != widgets_.end(); ++it) {
        BandWidgets& w = it.value();
        if (w.widget == host_->menuBar() || w.widget == host_->statusBar()) continue;
        if (w.dock) host_->removeDockWidget(w.dock);
        if (w.toolbar && !w.toolbar->parentWidget()->inherits("QStackedWidget")
            && w.toolbar->parentWidget() == host_)
            host_->removeToolBar(w.toolbar);
        delete w.widget.data();
    }
    widgets_.clear();
}

void CommandBars::build()
{
    tearDown();
    // Pop-up bands first: the others open them as sub-bands.
    for (const BandDef& b : current_.bands)
        if (b.kind == BandKind::Popup) createBand(b);
    for (const BandDef& b : current_.bands)
        if (b.kind != BandKind::Popup && b.parent.isEmpty()) createBand(b);
    for (const BandDef& b : current_.bands) populate(b.name);
    for (auto& [name, t] : tools_) t->sync();
    applyToolbarLook();
    for (const BandDef& b : current_.bands)
        if (b.kind != BandKind::Popup && b.parent.isEmpty()) setBandVisible(b.name, b.visible);
    for (auto it = childShown_.cbegin(); it != childShown_.cend(); ++it) setChildBand(it.key(), it.value());
}

void CommandBars::watch(QWidget* w, const QString& band)
{
    w->setProperty(kBandProperty, band);
    w->installEventFilter(this);
}

void CommandBars::createBand(const BandDef& band)
{
    BandWidgets w;
    switch (band.kind) {
    case BandKind::Popup: {
        auto* menu = new QMenu(host_);
        menu->setObjectName(band.name);
        menu->setTitle(band.caption);
        w.menu = menu;
        w.widget = menu;
        break;
    }
    case BandKind::MenuBar: {
        QMenuBar* mb = host_->menuBar();
        mb->setObjectName(band.name);
        mb->setStyle(AltFreeStyle::instance());
        mb->setContextMenuPolicy(Qt::CustomContextMenu);
        if (!mb->property("commandbarsMenu").toBool()) {
            mb->setProperty("commandbarsMenu", true);
            connect(mb, &QWidget::customContextMenuRequested, this,
                    [this, mb](const QPoint& p) { showBandMenu(mb, p); });
        }
        w.widget = mb;
        watch(mb, band.name);
        break;
    }
    case BandKind::StatusBand: {
        QStatusBar* sb = host_->statusBar();
        sb->setObjectName(band.name);
        w.widget = sb;
        break;
    }
    case BandKind::Toolbar: {
        if (onlyFormHosts(band)) {
            auto* dock = new QDockWidget(band.caption, host_);
            dock->setObjectName(band.name);
            dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                              | QDockWidget::DockWidgetFloatable);
            dock->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(dock, &QWidget::customContextMenuRequested, this,
                    [this, dock](const QPoint& p) { showBandMenu(dock, p); });
            host_->addDockWidget(dockAreaOf(band.place), dock);
            if (band.place == BandPlace::Floating) dock->setFloating(true);
            w.dock = dock;
            w.widget = dock;
            watch(dock, band.name);
            break;
        }
        auto* bar = new QToolBar(band.caption, host_);
        bar->setObjectName(band.name);
        bar->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(bar, &QWidget::customContextMenuRequested, this,
                [this, bar](const QPoint& p) { showBandMenu(bar, p); });
        if (band.breakBefore) host_->addToolBarBreak(areaOf(band.place));
        host_->addToolBar(areaOf(band.place), bar);
        w.toolbar = bar;
        w.widget = bar;
        watch(bar, band.name);
        // A band with child bands shows one of them at a time.
        QStringList children;
        for (const BandDef& c : current_.bands)
            if (c.parent == band.name) children << c.name;
        if (!children.isEmpty()) {
            auto* stack = new QStackedWidget(bar);
            stack->setObjectName(band.name + QStringLiteral("Enfants"));
            bar->addWidget(stack);
            w.children = stack;
            for (const QString& child : children) {
                const BandDef* c = current_.band(child);
                auto* page = new QWidget(stack);
                page->setObjectName(child);
                auto* layout = new QVBoxLayout(page);
                layout->setContentsMargins(0, 0, 0, 0);
                layout->setSpacing(2);
                auto* title = new QLabel(page);
                title->setObjectName(child + QStringLiteral("Titre"));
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
                inner->setObjectName(child + QStringLiteral("Outils"));
                inner->setOrientation(Qt::Vertical);
                inner->setMovable(false);
                layout->addWidget(inner);
                layout->addStretch(1);
                stack->addWidget(page);
                BandWidgets cw;
                cw.widget = page;
                cw.toolbar = inner;
                widgets_.insert(child, cw);
                watch(inner, child);
            }
            if (!childShown_.contains(band.name)) childShown_.insert(band.name, children.first());
        }
        break;
    }
    }
    widgets_.insert(band.name, w);
}

void CommandBars::populate(const QString& name)
{
    const BandDef* band = current_.band(name);
    if (!band) return;
    const BandWidgets w = widgets_.value(name);
    // Forget the places of this band before making new ones.
    for (int i = placesList_.size() - 1; i >= 0; --i)
        if (placesList_[i].band == name) {
            delete placesList_[i].action.data();
            placesList_.removeAt(i);
        }
    if (band->kind == BandKind::MenuBar) {
        auto* mb = qobject_cast<QMenuBar*>(w.widget.data());
        if (!mb) return;
        mb->clear();
        int index = 0;
        for (const PlaceDef& p : band->places) {
            QAction* a = makePlace(*band, p, mb, true);
            if (a) {
                mb->addAction(a);
                placesList_.append({a, name, p.tool, p, true});
            }
            ++index;
        }
    } else if (w.menu) {
        populateMenu(*band, w.menu);
    } else if (w.dock) {
        for (const PlaceDef& p : band->places) {
            if (p.kind != ToolKind::FormHost) continue;
            if (QWidget* form = hosted_.value(p.tool)) w.dock->setWidget(form);
            else {
                auto* empty = new QWidget(w.dock);
                empty->setObjectName(p.tool);
                w.dock->setWidget(empty);
            }
            break;
        }
    } else if (w.toolbar) {
        populateToolbar(*band, w.toolbar);
    }
    for (const Place& p : placesList_)
        if (p.band == name && !p.tool.isEmpty()) refreshTexts(p.tool);
}

QAction* CommandBars::makePlace(const BandDef& band, const PlaceDef& place, QObject* parent, bool inMenu)
{
    Tool* t = tool(place.tool);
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
    const bool opensOnly = place.kind == ToolKind::SubMenu || (!sub.isEmpty() && place.kind == ToolKind::Button);
    if (!opensOnly) {
        connect(a, &QAction::triggered, this, [this, name = place.tool] {
            if (Tool* tt = tool(name)) tt->sync();   // the code owns the checked state
            click(name);
        });
    }
    Q_UNUSED(inMenu);
    return a;
}

void CommandBars::populateMenu(const BandDef& band, QMenu* menu)
{
    menu->clear();
    for (const PlaceDef& p : band.places) {
        switch (p.kind) {
        case ToolKind::Separator:
            if (p.caption.isEmpty()) menu->addSeparator();
            else menu->addSection(p.caption);
            break;
        case ToolKind::WindowList: {
            if (!menu->property("commandbarsWindowList").toBool()) {
                menu->setProperty("commandbarsWindowList", true);
                connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillWindowList(menu); });
            }
            QAction* marker = menu->addSeparator();
            marker->setObjectName(p.tool);
            marker->setVisible(false);
            placesList_.append({marker, band.name, p.tool, p, true});
            break;
        }
        case ToolKind::FormHost:
            break;
        default: {
            QAction* a = makePlace(band, p, menu, true);
            if (!a) break;
            if (p.kind == ToolKind::Label) a->setEnabled(false);   // a label has no command
            menu->addAction(a);
            placesList_.append({a, band.name, p.tool, p, true});
            break;
        }
        }
    }
}

void CommandBars::populateToolbar(const BandDef& band, QToolBar* bar)
{
    // Keep the stacked child bands of a navigator; clear everything else.
    const BandWidgets w = widgets_.value(band.name);
    for (QAction* a : bar->actions()) {
        if (w.children && bar->widgetForAction(a) == w.children) continue;
        bar->removeAction(a);
        if (a->parent() == bar) delete a;
    }
    const bool left = band.place == BandPlace::Left || !band.parent.isEmpty();
    bar->setToolButtonStyle(left ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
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
            picture->setObjectName(p.tool + QStringLiteral("Image"));
            auto* text = new QLabel(holder);
            text->setObjectName(p.tool + QStringLiteral("Texte"));
            QFont f = text->font();
            f.setBold(true);
            text->setFont(f);
            layout->addWidget(picture);
            layout->addWidget(text);
            QAction* a = bar->addWidget(holder);
            a->setObjectName(p.tool);
            placesList_.append({a, band.name, p.tool, p, false});
            break;
        }
        case ToolKind::FormHost: {
            QWidget* form = hosted_.value(p.tool);
            auto* holder = new QWidget(bar);
            holder->setObjectName(p.tool);
            auto* layout = new QVBoxLayout(holder);
            layout->setContentsMargins(0, 0, 0, 0);
            if (form) layout->addWidget(form);
            if (toolSizes_.contains(p.tool)) holder->setFixedSize(toolSizes_.value(p.tool));
            QAction* a = bar->addWidget(holder);
            a->setObjectName(p.tool);
            placesList_.append({a, band.name, p.tool, p, false});
            break;
        }
        default: {
            QAction* a = makePlace(band, p, bar, false);
            if (!a) break;
            bar->addAction(a);
            placesList_.append({a, band.name, p.tool, p, false});
            if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a))) {
                b->installEventFilter(this);
                b->setProperty(kBandProperty, band.name);
                if (a->menu())
                    b->setPopupMode(p.kind == ToolKind::DropDownButton ? QToolButton::MenuButtonPopup
                                                                       : QToolButton::InstantPopup);
                if (p.kind == ToolKind::DropDownButton && !left) b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            }
            break;
        }
        }
    }
}

QString CommandBars::placeText(const Place& p) const
{
    Tool* t = tool(p.tool);
    QString caption = (t && !t->caption().isEmpty()) ? t->caption() : p.def.caption;
    if (caption.isEmpty() && t) caption = t->def().description;
    if (p.inMenu && t && !t->def().keys.isEmpty() && !p.action->menu())
        caption += QLatin1Char('\t') + t->def().keys.first().toString(QKeySequence::NativeText);
    return caption;
}

QString CommandBars::tipOf(const QString& name) const
{
    Tool* t = tool(name);
    if (!t) return {};
    QString tip = t->toolTip();
    if (tip.isEmpty()) tip = t->def().description;
    if (tip.isEmpty()) {
        for (const Place& p : placesList_)
            if (p.tool == name && !p.def.caption.isEmpty()) {
                tip = stripAmpersands(p.def.caption);
                break;
            }
    }
    if (keysInTips_ && !t->def().keys.isEmpty())
        tip += QStringLiteral(" (") + t->def().keys.first().toString(QKeySequence::NativeText) + QLatin1Char(')');
    return tip;
}

void CommandBars::refreshTexts(const QString& name)
{
    Tool* t = tool(name);
    if (!t) return;
    const QString tip = tipOf(name);
    for (const Place& p : placesList_) {
        if (p.tool != name || !p.action) continue;
        if (auto* wa = qobject_cast<QWidgetAction*>(p.action.data())) {
            QWidget* holder = wa->defaultWidget();
            auto* text = holder ? holder->findChild<QLabel*>(name + QStringLiteral("Texte")) : nullptr;
            auto* picture = holder ? holder->findChild<QLabel*>(name + QStringLiteral("Image")) : nullptr;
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
                picture->setVisible(!t->picture().isNull());
            }
            continue;
        }
        p.action->setText(placeText(p));
        p.action->setToolTip(tip);
    }
}

void CommandBars::applyToolbarLook()
{
    const int small = largeIcons_ ? 32 : 20;
    for (auto it = widgets_.cbegin(); it != widgets_.cend(); ++it) {
        QToolBar* bar = it.value().toolbar;
        if (!bar) continue;
        const BandDef* b = current_.band(it.key());
        const bool left = b && (b->place == BandPlace::Left || !b->parent.isEmpty());
        bar->setIconSize(left ? QSize(largeIcons_ ? 32 : 24, largeIcons_ ? 32 : 24) : QSize(small, small));
    }
    for (const Place& p : placesList_)
        if (!p.tool.isEmpty()) refreshTexts(p.tool);
}

void CommandBars::fillWindowList(QMenu* menu)
{
    for (auto& a : windowListActions_) delete a.data();
    windowListActions_.clear();
    if (!mdi_) return;
    int n = 0;
    for (QMdiSubWindow* w : mdi_->subWindowList()) {
        if (!w->isVisible()) continue;
        ++n;
        auto* a = new QAction(QStringLiteral("&%1 %2").arg(n).arg(w->windowTitle()), menu);
        a->setCheckable(true);
        a->setChecked(w == mdi_->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(w)] {
            if (sub && mdi_) mdi_->setActiveSubWindow(sub);
        });
        menu->addAction(a);
        windowListActions_.append(a);
    }
}

// ------------------------------------------------------------------ bands

bool CommandBars::isBandVisible(const QString& name) const
{
    const BandDef* b = current_.band(name);
    return b && b->visible;
}

void CommandBars::setBandVisible(const QString& name, bool visible)
{
    BandDef* b = current_.band(name);
    if (!b) return;
    b->visible = visible;
    const BandWidgets w = widgets_.value(name);
    if (w.widget && b->kind != BandKind::Popup) w.widget->setVisible(visible);
}

QString CommandBars::childBand(const QString& parent) const { return childShown_.value(parent); }

void CommandBars::setChildBand(const QString& parent, const QString& child)
{
    const BandWidgets pw = widgets_.value(parent);
    const BandWidgets cw = widgets_.value(child);
    const BandDef* c = current_.band(child);
    if (!c || c->parent != parent) return;
    childShown_.insert(parent, child);
    if (pw.children && cw.widget) pw.children->setCurrentWidget(cw.widget);
}

QString CommandBars::subBand(const QString& band, const QString& toolName) const
{
    const BandDef* b = current_.band(band);
    if (!b) return {};
    for (const PlaceDef& p : b->places)
        if (p.tool == toolName) return p.subBand;
    return {};
}

void CommandBars::setSubBand(const QString& band, const QString& toolName, const QString& sub)
{
    BandDef* b = current_.band(band);
    if (!b) return;
    bool changed = false;
    for (PlaceDef& p : b->places)
        if (p.tool == toolName && p.subBand != sub && p.kind != ToolKind::SubMenu) {
            p.subBand = sub;
            changed = true;
        }
    if (changed) populate(band);
}

QString CommandBars::placeCaption(const QString& band, const QString& toolName) const
{
    const BandDef* b = current_.band(band);
    if (!b) return {};
    for (const PlaceDef& p : b->places)
        if (p.tool == toolName) return p.caption;
    return {};
}

QIcon CommandBars::placePicture(const QString& band, const QString& toolName) const
{
    const BandDef* b = current_.band(band);
    if (!b) return {};
    for (const PlaceDef& p : b->places)
        if (p.tool == toolName)
            if (Tool* t = tool(toolName)) return t->picture();
    return {};
}

void CommandBars::recalcLayout()
{
    if (QLayout* l = host_->layout()) l->activate();
    host_->update();
}

void CommandBars::popupMenu(const QString& band, const QPoint& globalPos)
{
    if (QMenu* m = widgets_.value(band).menu) m->popup(globalPos);
}

void CommandBars::popupMenu(const QString& band) { popupMenu(band, QCursor::pos()); }

QWidget* CommandBars::bandWidget(const QString& name) const { return widgets_.value(name).widget; }

QAction* CommandBars::placeAction(const QString& band, const QString& toolName) const
{
    for (const Place& p : placesList_)
        if (p.band == band && p.tool == toolName) return p.action;
    return nullptr;
}

void CommandBars::setHostedForm(const QString& toolName, QWidget* form)
{
    hosted_.insert(toolName, form);
    for (const BandDef& b : current_.bands)
        for (const PlaceDef& p : b.places)
            if (p.tool == toolName && p.kind == ToolKind::FormHost) {
                populate(b.name);
                if (form) form->show();
            }
}

QWidget* CommandBars::hostedForm(const QString& toolName) const { return hosted_.value(toolName); }

void CommandBars::setToolSize(const QString& toolName, int widthTwips, int heightTwips)
{
    const QSize size(ui::twipsToPixels(widthTwips), ui::twipsToPixels(heightTwips));
    toolSizes_.insert(toolName, size);
    for (const Place& p : placesList_)
        if (p.tool == toolName)
            if (auto* wa = qobject_cast<QWidgetAction*>(p.action.data()))
                if (wa->defaultWidget()) wa->defaultWidget()->setFixedSize(size);
    for (const BandDef& b : current_.bands)
        if (onlyFormHosts(b) && b.places.first().tool == toolName)
            if (QDockWidget* d = widgets_.value(b.name).dock)
                if (d->widget()) d->widget()->setMinimumSize(size);
}

void CommandBars::setClientArea(QWidget* widget) { host_->setCentralWidget(widget); }

// --------------------------------------------------------- operator actions

void CommandBars::click(const QString& name)
{
    Tool* t = tool(name);
    if (!t) return;
    if (customizing_) {
        selectCustomizeTool(name);
        return;
    }
    if (!t->isEnabled()) return;
    emit toolClick(name);
}

void CommandBars::operatorCloseBand(const QString& name)
{
    if (!isBandVisible(name)) return;
    setBandVisible(name, false);
    emit bandClose(name);
}

void CommandBars::operatorOpenBand(const QString& name)
{
    if (isBandVisible(name)) return;
    setBandVisible(name, true);
    emit bandOpen(name);
}

void CommandBars::showBandMenu(QWidget* on, const QPoint& localPos)
{
    QMenu menu(host_);
    for (const BandDef& b : current_.bands) {
        if (b.kind != BandKind::Toolbar || !b.parent.isEmpty()) continue;
        QAction* a = menu.addAction(b.caption);
        a->setCheckable(true);
        a->setChecked(b.visible);
        connect(a, &QAction::toggled, this, [this, name = b.name](bool on) {
            on ? operatorOpenBand(name) : operatorCloseBand(name);
        });
    }
    menu.addSeparator();
    QAction* customize = menu.addAction(QStringLiteral("Personnaliser..."));
    customize->setEnabled(!customizing_);
    connect(customize, &QAction::triggered, this, &CommandBars::customizeBegin);
    menu.exec(on->mapToGlobal(localPos));
}

QString CommandBars::bandOfWidget(QObject* w) const { return w->property(kBandProperty).toString(); }

bool CommandBars::eventFilter(QObject* watched, QEvent* event)
{
    const QString band = bandOfWidget(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    {
        const int shift = shiftMask(static_cast<QKeyEvent*>(event)->modifiers());
        event->type() == QEvent::KeyPress ? emit keyDown(shift) : emit keyUp(shift);
        break;
    }
    case QEvent::Resize:
        if (!band.isEmpty() && !qobject_cast<QToolButton*>(watched)) {
            const QSize s = static_cast<QResizeEvent*>(event)->size();
            emit bandResize(band, ui::pixelsToTwips(s.width()), ui::pixelsToTwips(s.height()));
        }
        break;
    case QEvent::Close:
        // The close box of a form-host band.
        if (qobject_cast<QDockWidget*>(watched) && isBandVisible(band)) {
            if (BandDef* b = current_.band(band)) b->visible = false;
            emit bandClose(band);
        }
        break;
    case QEvent::ToolTip:
        if (!tooltips_ && qobject_cast<QToolButton*>(watched)) return true;
        break;
    case QEvent::MouseButtonPress:
        if (customizing_) {
            if (auto* b = qobject_cast<QToolButton*>(watched)) {
                auto* me = static_cast<QMouseEvent*>(event);
                if (b->defaultAction()) selectCustomizeTool(b->defaultAction()->objectName());
                dragStart_ = me->position().toPoint();
                auto* bar = qobject_cast<QToolBar*>(b->parentWidget());
                int index = -1;
                if (bar) placeBelow(bar, b->geometry().center(), &index);
                dragPayload_ = QStringLiteral("place:%1:%2").arg(band).arg(index);
                return true;
            }
        }
        break;
    case QEvent::MouseMove:
        if (customizing_ && !dragPayload_.isEmpty()) {
            auto* me = static_cast<QMouseEvent*>(event);
            if ((me->position().toPoint() - dragStart_).manhattanLength() < QApplication::startDragDistance())
                return true;
            const QString payload = dragPayload_;
            dragPayload_.clear();
            auto* drag = new QDrag(watched);
            auto* mime = new QMimeData;
            mime->setData(kMime, payload.toUtf8());
            drag->setMimeData(mime);
            if (auto* b = qobject_cast<QToolButton*>(watched)) drag->setPixmap(b->grab());
            const Qt::DropAction result = drag->exec(Qt::MoveAction);
            // Dropped outside every bar: the place leaves its band.
            if (result == Qt::IgnoreAction) {
                const QStringList parts = payload.split(QLatin1Char(':'));
                if (parts.size() == 3) removeTool(parts[1], parts[2].toInt());
            }
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (customizing_ && qobject_cast<QToolButton*>(watched)) {
            dragPayload_.clear();
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (customizing_ && qobject_cast<QToolBar*>(watched)) {
            auto* de = static_cast<QDropEvent*>(event);
            if (de->mimeData()->hasFormat(kMime)) {
                de->acceptProposedAction();
                return true;
            }
        }
        break;
    case QEvent::Drop:
        if (customizing_)
            if (auto* bar = qobject_cast<QToolBar*>(watched)) {
                auto* de = static_cast<QDropEvent*>(event);
                if (de->mimeData()->hasFormat(kMime)
                    && dropOnToolbar(bar, band, de->position().toPoint(),
                                     QString::fromUtf8(de->mimeData()->data(kMime)))) {
                    de->acceptProposedAction();
                    return true;
                }
            }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

QString CommandBars::placeBelow(QToolBar* bar, const QPoint& pos, int* index) const
{
    *index = -1;
    QAction* hit = bar->actionAt(pos);
    if (!hit) return {};
    // Index in the band's places of the action under the point.
    const QString band = bandOfWidget(bar);
    const BandDef* b = current_.band(band);
    if (!b) return {};
    int n = 0;
    for (QAction* a : bar->actions()) {
        if (a == hit) {
            *index = n;
            return hit->objectName();
        }
        if (!widgets_.value(band).children || bar->widgetForAction(a) != widgets_.value(band).children) ++n;
    }
    return {};
}

bool CommandBars::dropOnToolbar(QToolBar* bar, const QString& band, const QPoint& pos, const QString& payload)
{
    int target = -1;
    placeBelow(bar, pos, &target);
    const BandDef* b = current_.band(band);
    if (!b) return false;
    if (target < 0) target = b->places.size();
    const QStringList parts = payload.split(QLatin1Char(':'));
    if (parts.size() == 2 && parts[0] == QLatin1String("tool")) {
        insertTool(band, target, parts[1]);
        return true;
    }
    if (parts.size() == 3 && parts[0] == QLatin1String("place")) {
        const QString from = parts[1];
        const int index = parts[2].toInt();
        const BandDef* fb = current_.band(from);
        if (!fb || index < 0 || index >= fb->places.size()) return false;
        const PlaceDef moved = fb->places.at(index);
        if (from == band && index < target) --target;
        removeTool(from, index);
        insertTool(band, target, moved.tool, moved.caption);
        return true;
    }
    return false;
}

// ----------------------------------------------------------- customization

void CommandBars::beginCustomize()
{
    customizing_ = true;
    for (auto it = widgets_.cbegin(); it != widgets_.cend(); ++it)
        if (it.value().toolbar) it.value().toolbar->setAcceptDrops(true);
}

void CommandBars::endCustomize()
{
    if (!customizing_) return;
    selectCustomizeTool({});
    customizing_ = false;
    for (auto it = widgets_.cbegin(); it != widgets_.cend(); ++it)
        if (it.value().toolbar) it.value().toolbar->setAcceptDrops(false);
}

void CommandBars::selectCustomizeTool(const QString& name)
{
    if (name == customizeTool_) return;
    customizeTool_ = name;
    if (name.isEmpty()) emit customizeToolDeselected();
    else emit customizeToolSelected(name);
}

void CommandBars::setLargeIcons(bool on)
{
    largeIcons_ = on;
    applyToolbarLook();
}

void CommandBars::setTooltipsOnToolbars(bool on) { tooltips_ = on; }

void CommandBars::setKeysInTips(bool on)
{
    keysInTips_ = on;
    for (const QString& name : toolOrder_) refreshTexts(name);
}

void CommandBars::setMenuAnimation(int value)
{
    if (value < 0 || value > 3) return;
    menuAnimation_ = value;
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, value != 2);
}

int CommandBars::bandType(const QString& name) const
{
    const BandDef* b = current_.band(name);
    if (!b) return -1;
    switch (b->kind) {
    case BandKind::MenuBar: return 0;
    case BandKind::Toolbar: return b->operatorMade ? 2 : 1;
    case BandKind::Popup: return 3;
    case BandKind::StatusBand: return 4;
    }
    return -1;
}

QString CommandBars::addBand(const QString& caption)
{
    QString name;
    do name = QStringLiteral("barPersonnel%1").arg(++operatorBands_);
    while (current_.band(name));
    BandDef b;
    b.name = name;
    b.caption = caption;
    b.kind = BandKind::Toolbar;
    b.place = BandPlace::Top;
    b.operatorMade = true;
    current_.bands.append(b);
    createBand(b);
    populate(name);
    applyToolbarLook();
    setBandVisible(name, true);
    emit bandsChanged();
    return name;
}

bool CommandBars::renameBand(const QString& name, const QString& caption)
{
    BandDef* b = current_.band(name);
    if (!b || caption.trimmed().isEmpty()) return false;
    b->caption = caption;
    const BandWidgets w = widgets_.value(name);
    if (w.toolbar) w.toolbar->setWindowTitle(caption);
    if (w.dock) w.dock->setWindowTitle(caption);
    if (w.menu) w.menu->setTitle(caption);
    emit bandsChanged();
    return true;
}

void CommandBars::resetBand(const QString& name)
{
    BandDef* b = current_.band(name);
    if (!b) return;
    if (const BandDef* d = design_.band(name)) {
        b->places = d->places;
        b->caption = d->caption;
    } else {
        b->places.clear();
    }
    renameBand(name, b->caption);
    populate(name);
    applyToolbarLook();
    emit bandsChanged();
}

void CommandBars::insertTool(const QString& band, int index, const QString& toolName, const QString& caption)
{
    BandDef* b = current_.band(band);
    Tool* t = tool(toolName);
    if (!b || !t || b->kind == BandKind::MenuBar) return;
    QString text = caption;
    if (text.isEmpty()) {
        // The caption the tool has elsewhere, else its description.
        for (const BandDef& other : current_.bands)
            for (const PlaceDef& p : other.places)
                if (p.tool == toolName && !p.caption.isEmpty() && text.isEmpty()) text = p.caption;
        if (text.isEmpty()) text = t->def().description;
        if (text.isEmpty()) text = toolName;
    }
    index = std::clamp(index, 0, int(b->places.size()));
    b->places.insert(index, PlaceDef{toolName, text, ToolKind::Button, {}});
    populate(band);
    applyToolbarLook();
    if (Tool* tt = tool(toolName)) tt->sync();
}

void CommandBars::removeTool(const QString& band, int index)
{
    BandDef* b = current_.band(band);
    if (!b || index < 0 || index >= b->places.size()) return;
    if (b->places.at(index).tool == customizeTool_) selectCustomizeTool({});
    b->places.removeAt(index);
    populate(band);
}

QStringList CommandBars::categories() const
{
    QStringList list;
    for (const QString& name : toolOrder_) {
        const QString c = tool(name)->def().category;
        if (!c.isEmpty() && !list.contains(c)) list << c;
    }
    return list;
}

QStringList CommandBars::toolsOfCategory(const QString& category) const
{
    QStringList list;
    for (const QString& name : toolOrder_)
        if (tool(name)->def().category == category) list << name;
    return list;
}

// ------------------------------------------------------------ layout file

bool CommandBars::saveLayout(const QString& path) const
{
    Layout layout;
    layout.bands = current_.bands;
    layout.childShown = childShown_;
    layout.settings = {largeIcons_, tooltips_, keysInTips_, menuAnimation_};
    layout.windowState = host_->saveState();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(writeLayout(layout));
    return file.commit();
}

bool CommandBars::loadLayout(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const std::optional<Layout> layout = readLayout(file.readAll(), design_);
    if (!layout) return false;
    current_.bands = layout->bands;
    childShown_.clear();
    for (auto it = layout->childShown.cbegin(); it != layout->childShown.cend(); ++it) {
        const BandDef* c = current_.band(it.value());
        if (c && c->parent == it.key()) childShown_.insert(it.key(), it.value());
    }
    operatorBands_ = 0;
    for (const BandDef& b : current_.bands)
        if (b.operatorMade) ++operatorBands_;
    largeIcons_ = layout->settings.largeIcons;
    tooltips_ = layout->settings.tooltips;
    keysInTips_ = layout->settings.keysInTips;
    setMenuAnimation(layout->settings.menuAnimation);
    build();
    if (!layout->windowState.isEmpty()) host_->restoreState(layout->windowState);
    // The saved visibility holds, whatever the window state said.
    for (const BandDef& b : current_.bands)
        if (b.kind != BandKind::Popup && b.parent.isEmpty()) setBandVisible(b.name, b.visible);
    emit bandsChanged();
    return true;
}

} // namespace commandbars
