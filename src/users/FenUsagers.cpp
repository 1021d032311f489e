// The users list's views, grid, own bar, tool states and activation.
#include "users/FenUsagers.h"

#include "data/VelmoranData.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/grid/DataGrid.h"
#include "services/CallOuts.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/StringTable.h"
#include "services/ListViews.h"
#include "services/MainWindowLink.h"
#include "users/UsersMainFrame.h"
#include "users/UsagersViews.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>

namespace users {

namespace views = services::views;

using services::listState;
namespace m = services::members;

namespace {

// The window's own bar: the sort tools and switches, and the band of the detail tabs.
commandbars::Definition barDesign()
{
    using namespace commandbars;
    Definition d;
    // Each tool is defined once by name, and the bands below place it by that same name. A name
    // must match in both lists, and in the click handler, for a button to work.
    auto tool = [&d](const char* name, const char* description, bool checkable = false) {
        ToolDef t;
        t.name = QString::fromUtf8(name);
        t.description = QString::fromUtf8(description);
        t.checkable = checkable;
        d.tools << t;
    };
    tool("btnTriMatricule", "Mode de tri: Matricule");
    tool("btnTriNom", "Mode de tri: Nom, Prénom");
    tool("btnTriMunicipalite", "Mode de tri: Municipalité, Nom, Prénom");
    tool("btnTriAutre", "");
    tool("btnAffFermes", "Affiche/Retire les dossiers fermés de la grille", true);
    tool("btnInfos", "Affiche/Retire la fenêtre d'informations complémentaires", true);
    tool("tabInfos", "Informations Supplémentaires");
    // The kind defaults to a plain button. The one place that differs is tabInfos, whose FormHost
    // kind lets buildBars put the detail tabs into the band under that name.
    auto place = [](const char* name, const char* caption, ToolKind kind = ToolKind::Button) {
        return PlaceDef{QString::fromUtf8(name), QString::fromUtf8(caption), kind, {}};
    };
    BandDef tri;
    tri.name = QStringLiteral("barTri");
    tri.caption = QStringLiteral("Tri");
    tri.places = {place("btnTriMatricule", "Matricule"), place("btnTriNom", "Nom"),
                  place("btnTriMunicipalite", "Municipalité"), place("btnTriAutre", "Autre"), separator(),
                  place("btnAffFermes", "Dossiers fermés"), place("btnInfos", "Infos Complémentaires")};
    BandDef infos;
    infos.name = QStringLiteral("barInfos");
    infos.caption = QStringLiteral("Informations complémentaires");
    infos.place = BandPlace::Bottom;
    infos.places = {place("tabInfos", "Informations Supplémentaires", ToolKind::FormHost)};
    d.bands << tri << infos;
    d.texts.objectName = QStringLiteral("ActiveBar");
    d.texts.operatorBandName = QStringLiteral("Barre %1");
    d.texts.layoutFormat = QStringLiteral("VelmoranUsagers");
    return d;
}

// 1 px = 15 twips on the 96-dot screens the sizes were drawn for, with their
// small system font; a larger font here widens the frames in proportion.
int pixels(const QWidget& w, int twips)
{
    // A font with an average width of 5 or less gives a scale of 1, so frames do not shrink. For
    // 1500 twips that is 100 pixels; an average width of 7.5 gives a scale of 1.5 and 150 pixels.
    // The conversion to int drops the fraction.
    const double scale = std::max(1.0, QFontMetricsF(w.font()).averageCharWidth() / 5.0);
    return int(twips / 15.0 * scale);
}

} // namespace

FenUsagers::FenUsagers()
{
    setObjectName(QStringLiteral("FenUsagers"));
    setWindowTitle(QStringLiteral("Dossiers des usagers"));
    // Closing the window deletes it, which is what brings the destructor and its saving of the
    // layout into play.
    setAttribute(Qt::WA_DeleteOnClose);
    // The grid and the detail tabs come before the bars, since buildBars takes the grid as its
    // client area and hosts SignetsVoirDossier in a band.
    buildGrid();
    buildDetails();
    buildBars();

    // Load: view 1 sorted by matricule; views 2 and 3 start from the matricule.
    ModeAffichageUsager = views::Usagers;
    AfficheTri(0);
    listState().ClefsTriModiAdmission[0] = QStringLiteral("Matricule");
    listState().ClefsTriDemenagements[0] = QStringLiteral("Matricule");
    resize(900, 600);
}

void FenUsagers::buildGrid()
{
    GrilleUsagers = new grid::DataGrid(this);
    GrilleUsagers->setObjectName(QStringLiteral("GrilleUsagers"));
    for (const ColonneUsagers& c : colonnesUsagers()) {
        grid::GridColumn& col = GrilleUsagers->addColumn(QString::fromUtf8(c.caption), QString::fromUtf8(c.field));
        // An empty format leaves the column without a number format. The test reads the first
        // character, so the pointer itself must not be null.
        if (*c.format) col.setNumberFormat(QString::fromUtf8(c.format));
    }
    GrilleUsagers->setGroupingAreaVisible(true);
    connect(GrilleUsagers, &grid::DataGrid::rowColChange, this, [this] { GrilleUsagers_RowColChange(); });
    connect(GrilleUsagers, &grid::DataGrid::dblClick, this, [this] { GrilleUsagers_DblClick(); });
    connect(GrilleUsagers, &grid::DataGrid::mouseUp, this, [this](int button, int, double, double) {
        GrilleUsagers_MouseUp(button);
    });
    connect(GrilleUsagers, &grid::DataGrid::groupingChange, this, [this](int, int, int&) {
        GrilleUsagers_GroupingChange();
    });
    // Sets the first row of each group in bold. The answer depends on the row above, so it is
    // worked out at each request and not stored with the row.
    GrilleUsagers->setRowStyleRequest([this](db::Bookmark row, grid::GridStyle& style) {
        if (premiereLigneDuGroupe(row)) style.bold = true;
    });
}

void FenUsagers::buildBars()
{
    bars_ = new commandbars::CommandBars(this, barDesign());
    bars_->setClientArea(GrilleUsagers);
    bars_->setHostedForm(QStringLiteral("tabInfos"), SignetsVoirDossier, commandbars::CommandBars::Hosted::HostPart);
    // The button takes its first state from the band, as the band may already be shown. The two
    // handlers connected below keep them in step when the band is opened or closed by some way
    // other than the button.
    bars_->tool(QStringLiteral("btnInfos"))->setChecked(bars_->isBandVisible(QStringLiteral("barInfos")));
    connect(bars_, &commandbars::CommandBars::toolClick, this, &FenUsagers::ActiveBar_ToolClick);
    connect(bars_, &commandbars::CommandBars::bandResize, this, &FenUsagers::ActiveBar_BandResize);
    connect(bars_, &commandbars::CommandBars::bandOpen, this, [this](const QString& band) {
        if (band == QLatin1String("barInfos")) bars_->tool(QStringLiteral("btnInfos"))->setChecked(true);
    });
    connect(bars_, &commandbars::CommandBars::bandClose, this, [this](const QString& band) {
        if (band == QLatin1String("barInfos")) bars_->tool(QStringLiteral("btnInfos"))->setChecked(false);
    });
}

// Gives the recordset behind a view, or null when the mode is not one of the users views. Callers
// that dereference the result have to test the mode first, as AjusteGrille does.
db::Recordset* FenUsagers::recordsetVue(int mode) const
{
    if (!services::isUsersView(mode)) return nullptr;
    return &data::VelmoranData::instance().Recordsets(QString::fromUtf8(vueUsagers(mode).command));
}

// Returns a reference into the shared list state, so a change made through it is seen by all who
// read that view's sort keys. filtreVue works in the same way for the filter.
services::ClefsTri& FenUsagers::clefsVue(int mode) const { return listState().view(mode).sortKeys; }

QString& FenUsagers::filtreVue(int mode) const { return listState().view(mode).filter; }

// ---- views

void FenUsagers::TrouveModeAffichage()
{
    // The first view whose tool is checked in the main window wins. If none is checked, the mode
    // and the title stay as they were. The loop relies on the view numbers being consecutive.
    for (int mode = views::Usagers; mode <= views::Demenagements; ++mode) {
        if (mainframe::isChecked(QString::fromUtf8(vueUsagers(mode).tool))) {
            ModeAffichageUsager = mode;
            setWindowTitle(QString::fromUtf8(vueUsagers(mode).caption));
            return;
        }
    }
}

// Brings the grid to the view chosen in the main window. On a change the position of the old view
// is kept before AjusteGrille switches the data, and that of the new view is restored afterwards,
// when its rows are loaded and sorted. Without a change the view is refreshed and no position is
// moved here.
void FenUsagers::AfficheGrille()
{
    const int ancienne = ModeAffichageUsager;
    TrouveModeAffichage();
    const bool changee = ancienne != ModeAffichageUsager;
    if (changee) {
        GetBookmark(ancienne);
        // Runs after the mode has changed but before AjusteGrille, whose TrierUsager step then
        // sorts the new view.
        AfficheTri(4);
    }
    AjusteGrille();
    if (changee) SetBookmark(ModeAffichageUsager);
}

// The test matters because recordsetVue gives null for other modes.
void FenUsagers::GetBookmark(int ModeAff)
{
    if (services::isUsersView(ModeAff)) services::keepPosition(ModeAff, recordsetVue(ModeAff));
}

void FenUsagers::SetBookmark(int ModeAff)
{
    if (services::isUsersView(ModeAff)) services::restorePosition(ModeAff, recordsetVue(ModeAff));
}

void FenUsagers::AjusteGrille()
{
    const int mode = ModeAffichageUsager;
    if (services::isUsersView(mode)) {
        services::ErrorTrap trap(services::LoadResString(str::ErrorRefreshingUsersGrid));
        const QString command = QString::fromUtf8(vueUsagers(mode).command);
        bool premiereLecture = false;
        trap.step([&] {
            // Must be read before the data member is set, since attaching the grid may open the
            // recordset and the first reading could no longer be recognised.
            premiereLecture = !recordsetVue(mode)->isOpen();
            if (GrilleUsagers->dataMember() != command) GrilleUsagers->setDataMember(command);
        });
        trap.step([&] {
            // These columns are shown in the admission changes view and hidden in the two others.
            // A caption with no column in the grid is passed over.
            for (const QString& caption : colonnesVue2())
                if (grid::GridColumn* c = GrilleUsagers->column(caption)) c->setVisible(mode == views::ModiAdmission);
        });
        trap.step([&] {
            // The same column shows MatriculeAffiche in the users view and Matricule elsewhere, so
            // code that finds it by caption works in each view.
            GrilleUsagers->column(QStringLiteral("Matricule"))
                ->setDataField(mode == views::Usagers ? QStringLiteral("MatriculeAffiche") : QStringLiteral("Matricule"));
        });
        // Sorting comes before the move to the first row, so that a list read for the first time
        // starts on the first row as sorted.
        trap.step([&] { TrierUsager(); });
        trap.step([&] {
            // A list read for the first time starts on its first row in its sort order.
            db::Recordset* rs = recordsetVue(mode);
            if (premiereLecture && rs->recordCount() > 0) rs->moveFirst();
        });
        trap.step([&] {
            SignetsVoirDossier->setTabText(
                1, mode == views::ModiAdmission ? QStringLiteral("Admission modifiée") : QStringLiteral("Admission"));
            SignetsVoirDossier->setTabText(2, mode == views::Usagers   ? QStringLiteral("Dossier Usager")
                                              : mode == views::ModiAdmission ? QStringLiteral("Détails de la modification")
                                                          : QStringLiteral("Nouvelle adresse"));
            // One of the three frames matches the view. It alone is enabled, and the stack brings
            // it to the front.
            QWidget* devant = mode == views::Usagers ? FrameDossierUsager : mode == views::ModiAdmission ? FrameModiAdmission : FrameDemenagement;
            FrameDossierUsager->setEnabled(mode == views::Usagers);
            FrameModiAdmission->setEnabled(mode == views::ModiAdmission);
            FrameDemenagement->setEnabled(mode == views::Demenagements);
            pileDossier->setCurrentWidget(devant);
        });
        // The details are filled after the sort and the move, so that they show the row the grid
        // ends on.
        trap.step([&] { VoirUsager(*recordsetVue(mode)); });
        // When the trap asks to leave, the tool states are not adjusted either.
        if (trap.leaving()) return;
    }
    AjusteBarreBoutons();
}

void FenUsagers::AjusteBarreBoutons()
{
    const int mode = ModeAffichageUsager;
    if (!services::isUsersView(mode)) return;
    services::ErrorTrap trap(services::LoadResString(str::ErrorAdjustingUsersToolbar));
    // Each tool is set in its own step, so a failure is tied to one tool.
    auto set = [&](const char* tool, bool on) {
        trap.step([&] { mainframe::setEnabled(QString::fromUtf8(tool), on); });
    };
    set("btnAnnulerFiltre", !filtreVue(mode).isEmpty());
    set("btnSwap", mode == views::Usagers);
    // A command whose window is not there yet stays off in the views that need it.
    set("btnCreer", mode == views::Usagers && peutCreer());
    set("btnModifier", peutModifier());
    set("btnConsulter", peutConsulter());
    set("btnRetirer", peutRetirer());
    for (const char* band : {"mnuFichiers", "popUsagers", "barPrincipale"})
        trap.step([&] {
            // The submenu for changing goes with the users view. In the other views an empty name
            // is passed, so the button carries no submenu there.
            mainframe::setSubBand(QString::fromUtf8(band), QStringLiteral("btnModifier"),
                                  mode == views::Usagers ? QStringLiteral("mnuModifier") : QString());
        });
}

// Takes the height in twips and keeps it as given. The conversion is done per frame because pixels
// depends on each frame's own font. SetFrameWidth does the same for the width.
void FenUsagers::SetFrameHeight(int FrameHeight)
{
    frameHeight_ = FrameHeight;
    for (QWidget* f : {FrameDemenagement, FrameDossierUsager, FrameInfosSupp, FrameModiAdmission, frmInfos, frmInfos2})
        f->setMaximumHeight(pixels(*f, FrameHeight));
}

void FenUsagers::SetFrameWidth(int FrameWidth)
{
    frameWidth_ = FrameWidth;
    for (QWidget* f : {FrameDemenagement, FrameDossierUsager, FrameInfosSupp, FrameModiAdmission, frmInfos, frmInfos2})
        f->setMaximumWidth(pixels(*f, FrameWidth));
}

void FenUsagers::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Qt sends a show event each time the window is shown again, and the connection below must be
    // made just once.
    if (shownOnce_) return;
    shownOnce_ = true;
    // Inside the main window: opened maximised, activated with its sub-window.
    sub_ = qobject_cast<QMdiSubWindow*>(parentWidget());
    // Outside an MDI area there is no sub-window, so there is nothing to maximise and no
    // activation to follow.
    if (!sub_) return;
    sub_->setWindowIcon(windowIcon());
    sub_->showMaximized();
    if (QMdiArea* area = sub_->mdiArea()) {
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
            // The signal carries a null pointer when no sub-window is active, and it is sent for
            // the other sub-windows too.
            if (w && w == sub_) Activate();
        });
        // showMaximized ran before the connection existed, so its activation signal was missed.
        // This call makes up for it.
        if (area->activeSubWindow() == sub_) Activate();
    }
}

