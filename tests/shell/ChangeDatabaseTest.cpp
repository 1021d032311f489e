// The change of database, the purges and the tools that reach them.
#include "StartupFixture.h"
#include "support/PaintCount.h"

#include "platform/commandbars/CommandBars.h"
#include "services/FenSelectDate.h"
#include "shell/DatabaseChange.h"
#include "shell/ListWindow.h"
#include "shell/ImporteDossiersDorvik.h"
#include "shell/Purges.h"
#include "shell/fenAbout.h"

#include "platform/controls/DatePicker.h"
#include "platform/db/Transaction.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>

using namespace startuptest;
using settings::Registry;

namespace {

// Adds a second database in a folder of its own. Its single row in Motifs tells the two files
// apart, since the fixture's own database starts with none.
class ChangeDatabase : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        // The tests pick the folder, not the file, so the file must bear the name the change of
        // database looks for there.
        other = otherDir.file("Velmoran.mdb");
        testsupport::TestDatabase::createFile(other);
        db::Connection c;
        c.setDataSource(other);
        c.open();
        c.execute(R"(INSERT INTO "Motifs" ("CodeMotif", "Motif") VALUES ('TRA', 'Travail'))");
    }
    testsupport::TempDir otherDir;
    QString other;
};

} // namespace

// Two recordsets are open and one is closed before the change, so the test sees both that open
// ones are opened again and that the closed one is left alone.
TEST_F(ChangeDatabase, TheSameRecordsetsAreOpenOnTheNewFileAndTheOperatorStays)
{
    auto& data = db.data();
    data.openQuery("QueryMotifs");
    // The parameter is set before the query opens and must be carried over to the new file, or the
    // reopened recordset would select other rows.
    data.Commands("QueryDossiersFermes").setParameter(0, db::Value(QDate(2002, 1, 1)));
    data.openQuery("QueryDossiersFermes");
    ASSERT_FALSE(data.rsDataOptions().isOpen());
    services::CurrentOperator op;
    op.CodeOp = "B02";
    op.setRight(services::Right::AccesMAJ, true);
    services::setCurrentOperator(op);

    pick(otherDir.path());
    shell::ChangeBaseDonnees();
    EXPECT_EQ(db.connection().dataSource(), other);
    EXPECT_EQ(Registry::read("Database").text, other) << "the next start opens the new file";
    EXPECT_TRUE(data.Recordsets("QueryMotifs").isOpen());
    EXPECT_EQ(data.Recordsets("QueryMotifs").recordCount(), 1) << "the new file's rows";
    EXPECT_TRUE(data.Recordsets("QueryDossiersFermes").isOpen());
    EXPECT_EQ(data.Commands("QueryDossiersFermes").parameterValue(0).toDate(), QDate(2002, 1, 1));
    EXPECT_FALSE(data.rsDataOptions().isOpen()) << "a recordset closed before stays closed";
    EXPECT_EQ(services::currentOperator().CodeOp, "B02");
    // The right is an optional, so comparing it with a true one rejects a right that was lost as
    // well as one that was refused.
    EXPECT_EQ(services::currentOperator().right(services::Right::AccesMAJ), std::optional<bool>(true));
}

// An empty pick stands for a cancelled picker. The registry value was never written in this test,
// so Missing shows that cancelling stores nothing.
TEST_F(ChangeDatabase, CancellingThePickerKeepsTheDatabaseInUse)
{
    pick({});
    answerError("Recherche annulée... Impossible de continuer.", Press::First, "Source de données non trouvée.");
    shell::ChangeBaseDonnees();
    EXPECT_TRUE(db.connection().isOpen());
    EXPECT_EQ(db.connection().dataSource(), db.path());
    EXPECT_EQ(Registry::read("Database").status, Registry::Status::Missing);
}

