#pragma once
// What the reservation window reads of the reservation board: its view
// (ModeAffichageReservations), hence the catalogue recordset its grid shows,
// the date of its date box (CDateTransports, through services/BoardLink.h), and
// its redisplay. Every read answers "none" when the board is not loaded.

#include <QDate>
#include <QString>

namespace db { class Recordset; }

namespace reservation_entry {

// The board's view, 4 to 9, from the command its grid shows; 0 when unknown.
int boardView();
// The board's recordset (the one its grid shows), or nullptr.
db::Recordset* boardRecordset();
// That recordset when it stands on a row, else nullptr.
db::Recordset* boardCurrentRow();
// The date of the board's picker; invalid when none.
QDate boardDate();
// Redisplays the board (AfficheGrilleVisuaRep) when it is loaded.
void redisplayBoard();

} // namespace reservation_entry
