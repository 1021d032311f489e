/*
 * Fills a tree with the shown routes and their runs and turns clicks, menu choices and row drops
 * on it into board filters, display flags and dispatch changes. A node's key string carries its
 * meaning: the loader builds it, and the handlers decode it back into a route and a run. The board
 * is reached through CallOuts, BoardDispatch::onBoard and the shared list state, whose
 * FiltreRoutesAide has to be set before TrierReserv is called. During a drag the hover handler
 * keeps the target node, and the drop uses that node rather than its own position. A reload
 * deletes the nodes, so pointers to them must not be kept across it.
 */
#include "dispatch/FenAideRepartition.h"

#include "dispatch/BoardDispatch.h"
#include "data/VelmoranData.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/db/Criterion.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "services/CallOuts.h"
#include "services/CurrentOperator.h"
#include "services/ErrorTrap.h"
#include "services/FilterBuilders.h"
#include "services/Forms.h"
#include "services/ListState.h"
#include "services/MainWindowLink.h"
#include "services/RouteDisplayWriter.h"
#include "services/StringTable.h"
#include "services/ListViews.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

namespace dispatch {

namespace views = services::views;

using services::CallOuts;
using services::listState;
namespace m = services::members;

namespace {

// Has to equal the format the grid puts on its drags; otherwise they fall through to the plain
// QTreeWidget handling.
const QString kRowsMime = QStringLiteral("application/x-velmoran-grid-rows");
// Item data slot that holds the node key, above Qt::UserRole so that it cannot collide with Qt's
// own roles.
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kTopEdge = 5;   // pixels: holding a row there retargets the node above

data::VelmoranData& catalogue() { return data::VelmoranData::instance(); }

// Opens the recordset at first use and leaves it open. It belongs to the catalogue and is shared,
// so a filter or row position set through it is seen by its other users; code that filters it has
// to clear the filter again.
db::Recordset& opened(const char* name)
{
    db::Recordset& rs = catalogue().Recordsets(QString::fromUtf8(name));
    if (!rs.isOpen()) rs.open();
    return rs;
}

// Draws a 16 by 16 icon in code, so no image resource is needed. A key without a branch of its
// own, such as "Course", gets the green disc of the last one.
QIcon picture(const QString& key)
{
    QPixmap p(16, 16);
    // A new QPixmap holds undefined pixels until it is filled, so this comes before the painter
    // starts.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    if (key == QLatin1String("Tous")) {
        g.setBrush(QColor(70, 130, 200));
        g.drawRect(2, 3, 12, 10);
        g.setPen(Qt::white);
        g.drawLine(4, 6, 12, 6);
        g.drawLine(4, 9, 12, 9);
    } else if (key == QLatin1String("NonRepartis")) {
        g.setBrush(QColor(230, 230, 230));
        g.drawEllipse(2, 2, 12, 12);
        g.setPen(QPen(QColor(200, 30, 30), 2));
        g.drawLine(4, 12, 12, 4);
    } else if (key == QLatin1String("Route")) {
        g.setBrush(QColor(245, 160, 40));
        g.drawRoundedRect(1, 4, 14, 8, 2, 2);
        g.setBrush(Qt::black);
        g.drawEllipse(3, 11, 3, 3);
        g.drawEllipse(10, 11, 3, 3);
    } else {
        g.setBrush(QColor(90, 170, 90));
        g.drawEllipse(4, 4, 8, 8);
    }
    return QIcon(p);
}

// Tests the source as well as the format: source() is null for a drag that comes from another
// application, and the cast refuses widgets that are not a DataGrid.
bool fromBoardGrid(const QDropEvent* e)
{
    return e->mimeData()->hasFormat(kRowsMime) && qobject_cast<grid::DataGrid*>(e->source());
}

// The filter of the board's current view, without the route part.
QString viewFilter(int mode)
{
    // A mode outside the switch gives an empty string, which HighlightRoutesCourses takes as "set
    // no filter".
    const services::ListState& s = listState();
    switch (mode) {
    case views::ReservationReg: return services::FiltreReservationsReg(s, false);
    case views::ModiReg: return services::FiltreModiReg(s, false);
    case views::RetraitsReg: return services::FiltreRetraitsReg(s, false);
    case views::ReservationOcc: return services::FiltreReservationsOcc(s, false);
    case views::ReservationDate: return services::FiltreReservationsDate(s, false);
    case views::TranspEff: return services::FiltreStatistiques(s, false);
    default: return {};
    }
}

// The bars are tied together by tool name: the places refer to the tools declared first, and
// ActiveBar_ToolClick compares the same names. Renaming a tool means changing it in these three
// spots.
commandbars::Definition barsDesign()
{
    using namespace commandbars;
    Definition d;
    d.texts.objectName = QStringLiteral("ActiveBar");
    d.texts.layoutFormat = QStringLiteral("Velmoran assistant bars");
    auto tool = [&](const char* name) {
        ToolDef t;
        t.name = QString::fromUtf8(name);
        d.tools << t;
    };
    for (const char* name : {"btnCacher", "btnAfficher", "btnEmbarqueUp", "btnEmbarqueDown", "btnDebarqueUp",
                             "btnDebarqueDown"})
        tool(name);
    BandDef affichage;
    affichage.name = QStringLiteral("barAffichage");
    affichage.caption = QStringLiteral("Affichage");
    affichage.places << PlaceDef{QStringLiteral("btnCacher"), QStringLiteral("Cacher"), ToolKind::Button, {}}
                     << PlaceDef{QStringLiteral("btnAfficher"), QStringLiteral("Afficher"), ToolKind::Button, {}};
    BandDef pop;
    pop.name = QStringLiteral("popAssistantRep");
    pop.caption = QStringLiteral("Assistant répartition");
    pop.kind = BandKind::Popup;
    pop.place = BandPlace::None;
    // Copies the two places of the display bar, so affichage.places has to be complete by now; a
    // place added to it later would not reach the pop-up menu.
    pop.places = affichage.places;
    // Stored but not shown: its tools do nothing here.
    BandDef repartition;
    repartition.name = QStringLiteral("barRepartition");
    repartition.caption = QStringLiteral("Répartition");
    repartition.visible = false;
    repartition.places << PlaceDef{QStringLiteral("btnEmbarqueUp"), QStringLiteral("Augmente # Emb."), ToolKind::Button, {}}
                       << PlaceDef{QStringLiteral("btnEmbarqueDown"), QStringLiteral("Réduit # Emb."), ToolKind::Button, {}}
                       << separator()
                       << PlaceDef{QStringLiteral("btnDebarqueUp"), QStringLiteral("Augmente # Déb."), ToolKind::Button, {}}
                       << PlaceDef{QStringLiteral("btnDebarqueDown"), QStringLiteral("Réduit # Déb."), ToolKind::Button, {}};
    d.bands << affichage << pop << repartition;
    return d;
}

} // namespace

