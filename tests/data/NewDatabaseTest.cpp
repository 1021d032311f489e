/*
 * Creates database files through the library calls and through the command line, then opens them
 * again to check what they hold. Creation must give a file that the program recognises, with its
 * seed rows and a single operator whose password is stored as a hash of its upper-cased text. An
 * existing file is left untouched, and a refused operator leaves no file behind. The demo tests go
 * further and run the program's own queries, so that the sample bookings are known to appear on
 * their days.
 */
#include "support/TestDatabase.h"
#include "data/DatabaseFile.h"
#include "data/NewDatabase.h"
#include "platform/db/Clock.h"

#include <QFile>
#include <sodium.h>
#include <sqlite3.h>

using testsupport::TestDatabase;

namespace {

// Sets a variable for the life of the object. It must be a named local, since a temporary would
// unset the variable at the end of its own statement. name_ keeps the pointer it was given, so the
// text has to outlive the object, as string literals do.
struct EnvVar {
    EnvVar(const char* name, const char* value) : name_(name) { qputenv(name, value); }
    ~EnvVar() { qunsetenv(name_); }
    const char* name_;
};

// Calls the command as main would and returns its exit status, 0 for success and 1 for a refusal.
// The cast satisfies the char** parameter, and the pointers have to stay valid until the call
// returns.
int run(std::initializer_list<const char*> args)
{
    std::vector<char*> argv;
    for (const char* a : args)
        argv.push_back(const_cast<char*>(a));
    return data::runNewDatabaseCommand(int(argv.size()), argv.data());
}

// The journal mode the file itself records, read by a plain SQLite connection:
// the program's connection would switch to WAL on opening and hide it.
QString journalModeOf(const QString& path)
{
    // Both handles start null because the cleanup below runs whatever step failed; SQLite accepts
    // a null in finalize and close.
    sqlite3* db = nullptr;
    QString mode;
    sqlite3_stmt* stmt = nullptr;
    // Read-only, so that looking at a file cannot create it. If any step of the chain fails, mode
    // stays empty and the caller's comparison with wal fails.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        mode = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    // Finalizing frees the column text, so it has to come after the copy into mode. The statement
    // also goes before its connection.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return mode;
}

} // namespace

// Looks at a new file from the outside first, then at the seed rows, then at each column of the
// first operator.
TEST(NewDatabase, HoldsSeedRowsAndTheFirstOperator)
{
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("Velmoran.mdb"));
    data::createNewDatabase(path, QStringLiteral("ab"), QStringLiteral("Anne Bé"), QStringLiteral("Secret é"));
    // Has to be read before TestDatabase opens the path below, since that connection could set the
    // mode itself.
    EXPECT_EQ(journalModeOf(path), QStringLiteral("wal"));
    EXPECT_EQ(data::checkDatabaseFile(path).verdict, data::DatabaseFileCheck::Verdict::Usable) << "marked as the program's";
    TestDatabase db(path);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM \"Options\"")).toLong(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM \"ChampFiltre\" WHERE \"NoChampFiltre\" IN (200, 221, 224, 229, 230, 476, 479)")).toLong(), 7);
    const auto ops = db.select(QStringLiteral("SELECT * FROM \"Operateurs\"")).rows;
    ASSERT_EQ(ops.size(), 1);
    const QVariantList& op = ops.first();
    // Code, name and password hash, followed by sixteen rights in columns 3 to 18. A column added
    // to the table must be reflected here and in the loop.
    ASSERT_EQ(op.size(), 19);
    EXPECT_EQ(op[0].toString(), QStringLiteral("ab"));
    EXPECT_EQ(op[1].toString(), QStringLiteral("Anne Bé"));
    for (int i = 3; i < 19; ++i)
        EXPECT_EQ(op[i].toInt(), 1) << "right " << i;
    const QString hash = op[2].toString();
    // Leaves out the first letter and ignores case, so the password is noticed in either spelling.
    EXPECT_FALSE(hash.contains(QStringLiteral("ecret"), Qt::CaseInsensitive));
    const QByteArray upper = QStringLiteral("SECRET É").toUtf8();
    // Calls libsodium directly, where 0 means a match, to pin the stored form independently of
    // verifyPassword. The É shows that upper-casing goes beyond ASCII.
    EXPECT_EQ(crypto_pwhash_str_verify(hash.toLatin1().constData(), upper.constData(), quint64(upper.size())), 0);
    const QByteArray typed = QStringLiteral("Secret é").toUtf8();
    EXPECT_NE(crypto_pwhash_str_verify(hash.toLatin1().constData(), typed.constData(), quint64(typed.size())), 0)
        << "the stored hash is of the upper-cased password";
    EXPECT_TRUE(data::verifyPassword(hash, QStringLiteral("sEcReT É")));
    EXPECT_FALSE(data::verifyPassword(hash, QStringLiteral("secret")));
}

