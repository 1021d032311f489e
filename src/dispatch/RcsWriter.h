#pragma once
// RcsWriter: writes one dispatch change (RcsChange.h) onto the current row of a
// board view's recordset, by the view (4 to 9):
//  - views 4, 5, 6, 7 and 9 through the view's own recordset, so the written
//    values show at once: route, run, both orders and the dispatch time, and in
//    view 7 the impossibility code;
//  - view 8 (one day) onto the occasional reservation itself for an "Occ" row,
//    or onto the day dispatch row (RépartitionRéguliers) of the reservation and
//    date for a "Rég." or "Reg-M" row, added on the first change from what the
//    view showed; the regular reservation and its modification stay untouched.
// A route changed without a run drops a run that is not one of the new route's;
// an empty route or run is stored as Null. No window, no refresh, no
// transaction: the caller groups the rows of one command in one transaction, with
// one writer, and refreshes the board once after them (Written says which views to flag).
// Failures throw (db::DbException).

#include "dispatch/RcsChange.h"

#include <QList>
#include <QSet>
#include <array>
#include <memory>

namespace db { class Connection; class Recordset; class Statement; class Value; }

namespace dispatch {

// The kinds of rows written since the writer was made.
struct Written {
    int rows = 0;
    bool regular = false;        // ReservationsUsagersRéguliers: views 4, 6 and 8
    bool modification = false;   // ModificationsReg: views 5 and 8
    bool occasional = false;     // ReservationsUsagersOccasionnels: views 7 and 8
    bool trips = false;          // TransportsEffectués: view 9
    bool dayRows = false;        // RépartitionRéguliers: view 8
};

// The kinds of row of the dispatch view that take a day dispatch row.
bool takesDayRow(const QString& TypeUsager);

class RcsWriter {
public:
    explicit RcsWriter(db::Connection& connection);
    ~RcsWriter();

    // The write of one row (the opening test included); false when nothing was written.
    bool UpdateRCS(db::Recordset& view, int mode, const RcsChange& change);

    const Written& written() const { return written_; }

private:
    void writeViewRow(db::Recordset& view, int mode, const RcsChange& change);
    void UpdateRCSRepartition(db::Recordset& view, const RcsChange& change);
    bool runOfRoute(const QString& route, const QString& course);
    // The statements of the dispatch view's writes, prepared once per writer and run for
    // every row of its command: ready, with these values bound in order.
    enum Sql { ReadOccasional, WriteOccasional, ReadDayRow, UpdateDayRow, AddDayRow, SqlCount };
    db::Statement& prepared(Sql which, const QList<db::Value>& values);

    db::Connection& connection_;
    std::array<std::unique_ptr<db::Statement>, SqlCount> statements_;
    QSet<QString> runs_;          // "route\nrun" of every run, read on first need
    bool runsRead_ = false;
    // The codes already found to exist in this writer's transaction ("route\nrun\nimpossibility"):
    // a change applied to a selection is checked once, not once a row.
    QSet<QString> codesChecked_;
    Written written_;
};

} // namespace dispatch
