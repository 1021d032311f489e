// The start-up sequence: where the database is found, what happens when it
// cannot be opened, and how the login ends it.
#include "StartupFixture.h"

#include "data/DatabaseFile.h"
#include "shell/Compaction.h"
#include "shell/DatabaseChange.h"
#include "shell/FenSplash.h"

#include <QFile>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <sqlite3.h>
#include <unistd.h>

using namespace startuptest;
using settings::Registry;

namespace {

class Startup : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        closeConnection();
    }
    // A file that is not a database, named Velmoran.mdb in `folder`.
    static QString garbage(const QString& folder)
    {
        const QString path = QDir(folder).filePath("Velmoran.mdb");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        return path;
    }
    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A user file whose admission changes to "AS" today.
    void addAdmissionChangeDueToday()
    {
        db.exec(R"(INSERT INTO "Usagers" ("Matricule", "Nom", "EtatDossier", "TypeAdmission", "DateEntreeEnVigueur")
                   VALUES ('00001', 'Tremblay', 'A', 'AA', '2002-01-01'))");
        db.exec(R"(INSERT INTO "ModificationsAdmissions" ("Matricule", "DateEntreeEnVigueur", "TypeDécision", "TypeAdmission")
                   VALUES ('00001', '2002-12-09', 'A', 'AS'))");
    }
    void expectRunning()
    {
        auto* main = services::Forms::find<shell::FenetrePrincipale1>();
        ASSERT_TRUE(main);
        EXPECT_TRUE(main->isVisible());
        EXPECT_EQ(main->activeListWindow(), QStringLiteral("FenReservation")) << "the board is opened";
        EXPECT_TRUE(main->FenReservationDejaOuvert);
        EXPECT_FALSE(splash() && splash()->isVisible());
        EXPECT_EQ(services::currentOperator().CodeOp, QStringLiteral("A01"));
    }
    testsupport::TempDir elsewhere;
};

// The root pages of a file's tables, by name.
QList<QPair<QString, int>> rootPages(const QString& path)
{
    QList<QPair<QString, int>> roots;
    sqlite3* h = nullptr;
    // Read as immutable, which leaves nothing beside the file.
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded() + "?immutable=1";
    EXPECT_EQ(sqlite3_open_v2(uri.constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT name, rootpage FROM sqlite_schema WHERE type = 'table'", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        roots << qMakePair(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                           sqlite3_column_int(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(h);
    return roots;
}

int rootPage(const QString& path, const QString& table)
{
    for (const auto& [name, root] : rootPages(path))
        if (name == table) return root;
    ADD_FAILURE() << "no table " << table.toStdString();
    return 0;
}

// 200 bytes of 0xFF over a root page, as a faulty disk or copy leaves them: over
// its cell pointers when it holds cells (its header, which says where they are,
// left sound), else from its start. A highest row number read through it is then
// whatever the garbage gives.
void scribbleOverRoot(const QString& path, int root)
{
    constexpr int pageSize = 4096;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 page = qint64(root - 1) * pageSize;
    ASSERT_TRUE(f.seek(page));
    const QByteArray header = f.read(12);
    const bool interior = header[0] == 0x05 || header[0] == 0x02;
    const int cells = (uchar(header[3]) << 8) | uchar(header[4]);
    ASSERT_TRUE(f.seek(page + (cells == 0 ? 0 : interior ? 12 : 8)));
    f.write(QByteArray(200, char(0xFF)));
}

// The demo database, and a trips-made history whose numbers run past 100,000.
QString demoWithALongHistory(const QString& path)
{
    data::createDemoDatabase(path, "ADM", "Administrateur", "demo");
    sqlite3* h = nullptr;
    EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &h), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(h, R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)
                                 INSERT INTO "TransportsEffectués" ("DateTransport", "Matricule")
                                 SELECT '2002-01-01', printf('%05d', i) FROM n;
                                 INSERT INTO "TransportsEffectués" ("NoTransport", "DateTransport")
                                 VALUES (200000, '2002-01-02'))",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(h);
    return path;
}

QString damagedTable(const QString& table)
{
    return QStringLiteral("base de données endommagée (la table « %1 » a des pages abîmées) ; "
                          "restaurez une copie de sauvegarde.").arg(table);
}

QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

// The file and its journal as a workstation killed halfway through a write
// leaves them: pages of the write already in the file, their earlier content in
// the journal (`statements` change more pages than the engine keeps in memory).
void leaveAnInterruptedWrite(const QString& path, const char* statements)
{
    testsupport::TempDir work;
    const QString writing = work.file("Velmoran.mdb");
    ASSERT_TRUE(QFile::copy(path, writing));
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(writing.toUtf8().constData(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, "PRAGMA journal_mode = DELETE; PRAGMA cache_size = 2; BEGIN", nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, statements, nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::copy(writing, path));
    ASSERT_TRUE(QFile::copy(writing + "-journal", path + "-journal"));
    sqlite3_close(h);
}

} // namespace

