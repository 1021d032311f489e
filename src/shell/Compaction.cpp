#include "shell/Compaction.h"

#include "platform/db/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/settings/Registry.h"
#include "platform/ui/BusyCursor.h"

#include <QFileInfo>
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

bool compactFile(const QString& databasePath)
{
    if (!QFileInfo(databasePath).isFile()) return false;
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
        // VACUUM rebuilds the file where it is: same inode, owner and mode.
        c.execute(QStringLiteral("VACUUM"));
        const bool ok = c.query(QStringLiteral("PRAGMA quick_check"))->value(0).toText() == QLatin1String("ok");
        c.close();
        return ok;
    } catch (const db::DbException&) {
        return false;   // the connection closes with `c`
    }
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