// ---------------------------------------------------------------- the tree widget

RoutesTree::RoutesTree(FenAideRepartition& owner) : owner_(owner)
{
    setObjectName(QStringLiteral("TreeRoutes"));
    setHeaderHidden(true);
    setAcceptDrops(true);
    // In a scroll area the viewport is the widget under the pointer, so it has to accept drops as
    // well as the tree.
    viewport()->setAcceptDrops(true);
    // Qt's drop line is off because setDropTarget shows the target by its background.
    setDropIndicatorShown(false);
}

void RoutesTree::dragEnterEvent(QDragEnterEvent* e)
{
    if (!fromBoardGrid(e)) return QTreeWidget::dragEnterEvent(e);
    // Accepted even when the pointer is over no node: Qt sends move events only to a widget that
    // accepted the enter, and the moves are what find the target.
    e->acceptProposedAction();
    owner_.TreeRoutes_DragOver(e->position().toPoint(), 0);
}

void RoutesTree::dragMoveEvent(QDragMoveEvent* e)
{
    if (!fromBoardGrid(e)) return QTreeWidget::dragMoveEvent(e);
    // The hover handler runs before the answer to Qt, since it is what sets dropTarget(). Over the
    // empty area the target is null and the move is refused.
    owner_.TreeRoutes_DragOver(e->position().toPoint(), 2);
    if (owner_.dropTarget()) e->acceptProposedAction();
    else e->ignore();
}

