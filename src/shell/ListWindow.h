#pragma once
// What the main window needs of its two list windows, the users window
// (views 1 to 3) and the reservation board (views 4 to 9): the child window
// to show, the refresh of its list and the load of the operator's grid
// layout. The windows' own modules give the main window a ListWindowSlot;
// until they do, the main window shows an empty frame in their place.

#include <QString>
#include <QWidget>
#include <functional>

namespace shell {

enum class ListKind { Usagers, Reservations };

class ListWindow {
public:
    virtual ~ListWindow() = default;
    // The child window; its objectName is the form name ("FenUsagers", "FenReservation").
    virtual QWidget* face() = 0;
    // Refreshes the list for the main window's ModeAffichage.
    virtual void AfficheGrille() = 0;
    // Loads the grid layout saved for the current operator.
    virtual void LoadLayout() = 0;
};

struct ListWindowSlot {
    std::function<ListWindow*()> load;   // the window, created when needed
    std::function<ListWindow*()> find;   // the window when loaded, else nullptr
    std::function<void()> unload;        // unloads it (it saves its own layout); while the program
                                         // is ending, destroy it later (Forms::unloadLater)
};

// The form name of each list window.
QString formName(ListKind kind);

// What closing a list window does to the main window: its flag cleared, the
// tools reset when the other list window is not open.
void listWindowClosed(ListKind kind);

// The stand-in shown until a list window's module provides the real one: an
// empty child window with the form's name. Closing it does what closing a
// list window does to the main window (flag cleared, tools reset when the
// other list window is not open).
class EmptyListWindow : public QWidget, public ListWindow {
    Q_OBJECT
public:
    explicit EmptyListWindow(ListKind kind);
    ~EmptyListWindow() override;
    QWidget* face() override { return this; }
    void AfficheGrille() override {}
    void LoadLayout() override {}
    ListKind kind() const { return kind_; }

private:
    ListKind kind_;
};

class FenUsagersFrame : public EmptyListWindow {
    Q_OBJECT
public:
    FenUsagersFrame() : EmptyListWindow(ListKind::Usagers) {}
};

class FenReservationFrame : public EmptyListWindow {
    Q_OBJECT
public:
    FenReservationFrame() : EmptyListWindow(ListKind::Reservations) {}
};

// The slot that shows the empty frame of a list window.
ListWindowSlot emptyListWindowSlot(ListKind kind);

// The slot of a list window: the window its module installed (the form
// registered under the form name, with its members AfficheGrille and
// LoadLayout: services/PublicMembers.h), else the empty frame. Closing the
// module's window does to the main window what closing the frame does.
ListWindowSlot listWindowSlot(ListKind kind);

} // namespace shell
