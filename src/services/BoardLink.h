#pragma once
// What the windows that act on the reservation board's rows (withdrawals, group
// changes, dispatch) reach of it, which they cannot include: its grid (current
// row, selected bookmarks), the view it shows and the date of its date box. The
// board installs its link while it exists; without one every read is empty.

#include <QDate>

namespace grid { class DataGrid; }

namespace services {

class BoardLink {
public:
    virtual ~BoardLink() = default;
    virtual grid::DataGrid* GrilleVisuaRep() = 0;
    virtual int ModeAffichageReservations() const = 0;
    virtual QDate CDateTransports() const = 0;
};

// The board's link, or nullptr while no board exists.
BoardLink* boardLink();
void setBoardLink(BoardLink* link);

} // namespace services
