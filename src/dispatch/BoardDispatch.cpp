/*
 * Turns the grid's keys, clicks and drags into dispatch writes on the selected trips. A write path
 * fills an RcsChange, checks the operator's right, lets RcsWriter work inside writeAll's
 * transaction and passes the resulting Written on to refreshAfter or flagViews. Batches make their
 * rows current one after another, so bookmarks needed later are taken beforehand and put back at
 * the end. The modifier state, the digits typed so far and the drag mode live in the shared
 * listState(), where the key, drag and drop handlers find what earlier events left.
 */
#include "dispatch/BoardDispatch.h"

#include "dispatch/AutoDispatch.h"
#include "dispatch/DispatchKeys.h"
#include "dispatch/FenRCS.h"
#include "data/VelmoranData.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Tool.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "services/BoardLink.h"
#include "services/CallOuts.h"
#include "services/CurrentOperator.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/ListState.h"
#include "services/ListViews.h"
#include "services/MainWindowLink.h"
#include "services/RequeryFlags.h"

#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QPainter>
#include <QPolygon>
#include <QScopedValueRollback>
#include <cmath>

namespace dispatch {

using services::CallOuts;
using services::listState;
namespace m = services::members;
namespace views = services::views;

namespace {

const QString kTitreRCS = QStringLiteral("Problème lors de la mise-à-jour du RCS.");
const QString kTitreMultiple = QStringLiteral("Problème lors de la mise-à-jour de multiple RCS.");
const QString kTitreAuto = QStringLiteral("Problème lors de l'auto répartition.");
const QString kTitreDeplacement = QStringLiteral("Problème lors du déplacement des réservations.");

db::Connection& connection() { return data::VelmoranData::instance().VelmoranJet4(); }

// Runs a handler's body; a failure is reported without ending anything more than the handler.
void trapped(const QString& title, const std::function<void()>& body)
{
    services::ErrorTrap trap(title, 0);
    trap.step(body);
}

} // namespace

void flagViews(const Written& w, int current)
{
    // Flags are only raised here, never lowered. With ReservationReg current and regular rows
    // written, RequeryRetraitsReg and RequeryReservationDate become true while
    // RequeryReservationReg keeps its value.
    auto flag = [current](int view, bool& f) {
        if (view != current || view == views::ReservationDate) f = true;
    };
    using namespace services;
    if (w.regular) {
        flag(views::ReservationReg, RequeryReservationReg);
        flag(views::RetraitsReg, RequeryRetraitsReg);
        flag(views::ReservationDate, RequeryReservationDate);
    }
    if (w.modification) {
        flag(views::ModiReg, RequeryModiReg);
        flag(views::ReservationDate, RequeryReservationDate);
    }
    if (w.occasional) {
        flag(views::ReservationOcc, RequeryReservationOcc);
        flag(views::ReservationDate, RequeryReservationDate);
    }
    if (w.trips) flag(views::TranspEff, RequeryTranspEff);
    if (w.dayRows) flag(views::ReservationDate, RequeryReservationDate);
}

// The grid is the QObject parent, so it owns this object and destroys it; grid_ therefore stays
// valid for as long as the handlers can be called.
BoardDispatch::BoardDispatch(grid::DataGrid& grid) : QObject(&grid), grid_(grid)
{
    // of() finds the object again by this name. If the two strings differed, each call would make
    // another BoardDispatch and every event would be handled several times.
    setObjectName(QStringLiteral("BoardDispatch"));
    grid.setRowDragEnabled(true);
    grid.setDragFromAnyRow(true);   // dragStart puts an unselected row in place of the selection
    connect(&grid, &grid::DataGrid::dblClick, this, [this] { AfficheRepartition(); });
    connect(&grid, &grid::DataGrid::keyDown, this, [this](int& key, int shift) { keyDown(key, shift); });
    connect(&grid, &grid::DataGrid::keyPress, this, [this](int& character) {
        // The character was for the dialog: the grid does not search it and move off the row.
        if (opensDialog(character)) {
            keyPress(character);
            character = 0;
        }
    });
    connect(&grid, &grid::DataGrid::mouseUp, this, [this](int button, int, double, double) { mouseUp(button); });
    connect(&grid, &grid::DataGrid::rowDragStart, this,
            [this](int, const QVariant& b, int, int& cancel) { dragStart(db::Bookmark::fromVariant(b), cancel); });
    connect(&grid, &grid::DataGrid::rowDragOver, this, [this](const QVariant& b, double x, double y, int state, int&) {
        dragOver(db::Bookmark::fromVariant(b), x, y, state);
    });
    connect(&grid, &grid::DataGrid::rowDragKeys, this, [this](int shift) { AjusteEtatClavier(shift); });
    connect(&grid, &grid::DataGrid::rowDrop, this,
            [this](const QVariant& b, double, double) { dragDrop(db::Bookmark::fromVariant(b)); });
}

BoardDispatch& BoardDispatch::of(grid::DataGrid& grid)
{
    if (auto* d = grid.findChild<BoardDispatch*>(QStringLiteral("BoardDispatch"), Qt::FindDirectChildrenOnly)) return *d;
    return *new BoardDispatch(grid);
}

BoardDispatch* BoardDispatch::onBoard()
{
    grid::DataGrid* g = services::BoardAccess().grid();
    return g ? &of(*g) : nullptr;
}

// A grid showing something other than a board view gives 0, which dragStart and the dialog's
// openers take as a reason to do nothing.
int BoardDispatch::mode() const
{
    const int view = services::viewOfCommand(grid_.dataMember());
    return services::isBoardView(view) ? view : 0;
}
db::Recordset* BoardDispatch::view() const { return grid_.recordset(); }
bool BoardDispatch::hasCurrentRow() const
{
    db::Recordset* rs = view();
    return rs && rs->isOpen() && rs->hasCurrentRow();
}

// Stops at the first right that is missing, so the operator sees one message even when several are
// lacking. An empty list is allowed.
bool operatorAllows(std::initializer_list<services::Right> rights)
{
    for (services::Right r : rights)
        if (!services::currentOperator().allows(r)) {
            ui::Prompt::message(QStringLiteral("Accès de l'opérateur"),
                                QStringLiteral("Accès refusé: Vous n'avez pas la permission!"), ui::Buttons::Ok,
                                ui::Icon::Warning);
            return false;
        }
    return true;
}

bool BoardDispatch::permitted() const { return operatorAllows({services::Right::AccesReservationModifier}); }

Written BoardDispatch::writeAll(const QString& title, const std::function<void(RcsWriter&)>& body)
{
    Written written;
    services::ErrorTrap trap(title, 0);
    trap.step([&] {
        // Cleared inside the step, so a step that runs again does not start from the result of an
        // earlier run.
        written = {};
        RcsWriter writer(connection());
        // The transaction spans the whole body: the rows of a batch are committed together, and an
        // exception in the body skips the commit.
        db::Transaction t(connection());
        body(writer);
        t.commit();
        // Taken only after the commit, so a failure on the way leaves the result empty and
        // refreshAfter then has nothing to do.
        written = writer.written();
    });
    if (trap.failed() && trap.leaving()) return {};
    return written;
}

// Gives a null bookmark for a null or unknown row and for the last one: with 5 rows, position 4
// gives 4 + 1 < 5, which is false.
db::Bookmark BoardDispatch::nextOf(const db::Bookmark& row) const
{
    db::Recordset* rs = view();
    if (!rs || row.isNull() || !rs->contains(row)) return {};
    const int at = rs->rowOf(row);
    return at + 1 < rs->recordCount() ? rs->bookmarkAt(at + 1) : db::Bookmark();
}

// Brings the board up to date after a write. `next` has to be found by the caller before the
// requery, because the redisplay may reorder the rows or drop some; that is also why each bookmark
// is tested with contains before use.
void BoardDispatch::refreshAfter(const Written& written, bool allerSuivant, const db::Bookmark& next)
{
    if (written.rows == 0) return;
    const int current = mode();
    // Read before AfficheGrilleVisuaRep, which redisplays the grid and may move the current row.
    const db::Bookmark here = grid_.Bookmark();
    flagViews(written, current);
    if (current == views::ReservationDate) CallOuts::call(m::FenReservation::AfficheGrilleVisuaRep);
    // Failing to reach a row must not stop the two calls below, which redo the colours and the
    // highlights.
    services::ignoringFailure([&] {
        if (allerSuivant && !next.isNull() && view() && view()->contains(next)) {
            grid_.selBookmarks().clear();   // the next OK must not write the earlier rows again
            grid_.setBookmark(next);
            grid_.selBookmarks().add(next);
        } else if (current == views::ReservationDate && !here.isNull() && view() && view()->contains(here)) {
            grid_.setBookmark(here);
        }
    });
    CallOuts::call(m::FenReservation::AjusteCouleursTri, 1);
    CallOuts::call(m::FenAideRepartition::HighlightRoutesCourses);
}

// Scrolls so that the current row stands about mid-height. With a viewport of 270 and rows of 30,
// 9 rows show and 4.5 rounds to 4, so row 20 puts row 16 at the top. Row 3 would need row -1 at
// the top, so the method returns without scrolling or selecting.
void BoardDispatch::centreCurrentRow(bool select)
{
    const int row = grid_.currentRowIndex();
    if (row < 0) return;
    // The lower bound of 1, here and on the next line, avoids a division by zero and a count of no
    // rows.
    const int height = qMax(1, grid_.verticalHeader()->defaultSectionSize());
    const int shown = qMax(1, grid_.viewport()->height() / height);
    const int n = int(std::nearbyint(shown / 2.0));   // a half goes to the even number
    if (row - n < 0) return;
    QCoreApplication::processEvents();
    // Read after processEvents, as the events just handled may have changed the current row.
    const db::Bookmark here = grid_.Bookmark();
    grid_.scrollTo(grid_.model()->index(row - n, 0), QAbstractItemView::PositionAtTop);
    if (here.isNull()) return;
    grid_.setBookmark(here);
    if (select) grid_.selBookmarks().add(here);
}

// ---------------------------------------------------------------- writes

void BoardDispatch::UpdateRCS(bool RefreshDB, const RcsChange& change)
{
    // The empty change is tested first, so a command with nothing to write shows no refusal
    // message.
    if (change.writesNothing() || !permitted()) return;
    db::Recordset* rs = view();
    if (!rs) return;
    const int v = mode();
    // Found before the write, while the recordset still has the order the operator sees.
    const db::Bookmark next = change.allerSuivant && hasCurrentRow() ? nextOf(grid_.Bookmark()) : db::Bookmark();
    const Written w = writeAll(v == 8 ? QStringLiteral("Problème lors de la mise-à-jour du RCS (répartition).") : kTitreRCS,
                               [&](RcsWriter& writer) { writer.UpdateRCS(*rs, v, change); });
    // Without RefreshDB the views are only flagged: the grid is not redisplayed and the current
    // row is not moved.
    if (RefreshDB) refreshAfter(w, change.allerSuivant, next);
    else flagViews(w, v);
}

// Writes one change to all the selected rows in a single transaction. An empty change means a
// drop: the values then come from the current row, which dragOver and dragDrop have set to the
// target.
void BoardDispatch::UpdateBookmarksRCS(RcsChange c)
{
    grid::SelBookmarks& sel = grid_.selBookmarks();
    // With nothing selected the current row stands in, and it joins the selection so that the loop
    // below finds it.
    if (sel.count() == 0 && hasCurrentRow()) sel.add(grid_.Bookmark());
    if (sel.count() == 0 || !hasCurrentRow()) return;
    if (!permitted()) return;
    db::Recordset& rs = *view();
    // The target's values have to be read now, because the loop makes other rows current and `rs`
    // would then give theirs.
    if (c.writesNothing()) {
        // A drop: route, run and orders of the target row.
        const db::Value route = rs.value(QStringLiteral("Route")), course = rs.value(QStringLiteral("Course"));
        const db::Value emb = rs.value(QStringLiteral("Embarque")), deb = rs.value(QStringLiteral("Debarque"));
        c.strRoute = route.isNull() ? QString() : route.toText();
        c.strCourse = course.isNull() ? QString() : course.toText();
        // A null order becomes kOrdreZeroSiNull rather than a number, so ajusteOrdres does not
        // take it for an order to count up from.
        c.intEmbarque = emb.isNull() ? kOrdreZeroSiNull : int(emb.toLong());
        c.intDebarque = deb.isNull() ? kOrdreZeroSiNull : int(deb.toLong());
    }
    // The drag mode decides how the target's orders carry over. In mode 2 a target with Embarque 4
    // gives the dropped rows 5, and their Debarque becomes kOrdreZeroSiNull.
    ajusteOrdres(listState().ModeDragGrille, c.intEmbarque, c.intDebarque);
    const db::Bookmark last = sel.item(sel.count() - 1);
    if (last.isNull()) return;
    const int v = mode();
    QList<db::Bookmark> kept;
    db::Bookmark next;
    const Written w = writeAll(kTitreMultiple, [&](RcsWriter& writer) {
        // Emptied at the start of the step for the same reason as in writeAll: a repeated run must
        // not list rows twice.
        kept.clear();
        const int count = sel.count();
        // Two limits, because making a row current may change the selection: the first count keeps
        // out rows added meanwhile, the live count keeps the index within a list that has shrunk.
        for (int i = 0; i < count && i < sel.count(); ++i) {
            const db::Bookmark b = sel.item(i);
            grid_.setBookmark(b);
            kept << b;
            // The row after the last selected one is noted here, before the requery can change the
            // order.
            if (b == last && c.allerSuivant) next = nextOf(b);
            writer.UpdateRCS(rs, v, c);
        }
    });
    QCoreApplication::processEvents();
    refreshAfter(w, c.allerSuivant, next);
    // When moving on, refreshAfter has already cleared the selection and chosen the next row, so
    // putting the old rows back would undo that. Otherwise the written rows that are still in the
    // view are selected again.
    if (!c.allerSuivant) {
        for (const db::Bookmark& b : kept)
            if (view()->contains(b)) sel.add(b);
        if (v == 8 && view()->contains(last)) grid_.setBookmark(last);
    }
    centreCurrentRow(true);
}

// Writes the two orders to the selected rows and leaves route and run alone. Callers pass
// kOrdreInchange for the order that must stay: a typed Embarque of 12 arrives as (12,
// kOrdreInchange).
void BoardDispatch::UpdateBookmarksSeq(int intEmbarque, int intDebarque)
{
    RcsChange c;
    c.intEmbarque = intEmbarque;
    c.intDebarque = intDebarque;
    grid::SelBookmarks& sel = grid_.selBookmarks();
    // With no selection the one-row path does the job, with its own right check, transaction and
    // refresh.
    if (sel.count() == 0) {
        if (hasCurrentRow()) UpdateRCS(true, c);
        return;
    }
    const db::Bookmark last = sel.item(sel.count() - 1);
    if (last.isNull() || !view() || !permitted()) return;
    db::Recordset& rs = *view();
    const int v = mode();
    QList<db::Bookmark> kept;
    const Written w = writeAll(kTitreMultiple, [&](RcsWriter& writer) {
        kept.clear();
        for (const db::Bookmark& b : sel.items()) {
            grid_.setBookmark(b);
            kept << b;
            writer.UpdateRCS(rs, v, c);
        }
    });
    refreshAfter(w, false, {});
    // The redisplay may have emptied the selection. Adding the rows again lets the operator press
    // plus or minus several times on the same trips.
    for (const db::Bookmark& b : kept)
        if (view()->contains(b)) sel.add(b);
    if (v == 8 && view()->contains(last)) grid_.setBookmark(last);
    centreCurrentRow(false);
}

namespace {

Trip tripOf(const db::Recordset& rs)
{
    // A field absent from the current view reads as empty text, which changeFor treats as no
    // sector, no municipality or no route.
    auto text = [&](const char* field) {
        const int i = rs.fieldIndex(QString::fromUtf8(field));
        return i < 0 ? QString() : rs.value(i).toText();
    };
    Trip t{text("SecteurDepart"), text("MunicipaliteDepart"), text("Route"), {}};
    const db::Value depart = rs.value(QStringLiteral("HeureDepart"));
    // A null hour leaves the QTime invalid, and changeFor then looks for no run.
    if (!depart.isNull()) t.HeureDepart = depart.toTime();
    return t;
}

} // namespace

void BoardDispatch::AutoRep(int TypeRep, bool RefreshDB)
{
    if (!hasCurrentRow()) return;
    std::optional<RcsChange> change;
    // The rule is built for this one call, so it reads the tables as they are now. A failure
    // leaves `change` empty and nothing is written.
    trapped(kTitreAuto, [&] { change = AutoDispatch(connection()).changeFor(TypeRep, tripOf(*view())); });
    if (change) UpdateRCS(RefreshDB, *change);
}

void BoardDispatch::AutoRepBookmarks(int TypeRep)
{
    if (!view() || !permitted()) return;
    // The rows are made current one by one to be written: the detail band follows once, at the end.
    const grid::DataGrid::RowChangeHold hold(grid_);
    grid::SelBookmarks& sel = grid_.selBookmarks();
    if (sel.count() == 0) {
        AutoRep(TypeRep, true);
        return;
    }
    db::Recordset& rs = *view();
    const int v = mode();
    const Written w = writeAll(kTitreAuto, [&](RcsWriter& writer) {
        // One rule serves the whole batch: the tables are read once and all the rows are judged by
        // the same routes and runs.
        const AutoDispatch rule(connection());
        for (const db::Bookmark& b : sel.items()) {
            grid_.setBookmark(b);
            // A row for which the rule finds nothing is passed over, without stopping the batch.
            if (const std::optional<RcsChange> change = rule.changeFor(TypeRep, tripOf(rs)))
                writer.UpdateRCS(rs, v, *change);
        }
    });
    // Once after the batch, whenever a row was written, whatever the last row got.
    refreshAfter(w, false, {});
}

// ---------------------------------------------------------------- the dialog

void BoardDispatch::openDialog()
{
    // One dialog at a time: a key or a double click that reaches the grid while one
    // is open (a keystroke the dialog sends itself, before it has the keyboard) opens no other.
    if (dialogOpen_) return;
    // Goes back to false on every way out, an exception included; a flag left at true would keep
    // the grid from opening any dialog again.
    const QScopedValueRollback<bool> open(dialogOpen_, true);
    // This view has its own editor, shown through the call-out, so FenRCS is not built for it.
    if (mode() == views::TranspEff) {
        CallOuts::call(m::FenRepartition::Show);
        return;
    }
    FenRCS dialog(*this, grid_.window());
    ui::Prompt::runModal(dialog);
    grid_.setFocus();
}

void BoardDispatch::AfficheRepartition()
{
    // ToucheRCS is shared, so it is cleared here; otherwise a double click would open the dialog
    // with the character of an earlier key press.
    listState().ToucheRCS.clear();
    const int v = mode();
    if (!hasCurrentRow() || v == 6 || v == 0) return;
    if (!permitted()) return;
    // In view 9 the hour mode is left as it stands; in the other views a normal opening turns it
    // off, since AfficheHeureRepartition may have left it on.
    if (v != 9) listState().ModeHeureRCS = false;
    trapped(QStringLiteral("Erreur lors de l'initialisation de la fenêtre."), [&] { openDialog(); });
}

void BoardDispatch::AfficheHeureRepartition()
{
    listState().ToucheRCS = QStringLiteral("HEURE");
    const int v = mode();
    // Refuses view 9 as well, unlike the other two openers.
    if (!hasCurrentRow() || v == 6 || v == 9 || v == 0) return;
    if (!permitted()) return;
    listState().ModeHeureRCS = true;
    openDialog();
}

void BoardDispatch::ouvreEditeur(const QString& touche)
{
    // Holds the character that opened the dialog, or an empty string when Enter did.
    listState().ToucheRCS = touche;
    const int v = mode();
    if (!hasCurrentRow() || v == 6 || v == 0) return;
    if (!permitted()) return;
    if (v != 9) listState().ModeHeureRCS = false;
    openDialog();
}

// ---------------------------------------------------------------- keys and drag state

void BoardDispatch::AjusteEtatClavier(int Shift)
{
    // Follows the modifiers and writes a typed order when they are released. Example: Ctrl down
    // (mask 2) resets NoDebarqueSaisi to -1 and sets state 4; keyDown turns the digits 1 and 2
    // into 12; Ctrl up (mask 0) finds the earlier state 4 and calls
    // UpdateBookmarksSeq(kOrdreInchange, 12). Alt does the same for NoEmbarqueSaisi through state
    // 2.
    services::ListState& s = listState();
    // Reset only when coming from no modifier, so a repeated event for a key still held does not
    // wipe the digits already typed.
    if (s.EtatClavier == 0) {
        if (Shift == 2) s.NoDebarqueSaisi = -1;
        if (Shift == 4) s.NoEmbarqueSaisi = -1;
    }
    const int before = s.EtatClavier;
    // Copied first, because both fields go back to -1 two lines below, before the numbers are
    // used.
    const short emb = s.NoEmbarqueSaisi, deb = s.NoDebarqueSaisi;
    s.EtatClavier = etatClavier(Shift);
    if (s.EtatClavier == 0) s.NoEmbarqueSaisi = s.NoDebarqueSaisi = -1;
    // The typed number goes to the selected rows once every modifier is released.
    if (Shift == 0) {
        // A value of -1 means no digit was typed: pressing and releasing a modifier alone writes
        // nothing.
        if (before == 4 && deb != -1) UpdateBookmarksSeq(kOrdreInchange, deb);
        else if (before == 2 && emb != -1) UpdateBookmarksSeq(emb, kOrdreInchange);
    }
    // Mode 0 means that no drag is over the grid, so there is no picture to change.
    if (s.ModeDragGrille != 0) AjusteDragIconGrille();
}

void BoardDispatch::AjusteDragIconGrille()
{
    services::ListState& s = listState();
    // Without a modifier this is mode 2 and picture 7002; holding Ctrl (state 4) gives mode 4 and
    // picture 7012.
    const int wanted = modeDrag(s.EtatClavier);
    // Mode 2 sets its picture each time; the others only on a change. After a drag has left the
    // grid the mode is 0, which modeDrag never returns, so coming back always restores an arrow.
    if (wanted != 2 && s.ModeDragGrille == wanted) return;
    static const QHash<int, int> pictures{{1, 7001}, {2, 7002}, {3, 7011}, {4, 7012}};
    setPicture(pictures.value(wanted));
    s.ModeDragGrille = wanted;
}

void BoardDispatch::setPicture(int resource) { grid_.setDragPicture(dragPicture(resource)); }

QPixmap BoardDispatch::dragPicture(int resource)
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 1));
    if (resource == 7020) {   // no entry
        g.setBrush(QColor(200, 30, 30));
        g.drawEllipse(QRect(4, 4, 24, 24));
        g.fillRect(QRect(9, 14, 14, 4), Qt::white);
        return p;
    }
    // The arrow points right for 7011 and 7012, the pictures of modes 3 and 4, and left for the
    // rest. The sign below it is "=" for modes 1 and 3, which keep the target's order, and "+" for
    // modes 2 and 4, which add one.
    const bool right = resource == 7011 || resource == 7012;
    QPolygon arrow;
    if (right) arrow << QPoint(30, 10) << QPoint(20, 2) << QPoint(20, 7) << QPoint(2, 7) << QPoint(2, 13) << QPoint(20, 13) << QPoint(20, 18);
    else arrow << QPoint(2, 10) << QPoint(12, 2) << QPoint(12, 7) << QPoint(30, 7) << QPoint(30, 13) << QPoint(12, 13) << QPoint(12, 18);
    g.setBrush(resource == 7000 ? QColor(250, 250, 250) : QColor(255, 220, 90));
    g.drawPolygon(arrow);
    QString mark;
    if (resource == 7001 || resource == 7011) mark = QStringLiteral("=");
    if (resource == 7002 || resource == 7012) mark = QStringLiteral("+");
    if (!mark.isEmpty()) {
        QFont f = g.font();
        f.setBold(true);
        f.setPixelSize(14);
        g.setFont(f);
        g.drawText(QRect(0, 18, 32, 14), Qt::AlignCenter, mark);
    }
    return p;
}