// Garbage over the root page of any table, the small ones and a long history,
// is refused by the look of the compaction and of the opening (at start and when
// another database is chosen), whatever number of rows the tree then seems to
// hold, and nothing is written to the file nor left beside it.
TEST_F(Startup, GarbageOverTheRootOfAnyTableIsRefusedByEveryLookWithoutAByteWritten)
{
    const QString base = demoWithALongHistory(elsewhere.file("base.mdb"));
    const auto roots = rootPages(base);
    ASSERT_GT(roots.size(), 50);
    for (const auto& [table, root] : roots) {
        testsupport::TempDir folder;
        const QString path = folder.file("Velmoran.mdb");
        ASSERT_TRUE(QFile::copy(base, path));
        // Sound when first looked at: what the look remembers of it does not hide the damage.
        ASSERT_TRUE(data::checkDatabaseFile(path).usable()) << table.toStdString();
        scribbleOverRoot(path, root);
        const QByteArray before = contents(path);
        const data::DatabaseFileCheck check = data::checkDatabaseFile(path);
        EXPECT_EQ(check.verdict, data::DatabaseFileCheck::Verdict::Damaged) << table.toStdString();
        // The engine's own tables are not the operator's to name.
        if (!table.startsWith("sqlite_")) {
            EXPECT_EQ(check.reason, damagedTable(table));
        }
        EXPECT_FALSE(shell::compactFile(path)) << table.toStdString();
        EXPECT_EQ(shell::openForWriting(db.connection(), path), refusal(path, check.reason)) << table.toStdString();
        EXPECT_FALSE(db.connection().isOpen());
        EXPECT_EQ(contents(path), before) << table.toStdString();
        EXPECT_EQ(filesIn(folder.path()), QStringList{"Velmoran.mdb"}) << table.toStdString();
    }
}

// The same through the whole start, compaction due, and the change of database: the
// program stays on the file it had, and the settings never name the damaged one.
TEST_F(Startup, AFileWithADamagedRootIsNeitherCompactedOpenedNorRemembered)
{
    const QString base = demoWithALongHistory(elsewhere.file("base.mdb"));
    testsupport::TempDir named;
    const QString path = named.file("Velmoran.mdb");
    ASSERT_TRUE(QFile::copy(base, path));
    scribbleOverRoot(path, rootPage(base, "TransportsEffectués"));
    const QByteArray before = contents(path);
    const QString reason = refusal(path, damagedTable("TransportsEffectués"));

    // Picked at start: refused, and the picker asked again.
    shell::setProgramFolder(elsewhere.path());
    pick(named.path());
    prompts().answer(ui::Answer::Ok, reason + "\n\nChoisissez le dossier de la base de données de Velmoran.");
    pick({});
    answerError("Recherche annulée... Impossible de continuer.", Press::First, "Source de données non trouvée.\n" + reason);
    EXPECT_FALSE(shell::Main());
    EXPECT_EQ(Registry::read("Database").status, Registry::Status::Missing) << "the file refused is not remembered";
    EXPECT_EQ(Registry::read("DateDernierCompactage").status, Registry::Status::Missing) << "nor compacted";
    services::clearProgramEnding();
    services::Forms::unloadAll();

    // Named by the settings: the program folder's file opens instead, and the operator is told.
    shell::setProgramFolder(db.folder());
    ASSERT_TRUE(Registry::write("Database", path));
    prompts().answer(ui::Answer::Ok, reason + "\n\nVelmoran ouvre à la place la base de données « " + db.path() + " ».");
    login("secret");
    ASSERT_TRUE(shell::Main());
    expectRunning();
    EXPECT_EQ(db.connection().dataSource(), db.path());

    // Chosen while the program runs: refused, the program on its file.
    for (const char* table : {"Usagers", "TransportsEffectués"}) {
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::copy(base, path));
        scribbleOverRoot(path, rootPage(base, table));
        const QByteArray chosen = contents(path);
        pick(named.path());
        answerError("Erreur lors de la mise à jour de la base de données.", Press::First,
                    refusal(path, damagedTable(table)));
        shell::ChangeBaseDonnees();
        EXPECT_EQ(db.connection().dataSource(), db.path()) << table;
        EXPECT_TRUE(db.connection().isOpen());
        EXPECT_EQ(contents(path), chosen) << table;
        EXPECT_EQ(filesIn(named.path()), QStringList{"Velmoran.mdb"}) << table;
    }
    EXPECT_NE(before, QByteArray());
}