// Tries both commands and the direct call on an occupied path, then reads the file once more to
// see that its bytes are unchanged.
TEST(NewDatabase, NeverOverwritesAFile)
{
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("old.mdb"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("precious");
    }
    EnvVar op("VELMORAN_OPERATOR", "ADM");
    EnvVar pw("VELMORAN_PASSWORD", "pw");
    // Command-line arguments arrive in the local encoding. The array is kept in a variable because
    // run receives a pointer into it.
    const QByteArray arg = path.toLocal8Bit();
    EXPECT_EQ(run({"velmoran", "--new-database", arg.constData()}), 1);
    EXPECT_EQ(run({"velmoran", "--demo-database", arg.constData()}), 1);
    EXPECT_THROW(data::createNewDatabase(path, QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("p")), data::NewDatabaseError);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("precious"));
}

TEST(NewDatabase, CommandLineReadsTheOperatorFromTheEnvironment)
{
    testsupport::TempDir dir;
    const QByteArray path = dir.file(QStringLiteral("new.mdb")).toLocal8Bit();
    EnvVar op("VELMORAN_OPERATOR", "JMD");
    EnvVar pw("VELMORAN_PASSWORD", "motdepasse");
    EXPECT_EQ(run({"velmoran", "--new-database", path.constData()}), 0);
    TestDatabase db(QString::fromLocal8Bit(path));
    // No name can be given through the two variables, so the operator's code serves as the name
    // too.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT \"CodeOp\" || '/' || \"NomOp\" FROM \"Operateurs\"")).toText(), QStringLiteral("JMD/JMD"));
    EXPECT_TRUE(data::verifyPassword(db.scalar(QStringLiteral("SELECT \"Password\" FROM \"Operateurs\"")).toText(), QStringLiteral("MotDePasse")));
    EXPECT_EQ(run({"velmoran", "--new-database"}), 1) << "no file named";
}

TEST(NewDatabase, RefusesABadFirstOperatorAndLeavesNoFile)
{
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("bad.mdb"));
    // An empty code, a code of four characters and an empty password. Codes of two and three
    // characters are accepted in the other tests.
    const struct { const char* code; const char* password; } cases[] = {{"", "pw"}, {"ABCD", "pw"}, {"AB", ""}};
    for (const auto& c : cases) {
        EXPECT_THROW(data::createNewDatabase(path, QString::fromUtf8(c.code), QStringLiteral("Nom"), QString::fromUtf8(c.password)),
                     data::NewDatabaseError) << c.code;
        // Checked after each case: a file left by one would make the next fail because the path is
        // occupied, and not for its own bad value.
        EXPECT_FALSE(QFile::exists(path));
    }
}

