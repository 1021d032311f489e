#include "shell/Compaction.h"

#include "platform/settings/Registry.h"
#include "platform/ui/BusyCursor.h"
#include "services/Clock.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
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

QString compactionCopyPath(const QString& databasePath)
{
    const QFileInfo fi(databasePath);
    const QString suffix = fi.suffix();
    if (suffix.isEmpty()) return databasePath + QLatin1Char('2');
    return databasePath.left(databasePath.size() - suffix.size() - 1) + QStringLiteral("2.") + suffix;
}

namespace {

bool exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// True when the file opens as a database whose quick check passes.
bool checks(const QString& path)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_stmt* st = nullptr;
        ok = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK
             && sqlite3_step(st) == SQLITE_ROW
             && QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return ok;
}

} // namespace

bool compactFile(const QString& databasePath)
{
    if (!QFileInfo(databasePath).isFile()) return false;
    const QString copy = compactionCopyPath(databasePath);
    QFile::remove(copy);

    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(databasePath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    // Fold any journal back into the file first: the file alone must hold everything.
    ok = ok && exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    if (ok) {
        sqlite3_stmt* st = nullptr;
        ok = sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &st, nullptr) == SQLITE_OK;
        const QByteArray target = copy.toUtf8();
        ok = ok && sqlite3_bind_text(st, 1, target.constData(), int(target.size()), SQLITE_TRANSIENT) == SQLITE_OK
             && sqlite3_step(st) == SQLITE_DONE;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);

    const QString wal = databasePath + QStringLiteral("-wal");
    if (ok && QFileInfo::exists(wal) && QFileInfo(wal).size() > 0) ok = false;   // still in use elsewhere
    ok = ok && checks(copy);
    // rename(2) replaces the old file in one step.
    ok = ok && std::rename(copy.toLocal8Bit().constData(), databasePath.toLocal8Bit().constData()) == 0;
    if (!ok) QFile::remove(copy);
    QFile::remove(databasePath + QStringLiteral("-shm"));
    return ok;
}

bool CompacteBaseDonnees(const QString& databasePath, bool connectionOpen)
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
            due = compactionDue(ecart.text, last.text, services::Clock::today());
        }
    }
    if (!due) return false;

    {
        ui::BusyCursor busy;
        if (!connectionOpen && !compactFile(databasePath)) return false;
    }
    if (!Registry::write(QStringLiteral("DateDernierCompactage"), shortDate(services::Clock::today()))) return false;
    if (!ecartRead) Registry::write(QStringLiteral("EcartCompactage"), QStringLiteral("1"));
    return true;
}

} // namespace shell
