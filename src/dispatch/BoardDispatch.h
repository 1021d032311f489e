#pragma once
// BoardDispatch: the dispatch operations of the reservation board, on its grid
// GrilleVisuaRep (found by name on the loaded board, "FenReservation"): the
// selection routines UpdateBookmarksRCS and UpdateBookmarksSeq, the one-row
// UpdateRCS, automatic dispatch, the openers of the route, run and sequence
// dialog, and the grid's drag, drop, keys, double click and pop-up menu.
//
// The writes of one command on a selection run in one transaction and are
// reported once (RcsWriter writes each row). After them the board is brought
// up to date once: every view that shows the rows written is flagged for
// requery (the current view too when it is the read-only dispatch view of one
// day, which is then redisplayed), the colour bands are rebuilt and the
// dispatch assistant marks the routes and runs in use.
//
// Every write requires AccesReservationModifier; without it the operator gets
// the refusal message and nothing is written.

#include "dispatch/RcsChange.h"
#include "dispatch/RcsWriter.h"
#include "platform/db/Bookmark.h"
#include "services/CurrentOperator.h"

#include <QObject>
#include <QPixmap>
#include <functional>
#include <initializer_list>

namespace db { class Recordset; }
namespace grid { class DataGrid; }

namespace dispatch {

class BoardDispatch : public QObject {
    Q_OBJECT
public:
    // The dispatch of a grid, made on first use as the grid's child and joined to its events.
    static BoardDispatch& of(grid::DataGrid& grid);
    // The dispatch of the loaded board's grid; nullptr when the board is not loaded.
    static BoardDispatch* onBoard();

    grid::DataGrid& grid() const { return grid_; }
    int mode() const;                  // the view (4 to 9) of the grid's DataMember; 0 when none
    db::Recordset* view() const;       // the grid's recordset
    bool hasCurrentRow() const;

    // ---- writes
    void UpdateRCS(bool RefreshDB, const RcsChange& change);
    void UpdateBookmarksRCS(RcsChange change);
    void UpdateBookmarksSeq(int intEmbarque, int intDebarque);
    void AutoRep(int TypeRep, bool RefreshDB);
    void AutoRepBookmarks(int TypeRep);

    // ---- the dialog's openers
    void AfficheRepartition();
    void AfficheHeureRepartition();

    // ---- keys and drag state
    void AjusteEtatClavier(int Shift);
    void AjusteDragIconGrille();

    // ---- the grid's events (the Qt drag calls them; tests call them directly)
    void dragStart(const db::Bookmark& row, int& cancel);
    void dragOver(const db::Bookmark& row, double x, double y, int state);
    void dragDrop(const db::Bookmark& row);
    void keyDown(int& keyCode, int shift);
    void keyPress(int character);
    void mouseUp(int button);

    // The picture of a drag state: 7000, 7001, 7002, 7011, 7012 or 7020 (no entry).
    static QPixmap dragPicture(int resource);

private:
    explicit BoardDispatch(grid::DataGrid& grid);
    bool permitted() const;
    // Runs `body` in one transaction under the error title; what it wrote, nothing when rolled back.
    Written writeAll(const QString& title, const std::function<void(RcsWriter&)>& body);
    void refreshAfter(const Written& written, bool allerSuivant, const db::Bookmark& next);
    void centreCurrentRow(bool select);
    db::Bookmark nextOf(const db::Bookmark& row) const;
    void ouvreEditeur(const QString& touche);
    void openDialog();
    void setPicture(int resource);

    grid::DataGrid& grid_;
    bool dialogOpen_ = false;   // the dialog (or the trip-made editor) opened from the grid is up
};

// Flags for requery every board view that shows the rows written (the current
// view only when it is the dispatch view of one day, which reads no written row by itself).
void flagViews(const Written& written, int currentView);

// Whether the operator holds every one of these rights; when not, the refusal message is shown.
bool operatorAllows(std::initializer_list<services::Right> rights);

} // namespace dispatch
