/*
 * Runs the reservation board, one grid shown through views 4 to 9, whose differences are read from
 * tables. The main window's checked view tool picks the view: AfficheGrilleVisuaRep reads it,
 * saves the position and date of the view being left, prepares the picker, sort and columns, then
 * lets ChangeGrilleVisuaRep reload and bind the rows. Requery flags, filters and typed order
 * numbers sit in the shared list state, while the dates of the two dated views are kept in the
 * board itself. Form_Load needs the grid, bars and hosted controls to exist already. Other code
 * reaches the board through the call-outs registered by installBoard and through the link set by
 * the constructor.
 */
#include "board/FenReservation.h"
#include "board/Install.h"

#include "services/MainWindowLink.h"
#include "data/VelmoranData.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/UpDown.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Prompt.h"
#include "platform/db/Clock.h"
#include "services/BoardLink.h"
#include "services/CallOuts.h"
#include "services/CurrentOperator.h"
#include "services/DateEntry.h"
#include "services/ErrorRoutine.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/ListState.h"
#include "services/ListViews.h"
#include "services/RuntimeError.h"
#include "services/StringTable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QToolBar>
#include <QSignalBlocker>
#include <QTabWidget>

namespace board {

using services::CallOuts;
using services::ErrorTrap;
using services::Forms;
using services::listState;
namespace m = services::members;
namespace views = services::views;

namespace {

// The picker gets this full range whenever no date of the Options row narrows it.
const QDate kWidestMin(1601, 1, 1);
const QDate kWidestMax(9999, 12, 31);
// reloadDatedView compares the value held under this parameter with the picker to know whether the
// date has changed.
const QString kDateParameter = QStringLiteral("TmpDateTransport");

data::VelmoranData& catalogue() { return data::VelmoranData::instance(); }

// Opens the recordset on first use, so a caller need not know whether Form_Load has already run.
db::Recordset& options()
{
    db::Recordset& rs = catalogue().rsQueryOptions();
    if (!rs.isOpen()) rs.open();
    return rs;
}

// The Options row made current; false when the table is empty.
bool optionsRow()
{
    db::Recordset& rs = options();
    // An empty table is ruled out first, because moveFirst would have no row to go to.
    if (rs.recordCount() == 0) return false;
    if (!rs.hasCurrentRow()) rs.moveFirst();
    return true;
}

// A date of the Options row; invalid when there is no row or the field is Null.
QDate optionDate(const char* field)
{
    // A default QDate is invalid, so callers test isValid() and choose their own substitute.
    if (!optionsRow()) return {};
    return options().value(QString::fromUtf8(field)).toDate();
}

// Builds the bars by walking one table in order. A null name adds an empty place to the current
// band, an empty name switches to the one-user band, and any other name defines a tool and its
// place. The bottom band is made by hand because its only tool holds the detail tabs.
commandbars::Definition barsDesign()
{
    using namespace commandbars;
    Definition d;
    d.texts.objectName = QStringLiteral("ActiveBar");
    d.texts.layoutFormat = QStringLiteral("Velmoran board bars");
    struct Design {
        const char* name;
        const char* caption;
        const char* help;
        bool checkable;
        ToolKind kind;
    };
    // The order of the entries is the order of the places in each band, and the entry with the
    // empty name decides which band a tool falls in.
    const Design tools[] = {
        {"dteTransports", "Date transports", "", false, ToolKind::FormHost},
        {"updDateTransports", "Date transports", "", false, ToolKind::FormHost},
        {nullptr, nullptr, nullptr, false, ToolKind::Button},
        {"btnTriJours", "Jours/Dates", "Mode de tri: Jour/date", false, ToolKind::Button},
        {"btnTriMatricule", "Matricule", "Mode de tri: Matricule", false, ToolKind::Button},
        {"btnTriNom", "Nom, Prénom", "Mode de tri: Nom, Prénom", false, ToolKind::Button},
        {"btnTriAutre", "Autre", "", false, ToolKind::Button},
        {"", nullptr, nullptr, false, ToolKind::Button},   // the one-user tools' band from here
        {"btn1Usager", "1 usager", "", true, ToolKind::Button},
        {"btnPrecedentUsager", "Usager précédent", "", false, ToolKind::Button},
        {"btnProchainUsager", "Prochain usager", "", false, ToolKind::Button},
        {nullptr, nullptr, nullptr, false, ToolKind::Button},
        {"btnInfos", "Infos On/Off", "", true, ToolKind::Button},
    };
    BandDef tri;
    tri.name = QStringLiteral("barTri");
    tri.caption = QStringLiteral("Tri Réservations");
    // The one-user tools have a band of their own, which goes to a second row when
    // the board is too narrow for both (fitTopBars): none of them hides behind "»".
    BandDef usager;
    usager.name = QStringLiteral("barUsager");
    usager.caption = QStringLiteral("Usager");
    BandDef* into = &tri;
    for (const Design& t : tools) {
        // The pointer is tested before it is read, so null names fall through to the next test.
        if (t.name && !*t.name) {
            into = &usager;
            continue;
        }
        if (!t.name) {
            into->places << PlaceDef{};
            continue;
        }
        ToolDef def;
        def.name = QString::fromUtf8(t.name);
        def.description = QString::fromUtf8(t.help);
        def.checkable = t.checkable;
        d.tools << def;
        into->places << PlaceDef{def.name, QString::fromUtf8(t.caption), t.kind, {}};
    }
    ToolDef tab;
    tab.name = QStringLiteral("tabInfos");
    d.tools << tab;
    BandDef infos;
    infos.name = QStringLiteral("barInfos");
    infos.caption = QStringLiteral("Informations complémentaires");
    infos.place = BandPlace::Bottom;
    infos.places << PlaceDef{QStringLiteral("tabInfos"), {}, ToolKind::FormHost, {}};
    // The bands are added only once filled: the list holds copies, and a place added to a local
    // band after this would be lost.
    d.bands << tri << usager << infos;
    return d;
}

// A missing tool raises error 424 instead of giving a null pointer, so calls belong inside a trap
// step.
commandbars::Tool& mainTool(commandbars::CommandBars& bars, const QString& name)
{
    commandbars::Tool* t = bars.tool(name);
    if (!t) throw services::AppError(424, QStringLiteral("Outil introuvable: ") + name);
    return *t;
}

// Shift mask of a key event (1 Shift, 2 Ctrl, 4 Alt), the key itself counted
// as down when pressed and up when released.
int shiftMask(const QKeyEvent& e)
{
    Qt::KeyboardModifiers mods = e.modifiers();
    const bool down = e.type() == QEvent::KeyPress;
    // The reported modifiers may not yet reflect the key that is itself moving, so its own bit is
    // forced. Pressing Ctrl alone gives 2; releasing Ctrl while Shift stays down gives 1.
    auto follow = [&](int key, Qt::KeyboardModifier mod) {
        if (e.key() == key) mods.setFlag(mod, down);
    };
    follow(Qt::Key_Shift, Qt::ShiftModifier);
    follow(Qt::Key_Control, Qt::ControlModifier);
    follow(Qt::Key_Alt, Qt::AltModifier);
    return (mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0) | (mods & Qt::AltModifier ? 4 : 0);
}

} // namespace

// Lets other code reach the board without depending on its class. It holds a plain reference, so
// it must not outlive the board, which owns it through link_ and withdraws it in its destructor.
class FenReservation::Link : public services::BoardLink {
public:
    explicit Link(FenReservation& w) : w_(w) {}
    grid::DataGrid* GrilleVisuaRep() override { return w_.GrilleVisuaRep; }
    int ModeAffichageReservations() const override { return w_.ModeAffichageReservations; }
    QDate CDateTransports() const override
    {
        // Gives an invalid date when there is no picker, so the caller has to test it.
        return w_.CDateTransports ? w_.CDateTransports->value().toDate() : QDate();
    }
    void SetViewDate(int view, QDate date) override { w_.SetViewDate(view, date); }

private:
    FenReservation& w_;
};

FenReservation::FenReservation()
{
    setObjectName(QStringLiteral("FenReservation"));
    setWindowTitle(QStringLiteral("Réservation"));
    setWindowState(Qt::WindowMaximized);

    ActiveBar = new commandbars::CommandBars(this, barsDesign());
    GrilleVisuaRep = new grid::DataGrid(this);
    GrilleVisuaRep->setObjectName(QStringLiteral("GrilleVisuaRep"));
    GrilleVisuaRep->setGroupingAreaVisible(true);
    buildColumns();

    // The picker, its up-down control and the tab widget have no parent yet; Form_Load hands them
    // to the bars as hosted controls.
    CDateTransports = new controls::DatePicker(nullptr, true);
    CDateTransports->setObjectName(QStringLiteral("CDateTransports"));
    CDateTransports->setFormat(controls::DatePicker::Format::Custom, QStringLiteral("dd-MM-yyyy"));
    updDateTransports = new controls::UpDown;
    updDateTransports->setObjectName(QStringLiteral("updDateTransports"));
    TabInfoSupp = new QTabWidget;
    TabInfoSupp->setObjectName(QStringLiteral("TabInfoSupp"));
    CMatricule = new QLineEdit(this);
    CMatricule->setObjectName(QStringLiteral("CMatricule"));
    CMatricule->hide();
    buildPanel();
    ActiveBar->tool(QStringLiteral("btnPrecedentUsager"))->setEnabled(false);
    ActiveBar->tool(QStringLiteral("btnProchainUsager"))->setEnabled(false);
    ActiveBar->tool(QStringLiteral("btnInfos"))->setChecked(true);   // the panel shows when the board opens

    connect(ActiveBar, &commandbars::CommandBars::toolClick, this, &FenReservation::ActiveBar_ToolClick);
    connect(ActiveBar, &commandbars::CommandBars::bandOpen, this, &FenReservation::ActiveBar_BandOpen);
    connect(ActiveBar, &commandbars::CommandBars::bandClose, this, &FenReservation::ActiveBar_BandClose);
    connect(ActiveBar, &commandbars::CommandBars::bandResize, this, &FenReservation::ActiveBar_BandResize);
    connect(GrilleVisuaRep, &grid::DataGrid::rowColChange, this, &FenReservation::GrilleVisuaRep_RowColChange);
    connect(GrilleVisuaRep, &grid::DataGrid::groupingChange, this, &FenReservation::GrilleVisuaRep_GroupingChange);
    GrilleVisuaRep->setCellStyleRequest([this](int state, int split, db::Bookmark b, int col, grid::GridStyle& style) {
        GrilleVisuaRep_CellStyleRequest(state, split, b, col, style);
    });

    // Both date controls lead to one handler. Form_Load starts by choosing view 4, which has no
    // date, so a change raised by its later steps is ignored there.
    connect(CDateTransports, &controls::DatePicker::change, this, &FenReservation::CDateTransports_Change);
    connect(updDateTransports, &controls::UpDown::change, this, &FenReservation::CDateTransports_Change);
    connect(CDateTransports, &controls::DatePicker::gotFocus, this, [this] { services::DateEntreeFocus(*CDateTransports); });
    connect(CDateTransports, &controls::DatePicker::keyDown, this,
            [this](int& key, int shift) { services::DateToucheEnfoncee(*CDateTransports, key, shift); });
    connect(CDateTransports, &controls::DatePicker::mouseDown, this, [this](int button, int shift, double x, double y) {
        services::DateClicSouris(*CDateTransports, button, shift, x, y);
    });

    Form_Load();
    // Only widgets that are descendants at this moment get the filter, hence the call after the
    // panel is built and Form_Load has handed the hosted controls over.
    watchKeys(this);
    // The link is published last, so whoever finds it finds a board whose loading steps have run.
    link_ = std::make_unique<Link>(*this);
    services::setBoardLink(link_.get());
}

FenReservation::~FenReservation()
{
    // Withdraws the link only if it is still this board's own; one set since by another board
    // stays in place.
    if (services::boardLink() == link_.get()) services::setBoardLink(nullptr);
}

void FenReservation::buildColumns()
{
    // Columns are added in design order to a grid that has none yet, because the column rules
    // address them by that same 0-based index.
    for (const ColumnDesign& d : columnDesign()) {
        grid::GridColumn& c = GrilleVisuaRep->addColumn(QString::fromUtf8(d.caption), QString::fromUtf8(d.field));
        c.setFormat(d.format);
        if (!d.values.isEmpty()) c.setValueItems(d.values);
    }
}

void FenReservation::Form_Load()
{
    // The order of the steps matters: view 4 is set first because AjusteColonnesGrille does
    // nothing unless the mode is a board view, and the grid is bound to its data before its
    // columns are adjusted.
    ErrorTrap trap(services::LoadResString(str::BoardWindowInitFailed), 0);
    trap.step([&] { ModeAffichageReservations = views::ReservationReg; });
    trap.step([&] { ModeTriReservation = 2; });
    trap.step([&] { InitTri(); });
    // One entry more than there are columns: 57 for the 56 designed ones. The columns must
    // therefore have been built before this.
    trap.step([&] { NiveauColonne.assign(size_t(GrilleVisuaRep->columnCount()) + 1, 0); });
    trap.step([&] { ActiveBar->setClientArea(GrilleVisuaRep); });
    trap.step([&] { ActiveBar->setHostedForm(QStringLiteral("tabInfos"), TabInfoSupp, commandbars::CommandBars::Hosted::HostPart); });
    // The detail tabs start at their full size, as a band too small to be measured gives them.
    trap.step([&] { ActiveBar_BandResize(QStringLiteral("barInfos"), 0, 0); });
    trap.step([&] { ActiveBar->setHostedForm(QStringLiteral("dteTransports"), CDateTransports, commandbars::CommandBars::Hosted::HostPart); });
    trap.step([&] { ActiveBar->setHostedForm(QStringLiteral("updDateTransports"), updDateTransports, commandbars::CommandBars::Hosted::HostPart); });
    trap.step([&] {
        db::Recordset& rs = catalogue().Recordsets(QStringLiteral("QuerySecteurs"));
        if (!rs.isOpen()) rs.open();
    });
    trap.step([&] {
        // The filters are shared list state and could outlast an earlier board, so all six views
        // are emptied here.
        for (int mode : {4, 7, 8, 6, 5, 9}) listState().view(mode).filter.clear();
    });
    trap.step([&] { options(); });
    // A new database may hold Null dates: today stands in for them.
    trap.step([&] {
        const QDate today = db::Clock::today();
        const QDate maj = optionDate("DateDerniereMAJ");
        const QDate generation = optionDate("DateDerniereGeneration");
        DateStatistiques = maj.isValid() ? maj : today;
        DateRepartition = generation.isValid() ? generation : today;
    });
    trap.step([&] {
        db::Recordset& rs = catalogue().Recordsets(QStringLiteral("QueryReservationReg"));
        if (!rs.isOpen()) rs.open();
        GrilleVisuaRep->setDataMember(QStringLiteral("QueryReservationReg"));   // the design binding
    });
    trap.step([&] { AjusteColonnesGrille(); });
    trap.step([&] { ChargeCouleurs(); });
    trap.step([&] { AfficheTri(4); });
    trap.step([&] { CallOuts::call(m::FenAideRepartition::HighlightRoutesCourses); });
}

void FenReservation::watchKeys(QWidget* widget)
{
    // A key event goes to the widget with the focus, so the board filters itself and each
    // descendant. Widgets added later are not covered until this runs again; a repeated call does
    // not report a key twice, as Qt keeps a single installation of the same filter per object.
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
}

bool FenReservation::eventFilter(QObject* watched, QEvent* event)
{
    // Keys are only observed: the event is passed on to the base class, so typing in the grid or
    // the controls works as usual.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Through the member: the dispatch module gives the typed order numbers their effect.
        if (!key->isAutoRepeat()) CallOuts::call(m::FenReservation::AjusteEtatClavier, shiftMask(*key));
    }
    return QMainWindow::eventFilter(watched, event);
}