// The settings name a file on a share that is not connected: the program folder's
// file opens, but the operator is told before the login, and the next start tries
// the named file again.
TEST_F(Startup, ANamedDatabaseThatIsMissingIsReplacedOnlyWithAWordBeforeTheLogin)
{
    const QString share = elsewhere.file("partage/Velmoran/Velmoran.mdb");
    ASSERT_TRUE(Registry::write("Database", share));
    const QString said = refusal(share, "le dossier « " + elsewhere.file("partage/Velmoran") +
                                            " » est introuvable ; si c'est un partage réseau, il n'est peut-être pas "
                                            "connecté.") +
                         "\n\nVelmoran ouvre à la place la base de données « " + db.path() + " ».";
    prompts().answer(ui::Answer::Ok, said);
    login("secret");
    ASSERT_TRUE(shell::Main());
    expectRunning();
    EXPECT_EQ(db.connection().dataSource(), db.path());
    EXPECT_EQ(Registry::read("Database").text, share);
    EXPECT_EQ(prompts().asked().first().text, said) << "told before the login";
}

// A loop of symbolic links, in the path the settings name or as the program
// folder's file, is named before the folder picker asks for another.
TEST_F(Startup, ALoopOfSymbolicLinksIsNamedBeforeThePicker)
{
    const QString loop = "son chemin passe par une boucle de liens symboliques.";
    const QString then = "\n\nChoisissez le dossier de la base de données de Velmoran.";
    shell::setProgramFolder(elsewhere.path());
    const QString link = elsewhere.file("boucle");
    ASSERT_EQ(::symlink(link.toUtf8().constData(), link.toUtf8().constData()), 0);
    const QString named = link + "/Velmoran.mdb";
    ASSERT_TRUE(Registry::write("Database", named));
    prompts().answer(ui::Answer::Ok, refusal(named, loop) + then);
    pick(db.folder());
    EXPECT_TRUE(shell::LocaliseBaseDonnees());
    EXPECT_EQ(db.connection().dataSource(), db.path());

    ASSERT_TRUE(Registry::remove("Database"));
    const QString program = elsewhere.file("Velmoran.mdb");
    ASSERT_EQ(::symlink(program.toUtf8().constData(), program.toUtf8().constData()), 0);
    prompts().answer(ui::Answer::Ok, refusal(program, loop) + then);
    pick(db.folder());
    EXPECT_TRUE(shell::LocaliseBaseDonnees());
}

// A write interrupted (on this workstation or another) leaves pages of it in the
// file and its journal beside it: the file the rollback leaves is looked at on a
// copy, and once it passes the file is rolled back as the engine does and opened.
TEST_F(Startup, AnInterruptedWriteIsRolledBackOnceTheFileItLeavesPassesTheLook)
{
    const QString path = elsewhere.file("Velmoran.mdb");
    testsupport::TestDatabase::createFile(path);
    {
        testsupport::OtherCopy c(path);
        c.execute(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
                     INSERT INTO "Usagers" ("Matricule", "Nom") SELECT printf('%05d', i), printf('Usager %023d', i) FROM n)");
    }
    const int champs = rootPage(path, "ChampFiltre");
    const auto interrupted = R"(UPDATE "Usagers" SET "Nom" = 'moitié écrit')";
    leaveAnInterruptedWrite(path, interrupted);
    ASSERT_EQ(data::checkDatabaseFile(path).verdict, data::DatabaseFileCheck::Verdict::Interrupted);
    EXPECT_EQ(shell::openForWriting(db.connection(), path), "");
    EXPECT_EQ(db.scalar(R"(SELECT count(*) FROM "Usagers" WHERE "Nom" LIKE 'Usager %')").toLong(), 300)
        << "the write that did not end is undone";
    db.connection().close();
    EXPECT_EQ(filesIn(elsewhere.path()), QStringList{"Velmoran.mdb"});

    // One the rollback would leave damaged is left as it is, its journal with it.
    leaveAnInterruptedWrite(path, interrupted);
    scribbleOverRoot(path, champs);
    const QByteArray file = contents(path), journal = contents(path + "-journal");
    EXPECT_EQ(shell::openForWriting(db.connection(), path), refusal(path, damagedTable("ChampFiltre")));
    EXPECT_EQ(contents(path), file);
    EXPECT_EQ(contents(path + "-journal"), journal);
    EXPECT_EQ(filesIn(elsewhere.path()), (QStringList{"Velmoran.mdb", "Velmoran.mdb-journal"}));
}

