#pragma once
// The state the windows of the nine list views share for the whole run: per
// view a filter string, five sort keys and a saved position; the requery flags
// of the board's six views; the search criterion; the board's one-user filter
// and the dispatch assistant's route filter, which the board adds to each view's
// filter (FilterBuilders.h); the print window's sort keys; the display switches
// of the lists; the board's drag and keyboard state. Everything starts as the
// empty text, 0, false or no value; the windows read and write it directly.
// The editor exchange values are in EditorMode.h.
//
// Views: 1 user files, 2 admission modifications, 3 address moves, 4 regular
// reservations, 5 their modifications, 6 their withdrawals, 7 occasional
// reservations, 8 dispatch of one day, 9 trips made on one day.

#include "services/RequeryFlags.h"
#include "platform/db/Bookmark.h"

#include <QString>
#include <array>
#include <vector>

namespace services {

// Five sort keys, each a column name of the view's command or "" for a key not in use.
using ClefsTri = std::array<QString, 5>;

// ---- per view
inline QString strFiltreUsagers, strFiltreModiAdmission, strFiltreDemenagements, strFiltreReservationReg,
    strFiltreModiReg, strFiltreRetraitsReg, strFiltreReservationOcc, strFiltreReservationDate, strFiltreTranspEff;
inline ClefsTri ClefsTriUsagers, ClefsTriModiAdmission, ClefsTriDemenagements, ClefsTriReservationReg, ClefsTriModiReg,
    ClefsTriRetraitsReg, ClefsTriReservationOcc, ClefsTriReservationDate, ClefsTriTranspEff;
// Position of the view's current row when its window left it; null when there was none.
inline db::Bookmark BookmarkUsagers, BookmarkModiAdmission, BookmarkDemenagements, BookmarkReservationReg,
    BookmarkModiReg, BookmarkRetraitsReg, BookmarkReservationOcc, BookmarkReservationDate, BookmarkTranspEff;
// The requery flags of views 4 to 9 are in RequeryFlags.h.

// One view's state, by reference.
struct ListView {
    int number;                      // 1 to 9
    const char* command;             // the view's catalogue command
    QString& filtre;
    ClefsTri& clefsTri;
    db::Bookmark& bookmark;
    bool* requery;                   // nullptr for views 1 to 3
};
// Throws std::out_of_range outside 1 to 9.
ListView listView(int view);

// ---- search and the board's filters
inline QString CritereRecherche;     // a find criterion on the view's rows; "" for none
inline int DepartRecherche = 0;      // 0 from the first row, 1 from the current row
inline bool TrierRecherche = false;  // a search first sorts on the searched fields
inline QString FiltreUsagerCourant;  // the board's one-user filter (filtreUsager), "" when none
inline QString FiltreRoutesAide;     // the dispatch assistant's route filter (filtreRoute…), "" for all rows

// ---- the print window's sort keys (keys 0 to 2 used)
inline ClefsTri ClefsTriRapportUsagers, ClefsTriRapportAdmissions, ClefsTriRapportStatistiques;

// ---- display switches of the lists
inline short ColonnesColoreesTri = 0;     // leading key columns of the board with colour bands (1 to 4)
inline bool RepeterCouleursTri = false;   // key columns past that number take the last level's styles
inline bool MergeColonnesTri = false;     // the main window's btnMerge is down: lists merge equal key values
inline bool CouleursTri = false;          // the main window's btnCouleurs is down: the board paints bands

// ---- the board's interaction state
inline int ModeDragGrille = 0;            // drag state of the board's grid, 0 none
inline int EtatClavier = 0;               // 0 none, 1 Shift, 2 Alt, 3 Shift and Ctrl, 4 Ctrl
inline short NoEmbarqueSaisi = 0, NoDebarqueSaisi = 0;   // typed order numbers, -1 none (set by the board)
inline bool ModeHeureRCS = false;         // FenRCS opened to set only the dispatch time
inline QString ToucheRCS;                 // "HEURE", "" or the character typed in the grid

// ---- change of database: which catalogue recordsets were open (by index)
inline std::vector<bool> EtatsRecordsets;

} // namespace services