void FenReservation::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The subscription is made once, on the first show inside an MDI area. A show before that
    // wires nothing and leaves the flag down, so the next one tries again.
    if (watchingSubWindow_) return;
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || !sub->mdiArea()) return;
    // Raised before showMaximized, which can bring a further show event into this method.
    watchingSubWindow_ = true;
    sub->showMaximized();   // the board opens maximised in the main window
    // With the board as context object, Qt drops the connection when the board is destroyed.
    connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
        if (active == sub) Activate();
    });
    // The board may already be the active subwindow, in which case no signal would announce it. A
    // second activation arriving during the first is stopped by activating_.
    if (sub->mdiArea()->activeSubWindow() == sub) Activate();
}

void FenReservation::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    fitTopBars();
}

void FenReservation::fitTopBars()
{
    auto* tri = qobject_cast<QToolBar*>(ActiveBar->bandWidget(QStringLiteral("barTri")));
    auto* usager = qobject_cast<QToolBar*>(ActiveBar->bandWidget(QStringLiteral("barUsager")));
    // Bars that stand in different areas do not compete for one row and are left as they are.
    if (!tri || !usager || toolBarArea(tri) != toolBarArea(usager)) return;
    // Allows for two handles and 16 pixels of slack. With handles of 10, bars of 500 and 300 need
    // a board 836 wide to share a row.
    const int margins = 2 * style()->pixelMetric(QStyle::PM_ToolBarHandleExtent) + 16;
    const bool oneRow = tri->sizeHint().width() + usager->sizeHint().width() + margins <= width();
    // True when the layout is already right: one row without a break, or two rows with one.
    // Returning here keeps a resize from altering the layout needlessly and setting off another.
    if (oneRow == !toolBarBreak(usager)) return;
    if (oneRow) removeToolBarBreak(usager);
    else insertToolBarBreak(usager);
}