TEST_F(Startup, FromTheProgramFolderWithTheDayChangesAndAnAcceptedLogin)
{
    db.connection().open();
    addAdmissionChangeDueToday();
    closeConnection();
    // The day's admission changes are told before the login is asked.
    prompts().answer(ui::Answer::Ok, "1 modification(s) d'admissions sont entrées en vigueur aujourd'hui.");
    login("secret", [](shell::fenLogin& f) {
        QWidget* s = splash();
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(s->findChild<QProgressBar*>("CProgress")->value(), 95);
        EXPECT_EQ(s->findChild<QLabel*>("CTacheDescription")->text(), "Identification...");
        EXPECT_EQ(f.codeOperateur(), "A01") << "the first operator in code order";
        auto* main = services::Forms::find<shell::FenetrePrincipale1>();
        ASSERT_TRUE(main) << "the main window exists before the login";
        EXPECT_TRUE(services::Forms::findByName("FenUsagers") && services::Forms::findByName("FenReservation"));
    });
    ASSERT_TRUE(shell::Main());
    expectRunning();
    EXPECT_EQ(db.connection().dataSource(), db.path());
    EXPECT_EQ(Registry::read("Database").status, Registry::Status::Missing) << "the program folder is not remembered";
    EXPECT_EQ(logins(), 1);
    EXPECT_EQ(db.scalar(R"(SELECT "Operateur" || ' ' || "DateLogin" || ' ' || "TimeLogin" FROM "HistoryLogin")").toText(),
              "A01 2002-12-09 08:30:00");
    EXPECT_EQ(db.scalar(R"(SELECT "TypeAdmission" FROM "Usagers" WHERE "Matricule" = '00001')").toText(), "AS");
    EXPECT_EQ(db.connection().property("Prompt").toInt(), 4);
}

// The first start on a machine compacts (no schedule yet): on a file of years that
// takes seconds, and the splash says so and fills as it goes.
TEST_F(Startup, TheSplashShowsTheCompactionAsItGoes)
{
    db.connection().open();
    db.exec(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000)
               INSERT INTO "TransportsEffectués" ("DateTransport", "Matricule") SELECT '2002-01-01', printf('%05d', i % 500) FROM n)");
    closeConnection();
    QList<int> during;   // the splash's progress while it tells of the compaction
    QTimer sample;
    sample.setInterval(0);
    QObject::connect(&sample, &QTimer::timeout, [&] {
        if (QWidget* s = splash(); s && s->findChild<QLabel*>("CTacheDescription")->text() == "Compactage de la base de données...")
            during << s->findChild<QProgressBar*>("CProgress")->value();
    });
    sample.start();
    login("secret");
    ASSERT_TRUE(shell::Main());
    sample.stop();
    expectRunning();
    EXPECT_TRUE(std::any_of(during.begin(), during.end(), [](int v) { return v > 15 && v < 35; }))
        << "between the compaction's step and the opening's";
    EXPECT_EQ(Registry::read("EcartCompactage").text, "1");
}

TEST_F(Startup, ThroughTheRegistryBeforeTheProgramFolder)
{
    shell::setProgramFolder(elsewhere.path());
    ASSERT_TRUE(Registry::write("Database", db.path()));
    login("SECRET");
    ASSERT_TRUE(shell::Main());
    expectRunning();
    EXPECT_EQ(db.connection().dataSource(), db.path());
    EXPECT_EQ(logins(), 1);
}

TEST_F(Startup, AFileGoneFromTheRegistryAndNoneInTheProgramFolderAsksForTheFolderAndRemembersIt)
{
    shell::setProgramFolder(elsewhere.path());
    ASSERT_TRUE(Registry::write("Database", elsewhere.file("gone.mdb")));
    prompts().answer(ui::Answer::Ok, refusal(elsewhere.file("gone.mdb"), "le fichier n'existe pas.") +
                                         "\n\nChoisissez le dossier de la base de données de Velmoran.");
    // A key on the splash removes it; the start-up goes on.
    pick(db.folder(), [] {
        ASSERT_TRUE(splash());
        EXPECT_EQ(splash()->findChild<QProgressBar*>("CProgress")->value(), 5);
        QTest::keyClick(splash(), Qt::Key_Space);
        EXPECT_FALSE(splash()->isVisible());
    });
    login("secret");
    ASSERT_TRUE(shell::Main());
    expectRunning();
    EXPECT_EQ(Registry::read("Database").text, db.path());

    // The next start finds it without the picker.
    db.connection().close();
    EXPECT_TRUE(shell::LocaliseBaseDonnees());
    EXPECT_EQ(db.connection().dataSource(), db.path());
}

