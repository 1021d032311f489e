#pragma once
// FenReservation: the reservation board, a child window of the main window
// with one grid (GrilleVisuaRep) showing one of six views (4 to 9, BoardTables.h).
//
// The board does not choose its view: the main window's checked view tool
// does, read at every redisplay (TrouveModeAffichage). Writers never refresh
// it: they raise a view's requery flag and ask for a redisplay
// (AfficheGrilleVisuaRep); a view's rows are read again only when it is shown
// with its flag raised or, in the dated views 8 and 9, with a new date.
// Views 8 and 9 keep their own date (DateRepartition, DateStatistiques) and
// every view its own current row while the others are shown.
//
// The picker's change notification is blocked while code sets its value or
// limits, so a redisplay never runs inside itself. Missing or Null Options
// values give the widest limits and today's date, never an error.
//
// Not here yet: the sort keys and key columns (ClearTri, AfficheTri and
// TrierReserv are the steps they plug into), one-user mode, the detail panel,
// search, filters, colour bands and the dispatch keys' effect on rows.

#include "board/BoardTables.h"
#include "platform/db/Bookmark.h"

#include <QDate>
#include <QMainWindow>

class QLineEdit;
class QTabWidget;

namespace commandbars { class CommandBars; }
namespace controls { class DatePicker; class UpDown; }
namespace db { class Recordset; }
namespace grid { class DataGrid; }

namespace board {

class FenReservation : public QMainWindow {
    Q_OBJECT
    // Read by the windows opened on the board's rows, which cannot include it.
    Q_PROPERTY(int ModeAffichageReservations MEMBER ModeAffichageReservations)
public:
    FenReservation();
    ~FenReservation() override;

    // ---- public state others read
    int ModeAffichageReservations = 4;
    int ModeTriReservation = 2;
    QDate DateRepartition;           // view 8's date while another view is shown
    QDate DateStatistiques;          // view 9's date
    bool Mode1Usager = false;

    // ---- controls
    commandbars::CommandBars* ActiveBar = nullptr;
    grid::DataGrid* GrilleVisuaRep = nullptr;
    controls::DatePicker* CDateTransports = nullptr;
    controls::UpDown* updDateTransports = nullptr;
    QTabWidget* TabInfoSupp = nullptr;
    QLineEdit* CMatricule = nullptr;

    // ---- views and dates
    void TrouveModeAffichage();
    void AfficheGrilleVisuaRep();
    void ChangeGrilleVisuaRep();
    // The picker's date into the date of that view (0: the current one); other views: nothing.
    void SaveLastDate(int AncienModeAff);
    // The picker's limits for the current view from the Options row, the view's date brought inside.
    void AjusteDateTransport();
    void GetBookmark(int ModeAff);
    void SetBookmark(int ModeAff);

    // ---- columns and tools
    void AjusteColonnesGrille();
    void ChangeBarreBoutons();

    // ---- the main window's Modify, Withdraw and swap on the board's rows (FenReservationCommands.cpp)
    void ModifierReservation();
    void RetraitReservation();
    void SwapUsager();

    // ---- keys: the modifier state (1 Shift, 2 Ctrl, 4 Alt) of a key going down or up
    void AjusteEtatClavier(int Shift);

    // ---- lifecycle
    void Activate();
    // The unload steps (tools reset, layout saved in view 4, flag cleared); the caller destroys the window.
    void Unload();
    void LoadLayout();
    void SaveLayout();

    // ---- steps the sort keys, the detail panel and the dispatch assistant plug into
    void ClearTri() {}
    void AfficheTri(int /*Mode*/) {}
    void TrierReserv() {}
    void GrilleVisuaRep_RowColChange(const QVariant& /*LastRow*/, int /*LastCol*/) {}

    // Reads of each view's rows since the window loaded (open, reopen or requery), views 4 to 9.
    int reloads(int mode) const { return reloads_[size_t(mode - kFirstView)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void buildColumns();
    void watchKeys(QWidget* widget);
    void CDateTransports_Change();
    db::Recordset& viewRecordset(int mode);
    void reloadFixedView(const BoardView& v, bool flagged);
    bool reloadDatedView(const BoardView& v, bool flagged);   // false when the picker holds no date

    std::array<int, kViewCount> reloads_{};
    bool activating_ = false;
    bool unloaded_ = false;
    bool watchingSubWindow_ = false;
};

// Registers the board's form and public members (services/PublicMembers.h).
void installeFenReservation();
// Registers ModifierReservation, RetraitReservation and SwapUsager (called by installeFenReservation).
void installeCommandesReservation();

} // namespace board