// ---------------------------------------------------------------- grid events

void BoardDispatch::dragStart(const db::Bookmark& row, int& cancel)
{
    trapped(kTitreDeplacement, [&] {
        const int v = mode();
        // Setting cancel to 1 refuses the drag where no trip can be dispatched or no row lies
        // under the pointer.
        if (v == 6 || v == 0 || row.isNull()) {
            cancel = 1;
            return;
        }
        grid::SelBookmarks& sel = grid_.selBookmarks();
        // Dragging a row that is already selected takes the whole selection along.
        if (!sel.contains(row)) {
            // Removed from the end, so the indexes still to visit do not shift.
            for (int i = sel.count() - 1; i >= 0; --i) sel.remove(i);
            sel.add(row);
        }
    });
}

void BoardDispatch::dragOver(const db::Bookmark& row, double x, double y, int state)
{
    trapped(kTitreDeplacement, [&] {
        services::ListState& s = listState();
        if (state == 0) {   // entering only sets the picture; the moves that follow move the target
            AjusteDragIconGrille();
            return;
        }
        if (state == 1) {
            // The drag has left the grid: the current row goes back from the last target to the
            // first dragged row, and mode 0 keeps AjusteEtatClavier from replacing the no-entry
            // picture.
            if (grid_.selBookmarks().count() > 0) grid_.setBookmark(grid_.selBookmarks().item(0));
            setPicture(7020);
            s.ModeDragGrille = 0;
            return;
        }
        if (!row.isNull()) {
            // The row under the pointer becomes the current one; that is how the later drop knows
            // its target.
            grid_.setBookmark(row);
            return;
        }
        // Over the headers the grid scrolls up a row per event, out of the cells down.
        db::Recordset* rs = view();
        if (!rs || rs->recordCount() == 0 || !rs->hasCurrentRow()) return;
        const int area = grid_.PointAt(x, y);
        if (area == grid::DataGrid::AtColumnHeader || area == grid::DataGrid::AtGroupingArea) {
            rs->movePrevious();
            // Stepping before the first row leaves the recordset on no row, so it is brought back
            // to the first; the branch below does likewise at the end.
            if (rs->bof()) rs->moveFirst();
        } else if (area == grid::DataGrid::NotInCells) {
            rs->moveNext();
            if (rs->eof()) rs->moveLast();
        }
    });
}