// The chosen file is refused before the program lets go of the one it works on.
TEST_F(ChangeDatabase, ARefusedFileIsReportedOnceAndTheProgramKeepsItsDatabase)
{
    QFile::remove(other);
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes are the same at each run, 13 then 151 ((7919 + 13) % 251) and so on. A SQLite file
    // begins with the text "SQLite format 3", so the engine refuses this one.
    QByteArray noise(3072, Qt::Uninitialized);
    for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919 + 13) % 251);
    f.write(noise);
    f.close();
    db.data().openQuery("QueryMotifs");
    // Written beforehand so that the check below can tell a value left alone from one replaced by
    // the refused file's path.
    ASSERT_TRUE(Registry::write("Database", db.path()));
    pick(otherDir.path());
    answerError("Erreur lors de la mise à jour de la base de données.", Press::First,
                refusal(other, "ce fichier n'est pas une base de données."));
    shell::ChangeBaseDonnees();
    EXPECT_TRUE(db.connection().isOpen());
    EXPECT_EQ(db.connection().dataSource(), db.path());
    EXPECT_EQ(Registry::read("Database").text, db.path()) << "the next start opens the file it had";
    EXPECT_TRUE(db.data().Recordsets("QueryMotifs").isOpen());
    // The insertion and the requery go through the connection and the recordset that were open
    // before the refusal; the count of 1 shows that both still work together.
    db.exec(R"(INSERT INTO "Motifs" ("CodeMotif", "Motif") VALUES ('MED', 'Médecin'))");
    db.data().Recordsets("QueryMotifs").requery();
    EXPECT_EQ(db.data().Recordsets("QueryMotifs").recordCount(), 1) << "commands still run on the file it had";
}

// The bytes are compared before and after, and the folder is listed as well: opening a SQLite file
// can leave a journal or a write-ahead log beside it even when the file itself does not change.
TEST_F(ChangeDatabase, AnotherProgramsFileIsRefusedWithoutBeingWritten)
{
    QFile::remove(other);
    testsupport::TestDatabase::createFile(other, testsupport::TestDatabase::FileKind::Foreign);
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    pick(otherDir.path());
    answerError("Erreur lors de la mise à jour de la base de données.", Press::Close,
                refusal(other, "ce fichier n'est pas une base de données de Velmoran."));
    shell::ChangeBaseDonnees();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(QDir(otherDir.path()).entryList(QDir::Files), QStringList{"Velmoran.mdb"});
}

TEST_F(ChangeDatabase, AFileTheProgramCannotWriteIsRefusedNamingItThenReessayerOpensIt)
{
    // 3 is above the highest write version SQLite knows, so it opens the file for reading only.
    // Setting 2 again further down makes it writable.
    setWriteVersion(other, 3);
    db.data().openQuery("QueryMotifs");
    pick(otherDir.path());
    // This runs while ChangeBaseDonnees waits on its error window, so it sees the state between
    // the two attempts. The file must be made writable before the click, because the retry opens
    // it again.
    prompts().dialog("FenErreur", [&](QDialog& d) {
        auto& f = static_cast<services::FenErreur&>(d);
        EXPECT_EQ(f.txtNomErreur->text(), "Erreur lors de la mise à jour de la base de données.");
        EXPECT_EQ(f.txtDescriptionErreur->text(),
                  refusal(other, "le fichier est en lecture seule ; Velmoran doit pouvoir y écrire."));
        EXPECT_EQ(db.connection().dataSource(), db.path()) << "the file it had, until the new one opens";
        EXPECT_TRUE(db.connection().isOpen());
        setWriteVersion(other, 2);
        f.btnRetry->click();
    });
    shell::ChangeBaseDonnees();
    EXPECT_EQ(db.connection().dataSource(), other);
    EXPECT_EQ(db.data().Recordsets("QueryMotifs").recordCount(), 1) << "the new file's rows";
    // A read would succeed on a read-only file too; the insertion shows that the new connection
    // can write.
    db.exec(R"(INSERT INTO "Motifs" ("CodeMotif", "Motif") VALUES ('ECO', 'École'))");
}

// The limit is 31 December of the year reached by going back 730 days. From 2004-12-31 that is
// 2003-01-01, 2004 being a leap year, hence 2003-12-31; one day earlier it is 2002-12-31, which is
// its own limit.
TEST(StatisticsPurge, TheProposedLimitIsTheEndOfTheYearOf730DaysBefore)
{
    struct Case { QDate today; QDate limit; };
    const Case cases[] = {
        {{2003, 1, 1}, {2001, 12, 31}}, {{2003, 12, 31}, {2001, 12, 31}},
        {{2004, 12, 31}, {2003, 12, 31}}, {{2004, 12, 30}, {2002, 12, 31}},
    };
    for (const Case& c : cases) EXPECT_EQ(shell::statisticsPurgeLimit(c.today), c.limit) << c.today.toString().toStdString();
}