TEST_F(Startup, CancellingTheFolderPickerEndsTheProgram)
{
    shell::setProgramFolder(elsewhere.path());
    pick({});
    answerError("Recherche annulée... Impossible de continuer.", Press::First, "Source de données non trouvée.");
    EXPECT_FALSE(shell::Main());
    EXPECT_EQ(events, QStringList{"error routine ended the program"});
    EXPECT_FALSE(db.connection().isOpen());
}

// A folder named as the database, where the settings point or in the program
// folder, is said to be one before the picker asks for another.
TEST_F(Startup, AFolderOfTheDatabasesNameIsToldBeforeThePicker)
{
    const QString notAFile = "c'est un dossier et non un fichier de base de données.";
    testsupport::TempDir named;
    const QString inSettings = named.file("Velmoran.mdb");
    ASSERT_TRUE(QDir().mkdir(inSettings));
    shell::setProgramFolder(elsewhere.path());
    ASSERT_TRUE(Registry::write("Database", inSettings));
    prompts().answer(ui::Answer::Ok, refusal(inSettings, notAFile) + "\n\nChoisissez le dossier de la base de données");
    pick(db.folder());
    EXPECT_TRUE(shell::LocaliseBaseDonnees());
    EXPECT_EQ(db.connection().dataSource(), db.path());
    EXPECT_EQ(Registry::read("Database").text, inSettings) << "the file picked is remembered once it opens";
    EXPECT_TRUE(shell::OuvreBaseDonnees());
    EXPECT_EQ(Registry::read("Database").text, db.path());
    db.connection().close();

    const QString inProgram = elsewhere.file("Velmoran.mdb");
    ASSERT_TRUE(QDir().mkdir(inProgram));
    ASSERT_TRUE(Registry::remove("Database"));
    prompts().answer(ui::Answer::Ok, refusal(inProgram, notAFile));
    pick({});
    answerError("Recherche annulée... Impossible de continuer.", Press::First,
                "Source de données non trouvée.\n" + refusal(inProgram, notAFile));
    EXPECT_FALSE(shell::LocaliseBaseDonnees());

    EXPECT_EQ(shell::openForWriting(db.connection(), inProgram), refusal(inProgram, notAFile));
}

TEST_F(Startup, ARegistryThatCannotBeReadEndsTheProgram)
{
    ASSERT_TRUE(Registry::write("Database", db.path()));
    Registry::setReadableCheck([](const QString&) { return false; });
    answerError("Lecture de la base de donnée impossible.", Press::First, "Source de données non trouvée.");
    EXPECT_FALSE(shell::Main());
    EXPECT_EQ(events, QStringList{"error routine ended the program"});
    EXPECT_FALSE(db.connection().isOpen());
}

TEST_F(Startup, AFileTheEngineCannotOpenFallsBackOnceToTheProgramFolderAndSaysSo)
{
    const QString named = garbage(elsewhere.path());
    ASSERT_TRUE(Registry::write("Database", named));
    prompts().answer(ui::Answer::Ok, refusal(named, "ce fichier n'est pas une base de données.") +
                                         "\n\nVelmoran ouvre à la place la base de données « " + db.path() + " ».");
    login("secret");
    ASSERT_TRUE(shell::Main());
    expectRunning();
    EXPECT_EQ(db.connection().dataSource(), db.path());
    EXPECT_EQ(logins(), 1);
}

TEST_F(Startup, WhenTheFallbackFailsTooTheErrorIsShownOnceAndFermerEnds)
{
    testsupport::TempDir program;
    shell::setProgramFolder(program.path());
    garbage(program.path());
    ASSERT_TRUE(Registry::write("Database", garbage(elsewhere.path())));
    answerError("Erreur lors de l'initialisation des fenêtres.", Press::Close);
    EXPECT_FALSE(shell::Main());
    EXPECT_EQ(events, QStringList{"error routine ended the program"});
}

TEST_F(Startup, AFileTheEngineCannotWriteIsRefusedNamingEachFileTriedAndWhy)
{
    const QString readOnly = elsewhere.file("Velmoran.mdb");
    ASSERT_TRUE(QFile::copy(db.path(), readOnly));
    setWriteVersion(readOnly, 3);
    testsupport::TempDir program;
    shell::setProgramFolder(program.path());
    const QString fallback = garbage(program.path());
    ASSERT_TRUE(Registry::write("Database", readOnly));
    answerError("Erreur lors de l'initialisation des fenêtres.", Press::Close,
                refusal(readOnly, "le fichier est en lecture seule ; Velmoran doit pouvoir y écrire.") + "\n" +
                    refusal(fallback, "ce fichier n'est pas une base de données."));
    EXPECT_FALSE(shell::Main());
    EXPECT_EQ(events, QStringList{"error routine ended the program"});
    EXPECT_FALSE(db.connection().isOpen());
}