void RoutesTree::dragLeaveEvent(QDragLeaveEvent* e)
{
    // With state 1 the position is not read, so an empty point will do.
    owner_.TreeRoutes_DragOver({}, 1);
    QTreeWidget::dragLeaveEvent(e);
}

// The position of the drop is not looked at. The target is the one highlighted by the last hover,
// which near the top edge differs from the node under the pointer.
void RoutesTree::dropEvent(QDropEvent* e)
{
    if (!fromBoardGrid(e)) return QTreeWidget::dropEvent(e);
    e->acceptProposedAction();
    owner_.TreeRoutes_DragDrop();
}

void RoutesTree::mouseReleaseEvent(QMouseEvent* e)
{
    // The base class finishes its own click handling before the pop-up menu can open.
    QTreeWidget::mouseReleaseEvent(e);
    owner_.TreeRoutes_MouseUp(e->button() == Qt::RightButton ? 2 : 1);
}

// ---------------------------------------------------------------- the window

FenAideRepartition::FenAideRepartition()
{
    setObjectName(QStringLiteral("FenAideRepartition"));
    setWindowTitle(QStringLiteral("Assistant à la répartition"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ActiveBar = new commandbars::CommandBars(this, barsDesign());
    TreeRoutes = new RoutesTree(*this);
    // Hands Qt's context menu request on to the parent; the pop-up opens from the release of the
    // right button instead, in TreeRoutes_MouseUp.
    TreeRoutes->setContextMenuPolicy(Qt::NoContextMenu);
    connect(ActiveBar, &commandbars::CommandBars::toolClick, this, &FenAideRepartition::ActiveBar_ToolClick);
    // Ignored while selectWithoutClick runs, so a selection made from code does not change the
    // board's filter.
    connect(TreeRoutes, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (!selecting_) TreeRoutes_NodeClick(item);
    });
    // Key events go to the widget that has the focus, so the filter is put on the tree as well as
    // on the window.
    installEventFilter(this);
    TreeRoutes->installEventFilter(this);
    services::ErrorTrap trap(services::LoadResString(str::DispatchWindowInitFailed), 0);
    trap.step([&] { ActiveBar->setClientArea(TreeRoutes); });
    trap.step([&] { LoadRoutesCourses(); });
}

bool FenAideRepartition::eventFilter(QObject* watched, QEvent* e)
{
    // The board's modifier state follows the keys while the assistant has the focus.
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && !static_cast<QKeyEvent*>(e)->isAutoRepeat()) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The modifiers of an event may not yet count the modifier key the event is about, so that
        // key's flag is set by hand from the event type. Releasing Shift while Ctrl stays held
        // clears Shift and keeps Ctrl.
        Qt::KeyboardModifiers mods = k->modifiers();
        const bool down = e->type() == QEvent::KeyPress;
        if (k->key() == Qt::Key_Shift) mods.setFlag(Qt::ShiftModifier, down);
        if (k->key() == Qt::Key_Control) mods.setFlag(Qt::ControlModifier, down);
        if (k->key() == Qt::Key_Alt) mods.setFlag(Qt::AltModifier, down);
        // Same bits as the grid's Shift mask. Shift and Ctrl held give 1 + 2 = 3; once Shift is
        // released the mask is 2.
        const int mask = (mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0) |
                         (mods & Qt::AltModifier ? 4 : 0);
        CallOuts::call(m::FenReservation::AjusteEtatClavier, mask);
    }
    // The key is observed, not consumed, so the tree still handles it.
    return QMainWindow::eventFilter(watched, e);
}

// A null parent makes a top-level node. The tree owns the item and nodes_ just indexes it, so
// whoever clears the tree must clear nodes_ too. If a key comes twice both items are shown, but
// node() finds the later one.
QTreeWidgetItem* FenAideRepartition::addNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
                                             const QString& pictureKey)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeRoutes);
    item->setText(0, text);
    item->setData(0, kKeyRole, key);
    item->setIcon(0, picture(pictureKey));
    nodes_.insert(key, item);
    return item;
}

QTreeWidgetItem* FenAideRepartition::node(const QString& key) const { return nodes_.value(key); }
// A null item gives an empty key, so callers may pass currentItem() or a cleared target before
// they test it.
QString FenAideRepartition::keyOf(const QTreeWidgetItem* item) { return item ? item->data(0, kKeyRole).toString() : QString(); }

