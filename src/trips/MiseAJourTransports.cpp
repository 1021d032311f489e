/*
 * Converts planned transports into trips made, one day at a time, and then applies the moves,
 * withdrawals and purges that follow the last day. execute starts after the last day recorded in
 * the settings row and gives each day its own transaction in oneDay, so a stop or a failure keeps
 * the days already committed. executeAside does the same run on a worker thread with its own
 * connection, while the caller's event loop keeps turning.
 */
#include "MiseAJourTransports.h"

#include "data/VelmoranData.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/db/Clock.h"
#include "platform/controls/DatePicker.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <memory>

namespace trips {

MiseAJourTransports::MiseAJourTransports(data::VelmoranData& data) : data_(data) {}

namespace {

// Keeps the first ten characters, the yyyy-MM-dd part, so a time after the date does no harm. A
// missing row and an unreadable date both give nullopt.
std::optional<QDate> optionDate(data::VelmoranData& data, int column)
{
    const auto rs = data.read(QStringLiteral("LastTripsUpdate"));
    if (rs->eof()) return std::nullopt;
    const QDate d = QDate::fromString(rs->value(column).toText().left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

} // namespace

std::optional<QDate> MiseAJourTransports::dateDerniereMAJ() const { return optionDate(data_, 0); }
std::optional<QDate> MiseAJourTransports::dateDerniereGeneration() const { return optionDate(data_, 1); }

// Today is accepted. If the last update was for the 5th, the 5th is refused and the 6th passes;
// with no last date, only the future test applies.
MiseAJourTransports::Refusal MiseAJourTransports::check(QDate day) const
{
    if (data_.read(QStringLiteral("LastTripsUpdate"))->eof()) return Refusal::NoOptions;
    if (day > db::Clock::today()) return Refusal::FutureDate;
    const auto last = dateDerniereMAJ();
    if (last && day <= *last) return Refusal::AlreadyDone;
    return Refusal::None;
}

Summary MiseAJourTransports::execute(QDate last, const std::function<void(const Progress&)>& progress,
                                     const std::function<bool()>& stop)
{
    // Without the settings row the last updated day could not be recorded.
    if (data_.read(QStringLiteral("LastTripsUpdate"))->eof())
        data_.VelmoranJet4().raise(3021, QStringLiteral("Options: aucun enregistrement"), QStringLiteral("Velmoran"));
    // With the 5th done and the 8th asked, first is the 6th and total is 3. With no recorded day,
    // only the asked day is done. If the asked day is already covered, total is 0 and the loop is
    // skipped.
    const auto done = dateDerniereMAJ();
    const QDate first = done ? done->addDays(1) : last;
    const int total = first <= last ? int(first.daysTo(last)) + 1 : 0;

    Summary summary;
    int handled = 0;
    bool lastDayDone = false;   // here, with the moves and purges
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        // Only the last day gets the pointer, which makes oneDay run the purges inside that day's
        // transaction.
        if (oneDay(d, d == last ? &summary.moves : nullptr)) {
            ++summary.days;
            lastDayDone = d == last;
        }
        if (progress) progress({d, ++handled, total});
        // Asked between days, never after the last one; a stop also leaves out the purges.
        if (stop && d < last && stop()) {
            summary.stopped = true;
            return summary;
        }
    }
    // No day left to do (another update did the last one): the moves and purges
    // alone, which find nothing more to do once they have run for that day.
    if (!lastDayDone) summary.moves = purges(last);
    // An invalid date tells the receiver that no single day is concerned any more.
    if (progress) progress({QDate(), total, total});
    return summary;
}

Summary MiseAJourTransports::executeAside(QDate last, const std::function<void(const Progress&)>& progress,
                                          const std::function<bool()>& stop)
{
    db::Connection& callers = data_.VelmoranJet4();
    callers.requireOpen();
    const QString file = callers.dataSource();
    Summary summary;
    std::exception_ptr failure;
    db::DbErrorList errors;
    QObject here;   // receives the run's calls to `progress` and `stop`, on the calling thread
    auto onCaller = [&here](const std::function<void()>& call) {
        // The worker waits until the call has run on the calling thread, so the references
        // captured by the callbacks remain valid. This needs the event loop below to be running.
        QMetaObject::invokeMethod(&here, call, Qt::BlockingQueuedConnection);
    };
    QEventLoop waiting;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        data::VelmoranData own(data_.catalogue());
        db::Connection& c = own.VelmoranJet4();
        try {
            c.setDataSource(file);
            c.open();
            summary = MiseAJourTransports(own).execute(
                last, [&](const Progress& p) { if (progress) onCaller([&] { progress(p); }); },
                [&] {
                    bool stopping = false;
                    if (stop) onCaller([&] { stopping = stop(); });
                    return stopping;
                });
        } catch (...) {
            // An exception must not leave the thread function, so it is carried over to the
            // caller. The error list is copied because its connection ends with this function.
            failure = std::current_exception();
            errors = c.errors();
        }
    }));
    QObject::connect(worker.get(), &QThread::finished, &waiting, &QEventLoop::quit);
    worker->start();
    waiting.exec();
    // The results are read only after the thread has ended.
    worker->wait();
    if (failure) {
        // The caller finds the errors on its own connection, as if the run had taken place there.
        for (const db::DbError& e : errors.all()) callers.errors().add(e);
        std::rethrow_exception(failure);
    }
    return summary;
}