namespace {

// Starts with six rows, two in each of the three statistics tables, one on the limit and one the
// day after, so that a purge off by one day changes the count.
class Purges : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        // 730 days before 2003-06-15 is 2001-06-15, which makes the proposed limit 2001-12-31.
        db::Clock::set(QDateTime(QDate(2003, 6, 15), QTime(9, 0)));
        for (const char* d : {"2001-12-31", "2002-01-01"}) {
            db.exec(R"(INSERT INTO "TransportsEffectués" ("DateTransport") VALUES (?))", {db::Value(d)});
            db.exec(R"(INSERT INTO "StatAnnulations" ("DateAnnulation") VALUES (?))", {db::Value(d)});
            db.exec(R"(INSERT INTO "StatsComplementaires" ("DateStats") VALUES (?))", {db::Value(d)});
        }
    }
    // The date prompt: checks its limit, then OK (or Annuler).
    void date(bool ok)
    {
        prompts().dialog("FenSelectDate", [ok](QDialog& d) {
            auto& f = static_cast<services::FenSelectDate&>(d);
            EXPECT_EQ(f.dtpDate->date(), QDate(2001, 12, 31));
            EXPECT_EQ(f.dtpDate->maximumDate(), QDate(2001, 12, 31)) << "the limit can only move back";
            (ok ? f.btnOK : f.btnAnnuler)->click();
        });
    }
    // Counts the three tables together: 6 before a purge, 3 after one up to the limit.
    int rows()
    {
        return int(db.scalar(R"(SELECT (SELECT COUNT(*) FROM "TransportsEffectués") + (SELECT COUNT(*) FROM "StatAnnulations")
                                    + (SELECT COUNT(*) FROM "StatsComplementaires"))").toLong());
    }
    db::Value stamp() { return db.scalar(R"(SELECT "DateDerniereEpurationStat" FROM "Options")"); }
};

} // namespace

// Stops the purge at each of its three steps in turn: the date, the first question, the
// confirmation. The answers are queued before each call because the call does not return until its
// prompts are answered.
TEST_F(Purges, CancelOrNoDeletesNothing)
{
    const db::Value before = stamp();
    date(false);
    shell::EpureStatistiques();
    date(true);
    prompts().answer(ui::Answer::No, "Avez-vous fait l'impression des statistiques?");
    shell::EpureStatistiques();
    date(true);
    prompts().answer(ui::Answer::Yes, "Avez-vous fait l'impression des statistiques?");
    prompts().answer(ui::Answer::No, "Voulez-vous confirmer l'épuration des statistiques?");
    shell::EpureStatistiques();
    EXPECT_EQ(rows(), 6);
    EXPECT_EQ(stamp(), before);
}

TEST_F(Purges, TheStatisticsUpToTheDateGoAndTheDayIsStamped)
{
    date(true);
    prompts().answer(ui::Answer::Yes).answer(ui::Answer::Yes);
    shell::EpureStatistiques();
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(db.scalar(R"(SELECT MIN("DateTransport") FROM "TransportsEffectués")").toText(), "2002-01-01");
    // The stamp is the day the purge ran, taken from the fixed clock, not the date chosen as
    // limit.
    EXPECT_EQ(stamp().toDate(), QDate(2003, 6, 15));
    EXPECT_FALSE(db.data().rsDataOptions().isOpen());
}