void BoardDispatch::dragDrop(const db::Bookmark& row)
{
    trapped(kTitreDeplacement, [&] {
        // A drop outside the rows keeps the target that the last dragOver made current.
        if (!row.isNull() && view() && view()->contains(row)) grid_.setBookmark(row);
        const db::Bookmark target = grid_.Bookmark();
        // A drop on one of the dragged rows is given up, as the target would be copied onto
        // itself.
        if (target.isNull() || grid_.selBookmarks().contains(target)) {
            listState().ModeDragGrille = 0;
            return;
        }
        UpdateBookmarksRCS(RcsChange{});
        // Reset only after the write, because UpdateBookmarksRCS reads the mode to work out the
        // orders.
        listState().ModeDragGrille = 0;
    });
}

void BoardDispatch::keyDown(int& keyCode, int shift)
{
    const KeyAction a = keyAction(keyCode, shift);
    services::ListState& s = listState();
    trapped(kTitreDeplacement, [&] {
        db::Recordset* rs = view();
        switch (a.action) {
        case GridKey::Premier:
            if (rs && rs->isOpen() && rs->recordCount() > 0) rs->moveFirst();
            break;
        case GridKey::Dernier:
            if (rs && rs->isOpen() && rs->recordCount() > 0) rs->moveLast();
            break;
        case GridKey::Heure: AfficheHeureRepartition(); break;
        // The plus and minus keys pass a relative marker instead of a number, and write at once.
        case GridKey::EmbarquePlus: UpdateBookmarksSeq(kOrdrePlusUn, kOrdreInchange); break;
        case GridKey::EmbarqueMoins: UpdateBookmarksSeq(kOrdreMoinsUn, kOrdreInchange); break;
        case GridKey::DebarquePlus: UpdateBookmarksSeq(kOrdreInchange, kOrdrePlusUn); break;
        case GridKey::DebarqueMoins: UpdateBookmarksSeq(kOrdreInchange, kOrdreMoinsUn); break;
        // Digits are only gathered here; AjusteEtatClavier writes the number when the modifier is
        // released. A digit that would exceed the maximum is ignored.
        case GridKey::ChiffreEmbarque: ajouteChiffre(s.NoEmbarqueSaisi, a.digit); break;
        case GridKey::ChiffreDebarque: ajouteChiffre(s.NoDebarqueSaisi, a.digit); break;
        case GridKey::Entree: ouvreEditeur(QString()); break;
        case GridKey::None: break;
        }
    });
    // Enter has done its work: the grid does nothing more with it after the dialog.
    if (a.dropped || a.action == GridKey::Entree) keyCode = 0;
}

void BoardDispatch::keyPress(int character)
{
    // Tested here too, because the method is public and can be called without the filter of the
    // keyPress connection.
    if (!opensDialog(character)) return;
    trapped(kTitreDeplacement, [&] { ouvreEditeur(QString(QChar(character))); });
}

void BoardDispatch::mouseUp(int button)
{
    if (button != 2) return;
    commandbars::CommandBars* bars = services::mainwindow::ActiveBar();
    if (!bars) return;
    trapped(kTitreDeplacement, [&] {
        const QString marked = mode() == views::TranspEff ? QStringLiteral("btnModifier") : QStringLiteral("btnRépartition");
        // Both tools are visited, so the mark left by an earlier view is removed from the other
        // one; a tool missing from the bar is skipped.
        for (const QString& name : {QStringLiteral("btnModifier"), QStringLiteral("btnRépartition")})
            if (commandbars::Tool* t = bars->tool(name)) t->setMarked(name == marked);
        bars->popupMenu(QStringLiteral("popReservations"), QCursor::pos());
    });
}

} // namespace dispatch
