#pragma once
// The one way the other windows reach the reservation board, which they cannot
// include: the windows acting on its rows (reservations, withdrawals, group
// changes, trips made, dispatch, colours, print, search). The board installs
// its link while it exists; BoardAccess reads the board through it, and every
// read is empty without a board.

#include "platform/db/Bookmark.h"

#include <QDate>
#include <QList>

namespace db { class Recordset; }
namespace grid { class DataGrid; }

namespace services {

// What the board shows others, implemented by the board.
class BoardLink {
public:
    virtual ~BoardLink() = default;
    virtual grid::DataGrid* GrilleVisuaRep() = 0;
    virtual int ModeAffichageReservations() const = 0;
    // The date its date box shows; invalid when it shows none.
    virtual QDate CDateTransports() const = 0;
    // The date of view 9 (DateStatistiques) or 8 (DateRepartition) becomes that
    // day, in the date box too while that view is shown.
    virtual void SetViewDate(int view, QDate date) = 0;
};

// The board's link, or nullptr while no board exists.
BoardLink* boardLink();
void setBoardLink(BoardLink* link);

// The date of the board's date box; invalid without a board or a date.
QDate boardDate();

// The view of the list window in front: the users window's view or the board's, 0 with neither.
int activeListView();

// The board as it stands when the access is made: its grid, its view, its
// recordset (the one its grid shows) and rows.
class BoardAccess {
public:
    BoardAccess();   // looks the board up now

    grid::DataGrid* grid() const { return grid_; }
    int mode() const { return mode_; }           // its view, 4 to 9; 0 without a board
    QDate date() const;                          // the date of CDateTransports
    db::Recordset* recordset() const;            // the current view's recordset, or nullptr
    bool hasCurrentRow() const;
    db::Recordset* currentRow() const;           // that recordset when it stands on a row, else nullptr
    QList<db::Bookmark> selection() const;       // SelBookmarks, in selection order
    db::Bookmark current() const;
    void moveTo(db::Bookmark b) const;           // makes that row current in the grid and its recordset
    void redisplay() const;                      // AfficheGrilleVisuaRep, when the board is loaded

private:
    BoardLink* board_ = nullptr;
    grid::DataGrid* grid_ = nullptr;
    int mode_ = 0;
};

} // namespace services