// Most counts are lower bounds, so sample rows can be added without touching the test; the single
// operator is exact.
TEST(DemoDatabase, ListsShowSomething)
{
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("demo.mdb"));
    data::createDemoDatabase(path, QStringLiteral("ADM"), QStringLiteral("Administrateur"), QStringLiteral("demo"));
    EXPECT_EQ(data::checkDatabaseFile(path).verdict, data::DatabaseFileCheck::Verdict::Usable) << "marked as the program's";
    TestDatabase db(path);
    EXPECT_GE(db.query(QStringLiteral("QueryUsagers")).count(), 5);
    EXPECT_GE(db.query(QStringLiteral("QueryAdresseUsager"), {{QStringLiteral("TmpMatricule"), QStringLiteral("1001")}}).count(), 3);
    EXPECT_GE(db.scalar(QStringLiteral("SELECT count(*) FROM \"ReservationsUsagersRéguliers\"")).toLong(), 10);
    // At least one occasional trip must fall on the day the database is made, so the bookings are
    // dated relative to today.
    EXPECT_GE(db.scalar(QStringLiteral("SELECT count(*) FROM \"ReservationsUsagersOccasionnels\" WHERE \"DateTransport\" = date('now', 'localtime')")).toLong(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM \"Operateurs\"")).toLong(), 1);
    // The trip purposes are classed as the operation statistics count them; the medical one as medical.
    EXPECT_EQ(db.scalar(QString::fromUtf8("SELECT group_concat(\"Type\" || ' ' || \"Description\", ', ') FROM "
                                          "(SELECT * FROM \"TypeMotifs\" ORDER BY \"Type\")")).toText(),
              QString::fromUtf8("E Études, L Loisirs, M Médical, S Service, T Travail"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT \"TypeMotif\" FROM \"Motifs\" WHERE \"CodeMotif\" = 'MED'")).toText(),
              QStringLiteral("M"));
    // A purpose without a type gives Null in NOT IN and is not counted, so this finds types that
    // are set but unknown.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM \"Motifs\" WHERE \"TypeMotif\" NOT IN "
                                       "(SELECT \"Type\" FROM \"TypeMotifs\")")).toLong(), 0);
    // Its text indexes are in the program's order (the file is made through its own connection).
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toText(), QStringLiteral("ok"));
}

// A newcomer's first update must make the demo's bookings into trips, not purge
// them: each reservation is due on each of its days of the coming week, as the
// trips-made update and the board select them.
TEST(DemoDatabase, EveryReservationIsDueOnItsDays)
{
    // A Sunday, and the seven days from it run into January, so the dates also cross the end of a
    // year.
    const QDate today(2026, 12, 27);
    // Set before the database is created, so that the demo's dates and the days tested below start
    // from the same day.
    db::Clock::set(QDateTime(today, QTime(9, 0)));
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("demo.mdb"));
    data::createDemoDatabase(path, QStringLiteral("ADM"), QStringLiteral("Administrateur"), QStringLiteral("demo"));
    TestDatabase db(path);
    for (int offset = 0; offset < 7; ++offset) {
        const QString day = today.addDays(offset).toString(Qt::ISODate);
        // Qt numbers Monday 1 to Sunday 7, while JourneeDeLaSemaine starts at Sunday. The
        // remainder by 7 plus 1 converts: Sunday 7 gives 1, Monday 1 gives 2, Saturday 6 gives 7.
        const auto booked = db.select(QStringLiteral(
            "SELECT 'Rég. ' || \"NoReservationReg\" FROM \"ReservationsUsagersRéguliers\" WHERE \"JourneeDeLaSemaine\" = ? "
            "UNION ALL SELECT 'Occ ' || \"NoReservationOcc\" FROM \"ReservationsUsagersOccasionnels\" WHERE \"DateTransport\" = ?"),
            {today.addDays(offset).dayOfWeek() % 7 + 1, day});
        QStringList expected;
        for (const auto& row : booked.rows)
            expected << row.at(0).toString();
        // The query returns both kinds of booking, with the number in NoReservationReg for each.
        // TypeUsager and that number rebuild the labels made above.
        const auto due = db.query(QStringLiteral("QueryReservationDate"), {{QStringLiteral("TmpDateTransport"), day}});
        QStringList listed;
        for (int i = 0; i < due.count(); ++i)
            listed << due.at(i, QStringLiteral("TypeUsager")).toString() + QLatin1Char(' ') + due.at(i, QStringLiteral("NoReservationReg")).toString();
        // Neither list has an order to rely on, so both are sorted. Joined into one text, a
        // mismatch prints the two full lists for the day.
        expected.sort();
        listed.sort();
        EXPECT_EQ(listed.join(", ").toStdString(), expected.join(", ").toStdString()) << day.toStdString();
    }
}