// Sets the main window's tools for this window and refreshes the grid. Tools are first switched on
// or off as a group, then AjusteBarreBoutons corrects them for the view, so the order of the two
// must not be reversed.
void FenUsagers::Activate()
{
    if (activating_) return;   // the yield below may bring the activation back
    activating_ = true;
    services::ErrorTrap trap(services::LoadResString(str::UsersWindowInitFailed));
    trap.step([] { QApplication::processEvents(); });
    for (const char* band : {"mnuFichiers", "barPrincipale", "popReservations"})
        trap.step([&] { mainframe::setSubBand(QString::fromUtf8(band), QStringLiteral("btnCreer"), QString()); });
    for (const char* tool : {"btnRetirer", "btnConsulter", "btnColler", "btnCouper", "btnCopier", "btnRechercher",
                             "btnTrier", "btnFiltrer"})
        trap.step([&] { mainframe::setEnabled(QString::fromUtf8(tool), true); });
    for (const char* tool : {"btnMAJStatistiques", "btnStatsComplementaires", "btnAutoRep", "btnAutoRepCourses",
                             "btnAutoRepRoutes", "btnRépartition", "btnHeureRepartition"})
        trap.step([&] { mainframe::setEnabled(QString::fromUtf8(tool), false); });
    trap.step([&] {
        const int mode = mainframe::modeAffichage();
        // If the main window is in a mode of some other window, it is given this window's last
        // view. This comes before AfficheGrille, which reads the checked tools to find the view.
        if (!services::isUsersView(mode)) services::mainwindow::SetModeAffichage(ModeAffichageUsager);
    });
    trap.step([&] { AjusteBarreBoutons(); });
    trap.step([&] { AfficheGrille(); });
    activating_ = false;
}

