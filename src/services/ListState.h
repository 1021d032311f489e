#pragma once
// The state the windows of the nine list views share for the whole run, held
// in one object (listState()): per view a filter string, five sort keys and a
// saved position; the search criterion; the board's one-user filter and the
// dispatch assistant's route filter, which the filter builders add to each
// view's filter (FilterBuilders.h); the print window's sort keys; the display
// switches of the lists; the board's drag and keyboard state. Everything starts
// as the empty text, 0, false or no value, and reset() puts it back there.
// The requery flags of views 4 to 9 are in RequeryFlags.h, the editor exchange
// values in EditorMode.h.
//
// Views: 1 user files, 2 admission modifications, 3 address moves, 4 regular
// reservations, 5 their modifications, 6 their withdrawals, 7 occasional
// reservations, 8 dispatch of one day, 9 trips made on one day.

#include "services/ListViews.h"
#include "services/RequeryFlags.h"
#include "platform/db/Bookmark.h"

#include <QString>
#include <array>
#include <vector>

namespace db { class Recordset; }

namespace services {

// Five sort keys, each a column name of the view's command or "" for a key not in use.
using ClefsTri = std::array<QString, 5>;

// One view's state, by reference into a ListState.
struct ListView {
    int number;                      // 1 to 9
    const char* command;             // the view's catalogue command
    QString& filter;                 // its strFiltre…
    ClefsTri& sortKeys;              // its ClefsTri…
    db::Bookmark& bookmark;
    bool* requery;                   // nullptr for views 1 to 3
};

struct ListState {
    // ---- per view
    QString strFiltreUsagers, strFiltreModiAdmission, strFiltreDemenagements, strFiltreReservationReg,
        strFiltreModiReg, strFiltreRetraitsReg, strFiltreReservationOcc, strFiltreReservationDate, strFiltreTranspEff;
    ClefsTri ClefsTriUsagers, ClefsTriModiAdmission, ClefsTriDemenagements, ClefsTriReservationReg, ClefsTriModiReg,
        ClefsTriRetraitsReg, ClefsTriReservationOcc, ClefsTriReservationDate, ClefsTriTranspEff;
    // Position of the view's current row when its window left it; null when there was none.
    db::Bookmark BookmarkUsagers, BookmarkModiAdmission, BookmarkDemenagements, BookmarkReservationReg,
        BookmarkModiReg, BookmarkRetraitsReg, BookmarkReservationOcc, BookmarkReservationDate, BookmarkTranspEff;

    // ---- search and the board's filters
    QString CritereRecherche;     // a find criterion on the view's rows; "" for none
    int DepartRecherche = 0;      // 0 from the first row, 1 from the current row
    bool TrierRecherche = false;  // a search first sorts on the searched fields
    QString FiltreUsagerCourant;  // the board's one-user filter (userFilter), "" when none
    QString FiltreRoutesAide;     // the dispatch assistant's route filter (routeFilter…), "" for all rows

    // ---- the print window's sort keys (keys 0 to 2 used)
    ClefsTri ClefsTriRapportUsagers, ClefsTriRapportAdmissions, ClefsTriRapportStatistiques;

    // ---- display switches of the lists
    short ColonnesColoreesTri = 0;     // leading key columns of the board with colour bands (1 to 4)
    bool RepeterCouleursTri = false;   // key columns past that number take the last level's styles
    bool MergeColonnesTri = false;     // the main window's btnMerge is down: lists merge equal key values
    bool CouleursTri = false;          // the main window's btnCouleurs is down: the board paints bands

    // ---- the board's interaction state
    int ModeDragGrille = 0;            // drag state of the board's grid, 0 none
    int EtatClavier = 0;               // 0 none, 1 Shift, 2 Alt, 3 Shift and Ctrl, 4 Ctrl
    short NoEmbarqueSaisi = 0, NoDebarqueSaisi = 0;   // typed order numbers, -1 none (set by the board)
    bool ModeHeureRCS = false;         // FenRCS opened to set only the dispatch time
    QString ToucheRCS;                 // "HEURE", "" or the character typed in the grid

    // ---- change of database: which catalogue recordsets were open (by index)
    std::vector<bool> EtatsRecordsets;

    // View 1 to 9's state, with its requery flag; throws std::out_of_range outside 1 to 9.
    ListView view(int number);
    // Every value back to its start (a new run; tests).
    void reset() { *this = ListState(); }
};

// The program's one list state.
ListState& listState();

// Notes the current row of `rs` (the view's rows) as view 1 to 9's saved position:
// null when it is closed or on no row. A failure is ignored.
void keepPosition(int view, const db::Recordset* rs);
// Makes the view's saved row current again in `rs`; a row gone from the refreshed
// rows, or none saved, leaves the position where it is.
void restorePosition(int view, db::Recordset* rs);

} // namespace services