QString FenAideRepartition::routeOf(const QTreeWidgetItem* item)
{
    const QString key = keyOf(item);
    if (key.startsWith(u'R')) return key.mid(1);
    // A run's route is its parent's key without the "R", so the run's own key is not searched for
    // a separator.
    if (key.startsWith(u'C') && item->parent()) return keyOf(item->parent()).mid(1);
    return {};
}

QString FenAideRepartition::courseOf(const QTreeWidgetItem* item)
{
    const QString key = keyOf(item);
    if (!key.startsWith(u'C') || !item->parent()) return {};
    // Cuts the leading "C" and the parent's whole key off the end. With parent "R12" and key
    // "CAR3R12" the length is 7 - 3 - 1 = 3, which gives "AR3" although the code holds an "R".
    return key.mid(1, key.size() - keyOf(item->parent()).size() - 1);
}

// Moves the current node while selecting_ is up, the flag the itemClicked connection tests. The
// node then changes with no new filter and no new sort of the board.
void FenAideRepartition::selectWithoutClick(QTreeWidgetItem* item)
{
    selecting_ = true;
    TreeRoutes->setCurrentItem(item);
    selecting_ = false;
}

// Appends to the tree and to nodes_, so both must be empty on entry; RefreshRoutesCourses sees to
// that for a reload.
void FenAideRepartition::LoadRoutesCourses()
{
    db::Recordset& routes = opened("QueryRoutes");
    db::Recordset& courses = opened("QueryCourses");
    addNode(nullptr, QStringLiteral("T"), QStringLiteral("Tous"), QStringLiteral("Tous"));
    addNode(nullptr, QStringLiteral("N"), QStringLiteral("Non-répartis"), QStringLiteral("NonRepartis"));
    // The runs shown, by route, read once (the shared list keeps no filter of ours).
    QHash<QString, QList<QPair<QString, QString>>> runs;
    // The values in r follow the order of the field names asked for. Runs are grouped under the
    // upper-case route code, so a run stored under "a1" still finds route "A1".
    for (const QList<db::Value>& r : courses.getRows({QStringLiteral("CodeRoute"), QStringLiteral("CodeCourse"),
                                                       QStringLiteral("ListeCourse"), QStringLiteral("Affiche")}))
        if (r[3].toBool()) runs[r[0].toText().toUpper()].append({r[1].toText(), r[2].toText()});
    for (const QList<db::Value>& r : routes.getRows({QStringLiteral("NuméroRoute"), QStringLiteral("NoEtNomRoute"),
                                                      QStringLiteral("Affiche")})) {
        // Skipping a hidden route also leaves out its runs, shown or not, since runs are looked up
        // from their route.
        if (!r[2].toBool()) continue;
        const QString route = r[0].toText();
        QTreeWidgetItem* parent = addNode(nullptr, u'R' + route, r[1].toText(), QStringLiteral("Route"));
        // A route with no shown run gets an empty list here and becomes a leaf. The key keeps the
        // route as written in the route list, so that it ends with exactly the parent's key, as
        // courseOf needs.
        for (const auto& [code, text] : runs.value(route.toUpper()))
            addNode(parent, u'C' + code + u'R' + route, text, QStringLiteral("Course"));
        parent->setExpanded(false);
    }
    selectWithoutClick(node(QStringLiteral("T")));
}

// clear() deletes the items, so dropTarget_ and nodes_ let go of them first. The new nodes start
// with a plain font, without the bold marks of the old ones.
void FenAideRepartition::RefreshRoutesCourses()
{
    dropTarget_ = nullptr;
    nodes_.clear();
    TreeRoutes->clear();
    LoadRoutesCourses();
}

void FenAideRepartition::AfficheTous()
{
    selectWithoutClick(node(QStringLiteral("T")));
    // Emptied before TrierReserv is called, since that call applies the filter held in the list
    // state.
    listState().FiltreRoutesAide.clear();
    CallOuts::call(m::FenReservation::TrierReserv);
}