// Two years of trips a day before the limit: the purge shows how far it has
// gone while it runs, the program's windows repaint meanwhile, and the rows
// that go are those of one statement up to the date.
TEST_F(Purges, ThePurgeShowsItsProgressAndTheWindowsRepaintWhileItRuns)
{
    {
        // One transaction for all the insertions spares a commit for each row. The block closes it
        // before the purge starts its own work on the same connection.
        db::Transaction tx(db.data().VelmoranJet4());
        // 821 days at three trips each make 2463 rows. With the fixture's two, 2194 are up to the
        // limit and 271 after it.
        for (QDate d(2000, 1, 1); d <= QDate(2002, 3, 31); d = d.addDays(1))
            for (int i = 0; i < 3; ++i)
                db.exec(R"(INSERT INTO "TransportsEffectués" ("DateTransport") VALUES (?))", {db::Value(d)});
        tx.commit();
    }
    // Dates stored as year-month-day text sort in date order, so a plain comparison of text gives
    // the rows that must stay.
    const qint64 kept = db.scalar(R"(SELECT COUNT(*) FROM "TransportsEffectués" WHERE "DateTransport" > '2001-12-31')")
                            .toLong();
    QWidget board;
    // A window that has no part in the purge; its paint events show whether the rest of the
    // program is kept alive.
    board.resize(200, 100);
    board.show();
    testsupport::PaintCount paints(board);
    QList<int> shown;   // the progress bar's values, seen from the event loop
    QTimer tick;
    // A timer of zero fires whenever the event loop is free, so it adds values only if the purge
    // lets events run. update() merely asks for a repaint, which needs the event loop too.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "EpurationStatistiques" && w->isVisible())
                if (auto* bar = w->findChild<QProgressBar*>("barProgression")) shown << bar->value();
        board.update();
    });
    tick.start(0);
    date(true);
    prompts().answer(ui::Answer::Yes).answer(ui::Answer::Yes);
    // Leaves out the paints made before the purge, such as those of showing the window.
    const int paintsBefore = paints.count;
    shell::EpureStatistiques();
    tick.stop();

    EXPECT_EQ(db.scalar(R"(SELECT COUNT(*) FROM "TransportsEffectués")").toLong(), kept);
    EXPECT_EQ(db.scalar(R"(SELECT MIN("DateTransport") FROM "TransportsEffectués")").toText(), "2002-01-01");
    // The other two tables keep one row each, the one of 2002-01-01.
    EXPECT_EQ(rows() - db.scalar(R"(SELECT COUNT(*) FROM "TransportsEffectués")").toLong(), 2);
    // An assertion that stops the test, because front() and back() below need a list that is not
    // empty.
    ASSERT_GE(shown.size(), 10) << "the event loop ran during the purge";
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // The bar ends at 1000. A first value under half and no step back show that the progress was
    // followed from early on, not only seen once finished.
    EXPECT_LT(shown.front(), 500);
    EXPECT_EQ(shown.back(), 1000);
    EXPECT_GE(paints.count - paintsBefore, 10) << "a window repaints while the purge runs";
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == "EpurationStatistiques" && w->isVisible()) << "the progress goes at the end";
}

// A failure of the last statement leaves every statistic and the stamp as they were.
TEST_F(Purges, AFailingDeletionLeavesAllTheStatistics)
{
    // RAISE(ABORT) undoes only the statement that failed. Finding all six rows afterwards
    // therefore means that deletions already made in the other tables were rolled back with it.
    db.exec(R"(CREATE TRIGGER "Refus" BEFORE DELETE ON "StatsComplementaires" BEGIN SELECT RAISE(ABORT, 'refus'); END)");
    const db::Value before = stamp();
    date(true);
    prompts().answer(ui::Answer::Yes).answer(ui::Answer::Yes);
    // The failure reaches the caller as an exception; it is not swallowed by the purge.
    EXPECT_ANY_THROW(shell::EpureStatistiques());
    EXPECT_EQ(rows(), 6);
    EXPECT_EQ(stamp(), before);
}

// The date proposed is today, and the latest allowed is tomorrow. The date accepted becomes the
// query's first parameter, and the recordset stays open after the call.
TEST_F(Purges, ClosedFilesAreSelectedUpToTheDateThenThePurgeWindowRuns)
{
    bool shown = false;
    prompts().dialog("FenSelectDate", [](QDialog& d) {
        auto& f = static_cast<services::FenSelectDate&>(d);
        EXPECT_EQ(f.dtpDate->date(), QDate(2003, 6, 15));
        EXPECT_EQ(f.dtpDate->maximumDate(), QDate(2003, 6, 16));
        f.btnOK->click();
    });
    prompts().answer(ui::Answer::Yes, "Voulez-vous confirmer l'épuration des dossiers d'usagers?");
    // The window is opened through a callback, so the test can see that it was asked for without
    // creating it.
    shell::EpureDossiersUsagers([&] { shown = true; });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(db.data().Recordsets("QueryDossiersFermes").isOpen());
    EXPECT_EQ(db.data().Commands("QueryDossiersFermes").parameterValue(0).toDate(), QDate(2003, 6, 15));
}