// The opening looks at a file before it writes anything to it: switching the
// journal mode, or the upgrade, would change another program's file, and a
// damaged or later one would fail in every window instead of being named here.
TEST_F(Startup, AFileThatIsNotASoundDatabaseOfTheProgramIsRefusedWithoutBeingWritten)
{
    using Kind = testsupport::TestDatabase::FileKind;
    // Nor is anything left beside it: the engine's look at a WAL-mode file would
    // make its -wal and -shm there.
    struct Case { Kind kind; const char* reason; };
    const Case cases[] = {
        {Kind::Empty, "le fichier est vide, ce n'est pas une base de données de Velmoran."},
        {Kind::Foreign, "ce fichier n'est pas une base de données de Velmoran."},
        {Kind::ForeignWal, "ce fichier n'est pas une base de données de Velmoran."},
        {Kind::Newer, "cette base de données a été créée par une version plus récente de Velmoran ; "
                      "installez cette version pour l'ouvrir."},
        {Kind::RenamedColumn, "base de données endommagée (la colonne « Nom » de la table « Usagers » manque) ; "
                              "restaurez une copie de sauvegarde."},
        {Kind::MissingTable, "base de données endommagée (la table « Motifs » manque) ; "
                             "restaurez une copie de sauvegarde."},
        {Kind::DamagedUsagers, "base de données endommagée (la table « Usagers » a des pages abîmées) ; "
                               "restaurez une copie de sauvegarde."},
        {Kind::Halved, "base de données endommagée (son en-tête ou son schéma est illisible) ; "
                       "restaurez une copie de sauvegarde."},
    };
    for (const Case& c : cases) {
        testsupport::TempDir folder;
        const QString path = folder.file("Velmoran.mdb");
        testsupport::TestDatabase::createFile(path, c.kind);
        ASSERT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Velmoran.mdb"});
        const QByteArray before = contents(path);
        EXPECT_EQ(shell::openForWriting(db.connection(), path).toStdString(), refusal(path, c.reason).toStdString());
        EXPECT_FALSE(db.connection().isOpen());
        EXPECT_EQ(contents(path), before) << c.reason;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Velmoran.mdb"})
            << "nothing left beside it: " << c.reason;
    }
    // A file the engine cannot read at all keeps its reason.
    const QString notADatabase = garbage(elsewhere.path());
    EXPECT_EQ(shell::openForWriting(db.connection(), notADatabase),
              refusal(notADatabase, "ce fichier n'est pas une base de données."));
}

// Another copy of the program running on a file keeps its latest commits in the
// -wal: the look reads them, and leaves that copy's side files as they are.
TEST_F(Startup, TheLookAtAFileInUseReadsWhatItsWalHoldsAndKeepsItsSideFiles)
{
    testsupport::TempDir folder;
    const QString path = folder.file("Velmoran.mdb");
    testsupport::TestDatabase::createFile(path);
    db::Connection running;
    running.setDataSource(path);
    running.open();
    running.execute(R"(DROP TABLE "Motifs")");
    const QStringList sideFiles{"Velmoran.mdb", "Velmoran.mdb-shm", "Velmoran.mdb-wal"};
    ASSERT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), sideFiles);
    EXPECT_EQ(data::checkDatabaseFile(path).reason,
              "base de données endommagée (la table « Motifs » manque) ; restaurez une copie de sauvegarde.");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), sideFiles);

    // A -wal left without its -shm (copied alone) is read too, and no -shm stays.
    testsupport::TempDir copy;
    ASSERT_TRUE(QFile::copy(path, copy.file("Velmoran.mdb")));
    ASSERT_TRUE(QFile::copy(path + "-wal", copy.file("Velmoran.mdb-wal")));
    EXPECT_FALSE(data::checkDatabaseFile(copy.file("Velmoran.mdb")).usable());
    EXPECT_EQ(QDir(copy.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"Velmoran.mdb", "Velmoran.mdb-wal"}));
    running.close();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Velmoran.mdb"});
}