void FenAideRepartition::TreeRoutes_NodeClick(QTreeWidgetItem* item)
{
    const QString key = keyOf(item);
    if (key.isEmpty()) return;
    // A reference into the shared list state: the branches below write the filter in place, and
    // TrierReserv then applies it.
    QString& filter = listState().FiltreRoutesAide;
    if (key == QLatin1String("T")) filter.clear();
    else if (key == QLatin1String("N")) filter = services::undispatchedFilter();
    else if (key.startsWith(u'R')) filter = services::routeFilter(routeOf(item));
    else filter = services::runFilter(routeOf(item), courseOf(item));
    services::ErrorTrap trap(QStringLiteral("Problème lors du filtrage des réservations."), 0);
    trap.step([] { CallOuts::call(m::FenReservation::TrierReserv); });
}

// Reads the distinct route and run pairs of the board's current view and bolds the nodes with the
// matching keys. It gives up without marks when there is no board or its recordset is not open.
void FenAideRepartition::HighlightRoutesCourses(QString strFiltre)
{
    for (QTreeWidgetItem* item : std::as_const(nodes_)) {
        QFont f = item->font(0);
        f.setBold(false);
        item->setFont(0, f);
    }
    const int mode = services::mainwindow::ModeAffichage();
    if (!services::isBoardView(mode)) return;   // the users window is in front: the marks stay
    BoardDispatch* board = BoardDispatch::onBoard();
    db::Recordset* rs = board ? board->view() : nullptr;
    if (!rs || !rs->isOpen()) return;
    // A view that refuses the filter keeps plain marks.
    services::ignoringFailure([&] {
        // The filter goes on a copy, not on the recordset the board's view is using.
        auto copy = rs->clone();
        // The view's own filter is taken without its route part. Otherwise a click on one route
        // would narrow the rows to it and the other routes in use would lose their marks.
        if (strFiltre.isEmpty()) strFiltre = viewFilter(board->mode());
        if (!strFiltre.isEmpty()) copy->setFilter(strFiltre);
        auto bold = [this](const QString& key) {
            // A route or run that is not shown has no node, so its key is passed over.
            if (QTreeWidgetItem* item = node(key)) {
                QFont f = item->font(0);
                f.setBold(true);
                item->setFont(0, f);
            }
        };
        QSet<QString> seen;
        for (const QList<db::Value>& r : copy->getRows({QStringLiteral("Route"), QStringLiteral("Course")})) {
            const QString route = r[0].isNull() ? QString() : r[0].toText();
            const QString course = r[1].isNull() ? QString() : r[1].toText();
            // The line break keeps pairs apart that would read alike when joined: route "1" with
            // run "23" and route "12" with run "3" would both be "123".
            const QString pair = route + u'\n' + course;
            if (seen.contains(pair)) continue;
            seen.insert(pair);
            // Without a route there is no run node to look for, so the row counts as undispatched
            // whatever its run.
            if (r[0].isNull()) {
                bold(QStringLiteral("N"));
                continue;
            }
            bold(u'R' + route);
            // A row with a route but no run marks two nodes: its route and "N". With route 12 and
            // run 5 the marks go to "R12" and "C5R12".
            bold(r[1].isNull() ? QStringLiteral("N") : u'C' + course + u'R' + route);
        }
    });
}

// ---------------------------------------------------------------- drag and drop of board rows

void FenAideRepartition::setDropTarget(QTreeWidgetItem* item)
{
    // The old target gets its default background back before the new one is coloured, so one node
    // at most is highlighted. A null item just clears the highlight.
    if (dropTarget_) dropTarget_->setBackground(0, QBrush());
    dropTarget_ = item;
    if (item) item->setBackground(0, palette().highlight().color().lighter(150));
}

