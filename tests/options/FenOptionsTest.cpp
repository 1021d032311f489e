/*
 * Drives the options window the way an operator does, with clicks, keys and closing, then checks
 * the controls, the "Options" row and the settings file. The fixture supplies a database, a
 * temporary settings file and an operator who holds the rights. Replies to message boxes and
 * dialogs are queued in prompts() before the action that opens them, and a final pending() of 0
 * shows that what was queued was used. Windows read the row through a shared recordset, so several
 * tests reopen QueryOptions after changing the row by SQL. The later tests make a save fail and
 * check what was kept, and two of them are run again under X.
 */
#include "options/FenOptions.h"
#include "options/DataFixWindow.h"
#include "platform/controls/TimePicker.h"
#include "platform/settings/Registry.h"
#include "services/CurrentOperator.h"
#include "platform/db/Recordset.h"
#include "data/VelmoranData.h"
#include "support/TestDatabase.h"
#include "support/TestSupport.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/controls/DataCombo.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using options::FenOptions;
using settings::Registry;
using testsupport::prompts;
using testsupport::TempDir;
using testsupport::TestDatabase;
using ui::Answer;

namespace {

// Goes with each scripted reply to the question asked on closing, so the tests that close a
// changed window share one wording.
const char kQuestion[] = "Voulez-vous enregistrer les changements faits aux options générales?";

// GoogleTest builds a new fixture object for each test, so db and store are constructed afresh and
// exist before SetUp uses them. What lives outside the fixture, the settings file in use and the
// current operator, has to be set and reset by hand.
class Options : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Done before a test opens a window, since the window reads the compaction setting when it
        // opens and writes it on saving.
        Registry::useFile(store.file("registry.ini"));
        services::CurrentOperator op;
        op.CodeOp = QStringLiteral("ABC");
        // Starts with the rights granted; a test about a refusal takes away the one right it needs
        // to be missing.
        for (int i = 0; i < services::kRightCount; ++i) op.rights[i] = true;
        services::setCurrentOperator(op);
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the settings stop pointing into the
        // temporary folder while store still exists.
        Registry::useFile({});
        services::clearCurrentOperator();
    }
    // No grid layout and a daily compaction stored; the row refuses its colours.
    void coloursRefused()
    {
        db.exec(R"(UPDATE "Options" SET "LayoutGrid" = 0)");
        Registry::write(QStringLiteral("EcartCompactage"), QStringLiteral("1"));
        // SQLite fires an UPDATE OF trigger when the statement's SET list names that column, even
        // if the value stays the same. ABORT undoes that statement but leaves earlier ones of the
        // same transaction in place, so an options write made before the colours is undone only if
        // the save rolls it back.
        db.exec(R"(CREATE TRIGGER refuse BEFORE UPDATE OF "Couleur1A" ON "Options" BEGIN SELECT RAISE(ABORT, 'refused'); END)");
    }
    // Returns the text alone; a test that must know whether the entry exists at all asks ok() on
    // the read instead.
    QString setting() { return Registry::read(QStringLiteral("EcartCompactage")).text; }
    // The index is the button's place in optCompactage, where 0 to 3 stand for the stored texts
    // "10", "1", "0" and "-1". It gives -1 when no button is checked, so an empty group fails the
    // comparison instead of passing as button 0.
    int checkedButton(FenOptions& w)
    {
        for (int i = 0; i < 4; ++i)
            if (w.optCompactage[i]->isChecked()) return i;
        return -1;
    }

    TestDatabase db;
    TempDir store;
};

} // namespace

