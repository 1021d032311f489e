#pragma once
// The main window as the users list reaches it (services/MainWindowLink.h): its
// command bar (the tools the list windows set, the pop-up menus), its view as
// the view tools show it, and its view switch and board opener. Without a main window (a window tested alone) tools are left
// alone and the view is 0.

#include <QString>

namespace commandbars { class CommandBars; }

namespace users::mainframe {

commandbars::CommandBars* bars();   // the main window's command bar; nullptr without one
// Enables or disables a tool of the main window; throws (424) for a tool the bar lacks.
void setEnabled(const QString& tool, bool on);
void setSubBand(const QString& band, const QString& tool, const QString& subBand);
bool isChecked(const QString& tool);
int modeAffichage();                // 1 to 9 as the checked view tool says, 0 for none
void setModeAffichage(int mode);    // the main window's SetModeAffichage
void afficheFenetreReservations();
void popupMenu(const QString& band);

} // namespace users::mainframe