// Follows the pointer during a drag and keeps three things in step: the drag picture,
// ModeDragGrille and the highlighted target. Leaving the tree and hovering over its empty area
// have the same result: picture 7020, mode 0 and no target.
void FenAideRepartition::TreeRoutes_DragOver(QPoint pos, int state)
{
    BoardDispatch* board = BoardDispatch::onBoard();
    auto picture = [&](int resource) {
        // Without a board the picture is left alone, but the target is still followed.
        if (board) board->grid().setDragPicture(BoardDispatch::dragPicture(resource));
    };
    if (state == 1) {
        picture(7020);
        listState().ModeDragGrille = 0;
        setDropTarget(nullptr);
        return;
    }
    QTreeWidgetItem* item = TreeRoutes->itemAt(pos);
    if (!item) {
        picture(7020);
        listState().ModeDragGrille = 0;
        setDropTarget(nullptr);
        return;
    }
    picture(7000);
    // Mode 5 marks a hover over a node; in ajusteOrdres it leaves the orders unchanged.
    listState().ModeDragGrille = 5;
    // Within the top 5 pixels the target becomes the node above, and scrollToItem below brings it
    // into view. Holding the pointer there thus walks up the list one node per move event.
    if (pos.y() < kTopEdge) {
        QTreeWidgetItem* parent = item->parent();
        const int index = parent ? parent->indexOfChild(item) : TreeRoutes->indexOfTopLevelItem(item);
        // Position 0 has no previous sibling: a first run then falls back to its route, and the
        // first top-level node stays the target itself.
        QTreeWidgetItem* previous = index > 0 ? (parent ? parent->child(index - 1) : TreeRoutes->topLevelItem(index - 1))
                                              : nullptr;
        // The node above a route is the last run of the route before it, if that one has runs.
        // Over route B, with route A holding runs 1 and 2, the target is run 2, and scrolling to
        // it expands A if it was folded.
        if (previous) item = previous->childCount() > 0 ? previous->child(previous->childCount() - 1) : previous;
        else if (parent) item = parent;
    }
    setDropTarget(item);
    TreeRoutes->scrollToItem(item);
}

void FenAideRepartition::TreeRoutes_DragDrop()
{
    // Copied first, because setDropTarget clears the member along with the highlight.
    QTreeWidgetItem* target = dropTarget_;
    setDropTarget(nullptr);
    BoardDispatch* board = BoardDispatch::onBoard();
    const QString key = keyOf(target);
    if (!target || !board || key == QLatin1String("T")) return;
    RcsChange c;
    if (key == QLatin1String("N")) {
        // A drop on "N" takes the dispatch off the rows: route, run, both orders and the time get
        // their null codes.
        c.strRoute = c.strCourse = kCodeNull;
        c.intEmbarque = c.intDebarque = kOrdreNull;
        c.heureRep = HeureRep::nulle();
    } else {
        c.strRoute = routeOf(target);
        // On a route node this is an empty string, since courseOf answers for run nodes.
        c.strCourse = courseOf(target);
        c.intEmbarque = c.intDebarque = kOrdreZeroSiNull;
        c.heureRep = HeureRep::departSiVide();
    }
    board->UpdateBookmarksRCS(c);
    // Reset after the update, which therefore still runs with the mode set by the hover.
    listState().ModeDragGrille = 0;
}

// Button 2 is the right one, as mapped by mouseReleaseEvent. The tool chosen in the menu comes
// back through ActiveBar_ToolClick and acts on the tree's current node.
void FenAideRepartition::TreeRoutes_MouseUp(int button)
{
    if (button == 2) ActiveBar->popupMenu(QStringLiteral("popAssistantRep"));
}

// ---------------------------------------------------------------- tools

void FenAideRepartition::ActiveBar_ToolClick(const QString& tool)
{
    if (tool == QLatin1String("btnCacher")) Cacher();
    else if (tool == QLatin1String("btnAfficher")) Afficher();
}