TEST_F(Startup, AFileMadeBeforeFilesWereMarkedIsOpenedUpgradedAndMarked)
{
    const QString path = elsewhere.file("Velmoran.mdb");
    testsupport::TestDatabase::createFile(path, testsupport::TestDatabase::FileKind::Unmarked);
    {
        db::Connection c;
        c.setDataSource(path);
        c.open();
        c.execute(R"(DROP INDEX "TransportsEffectués_DateMatricule";
                     CREATE INDEX "TransportsEffectués_Date" ON "TransportsEffectués" ("DateTransport"))");
    }
    EXPECT_EQ(shell::openForWriting(db.connection(), path), "");
    EXPECT_EQ(db.scalar("PRAGMA application_id").toLong(), data::applicationId());
    EXPECT_EQ(db.scalar("PRAGMA user_version").toLong(), data::schemaVersion());
    EXPECT_EQ(db.scalar(R"(SELECT group_concat("name", ' ') FROM (SELECT "name" FROM "sqlite_master"
                           WHERE "tbl_name" = 'TransportsEffectués' AND "type" = 'index' ORDER BY "name"))").toText(),
              "TransportsEffectués_DateMatricule TransportsEffectués_DateRoute");
    db.connection().close();
    EXPECT_EQ(data::checkDatabaseFile(path).verdict, data::DatabaseFileCheck::Verdict::Usable);
}

