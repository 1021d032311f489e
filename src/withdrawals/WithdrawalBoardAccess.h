#pragma once
// What the withdrawal and group-change windows read of the reservation board,
// through its link (services/BoardLink.h): its grid GrilleVisuaRep, its view
// ModeAffichageReservations and the date of CDateTransports. Without a loaded
// board every read is empty (no recordset, view 0, no selection).

#include "platform/db/Bookmark.h"

#include <QDate>
#include <QList>
#include <QString>

namespace db { class Recordset; }
namespace services { class BoardLink; }
namespace grid { class DataGrid; }

namespace withdrawals {

class BoardAccess {
public:
    BoardAccess();   // looks the board up now

    grid::DataGrid* grid() const { return grid_; }
    db::Recordset* recordset() const;             // the current view's recordset, or nullptr
    int mode() const { return mode_; }            // ModeAffichageReservations, 0 without a board
    QDate date() const;                            // the date of CDateTransports
    bool hasCurrentRow() const;
    QList<db::Bookmark> selection() const;        // SelBookmarks, in selection order
    db::Bookmark current() const;
    void moveTo(db::Bookmark b) const;            // makes that row current in the grid and its recordset

private:
    services::BoardLink* board_ = nullptr;
    grid::DataGrid* grid_ = nullptr;
    int mode_ = 0;
};

} // namespace withdrawals
