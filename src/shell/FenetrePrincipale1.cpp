/*
 * Runs the main window: an MDI area surrounded by command bars whose tools follow the visible
 * bands and the commands that can run. The constructor builds the bars, connects their signals,
 * then publishes a Link and the FTP connection through services, by which other code reaches the
 * window; the destructor withdraws both. LoadLayout and Unload read and save the same layout file
 * under the same setting. Closing the window goes through Unload, which takes down the list
 * windows, the layout, the connection and finally the program, in that order.
 */
#include "shell/FenetrePrincipale1.h"

#include "platform/commandbars/CommandBars.h"
#include "platform/net/FtpUploader.h"
#include "services/ErrorTrap.h"
#include "services/FenErreur.h"
#include "services/FtpTransfer.h"
#include "services/Forms.h"
#include "services/ListState.h"
#include "services/RuntimeError.h"
#include "services/StringTable.h"
#include "services/CallOuts.h"
#include "shell/CommandTable.h"
#include "shell/FenRepertoire.h"
#include "shell/MainWindowSettings.h"
#include "shell/ToolPictures.h"
#include "shell/VelmoranBars.h"
#include "shell/frmCustomize.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QPalette>
#include <QStatusBar>

namespace shell {

using services::CallOuts;

using commandbars::CommandBars;

namespace {

// The tools' state without a list, in the order they are set.
struct ToolState { const char* tool; bool enabled; };
// ResetBarreBoutons walks this table and raises an error for a name the bars do not have, so a
// tool renamed there must be renamed here. btnRépartition holds an accent, which is why the names
// have to be read as UTF-8.
constexpr ToolState kResetStates[] = {
    {"btnCreer", false}, {"btnModifier", false}, {"btnRetirer", false}, {"btnConsulter", false},
    {"btnImprimer", true}, {"btnOuvrirDB", true}, {"btnDorvik3", true}, {"btnQuitter", true},
    {"btnColler", true}, {"btnCouper", true}, {"btnCopier", true},
    {"btnRechercher", false}, {"btnTrier", false}, {"btnFiltrer", false}, {"btnAnnulerFiltre", false},
    {"btnRefresh", true},
    {"btnSwap", false}, {"btnMAJStatistiques", false},
    {"btnEpurationStats", true}, {"btnEpurationUsagers", true}, {"btnEpurationAdressesUsagers", true},
    {"btnEpurationArrets", true},
    {"btnStatsComplementaires", false},
    {"btnContenuAide", true}, {"btnRechercheAide", true}, {"btnApropos", true},
    {"btnRépartition", false}, {"btnHeureRepartition", false},
};

// The bands that carry btnModifier's sub-menu when the users window attaches it.
constexpr const char* kModifierBands[] = {"mnuFichiers", "barPrincipale", "popUsagers"};

// Band closed or opened by the operator, and the tool that follows it.
struct BandTool { const char* band; const char* tool; };
// Read by the constructor, LoadLayout and ActiveBar_BandOpen, which use the tool without testing
// it, so each tool named here must exist on the bars. ActiveBar_BandClose names its bands itself:
// a new pair needs a branch there too.
constexpr BandTool kBandTools[] = {
    {"barNavigateur", "btnNavigateur"}, {"barRaccourcis", "btnRaccourcis"}, {"barAssistant", "btnAssistant"},
    {"barPrincipale", "btnBarrePrincipale"}, {"barRepartition", "btnBarreRepartition"},
};

// Forwards the services' view of the main window to the real one, so that services need not know
// its class. It holds a plain reference and must not outlive the window, which owns it through
// link_.
class Link : public services::MainWindowLink {
public:
    explicit Link(FenetrePrincipale1& w) : w_(w) {}
    int ModeAffichage() const override { return w_.ModeAffichage; }
    bool FenUsagersDejaOuvert() const override { return w_.FenUsagersDejaOuvert; }
    bool FenReservationDejaOuvert() const override { return w_.FenReservationDejaOuvert; }
    void setFenUsagersDejaOuvert(bool open) override { w_.FenUsagersDejaOuvert = open; }
    void setFenReservationDejaOuvert(bool open) override { w_.FenReservationDejaOuvert = open; }
    void SetModeAffichage(int mode) override { w_.SetModeAffichage(mode); }
    void ResetBarreBoutons() override { w_.ResetBarreBoutons(); }
    bool AfficheFenetreReservations() override { return w_.AfficheFenetreReservations(); }
    bool AfficheFenetreUsagers() override { return w_.AfficheFenetreUsagers(); }
    void AfficheBandeUsagers() override { w_.AfficheBandeUsagers(); }
    QString programFolder() const override { return w_.programFolderPath(); }
    commandbars::CommandBars* ActiveBar() override { return &w_.ActiveBar(); }
    QString activeListWindow() const override { return w_.activeListWindow(); }
    QWidget* widget() override { return &w_; }
    void RechercheProchain() override { w_.RechercheProchain(); }

private:
    FenetrePrincipale1& w_;
};

} // namespace

// Both list slots start with the default for their kind; setListWindow can replace them
// afterwards.
FenetrePrincipale1::FenetrePrincipale1(QWidget* parent)
    : QMainWindow(parent), usagers_(listWindowSlot(ListKind::Usagers)),
      reservations_(listWindowSlot(ListKind::Reservations))
{
    setObjectName(QStringLiteral("FenetrePrincipale1"));
    setWindowTitle(QStringLiteral("Velmoran"));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    mdi_->setBackground(palette().brush(QPalette::Dark));   // the application-workspace colour
    setCentralWidget(mdi_);

    bars_ = new CommandBars(this, velmoranBars(), toolPicture);
    bars_->setWindowList(mdi_);
    connect(bars_, &CommandBars::toolClick, this, &FenetrePrincipale1::ActiveBar_ToolClick);
    connect(bars_, &CommandBars::bandOpen, this, &FenetrePrincipale1::ActiveBar_BandOpen);
    connect(bars_, &CommandBars::bandClose, this, &FenetrePrincipale1::ActiveBar_BandClose);
    connect(bars_, &CommandBars::customizeBegin, this, &FenetrePrincipale1::ActiveBar_CustomizeBegin);
    // The customizing signals are passed on only if frmCustomize is found; otherwise they are
    // dropped. An empty name stands for no tool selected.
    connect(bars_, &CommandBars::customizeToolSelected, this, [](const QString& tool) {
        if (auto* f = services::Forms::find<frmCustomize>()) f->setActiveCustomizeTool(tool);
    });
    connect(bars_, &CommandBars::customizeToolDeselected, this, [] {
        if (auto* f = services::Forms::find<frmCustomize>()) f->setActiveCustomizeTool({});
    });
    // The Shift state of keys on the bars drives the board's drag and drop.
    connect(bars_, &CommandBars::keyDown, this, [](int shift) { CallOuts::call(services::members::FenReservation::AjusteEtatClavier, shift); });
    connect(bars_, &CommandBars::keyUp, this, [](int shift) { CallOuts::call(services::members::FenReservation::AjusteEtatClavier, shift); });
    // Call-outs may be registered after this window is built, so the tools' availability is worked
    // out again at each change.
    connect(&CallOuts::instance(), &CallOuts::changed, this, &FenetrePrincipale1::refreshAvailability);

    // Load of the window.
    helpFile_ = QDir(programFolder()).filePath(QStringLiteral("Velmoran.html"));
    // These values live in the shared list state and not in the window, so they are set here for
    // each new main window.
    services::listState().MergeColonnesTri = false;
    services::listState().CouleursTri = false;
    services::listState().ModeDragGrille = 0;
    services::listState().EtatClavier = 0;

    // The band toggles start as the bands are shown.
    for (const BandTool& bt : kBandTools)
        bars_->tool(QString::fromUtf8(bt.tool))->setChecked(bars_->isBandVisible(QString::fromUtf8(bt.band)));
    refreshAvailability();
    resize(1200, 800);
    // Published only now, because calls arriving through the link, such as ResetBarreBoutons, use
    // bars_ at once.
    link_ = std::make_unique<Link>(*this);
    services::setMainWindowLink(link_.get());

    ftpConnection_ = new net::FtpUploader(this);
    // The state arrives as a plain int and is cast, so the values of FtpState must stay the same
    // as those the uploader emits.
    connect(ftpConnection_, &net::FtpUploader::stateChanged, this, [this](int state, int code, const QString& info) {
        ftpConnection_StateChanged(static_cast<FtpState>(state), code, info);
    });
    services::setFtpConnection(ftpConnection_);
}

// Each pointer is withdrawn only if it is still this window's own: another main window may have
// published its own since. This happens before link_ and the child ftpConnection_ are destroyed,
// so services are not left pointing at them.
FenetrePrincipale1::~FenetrePrincipale1()
{
    if (services::mainWindowLink() == link_.get()) services::setMainWindowLink(nullptr);
    if (services::ftpConnection() == ftpConnection_) services::setFtpConnection(nullptr);
}

// Any kind other than Usagers falls to the reservations slot, here and in LoadListWindow; a third
// kind would need both changed.
void FenetrePrincipale1::setListWindow(ListKind kind, ListWindowSlot slot)
{
    (kind == ListKind::Usagers ? usagers_ : reservations_) = std::move(slot);
}

ListWindow* FenetrePrincipale1::LoadListWindow(ListKind kind)
{
    return (kind == ListKind::Usagers ? usagers_ : reservations_).load();
}

QString FenetrePrincipale1::programFolderPath() const { return programFolder(); }

QString FenetrePrincipale1::layoutFile() const
{
    return QDir(programFolder()).filePath(QStringLiteral("CustomVelmoran.atb"));
}

// Availability is set apart from the enabled state that ResetBarreBoutons gives, so neither
// overwrites the other here. Commands without a tool on the bars are passed over.
void FenetrePrincipale1::refreshAvailability()
{
    for (const Command& c : commandTable())
        if (commandbars::Tool* t = bars_->tool(c.tool)) t->setAvailable(c.runnable());
}

void FenetrePrincipale1::LoadLayout()
{
    if (!layoutToolbarOn()) return;
    // A damaged file is left aside: the bars keep their design.
    if (QFile::exists(layoutFile())) bars_->loadLayout(layoutFile());
    // A loaded layout may have shown or hidden bands, so the toggles are read again from what is
    // now visible.
    for (const BandTool& bt : kBandTools)
        bars_->tool(QString::fromUtf8(bt.tool))->setChecked(bars_->isBandVisible(QString::fromUtf8(bt.band)));
}

// Hosts the forms that exist at the time of the call. One that is not there yet is skipped without
// a word, so this must run after the forms are registered.
void FenetrePrincipale1::AddActiveForms()
{
    for (const QString& tool : {QStringLiteral("FenAssistant"), QStringLiteral("FenRecherche")})
        if (QWidget* form = CallOuts::form(tool)) bars_->setHostedForm(tool, form);
}

// Puts the tools back to their state without a list. Each tool is its own step of the trap, so one
// failure can be reported and the rest still done if the operator goes on. If he leaves, the
// return comes before the last two lines and ModeAffichage keeps its old value.
void FenetrePrincipale1::ResetBarreBoutons()
{
    services::ErrorTrap trap(services::LoadResString(str::ErrorRefreshingToolbar), 0);
    auto set = [this](const QString& name, bool enabled) {
        commandbars::Tool* t = bars_->tool(name);
        if (!t) throw services::AppError(424, QStringLiteral("Outil introuvable: ") + name);
        t->setEnabled(enabled);
    };
    for (const ToolState& s : kResetStates) {
        const QString name = QString::fromUtf8(s.tool);
        trap.step([&] { set(name, s.enabled); });
        // The empty name takes the sub-menu off btnModifier in each band. The test for leaving
        // comes after all three bands.
        if (name == QLatin1String("btnCreer"))
            for (const char* band : kModifierBands)
                trap.step([&] { bars_->setSubBand(QString::fromUtf8(band), QStringLiteral("btnModifier"), {}); });
        if (trap.leaving()) return;
    }
    UncheckRaccourcis();
    ModeAffichage = 0;
}

// Keeps the toggles in step with bands being closed. For example, closing barNavigateur while
// barRaccourcis is hidden unchecks btnNavigateur, shows barRaccourcis, checks btnRaccourcis and
// lays the bars out again; had barRaccourcis been visible, only the uncheck would happen.
void FenetrePrincipale1::ActiveBar_BandClose(const QString& band)
{
    auto uncheck = [this](const char* tool) { bars_->tool(QString::fromUtf8(tool))->setChecked(false); };
    // The navigator and the shortcut bar are never both closed: closing one brings the other back.
    auto bringBack = [this](const char* other, const char* tool) {
        const QString name = QString::fromUtf8(other);
        if (!bars_->isBandVisible(name)) {
            bars_->setBandVisible(name, true);
            bars_->tool(QString::fromUtf8(tool))->setChecked(true);
            bars_->recalcLayout();
        }
    };
    if (band == QLatin1String("barNavigateur")) {
        uncheck("btnNavigateur");
        bringBack("barRaccourcis", "btnRaccourcis");
    } else if (band == QLatin1String("barRaccourcis")) {
        uncheck("btnRaccourcis");
        bringBack("barNavigateur", "btnNavigateur");
    } else if (band == QLatin1String("barAssistant")) {
        // Closing the assistant's band also calls AfficheTous, before its toggle is cleared.
        CallOuts::call(services::members::FenAideRepartition::AfficheTous);
        uncheck("btnAssistant");
    } else if (band == QLatin1String("barPrincipale")) {
        uncheck("btnBarrePrincipale");
    } else if (band == QLatin1String("barRepartition")) {
        uncheck("btnBarreRepartition");
    }
}

// Only checks the matching toggle; a band outside the table changes nothing.
void FenetrePrincipale1::ActiveBar_BandOpen(const QString& band)
{
    for (const BandTool& bt : kBandTools)
        if (band == QLatin1String(bt.band)) bars_->tool(QString::fromUtf8(bt.tool))->setChecked(true);
}

void FenetrePrincipale1::ActiveBar_CustomizeBegin()
{
    // The bars enter their customizing mode before the form is given them to work on.
    bars_->beginCustomize();
    services::Forms::load<frmCustomize>().EnterCustomizeMode(bars_, this);
}

// Adds one line to the FTP journal for each state it knows: an error with code 530 and text
// "Refus" gives "Erreur:530:Refus". Other states add no line, but the journal's display is
// refreshed all the same.
void FenetrePrincipale1::ftpConnection_StateChanged(FtpState state, int responseCode, const QString& responseInfo)
{
    QString line;
    switch (state) {
    case FtpState::Connecting: line = QStringLiteral("Connection..."); break;
    case FtpState::Connected: line = QStringLiteral("Connecté."); break;
    case FtpState::Disconnecting: line = QStringLiteral("Déconnection..."); break;
    case FtpState::Disconnected: line = QStringLiteral("Déconnecté."); break;
    case FtpState::Error:
        line = QStringLiteral("Erreur:") + QString::number(responseCode) + QLatin1Char(':') + responseInfo;
        break;
    case FtpState::RequestCompleted: line = QStringLiteral("Transfert complété."); break;
    default: break;
    }
    if (!line.isEmpty()) services::JournalFTP() += line + QStringLiteral("\r\n");
    CallOuts::call(services::members::FTPModule::AfficheJournalFTP);
}

// Takes the program down once. unloading_ is set before anything else and never reset, so a close
// event raised by one of the steps finds it set and returns at once instead of starting the
// sequence again.
void FenetrePrincipale1::Unload()
{
    if (unloading_) return;
    unloading_ = true;
    // Every step's failure is ignored: nothing may keep the program from ending.
    auto ignoring = [](const std::function<void()>& step) { services::ignoringFailure(step); };
    // The list windows first: they save their grid layouts themselves.
    for (ListWindowSlot* slot : {&usagers_, &reservations_})
        ignoring([slot] {
            // A slot lacking its find or unload function is skipped, as is a list window that is
            // not open.
            if (slot->find && slot->find() && slot->unload) slot->unload();
        });
    if (auto* f = services::Forms::find<frmCustomize>()) f->hide();
    ignoring([this] {
        // Saved while the bars still exist and under the setting that LoadLayout tests; with it
        // off, the file on disk is left as it was.
        if (layoutToolbarOn()) bars_->saveLayout(layoutFile());
    });
    ignoring([] { closeConnection(); });
    ignoring([] { services::Forms::unload<services::FenErreur>(); });
    ignoring([] { services::Forms::unload<FenRepertoire>(); });
    // Last, since the steps above still need the running program.
    ignoring([] { endProgram(); });
}

// The event is accepted whatever happened in Unload, so closing the window cannot be refused from
// here.
void FenetrePrincipale1::closeEvent(QCloseEvent* event)
{
    Unload();
    event->accept();
}

} // namespace shell
