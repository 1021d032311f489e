#include "shell/Compaction.h"

#include "platform/db/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/settings/Registry.h"
#include "platform/ui/BusyCursor.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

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

bool compactFile(const QString& databasePath)
{
    if (!QFileInfo(databasePath).isFile()) return false;
    const QString copy = compactionCopyPath(databasePath);
    QFile::remove(copy);

    // The program's own connection writes the copy, so its text indexes are
    // built in the order the program compares text.
    bool ok = true;
    try {
        db::Connection c;
        c.setDataSource(databasePath);
        c.open();
        // Fold any journal back into the file first: the file alone must hold everything.
        c.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        c.execute(QStringLiteral("VACUUM INTO ?"), {db::Value(copy)});
        c.close();

        db::Connection check;
        check.setDataSource(copy);
        check.open();
        ok = check.query(QStringLiteral("PRAGMA quick_check"))->value(0).toText() == QLatin1String("ok");
        check.close();
    } catch (const db::DbException&) {
        ok = false;
    }

    const QString wal = databasePath + QStringLiteral("-wal");
    if (ok && QFileInfo::exists(wal) && QFileInfo(wal).size() > 0) ok = false;   // still in use elsewhere
    // rename(2) replaces the old file in one step.
    ok = ok && std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(databasePath).constData()) == 0;
    if (!ok) QFile::remove(copy);
    QFile::remove(copy + QStringLiteral("-wal"));
    QFile::remove(copy + QStringLiteral("-shm"));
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
            due = compactionDue(ecart.text, last.text, db::Clock::today());
        }
    }
    if (!due) return false;

    {
        ui::BusyCursor busy;
        if (!connectionOpen && !compactFile(databasePath)) return false;
    }
    if (!Registry::write(QStringLiteral("DateDernierCompactage"), shortDate(db::Clock::today()))) return false;
    if (!ecartRead) Registry::write(QStringLiteral("EcartCompactage"), QStringLiteral("1"));
    return true;
}

} // namespace shell