// A damaged page far down a long history: the compaction's look, before it
// writes, and the opening's find it.
TEST_F(Startup, ADamagedPageOfALongHistoryIsFoundBeforeTheCompaction)
{
    shell::setProgramFolder(elsewhere.path());
    testsupport::TempDir named;
    const QString path = named.file("Velmoran.mdb");
    testsupport::TestDatabase::createFile(path, testsupport::TestDatabase::FileKind::DamagedHistory);
    const QByteArray before = contents(path);
    ASSERT_TRUE(Registry::write("Database", path));
    const QString reason = refusal(path, "base de données endommagée (la table « TransportsEffectués » a des pages "
                                         "abîmées) ; restaurez une copie de sauvegarde.");
    prompts().answer(ui::Answer::Ok, reason);
    pick({});
    answerError("Recherche annulée... Impossible de continuer.", Press::First, "Source de données non trouvée.\n" + reason);
    EXPECT_FALSE(shell::Main());
    EXPECT_EQ(contents(path), before);
    EXPECT_EQ(QDir(named.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Velmoran.mdb"});
    EXPECT_EQ(Registry::read("DateDernierCompactage").status, Registry::Status::Missing) << "tried again next time";
}

// The file the settings name cannot be used and the program folder has none: the
// reason is told before the folder is asked for, and again if the search is cancelled.
TEST_F(Startup, AFileThatCannotBeUsedIsExplainedBeforeThePickerAndWhenItIsCancelled)
{
    shell::setProgramFolder(elsewhere.path());
    testsupport::TempDir named;
    const QString path = named.file("Velmoran.mdb");
    struct Case { std::function<void()> make; const char* reason; };
    const Case cases[] = {
        {[&] { garbage(named.path()); }, "ce fichier n'est pas une base de données."},
        {[&] {
             testsupport::TestDatabase::createFile(path);
             setWriteVersion(path, 3);
         },
         "le fichier est en lecture seule ; Velmoran doit pouvoir y écrire."},
    };
    for (const Case& c : cases) {
        QFile::remove(path);
        c.make();
        ASSERT_TRUE(Registry::write("Database", path));
        events.clear();
        prompts().answer(ui::Answer::Ok, refusal(path, c.reason) + "\n\nChoisissez le dossier de la base de données");
        pick({});
        prompts().dialog("FenErreur", [&](QDialog& d) {
            auto& f = static_cast<services::FenErreur&>(d);
            EXPECT_EQ(f.txtNomErreur->text(), "Recherche annulée... Impossible de continuer.");
            EXPECT_EQ(f.txtDescriptionErreur->text(), "Source de données non trouvée.\n" + refusal(path, c.reason));
            EXPECT_EQ(f.txtDetailsErreur->toPlainText(), "") << "the engine's words are not the operator's";
            f.btnOK->click();
        });
        EXPECT_FALSE(shell::Main());
        EXPECT_EQ(events, QStringList{"error routine ended the program"});
        services::clearProgramEnding();
    }
}

TEST_F(Startup, ReessayerOpensTheFileOnceItCanBeWritten)
{
    setWriteVersion(db.path(), 3);
    prompts().dialog("FenErreur", [&](QDialog& d) {
        auto& f = static_cast<services::FenErreur&>(d);
        EXPECT_EQ(f.txtDescriptionErreur->text(),
                  refusal(db.path(), "le fichier est en lecture seule ; Velmoran doit pouvoir y écrire."))
            << "the program folder's file is named once";
        setWriteVersion(db.path(), 2);
        f.btnRetry->click();
    });
    login("secret");
    ASSERT_TRUE(shell::Main());
    expectRunning();
    EXPECT_EQ(logins(), 1) << "the login is recorded in the file";
}

TEST_F(Startup, ContinuerPastAnUnopenedDatabaseGoesOnToTheLogin)
{
    testsupport::TempDir program;
    shell::setProgramFolder(program.path());
    garbage(program.path());
    ASSERT_TRUE(Registry::write("Database", garbage(elsewhere.path())));
    const QString title = "Erreur lors de l'initialisation des fenêtres.";
    answerError(title, Press::First);   // the opening
    answerError(title, Press::First);   // the main window's layout switch cannot be read
    // The admission changes fail on the closed connection and report themselves.
    answerError("Erreur lors de la mise à jour de la base de données.", Press::First);
    // The login's check cannot read the operators: that ends the program.
    login("secret");
    answerError("Problème lors de la vérification du mot de passe.", Press::First);
    EXPECT_FALSE(shell::Main());
    EXPECT_EQ(events, QStringList({"error routine ended the program", "program ended"}));
}

TEST_F(Startup, CancellingTheLoginRefusesAccessAndRecordsNothing)
{
    prompts().dialog("fenLogin", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    prompts().answer(ui::Answer::Ok, "Accès refusé!");
    EXPECT_FALSE(shell::Main());
    EXPECT_EQ(prompts().asked().last().title, "Login");
    EXPECT_EQ(events, QStringList{"program ended"}) << "the main window's closing ends the program";
    EXPECT_FALSE(db.connection().isOpen()) << "and closes the connection";
    EXPECT_TRUE(services::currentOperator().CodeOp.isEmpty());
    db.connection().open();
    EXPECT_EQ(logins(), 0);
}

TEST_F(Startup, AnOperatorWithoutTheBoardsRightIsLoggedInButTheBoardIsRefused)
{
    db.connection().open();
    db.exec(R"(UPDATE "Operateurs" SET "AccesReservation" = 0 WHERE "CodeOp" = 'A01')");
    closeConnection();
    login("secret");
    prompts().answer(ui::Answer::Ok, "Accès refusé: Vous n'avez pas la permission!");
    ASSERT_TRUE(shell::Main());
    auto* main = services::Forms::find<shell::FenetrePrincipale1>();
    ASSERT_TRUE(main && main->isVisible());
    EXPECT_FALSE(main->FenReservationDejaOuvert);
    EXPECT_EQ(logins(), 1);
}

TEST(Splash, AKeyClosesIt)
{
    shell::FenSplash s;
    s.show();
    s.Etape("Compactage de la base de données...", 15);
    EXPECT_EQ(s.CProgress->value(), 15);
    QTest::keyClick(&s, Qt::Key_Escape);
    EXPECT_FALSE(s.isVisible());
    s.Etape("Ouverture de la base de données...", 35);   // the steps go on unseen
    EXPECT_EQ(s.CTacheDescription->text(), "Ouverture de la base de données...");
}

// Under a window manager a splash-type window gets no keyboard, and one kept on top
// hides the login and "Accès refusé!": the start-up looks hung.
TEST(Splash, APlainWindowThatTakesTheKeyboardAndStaysBelowTheDialogs)
{
    shell::FenSplash s;
    s.show();
    s.Etape("Initialisation de la base de données...", 5);
    EXPECT_EQ(s.windowType(), Qt::Window);
    EXPECT_FALSE(s.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(s.windowFlags().testFlag(Qt::FramelessWindowHint));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);   // where a typed key goes
    EXPECT_FALSE(s.isVisible());
}

TEST_F(Startup, FermerInAStepThatReportsItsOwnFailureEndsTheStartUp)
{
    db.connection().open();
    addAdmissionChangeDueToday();
    db.exec(R"(CREATE TRIGGER refus BEFORE UPDATE ON "Usagers" BEGIN SELECT RAISE(ABORT, 'refusé'); END)");
    closeConnection();
    // The admission changes report their failure themselves; "Fermer" there ends the
    // program: no login is asked and nothing is recorded.
    answerError("Erreur lors de la mise à jour de la base de données.", Press::Close);
    EXPECT_FALSE(shell::Main());
    auto* main = services::Forms::find<shell::FenetrePrincipale1>();
    EXPECT_FALSE(main && main->isVisible());
    EXPECT_FALSE(splash() && splash()->isVisible());
    EXPECT_EQ(events, QStringList({"error routine ended the program", "program ended"}));
    EXPECT_TRUE(services::currentOperator().CodeOp.isEmpty());
    db.connection().open();
    EXPECT_EQ(logins(), 0);
}
