#pragma once
// The main window: a multiple-document frame for the two list windows, whose
// command bars (`ActiveBar`) hold every menu, toolbar, the navigator, the
// shortcut bar and the context menus of the lists. It keeps the view on show
// (`ModeAffichage`), opens the list windows, and dispatches every tool by its
// name to the window that owns the work, after the operator's right.
//
// The work itself belongs to other windows: public members of windows built
// elsewhere are reached through CallOuts (services/PublicMembers.h) and the
// list windows through their ListWindowSlot.

#include "services/CurrentOperator.h"
#include "services/MainWindowLink.h"
#include "shell/ListWindow.h"

#include <QMainWindow>
#include <QString>
#include <memory>

class QMdiArea;
class QMdiSubWindow;

namespace commandbars { class CommandBars; }
namespace net { class FtpUploader; }
namespace services { class ErrorTrap; }

namespace shell {

struct Target;

// What a clipboard tool does to the active control.
enum class ClipboardAction { Copy, Cut, Paste };

// States reported by the FTP transfer while a back-up is sent.
enum class FtpState {
    None, ResolvingHost, HostResolved, Connecting, Connected, Requesting, RequestSent,
    ReceivingResponse, ResponseReceived, Disconnecting, Disconnected, Error, RequestCompleted,
};

class FenetrePrincipale1 : public QMainWindow {
    Q_OBJECT
    // Read by windows that do not know this class (the search bar).
public:
    explicit FenetrePrincipale1(QWidget* parent = nullptr);
    ~FenetrePrincipale1() override;

    QMdiArea* mdiArea() const { return mdi_; }
    commandbars::CommandBars& ActiveBar() const { return *bars_; }

    // --- shared state (read and written by the list windows too) ----------
    int ModeAffichage = 0;                  // view on show, 0 none
    bool FenUsagersDejaOuvert = false;
    bool FenReservationDejaOuvert = false;
    // The FTP back-up log is services::JournalFTP() (services/FtpTransfer.h).
    // The display switches of the lists (MergeColonnesTri, CouleursTri) and the
    // board's ModeDragGrille and EtatClavier are shared list state (services/ListState.h).

    // The list windows' modules replace the empty frames through this.
    void setListWindow(ListKind kind, ListWindowSlot slot);
    // Loads a list window without showing it (the start-up prepares both).
    ListWindow* LoadListWindow(ListKind kind);

    // --- frame and layout --------------------------------------------------
    // Restores the saved command-bar layout when LayoutToolbar is True.
    void LoadLayout();
    // Puts the tools back in their state without a list.
    void ResetBarreBoutons();
    // Places the hosted forms (dispatch assistant, search bar) in their bands.
    void AddActiveForms();
    // The unloading: list windows, command-bar layout, connection, error
    // dialog, end of the program. Runs once.
    void Unload();
    bool isUnloading() const { return unloading_; }
    // A state reported by the FTP transfer (ftpConnection): adds its line to JournalFTP.
    void ftpConnection_StateChanged(FtpState state, int responseCode = 0, const QString& responseInfo = {});
    QString layoutFile() const;
    QString programFolderPath() const;

    // --- display modes -----------------------------------------------------
    void SetModeAffichage(int NewModeAffichage);
    void UncheckRaccourcis();
    void AfficheBandeUsagers();
    void AfficheBandeReservation();
    bool AfficheFenetreUsagers();
    bool AfficheFenetreReservations();
    void AfficheOptions();

    // --- commands ----------------------------------------------------------
    // The one handler of every tool click and shortcut key.
    void ActiveBar_ToolClick(const QString& tool);
    void RechercheProchain();
    void ExecuteAutoRep(int TypeRep);
    void ReactiverDossier();
    void AfficherTelephones();
    // The form name of the active child window ("" when none).
    QString activeListWindow() const;
    // Checks a right of the logged-in operator; a refusal shows the message.
    bool operatorAllows(services::Right right);
    // Re-evaluates which commands can run (after CallOuts change).
    void refreshAvailability();
    // btnRechercher (2) and btnFiltrer (1): the search bar in that mode.
    void Rechercher(int mode);

    // --- display, window, clipboard and help commands -----------------------
    // btnMerge: the lists merge equal key values, or stop.
    void toggleMerge();
    // btnCouleurs: the board paints its key bands, or stops.
    void toggleColours();
    // btnAssistant: the dispatch assistant's band; hiding it shows all rows again.
    void toggleAssistant();
    // A band shown or hidden, its tool checked with it.
    void toggleBand(const QString& tool, const QString& band);
    void cascade();
    void tile(Qt::Orientation orientation);
    // On the active control of the active child window; every failure is ignored.
    void clipboard(ClipboardAction action);
    // The program's help page beside it; without one, a notice that goes on.
    void openHelp();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    net::FtpUploader* ftpConnection_ = nullptr;   // the back-up's transfer control
    // What the windows below the shell see of this one (services/MainWindowLink.h).
    std::unique_ptr<services::MainWindowLink> link_;

    void ActiveBar_BandOpen(const QString& band);
    void ActiveBar_BandClose(const QString& band);
    void ActiveBar_CustomizeBegin();
    bool showListWindow(ListKind kind);
    // A list window's frame leaves the tools' keys to the tools.
    void giveToolKeys(QMdiSubWindow& sub);
    // The access check inside a trapped command: an error while the right is
    // read is followed by the refusal.
    bool rightGranted(services::ErrorTrap& trap, services::Right right);
    void runTarget(const Target& target);

    QMdiArea* mdi_;
    commandbars::CommandBars* bars_;
    ListWindowSlot usagers_;
    ListWindowSlot reservations_;
    QString helpFile_;
    bool unloading_ = false;
};

} // namespace shell
