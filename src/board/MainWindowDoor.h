#pragma once
// What the board reads and calls of the main window, which it reaches by its
// form name ("FenetrePrincipale1") and the members the main window publishes
// to Qt's meta-object system: the view on show, the list windows' open flags,
// the view switch, the reset of the tools, the board's opener, and its command
// bars (the object "ActiveBar" among its direct children). Without a main
// window, reads give 0, false or nullptr and calls do nothing.

#include <QString>

namespace commandbars { class CommandBars; }

namespace board::mainwindow {

int ModeAffichage();
bool FenUsagersDejaOuvert();
bool FenReservationDejaOuvert();
void setFenReservationDejaOuvert(bool open);
void SetModeAffichage(int mode);
void ResetBarreBoutons();
bool AfficheFenetreReservations();
// The program folder, where the grid layout file lives ("" without a main window).
QString programFolder();
commandbars::CommandBars* ActiveBar();

} // namespace board::mainwindow