void FenReservation::closeEvent(QCloseEvent* event)
{
    // Unload runs while the board is still whole. It guards itself against a second run, so
    // closing after the Unload call-out does nothing more.
    Unload();
    event->accept();
}

// ---------------------------------------------------------------- views and dates

void FenReservation::TrouveModeAffichage()
{
    // The first checked tool in table order wins. Without main bars or a checked tool, the mode
    // and caption stay as they were, which AfficheGrilleVisuaRep then takes as no change of view.
    commandbars::CommandBars* bars = services::mainwindow::ActiveBar();
    if (!bars) return;
    for (const BoardView& v : boardViews()) {
        commandbars::Tool* t = bars->tool(QString::fromUtf8(v.tool));
        if (t && t->isChecked()) {
            ModeAffichageReservations = v.mode;
            setWindowTitle(QString::fromUtf8(v.caption));
            return;
        }
    }
}

void FenReservation::AfficheGrilleVisuaRep()
{
    const int old = ModeAffichageReservations;
    TrouveModeAffichage();
    const bool changed = old != ModeAffichageReservations;
    if (changed) {
        // Has to come before ChangeGrilleVisuaRep, while the grid still holds the old view's
        // recordset.
        GetBookmark(old);
        // The picker still shows the old view's date here; AjusteDateTransport on the next line
        // may overwrite it.
        SaveLastDate(old);
        AjusteDateTransport();
        ClearTri();
        AjusteColonnesGrille();
        AfficheTri(4);
    }
    // Runs even when the view is the same, as that is how a raised requery flag or a newly picked
    // date takes effect.
    ChangeGrilleVisuaRep();
    if (changed) {
        CallOuts::call(m::FenAideRepartition::HighlightRoutesCourses);
        // Only now is the grid bound to the new view's recordset, on which the kept position can
        // be restored.
        SetBookmark(ModeAffichageReservations);
    }
}

