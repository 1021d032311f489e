/*
 * Builds and runs a bar that searches, filters or sorts the list shown in the main window. A tool
 * click goes to ActiveBar_ToolClick, which sets ModeOperation or a search option, then
 * AjusteOperation shows the matching bands and frames. OK and Enter reach ExecuteOperation, which
 * reads the clause editors, writes a criterion, filter or sort keys into the shared listState(),
 * and then has the users or reservation window act on them. The state is written before that call
 * because the call itself carries no criterion, filter or key. RefreshFenRech has to follow a
 * change of view, since the clauses belong to one catalogue of fields.
 */
#include "search/FenRech.h"

#include "platform/commandbars/CommandBars.h"
#include "platform/controls/DataCombo.h"
#include "platform/ui/Twips.h"
#include "search/ClauseEditor.h"
#include "search/DialogParts.h"
#include "search/SearchMainFrame.h"
#include "search/SearchViews.h"
#include "services/CallOuts.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/MainWindowLink.h"
#include "services/ListState.h"
#include "services/ListViews.h"
#include "services/RuntimeError.h"
#include "services/StringTable.h"
#include "platform/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <optional>

namespace search {

using services::CallOuts;
using services::listState;
namespace m = services::members;
using ui::twipsToPixels;

namespace {

// Resource ids, not texts. The traps load theirs through LoadResString when an operation starts,
// and the last two go to the clause editors as their titles.
constexpr int kTitleSearch = str::ErrorSearching, kTitleFilter = str::ErrorCreatingFilters,
              kTitleSort = str::ErrorCreatingSortKey, kTitleSortKeys = str::ErrorReadingSortKeys,
              kTitleOldFilter = str::ErrorCheckingFilterFieldSource, kTitleActivate = str::ErrorInitialisingSearch,
              kTitleClause = str::ErrorCheckingSearchCriterion, kTitleFieldChange = str::ErrorSelectingSearchField;
constexpr int kFrameMinimum = 200;   // pixels: a clause frame with its check box and link

// The tool and band names given here are the keys used by press, pressed, ActiveBar_ToolClick and
// AjusteOperation, which look them up as plain strings. A renamed tool still compiles, so change
// its name in all these places together.
commandbars::Definition design()
{
    using namespace commandbars;
    auto tool = [](const char* name, const char* tip, bool checkable = false, const char* group = "") {
        ToolDef t;
        t.name = QString::fromUtf8(name);
        t.description = QString::fromUtf8(tip);
        t.category = QStringLiteral("Recherche");
        t.checkable = checkable;
        t.group = QString::fromUtf8(group);
        return t;
    };
    auto b = [](const char* tool, const char* caption) {
        return PlaceDef{QString::fromUtf8(tool), QString::fromUtf8(caption), ToolKind::Button, {}};
    };
    auto band = [](const char* name, const char* caption, QList<PlaceDef> places) {
        BandDef d;
        d.name = QString::fromUtf8(name);
        d.caption = QString::fromUtf8(caption);
        d.kind = BandKind::Toolbar;
        d.place = BandPlace::Top;
        d.places = std::move(places);
        return d;
    };
    Definition d;
    // btnOK gets an empty tip because AjusteOperation writes it from modeText whenever the mode or
    // an option changes.
    d.tools << tool("optRechercher", "Rechercher", true, "operation") << tool("optFiltrer", "Filtrer", true, "operation")
            << tool("optTrier", "Trier", true, "operation") << tool("btnOK", "")
            << tool("btnRechercherSuivant", "") << tool("optRechDebut", "Recherche à partir du début", true, "depart")
            << tool("optRechCourant", "Recherche à partir de la position courante", true, "depart")
            << tool("btnTrierRecherche", "Trier avant la recherche", true)
            << tool("btnAnnulerFiltre", "Annuler le filtre");
    // The captions as the bar stores them (the search option's reads "Filtrer"; its tip says "Rechercher").
    d.bands << band("barOperation", "Opération",
                    {b("optRechercher", "Filtrer"), b("optFiltrer", "Filtrer"), b("optTrier", "Trier"),
                     separator(), b("btnOK", "Exécuter")});
    BandDef recherche = band("barRecherche", "Recherche",
                             {b("btnRechercherSuivant", "Rechercher suivant"), b("optRechDebut", "Recherche du début"),
                              b("optRechCourant", "Recherche de la position courante"), separator(),
                              b("btnTrierRecherche", "Trier avant recherche")});
    // The mode's own tools on a row of their own, where they are not cut off.
    recherche.breakBefore = true;
    d.bands << recherche;
    BandDef filtre = band("barFiltre", "Filtre", {b("btnAnnulerFiltre", "AnnulerFiltre")});
    filtre.breakBefore = true;
    d.bands << filtre;
    return d;
}

// Makes the link button of a clause: down means OU, up means ET, and ExecuteFiltrage hands the
// checked state to FilterJoin::add. The button starts checked before the signal is connected, so
// its first caption comes from the constructor argument and has to agree with that state.
QPushButton* linkToggle(QWidget* parent, int k)
{
    auto* t = new QPushButton(QStringLiteral("OU"), parent);
    t->setObjectName(QStringLiteral("chkLienClefs"));
    t->setProperty("index", k);
    t->setCheckable(true);
    t->setChecked(true);
    t->setFixedWidth(40);
    QObject::connect(t, &QPushButton::toggled, t, [t](bool on) { t->setText(on ? QStringLiteral("OU") : QStringLiteral("ET")); });
    return t;
}

} // namespace

// The order matters: the command bar comes first because press and AjusteOperation look up its
// tools, and the frames and clauses must exist before layoutFrames and AjusteOperation touch them.
// The closing lines bring listState(), ModeOperation and the pressed tools to the same starting
// point, a search from the beginning without sort.
FenRech::FenRech(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FenRech"));
    setWindowTitle(QStringLiteral("Recherche"));
    bars_ = new commandbars::CommandBars(this, design());
    connect(bars_, &commandbars::CommandBars::toolClick, this, &FenRech::ActiveBar_ToolClick);

    box = new QWidget(this);
    box->setObjectName(QStringLiteral("box"));
    grid_ = new QGridLayout(box);
    grid_->setContentsMargins(3, 3, 3, 3);
    const ClauseEditor::Titles titles{kTitleFieldChange, kTitleClause};
    // Frame and clause i go with check box and link i - 1, as the first clause has neither. Frame
    // 2, for example, uses chkClefFiltre[1] and chkLienClefs[1]; chkLienClefs[2] belongs to the
    // old filter.
    for (int i = 0; i < 3; ++i) {
        frmClefFiltre[i] = new QGroupBox(box);
        frmClefFiltre[i]->setObjectName(QStringLiteral("frmClefFiltre"));
        frmClefFiltre[i]->setProperty("index", i);
        // With the width hint ignored, the column stretches share out the width, and the minimum
        // below keeps a frame from collapsing.
        frmClefFiltre[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        frmClefFiltre[i]->setMinimumWidth(kFrameMinimum);
        auto* v = new QVBoxLayout(frmClefFiltre[i]);
        v->setContentsMargins(6, 4, 6, 4);
        if (i > 0) {
            auto* row = new QHBoxLayout;
            chkClefFiltre[i - 1] = new QCheckBox(i == 1 ? QStringLiteral("Deuxième filtre:") : QStringLiteral("Troisième filtre:"),
                                                 frmClefFiltre[i]);
            chkClefFiltre[i - 1]->setObjectName(QStringLiteral("chkClefFiltre"));
            chkClefFiltre[i - 1]->setProperty("index", i - 1);
            chkLienClefs[i - 1] = linkToggle(frmClefFiltre[i], i - 1);
            row->addWidget(chkClefFiltre[i - 1]);
            row->addStretch();
            row->addWidget(chkLienClefs[i - 1]);
            v->addLayout(row);
            // clicked is emitted for a user's click but not for setChecked, so code that changes
            // this box must call AjusteOperation itself.
            connect(chkClefFiltre[i - 1], &QCheckBox::clicked, this, [this] { AjusteOperation(); });
        }
        clause[i] = new ClauseEditor(i, ClauseHost::bar(), titles, Qt::Vertical, frmClefFiltre[i]);
        clause[i]->setCancel([this] { cancel(); });
        v->addWidget(clause[i]);
    }
    frmAncienFiltre = new QGroupBox(box);
    frmAncienFiltre->setObjectName(QStringLiteral("frmAncienFiltre"));
    {
        auto* v = new QVBoxLayout(frmAncienFiltre);
        v->setContentsMargins(6, 4, 6, 4);
        auto* row = new QHBoxLayout;
        chkAncienFiltre = new QCheckBox(QStringLiteral("Ancien filtre:"), frmAncienFiltre);
        chkAncienFiltre->setObjectName(QStringLiteral("chkAncienFiltre"));
        chkLienClefs[2] = linkToggle(frmAncienFiltre, 2);
        row->addWidget(chkAncienFiltre);
        row->addStretch();
        row->addWidget(chkLienClefs[2]);
        v->addLayout(row);
        txtAncienFiltre = new QPlainTextEdit(frmAncienFiltre);
        txtAncienFiltre->setObjectName(QStringLiteral("txtAncienFiltre"));
        txtAncienFiltre->setReadOnly(true);
        txtAncienFiltre->setMaximumHeight(twipsToPixels(1000));
        v->addWidget(txtAncienFiltre);
        connect(chkAncienFiltre, &QCheckBox::clicked, this, [this] { AjusteOperation(); });
    }
    // Enter and Esc, kept off the face: the bar's tools show the operation.
    btnOK = new QPushButton(QStringLiteral("OK"), box);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->hide();
    btnAnnuler = new QPushButton(QStringLiteral("Annuler"), box);
    btnAnnuler->setObjectName(QStringLiteral("btnAnnuler"));
    btnAnnuler->hide();
    connect(btnOK, &QPushButton::clicked, this, [this] { ExecuteOperation(); });
    connect(btnAnnuler, &QPushButton::clicked, this, [this] { cancel(); });

    // The frames scroll when the band is smaller than they are.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("boxArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(box);
    bars_->setClientArea(scroll);
    // Events of box pass through eventFilter twice, once through the application's filter and once
    // through this one. The second resize call costs little because layoutFrames returns when the
    // arrangement is unchanged.
    box->installEventFilter(this);
    qApp->installEventFilter(this);
    resize(twipsToPixels(3450), twipsToPixels(5385));

    // Load.
    listState().DepartRecherche = 0;
    listState().TrierRecherche = false;
    ModeOperation = 2;
    press("optRechercher", true);
    press("optRechDebut", true);
    layoutFrames();
    AjusteOperation();
    clause[0]->CChampFiltre_Change();
}

// The application-wide filter is taken out first, so that key events arriving while the children
// and base classes are destroyed no longer come through here.
FenRech::~FenRech() { qApp->removeEventFilter(this); }

// The tool is used without a null test, here and in press, so the name must be one that design()
// defines.
bool FenRech::pressed(const char* tool) const { return bars_->tool(QString::fromUtf8(tool))->isChecked(); }
void FenRech::press(const char* tool, bool on) { bars_->tool(QString::fromUtf8(tool))->setChecked(on); }

// Serves both the OK tool's tip and the band's title. In mode 2 with DepartRecherche 1 and
// TrierRecherche true it gives "Rechercher de la position courante avec tri".
QString FenRech::modeText() const
{
    switch (ModeOperation) {
    case 2: {
        QString t = QStringLiteral("Rechercher");
        t += listState().DepartRecherche == 0 ? QStringLiteral(" du début") : QStringLiteral(" de la position courante");
        if (listState().TrierRecherche) t += QStringLiteral(" avec tri");
        return t;
    }
    case 1: return QStringLiteral("Filtrer");
    default: return QStringLiteral("Trier");
    }
}

// Fits the band to the current mode, and only at dock position 4. AjusteOperation must have run
// before, because the measurements count the bands and frames that are visible now.
void FenRech::setFloatingHeights()
{
    if (searchBandDockPosition() != 4) return;
    QDockWidget* dock = searchBand();
    commandbars::CommandBars* main = services::mainwindow::ActiveBar();
    QWidget* work = main && main->host() ? main->host()->centralWidget() : nullptr;
    auto inside = [&] {
        return work && QRect(work->mapToGlobal(QPoint(0, 0)), work->size()).contains(dock->frameGeometry());
    };
    // Taken before any resizing, so that a band already reaching outside the work area is left
    // where it is.
    const bool wasInside = inside();
    // As tall as what the mode shows: its tools and its frames, no empty rows below them. The
    // new width may put the frames in three columns or one, which changes what they need: a second
    // round takes the height of that arrangement.
    for (int round = 0; round < 2; ++round) {
        // Showing or hiding frames leaves the layouts stale until they are activated; without
        // this, the sizes read below would be those of the previous mode.
        if (layout()) layout()->activate();
        grid_->activate();
        // The difference is the height taken by the tool bands. With a height of 300, a central
        // widget of 240 and frames needing 150, bars is 60 and needed is 60 + 150 + 4 = 214; if
        // the dock is 325 high, title is 25 and the dock becomes 239 high.
        const int bars = centralWidget() ? height() - centralWidget()->height() : 0;
        const int needed = bars + box->minimumSizeHint().height() + 4;
        const int title = std::max(0, dock->height() - height());
        // Wide enough for the mode's tools, which would otherwise hide behind the toolbar's extension.
        int wide = dock->width();
        for (const char* b : {"barOperation", "barRecherche", "barFiltre"})
            if (QWidget* toolbar = bars_->bandWidget(QString::fromUtf8(b)); toolbar && toolbar->isVisible())
                wide = std::max(wide, toolbar->sizeHint().width() + 24);
        // The second round stops here when the first already gave the right size, which saves
        // another resize and another pass of events.
        if (round == 1 && dock->size() == QSize(wide, needed + title) && height() == needed) break;
        dock->resize(wide, needed + title);
        if (main) main->recalcLayout();
        // Lets the pending resize reach box, where eventFilter calls layoutFrames; the next round
        // then measures the new arrangement. Other waiting events run here as well, so state read
        // before this call may have changed after it.
        QCoreApplication::processEvents();
        resize(width(), needed);
        QCoreApplication::processEvents();
    }
    // A band the main window placed stays over its work as it grows.
    if (main && wasInside && !inside()) main->placeFloatingBand(QStringLiteral("barRecherche"));
}

// Also the entry for SetModeOperation, so a mode set by code and one set by a click take the same
// path. An option of the start pair that is already pressed is left alone, which keeps one of the
// two down and DepartRecherche in step with it.
void FenRech::ActiveBar_ToolClick(const QString& tool)
{
    bool resized = false;
    auto is = [&tool](const char* name) { return tool == QLatin1String(name); };
    if (is("optRechDebut")) {
        if (!pressed("optRechDebut")) {
            press("optRechCourant", false);
            press("optRechDebut", true);
            listState().DepartRecherche = 0;
        }
    } else if (is("optRechCourant")) {
        if (!pressed("optRechCourant")) {
            press("optRechDebut", false);
            press("optRechCourant", true);
            listState().DepartRecherche = 1;
        }
    } else if (is("optRechercher") || is("optFiltrer") || is("optTrier")) {
        // The names stand at the index of their mode, so comparing k with mode presses one option
        // and releases the other two. For optFiltrer, mode is 1 and only options[1] goes down.
        const char* options[] = {"optTrier", "optFiltrer", "optRechercher"};
        const int mode = is("optTrier") ? 0 : is("optFiltrer") ? 1 : 2;
        for (int k = 0; k < 3; ++k) press(options[k], k == mode);
        ModeOperation = mode;
        // The floating band takes the mode's height once the mode's frames are shown or hidden.
        resized = mode == 1 || mode == 2;
    } else if (is("btnTrierRecherche")) {
        // The new state is read back from the tool, so that TrierRecherche and the button cannot
        // disagree.
        press("btnTrierRecherche", !pressed("btnTrierRecherche"));
        listState().TrierRecherche = pressed("btnTrierRecherche");
    } else if (is("btnRechercherSuivant")) {
        // The main window's find-next, once this click has returned.
        if (QObject* main = services::mainwindow::widget())
            QMetaObject::invokeMethod(main, [] { services::mainwindow::RechercheProchain(); });
    } else if (is("btnAnnulerFiltre")) {
        ExecuteAnnulerFiltre();
    } else if (is("btnOK")) {
        ExecuteOperation();
    }
    // Runs after each click, whichever tool it was, because the tip, the title and the old-filter
    // frame depend on what the branch changed. It precedes setFloatingHeights, which measures the
    // frames shown here.
    AjusteOperation();
    if (resized) setFloatingHeights();
}

void FenRech::SetModeOperation(int NewModeOperation)
{
    switch (NewModeOperation) {
    case 0: ActiveBar_ToolClick(QStringLiteral("optTrier")); break;
    case 1: ActiveBar_ToolClick(QStringLiteral("optFiltrer")); break;
    case 2: ActiveBar_ToolClick(QStringLiteral("optRechercher")); break;
    default: break;
    }
}

void FenRech::EnableControles(int index, bool Value) { clause[size_t(index)]->setControlsEnabled(Value); }

void FenRech::ResizeControles(int index, int widthTwips)
{
    clause[size_t(index)]->setControlsWidth(twipsToPixels(widthTwips));
}

// Can be called at any time and repeatedly: it derives the controls from ModeOperation, the check
// boxes and the view's filter. Frames are hidden without being cleared, so check marks and entries
// are still there when the user returns to a mode.
void FenRech::AjusteOperation()
{
    const bool searchBarShown = bars_->isBandVisible(QStringLiteral("barRecherche"));
    const bool filterBarShown = bars_->isBandVisible(QStringLiteral("barFiltre"));
    auto bands = [this](bool search, bool filter) {
        bars_->setBandVisible(QStringLiteral("barRecherche"), search);
        bars_->setBandVisible(QStringLiteral("barFiltre"), filter);
        bars_->recalcLayout();
    };
    switch (ModeOperation) {
    case 2:
        // The bands are touched only when their visibility is wrong, which avoids recalculating
        // the bar's layout on each check box click.
        if (filterBarShown || !searchBarShown) bands(true, false);
        frmClefFiltre[0]->show();
        frmClefFiltre[1]->hide();
        frmClefFiltre[2]->hide();
        frmAncienFiltre->hide();
        EnableControles(0, true);
        break;
    case 1:
        if (searchBarShown || !filterBarShown) bands(false, true);
        for (QGroupBox* f : frmClefFiltre) f->show();
        frmAncienFiltre->show();
        EnableControles(0, true);
        for (int k = 1; k <= 2; ++k) {
            chkClefFiltre[k - 1]->setEnabled(true);
            const bool used = chkClefFiltre[k - 1]->isChecked();
            EnableControles(k, used);
            chkLienClefs[k - 1]->setEnabled(used);
        }
        // Must come before the next line: it decides whether chkAncienFiltre is enabled, and the
        // link button depends on that.
        AfficheAncienFiltre();
        chkLienClefs[2]->setEnabled(chkAncienFiltre->isEnabled() && chkAncienFiltre->isChecked());
        break;
    default:
        if (searchBarShown || filterBarShown) bands(false, false);
        for (QGroupBox* f : frmClefFiltre) f->show();
        frmAncienFiltre->hide();
        // A sort needs fields but no comparison, so the whole clause is disabled first and its
        // field combo enabled again after; the reverse order would disable the combo too. Clauses
        // 1 and 2 get their combo back only when their box is checked.
        EnableControles(0, false);
        clause[0]->CChampFiltre->setEnabled(true);
        for (int k = 1; k <= 2; ++k) {
            chkClefFiltre[k - 1]->setEnabled(true);
            EnableControles(k, false);
            chkLienClefs[k - 1]->setEnabled(false);
            if (chkClefFiltre[k - 1]->isChecked()) clause[size_t(k)]->CChampFiltre->setEnabled(true);
        }
        break;
    }
    const QString text = modeText();
    bars_->tool(QStringLiteral("btnOK"))->setToolTip(text + QStringLiteral(" (ENTER)"));
    if (QDockWidget* band = searchBand()) band->setWindowTitle(text);
}

// Starts from a disabled, empty frame and fills it only for a list view with a filter. The returns
// in the second step leave that step alone, so the cancel tool is still updated after them. The
// check mark is not cleared, which is why users of chkAncienFiltre test isEnabled as well as
// isChecked.
void FenRech::AfficheAncienFiltre()
{
    services::ErrorTrap trap(services::LoadResString(kTitleOldFilter), 0);
    trap.step([&] {
        chkAncienFiltre->setEnabled(false);
        txtAncienFiltre->clear();
    });
    trap.step([&] {
        const int view = services::mainwindow::ModeAffichage();
        if (!services::isListView(view)) return;
        const QString& filter = listState().view(view).filter;
        if (filter.isEmpty()) return;
        chkAncienFiltre->setEnabled(true);
        txtAncienFiltre->setPlainText(filter);
    });
    trap.step([&] { bars_->tool(QStringLiteral("btnAnnulerFiltre"))->setEnabled(chkAncienFiltre->isEnabled()); });
}

// Keeps the user's clauses as long as the view has the same catalogue. With a different one, the
// old fields mean nothing, so the clauses are given the new catalogue and the criterion built from
// the old one is dropped.
void FenRech::RefreshFenRech()
{
    SourceDataFiltre = catalogueOfView(services::mainwindow::ModeAffichage());
    if (clause[0]->catalogue() != SourceDataFiltre || clause[0]->CChampFiltre->rowMember() != SourceDataFiltre) {
        for (ClauseEditor* c : clause) c->setCatalogue(SourceDataFiltre);
        listState().CritereRecherche.clear();
        // Find-next exists on this bar and on the main window's, and both are disabled since the
        // criterion has just been emptied. enableSearchNext is the counterpart and must cover the
        // same two tools.
        bars_->tool(QStringLiteral("btnRechercherSuivant"))->setEnabled(false);
        if (commandbars::CommandBars* bars = services::mainwindow::ActiveBar())
            if (commandbars::Tool* t = bars->tool(QStringLiteral("btnRechercherSuivant"))) t->setEnabled(false);
    }
    AjusteOperation();
}

void FenRech::enableSearchNext()
{
    bars_->tool(QStringLiteral("btnRechercherSuivant"))->setEnabled(true);
    if (commandbars::CommandBars* bars = services::mainwindow::ActiveBar())
        if (commandbars::Tool* t = bars->tool(QStringLiteral("btnRechercherSuivant"))) t->setEnabled(true);
}

void FenRech::ExecuteOperation()
{
    switch (ModeOperation) {
    case 0: ExecuteTri(); break;
    case 1: ExecuteFiltrage(); break;
    case 2: ExecuteRecherche(); break;
    default: break;
    }
}

// An empty text from the clause means there is no criterion: the stored one stays as it is and no
// list window is called.
void FenRech::ExecuteRecherche()
{
    services::ErrorTrap trap(services::LoadResString(kTitleSearch), 0);
    const int view = services::mainwindow::ModeAffichage();
    QString s;
    trap.step([&] {
        // A search with sort keeps the searched field as the view's first sort key.
        s = clause[0]->CreeCritereRecherche([view](const QString& code) {
            // Runs inside CreeCritereRecherche, which supplies the field's code. The key is thus
            // in place before SelectModeTri is called further down.
            if (listState().TrierRecherche && services::isListView(view)) listState().view(view).sortKeys[0] = code;
        });
    });
    if (!s.isEmpty()) {
        trap.step([&] { listState().CritereRecherche = QStringLiteral("( ") + s + QStringLiteral(" )"); });
        trap.step([&] {
            // The sort is asked for before the search, so that the search goes through the rows in
            // their new order.
            if (services::isUsersView(view)) {
                if (listState().TrierRecherche) CallOuts::call(m::FenUsagers::SelectModeTri, 4);
                CallOuts::call(m::FenUsagers::RechercherUsager);
            } else if (services::isBoardView(view)) {
                if (listState().TrierRecherche) CallOuts::call(m::FenReservation::SelectModeTri, 4);
                CallOuts::call(m::FenReservation::RechercherReservation);
            }
        });
    }
    trap.step([&] { enableSearchNext(); });
}

// All or nothing: parts collect in r, and the view's filter is replaced only once each used clause
// has given a text and the joined result can be read. With clause 0 giving A, clause 1 checked
// with OU giving B and clause 2 unchecked, r receives A, then B with true.
void FenRech::ExecuteFiltrage()
{
    services::ErrorTrap trap(services::LoadResString(kTitleFilter), 0);
    const int view = services::mainwindow::ModeAffichage();
    FilterJoin r;
    bool refused = false;
    trap.step([&] {
        const QString s = clause[0]->CreeCritereRecherche();
        if (s.isEmpty()) refused = true;
        else r.add(s);
    });
    // k numbers the check box and link, and k + 1 the clause beside them. An unchecked clause is
    // skipped, whereas a checked one without a text refuses the filter and ends the loop.
    for (int k = 0; k < 2 && !refused && !trap.leaving(); ++k) {
        if (!chkClefFiltre[k]->isChecked()) continue;
        trap.step([&] {
            const QString s = clause[size_t(k + 1)]->CreeCritereRecherche();
            if (s.isEmpty()) refused = true;   // the whole filter is given up
            else r.add(s, chkLienClefs[k]->isChecked());
        });
    }
    if (trap.leaving()) return;
    // The old filter is joined last, through the third link. The enabled test matters because the
    // box can stay checked after the view has lost its filter.
    if (!refused && !r.isEmpty() && chkAncienFiltre->isChecked() && chkAncienFiltre->isEnabled())
        trap.step([&] { r.add(txtAncienFiltre->toPlainText(), chkLienClefs[2]->isChecked()); });
    // A filter the criterion layer cannot read is never stored: the view keeps its filter.
    bool readable = false;
    if (!refused && !r.isEmpty())
        trap.step([&] {
            // filterError returns a text only when it finds an error. Throwing hands that text to
            // the trap, and readable stays false, so nothing is stored.
            if (std::optional<QString> error = filterError(r.text())) throw services::AppError(3001, *error);
            readable = true;
        });
    if (trap.leaving()) return;
    if (readable && services::isListView(view)) {
        // Stored before the list window is called, as FiltreUsager and FiltrerReservation receive
        // no filter text here.
        trap.step([&] { listState().view(view).filter = r.text(); });
        trap.step([&] {
            if (services::isUsersView(view)) CallOuts::call(m::FenUsagers::FiltreUsager);
            else CallOuts::call(m::FenReservation::FiltrerReservation);
        });
    }
    // The filter just stored now counts as the old one, so a further clause can be joined to it by
    // running the operation again.
    if (!trap.leaving()) AfficheAncienFiltre();
}

// Leaves the work to the list window and does not touch listState() itself. After a tool click,
// the AjusteOperation that follows reads the view's filter again.
void FenRech::ExecuteAnnulerFiltre()
{
    const int view = services::mainwindow::ModeAffichage();
    if (services::isUsersView(view)) CallOuts::call(m::FenUsagers::AnnulerFiltreUsager);
    else if (services::isBoardView(view)) CallOuts::call(m::FenReservation::AnnulerFiltreReservation);
}

// Writes straight into the view's keys through the reference. An unused place is set to an empty
// string so that a key from an earlier sort does not linger: with box 1 unchecked and box 2
// checked, keys[1] is empty and keys[2] holds the third clause's code.
void FenRech::EcritClefsTri()
{
    services::ErrorTrap trap(services::LoadResString(kTitleSortKeys), 0);
    const int view = services::mainwindow::ModeAffichage();
    if (!services::isListView(view)) return;
    services::ClefsTri& keys = listState().view(view).sortKeys;
    trap.step([&] { keys[0] = clause[0]->hasField() ? clause[0]->CodeChampDeClef() : QString(); });
    for (int k = 1; k <= 2; ++k)
        trap.step([&] {
            keys[size_t(k)] = clause[size_t(k)]->hasField() && chkClefFiltre[k - 1]->isChecked()
                                  ? clause[size_t(k)]->CodeChampDeClef()
                                  : QString();
        });
}

// The fields are checked before any key is written, so a refused sort leaves the view's keys as
// they were. An unchecked clause may lack a field; the first clause may not.
void FenRech::ExecuteTri()
{
    services::ErrorTrap trap(services::LoadResString(kTitleSort), 0);
    if (!clause[0]->hasField()) return missingSortKey(clause[0]->CChampFiltre);
    for (int k = 1; k <= 2; ++k)
        if (chkClefFiltre[k - 1]->isChecked() && !clause[size_t(k)]->hasField()) return missingSortKey(clause[size_t(k)]->CChampFiltre);
    trap.step([&] { EcritClefsTri(); });
    if (trap.leaving()) return;
    const int view = services::mainwindow::ModeAffichage();
    trap.step([&] {
        if (services::isUsersView(view)) CallOuts::call(m::FenUsagers::SelectModeTri, 4);
        else if (services::isBoardView(view)) CallOuts::call(m::FenReservation::SelectModeTri, 4);
    });
}

void FenRech::FocusCChampFiltre()
{
    // Floating, the band is a window of its own: the keyboard reaches the field
    // only once that window is the active one (docked, it is the main window).
    if (QWidget* band = window(); band && band->isVisible()) {
        band->raise();
        band->activateWindow();
    }
    clause[0]->CChampFiltre->setFocus(Qt::ShortcutFocusReason);
}

// The criterion is cleared here because RefreshFenRech clears it only when the catalogue changes.
// Since showEvent calls this, showing the bar again also discards the last criterion.
void FenRech::Form_Activate()
{
    services::ErrorTrap trap(services::LoadResString(kTitleActivate), 0);
    trap.step([] { listState().CritereRecherche.clear(); });
    trap.step([this] { RefreshFenRech(); });
}

// The barRecherche hidden here is the main window's band that holds this form, not the band of the
// same name on the form's own bar.
void FenRech::cancel()
{
    commandbars::CommandBars* bars = services::mainwindow::ActiveBar();
    if (!bars) return;
    // Read before hiding, since hiding a floating band can itself change the active window. If the
    // user was working elsewhere, the main window is not brought forward.
    const bool hadKeyboard = window()->isActiveWindow();
    bars->setBandVisible(QStringLiteral("barRecherche"), false);
    bars->recalcLayout();
    // The keyboard goes back to the list the bar was called from, whatever the window manager does.
    if (QWidget* main = services::mainwindow::widget(); main && hadKeyboard) main->activateWindow();
}

void FenRech::layoutFrames()
{
    const int W = ui::pixelsToTwips(box->width());
    const int dock = searchBandDockPosition();
    // Three columns also need room for three frames of our controls.
    const bool narrow = W < 4200 || box->width() < 3 * kFrameMinimum + 12;
    // Width counts only at position 4. In filter mode there, a box 500 pixels wide is below 3 *
    // 200 + 12 = 612 and gets one column, while one of 700 gets three if it also reaches 4200
    // twips. Search mode shows a single frame and takes one column at any width.
    const bool one = (narrow && dock == 4) || ModeOperation == 2 || dock == 2 || dock == 3;
    // laidOut_ is needed because oneColumn_ starts as false, which is also a real arrangement:
    // without it, a first call choosing three columns would place nothing.
    if (laidOut_ && one == oneColumn_) return;
    laidOut_ = true;
    oneColumn_ = one;
    for (QGroupBox* f : frmClefFiltre) grid_->removeWidget(f);
    grid_->removeWidget(frmAncienFiltre);
    // Columns 1 and 2 keep their stretch when the widgets leave; not reset, they would take width
    // from the single column.
    for (int c = 0; c < 3; ++c) grid_->setColumnStretch(c, 0);
    if (one) {
        for (int i = 0; i < 3; ++i) grid_->addWidget(frmClefFiltre[i], i, 0);
        grid_->addWidget(frmAncienFiltre, 3, 0);
        grid_->setColumnStretch(0, 1);
        grid_->setRowStretch(4, 1);
        frmClefFiltre[0]->setContentsMargins(0, 0, 0, 0);
    } else {
        for (int i = 0; i < 3; ++i) {
            grid_->addWidget(frmClefFiltre[i], 0, i, Qt::AlignTop);
            grid_->setColumnStretch(i, 1);
        }
        grid_->addWidget(frmAncienFiltre, 1, 0, 1, 3);
        grid_->setRowStretch(2, 1);
        // The first clause lines up with the others, which have their check box above.
        frmClefFiltre[0]->setContentsMargins(0, twipsToPixels(250), 0, 0);
    }
}

// Arranges the frames when box is resized and handles the keys typed inside this form. As a filter
// on the application it sees the events of other windows too, so it passes on early whatever is
// not its concern.
bool FenRech::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box && event->type() == QEvent::Resize) layoutFrames();
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return QMainWindow::eventFilter(watched, event);
    auto* w = qobject_cast<QWidget*>(watched);
    // isAncestorOf stops at window borders, so a drop-down list that is a window of its own keeps
    // its Enter and Esc.
    if (!w || !(w == this || isAncestorOf(w))) return QMainWindow::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    // A key not taken by a control reaches its parents too: it counts once.
    const SeenKey seen{k, event->type(), k->key(), k->timestamp()};
    // The address alone would not do, as a later event can be created at the same place; type, key
    // and timestamp tell the two apart.
    if (seen == lastKey_) return QMainWindow::eventFilter(watched, event);
    lastKey_ = seen;
    // The board follows the modifier keys while the focus is in the bar; in the main
    // window's band, the main window's bars pass them already.
    QDockWidget* band = searchBand();
    if (!band || !band->isAncestorOf(this)) {
        // The modifiers are packed as bits: Shift 1, Ctrl 2, Alt 4, so Ctrl with Shift gives 3.
        // Key releases come here too, which lets the board see a modifier being let go.
        const Qt::KeyboardModifiers mods = k->modifiers();
        const int shift =
            (mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0) | (mods & Qt::AltModifier ? 4 : 0);
        CallOuts::call(m::FenReservation::AjusteEtatClavier, shift);
    }
    // Returning true stops the key before the focused control gets it, so Enter or Esc is not
    // acted on twice. With a modifier held, the key goes on to the control.
    if (event->type() == QEvent::KeyPress && k->modifiers() == Qt::NoModifier) {
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            btnOK->click();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            btnAnnuler->click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void FenRech::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    Form_Activate();
}

// Connects the form to CallOuts, so that other windows reach it by member and not by object. It
// creates no form itself; the registered functions do so when called.
void installFenRech()
{
    using services::Forms;
    CallOuts::setForm(QStringLiteral("FenRecherche"), []() -> QWidget* { return &Forms::load<FenRech>(); });
    // Forms::load creates the form if needed, so setting the mode works before the bar has been
    // shown.
    CallOuts::set(m::FenRech::SetModeOperation, [](int mode) { Forms::load<FenRech>().SetModeOperation(mode); });
    // Uses Forms::find, so these calls do nothing while the form is not loaded and do not create
    // it. The int that CallOuts passes is dropped, as the members take no argument.
    auto whenLoaded = [](void (FenRech::*member)()) {
        return [member](int) {
            if (FenRech* f = Forms::find<FenRech>()) (f->*member)();
        };
    };
    CallOuts::set(m::FenRech::RefreshFenRech, whenLoaded(&FenRech::RefreshFenRech));
    CallOuts::set(m::FenRech::FocusCChampFiltre, whenLoaded(&FenRech::FocusCChampFiltre));
    CallOuts::set(m::FenRech::ExecuteRecherche, whenLoaded(&FenRech::ExecuteRecherche));
    CallOuts::set(m::FenRech::ExecuteFiltrage, whenLoaded(&FenRech::ExecuteFiltrage));
    CallOuts::set(m::FenRech::ExecuteTri, whenLoaded(&FenRech::ExecuteTri));
    CallOuts::set(m::FenRech::ExecuteAnnulerFiltre, whenLoaded(&FenRech::ExecuteAnnulerFiltre));
    CallOuts::set(m::FenRech::AfficheAncienFiltre, whenLoaded(&FenRech::AfficheAncienFiltre));
}

} // namespace search
