#pragma once
// What the windows that act on the reservation board's rows (reservations,
// withdrawals, group changes, trips made, dispatch, print) reach of it, which
// they cannot include: its grid (current row, selected bookmarks), the view it
// shows, the date of its date box, and the dates its dated views keep. The
// board installs its link while it exists; without one every read is empty.

#include <QDate>

namespace grid { class DataGrid; }

namespace services {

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

} // namespace services