db::Recordset& FenReservation::viewRecordset(int mode)
{
    // A mode outside 4 to 9 throws std::out_of_range from boardView.
    return catalogue().Recordsets(QString::fromUtf8(boardView(mode).command()));
}

void FenReservation::reloadFixedView(const BoardView& v, bool flagged)
{
    db::Recordset& rs = viewRecordset(v.mode);
    // Rows already loaded are kept unless the view's requery flag asks for them again.
    if (rs.isOpen() && !flagged) return;
    ui::BusyCursor busy;
    if (rs.isOpen()) rs.close();
    // The lock type is changed between close and open, while the recordset is closed. The source
    // stays the same, but setSource also takes the write target, which is worked out again from
    // the catalogue definition.
    if (v.explicitOptimistic && rs.lockType() != db::LockType::Optimistic) {
        const QString name = QString::fromUtf8(v.command());
        rs.setSource(rs.source(), db::LockType::Optimistic, data::writeTargetOf(catalogue().definition(name)));
    }
    rs.open();
    GrilleVisuaRep->ReBind();
    GrilleVisuaRep->Refresh();
    // Reloads are counted per view, from index 0 for view 4: view 6 counts in slot 2.
    ++reloads_[size_t(v.mode - kFirstView)];
}

bool FenReservation::reloadDatedView(const BoardView& v, bool flagged)
{
    const QString name = QString::fromUtf8(v.command());
    db::Command& command = catalogue().Commands(name);
    const QVariant picked = CDateTransports->value();
    const db::Value held = command.parameter(kDateParameter).value;
    // An invalid picker value counts as a new date, so it reaches the message below instead of
    // passing as unchanged. If the parameter and the picker hold the same day and no flag is
    // raised, the rows are kept and the method returns true.
    const bool newDate = held.isNull() || !picked.isValid() || held.toDate() != picked.toDate();
    if (!flagged && !newDate) return true;
    if (!picked.isValid() || !picked.toDate().isValid()) {
        ui::Prompt::message(QApplication::applicationName(),
                            QStringLiteral("Vous devez entrer une date valide pour les transports."));
        CDateTransports->setFocus();
        // False tells ChangeGrilleVisuaRep to stop before it touches the binding or the flag.
        return false;
    }
    // Set before the open or requery below, which runs the command with this value.
    command.setParameter(kDateParameter, db::Value(picked.toDate()));
    ui::BusyCursor busy;
    db::Recordset& rs = catalogue().Recordsets(name);
    if (!rs.isOpen()) {
        // A first opening does not rebind here; the caller binds the grid to the command
        // afterwards.
        rs.open();
    } else {
        rs.requery();
        GrilleVisuaRep->ReBind();
        GrilleVisuaRep->Refresh();
    }
    ++reloads_[size_t(v.mode - kFirstView)];
    return true;
}

