#pragma once
// What the search windows find in the main window beyond its link
// (services/MainWindowLink.h gives its view and command bars): the band that
// hosts the search bar, and the view of its active list window.
//
// That view is read through the users window's registered reader
// `ModeAffichageUsager`, or the board's link (services/BoardLink.h).


class QDockWidget;

namespace search {

QDockWidget* searchBand();                     // the band barRecherche, nullptr without one
// The band's DockPosition: 2 left, 3 right, 4 floating, 0 top or bottom (and no band).
int searchBandDockPosition();

} // namespace search
