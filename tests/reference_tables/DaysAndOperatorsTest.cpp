/*
 * Drives the holiday, weekday and operator editors through their own widgets, then reads back the
 * rows they wrote. A test seeds rows, picks the current one with `makeCurrent` if the editor is to
 * modify, and passes `open` a drive; `open` returns once the window is closed, so the checks after
 * it see the saved state. `Holidays` and `WeekdaySets` are aliases of the plain fixture that only
 * give the tests their suite names, while `Operators` adds two seeded accounts and password
 * helpers.
 */
#include "EditorFixture.h"

#include "data/NewDatabase.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/TextBox.h"
#include "platform/db/Clock.h"
#include "reference_tables/FenAddJours.h"
#include "reference_tables/FenUsagersAddEtabl.h"
#include "reference_tables/FenUsagersAddJour.h"
#include "reference_tables/FenUsagersAddOp.h"
#include "shell/LoginCheck.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>

using reference_tables::FenAddJours;
using reference_tables::FenUsagersAddJour;
using reference_tables::FenUsagersAddOp;
using services::Right;

namespace {

using Holidays = EditorTest;
using WeekdaySets = EditorTest;

} // namespace

TEST_F(Holidays, TheDateIsTheKeyAndANewHolidayStartsToday)
{
    // Fixing the clock makes the default date predictable, and picks a day that differs from the
    // seeded holiday of 1 January.
    db::Clock::set(QDateTime(QDate(2026, 12, 25), QTime(9, 0)));
    db.insert("JoursFériés", {{"JournéeFériée", "2026-01-01"}, {"NomJournéeFériée", "Jour de l'An"}});
    open<FenUsagersAddJour>("JoursFériés", true, [&](FenUsagersAddJour& e) {
        EXPECT_EQ(e.UsagersAddJourChampDate->date(), QDate(2026, 12, 25));
        expectMessage("Le champ 'Nom du jour férié' ne peut être vide!");
        e.BUsagersAddJourOK->click();
        e.UsagersAddJourChampDescription->setText("Noël");
        // Takes the seeded row's date, so with the name now filled only the duplicate key can
        // cause the refusal.
        e.UsagersAddJourChampDate->setValue(QDate(2026, 1, 1));
        expectMessage("Cette date de jour férié existe déjà!");
        e.BUsagersAddJourOK->click();
        EXPECT_EQ(lastTitle(), "Mauvaise Entrée");
        e.UsagersAddJourChampDate->setValue(QDate(2026, 12, 25));
        e.BUsagersAddJourOK->click();
    });
    // `open` empties `ValeurAjoutCombo` before it creates the window, so this date can only have
    // been put there by the save.
    EXPECT_EQ(services::ValeurAjoutCombo.toDate(), QDate(2026, 12, 25));
    // The drive never touched the open-transport box, and the new row still stores 0.
    EXPECT_EQ(db.scalar("SELECT \"TransportOuvert?\" FROM \"JoursFériés\" WHERE \"JournéeFériée\" = '2026-12-25'")
                  .toVariant(), 0);
}

TEST_F(Holidays, AHolidayKeepsOrMovesItsDate)
{
    struct Case { QDate picked; bool refused; };
    // The row being edited is 1 July. Keeping that date must not count as a duplicate of itself, 1
    // January belongs to the other row and is refused, and 2 July is free, so the key moves.
    for (const Case& c : {Case{{2026, 7, 1}, false}, Case{{2026, 1, 1}, true}, Case{{2026, 7, 2}, false}}) {
        SCOPED_TRACE(c.picked.toString().toStdString());
        db.exec("DELETE FROM \"JoursFériés\"");
        db.insert("JoursFériés", {{"JournéeFériée", "2026-01-01"}, {"NomJournéeFériée", "Jour de l'An"}});
        db.insert("JoursFériés", {{"JournéeFériée", "2026-07-01"}, {"NomJournéeFériée", "Fête"}});
        makeCurrent("QueryJoursFeries", "JournéeFériée", db::Value(QDate(2026, 7, 1)));
        open<FenUsagersAddJour>("JoursFériés", false, [&](FenUsagersAddJour& e) {
            e.UsagersAddJourChampDate->setValue(c.picked);
            e.UsagersAddJourChampOuvert->setChecked(true);
            if (c.refused) expectMessage("Cette date de jour férié existe déjà!");
            e.BUsagersAddJourOK->click();
            if (c.refused) e.BUsagersAddJourAnnuler->click();
        });
        // The ticked box marks the row this editor saved. In the refused case 1 January does
        // exist, but its seeded row was never given the mark, so the count is 0.
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM \"JoursFériés\" WHERE \"JournéeFériée\" = ? AND \"TransportOuvert?\" = 1",
                            {db::Value(c.picked)}).toLong(), c.refused ? 0 : 1);
        // Still two rows, because moving the date changes the row's key instead of adding a
        // holiday beside it.
        EXPECT_EQ(count("JoursFériés"), 2);
    }
}