void FenReservation::ChangeGrilleVisuaRep()
{
    if (!isBoardView(ModeAffichageReservations)) return;
    const BoardView& v = boardView(ModeAffichageReservations);
    const QString command = QString::fromUtf8(v.command());
    // A reference into the shared list state, so lowering it further down is seen by whoever
    // raises it.
    bool& flag = *listState().view(v.mode).requery;

    ErrorTrap trap(services::LoadResString(str::ErrorRefreshingBoardGrid), 0);
    bool shown = true;
    trap.step([&] {
        if (v.dated) shown = reloadDatedView(v, flag);
        else reloadFixedView(v, flag);
    });
    // When the date is refused, the grid keeps its binding and the flag stays as it was, so a
    // requested reload is still pending on the next attempt.
    if (!shown || trap.leaving()) return;
    // One-user mode carries the user of the row shown until now (the old view's on a change).
    QString matricule = QStringLiteral("0");
    trap.step([&] {
        if (!Mode1Usager) return;
        // Read before setDataMember below changes what the grid shows. The value stays "0" when
        // there is no open recordset or no current row.
        db::Recordset* shownRs = GrilleVisuaRep->recordset();
        if (shownRs && shownRs->isOpen() && shownRs->absolutePosition() >= 0)
            matricule = shownRs->value(QStringLiteral("Matricule")).toText();
    });
    trap.step([&] {
        if (!Mode1Usager && v.mode != views::ReservationReg) TrierReserv();
    });
    trap.step([&] {
        // Binding again is skipped when the command is the same and no reload was asked for.
        if (GrilleVisuaRep->dataMember() != command || flag) GrilleVisuaRep->setDataMember(command);
    });
    // Lowered only after the binding step, which still reads it.
    trap.step([&] { flag = false; });

    // The tail, every view.
    trap.step([&] {
        if (Mode1Usager) {
            AjusteMatricule(matricule, QStringLiteral(">="));
            CMatricule->show();
            CMatricule->raise();
            if (CMatricule->text() != matricule) {
                // Raised only around setText, so that code reading it can tell this change from
                // one typed by the operator.
                DisableCMatricule = true;
                CMatricule->setText(matricule);
                DisableCMatricule = false;
            }
        } else {
            // This filter is shared list state, so it has to be emptied here for the views'
            // filters to stop including it.
            listState().FiltreUsagerCourant.clear();
            CMatricule->hide();
        }
    });
    trap.step([&] { TrierReserv(); });
    trap.step([&] {
        if (v.dated) GrilleVisuaRep->setDataMember(command);
    });
    trap.step([&] {
        CDateTransports->setEnabled(v.dated);
        updDateTransports->setEnabled(v.dated);
    });
    trap.step([&] { GrilleVisuaRep_RowColChange(QVariant(), 0); });
    trap.step([&] { ChangeBarreBoutons(); });
}

void FenReservation::SaveLastDate(int AncienModeAff)
{
    // Zero stands for the view now shown. Views without a date of their own save nothing.
    const int mode = AncienModeAff == 0 ? ModeAffichageReservations : AncienModeAff;
    if (mode == views::ReservationDate) DateRepartition = CDateTransports->date();
    else if (mode == views::TranspEff) DateStatistiques = CDateTransports->date();
}

void FenReservation::SetViewDate(int ModeAff, QDate date)
{
    // An invalid date is ignored, and so is a view other than the two dated ones; the stored dates
    // then stay as they are.
    if (!date.isValid()) return;
    if (ModeAff == views::ReservationDate) DateRepartition = date;
    else if (ModeAff == views::TranspEff) DateStatistiques = date;
    else return;
    if (ModeAffichageReservations != ModeAff) return;
    // The picker holds the shown view's date: the next SaveLastDate must find the new one there.
    const QSignalBlocker block(CDateTransports);
    // The limits left by AjusteDateTransport are widened first, so that they cannot stand in the
    // way of the new date.
    CDateTransports->setMinimumDate(kWidestMin);
    CDateTransports->setMaximumDate(kWidestMax);
    CDateTransports->setValue(date);
}

