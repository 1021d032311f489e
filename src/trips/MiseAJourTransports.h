#pragma once
// The trips-made update without its window: turns every day after the last
// update up to a chosen day into trips made, then folds and purges what that
// day made obsolete.
//
// Each day commits on its own, with the move of DateDerniereMAJ to that day, so
// a failure or a crash never doubles or loses a day: a failed day leaves
// nothing, the days before it stay done, and running the update again starts
// with the failed day. Each day's transaction holds the write lock from its
// start and reads DateDerniereMAJ again under it: a day that another update
// (another copy of the program, another connection) committed meanwhile is
// skipped, so two updates run at once never double a day. The dated moves and
// the purges that follow the days commit with the last day, after its trips:
// no crash can leave the last day made without them, and a failure among them
// leaves the last day to be done again.
//
// Runs the catalogue's statements and the program's own by name through
// VelmoranData, on its connection (execute), or on a thread and a connection of
// its own to the same file (executeAside). Failures reach the caller as
// db::DbException, with the connection's error list filled for the error
// routine, after the failed step is rolled back.

#include <QDate>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

namespace data {
class VelmoranData;
}

namespace trips {

// Where the update stands: `day` has just been handled (committed here, or
// found already done by another update), `done` days of `total` are behind;
// after the last day a call with done == total and an invalid `day` says the
// purges are done.
struct Progress {
    QDate day;
    int done = 0;
    int total = 0;
};

// What an update did.
struct Summary {
    int days = 0;               // days this update turned into trips made
    int moves = 0;              // user files that took a dated move
    bool stopped = false;       // stopped between two days: the purges did not run
};

class MiseAJourTransports {
public:
    explicit MiseAJourTransports(data::VelmoranData& data);

    // Why the window refuses a chosen day, before asking for confirmation.
    enum class Refusal { None, FutureDate, AlreadyDone, NoOptions };
    Refusal check(QDate day) const;

    // The last day turned into trips made; empty without one (or without the settings row).
    std::optional<QDate> dateDerniereMAJ() const;
    // The dispatch view's default day (DateDerniereGeneration); empty when none is set.
    std::optional<QDate> dateDerniereGeneration() const;

    // Runs the update up to `last` (days after DateDerniereMAJ, or `last` alone
    // when there is none yet; no day at all when `last` is already done, which
    // still runs the purges). Calls `progress` after each day and after the purges.
    // `stop` is asked after each day's progress: true ends the run there, every
    // finished day committed and the purges left for the run that reaches `last`.
    Summary execute(QDate last, const std::function<void(const Progress&)>& progress = {},
                    const std::function<bool()>& stop = {});

    // execute() on a thread of its own, over a connection of its own to this
    // catalogue's file, opened as every connection of the program is (the same
    // collation and functions, WAL, busy timeout): whatever the calling thread
    // does meanwhile (a timer, a paint, a box) goes through its own connection,
    // which the run never touches. The calling thread goes on handling its events
    // until the run ends; `progress` and `stop` are called on it while the run
    // waits. A failure is thrown here, on the calling thread, its errors added to
    // this catalogue's connection for the error routine.
    Summary executeAside(QDate last, const std::function<void(const Progress&)>& progress = {},
                         const std::function<bool()>& stop = {});

private:
    // false: the day was already done. The last day of a run (`moves` given)
    // takes the dated moves and the purges into its transaction.
    bool oneDay(QDate day, int* moves = nullptr);
    int purges(QDate last);

    data::VelmoranData& data_;
};

// Why a failed update failed, in the operator's words: `day` is the day that was
// rolled back (invalid when it was the moves and purges alone), `databaseFile`
// the file it was written to. A full disk is named, with the folder to free.
QString failureDescription(QDate day, const QString& databaseFile, const std::exception_ptr& failure);

} // namespace trips