TEST_F(WeekdaySets, ThePatternIsWrittenFromTheBoxesSundayFirst)
{
    struct Case { QList<int> ticked; const char* stored; };
    // Position 0 is Sunday, so ticking 0 and 3 (Sunday and Wednesday) gives O at the first and
    // fourth places: ONNONNN. With nothing ticked the pattern is seven N, not an empty text.
    const QList<Case> cases = {{{0, 3}, "ONNONNN"}, {{0, 1, 2, 3, 4, 5, 6}, "OOOOOOO"}, {{}, "NNNNNNN"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Leaves one row per case, which lets the query below do without a WHERE.
        db.exec("DELETE FROM \"JourSemaine\"");
        open<FenAddJours>("JourSemaine", true, [&](FenAddJours& e) {
            e.AddJourChampCode->setText("S");
            e.AddJourChampDescription->setText("Jours");
            for (int i : c.ticked) e.OCreer2Jour[i]->setChecked(true);
            e.BAddJourOK->click();
        });
        // The `Description` column holds the pattern, not the "Jours" typed into the description
        // box.
        EXPECT_EQ(db.scalar("SELECT \"Description\" FROM \"JourSemaine\"").toText(), c.stored);
    }
}

// Each day box of both weekday editors is named for its day, as a screen reader says it.
TEST_F(WeekdaySets, EachDayBoxCarriesItsDaysName)
{
    const QStringList days = {"Dimanche", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"};
    // Asks the accessibility interface instead of the box's own text, so the check covers the name
    // that assistive tools receive.
    const auto names = [](const QList<QCheckBox*>& boxes) {
        QStringList out;
        for (QCheckBox* box : boxes) out << QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name);
        return out;
    };
    open<FenAddJours>("JourSemaine", true, [&](FenAddJours& e) {
        EXPECT_EQ(names(e.OCreer2Jour), days);
        e.BAddJourAnnuler->click();
    });
    open<reference_tables::FenUsagersAddEtabl>("Etablissements", true, [&](reference_tables::FenUsagersAddEtabl& e) {
        EXPECT_EQ(names(e.OCreer2Jour), days);
        e.BUsagersAddEtablAnnuler->click();
    });
}

TEST_F(WeekdaySets, ALowerCaseOIsNoDayAndIsSavedBackAsN)
{
    // Capital O stands at positions 1, 3 and 5 (Monday, Wednesday, Friday); the small o at
    // position 2 is the Tuesday under test.
    db.insert("JourSemaine", {{"CodeJour", "ZLM"}, {"NomJour", "Lun-Mer-Ven"}, {"Description", "NOoONON"}});
    db.insert("JourSemaine", {{"CodeJour", "ZTO"}, {"NomJour", "Tous"}, {"Description", "OOOOOOO"}});
    makeCurrent("QueryJourSemaine", "CodeJour", "ZLM");
    open<FenAddJours>("JourSemaine", false, [&](FenAddJours& e) {
        EXPECT_FALSE(e.OCreer2Jour[2]->isChecked());
        // Differs from the other row's ZTO only in letter case, and is still refused as a
        // duplicate.
        e.AddJourChampCode->setText("zto");
        expectMessage("Ce code de jour de semaine existe déjà!");
        e.BAddJourOK->click();
        // The row's own code, typed again, is not a duplicate of itself.
        e.AddJourChampCode->setText("ZLM");
        e.BAddJourOK->click();
    });
    // No day box was touched, yet saving rewrites the whole pattern from the boxes: the unticked
    // Tuesday turns the small o into N.
    EXPECT_EQ(db.scalar("SELECT \"Description\" FROM \"JourSemaine\" WHERE \"CodeJour\" = 'ZLM'").toText(), "NONONON");
}

namespace {

// Seeds ADM, the only row with the right to manage operators, and BOB without it. The base set-up
// logs ADM into the session with every right, so tests start as a manager unless they call `logIn`
// again. The last-manager test depends on ADM being the only holder.
class Operators : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        addOperator("ADM", "Sésame", true);
        addOperator("BOB", "bob", false);
    }
    void addOperator(const QString& code, const QString& password, bool manager)
    {
        // The password is stored hashed, the form `logsIn` checks against. Both operators get
        // `AccesUsagers`, which gives BOB a right that a later save could lose.
        db.insert("Operateurs", {{"CodeOp", code}, {"NomOp", code}, {"Password", data::hashPassword(password)},
                                 {"AccesUsagers", true}, {"AccesModifierOperateur", manager}});
    }
    db::Value column(const QString& code, const QString& name)
    {
        // A column name cannot be bound as a parameter, so it is put into the SQL text; the
        // operator code is bound.
        return db.scalar(QStringLiteral("SELECT \"%1\" FROM \"Operateurs\" WHERE \"CodeOp\" = ?").arg(name), {db::Value(code)});
    }
    void edit(const QString& code, std::function<void(FenUsagersAddOp&)> drive)
    {
        makeCurrent("QueryOptionsOperateurs", "CodeOp", db::Value(code));
        open<FenUsagersAddOp>("Operateurs", false, std::move(drive));
    }
    // Whether the login takes this password for this operator.
    bool logsIn(const QString& code, const QString& typed)
    {
        return shell::motDePasseValide(column(code, "Password").toVariant(), typed);
    }
};

} // namespace