void FenReservation::AjusteDateTransport()
{
    // Code sets the limits and the date: no change notification, so no redisplay inside this one.
    const QSignalBlocker block(CDateTransports);
    const int mode = ModeAffichageReservations;
    const QDate today = db::Clock::today();
    // Both dates are made valid before any comparison below.
    if (!DateRepartition.isValid()) DateRepartition = today;
    if (!DateStatistiques.isValid()) DateStatistiques = today;
    const bool row = optionsRow();
    const QDate maj = row ? optionDate("DateDerniereMAJ") : QDate();
    // Without an Options row, the dated views get the widest range and their own stored date. With
    // a row but no update date, the other views have nothing to adjust.
    if (!row || (!maj.isValid() && mode != views::ReservationDate && mode != views::TranspEff)) {
        if (!row) {
            CDateTransports->setMaximumDate(kWidestMax);
            CDateTransports->setMinimumDate(kWidestMin);
            if (mode == views::ReservationDate) CDateTransports->setValue(DateRepartition);
            else if (mode == views::TranspEff) CDateTransports->setValue(DateStatistiques);
        }
        return;
    }
    if (mode == views::ReservationDate) {
        // Each dated view widens the opposite limit first, so the two never cross.
        CDateTransports->setMaximumDate(kWidestMax);
        // The first day allowed is the one after the last update. With an update on 10 March the
        // limit is 11 March, and a stored date of 5 March moves up to it.
        const QDate lowest = maj.isValid() ? maj.addDays(1) : kWidestMin;
        CDateTransports->setMinimumDate(lowest);
        if (lowest > DateRepartition) DateRepartition = lowest;
        CDateTransports->setValue(DateRepartition);
    } else if (mode == views::TranspEff) {
        CDateTransports->setMinimumDate(kWidestMin);
        // Here the update day itself is the last one allowed. With an update on 10 March, a stored
        // 12 March comes back to the 10th, so no day is open to both dated views.
        const QDate highest = maj.isValid() ? maj : kWidestMax;
        CDateTransports->setMaximumDate(highest);
        if (DateStatistiques > highest) DateStatistiques = highest;
        CDateTransports->setValue(DateStatistiques);
    }
}

void FenReservation::CDateTransports_Change()
{
    // In the other views the date has no effect on the rows.
    if (ModeAffichageReservations != views::ReservationDate && ModeAffichageReservations != views::TranspEff) return;
    ErrorTrap trap(services::LoadResString(str::ErrorRefreshingBoardGrid), 0);
    // Passes through the full display routine; with the view unchanged, that amounts to
    // ChangeGrilleVisuaRep, where the new date is noticed.
    trap.step([&] { AfficheGrilleVisuaRep(); });
}

void FenReservation::GetBookmark(int ModeAff)
{
    // To be called while the grid still shows the recordset of that view, since the position is
    // read from the grid.
    if (isBoardView(ModeAff)) services::keepPosition(ModeAff, GrilleVisuaRep->recordset());
}

void FenReservation::SetBookmark(int ModeAff)
{
    // The counterpart of GetBookmark, to be called once the grid is bound to that view's
    // recordset.
    if (isBoardView(ModeAff)) services::restorePosition(ModeAff, GrilleVisuaRep->recordset());
}

// ---------------------------------------------------------------- columns and tools

void FenReservation::AjusteColonnesGrille()
{
    const int mode = ModeAffichageReservations;
    if (!isBoardView(mode)) return;
    ErrorTrap trap(QStringLiteral("Problème avec le réaffichage de la grille."), 0);
    grid::DataGrid& g = *GrilleVisuaRep;
    // With two panes the right-hand one follows the view; else the first.
    const int pane = g.splitCount() == 2 ? 1 : 0;
    for (const ColumnRule& rule : columnRules()) {
        // Unchanged, or a null field, leaves the column as the previous view set it. A column that
        // one view hides or rebinds therefore needs an explicit state in the views that want it
        // otherwise.
        const ColumnState& state = rule.views[size_t(mode - kFirstView)];
        trap.step([&] {
            grid::GridColumn& c = g.column(rule.column);
            if (state.field) c.setDataField(QString::fromUtf8(state.field));
            if (state.show != ColumnState::Unchanged)
                g.split(pane).setColumnVisible(c.index(), state.show == ColumnState::Shown);
        });
        if (trap.leaving()) return;
    }
    // Comes after the rules because the column is looked up by its field, which a rule may just
    // have rebound.
    if (mode == views::ReservationReg)
        trap.step([&] {
            grid::GridColumn* c = g.columnByField(QStringLiteral("Indicateur"));
            if (!c) throw services::AppError(9, QStringLiteral("Colonne introuvable: Indicateur"));
            c->setCaption(QStringLiteral("État"));
            c->setDataField(QStringLiteral("Indicateur"));
        });
}

void FenReservation::ChangeBarreBoutons()
{
    commandbars::CommandBars* bars = services::mainwindow::ActiveBar();
    if (!bars) return;
    const int mode = ModeAffichageReservations;
    ErrorTrap trap(services::LoadResString(str::ErrorRefreshingBoardMenus), 0);
    const QList<ToolRule>& rules = toolRules();
    // Set before the test on the view, so filtering is enabled whatever the mode; the loop below
    // skips this first rule for that reason.
    trap.step([&] { mainTool(*bars, QStringLiteral("btnFiltrer")).setEnabled(true); });
    if (!isBoardView(mode) || trap.leaving()) return;
    const size_t view = size_t(mode - kFirstView);
    const bool filtered = !listState().view(mode).filter.isEmpty();
    for (const ToolRule& rule : rules.mid(1)) {
        const QString name = QString::fromUtf8(rule.tool);
        const ToolState::Enabled e = rule.views[view];
        // A WhenFiltered tool is enabled only if the view's own filter text is not empty; the
        // one-user filter does not count here.
        trap.step([&] { mainTool(*bars, name).setEnabled(e == ToolState::On || (e == ToolState::WhenFiltered && filtered)); });
        // A null entry leaves the drop-down alone, while an empty string goes through and is set
        // in each of the bands.
        if (name == QLatin1String("btnCreer") && creerDropDown()[view])
            for (const char* band : creerBands())
                trap.step([&] {
                    bars->setSubBand(QString::fromUtf8(band), name, QString::fromUtf8(creerDropDown()[view]));
                });
        if (trap.leaving()) return;
    }
}