TEST_F(Options, OpensOnTheGeneralTabWithItsNineCaptions)
{
    FenOptions w;
    EXPECT_EQ(w.windowTitle(), "Options");
    ASSERT_EQ(w.SignetsOption->count(), 9);
    // Compared character for character: the blanks are part of the captions, and & marks the
    // letter Qt uses as the tab's shortcut.
    const QStringList captions = {"&Général  ", " Établiss&ements ", " &Listes ", " &Adresses ", " &Routes",
                                  " &Courses", " &Opérateurs", "Couleurs ", "FTP"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(w.SignetsOption->tabText(i), captions[i]);
    EXPECT_EQ(w.SignetsOption->currentIndex(), 0);
    EXPECT_FALSE(w.chkHistorique->isEnabled());
    EXPECT_FALSE(w.OptionsGeneralesModifiees) << "filling the controls is no change";
}

// The compaction setting read and written back, by stored text.
TEST_F(Options, CompactionButtonsFollowTheSetting)
{
    // A null stored text means the entry is missing. The missing entry and "5", which matches no
    // button, both select button 1, and saving then replaces them with "1".
    struct Case { const char* stored; int button; const char* saved; } cases[] = {
        {nullptr, 1, "1"}, {"5", 1, "1"}, {"10", 0, "10"}, {"1", 1, "1"}, {"0", 2, "0"}, {"-1", 3, "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "missing");
        // Clears what the previous round saved, so that a row with no stored text finds the entry
        // missing wherever it stands in the table.
        Registry::remove(QStringLiteral("EcartCompactage"));
        if (c.stored) Registry::write(QStringLiteral("EcartCompactage"), QString::fromLatin1(c.stored));
        FenOptions w;
        EXPECT_EQ(checkedButton(w), c.button);
        // Nothing was clicked: calling the save directly writes the button shown, even over a
        // missing or unmatched setting.
        EXPECT_TRUE(w.EnregistreOptions());
        EXPECT_EQ(setting(), QString::fromLatin1(c.saved));
    }
    EXPECT_EQ(prompts().asked().size(), 0);
}

TEST_F(Options, EachButtonWritesItsText)
{
    // Indexed like the buttons. The first window opens on button 1 because nothing is stored, and
    // later ones open on the button saved by the round before, so each click moves the selection
    // and must set the change flag.
    const char* texts[] = {"10", "1", "0", "-1"};
    for (int i = 0; i < 4; ++i) {
        FenOptions w;
        w.optCompactage[i]->click();
        EXPECT_TRUE(w.OptionsGeneralesModifiees);
        EXPECT_TRUE(w.EnregistreOptions());
        EXPECT_EQ(setting(), QString::fromLatin1(texts[i]));
    }
}

TEST_F(Options, RecallGapKeepsItsHourAndNullBecomesMidnight)
{
    // The two layout boxes get opposite values, so a window that mixed them up would be noticed.
    db.exec(R"(UPDATE "Options" SET "EcartRappel" = NULL, "LayoutGrid" = 0, "LayoutToolbar" = 1)");
    {
        FenOptions w;
        EXPECT_EQ(w.dtpDelaiRappel->text(), "00");
        EXPECT_FALSE(w.chkLayoutGrid->isChecked());
        EXPECT_TRUE(w.chkLayoutToolbar->isChecked());
        w.chkLayoutGrid->click();
        EXPECT_TRUE(w.EnregistreOptions());
    }
    // The null gap was displayed as "00", and the save turned it into a real time although the
    // field was not touched.
    EXPECT_EQ(db.scalar(R"(SELECT time("EcartRappel") FROM "Options")").toText(), "00:00:00");
    // Any value but 0 counts as ticked; the test does not fix which number the save writes.
    EXPECT_NE(db.scalar(R"(SELECT "LayoutGrid" FROM "Options")").toLong(), 0);

    // 30 December 1899 is day zero of OLE dates, so this value stands for a bare time of day,
    // 02:25.
    db.exec(R"(UPDATE "Options" SET "EcartRappel" = ?)", {db::Value(QDateTime(QDate(1899, 12, 30), QTime(2, 25)))});
    db.data().openQuery(QStringLiteral("QueryOptions"));   // written behind the shared recordset
    FenOptions w;
    EXPECT_EQ(w.dtpDelaiRappel->text(), "25");
    // The control shows and edits the minutes only; the hour comes from the stored value. The row
    // holds 02:25 and the field shows "25"; setting 0:40 must give 02:40, not 00:40.
    w.dtpDelaiRappel->setValue(QTime(0, 40));
    EXPECT_TRUE(w.EnregistreOptions());
    EXPECT_EQ(db.scalar(R"(SELECT time("EcartRappel") FROM "Options")").toText(), "02:40:00");
}

// Closing: no change closes at once and writes nothing; Yes, No and Cancel otherwise.
TEST_F(Options, ClosingAsksOnlyAfterAChange)
{
    {
        FenOptions w;
        w.show();
        w.bars()->click(QStringLiteral("btnQuitter"));
        EXPECT_FALSE(w.isVisible());
        // Looks for the entry itself, since saving an untouched window would have created it with
        // "1".
        EXPECT_FALSE(Registry::read(QStringLiteral("EcartCompactage")).ok()) << "nothing written";
    }
    {
        FenOptions w;
        w.show();
        w.optCompactage[3]->click();
        // Queued first, because close() asks the question and returns after it has been answered.
        prompts().answer(Answer::Cancel, kQuestion);
        w.close();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.optCompactage[3]->isChecked());
        // The cancelled close left the same window open with its change, so closing again must ask
        // again.
        prompts().answer(Answer::No, kQuestion);
        w.close();
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(Registry::read(QStringLiteral("EcartCompactage")).ok());
    }
    {
        FenOptions w;
        w.show();
        // The No above wrote nothing, so this window opened on button 1 and choosing button 0 is a
        // real change.
        w.optCompactage[0]->click();
        prompts().answer(Answer::Yes, kQuestion);
        // Escape must go through the same question as close(), and the Yes must save before the
        // window goes.
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(setting(), "10");
    }
    EXPECT_EQ(prompts().pending(), 0);
}

TEST_F(Options, AChangeSurvivesAWindowOpenedFromHere)
{
    FenOptions w;
    w.show();
    w.chkLayoutToolbar->click();
    // The dialog opened by Ctrl+U is dismissed at once; coming back from it must not reset the
    // change flag, or the close below would skip its question and leave the Yes pending.
    prompts().dialog("FenSpecial", [](QDialog& d) { d.reject(); });
    QTest::keyClick(&w, Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(w.OptionsGeneralesModifiees);
    prompts().answer(Answer::Yes, kQuestion);
    w.close();
    EXPECT_EQ(prompts().pending(), 0);
}

TEST_F(Options, HistoryPurgeAsksAndEmptiesBothTables)
{
    db.exec(R"(INSERT INTO "HistoryLogin" DEFAULT VALUES)");
    db.exec(R"(INSERT INTO "HistoryTasks" DEFAULT VALUES)");
    FenOptions w;
    // The No comes first, while both tables hold a row, so a purge that ignored the reply would
    // show in the count.
    prompts().answer(Answer::No, "Êtes-vous certain de vouloir effacer l'historique?");
    w.btnEffacerHistorique->click();
    EXPECT_EQ(db.scalar(R"(SELECT count(*) FROM "HistoryLogin")").toLong(), 1);
    prompts().answer(Answer::Yes, "Êtes-vous certain de vouloir effacer l'historique?");
    w.btnEffacerHistorique->click();
    // The two counts are added, so the result is 0 only when both tables are empty.
    EXPECT_EQ(db.scalar(R"q(SELECT (SELECT count(*) FROM "HistoryLogin") + (SELECT count(*) FROM "HistoryTasks"))q")
                  .toLong(), 0);
    // The purge acts on the database at once and is no unsaved option, so closing afterwards has
    // nothing to ask.
    EXPECT_FALSE(w.OptionsGeneralesModifiees);

    // Gives the refused purge a row it could wrongly delete.
    db.exec(R"(INSERT INTO "HistoryLogin" DEFAULT VALUES)");
    // A plain auto makes a copy, so the changed right takes effect only through
    // setCurrentOperator.
    auto op = services::currentOperator();
    op.setRight(services::Right::AccesOptionsRetirer, false);
    services::setCurrentOperator(op);
    prompts().answer(Answer::Ok, "Accès refusé: Vous n'avez pas la permission!");
    w.btnEffacerHistorique->click();
    EXPECT_EQ(db.scalar(R"(SELECT count(*) FROM "HistoryLogin")").toLong(), 1) << "the purge needs its right";
    EXPECT_EQ(prompts().pending(), 0);
}

// Closing gives the shared address lists back without the window's type filter and
// sort, unless another window shows that list: it keeps them there.
TEST_F(Options, TheAddressFilterAndSortGoWithTheWindowUnlessAnotherWindowShowsTheList)
{
    auto& data = db.data();
    // Held as references through both rounds: these are the shared lists the window filters and
    // sorts, and the test looks at them after the window has closed.
    db::Recordset& adresses = data.openQuery(QStringLiteral("QueryAdresses"));
    db::Recordset& parUsagers = data.openQuery(QStringLiteral("QueryAdressesParUsagers"));
    // The round without another window runs first, because the second one ends with the filter and
    // sort still on the shared address list.
    for (bool autreFenetre : {false, true}) {
        SCOPED_TRACE(autreFenetre ? "another window shows the list" : "no other window");
        // Declared ahead of the options window, so it is destroyed after it and still shows its
        // list when that window closes.
        std::unique_ptr<QWidget> autre;
        if (autreFenetre) {
            autre = std::make_unique<QWidget>();
            auto* liste = new controls::DataCombo(autre.get());
            // Bound to QueryAdresses alone, which is why the per-user list must lose its sort in
            // both rounds.
            liste->bind(QStringLiteral("QueryAdresses"), QStringLiteral("Rue"), QStringLiteral("NoAdresse"));
            autre->show();
        }
        FenOptions w;
        w.show();
        w.OptionAdresses[5]->click();
        parUsagers.setSort(QStringLiteral("[Nom]"));   // as the grouping area sets it
        // The last choice decides which filter is left: button 0 puts type 'A' on the address
        // list. The sort is set after the click, so that both are there when the window closes.
        w.OptionAdresses[0]->click();
        adresses.setSort(QStringLiteral("[Rue]"));
        w.close();
        // A filter that is not set and an empty one count alike here. The blank after 'A' is part
        // of the expected text.
        EXPECT_EQ(adresses.filter().value_or(QString()), autreFenetre ? "TypeAdresse = 'A' " : "");
        EXPECT_EQ(adresses.sort(), autreFenetre ? "[Rue]" : "");
        EXPECT_EQ(parUsagers.sort(), "") << "no other window shows the per-user list";
    }
}

TEST_F(Options, RouteBandFollowsTheTab)
{
    FenOptions w;
    w.show();
    // The window opens on tab 0, so each step really changes the tab. The band must appear on 4,
    // stay on 5, go on 1, come back on 5 and go on 0.
    for (int tab : {4, 5, 1, 5, 0}) {
        w.SignetsOption->setCurrentIndex(tab);
        EXPECT_EQ(w.bars()->isBandVisible(QStringLiteral("barRouteCourse")), tab == 4 || tab == 5) << tab;
    }
}

// The data fix: row 221 rewritten in SQLite's syntax, twice to the same result;
// the message says so only when the row was there; it needs AccesOptionsModifier.
TEST_F(Options, DataFixRewritesRow221)
{
    const char* row = R"(SELECT "ChampRapport", "ChampJointListe", "ChampJointComplet", "IsStatistiques"
                         FROM "ChampFiltre" WHERE "NoChampFiltre" = 221)";
    // The fix rewrites an existing row, so the test database must hold row 221 before the first
    // run.
    ASSERT_EQ(db.select(row).count(), 1);
    FenOptions w;
    // The second run starts from the row already rewritten and must end with the same texts and
    // the same message.
    for (int run = 0; run < 2; ++run) {
        // Runs while the dialog is open. The button brings up its message inside this call, so the
        // Ok below has to be queued before the key is pressed.
        prompts().dialog("FenSpecial", [](QDialog& d) {
            static_cast<options::FenSpecial&>(d).cmdUpdateDatabase->click();
        });
        prompts().answer(Answer::Ok, "La mise-a-jour s'est effectuee sans problemes.");
        QTest::keyClick(&w, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
        const auto r = db.select(row);
        EXPECT_EQ(r.at(0, "ChampRapport").toString(), "Courses.CodeRoute || '-' || Courses.DescriptionCourse");
        EXPECT_EQ(r.at(0, "ChampJointListe").toString(),
                  "TransportsEffectués.Route=Courses.CodeRoute AND TransportsEffectués.Course");
        EXPECT_EQ(r.at(0, "IsStatistiques").toInt(), 1);
    }
    // With the row gone the fix has nothing to update, and the message must say so instead of
    // reporting success.
    db.exec(R"(DELETE FROM "ChampFiltre" WHERE "NoChampFiltre" = 221)");
    prompts().dialog("FenSpecial", [](QDialog& d) {
        static_cast<options::FenSpecial&>(d).cmdUpdateDatabase->click();
    });
    prompts().answer(Answer::Ok, "Aucun changement");
    QTest::keyClick(&w, Qt::Key_U, Qt::ControlModifier);

    QTest::keyClick(&w, Qt::Key_U);   // no Ctrl: nothing opens
    auto op = services::currentOperator();
    op.setRight(services::Right::AccesOptionsModifier, false);
    services::setCurrentOperator(op);
    // No FenSpecial is queued: the refusal comes in place of the dialog.
    prompts().answer(Answer::Ok, "Accès refusé: Vous n'avez pas la permission!");
    QTest::keyClick(&w, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(prompts().pending(), 0);
}

#include "services/ListState.h"
#include <QColorDialog>
#include <QLabel>

// The level boxes and the repeat box show what Options holds, whether or not the
// board is loaded; saving counts the leading ticked boxes.
TEST_F(Options, ColourLevelCount)
{
    // The stored number is one more than the leading ticked boxes, as the first level has no box:
    // "3" ticks two boxes and is saved as 1 + 2 = 3. NULL and 0 show no tick and are saved as 1;
    // "7" ticks the three boxes there are and is saved as 4.
    struct Shown { const char* stored; std::array<bool, 3> boxes; bool repeat; qint64 saved; } shown[] = {
        {"NULL", {false, false, false}, false, 1}, {"0", {false, false, false}, false, 1},
        {"1", {false, false, false}, true, 1},     {"2", {true, false, false}, false, 2},
        {"3", {true, true, false}, true, 3},       {"4", {true, true, true}, false, 4},
        {"7", {true, true, true}, false, 4}};
    for (const Shown& c : shown) {
        SCOPED_TRACE(c.stored);
        services::listState().ColonnesColoreesTri = 0;   // the board's copy, never loaded here
        // The count goes into the SQL as text, so that "NULL" becomes the SQL null and not a
        // string.
        db.exec(QStringLiteral(R"(UPDATE "Options" SET "NbColonnesColorees" = %1, "RepeterCouleurs" = %2)")
                    .arg(QString::fromLatin1(c.stored))
                    .arg(c.repeat ? 1 : 0));
        db.data().openQuery(QStringLiteral("QueryOptions"));
        FenOptions w;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(w.chkCouleur[i]->isChecked(), c.boxes[i]) << i;
        EXPECT_EQ(w.chkRepeterCouleur->isChecked(), c.repeat);
        EXPECT_TRUE(w.EnregistreOptions());   // untouched: the count shown is written back
        EXPECT_EQ(db.scalar(R"(SELECT "NbColonnesColorees" FROM "Options")").toLong(), c.saved);
        EXPECT_EQ(db.scalar(R"(SELECT "RepeterCouleurs" FROM "Options")").toBool(), c.repeat);
    }
    // Counting stops at the first box without a tick. {true, false, true} gives 1 + 1 = 2, and
    // {false, true, true} gives 1 although two boxes are ticked.
    struct Ticks { std::array<bool, 3> boxes; int saved; } ticks[] = {
        {{false, false, false}, 1}, {{false, true, true}, 1}, {{true, false, true}, 2}, {{true, true, false}, 3},
        {{true, true, true}, 4}};
    for (const Ticks& t : ticks) {
        FenOptions w;
        // setChecked does not emit clicked(), so the count must come from the state of the boxes
        // at the time of saving.
        for (int i = 0; i < 3; ++i) w.chkCouleur[i]->setChecked(t.boxes[i]);
        EXPECT_TRUE(w.EnregistreOptions());
        EXPECT_EQ(db.scalar(R"(SELECT "NbColonnesColorees" FROM "Options")").toLong(), t.saved);
        // A save must also refresh the board's copy, which the rounds above had set to 0.
        EXPECT_EQ(services::listState().ColonnesColoreesTri, t.saved);
    }
}

// Every control of the colour tab is in the Tab order, the swatches included, level by level;
// Space on a swatch opens its chooser as a click does.
TEST_F(Options, TabReachesEveryColourSwatchAndSpaceOpensItsChooser)
{
    db.data().openQuery(QStringLiteral("QueryOptions"));
    FenOptions w;
    w.show();
    // Qt gives keyboard focus to a widget only in the active window, and the walk along the Tab
    // order starts from the focused swatch.
    QApplication::setActiveWindow(&w);
    w.SignetsOption->setCurrentIndex(7);
    w.lblCouleurTexteA[0]->setFocus();
    QCoreApplication::processEvents();
    // The starting swatch is left out, so level 1 adds three stops. Levels 2 to 4 add five each,
    // their box first, and the repeat box ends the walk: 3 + 15 + 1 = 19 stops.
    QStringList stops = {"lblCouleurBackgroundA", "lblCouleurTexteB", "lblCouleurBackgroundB"};
    for (int level = 2; level <= 4; ++level)
        stops << "chkCouleur" << "lblCouleurTexteA" << "lblCouleurBackgroundA" << "lblCouleurTexteB"
              << "lblCouleurBackgroundB";
    stops << "chkRepeterCouleur";
    EXPECT_EQ(testsupport::tabWalk(stops), stops.join(u' ').toStdString());

    QLabel& swatch = *w.lblCouleurBackgroundB[3];
    swatch.setFocus();
    prompts().dialog("dlgCouleur", [](QDialog& d) {
        static_cast<QColorDialog&>(d).setCurrentColor(QColor(0, 128, 0));
        d.accept();
    });
    QTest::keyClick(&swatch, Qt::Key_Space);
    // The swatch keeps its colour in the dynamic property "couleur", which can be read without
    // looking at how the label is painted.
    EXPECT_EQ(swatch.property("couleur").value<QColor>(), QColor(0, 128, 0));
    EXPECT_TRUE(w.OptionsGeneralesModifiees);
}

// In a suite of its own because GoogleTest does not allow TEST and TEST_F to share a suite name;
// the fixture is built by the run under X.
TEST(OptionsUnderX, TabReachesEveryColourSwatchAndSpaceOpensItsChooser)
{
    // The test is named by a string, so renaming it above means changing this text too.
    testsupport::expectPassesUnderX("Options.TabReachesEveryColourSwatchAndSpaceOpensItsChooser");
}

TEST_F(Options, ColourChooserAndRepeatBox)
{
    db.exec(R"(UPDATE "Options" SET "Couleur1A" = ?)", {db::Value(qint64(0x0000FF))});   // red
    db.data().openQuery(QStringLiteral("QueryOptions"));
    FenOptions w;
    w.show();
    QLabel& swatch = *w.lblCouleurTexteA[0];
    // Sets the colour before accepting or rejecting, so the cancelled case proves that a colour
    // picked and then given up is ignored.
    auto choose = [&](const QColor& c, bool ok) {
        prompts().dialog("dlgCouleur", [c, ok](QDialog& d) {
            static_cast<QColorDialog&>(d).setCurrentColor(c);
            ok ? d.accept() : d.reject();
        });
        QTest::mouseClick(&swatch, Qt::LeftButton);
    };
    choose(Qt::blue, false);
    EXPECT_FALSE(w.OptionsGeneralesModifiees) << "a cancelled chooser changes nothing";
    // Pure red is what the row holds: 0x0000FF has its red byte lowest.
    choose(QColor(255, 0, 0), true);
    EXPECT_FALSE(w.OptionsGeneralesModifiees) << "the same colour is no change";
    choose(QColor(0, 0, 255), true);
    EXPECT_TRUE(w.OptionsGeneralesModifiees);
    EXPECT_TRUE(w.EnregistreOptions());
    // Blue (0, 0, 255) goes into the third byte, 255 × 65536 = 0xFF0000. Written in the usual RGB
    // order it would have been 0x0000FF, the red that was there before.
    EXPECT_EQ(db.scalar(R"(SELECT "Couleur1A" FROM "Options")").toLong(), 0xFF0000) << "stored as 0x00BBGGRR";

    // A second window starts with its own unset flag, so the click on the repeat box is the one
    // thing that can set it.
    FenOptions w2;
    w2.show();
    w2.chkRepeterCouleur->click();
    EXPECT_TRUE(w2.OptionsGeneralesModifiees) << "the repeat box alone counts";
    EXPECT_EQ(prompts().pending(), 0);
}

#include "options/Install.h"
#include "services/CallOuts.h"
#include "services/Forms.h"

TEST_F(Options, ShowOpensAFreshWindowModallyAndUnloadsIt)
{
    options::installOptions([](const auto&) {});
    // The first run leaves the window on tab 3; the second must open on tab 0 again, which a
    // window kept from the first run would not do.
    for (int run = 0; run < 2; ++run) {
        prompts().dialog("FenOptions", [](QDialog& d) {
            auto& w = static_cast<FenOptions&>(d);
            EXPECT_EQ(w.SignetsOption->currentIndex(), 0);
            w.SignetsOption->setCurrentIndex(3);
            // Called while the window is open, from inside the modal Show below.
            EXPECT_TRUE(services::CallOuts::call(services::members::FenOptions::VoirGrilleOperateurs));
            w.close();
        });
        EXPECT_TRUE(services::CallOuts::call(services::members::FenOptions::Show));
        EXPECT_FALSE(services::Forms::isLoaded<FenOptions>());
    }
    EXPECT_EQ(prompts().pending(), 0);
    // The call-outs outlive the fixture, so those registered by installOptions are removed for the
    // tests that follow.
    services::CallOuts::clear();
}

#include "services/FenErreur.h"

TEST_F(Options, AFailedSaveKeepsTheWindowOpen)
{
    FenOptions w;
    w.show();
    w.chkLayoutGrid->click();
    // Deleted after the window has read it, so the save finds no row to update.
    db.exec(R"(DELETE FROM "Options")");
    prompts().answer(Answer::Yes, kQuestion);
    int reported = 0;
    // Twelve replies are more than the save should need. This test asks just for at least one
    // report, and the unused replies are cleared at the end.
    for (int i = 0; i < 12; ++i)
        prompts().dialog("FenErreur", [&reported](QDialog& d) {
            ++reported;
            static_cast<services::FenErreur&>(d).btnOK->click();   // Continuer
        });
    w.close();
    EXPECT_GT(reported, 0);
    EXPECT_TRUE(w.isVisible()) << "what was typed stays on screen";
    // The flag must survive the failed save, or the next close would drop the change without
    // asking.
    EXPECT_TRUE(w.OptionsGeneralesModifiees);
    EXPECT_EQ(db.scalar(R"(SELECT count(*) FROM "Options")").toLong(), 0) << "the row is never added";
    prompts().clear();
}

// The general options, the compaction setting and the colours are saved whole or
// not at all: a colour the row refuses leaves the rest as stored too.
TEST_F(Options, ASaveThatFailsOnTheColoursLeavesEveryOptionAsStored)
{
    // Comes before the window, which then opens with the grid box clear and button 1 checked; the
    // two clicks below are therefore real changes.
    coloursRefused();
    FenOptions w;
    w.chkLayoutGrid->click();
    w.optCompactage[0]->click();
    // Four replies for one expected report: the 3 left over prove it came once, and a repeated
    // report would find a reply and show as a lower count.
    for (int i = 0; i < 4; ++i)
        prompts().dialog("FenErreur", [](QDialog& d) { static_cast<services::FenErreur&>(d).btnOK->click(); });
    EXPECT_FALSE(w.EnregistreOptions());
    EXPECT_EQ(prompts().pending(), 3) << "reported once";
    prompts().clear();
    EXPECT_EQ(db.scalar(R"(SELECT "LayoutGrid" FROM "Options")").toLong(), 0);
    // The setting must still be "1", not the "10" of the button clicked, although it lives in a
    // file outside the database transaction.
    EXPECT_EQ(setting(), "1");
}

// Each failure of the save is reported once by the window, saying what was saved
// and what was not. "Réessayer" once the row can be written writes it once; a
// settings file that cannot be written leaves the row saved.
TEST_F(Options, AFailedSaveSaysWhatWasNotSavedAndRetryWritesItOnce)
{
    coloursRefused();
    FenOptions w;
    w.chkLayoutGrid->click();
    w.optCompactage[0]->click();
    int reports = 0;
    prompts().dialog("FenErreur", [&](QDialog& d) {
        ++reports;
        auto& e = static_cast<services::FenErreur&>(d);
        EXPECT_EQ(e.txtNomErreur->text(), "Erreur lors de l'écriture des options");
        EXPECT_EQ(e.txtDescriptionErreur->text(),
                  "Rien n'a été enregistré : ni les options, ni les couleurs, ni la fréquence du compactage.");
        // Read while the error is on screen: the row must already be back as stored at the moment
        // the message says so.
        EXPECT_EQ(db.scalar(R"(SELECT "LayoutGrid" FROM "Options")").toLong(), 0);
        // Removes the cause before pressing retry, so the same EnregistreOptions call goes on to
        // succeed and returns true.
        db.exec("DROP TRIGGER refuse");
        e.btnRetry->click();
    });
    EXPECT_TRUE(w.EnregistreOptions());
    EXPECT_EQ(reports, 1);
    EXPECT_NE(db.scalar(R"(SELECT "LayoutGrid" FROM "Options")").toLong(), 0);
    EXPECT_EQ(setting(), "10");

    // A plain file takes the name "folder", so no folder of that name can be made and registry.ini
    // cannot be created below it.
    QFile notAFolder(store.file("folder"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    Registry::useFile(store.file("folder/registry.ini"));
    // The first save left the box ticked, so this click clears it and the row must end at 0.
    w.chkLayoutGrid->click();
    prompts().dialog("FenErreur", [&](QDialog& d) {
        ++reports;
        auto& e = static_cast<services::FenErreur&>(d);
        EXPECT_EQ(e.txtDescriptionErreur->text(),
                  "Les options et les couleurs sont enregistrées dans la base de données, mais pas la fréquence du "
                  "compactage, que le registre n'a pas pu recevoir.");
        e.btnOK->click();   // Continuer
    });
    // Returns false although the row was written, because one part of the save is missing.
    EXPECT_FALSE(w.EnregistreOptions());
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(db.scalar(R"(SELECT "LayoutGrid" FROM "Options")").toLong(), 0) << "the row is saved";
}

#include "platform/grid/DataGrid.h"
#include <QLineEdit>

// The window sees Ctrl+E and Ctrl+U before its controls, a text box included.
TEST_F(Options, CtrlUAndCtrlEFromAnyControl)
{
    FenOptions w;
    w.show();
    w.activateWindow();
    int telephones = 0;
    // Stands in for the telephone window and counts how often Ctrl+E asks for it.
    services::CallOuts::set(services::members::FenTelephones::Show, [&](int) { ++telephones; });
    // One tab for each kind of control: the time field, the address grid and a text box.
    for (int tab : {0, 3, 8}) {
        SCOPED_TRACE(tab);
        w.SignetsOption->setCurrentIndex(tab);
        QWidget* focus = tab == 0 ? static_cast<QWidget*>(w.dtpDelaiRappel)
                                  : tab == 3 ? static_cast<QWidget*>(w.GrilleAdresses) : w.txtFTPServeur;
        focus->setFocus();
        prompts().dialog("FenSpecial", [](QDialog& d) { d.reject(); });
        QTest::keyClick(focus, Qt::Key_U, Qt::ControlModifier);
        EXPECT_EQ(prompts().pending(), 0);
        // The keys go where the window system sends them: to the control that has the focus.
        QApplication::setActiveWindow(&w);
        // The dialog may have taken the activation with it, so the focus is put back before the
        // second key.
        focus->setFocus();
        QWidget* keys = QApplication::focusWidget();
        // A compound control can hand the focus to an inner editor, so a child of the chosen
        // control is accepted too.
        ASSERT_TRUE(keys && (keys == focus || focus->isAncestorOf(keys)));
        QTest::keyClick(keys, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    }
    // One call for each of the three tabs; a control that kept Ctrl+E for itself would lower the
    // count.
    EXPECT_EQ(telephones, 3);
}

// The same on a real X server, where a text box takes Ctrl+U for itself (clear the line):
// the test program runs that test again under xcb.
TEST(OptionsUnderX, CtrlUAndCtrlEFromAnyControl)
{
    testsupport::expectPassesUnderX("Options.CtrlUAndCtrlEFromAnyControl");
}
