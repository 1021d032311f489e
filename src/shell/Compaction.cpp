#include "shell/Compaction.h"

#include "data/DatabaseFile.h"
#include "platform/db/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/settings/Registry.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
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

// How far a VACUUM has gone. It first copies each row into a new file, once into
// its table and once into each index, at a roughly even number of engine steps a
// copy (the rows are counted from each table's highest row number, read from the
// end of its tree at no cost); then it writes the new file's pages into the
// journal beside the database, whose size tells how far that has gone. The
// VACUUM runs on a thread of its own and this is read from the program's.
class VacuumWatch {
public:
    explicit VacuumWatch(const QString& databasePath) : journal_(databasePath + QStringLiteral("-wal")) {}

    // Before the VACUUM, on its connection.
    void start(db::Connection& c)
    {
        qint64 copies = 0;
        const auto tables = c.query(QStringLiteral(
            "SELECT name, (SELECT count(*) FROM sqlite_schema i WHERE i.type = 'index' AND i.tbl_name = t.name) "
            "FROM sqlite_schema t WHERE type = 'table'"));
        for (; !tables->eof(); tables->moveNext()) {
            const QString table = db::quoteIdentifier(tables->value(0).toText());
            const auto last = c.query(QStringLiteral("SELECT max(rowid) FROM %1").arg(table));
            copies += last->value(0).toLong() * (1 + tables->value(1).toLong());
        }
        copies_ = std::max<qint64>(1, copies);
        const qint64 pageSize = c.query(QStringLiteral("PRAGMA page_size"))->value(0).toLong();
        const qint64 pages = c.query(QStringLiteral("PRAGMA page_count"))->value(0).toLong() -
                             c.query(QStringLiteral("PRAGMA freelist_count"))->value(0).toLong();
        journalBytes_ = std::max<qint64>(1, pages * (pageSize + kFrameHeader));
        sqlite3_progress_handler(c.handle(), kStepsPerCall, &VacuumWatch::called, this);
    }

    // From 0 to 1 (just short of it until the VACUUM returns); never goes back,
    // though the journal goes once its pages are in the file.
    double done()
    {
        const qint64 copies = copies_;
        if (copies == 0) return shown_;
        const double copied = std::min(1.0, double(calls_) * kStepsPerCall / (kStepsPerCopy * double(copies)));
        const double written = std::min(1.0, double(QFileInfo(journal_).size()) / double(journalBytes_.load()));
        shown_ = std::max(shown_, std::min(0.99, kCopyShare * copied + (1 - kCopyShare) * written));
        return shown_;
    }

private:
    static constexpr int kStepsPerCall = 4000;
    static constexpr double kStepsPerCopy = 4.0;
    static constexpr qint64 kFrameHeader = 24;   // before each page in the journal
    static constexpr double kCopyShare = 0.45;   // of the time, on a file of years
    static int called(void* self)
    {
        ++static_cast<VacuumWatch*>(self)->calls_;
        return 0;   // never interrupts
    }
    const QString journal_;
    std::atomic<qint64> copies_{0};
    std::atomic<qint64> journalBytes_{1};
    std::atomic<qint64> calls_{0};
    double shown_ = 0;               // read on the program's thread only
};

// The free room of a folder's disk; tests put in their own.
std::function<qint64(const QString&)>& roomProbe()
{
    static std::function<qint64(const QString&)> probe;
    return probe;
}

qint64 freeRoom(const QString& folder)
{
    if (roomProbe()) return roomProbe()(folder);
    return QStorageInfo(folder).bytesAvailable();
}