// ---------------------------------------------------------------- keys

void FenReservation::AjusteEtatClavier(int Shift)
{
    services::ListState& s = listState();
    const int before = s.EtatClavier;
    int now = 0;
    // The codes for Ctrl and Alt are crossed: mask 2 (Ctrl) gives state 4 and mask 4 (Alt) gives
    // state 2. Shift stays 1, Shift with Ctrl stays 3, and any other combination, such as Ctrl
    // with Alt (6), counts as no key.
    switch (Shift) {
    case 3: now = 3; break;
    case 2: now = 4; break;
    case 4: now = 2; break;
    case 1: now = 1; break;
    default: now = 0;
    }
    // A number starts afresh only when the key goes down from rest. Going from Shift with Ctrl (3)
    // to Ctrl alone (4) keeps what was typed; -1 means no number.
    if (before == 0 && now == 4) s.NoDebarqueSaisi = -1;
    if (before == 0 && now == 2) s.NoEmbarqueSaisi = -1;
    s.EtatClavier = now;
    // Applying a typed order number to the selected rows belongs to the dispatch
    // operations; until they are built the numbers are dropped on release.
    if (now == 0) s.NoEmbarqueSaisi = s.NoDebarqueSaisi = -1;
}

// ---------------------------------------------------------------- lifecycle

void FenReservation::Activate()
{
    if (activating_ || unloaded_) return;   // the yields below may bring another activation
    activating_ = true;
    ErrorTrap trap(services::LoadResString(str::BoardWindowInitFailed), 0);
    commandbars::CommandBars* bars = services::mainwindow::ActiveBar();
    // Lets pending events run before the tools are set; activating_ is already raised, so an
    // activation among them returns at once.
    trap.step([] { QCoreApplication::processEvents(); });
    trap.step([] { listState().NoEmbarqueSaisi = listState().NoDebarqueSaisi = -1; });
    if (bars) {
        trap.step([&] { mainTool(*bars, QStringLiteral("btnSwap")).setEnabled(true); });
        for (const char* band : {"mnuFichiers", "barPrincipale", "popUsagers"})
            trap.step([&] { bars->setSubBand(QString::fromUtf8(band), QStringLiteral("btnModifier"), {}); });
        // Enabled wholesale first; the redisplay below then sets the tools that have a rule
        // according to the view, so this must come before it.
        for (const char* tool : {"btnModifier", "btnRetirer", "btnColler", "btnCouper", "btnCopier", "btnRechercher",
                                 "btnTrier", "btnFiltrer", "btnMAJStatistiques", "btnRépartition", "btnHeureRepartition"})
            trap.step([&] { mainTool(*bars, QString::fromUtf8(tool)).setEnabled(true); });
    }
    trap.step([&] {
        // A board view already chosen in the main window is kept. Otherwise the board's last view
        // is put there, before the redisplay reads the view tools.
        if (!isBoardView(services::mainwindow::ModeAffichage())) services::mainwindow::SetModeAffichage(ModeAffichageReservations);
    });
    trap.step([&] { AfficheGrilleVisuaRep(); });
    trap.step([] { CallOuts::call(m::FenReservation::AttacheRepartition); });
    trap.step([&] { GrilleVisuaRep->setFocus(); });
    trap.step([] { QCoreApplication::processEvents(); });
    activating_ = false;
}

void FenReservation::Unload()
{
    // Both closeEvent and the Unload call-out come here, and only the first does the work.
    if (unloaded_) return;
    unloaded_ = true;
    // Nothing may keep the board from unloading: each step's failure is ignored.
    services::ignoringFailure([] {
        // The main tools are left alone while the users window is open.
        if (!services::mainwindow::FenUsagersDejaOuvert()) services::mainwindow::ResetBarreBoutons();
    });
    services::ignoringFailure([this] {
        if (!optionsRow()) return;
        options().moveFirst();
        // The layout is saved only when the Options row asks for it; without a row the whole step
        // is skipped.
        if (!options().value(QStringLiteral("LayoutGrid")).toBool()) return;
        // The layout is always saved as view 4 shows it.
        services::mainwindow::SetModeAffichage(views::ReservationReg);
        unloaded_ = false;   // the redisplay runs as on a loaded board
        // The redisplay goes through the main window when it counts the board as open, else
        // straight to the board, so that the columns are those of view 4 when SaveLayout runs.
        if (services::mainwindow::FenReservationDejaOuvert()) services::mainwindow::AfficheFenetreReservations();
        else AfficheGrilleVisuaRep();
        unloaded_ = true;
        SaveLayout();
    });
    // Set again because a failure in the step above could leave it false.
    unloaded_ = true;
    services::ignoringFailure([] { services::mainwindow::setFenReservationDejaOuvert(false); });
}

// ---------------------------------------------------------------- registration

