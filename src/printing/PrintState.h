#pragma once
// What the print window keeps beyond one opening (the window is destroyed on
// close), and what it reads of the window that was active behind it.

#include <QDate>
#include <QString>
#include <functional>

namespace printing {

struct PrintState {
    int TypeRapportChoisi = 0;   // the type of the last report run; 0 none
    QString AncienneKeyNode;     // the node whose parameters were last set up
};
// The program's one print state; reset() by tests.
PrintState& printState();

// The main window's active list window as the preselection reads it.
struct ActiveList {
    QString form;                // "FenUsagers", "FenReservation", or "" for none (or any other window)
    int view = 0;                // ModeAffichageUsager (1-3) or ModeAffichageReservations (4-9)
    QDate boardDate;             // the board's CDateTransports (views 8 and 9)
};
// The active list as the main window and the board show it, unless a provider
// is set: tests set their own to preselect without those windows.
void setActiveListProvider(std::function<ActiveList()> provider);
ActiveList activeList();

} // namespace printing