// ---- own bar and grid events

void FenUsagers::ActiveBar_ToolClick(const QString& tool)
{
    if (tool == QLatin1String("btnInfos")) {
        // The new state is the opposite of the current one and is set here by hand, so the handler
        // counts on the click not having flipped the button already.
        const bool on = !bars_->tool(tool)->isChecked();
        bars_->tool(tool)->setChecked(on);
        bars_->setBandVisible(QStringLiteral("barInfos"), on);
        bars_->recalcLayout();
    } else if (tool == QLatin1String("btnAffFermes")) {
        const bool on = !bars_->tool(tool)->isChecked();
        // Set before AppliquerFiltre, so that the filter is built with the new choice.
        AfficherDossiersFermes = on;
        bars_->tool(tool)->setChecked(on);
        AppliquerFiltre();
    } else if (tool == QLatin1String("btnTriMatricule") || tool == QLatin1String("btnTriNom")
               || tool == QLatin1String("btnTriMunicipalite")) {
        // AfficheTri takes the sort choice and TrierUsager then applies it to the rows; the two
        // belong together in this order. The grouping handler follows the same pattern.
        AfficheTri(tool == QLatin1String("btnTriMatricule") ? 0 : tool == QLatin1String("btnTriNom") ? 1 : 3);
        TrierUsager();
    } else if (tool == QLatin1String("btnTriAutre")) {
        SelectAutreTri();
    }
}

