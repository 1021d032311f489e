#pragma once
// What the windows below the shell read and call of the main window, which they
// cannot include: the view on show, the list windows' open flags, the view
// switch, the reset of the tools, the board's opener, the program folder and the
// command bars. The main window installs its link while it exists; without one,
// reads give 0, false, "" or nullptr and calls do nothing.

#include <QString>

class QDialog;
class QWidget;

namespace commandbars { class CommandBars; }

namespace services {

class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;
    virtual int ModeAffichage() const = 0;
    virtual bool FenUsagersDejaOuvert() const = 0;
    virtual bool FenReservationDejaOuvert() const = 0;
    virtual void setFenUsagersDejaOuvert(bool open) = 0;
    virtual void setFenReservationDejaOuvert(bool open) = 0;
    virtual void SetModeAffichage(int mode) = 0;
    virtual void ResetBarreBoutons() = 0;
    virtual bool AfficheFenetreReservations() = 0;
    virtual bool AfficheFenetreUsagers() = 0;   // shows the users window and brings it to the front
    virtual void AfficheBandeUsagers() = 0;
    virtual QString programFolder() const = 0;
    virtual commandbars::CommandBars* ActiveBar() = 0;
    // The form name of the active list window ("FenUsagers", "FenReservation"), "" for none.
    virtual QString activeListWindow() const = 0;
    virtual QWidget* widget() = 0;   // the main window itself, as the owner of the dialogs over it
    virtual void RechercheProchain() = 0;   // finds the next row in the active list window
};

// The main window's link, or nullptr; the main window sets it when made and clears it when destroyed.
MainWindowLink* mainWindowLink();
void setMainWindowLink(MainWindowLink* link);

// Null-safe calls through the link.
namespace mainwindow {
int ModeAffichage();
bool FenUsagersDejaOuvert();
bool FenReservationDejaOuvert();
void setFenUsagersDejaOuvert(bool open);
void setFenReservationDejaOuvert(bool open);
void SetModeAffichage(int mode);
void ResetBarreBoutons();
bool AfficheFenetreReservations();
bool AfficheFenetreUsagers();
void AfficheBandeUsagers();
QString programFolder();
commandbars::CommandBars* ActiveBar();
QString activeListWindow();
QWidget* widget();
void RechercheProchain();
// Runs the dialog modally, owned by the main window when there is one.
void runModalOver(QDialog& dialog);
} // namespace mainwindow

} // namespace services