// Turns off the display flag of the current route or run and rebuilds the tree. "T" and "N" stand
// for no record, so they are refused. Changing the flag asks for the modify right on top of the
// access right that is enough for Afficher.
void FenAideRepartition::Cacher()
{
    QTreeWidgetItem* item = TreeRoutes->currentItem();
    const QString key = keyOf(item);
    if (!item || key == QLatin1String("T") || key == QLatin1String("N")) return;
    if (!operatorAllows({services::Right::AccesOptions, services::Right::AccesOptionsModifier})) return;
    services::ErrorTrap trap(QStringLiteral("Problème lors de la mise à jour de l'affichage."), 0);
    trap.step([&] {
        if (key.startsWith(u'R')) {
            db::Recordset& routes = opened("QueryRoutes");
            if (routes.recordCount() == 0) return;
            // The shared recordset may stand on another row, so the search is started from the
            // first one.
            routes.moveFirst();
            // Leaves the step, and so skips the rebuild below: with no row found nothing was
            // written.
            if (!routes.find(QStringLiteral("NuméroRoute = ") + db::quoteCriterionText(routeOf(item)))) return;
            services::RouteDisplayWriter(catalogue().VelmoranJet4()).write(routes, {routes.bookmark()}, false);
        } else {
            // A run is identified by route and code together, so a filter on both fields is used
            // where a route needs a single-field search.
            db::Recordset& courses = opened("QueryCourses");
            courses.setFilter(QStringLiteral("CodeRoute = ") + db::quoteCriterionText(routeOf(item)) +
                              QStringLiteral(" And CodeCourse = ") + db::quoteCriterionText(courseOf(item)));
            // Remembered before the filter goes, because without it the recordset has a current
            // row even if the run was not found. The filter is cleared in both cases, as the
            // recordset is shared.
            const bool there = courses.hasCurrentRow();
            if (there) services::RouteDisplayWriter(catalogue().VelmoranJet4()).write(courses, {courses.bookmark()}, false);
            courses.clearFilter();
            if (!there) return;
        }
        // Deletes the node that item points to, so nothing may use item after this.
        RefreshRoutesCourses();
    });
}

// Places the shared recordset on the node's record, then opens the options on the matching tab: 4
// for a route, 5 for a run. A record that is not found leaves the recordset on its first row.
void FenAideRepartition::Afficher()
{
    QTreeWidgetItem* item = TreeRoutes->currentItem();
    const QString key = keyOf(item);
    if (!item || key == QLatin1String("T") || key == QLatin1String("N")) return;
    if (!operatorAllows({services::Right::AccesOptions})) return;
    int tab = 4;
    services::ErrorTrap trap(QStringLiteral("Problème lors de l'affichage des options."), 0);
    trap.step([&] {
        if (key.startsWith(u'R')) {
            db::Recordset& routes = opened("QueryRoutes");
            if (routes.recordCount() == 0) return;
            routes.moveFirst();
            if (!routes.find(QStringLiteral("NuméroRoute = ") + db::quoteCriterionText(routeOf(item))))
                routes.moveFirst();
        } else {
            tab = 5;
            db::Recordset& courses = opened("QueryCourses");
            courses.setFilter(QStringLiteral("CodeRoute = ") + db::quoteCriterionText(routeOf(item)) +
                              QStringLiteral(" And CodeCourse = ") + db::quoteCriterionText(courseOf(item)));
            // The bookmark is taken while the filter isolates the run and put back once the filter
            // is cleared, so the options get the full list standing on that run. A null bookmark
            // means the run was not found.
            const db::Bookmark run = courses.hasCurrentRow() ? courses.bookmark() : db::Bookmark();
            courses.clearFilter();
            if (!run.isNull()) courses.setBookmark(run);
            else if (courses.recordCount() > 0) courses.moveFirst();
        }
    });
    // The return for an empty route list leaves the step, not the method, so control still comes
    // to this test.
    if (!trap.leaving()) CallOuts::call(m::FenOptions::Show, tab);
}

// ---------------------------------------------------------------- registration

void installFenAideRepartition()
{
    using services::Forms;
    CallOuts::setForm(QStringLiteral("FenAssistant"), []() -> QWidget* { return &Forms::load<FenAideRepartition>(); });
    // Wraps a method as a call-out that acts on the assistant if it is already loaded and does
    // nothing otherwise; find does not create it, unlike the load above. The body is a plain
    // function pointer, so the lambdas passed in cannot capture anything.
    auto onAssistant = [](void (*body)(FenAideRepartition&)) {
        return [body](int) {
            if (auto* f = Forms::find<FenAideRepartition>()) body(*f);
        };
    };
    CallOuts::set(m::FenAideRepartition::AfficheTous, onAssistant([](FenAideRepartition& f) { f.AfficheTous(); }));
    CallOuts::set(m::FenAideRepartition::RefreshRoutesCourses,
                  onAssistant([](FenAideRepartition& f) { f.RefreshRoutesCourses(); }));
    // Called this way, the method gets its default empty filter and falls back on the view's own.
    CallOuts::set(m::FenAideRepartition::HighlightRoutesCourses,
                  onAssistant([](FenAideRepartition& f) { f.HighlightRoutesCourses(); }));
}

} // namespace dispatch