void FenUsagers::ActiveBar_BandResize(const QString& band, int W, int H)
{
    if (band != QLatin1String("barInfos")) return;
    // One pair of band sizes gives the sizes of the tool, the tabs and the frames. The tool size
    // is passed on as computed, while the tabs and frames go through pixels.
    const TaillesInfos t = taillesBandeInfos(W, H);
    bars_->setToolSize(QStringLiteral("tabInfos"), t.toolWidth, t.toolHeight);
    SignetsVoirDossier->setMaximumSize(pixels(*SignetsVoirDossier, t.tabsWidth),
                                       pixels(*SignetsVoirDossier, t.tabsHeight));
    SetFrameWidth(t.frameWidth);
    SetFrameHeight(t.frameHeight);
}

void FenUsagers::GrilleUsagers_RowColChange()
{
    // The grid may have no recordset yet, in which case the details are left as they are.
    if (db::Recordset* rs = GrilleUsagers->recordset()) VoirUsager(*rs);
}

void FenUsagers::GrilleUsagers_DblClick()
{
    // Each view consults its own row: the user file, the modification or the move.
    if (ModeAffichageUsager == views::Usagers) services::CallOuts::call(m::FenAddUsager::ConsulterDossierUsager);
    else Consultation();
}

void FenUsagers::GrilleUsagers_MouseUp(int button)
{
    if (button == 2) mainframe::popupMenu(QStringLiteral("popUsagers"));
}

