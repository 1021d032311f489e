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
// The rest is split along the board's seams: sort keys, key columns and
// colour bands (FenReservationTri.cpp), one-user mode, detail panel and the
// board bar's events (FenReservationUsager.cpp), search, filter, command entry
// points and layouts (FenReservationRecherche.cpp).

#include "board/BoardTables.h"
#include "platform/db/Bookmark.h"

#include <QDate>
#include <QMainWindow>
#include <memory>
#include <vector>

class QFrame;
class QLineEdit;
class QTabWidget;

namespace commandbars { class CommandBars; }
namespace controls { class DataCombo; class DatePicker; class MaskEdit; class UpDown; }
namespace db { class Recordset; }
namespace grid { class DataGrid; struct GridStyle; }

namespace board {

class FenReservation : public QMainWindow {
    Q_OBJECT
public:
    FenReservation();
    ~FenReservation() override;

    // ---- public state others read
    int ModeAffichageReservations = services::views::ReservationReg;
    int ModeTriReservation = 2;
    QDate DateRepartition;           // view 8's date while another view is shown
    QDate DateStatistiques;          // view 9's date
    bool Mode1Usager = false;
    bool DisableCMatricule = false;  // a change of CMatricule's text does nothing while set

    // ---- controls
    commandbars::CommandBars* ActiveBar = nullptr;
    grid::DataGrid* GrilleVisuaRep = nullptr;
    controls::DatePicker* CDateTransports = nullptr;
    controls::UpDown* updDateTransports = nullptr;
    QTabWidget* TabInfoSupp = nullptr;
    QFrame* frmInfos = nullptr;
    QLineEdit* CMatricule = nullptr;
    // The panel's 25 display controls, by objectName (BoardTables' panelFields order).
    QWidget* panelControl(const QString& name) const;

    // ---- views and dates
    void TrouveModeAffichage();
    void AfficheGrilleVisuaRep();
    void ChangeGrilleVisuaRep();
    // The picker's date into the date of that view (0: the current one); other views: nothing.
    void SaveLastDate(int AncienModeAff);
    // The picker's limits for the current view from the Options row, the view's date brought inside.
    void AjusteDateTransport();
    // The date of view 8 or 9 set from outside (the trips-made update); while that view is
    // shown the picker takes it too, its limits opened until the next AjusteDateTransport.
    void SetViewDate(int ModeAff, QDate date);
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

    // ---- sort keys and grouping (modes: 0 Matricule, 1 NomPrenom, 2 the view's
    // defaults, 4 the view's stored keys, 5 the key columns as the operator left them)
    QString GetTriReserv();
    void ClearTri();
    void AfficheTri(int NewModeTri);
    void TrierReserv();
    void InitTri();
    void SelectModeTri(int NewModeTri);
    void SelectAutreTri();
    void MergeCols();
    void UnmergeCols();
    void MergeAllCols();
    void UnmergeAllCols();
    void GrilleVisuaRep_GroupingChange(int Position, int ColIndex, int& Cancel);

    // ---- colour bands
    void ChargeCouleurs();
    void AjusteCouleursTri(bool ReInit, db::Recordset& recCourant);
    // The band style of one cell (the grid's cell style request).
    void GrilleVisuaRep_CellStyleRequest(int Condition, int Split, db::Bookmark Bookmark, int Col,
                                         grid::GridStyle& CellStyle);
    // Band of a row at a key level from the last recomputation (true: A); false outside the table.
    bool bandOf(int level, db::Bookmark row) const;

    // ---- one-user mode
    void AjusteMatricule(QString& TmpNoMatricule, const QString& OpFind);
    void SetMode1Usager(bool bolMode1Usager);

    // ---- detail panel and the board bar
    void AjusteChangementGrille();
    void GrilleVisuaRep_RowColChange(const QVariant& LastRow, int LastCol);
    void ActiveBar_ToolClick(const QString& tool);
    void ActiveBar_BandOpen(const QString& band);
    void ActiveBar_BandClose(const QString& band);
    void ActiveBar_BandResize(const QString& band, int Width, int Height);

    // ---- search, filter and commands
    void RechercherReservation();
    void RechercherSuivant();
    void FiltrerReservation();
    void AnnulerFiltreReservation();
    void ImprimerReservation();
    void MAJStats();
    void ResetLayout();

    // Reads of each view's rows since the window loaded (open, reopen or requery), views 4 to 9.
    int reloads(int mode) const { return reloads_[size_t(mode - kFirstView)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Link;                      // what the windows acting on its rows see (services/BoardLink.h)
    std::unique_ptr<Link> link_;

    void Form_Load();
    void fitTopBars();   // the one-user band on a row of its own when the board is too narrow
    void buildColumns();
    void watchKeys(QWidget* widget);
    void CDateTransports_Change();
    db::Recordset& viewRecordset(int mode);
    void reloadFixedView(const BoardView& v, bool flagged);
    bool reloadDatedView(const BoardView& v, bool flagged);   // false when the picker holds no date

    void buildPanel();
    void CMatricule_Change();
    // Runs the search steps of RechercherReservation / RechercherSuivant after the start.
    void findFromCurrent(db::Recordset& rs, int skip);
    db::Recordset* shownRecordset() const;

    std::array<int, kViewCount> reloads_{};
    std::vector<short> NiveauColonne;               // key level last given to each grid column
    std::array<std::vector<bool>, 5> TableCouleurs; // [level][bookmark]: true band A
    std::unique_ptr<db::Recordset> rsCouleurs;
    bool activating_ = false;
    bool unloaded_ = false;
    bool watchingSubWindow_ = false;
};

// Registers ModifierReservation, RetraitReservation and SwapUsager (called by installBoard).
void installBoardCommands();

} // namespace board
