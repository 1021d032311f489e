// The board's sort keys, key columns and colour bands.

#include "board/FenReservation.h"

#include "data/VelmoranData.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "services/CallOuts.h"
#include "services/ErrorTrap.h"
#include "services/FilterBuilders.h"
#include "services/ListState.h"
#include "services/RuntimeError.h"
#include "services/SortKeyArea.h"
#include "services/StoredColour.h"

namespace board {

using services::CallOuts;
using services::ErrorTrap;
using services::listState;
namespace m = services::members;

namespace {

QString bandStyle(int level, bool a) { return services::bandStyleName(level, a); }   // level 1 to 4

// The grid column a key names: with several columns on one field, the first one
// the view shows in its pane, else the first in design order; none for a key the
// grid shows under another field (a code shown by its name), which sorts without one.
grid::GridColumn* keyColumn(grid::DataGrid& g, const QString& field)
{
    const int pane = g.splitCount() == 2 ? 1 : 0;
    grid::GridColumn* first = nullptr;
    for (int i = 0; i < g.columnCount(); ++i) {
        grid::GridColumn& c = g.column(i);
        if (c.dataField().compare(field, Qt::CaseInsensitive) != 0) continue;
        if (g.split(pane).isColumnVisible(i)) return &c;
        if (!first) first = &c;
    }
    return first;
}

// A stored key the grid has no column for and the view's rows lack (the weekday of a
// one-day list is a filter's expression, no field): it cannot sort the view.
bool sortsNothing(grid::DataGrid& g, const db::Recordset& rows, const QString& key)
{
    return !key.isEmpty() && !keyColumn(g, key) && rows.isOpen() && rows.fieldIndex(services::keyField(key)) < 0;
}

// The pattern styles of every key change, in pane 0 and, with two panes, pane 1.
void patternStyles(grid::DataGrid& g, bool routeCourse)
{
    auto mark = [&](grid::GridColumn* c, const char* style, const char* pattern) {
        if (!c) return;
        for (int pane = 0; pane < (g.splitCount() == 2 ? 2 : 1); ++pane) {
            g.split(pane).clearPatternCellStyles(c->index());
            g.split(pane).addPatternCellStyle(c->index(), QString::fromUtf8(style), -1, QString::fromUtf8(pattern));
        }
    };
    mark(g.column(QStringLiteral("Type")), "Occasionnels", "Occ");
    if (!routeCourse) return;
    mark(g.columnByField(QStringLiteral("Embarque")), "RouteCourse", "0");
    mark(g.columnByField(QStringLiteral("Debarque")), "RouteCourse", "0");
}

// Two key values of adjacent rows are one band: Nulls equal each other only,
// texts compare with their letter case, numbers and dates by value.
// The stored keys' sort text of a board view, by the view's own builder.
QString storedKeysSort(const services::ListState& state, int mode)
{
    namespace v = services::views;
    switch (mode) {
    case v::ReservationReg: return services::OrdreTriReservationsReg(state);
    case v::ModiReg: return services::OrdreTriModiReg(state);
    case v::RetraitsReg: return services::OrdreTriRetraitsReg(state);
    case v::ReservationOcc: return services::OrdreTriReservationsOcc(state);
    case v::ReservationDate: return services::OrdreTriRepartition(state);
    default: return services::OrdreTriStatistiques(state);
    }
}

bool sameKey(const db::Value& a, const db::Value& b)
{
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (a.type() == db::Value::Type::Text || b.type() == db::Value::Type::Text) return a.toText() == b.toText();
    const std::optional<int> c = a.compare(b);
    return c ? *c == 0 : a == b;
}

} // namespace

// ---------------------------------------------------------------- sort text

QString FenReservation::GetTriReserv()
{
    QString sort;
    ErrorTrap trap(QStringLiteral("Problème lors de la lecture du tri."), 0);
    trap.step([&] {
        sort.clear();
        const grid::GroupColumns& keys = GrilleVisuaRep->groupColumns();
        QStringList shown;   // a hidden key column stays a key but leaves the text: an empty entry
        for (int i = 0; i < keys.count(); ++i)
            shown << (keys.item(i).isVisible() ? u'[' + keys.item(i).dataField() + u']' : QString());
        // A stored key the grid has no column for heads no column: it sorts at its own rank, when
        // the view's rows have it.
        const int mode = ModeAffichageReservations;
        if (isBoardView(mode)) {
            const db::Recordset& rows = viewRecordset(mode);
            const services::ClefsTri& stored = listState().view(mode).sortKeys;
            for (int i = 0; i < int(stored.size()); ++i) {
                const QString& key = stored[size_t(i)];
                if (key.isEmpty() || keyColumn(*GrilleVisuaRep, key) || sortsNothing(*GrilleVisuaRep, rows, key)) continue;
                shown.insert(qMin(i, int(shown.size())), key);   // as the key dialog wrote it
            }
        }
        shown.removeAll(QString());
        sort = shown.join(QStringLiteral(", "));
        if (!sort.isEmpty()) sort += QStringLiteral(", ");
    });
    trap.step([&] {
        const int mode = ModeAffichageReservations;
        if (!isBoardView(mode)) return;
        switch (ModeTriReservation) {
        case 0: sort += QStringLiteral("Matricule, ") + QString::fromUtf8(viewSort(mode).tail); break;
        case 1: sort += QStringLiteral("Nom, Prenom, Matricule, ") + QString::fromUtf8(viewSort(mode).tail); break;
        case 4: sort += storedKeysSort(listState(), mode); break;
        default: sort += QString::fromUtf8(viewSort(mode).tail);
        }
    });
    return sort;
}

// ---------------------------------------------------------------- key columns

void FenReservation::ClearTri()
{
    GrilleVisuaRep->groupColumns().clear();
}

void FenReservation::InitTri()
{
    for (int mode = kFirstView; mode <= kLastView; ++mode) {
        services::ClefsTri& keys = listState().view(mode).sortKeys;
        services::EffaceClefsTri(keys);
        services::CopieClefsTri(viewSort(mode).defaults, keys);
    }
}

void FenReservation::AfficheTri(int NewModeTri)
{
    grid::DataGrid& g = *GrilleVisuaRep;
    grid::GroupColumns& keys = g.groupColumns();
    const bool merge = listState().MergeColonnesTri;
    const int mode = ModeAffichageReservations;
    services::ClefsTri oldKeys, newKeys;
    ErrorTrap trap(QStringLiteral("Problème lors de l'affichage du tri."), 0);
    trap.step([&] { patternStyles(g, false); });
    trap.step([&] {
        for (grid::GridColumn* c : keys.items()) c->setMerge(merge);
        oldKeys = services::keysShown(keys, [](grid::GridColumn& c) { return c.dataField(); });
    });
    trap.step([&] {
        newKeys = {};
        if (NewModeTri == 0) newKeys[0] = QStringLiteral("Matricule");
        else if (NewModeTri == 1) newKeys[0] = QStringLiteral("NomPrenom");
        else if (NewModeTri == 2 && isBoardView(mode)) newKeys = viewSort(mode).defaults;
        else if (NewModeTri != 2 && isBoardView(mode)) newKeys = listState().view(mode).sortKeys;
    });
    if (trap.leaving() || oldKeys == newKeys) return;
    if (NewModeTri == 5) {
        newKeys = oldKeys;
    } else {
        trap.step([&] { ClearTri(); });
        for (const QString& key : newKeys) {
            if (key.isEmpty()) continue;
            trap.step([&] {
                grid::GridColumn* c = keyColumn(g, key);
                if (!c) return;
                keys.add(*c);
                c->setMerge(merge);
            });
            if (trap.leaving()) return;
        }
        // A stored key the grid has no column for shows its name, when it sorts the view (GetTriReserv).
        trap.step([&] {
            services::ClefsTri sorting = newKeys;
            if (isBoardView(mode))
                for (QString& key : sorting)
                    if (sortsNothing(g, viewRecordset(mode), key)) key.clear();
            keys.setUnheaded(services::unheadedKeys(mode, sorting,
                                                    [&](const QString& key) { return keyColumn(g, key) != nullptr; }));
        });
    }
    trap.step([&] { patternStyles(g, true); });
    trap.step([&] {
        if (NewModeTri != 4 && isBoardView(mode)) listState().view(mode).sortKeys = newKeys;
    });
}

// ---------------------------------------------------------------- filter and sort

void FenReservation::TrierReserv()
{
    const int mode = ModeAffichageReservations;
    if (!isBoardView(mode)) return;
    db::Recordset& rs = viewRecordset(mode);
    db::Bookmark kept;
    ErrorTrap trap(QStringLiteral("Problème lors du triage des données."), 0);
    trap.step([&] { kept = rs.isOpen() && rs.hasCurrentRow() ? rs.bookmark() : db::Bookmark(); });
    trap.step([&] {
        const QString filter = viewSort(mode).filter(listState(), true);
        // A recordset without any filter never equals a filter text, the empty one included.
        const std::optional<QString> current = rs.filter();
        if (!current || *current != filter || Mode1Usager) {
            rs.setFilter(filter);
            CallOuts::call(m::FenAideRepartition::HighlightRoutesCourses);   // reads the filter without routes
        }
    });
    trap.step([&] { rs.setSort(GetTriReserv()); });
    trap.step([&] { AjusteCouleursTri(true, rs); });
    if (kept.isNull()) return;
    services::ignoringFailure([&] { GrilleVisuaRep->setBookmark(kept); });   // the row may be filtered out
}

void FenReservation::SelectModeTri(int NewModeTri)
{
    switch (NewModeTri) {
    case 0: ActiveBar_ToolClick(QStringLiteral("btnTriMatricule")); break;
    case 1: ActiveBar_ToolClick(QStringLiteral("btnTriNom")); break;
    case 2: ActiveBar_ToolClick(QStringLiteral("btnTriJours")); break;
    case 4:
        AfficheTri(4);
        TrierReserv();
        break;
    default: break;
    }
}

void FenReservation::SelectAutreTri()
{
    // The dialog writes the view's stored keys when confirmed; mode 4 follows them either way.
    CallOuts::call(services::members::FenTri::Show);
    SelectModeTri(4);
}

void FenReservation::GrilleVisuaRep_GroupingChange(int /*Position*/, int ColIndex, int& Cancel)
{
    if (GrilleVisuaRep->column(ColIndex).caption().isEmpty()) {
        Cancel = 1;
        return;
    }
    AfficheTri(5);
    TrierReserv();
}

// ---------------------------------------------------------------- merge

void FenReservation::MergeCols() { GrilleVisuaRep->MergeSelectedCols(true); }
void FenReservation::UnmergeCols() { GrilleVisuaRep->MergeSelectedCols(false); }
void FenReservation::MergeAllCols() { GrilleVisuaRep->MergeAllCols(true); }
void FenReservation::UnmergeAllCols() { GrilleVisuaRep->MergeAllCols(false); }

// ---------------------------------------------------------------- colour bands

void FenReservation::ChargeCouleurs()
{
    db::Recordset& rs = data::VelmoranData::instance().rsQueryOptions();
    if (!rs.isOpen()) rs.open();
    const bool row = rs.recordCount() > 0;
    if (row && !rs.hasCurrentRow()) rs.moveFirst();
    auto field = [&](const QString& name) { return row ? rs.value(name) : db::Value(); };
    for (int n = 1; n <= 4; ++n)
        for (bool a : {true, false}) {
            grid::GridStyle& s = GrilleVisuaRep->style(bandStyle(n, a));
            s.foreColor = services::colourFromStored(field(services::bandColourColumn(n, a, false)));
            s.backColor = services::colourFromStored(field(services::bandColourColumn(n, a, true)));
        }
    // A new database may hold Nulls: one coloured level, no repeat.
    listState().ColonnesColoreesTri = short(services::levelCountFromStored(field(QStringLiteral("NbColonnesColorees"))));
    const db::Value repeat = field(QStringLiteral("RepeterCouleurs"));
    listState().RepeterCouleursTri = !repeat.isNull() && repeat.toBool();
}

void FenReservation::AjusteCouleursTri(bool ReInit, db::Recordset& recCourant)
{
    grid::DataGrid& g = *GrilleVisuaRep;
    const services::ListState& s = listState();
    const int N = s.ColonnesColoreesTri;
    const grid::GroupColumns& keys = g.groupColumns();
    const int K = keys.count();
    QStringList keyFields;
    ErrorTrap trap(QStringLiteral("Problème lors du changement des couleurs."), 0);
    trap.step([&] {
        if (NiveauColonne.size() < size_t(g.columnCount())) NiveauColonne.resize(size_t(g.columnCount()), 0);
        keyFields.clear();
        for (int i = 0; i < K; ++i) {
            grid::GridColumn& c = keys.item(i);
            if (i < 4 && s.CouleursTri) {
                if (i < N) c.setColumnStyle(bandStyle(i + 1, true));
                else if (N > 0) c.setColumnStyle(bandStyle(N, true));
                c.setCellStyleRequests(true);
                NiveauColonne[size_t(c.index())] = short(i);
                keyFields << c.dataField();
            } else if (i >= 4 && s.CouleursTri && s.RepeterCouleursTri) {
                c.setColumnStyle(bandStyle(N, true));
                c.setCellStyleRequests(true);
                NiveauColonne[size_t(c.index())] = short(i);
            } else {
                c.setCellStyleRequests(false);
            }
        }
    });
    if (!trap.leaving() && recCourant.isOpen() && recCourant.recordCount() > 0 && s.CouleursTri && K > 0 && ReInit)
        trap.step([&] {
            std::unique_ptr<db::Recordset> copy = recCourant.clone();
            size_t rows = 1;
            for (db::Bookmark b : copy->bookmarks()) rows = std::max(rows, size_t(b.id()) + 1);
            for (std::vector<bool>& level : TableCouleurs) level.assign(rows, false);
            if (const std::optional<QString> filter = recCourant.filter()) copy->setFilter(*filter);
            else if (recCourant.isFiltered()) copy->setFilter(recCourant.bookmarks());
            copy->setSort(recCourant.sort());
            const QList<QList<db::Value>> values = copy->getRows(keyFields);
            const QList<db::Bookmark> marks = copy->bookmarks();
            const int levels = int(keyFields.size());
            for (int j = 1; j < values.size(); ++j) {
                const size_t row = marks[j].id(), above = marks[j - 1].id();
                for (int i = 0; i < levels; ++i) {
                    std::vector<bool>& band = TableCouleurs[size_t(i)];
                    if (row >= band.size() || above >= band.size()) continue;
                    const bool same = sameKey(values[j][i], values[j - 1][i]);
                    band[row] = same ? band[above] : !band[above];
                }
            }
            rsCouleurs = std::move(copy);
        });
    g.Refresh();
}

bool FenReservation::bandOf(int level, db::Bookmark row) const
{
    if (level < 0 || level > 4) return false;
    const std::vector<bool>& band = TableCouleurs[size_t(level)];
    return row.id() < band.size() && band[row.id()];
}

void FenReservation::GrilleVisuaRep_CellStyleRequest(int Condition, int /*Split*/, db::Bookmark Bookmark, int Col,
                                                     grid::GridStyle& CellStyle)
{
    if (!rsCouleurs || Condition != 0) return;
    const services::ListState& s = listState();
    const int N = s.ColonnesColoreesTri;
    if (Col < 0 || size_t(Col) >= NiveauColonne.size() || N < 1) return;
    const int L = NiveauColonne[size_t(Col)];
    int level = -1;
    if (L < N) level = L;
    else if (s.RepeterCouleursTri) level = N - 1;
    else return;
    if (Bookmark.id() >= TableCouleurs[size_t(level)].size()) return;   // a row newer than the table
    CellStyle = GrilleVisuaRep->style(bandStyle(level + 1, bandOf(level, Bookmark)));
}

} // namespace board
