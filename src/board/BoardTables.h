#pragma once
// What differs from one view of the reservation board to another, as tables:
// the six views (their view tool, caption, command and date), the grid's 56
// designed columns, which of them each view shows, hides or rebinds, and the
// state each view gives the main window's list tools. The board reads these
// tables and holds no view-by-view branch of its own; later code (sort keys,
// the detail panel, printing) reads them too.

#include "platform/grid/GridColumn.h"
#include "services/ListState.h"

#include <QList>
#include <QPair>
#include <QString>
#include <array>

namespace board {

inline constexpr int kFirstView = services::views::ReservationReg;
inline constexpr int kLastView = services::views::TranspEff;
inline constexpr int kViewCount = kLastView - kFirstView + 1;
using services::isBoardView;

struct BoardView {
    int mode;                 // 4 to 9
    const char* tool;         // the main window's view tool that carries it
    const char* caption;      // the board's caption while it is shown
    bool dated;               // the rows of one date, TmpDateTransport
    bool explicitOptimistic;  // reopened with optimistic locking whatever the catalogue says

    // The catalogue command the grid is bound to.
    const char* command() const { return services::commandOfView(mode); }
};

// The views in the order the main window's tools are read (4 to 9).
const std::array<BoardView, kViewCount>& boardViews();
// View 4 to 9; std::out_of_range outside.
const BoardView& boardView(int mode);

// ---- columns

struct ColumnDesign {
    const char* caption;
    const char* field;
    grid::GridColumn::Format format = grid::GridColumn::Format::General;
    QList<QPair<QString, QString>> values = {};   // stored value → text shown
};

// The 56 columns in design order (index 0 is column 1, "État").
const QList<ColumnDesign>& columnDesign();

// What a view does to one view-specific column.
struct ColumnState {
    enum Show { Unchanged, Shown, Hidden } show = Unchanged;
    const char* field = nullptr;    // rebound to that field; nullptr keeps its field
};

struct ColumnRule {
    int column;                     // 0-based design index
    std::array<ColumnState, kViewCount> views;   // views 4 to 9
};

// The view-specific columns, in the order they are set.
const QList<ColumnRule>& columnRules();

// ---- tools of the main window

struct ToolState {
    enum Enabled { On, Off, WhenFiltered } enabled;
};

struct ToolRule {
    const char* tool;
    std::array<ToolState::Enabled, kViewCount> views;
};

// The list tools in the order they are set (btnFiltrer first, always enabled).
const QList<ToolRule>& toolRules();

// The drop-down of btnCreer per view: nullptr leaves it as it is, "" makes a
// plain command, else the band it opens. Set in these bands, in this order.
const std::array<const char*, kViewCount>& creerDropDown();
const std::array<const char*, 3>& creerBands();

// ---- sort keys and filters

struct ViewSort {
    services::ClefsTri defaults;     // the keys sort mode 2 and InitTri give
    const char* tail;                // what follows the key columns in the sort text
    // The view's filter with the one-user filter and, when InclureRoute, the route filter.
    QString (*filter)(const services::ListState&, bool InclureRoute);
};
const ViewSort& viewSort(int mode);   // 4 to 9; std::out_of_range outside

// ---- the detail panel (TabInfoSupp)

struct PanelField {
    enum Kind { Text, Date, Time, Combo } kind;
    const char* control;                          // objectName of the control
    int tab;                                      // 0 to 3
    const char* label;
    std::array<const char*, kViewCount> fields;   // views 4 to 9; nullptr: the view's rows lack it
    const char* list = nullptr;                   // combos: command, shown column, code column
    const char* listField = nullptr;
    const char* codeField = nullptr;
};
// The 25 controls in the panel's order.
const QList<PanelField>& panelFields();

// The band barInfos's tools and frame sized to a band of W × H twips.
struct InfosSizes {
    int tabWidth, frameWidth, tabHeight, frameHeight;   // tabInfos and TabInfoSupp share the first of each
};
InfosSizes infosSizes(int W, int H);

} // namespace board