void installBoard()
{
    const QString form = QStringLiteral("FenReservation");
    CallOuts::setForm(form, []() -> QWidget* { return &Forms::load<FenReservation>(); });
    // Members act on a loaded board only: a call never loads it.
    auto onBoard = [](void (*body)(FenReservation&, int)) {
        // Without a loaded board the call does nothing. The body is a plain function pointer, so
        // the lambdas given to onBoard cannot capture anything.
        return [body](int argument) {
            if (FenReservation* f = Forms::find<FenReservation>()) body(*f, argument);
        };
    };
    CallOuts::set(m::FenReservation::AfficheGrilleVisuaRep, onBoard([](FenReservation& f, int) { f.AfficheGrilleVisuaRep(); }));
    CallOuts::set(m::FenReservation::SaveLastDate, onBoard([](FenReservation& f, int mode) { f.SaveLastDate(mode); }));
    CallOuts::set(m::FenReservation::AjusteDateTransport, onBoard([](FenReservation& f, int) { f.AjusteDateTransport(); }));
    CallOuts::set(m::FenReservation::AjusteEtatClavier, onBoard([](FenReservation& f, int shift) { f.AjusteEtatClavier(shift); }));
    installBoardCommands();
    CallOuts::set(m::FenReservation::LoadLayout, onBoard([](FenReservation& f, int) { f.LoadLayout(); }));
    CallOuts::set(m::FenReservation::AfficheTri, onBoard([](FenReservation& f, int mode) { f.AfficheTri(mode); }));
    CallOuts::set(m::FenReservation::SelectModeTri, onBoard([](FenReservation& f, int mode) { f.SelectModeTri(mode); }));
    CallOuts::set(m::FenReservation::SelectAutreTri, onBoard([](FenReservation& f, int) { f.SelectAutreTri(); }));
    CallOuts::set(m::FenReservation::TrierReserv, onBoard([](FenReservation& f, int) { f.TrierReserv(); }));
    CallOuts::set(m::FenReservation::AjusteCouleursTri, onBoard([](FenReservation& f, int) {
        // The colours are set from the grid's recordset, so nothing happens while the grid has
        // none.
        if (db::Recordset* rs = f.GrilleVisuaRep->recordset()) f.AjusteCouleursTri(true, *rs);
    }));
    CallOuts::set(m::FenReservation::ChargeCouleurs, onBoard([](FenReservation& f, int) { f.ChargeCouleurs(); }));
    CallOuts::set(m::FenReservation::SetMode1Usager, onBoard([](FenReservation& f, int on) { f.SetMode1Usager(on != 0); }));
    CallOuts::set(m::FenReservation::AjusteChangementGrille, onBoard([](FenReservation& f, int) { f.AjusteChangementGrille(); }));
    CallOuts::set(m::FenReservation::RechercherReservation, onBoard([](FenReservation& f, int) { f.RechercherReservation(); }));
    CallOuts::set(m::FenReservation::RechercherSuivant, onBoard([](FenReservation& f, int) { f.RechercherSuivant(); }));
    CallOuts::set(m::FenReservation::FiltrerReservation, onBoard([](FenReservation& f, int) { f.FiltrerReservation(); }));
    CallOuts::set(m::FenReservation::AnnulerFiltreReservation,
                  onBoard([](FenReservation& f, int) { f.AnnulerFiltreReservation(); }));
    CallOuts::set(m::FenReservation::SaveLayout, onBoard([](FenReservation& f, int) { f.SaveLayout(); }));
    CallOuts::set(m::FenReservation::ResetLayout, onBoard([](FenReservation& f, int) { f.ResetLayout(); }));
    CallOuts::set(m::FenReservation::MergeCols, onBoard([](FenReservation& f, int) { f.MergeCols(); }));
    CallOuts::set(m::FenReservation::UnmergeCols, onBoard([](FenReservation& f, int) { f.UnmergeCols(); }));
    CallOuts::set(m::FenReservation::MergeAllCols, onBoard([](FenReservation& f, int) { f.MergeAllCols(); }));
    CallOuts::set(m::FenReservation::UnmergeAllCols, onBoard([](FenReservation& f, int) { f.UnmergeAllCols(); }));
    // Print and trips-made update: offered while the window each one opens is registered.
    const auto follow = [onBoard] {
        const std::pair<services::Member, services::Member> pairs[] = {
            {m::FenReservation::ImprimerReservation, services::members::FenImprimer::Show},
            {m::FenReservation::MAJStats, services::members::FenMAJStat::Show}};
        for (const auto& [entry, window] : pairs) {
            const bool offered = CallOuts::has(window);
            // Nothing is done when the entry already matches its window. This also ends the
            // recursion if setting an entry raises changed, which calls this function again.
            if (offered == CallOuts::has(entry)) continue;
            // An empty body withdraws the entry once its window is no longer registered.
            if (!offered) CallOuts::set(entry, {});
            else if (entry == m::FenReservation::ImprimerReservation)
                CallOuts::set(entry, onBoard([](FenReservation& f, int) { f.ImprimerReservation(); }));
            else CallOuts::set(entry, onBoard([](FenReservation& f, int) { f.MAJStats(); }));
        }
    };
    // Run once by hand for windows registered before the board; the connection below handles later
    // ones.
    follow();
    // Kept across calls so that a second installBoard replaces the connection instead of adding
    // another.
    static QMetaObject::Connection following;
    QObject::disconnect(following);
    following = QObject::connect(&CallOuts::instance(), &CallOuts::changed, &CallOuts::instance(), follow);
    CallOuts::set(m::FenReservation::Unload, onBoard([](FenReservation& f, int) {
        // Taken before the board goes, since its parent cannot be asked for afterwards. The
        // QPointer turns null if the subwindow is destroyed along with it.
        QPointer<QWidget> sub = qobject_cast<QMdiSubWindow*>(f.parentWidget());
        // Saves the layout while the board is still loaded; a close event raised by the unloading
        // below then finds the work done.
        f.Unload();
        // While the program is ending the board is unloaded later instead of inside this call.
        if (services::programEnding()) Forms::unloadLater<FenReservation>();
        else Forms::unload<FenReservation>();
        if (sub) sub->deleteLater();
    }));
}

} // namespace board
