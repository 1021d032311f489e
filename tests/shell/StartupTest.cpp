// The start-up sequence: where the database is found, what happens when it
// cannot be opened, and how the login ends it.
#include "StartupFixture.h"

#include "data/DatabaseFile.h"
#include "shell/FenSplash.h"

#include <QFile>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <algorithm>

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

} // namespace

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
    EXPECT_EQ(Registry::read("Database").text, db.path());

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

TEST_F(Startup, AFileTheEngineCannotOpenFallsBackOnceToTheProgramFolder)
{
    ASSERT_TRUE(Registry::write("Database", garbage(elsewhere.path())));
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

// The check at every opening leaves the pages of a long history to the compaction,
// which reads all of them: a damaged one it meets is named at the opening that follows.
TEST_F(Startup, ADamagedPageTheCompactionMeetsIsNamedAtTheOpening)
{
    shell::setProgramFolder(elsewhere.path());
    testsupport::TempDir named;
    const QString path = named.file("Velmoran.mdb");
    testsupport::TestDatabase::createFile(path, testsupport::TestDatabase::FileKind::DamagedHistory);
    ASSERT_TRUE(data::checkDatabaseFile(path).usable()) << "beyond the pages checked at every opening";
    ASSERT_TRUE(Registry::write("Database", path));
    const QString reason = refusal(path, "base de données endommagée (la table « TransportsEffectués » a des pages "
                                         "abîmées) ; restaurez une copie de sauvegarde.");
    prompts().answer(ui::Answer::Ok, reason);
    pick({});
    answerError("Recherche annulée... Impossible de continuer.", Press::First, "Source de données non trouvée.\n" + reason);
    EXPECT_FALSE(shell::Main());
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