TEST_F(Operators, ANewPasswordIsConfirmedInAnyCaseAndStoredOnlyAsItsHash)
{
    open<FenUsagersAddOp>("Operateurs", true, [&](FenUsagersAddOp& e) {
        e.CAddOpCode->setText("NEW");
        e.CAddOpNom->setText("Nouvelle");
        expectMessage("Le champ 'Mot de passe' ne peut être vide!");
        e.BAddOpOK->click();
        EXPECT_EQ(lastTitle(), "Petit oubli...");
        // An unusual phrase, so that finding it in the database files further down could not be a
        // coincidence.
        e.CAddOpPassword->setText("Motdepasse-Unique");
        expectMessage("Le champ 'Confirmation' ne peut être vide!");
        e.BAddOpOK->click();
        e.CAddOpPassword2->setText("autre");
        expectMessage("Confirmation de mot de passe invalide!");
        e.BAddOpOK->click();
        EXPECT_EQ(lastTitle(), "Petite erreur...");
        // The confirmation differs from the password only in case and is accepted.
        e.CAddOpPassword2->setText("MOTDEPASSE-UNIQUE");
        e.CAccesImprimer->setChecked(true);
        e.BAddOpOK->click();
    });
    EXPECT_EQ(services::ValeurAjoutCombo.toString(), "NEW");
    EXPECT_TRUE(logsIn("NEW", "motdepasse-unique"));
    EXPECT_FALSE(logsIn("NEW", "autre"));
    EXPECT_EQ(column("NEW", "AccesImprimer").toVariant(), 1);
    // Closes the database before its files are opened and read as raw bytes.
    db.data().VelmoranJet4().close();
    // Looks through every file in the folder, so a side file left next to the database is covered
    // as well.
    for (const QString& file : QDir(db.folder()).entryList(QDir::Files)) {
        QFile f(db.folder() + u'/' + file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Upper-casing the bytes lets one search find both spellings typed above, the mixed-case
        // password and its capital confirmation.
        EXPECT_FALSE(f.readAll().toUpper().contains("MOTDEPASSE-UNIQUE")) << file.toStdString();
    }
}

TEST_F(Operators, PasswordBoxesOpenEmptyAndAnEmptyPasswordKeepsTheStoredOne)
{
    const db::Value before = column("BOB", "Password");
    edit("BOB", [&](FenUsagersAddOp& e) {
        EXPECT_EQ(e.CAddOpPassword->text(), "");
        EXPECT_EQ(e.CAddOpPassword2->text(), "");
        e.CAddOpNom->setText("Robert");
        e.BAddOpOK->click();   // no confirmation asked
    });
    EXPECT_EQ(column("BOB", "NomOp").toText(), "Robert");
    // The stored value is compared whole, so hashing the empty box over it would show up here.
    EXPECT_EQ(column("BOB", "Password"), before);
}

TEST_F(Operators, AChangedPasswordLogsInInAnyLetterCase)
{
    edit("BOB", [&](FenUsagersAddOp& e) {
        e.CAddOpPassword->setText("Nouveau");
        e.CAddOpPassword2->setText("nouveau");
        e.BAddOpOK->click();
    });
    EXPECT_TRUE(logsIn("BOB", "NOUVEAU"));
    // The old password must stop working, which shows that the new hash replaced it.
    EXPECT_FALSE(logsIn("BOB", "bob"));
}

TEST_F(Operators, WithoutTheRightOnlyOnesOwnRowIsSavedAndItsRightsStay)
{
    // Only the session loses its rights here; BOB's row still has `AccesUsagers`. The last check
    // on BOB's session relies on that difference.
    logIn("BOB", false);
    edit("BOB", [&](FenUsagersAddOp& e) {
        EXPECT_FALSE(e.FrameOpAcces->isEnabled());
        e.CAccesOperateur->setChecked(true);   // a disabled frame is no protection of its own
        // Both boxes are set to the opposite of what the row holds, so the 0 and 1 read back below
        // show that the save left the rights alone.
        e.CAccesUsagers->setChecked(false);
        e.CAddOpCode->setText("BOO");
        e.BAddOpOK->click();
    });
    EXPECT_EQ(column("BOO", "AccesModifierOperateur").toVariant(), 0);
    EXPECT_EQ(column("BOO", "AccesUsagers").toVariant(), 1);
    // The session follows the renamed row at once.
    EXPECT_EQ(services::currentOperator().CodeOp, "BOO");
    // `logIn` gave this session no rights at all, so the right can only come from reading the
    // saved row again.
    EXPECT_TRUE(services::currentOperator().allows(Right::AccesUsagers));

    // The same session now opens another operator's row, where even a change of name is refused.
    edit("ADM", [&](FenUsagersAddOp& e) {
        e.CAddOpNom->setText("Pirate");
        expectMessage("Accès refusé: Vous n'avez pas la permission!");
        e.BAddOpOK->click();
        EXPECT_EQ(lastTitle(), "Accès de l'opérateur");
        e.BAddOpAnnuler->click();
    });
    EXPECT_EQ(column("ADM", "NomOp").toText(), "ADM");
}

TEST_F(Operators, TheLastManagerKeepsOperatorManagement)
{
    EXPECT_TRUE(services::isLastOperatorManager(db.connection(), "ADM"));
    // BOB does not hold the right, so he cannot be its last holder.
    EXPECT_FALSE(services::isLastOperatorManager(db.connection(), "BOB"));
    edit("ADM", [&](FenUsagersAddOp& e) {
        e.CAccesOperateur->setChecked(false);
        // The expected text only has to be contained in the message, so a fragment is enough.
        expectMessage("dernier à détenir la gestion des opérateurs");
        e.BAddOpOK->click();
        e.BAddOpAnnuler->click();
    });
    EXPECT_EQ(column("ADM", "AccesModifierOperateur").toVariant(), 1);

    // Adds a second manager directly in the table; the same change that was just refused now goes
    // through.
    db.exec("UPDATE \"Operateurs\" SET \"AccesModifierOperateur\" = 1 WHERE \"CodeOp\" = 'BOB'");
    edit("ADM", [&](FenUsagersAddOp& e) {
        e.CAccesOperateur->setChecked(false);
        e.BAddOpOK->click();
    });
    EXPECT_EQ(column("ADM", "AccesModifierOperateur").toVariant(), 0);
    EXPECT_FALSE(services::currentOperator().allows(Right::AccesModifierOperateur));   // read again
}

// Tab leaves the holiday's date picker for the name, the switch and the buttons, and comes
// back round to the date, with real keys under a window manager as offscreen.
TEST_F(Holidays, TabLeavesTheDatePickerAndComesRound)
{
    std::string walked;
    // The starting field is listed last, so the walk has to close the loop and not merely leave
    // the picker.
    const QStringList stops = {"UsagersAddJourChampDescription", "UsagersAddJourChampOuvert", "BUsagersAddJourOK",
                               "BUsagersAddJourAnnuler", "UsagersAddJourChampDate"};
    open<FenUsagersAddJour>("JoursFériés", true, [&](FenUsagersAddJour& e) {
        walked = testsupport::tabWalkFrom(*e.UsagersAddJourChampDate, stops);
        e.BUsagersAddJourAnnuler->click();
    });
    EXPECT_EQ(walked, stops.join(u' ').toStdString());
}

// Runs the test above again under X. The string is its suite and test name, so renaming that test
// means changing it here too.
TEST(HolidaysUnderX, TabLeavesTheDatePickerAndComesRound)
{
    testsupport::expectPassesUnderX("Holidays.TabLeavesTheDatePickerAndComesRound");
}
