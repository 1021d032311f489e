/*
 * Drives the route and run editors through their own widgets, then reads the tables to see what
 * each save left behind. A test opens a window for a table with a create flag, and a lambda fills
 * it and clicks its buttons; the database is queried once the window has closed. Messages, errors
 * and nested windows are announced before the action that raises them. For a modification, the row
 * to edit is made current in the list's query before opening. The suites share the fixture's
 * database and the value handed back in services::ValeurAjoutCombo.
 */
#include "EditorFixture.h"

#include "platform/controls/DataCombo.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/TimePicker.h"
#include "reference_tables/FenAddCourse.h"
#include "reference_tables/FenAddRoute.h"
#include "reference_tables/SimpleCodeEditor.h"

#include <QCheckBox>
#include <QTest>
#include <QTextEdit>

using reference_tables::FenAddCourse;
using reference_tables::FenAddRoute;
using reference_tables::SimpleCodeEditor;
using testsupport::prompts;

namespace {

// Each test starts with exactly one vehicle, BUS, and one route, 01, that refers to it. The row
// counts and the queries without a WHERE clause below depend on this.
class Routes : public EditorTest {
protected:
    // The vehicle is inserted before the route, so the reference in Véhicule already has its row.
    void SetUp() override
    {
        EditorTest::SetUp();
        db.insert("MoyenTransports", {{"CodesMoyenTransport", "BUS"}, {"MoyenTransport", "Autobus"}});
        db.insert("Routes", {{"NuméroRoute", "01"}, {"NomRoute", "Nord"}, {"DescriptionRoute", "Ancienne"},
                             {"Véhicule", "BUS"}});
    }
    // Fills just the three fields that OK insists on. The description and column titles stay as
    // they opened, which lets a test see what an untouched field stores.
    static void fill(FenAddRoute& e, const QString& number)
    {
        e.AddRouteChampCode->setText(number);
        e.AddRouteChampNom->setText("Sud");
        e.AddRouteChampType->setBoundText("BUS");
    }
    // F2 in a combo opens the table's editor nested; `drive` fills and saves it.
    static void pressF2(QWidget* combo, const QString& window, std::function<void(SimpleCodeEditor&)> drive)
    {
        // The handler has to be in place before the key press, because the nested editor runs
        // within it. It holds its own copy of `drive`.
        prompts().dialog(window, [drive](QDialog& d) { drive(static_cast<SimpleCodeEditor&>(d)); });
        QTest::keyClick(combo, Qt::Key_F2);
        // Runs whatever the key press queued, so the caller checks the combo after the nested
        // editor is done.
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(Routes, ANewRouteStoresItsTitlesAsTypedAndANullDescription)
{
    open<FenAddRoute>("Routes", true, [&](FenAddRoute& e) {
        EXPECT_FALSE(e.chkAfficher->isChecked());
        fill(e, "02");
        e.AddRouteChampColonne[0]->setPlainText("Heure\nde départ");
        e.BAddRouteOK->click();
    });
    // Selected by number because route 01 from the set-up is in the table too.
    const auto r = db.select("SELECT * FROM \"Routes\" WHERE \"NuméroRoute\" = '02'");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.at(0, "Colonne1"), "Heure\nde départ");
    EXPECT_EQ(r.at(0, "Colonne2"), "");            // an empty title is an empty text
    // An untouched description gives Null where an untouched title gives an empty text, so code
    // reading this table has to expect both.
    EXPECT_TRUE(r.at(0, "DescriptionRoute").isNull());
    EXPECT_EQ(r.at(0, "Affiche"), 0);
    EXPECT_EQ(services::ValeurAjoutCombo.toString(), "02");
}

// OK checks number, name and vehicle in that order and stops at the first one missing. The same
// window goes through all three refusals, one more field being filled each time.
TEST_F(Routes, RequiredFieldsAndAVehicleTextThatIsNoRow)
{
    open<FenAddRoute>("Routes", true, [&](FenAddRoute& e) {
        expectMessage("Le champ 'Numéro' ne peut être vide!");
        e.BAddRouteOK->click();
        e.AddRouteChampCode->setText("03");
        expectMessage("Le champ 'Nom' ne peut être vide!");
        e.BAddRouteOK->click();
        e.AddRouteChampNom->setText("Est");
        // Text put in the edit part selects no row, so the combo has no code to save and the field
        // counts as empty although it shows a word.
        e.AddRouteChampType->setEditText("Trottinette");
        expectMessage("Le champ 'Véhicule' ne peut être vide!");
        e.BAddRouteOK->click();
        EXPECT_EQ(lastTitle(), "Petit oublie...");
        e.BAddRouteAnnuler->click();
    });
    // The single row is route 01 from the set-up.
    EXPECT_EQ(count("Routes"), 1);
}

TEST_F(Routes, AnEmptiedDescriptionIsStoredNull)
{
    // A modification loads the query's current row, so this comes before the window opens.
    makeCurrent("QueryRoutes", "NuméroRoute", "01");
    open<FenAddRoute>("Routes", false, [&](FenAddRoute& e) {
        EXPECT_EQ(e.AddRouteChampDescription->text(), "Ancienne");
        e.AddRouteChampDescription->clear();
        e.BAddRouteOK->click();
    });
    EXPECT_TRUE(db.scalar("SELECT \"DescriptionRoute\" FROM \"Routes\"").isNull());
}

TEST_F(Routes, F2InTheVehicleComboOfAModifiedRouteCreatesAVehicleAndStillModifiesTheRoute)
{
    makeCurrent("QueryRoutes", "NuméroRoute", "01");
    open<FenAddRoute>("Routes", false, [&](FenAddRoute& e) {
        pressF2(e.AddRouteChampType, "FenUsagersAddTransport", [](SimpleCodeEditor& t) {
            // The nested editor creates while the window under it modifies: each keeps its own
            // mode, which the check after the combo confirms for the route.
            EXPECT_TRUE(t.modeCreation());
            t.ChampCode->setText("TAX");
            t.ChampDescription->setText("Taxi");
            t.BOK->click();
        });
        EXPECT_EQ(e.AddRouteChampType->boundText(), "TAX");   // the combo selects the new code
        EXPECT_FALSE(e.modeCreation());
        e.BAddRouteOK->click();
    });
    // Still one row: OK updated route 01 instead of inserting another.
    EXPECT_EQ(count("Routes"), 1);
    EXPECT_EQ(db.scalar("SELECT \"Véhicule\" FROM \"Routes\"").toText(), "TAX");
    // The route is saved after the vehicle, so its code is the one left here and not "TAX".
    EXPECT_EQ(services::ValeurAjoutCombo.toString(), "01");
}

TEST_F(Routes, F2WithoutTheRightToCreateOptionsIsRefused)
{
    // Withdrawn before the window opens. No nested window is announced, as the key press must end
    // in a message alone.
    allow(services::Right::AccesOptionsCreer, false);
    open<FenAddRoute>("Routes", true, [&](FenAddRoute& e) {
        expectMessage("Accès refusé: Vous n'avez pas la permission!");
        QTest::keyClick(e.AddRouteChampType, Qt::Key_F2);
        QCoreApplication::processEvents();
        EXPECT_EQ(lastTitle(), "Accès de l'opérateur");
        e.BAddRouteAnnuler->click();
    });
    EXPECT_EQ(count("MoyenTransports"), 1);
}

TEST_F(Routes, ARouteWithRunsCannotBeRenumbered)
{
    // This run refers to route 01, and that reference is what makes the database refuse the new
    // number.
    db.insert("Courses", {{"CodeRoute", "01"}, {"CodeCourse", "AM"}, {"DescriptionCourse", "Matin"}});
    makeCurrent("QueryRoutes", "NuméroRoute", "01");
    open<FenAddRoute>("Routes", false, [&](FenAddRoute& e) {
        QString title, description;
        // Both strings are filled when the error appears, so they must be declared before OK is
        // clicked and outlive that click.
        expectError(title, description);
        e.AddRouteChampCode->setText("09");
        e.BAddRouteOK->click();
        EXPECT_EQ(title, "Problème lors de la mise à jour.");
        e.BAddRouteAnnuler->click();
    });
    EXPECT_EQ(db.scalar("SELECT \"NuméroRoute\" FROM \"Routes\"").toText(), "01");
}

namespace {

// Adds what runs need: route 02 without runs, and run AM on route 01 with a start hour but no end
// hour.
class Runs : public Routes {
protected:
    void SetUp() override
    {
        Routes::SetUp();
        db.insert("Routes", {{"NuméroRoute", "02"}, {"NomRoute", "Sud"}, {"Véhicule", "BUS"}});
        db.insert("Courses", {{"CodeRoute", "01"}, {"CodeCourse", "AM"}, {"DescriptionCourse", "Matin"},
                              {"HeureDebut", "07:00:00"}});
    }
    // Hides the Routes version of the same name, which takes a route window. The hours and the
    // automatic dispatch box are left alone.
    static void fill(FenAddCourse& e, const QString& route, const QString& code)
    {
        e.cmbRoute->setBoundText(route);
        e.txtCode->setText(code);
        e.txtDescription->setText("Course");
    }
    // Reads one column of one run, found by its route and code together. The column name is put
    // into the SQL text because an identifier cannot be bound; the two values are bound.
    db::Value hours(const QString& route, const QString& code, const char* column)
    {
        return db.scalar(QStringLiteral("SELECT \"%1\" FROM \"Courses\" WHERE \"CodeRoute\" = ? AND \"CodeCourse\" = ?")
                             .arg(QString::fromUtf8(column)),
                         {db::Value(route), db::Value(code)});
    }
};

} // namespace

// The cases build on one another without clean-up. AM exists on route 01, so 02/AM is free, 01/am
// is a duplicate despite its case, and 01/PM is free: one run at the start plus two saved makes
// three.
TEST_F(Runs, TheCodeIsUniqueWithinItsRouteOnly)
{
    struct Case { const char* route; const char* code; bool refused; };
    for (const Case& c : {Case{"02", "AM", false}, Case{"01", "am", true}, Case{"01", "PM", false}}) {
        SCOPED_TRACE(std::string(c.route) + c.code);
        open<FenAddCourse>("Courses", true, [&](FenAddCourse& e) {
            fill(e, c.route, c.code);
            if (c.refused) expectMessage("Ce code de Course existe déjà!");
            e.cmdOK->click();
            // A refused save leaves the window open, so it has to be cancelled before the next
            // case.
            if (c.refused) e.cmdAnnuler->click();
        });
    }
    EXPECT_EQ(count("Courses"), 3);
}

TEST_F(Runs, HoursAreStoredOnlyUnderAutomaticDispatch)
{
    struct Case { bool automatic; QTime start, end; QVariant storedStart, storedEnd; };
    const QList<Case> cases = {
        {false, QTime(8, 0), QTime(9, 0), QVariant(), QVariant()},
        {true, QTime(0, 0), QTime(0, 0), "00:00:00", "00:00:00"},       // ticked, pickers untouched
        {true, QTime(17, 30), QTime(9, 15), "17:30:00", "09:15:00"},    // a start after the end is kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.toString().toStdString());
        // Frees the key 02/X that the preceding case saved.
        db.exec("DELETE FROM \"Courses\" WHERE \"CodeCourse\" = 'X'");
        open<FenAddCourse>("Courses", true, [&](FenAddCourse& e) {
            fill(e, "02", "X");
            EXPECT_FALSE(e.dtpHeureDebut->isEnabled());
            if (c.automatic) e.chkAutoRep->click();
            EXPECT_EQ(e.dtpHeureDebut->isEnabled(), c.automatic);
            EXPECT_EQ(e.lblHeureFin->isEnabled(), c.automatic);
            // The hours are set even when the pickers are disabled. The first case sets 08:00 and
            // 09:00 and still stores Null, which shows that the box decides and not the pickers'
            // content.
            e.dtpHeureDebut->setValue(c.start);
            e.dtpHeureFin->setValue(c.end);
            e.cmdOK->click();
        });
        // Null and an empty text both read as "" in the two checks that follow, so Null is tested
        // separately.
        EXPECT_EQ(hours("02", "X", "HeureDebut").isNull(), !c.automatic);
        EXPECT_EQ(hours("02", "X", "HeureDebut").toText(), c.storedStart.toString());
        EXPECT_EQ(hours("02", "X", "HeureFin").toText(), c.storedEnd.toString());
    }
}

// Run AM has a start hour and no end, which is enough to open with the box ticked. Saving then
// writes the midnight shown in the end picker, so a Null end becomes "00:00:00".
TEST_F(Runs, AStartWithoutEndLoadsTickedWithMidnightAndTheListStandsOnTheSavedRun)
{
    makeCurrent("QueryCourses", {{"CodeRoute", "01"}, {"CodeCourse", "AM"}});
    open<FenAddCourse>("Courses", false, [&](FenAddCourse& e) {
        EXPECT_TRUE(e.chkAutoRep->isChecked());
        EXPECT_EQ(e.dtpHeureDebut->time(), QTime(7, 0));
        EXPECT_EQ(e.dtpHeureFin->time(), QTime(0, 0));
        e.cmbRoute->setBoundText("02");   // moved to another route where the code is free
        e.cmdOK->click();
    });
    EXPECT_EQ(hours("02", "AM", "HeureFin").toText(), "00:00:00");
    // The run's key changed from 01/AM to 02/AM, so the list has to find its row again by the new
    // key.
    db::Recordset& runs = db.data().Recordsets("QueryCourses");
    EXPECT_EQ(runs.value("CodeRoute").toText(), "02");
    EXPECT_EQ(runs.value("CodeCourse").toText(), "AM");
}

TEST_F(Runs, ARouteTextThatIsNoRouteIsRefused)
{
    open<FenAddCourse>("Courses", true, [&](FenAddCourse& e) {
        // The empty code leaves the combo without a selected route before the free text goes in.
        fill(e, "", "Y");
        e.cmbRoute->setEditText("99-Nulle part");
        expectMessage("Le champ 'Route' ne peut être vide!");
        e.cmdOK->click();
        EXPECT_EQ(lastTitle(), "Petit oubli...");
        e.cmdAnnuler->click();
    });
}

TEST_F(Runs, F2InTheRouteComboCreatesARouteSelectedThereAndTheRunKeepsItsMode)
{
    makeCurrent("QueryCourses", {{"CodeRoute", "01"}, {"CodeCourse", "AM"}});
    open<FenAddCourse>("Courses", false, [&](FenAddCourse& e) {
        // Announced directly because pressF2 casts the nested window to SimpleCodeEditor, and this
        // one is a FenAddRoute.
        prompts().dialog("FenAddRoute", [](QDialog& d) {
            auto& r = static_cast<FenAddRoute&>(d);
            r.AddRouteChampCode->setText("03");
            r.AddRouteChampNom->setText("Ouest");
            r.AddRouteChampType->setBoundText("BUS");
            r.BAddRouteOK->click();
        });
        QTest::keyClick(e.cmbRoute, Qt::Key_F2);
        QCoreApplication::processEvents();
        EXPECT_EQ(e.cmbRoute->boundText(), "03");
        e.cmdOK->click();
    });
    // One run on route 03: the modified run moved there and no second one was created.
    EXPECT_EQ(count("Courses"), 1);
    EXPECT_EQ(db.scalar("SELECT \"CodeRoute\" FROM \"Courses\"").toText(), "03");
    EXPECT_EQ(services::ValeurAjoutCombo.toString(), "AM");
}
