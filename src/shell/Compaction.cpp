#include "shell/Compaction.h"

#include "data/DatabaseFile.h"

#include "platform/db/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/settings/Registry.h"
#include "platform/ui/BusyCursor.h"

#include <QFileInfo>
#include <algorithm>
#include <sqlite3.h>

namespace shell {

using settings::Registry;

int weekOfYear(const QDate& d)
{
    const int jan1Offset = QDate(d.year(), 1, 1).dayOfWeek() - 1;   // Monday = 0
    return (d.dayOfYear() - 1 + jan1Offset) / 7 + 1;
}

QString shortDate(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QDate readShortDate(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* format : {"yyyy-MM-dd", "dd-MM-yyyy", "dd/MM/yyyy", "d/M/yyyy", "yyyy/MM/dd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(format));
        if (d.isValid()) return d;
    }
    return {};
}

bool compactionDue(const QString& ecart, const QString& lastDate, const QDate& today)
{
    if (ecart == QLatin1String("0")) return true;
    const QDate last = readShortDate(lastDate);
    // A stored date that cannot be read counts as another week or month.
    if (ecart == QLatin1String("1")) return !last.isValid() || weekOfYear(today) != weekOfYear(last);
    if (ecart == QLatin1String("10")) return !last.isValid() || today.month() != last.month();
    return false;
}

namespace {

// How far a VACUUM has gone, from the engine's progress calls: it copies each
// row once into its table and once into each index, at a roughly even number of
// steps per copy. The rows are counted from each table's highest row number,
// read from the end of its tree at no cost.
class VacuumProgress {
public:
    VacuumProgress(db::Connection& c, std::function<void(double)> report) : report_(std::move(report))
    {
        if (!report_) return;
        const auto tables = c.query(QStringLiteral(
            "SELECT name, (SELECT count(*) FROM sqlite_schema i WHERE i.type = 'index' AND i.tbl_name = t.name) "
            "FROM sqlite_schema t WHERE type = 'table'"));
        for (; !tables->eof(); tables->moveNext()) {
            const auto last = c.query(QStringLiteral("SELECT max(rowid) FROM %1").arg(db::quoteIdentifier(tables->value(0).toText())));
            copies_ += last->value(0).toLong() * (1 + tables->value(1).toLong());
        }
        sqlite3_progress_handler(c.handle(), kStepsPerCall, &VacuumProgress::called, this);
    }

    // The copy is made; writing it back into the file is what remains.
    void vacuumed() { show(kCopyShare); }

private:
    static constexpr int kStepsPerCall = 4000;
    static constexpr double kStepsPerCopy = 4.0;
    static constexpr double kCopyShare = 0.85;
    static int called(void* self)
    {
        auto* p = static_cast<VacuumProgress*>(self);
        const double copied = ++p->calls_ * kStepsPerCall / (kStepsPerCopy * double(std::max<qint64>(1, p->copies_)));
        p->show(std::min(0.99, copied) * kCopyShare);
        return 0;   // never interrupts
    }
    void show(double done)
    {
        if (!report_ || done - shown_ < 0.01) return;
        shown_ = done;
        report_(done);
    }
    std::function<void(double)> report_;
    qint64 copies_ = 0;
    qint64 calls_ = 0;
    double shown_ = 0;
};

} // namespace

bool compactFile(const QString& databasePath, const std::function<void(double)>& progress)
{
    // Nothing is written to a file that is not one of the program's databases, or is damaged:
    // the opening that follows tells the operator why.
    const QFileInfo file(databasePath);
    if (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable()) return false;
    if (!data::checkDatabaseFile(databasePath).usable()) return false;
    // The program's own connection, so the rebuilt text indexes follow the order
    // in which the program compares text.
    db::Connection c;
    try {
        c.setDataSource(databasePath);
        c.open();
        // Another copy of the program with the file open must not wait on us, nor we on it.
        sqlite3_busy_timeout(c.handle(), 0);
        // The lock taken by leaving WAL is then kept until the connection closes: no
        // other copy can open the file between the check and the compaction.
        c.execute(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        // Leaving WAL succeeds only when no other connection has the file open; it
        // also folds the journal back into the file.
        const auto mode = c.query(QStringLiteral("PRAGMA journal_mode=DELETE"));
        if (mode->value(0).toText().compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0) {
            c.close();
            return false;
        }
        // Back to WAL under the exclusive lock (the journal index then lives in this
        // connection's memory): VACUUM writes its copy once into the journal instead of
        // saving each old page to a rollback journal first, half a minute a gigabyte.
        c.execute(QStringLiteral("PRAGMA journal_mode=WAL"));
        // VACUUM rebuilds the file where it is: same inode, owner and mode. It reads
        // every page of every table, failing on a damaged one, and replaces the file
        // in one transaction; a second reading of the whole file after it would cost
        // a third of the compaction and find nothing it has not: the opening's check
        // of the header, the schema and the tables every start reads follows it.
        VacuumProgress watch(c, progress);
        c.execute(QStringLiteral("VACUUM"));
        watch.vacuumed();
        c.close();   // writes the journal back into the file
        if (progress) progress(1.0);
        return true;
    } catch (const db::DbException&) {
        return false;   // the connection closes with `c`
    }
}

bool CompacteBaseDonnees(const QString& databasePath, bool connectionOpen, const std::function<void(double)>& progress)
{
    // A missing value stops the reading and compacts at once.
    const Registry::Read last = Registry::read(QStringLiteral("DateDernierCompactage"));
    if (last.status == Registry::Status::Failed) return false;
    bool ecartRead = false;
    bool due = true;
    if (last.ok()) {
        const Registry::Read ecart = Registry::read(QStringLiteral("EcartCompactage"));
        if (ecart.status == Registry::Status::Failed) return false;
        if (ecart.ok()) {
            ecartRead = true;
            due = compactionDue(ecart.text, last.text, db::Clock::today());
        }
    }
    if (!due) return false;

    {
        ui::BusyCursor busy;
        if (!connectionOpen && !compactFile(databasePath, progress)) return false;
    }
    if (!Registry::write(QStringLiteral("DateDernierCompactage"), shortDate(db::Clock::today()))) return false;
    if (!ecartRead) Registry::write(QStringLiteral("EcartCompactage"), QStringLiteral("1"));
    return true;
}

} // namespace shell
