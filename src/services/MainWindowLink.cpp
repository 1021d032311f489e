/*
 * Passes calls on to the main window through one shared pointer, which the wrappers test first so
 * that callers need no check of their own. The pointer is not owned: it has to be set back to
 * nullptr before the link object goes, or the next call would reach a destroyed object.
 */
#include "services/MainWindowLink.h"

#include "platform/ui/Prompt.h"

#include <QDialog>

namespace services {

namespace {
MainWindowLink* g_link = nullptr;
} // namespace

MainWindowLink* mainWindowLink() { return g_link; }
void setMainWindowLink(MainWindowLink* link) { g_link = link; }

namespace mainwindow {

int ModeAffichage() { return g_link ? g_link->ModeAffichage() : 0; }
bool FenUsagersDejaOuvert() { return g_link && g_link->FenUsagersDejaOuvert(); }
bool FenReservationDejaOuvert() { return g_link && g_link->FenReservationDejaOuvert(); }
void setFenUsagersDejaOuvert(bool open) { if (g_link) g_link->setFenUsagersDejaOuvert(open); }
void setFenReservationDejaOuvert(bool open) { if (g_link) g_link->setFenReservationDejaOuvert(open); }
void SetModeAffichage(int mode) { if (g_link) g_link->SetModeAffichage(mode); }
void ResetBarreBoutons() { if (g_link) g_link->ResetBarreBoutons(); }
// False comes back both when there is no link and when the link's own call gives false.
bool AfficheFenetreReservations() { return g_link && g_link->AfficheFenetreReservations(); }
bool AfficheFenetreUsagers() { return g_link && g_link->AfficheFenetreUsagers(); }
void AfficheBandeUsagers()
{
    if (g_link) g_link->AfficheBandeUsagers();
}
QString programFolder() { return g_link ? g_link->programFolder() : QString(); }
commandbars::CommandBars* ActiveBar() { return g_link ? g_link->ActiveBar() : nullptr; }
QString activeListWindow() { return g_link ? g_link->activeListWindow() : QString(); }
QWidget* widget() { return g_link ? g_link->widget() : nullptr; }

void RechercheProchain()
{
    if (g_link) g_link->RechercheProchain();
}

void runModalOver(QDialog& dialog)
{
    // Qt's setParent without flags would turn the dialog into a child widget drawn inside the main
    // window; passing its own flags keeps it a separate window. As its parent, the main window
    // would also delete the dialog when destroyed, so a dialog on the stack must end first.
    if (QWidget* main = widget(); main && dialog.parentWidget() != main) dialog.setParent(main, dialog.windowFlags());
    ui::Prompt::runModal(dialog);
}

} // namespace mainwindow

} // namespace services
