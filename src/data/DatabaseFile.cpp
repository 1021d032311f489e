#include "data/DatabaseFile.h"

#include "data/Catalogue.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <QUrl>
#include <QHash>
#include <QMap>
#include <QList>
#include <QSet>
#include <QTemporaryDir>
#include <optional>
#include <cerrno>
#include <sqlite3.h>
#include <sys/stat.h>

namespace data {

namespace {

using Verdict = DatabaseFileCheck::Verdict;

struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { if (db) sqlite3_close_v2(db); }
};

// The engine makes a WAL-mode file's -wal and -shm beside it as soon as it reads
// it, even read-only, and a read-only connection never removes them: a look at a
// file it then refuses would leave them in the operator's folder. Without a -wal
// (nor a rollback journal) the file itself holds every committed page, and is read
// as immutable, which makes no side file. A -wal that is there holds committed
// pages (another copy may be running on it): it is read the usual way, through
// the -shm, and a -shm made only for this look is removed once it is closed.
struct Look {
    Handle h;
    QString shmMade;
    ~Look()
    {
        if (h.db) sqlite3_close_v2(h.db);
        h.db = nullptr;
        if (!shmMade.isEmpty()) QFile::remove(shmMade);
    }
    int open(const QString& path)
    {
        const bool journal = QFileInfo::exists(path + QLatin1String("-wal")) ||
                             QFileInfo::exists(path + QLatin1String("-journal"));
        const QString shm = path + QLatin1String("-shm");
        if (journal && !QFileInfo::exists(shm)) shmMade = shm;
        QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
        if (!journal) uri += "?immutable=1";
        return sqlite3_open_v2(uri.constData(), &h.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }
};

// The rows of a statement without parameters; false (and `rc`) when it fails.
bool rows(sqlite3* db, const QByteArray& sql, QList<QStringList>& out, int* rc)
{
    sqlite3_stmt* st = nullptr;
    *rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
    if (*rc != SQLITE_OK) return false;
    while ((*rc = sqlite3_step(st)) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        out << row;
    }
    sqlite3_finalize(st);
    if (*rc != SQLITE_DONE) return false;
    *rc = SQLITE_OK;
    return true;
}

QByteArray quoted(const QString& name) { return db::quoteIdentifier(name).toUtf8(); }

// A table's name and columns as the file spells them, by their names folded to lower case.
struct Table {
    QString name;
    QMap<QString, QString> columns;
};
using Tables = QMap<QString, Table>;

bool readTables(sqlite3* db, Tables& tables, int* rc)
{
    QList<QStringList> names;
    if (!rows(db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
              names, rc))
        return false;
    for (const QStringList& n : names) {
        QList<QStringList> columns;
        if (!rows(db, "PRAGMA table_info(" + quoted(n[0]) + ")", columns, rc)) return false;
        Table& t = tables[n[0].toLower()];
        t.name = n[0];
        for (const QStringList& c : columns) t.columns.insert(c[1].toLower(), c[1]);
    }
    return true;
}

int pragmaInt(sqlite3* db, const char* pragma, int* rc)
{
    QList<QStringList> out;
    if (!rows(db, QByteArray("PRAGMA ") + pragma, out, rc) || out.isEmpty()) return 0;
    return out[0][0].toInt();
}

// What schema.sql makes, once per run: its mark and its tables.
struct SchemaReference {
    int applicationId = 0;
    int version = 0;
    Tables tables;
};

const SchemaReference& reference()
{
    static const SchemaReference ref = [] {
        SchemaReference r;
        Handle h;
        int rc = sqlite3_open_v2(":memory:", &h.db, SQLITE_OPEN_READWRITE, nullptr);
        const QByteArray schema = schemaSql().toUtf8();
        if (rc == SQLITE_OK) rc = sqlite3_exec(h.db, schema.constData(), nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            r.applicationId = pragmaInt(h.db, "application_id", &rc);
            r.version = pragmaInt(h.db, "user_version", &rc);
            readTables(h.db, r.tables, &rc);
        }
        return r;
    }();
    return ref;
}

// The first table or column of schema.sql the file lacks; empty when it has them all.
QString missing(const Tables& file)
{
    for (const Table& t : reference().tables) {
        const auto found = file.find(t.name.toLower());
        if (found == file.end()) return QStringLiteral("la table « %1 » manque").arg(t.name);
        for (auto c = t.columns.begin(); c != t.columns.end(); ++c)
            if (!found->columns.contains(c.key()))
                return QStringLiteral("la colonne « %1 » de la table « %2 » manque").arg(c.value(), t.name);
    }
    return {};
}

DatabaseFileCheck refused(Verdict v, const QString& reason) { return {v, reason}; }

QString notOurs() { return QStringLiteral("ce fichier n'est pas une base de données de Velmoran."); }
QString damaged(const QString& detail)
{
    return QStringLiteral("base de données endommagée (%1) ; restaurez une copie de sauvegarde.").arg(detail);
}

DatabaseFileCheck engineRefusal(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_NOTADB: return refused(Verdict::NotADatabase, QStringLiteral("ce fichier n'est pas une base de données."));
    case SQLITE_CORRUPT: return refused(Verdict::Damaged, damaged(QStringLiteral("son en-tête ou son schéma est illisible")));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return refused(Verdict::Unreadable, QStringLiteral("le fichier est verrouillé par un autre programme."));
    case SQLITE_READONLY:
        // A rollback journal left by a write that did not end, that only a connection that writes can undo.
        if (rc == SQLITE_READONLY_ROLLBACK)
            return refused(Verdict::Interrupted, QStringLiteral("une écriture interrompue (sur ce poste ou un autre) "
                                                                "a laissé son journal, qui doit être annulé."));
        [[fallthrough]];
    default: return refused(Verdict::Unreadable, QStringLiteral("le fichier ne peut pas être lu."));
    }
}

// Why a path names no file: not there, its folder not there (a share not
// connected), or a loop of symbolic links on the way.
QString notThere(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 && errno == ELOOP)
        return QStringLiteral("son chemin passe par une boucle de liens symboliques.");
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("le dossier « %1 » est introuvable ; si c'est un partage réseau, il n'est peut-être "
                              "pas connecté.").arg(QDir::toNativeSeparators(folder));
    return QStringLiteral("le fichier n'existe pas.");
}