// Returns false, with nothing written, when another update has already done the day.
bool MiseAJourTransports::oneDay(QDate day, int* moves)
{
    const db::Value d(day);
    db::Transaction t(data_.VelmoranJet4());
    // The write lock is held from here: what another update committed before
    // it is seen, and nothing can commit beside this day until it ends.
    const auto done = dateDerniereMAJ();
    if (done && day <= *done) return false;
    data_.run(QStringLiteral("AjoutTransportsEffectues_Reg"), {d});
    data_.run(QStringLiteral("AjoutTransportsEffectues_ModiReg"), {d});
    data_.run(QStringLiteral("AjoutTransportsEffectues_Occ"), {d});
    data_.run(QStringLiteral("MAJMoyenTransport"), {d});
    if (data_.read(QStringLiteral("QueryAnnulations"), {d, d})->eof()) data_.run(QStringLiteral("MAJAnnulations"), {d});
    data_.run(QStringLiteral("MAJAnnulationsUsagersOcc"), {d});
    data_.run(QStringLiteral("MAJAnnulationsUsagersReg"), {d});
    if (moves) *moves = purges(day);
    // Recorded in the same transaction as the trips, so a day is never marked done without them,
    // nor its trips added twice.
    data_.run(QStringLiteral("RecordTripsUpdateDay"), {d, db::Value(day.addDays(1))});
    t.commit();
    return true;
}

// Returns the row count of the first statement. With last on the 8th, statements given d receive
// the 8th and those given next the 9th.
int MiseAJourTransports::purges(QDate last)
{
    const db::Value d(last);
    const db::Value next(last.addDays(1));
    // Inside the last day's transaction when there is one.
    db::Transaction t(data_.VelmoranJet4());
    const int moves = int(data_.run(QStringLiteral("MAJDemenagements"), {d}));
    data_.run(QStringLiteral("MAJRCSDemenagements"), {d});
    data_.run(QStringLiteral("MAJAdressesDemenagements"), {d});
    data_.run(QStringLiteral("SupprOldDemenagements"), {d});
    data_.run(QStringLiteral("MAJRetraitsReg"), {d});
    data_.run(QStringLiteral("SupprOldRetraitsReg"), {next});
    data_.run(QStringLiteral("MAJModiReg"), {d});
    for (const char* name : {"SupprOldModificationsReg", "SupprOldOccasionnel", "SupprOldRepartition",
                             "SupprOldAnnulationsOcc", "SupprOldAnnulationsReg"})
        data_.run(QString::fromLatin1(name), {next});
    data_.run(QStringLiteral("SupprRegFermés"));
    t.commit();
    return moves;
}

// An invalid day selects the text about the final purges. The exception is rethrown only to learn
// its type: a full disk adds the database folder, and other failures, or none, give the plain
// text.
QString failureDescription(QDate day, const QString& databaseFile, const std::exception_ptr& failure)
{
    const QString what = day.isValid()
        ? QStringLiteral("La mise à jour du ") + day.toString(QString::fromLatin1(controls::DatePicker::kDayMonthYear))
              + QStringLiteral(" a échoué et ce jour est annulé; les jours précédents restent mis à jour.")
        : QStringLiteral("L'application des retraits, modifications et déménagements a échoué; "
                         "les jours convertis restent mis à jour.");
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const db::DbException& e) {
        if (e.isDiskFull())
            return what + QStringLiteral("\nLe disque est plein : il n'y a plus de place dans le dossier « %1 », "
                                         "où se trouve la base de données. Libérez de la place puis réessayez.")
                              .arg(QDir::toNativeSeparators(QFileInfo(databaseFile).absolutePath()));
    } catch (...) {
    }
    return what;
}

} // namespace trips