// The callback would note the folder it is given, so an empty list shows that it was not called.
TEST_F(Purges, CancellingTheImportsFolderOpensNoImportWindow)
{
    QStringList opened;
    pick({});
    shell::ImporteDossiersDorvik([&](const QString& folder) { opened << folder; });
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(services::Forms::isLoaded<shell::FenRepertoire>()) << "the picker is closed afterwards";
}

TEST_F(Purges, TheMainWindowReachesWhatThisPartProvidesAndLeavesTheRestDisabled)
{
    auto& main = services::Forms::load<shell::FenetrePrincipale1>();
    services::CurrentOperator op;
    op.CodeOp = "A01";
    // Every right is granted, so a tool found disabled below is not disabled for want of a right.
    for (auto& r : op.rights) r = true;
    services::setCurrentOperator(op);
    for (const char* tool : {"btnApropos", "btnOuvrirDB", "btnRefresh", "btnEpurationStats"})
        EXPECT_TRUE(main.ActiveBar().tool(tool)->isAvailable()) << tool;
    for (const char* tool : {"btnEpurationUsagers", "btnDorvik3"})
        EXPECT_FALSE(main.ActiveBar().tool(tool)->isAvailable()) << tool;

    prompts().dialog("fenAbout", [](QDialog& d) { static_cast<shell::fenAbout&>(d).cmdOK->click(); });
    main.ActiveBar_ToolClick("btnApropos");
    // The date is cancelled: the click must reach the purge's prompt, and nothing is deleted.
    date(false);
    main.ActiveBar_ToolClick("btnEpurationStats");
    // The recordset is opened before the row is added, so it counts 1 only if the refresh tool
    // queries it again.
    db.data().openQuery("QueryMotifs");
    db.exec(R"(INSERT INTO "Motifs" ("CodeMotif", "Motif") VALUES ('MED', 'Médecin'))");
    main.ActiveBar_ToolClick("btnRefresh");
    EXPECT_EQ(db.data().Recordsets("QueryMotifs").recordCount(), 1);
    pick({});
    answerError("Recherche annulée... Impossible de continuer.");
    main.ActiveBar_ToolClick("btnOuvrirDB");
}

// Ending the program from inside a tool's command must not delete the window whose method is still
// on the stack. The windows are unregistered at once and destroyed later, when the event loop runs
// their deferred deletion.
TEST_F(Purges, FermerDuringTheRefreshToolEndsTheProgramWithoutDestroyingTheWindowUnderItsCommand)
{
    services::setProgramEndHook(shell::finDuProgramme);
    auto& main = services::Forms::load<shell::FenetrePrincipale1>();
    // A QPointer becomes null when its object is destroyed, which lets the test tell a window only
    // unregistered from one that is gone.
    QPointer<shell::FenetrePrincipale1> window = &main;
    services::CurrentOperator op;
    op.CodeOp = "A01";
    for (auto& r : op.rights) r = true;
    services::setCurrentOperator(op);
    ASSERT_TRUE(main.AfficheFenetreReservations());
    QPointer<QObject> board = services::Forms::find<shell::FenReservationFrame>();
    ASSERT_TRUE(board);
    db.data().openQuery("QueryMotifs");
    // The recordset on this table is open, so the refresh queries it again and fails, which brings
    // up the error window that Close answers.
    db.exec(R"(DROP TABLE "Motifs")");
    answerError("Erreur lors du rafraîchissement des motifs", Press::Close);
    main.ActiveBar_ToolClick("btnRefresh");
    EXPECT_EQ(events, QStringList{"program ended"});
    EXPECT_FALSE(services::Forms::isLoaded<shell::FenetrePrincipale1>());
    ASSERT_TRUE(window) << "still there while its command returns";
    EXPECT_TRUE(board) << "a list window too: its own handler may be the one running";
    // Deferred deletions wait for the event loop. This call runs those pending for every object at
    // once, after the command has returned.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_FALSE(board);
}
