#pragma once
// The main window's command bar as the users list works it (services/MainWindowLink.h
// for the rest of the main window: its view switch, its board opener): the tools
// the list windows set, the pop-up menus and the view as the view tools show it.
// Without a main window (a window tested alone) tools are left alone and the view is 0.

#include <QString>

namespace commandbars { class CommandBars; }

namespace users::mainframe {

commandbars::CommandBars* bars();   // the main window's command bar; nullptr without one
// Enables or disables a tool of the main window; throws (424) for a tool the bar lacks.
void setEnabled(const QString& tool, bool on);
void setSubBand(const QString& band, const QString& tool, const QString& subBand);
bool isChecked(const QString& tool);
int modeAffichage();                // 1 to 9 as the checked view tool says, 0 for none
void popupMenu(const QString& band);

} // namespace users::mainframe
