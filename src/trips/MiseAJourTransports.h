#pragma once
// The trips-made update without its window: turns every day after the last
// update up to a chosen day into trips made, then folds and purges what that
// day made obsolete.
//
// Each day commits on its own, with the move of DateDerniereMAJ to that day, so
// a failure or a crash never doubles or loses a day: a failed day leaves
// nothing, the days before it stay done, and running the update again starts
// with the failed day. The dated moves and the purges that follow the days
// commit together.
//
// Works on the program's open connection and runs the catalogue's statements
// by name. Failures reach the caller as db::DbException, with the connection's
// error list filled for the error routine, after the failed step is rolled back.

#include <QDate>
#include <functional>
#include <optional>

namespace db {
class Connection;
}

namespace trips {

// Where the update stands: `jour` has just been committed, `fait` days of
// `total` are done; after the last day a call with fait == total and an
// invalid `jour` says the purges are done.
struct Progression {
    QDate jour;
    int fait = 0;
    int total = 0;
};

// What an update did.
struct Bilan {
    int jours = 0;              // days turned into trips made
    int demenagements = 0;      // user files that took a dated move
};

class MiseAJourTransports {
public:
    explicit MiseAJourTransports(db::Connection& connection);

    // Why the window refuses a chosen day, before asking for confirmation.
    enum class Refus { Aucun, DateFuture, DejaFaite, SansOptions };
    Refus verifie(QDate jour) const;

    // The last day turned into trips made; empty without one (or without the settings row).
    std::optional<QDate> dateDerniereMAJ() const;

    // Runs the update up to `jour` (days after DateDerniereMAJ, or `jour` alone
    // when there is none yet; no day at all when `jour` is already done, which
    // still runs the purges). Calls `progres` after each committed day and after
    // the purges.
    Bilan execute(QDate jour, const std::function<void(const Progression&)>& progres = {});

private:
    void uneJournee(QDate jour);
    int epurations(QDate jour);

    db::Connection& conn_;
};

} // namespace trips