// Why there is not room for the compaction of the file: a VACUUM builds its new
// copy in the engine's temporary folder, then writes each of its pages, with a
// frame header, into the journal beside the database. Empty when there is room
// (or the room cannot be read: the VACUUM then fails on a full disk, and says so).
QString lackOfRoom(const QFileInfo& file)
{
    const QString folder = file.absolutePath();
    const QString temp = QDir::tempPath();
    const qint64 copy = file.size();
    const qint64 journal = copy + copy / 4096 * 24;
    auto sameDisk = [](const QString& a, const QString& b) {
        return QStorageInfo(a).rootPath() == QStorageInfo(b).rootPath();
    };
    struct Need { QString folder; qint64 bytes; };
    const QList<Need> needs = sameDisk(folder, temp) ? QList<Need>{{folder, copy + journal}}
                                                     : QList<Need>{{folder, journal}, {temp, copy}};
    for (const Need& n : needs) {
        const qint64 room = freeRoom(n.folder);
        if (room < 0 || room >= n.bytes) continue;
        // What is needed rounded up, what is there rounded down.
        return QStringLiteral("il faut environ %1 Mo d'espace libre dans « %2 » et il n'y en a que %3 Mo")
            .arg(QString::number((n.bytes + (1 << 20) - 1) >> 20), QDir::toNativeSeparators(n.folder),
                 QString::number(room >> 20));
    }
    return {};
}

// The compaction proper, on a file already checked; `watch` is told of its progress.
// `full` is set when the disk filled up on the way.
bool vacuumInPlace(const QString& databasePath, VacuumWatch* watch, bool* full)
{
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
        // connection's memory): VACUUM writes its copy once into the journal, where a
        // rollback journal would first take a copy of every old page (a third longer).
        c.execute(QStringLiteral("PRAGMA journal_mode=WAL"));
        // VACUUM rebuilds the file where it is: same inode, owner and mode. It
        // replaces the file in one transaction, from pages the look before it has
        // read whole.
        if (watch) watch->start(c);
        c.execute(QStringLiteral("VACUUM"));
        c.close();   // writes the journal back into the file
        return true;
    } catch (const db::DbException& e) {
        *full = e.isDiskFull();
        return false;   // the connection closes with `c`
    }
}

} // namespace

void setRoomProbe(std::function<qint64(const QString& folder)> probe) { roomProbe() = std::move(probe); }

bool compactFile(const QString& databasePath, const std::function<void(double)>& progress, QString* noRoom)
{
    // Nothing is written to a file that is not one of the program's databases, or is damaged:
    // the opening that follows tells the operator why.
    const QFileInfo file(databasePath);
    if (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable()) return false;
    if (!data::checkDatabaseFile(databasePath).usable()) return false;
    auto tellNoRoom = [&](const QString& why) {
        if (noRoom)
            *noRoom = QStringLiteral("Le compactage de la base de données « %1 » n'a pas été fait : %2. "
                                     "Il sera tenté de nouveau au prochain démarrage.")
                          .arg(QDir::toNativeSeparators(file.absoluteFilePath()), why);
        return false;
    };
    if (const QString lack = lackOfRoom(file); !lack.isEmpty()) return tellNoRoom(lack);
    bool full = false;
    bool ok = false;
    if (!progress) {
        ok = vacuumInPlace(databasePath, nullptr, &full);
    } else {
        // The engine gives no word while it writes the new pages back: the program's
        // thread stays free to show how far it has gone (and to repaint).
        VacuumWatch watch(databasePath);
        std::future<bool> compacted = std::async(std::launch::async, vacuumInPlace, databasePath, &watch, &full);
        while (compacted.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) progress(watch.done());
        ok = compacted.get();
        if (ok) progress(1.0);
    }
    // Rebuilt by the engine from pages the look has just read whole: the opening need not read them again.
    if (ok) data::notePagesSound(databasePath);
    if (full) return tellNoRoom(QStringLiteral("le disque s'est rempli en cours de route ; la base est restée telle "
                                               "qu'elle était"));
    return ok;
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

    QString noRoom;
    bool compacted = true;
    {
        ui::BusyCursor busy;
        if (!connectionOpen) compacted = compactFile(databasePath, progress, &noRoom);
    }
    // The one failure said: the others are the opening's to tell, or pass with the next start.
    if (!noRoom.isEmpty()) ui::Prompt::message(QStringLiteral("Velmoran"), noRoom, ui::Buttons::Ok, ui::Icon::Warning);
    if (!compacted) return false;
    if (!Registry::write(QStringLiteral("DateDernierCompactage"), shortDate(db::Clock::today()))) return false;
    if (!ecartRead) Registry::write(QStringLiteral("EcartCompactage"), QStringLiteral("1"));
    return true;
}

} // namespace shell