// Undoes the interrupted write the journal beside `path` holds, as the engine does
// when it opens the file to write. False when the engine could not.
bool rollBack(const QString& path)
{
    Handle h;
    const QByteArray name = QFile::encodeName(path);
    if (sqlite3_open_v2(name.constData(), &h.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return false;
    return sqlite3_exec(h.db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The page check of the whole file (no argument), or of one table and its
// indexes: every page of them. A count read from a tree (its highest row
// number, say) is read from the very pages under check, and a damaged root
// gives any number: none is trusted to leave pages out. False when it finds a
// fault, or the engine fails (`rc`) on the way.
bool holdsUp(sqlite3* db, const QString& table, int* rc)
{
    QList<QStringList> report;
    const QByteArray pragma = table.isEmpty() ? QByteArray("PRAGMA quick_check(1)")
                                              : "PRAGMA quick_check(" + quoted(table) + ")";
    if (!rows(db, pragma, report, rc)) return false;
    return report.size() == 1 && report[0][0] == QLatin1String("ok");
}

// A file as it stands on the disk: which file, its size and the time of its last write.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 written = 0;   // nanoseconds
    bool operator==(const Stamp&) const = default;
};

std::optional<Stamp> stampOf(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return Stamp{st.st_dev, st.st_ino, st.st_size, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The files of this run whose every page has been read sound (by the look, or
// written anew by the compaction from pages the look had read), as they stood
// then: the look at the opening that follows, or at a change of database after
// its trial, does not read them again while they have not been written since.
QHash<QString, Stamp>& soundFiles()
{
    static QHash<QString, Stamp> files;
    return files;
}

bool pagesKnownSound(const QString& path)
{
    const auto known = soundFiles().constFind(QFileInfo(path).absoluteFilePath());
    return known != soundFiles().constEnd() && stampOf(path) == *known;
}

} // namespace

void notePagesSound(const QString& path)
{
    if (const auto stamp = stampOf(path)) soundFiles().insert(QFileInfo(path).absoluteFilePath(), *stamp);
}

int applicationId() { return reference().applicationId; }
int schemaVersion() { return reference().version; }

DatabaseFileCheck checkDatabaseFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return refused(Verdict::Unreadable, QStringLiteral("c'est un dossier et non un fichier de base de données."));
    if (!info.isFile()) return refused(Verdict::Unreadable, notThere(path));
    if (info.size() == 0)
        return refused(Verdict::Foreign, QStringLiteral("le fichier est vide, ce n'est pas une base de données de Velmoran."));

    const SchemaReference& ref = reference();
    // What the mark says: nothing when it is another program's, or a later version's.
    auto byMark = [&](quint32 id, quint32 version) -> std::optional<DatabaseFileCheck> {
        if (id == quint32(ref.applicationId)) {
            if (version > quint32(ref.version))
                return refused(Verdict::Newer,
                               QStringLiteral("cette base de données a été créée par une version plus récente de "
                                              "Velmoran ; installez cette version pour l'ouvrir."));
        } else if (id != 0 || version != 0) {
            return refused(Verdict::Foreign, notOurs());
        }
        return std::nullopt;
    };
    // The header read as bytes first, so that the engine, which leaves its journal
    // files beside a file it opens, is never let near another program's file.
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return refused(Verdict::Unreadable, QStringLiteral("le fichier ne peut pas être lu."));
        const QByteArray header = f.read(100);
        if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
            return engineRefusal(SQLITE_NOTADB);
        auto number = [&](int at) { return qFromBigEndian<quint32>(header.constData() + at); };
        if (auto verdict = byMark(number(68), number(60))) return *verdict;
    }

    Look look;
    int rc = look.open(path);
    Handle& h = look.h;
    if (rc != SQLITE_OK) return engineRefusal(rc);
    sqlite3_extended_result_codes(h.db, 1);
    sqlite3_busy_timeout(h.db, 5000);
    // Read again through the engine: a header written since the last checkpoint is in the journal.
    const int id = pragmaInt(h.db, "application_id", &rc);
    if (rc != SQLITE_OK) return engineRefusal(rc);
    const int version = pragmaInt(h.db, "user_version", &rc);
    if (rc != SQLITE_OK) return engineRefusal(rc);
    if (auto verdict = byMark(quint32(id), quint32(version))) return *verdict;
    const bool marked = id == ref.applicationId;

    Tables tables;
    if (!readTables(h.db, tables, &rc)) return engineRefusal(rc);
    // An older marked version is brought up to date by the upgrade, which knows what it lacks.
    if (!marked || version == ref.version) {
        if (const QString lack = missing(tables); !lack.isEmpty())
            return marked ? refused(Verdict::Damaged, damaged(lack)) : refused(Verdict::Foreign, notOurs());
    }

    // Every page at once (the free ones and the engine's own tables too); the
    // table at fault is looked for only in a file that fails.
    const auto fault = [&](int rc) { return rc != SQLITE_OK && (rc & 0xff) != SQLITE_CORRUPT; };
    const DatabaseFileCheck sound{marked ? Verdict::Usable : Verdict::Unmarked, {}};
    if (pagesKnownSound(path)) return sound;
    if (holdsUp(h.db, {}, &rc)) {
        notePagesSound(path);
        return sound;
    }
    if (fault(rc)) return engineRefusal(rc);
    for (const Table& t : tables) {
        if (holdsUp(h.db, t.name, &rc)) continue;
        if (fault(rc)) return engineRefusal(rc);
        return refused(Verdict::Damaged, damaged(QStringLiteral("la table « %1 » a des pages abîmées").arg(t.name)));
    }
    return refused(Verdict::Damaged, damaged(QStringLiteral("des pages du fichier sont abîmées")));
}

DatabaseFileCheck recoverInterruptedWrite(const QString& path)
{
    const QString journal = path + QLatin1String("-journal");
    // The file as the rollback will leave it, looked at on a copy first: the
    // journal is the file's own and the rollback the engine's, but nothing is
    // written to the file before it is known to be a sound one of the program's.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QFileInfo(path).fileName());
    if (!dir.isValid() || !QFile::copy(path, copy) || !QFile::copy(journal, copy + QLatin1String("-journal")))
        return refused(Verdict::Interrupted,
                       QStringLiteral("une écriture interrompue (sur ce poste ou un autre) a laissé le journal « %1 » ; "
                                      "Velmoran l'annule après avoir vérifié le résultat sur une copie, mais la copie "
                                      "n'a pas pu être faite dans « %2 » : libérez-y de l'espace et réessayez.")
                           .arg(QDir::toNativeSeparators(journal), QDir::toNativeSeparators(QDir::tempPath())));
    if (!rollBack(copy))
        return refused(Verdict::Damaged, damaged(QStringLiteral("le journal d'une écriture interrompue ne peut pas "
                                                                "être annulé")));
    if (DatabaseFileCheck recovered = checkDatabaseFile(copy); !recovered.usable()) return recovered;
    // Another copy of the program that is still writing holds its lock: the engine
    // then leaves its journal alone, and the look after tells what the file holds.
    if (!rollBack(path)) return refused(Verdict::Unreadable, QStringLiteral("le fichier ne peut pas être lu."));
    return checkDatabaseFile(path);
}

void markDatabase(db::Connection& c)
{
    // Pragmas take no bound values; both numbers are the program's own.
    c.execute(QStringLiteral("PRAGMA application_id = %1; PRAGMA user_version = %2")
                  .arg(applicationId())
                  .arg(schemaVersion()));
}

} // namespace data
