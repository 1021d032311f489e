#pragma once
// What the search windows find in the main window beyond its link
// (services/MainWindowLink.h gives its view and command bars): the band that
// hosts the search bar, and its active child window.
//
// The active list window's view is read through the users window's registered
// reader `ModeAffichageUsager`, or the board's link (services/BoardLink.h).

#include <QString>

class QDockWidget;
class QWidget;

namespace search {

QDockWidget* searchBand();                     // the band barRecherche, nullptr without one
// The band's DockPosition: 2 left, 3 right, 4 floating, 0 top or bottom (and no band).
int searchBandDockPosition();
// The active child window of the main window and its form name ("" when none).
QWidget* activeForm();
QString activeFormName();
// The view the active list window shows, by its view property: 1 to 9, 0 for
// any other window or value.
int activeListView();

} // namespace search