void FenUsagers::GrilleUsagers_GroupingChange()
{
    AfficheTri(5);
    TrierUsager();
}

// Tells whether a row opens a new group, judged by the outermost grouping column alone. With the
// values A, A, B in the order shown, the third row gives true. The first row gives false, as do a
// row that is not found and a null on either side.
bool FenUsagers::premiereLigneDuGroupe(db::Bookmark row) const
{
    if (GrilleUsagers->groupColumns().count() == 0) return false;
    db::Recordset* rs = GrilleUsagers->recordset();
    if (!rs) return false;
    // The shown rows as they are filtered and sorted: the row above is the one the operator sees.
    const int place = rs->rowOf(row);
    if (place <= 0) return false;
    const int field = GrilleUsagers->groupColumns().item(0).fieldIndex();
    if (field < 0) return false;
    const db::Value ici = rs->valueAt(place, field);
    const db::Value avant = rs->valueAt(place - 1, field);
    if (ici.isNull() || avant.isNull()) return false;
    const std::optional<int> c = ici.compare(avant);
    // compare may give no result, for values that have no order between them. Equality then
    // decides.
    return c ? *c != 0 : !(ici == avant);
}

} // namespace users

namespace users {

FenUsagers::~FenUsagers()
{
    // Unload: the operator's layout is kept when the options ask for it; nothing here may fail the unload.
    services::ignoringFailure([this] {
        // hasInstance is asked first so that unloading at shutdown does not create the data object
        // anew. The connection must also be open, as the options are read from it.
        if (!data::VelmoranData::hasInstance() || !data::VelmoranData::instance().VelmoranJet4().isOpen()) return;
        db::Recordset& options = data::VelmoranData::instance().rsQueryOptions();
        if (!options.isOpen()) options.open();
        // With no options row there is no request to keep the layout, and moveFirst would have no
        // row to go to.
        if (options.recordCount() == 0) return;
        options.moveFirst();
        // The grid and bars still exist at this point: Qt deletes child widgets after the body of
        // this destructor has run.
        if (options.value(QStringLiteral("LayoutGrid")).toBool()) SaveLayout();
    });
}

} // namespace users
