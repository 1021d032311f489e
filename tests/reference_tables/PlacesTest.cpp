/*
 * Drives the sector, municipality and establishment editors, covering required fields, the
 * optional dispatch route, open-day patterns and the keyboard. `Places` seeds one route and one
 * municipality for the combos to bind to, and `Establishments` builds on it with `fill`, which
 * completes a form so that a test can spoil a single field. Most tests act inside the drive given
 * to `open` and check the tables once the window has closed. Tests that follow the keyboard focus
 * first wait for the window to become active, and some are run a second time under X.
 */
#include "EditorFixture.h"

#include "platform/controls/DataCombo.h"
#include "platform/controls/MaskEdit.h"
#include "platform/controls/TextBox.h"
#include "reference_tables/FenAddSecteur.h"
#include "reference_tables/FenUsagersAddEtabl.h"
#include "reference_tables/FenUsagersAddMuni.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QTest>

using reference_tables::FenAddSecteur;
using reference_tables::FenUsagersAddEtabl;
using reference_tables::FenUsagersAddMuni;
using testsupport::prompts;

namespace {

// The seeded municipality QC is also why the municipality tests count from one row, not zero.
class Places : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        db.insert("Routes", {{"NuméroRoute", "01"}, {"NomRoute", "Nord"}});
        db.insert("Municipalités", {{"CodeMunicipal", "QC"}, {"Municipalité", "Québec"}, {"NomPostal", "Québec"}});
    }
};

} // namespace

TEST_F(Places, TheDispatchRouteIsStoredOnlyWhileAutoRepartitionIsTicked)
{
    struct Case { bool tick, untick; QVariant stored; };
    // Never ticked stores null, ticked stores 01, and ticked then unticked stores null again
    // although the route is still shown.
    for (const Case& c : {Case{false, false, QVariant()}, Case{true, false, "01"}, Case{true, true, QVariant()}}) {
        // Numbers the cases 0, 1 and 3: the tick counts 1 and the untick 2.
        SCOPED_TRACE(c.tick + 2 * c.untick);
        db.exec("DELETE FROM \"Secteurs\"");
        open<FenAddSecteur>("Secteurs", true, [&](FenAddSecteur& e) {
            e.txtCode->setText("S1");
            e.txtDescription->setText("Centre");
            EXPECT_FALSE(e.cmbRoute->isEnabled());
            if (c.tick) e.chkAutoRep->click();
            // The route is bound even when the combo is disabled, so a null in the table comes
            // from the unticked box and not from an empty combo.
            e.cmbRoute->setBoundText("01");
            if (c.untick) e.chkAutoRep->click();
            EXPECT_EQ(e.lblRoute->isEnabled(), c.tick && !c.untick);
            EXPECT_EQ(e.cmbRoute->boundText(), "01");   // the route stays shown
            e.cmdOK->click();
        });
        EXPECT_EQ(db.scalar("SELECT \"NoRoute\" FROM \"Secteurs\"").toVariant(), c.stored);
    }
}

TEST_F(Places, TickedWithoutARouteIsRefused)
{
    open<FenUsagersAddMuni>("Municipalités", true, [&](FenUsagersAddMuni& e) {
        e.UsagersAddMuniChampCode->setText("LV");
        e.UsagersAddMuniChampDescription->setText("Lévis");
        e.UsagersAddMuniChampNomPostal->setText("Lévis");
        // The other fields are filled, so the ticked box without a route is the only reason left
        // to refuse.
        e.chkAutoRep->click();
        expectMessage("Le champ 'Route' ne peut être vide!");
        e.BUsagersAddMuniOK->click();
        EXPECT_EQ(lastTitle(), "Petit oubli...");
        e.BUsagersAddMuniAnnuler->click();
    });
    // Only the seeded QC row is there; the refused one was not written.
    EXPECT_EQ(count("Municipalités"), 1);
}

// Fills one field after each refusal, so the sequence of messages shows the order of the checks.
// The postal name is asked for before the description.
TEST_F(Places, MunicipalityFieldsAreRequiredCodeThenPostalNameThenName)
{
    open<FenUsagersAddMuni>("Municipalités", true, [&](FenUsagersAddMuni& e) {
        expectMessage("Le champ 'Code' ne peut être vide!");
        e.BUsagersAddMuniOK->click();
        e.UsagersAddMuniChampCode->setText("LV");
        expectMessage("Le champ 'Nom postal' ne peut être vide!");
        e.BUsagersAddMuniOK->click();
        e.UsagersAddMuniChampNomPostal->setText("Lévis");
        expectMessage("Le champ 'Description' ne peut être vide!");
        e.BUsagersAddMuniOK->click();
        e.UsagersAddMuniChampDescription->setText("Lévis");
        e.BUsagersAddMuniOK->click();
    });
    // The out-of-territory box was never touched and is stored as 0.
    EXPECT_EQ(db.scalar("SELECT \"HorsTerritoire?\" FROM \"Municipalités\" WHERE \"CodeMunicipal\" = 'LV'").toVariant(),
              0);
}

namespace {

class Establishments : public Places {
protected:
    // Leaves the form complete and savable. The municipality must exist, and QC comes from the
    // `Places` set-up.
    static void fill(FenUsagersAddEtabl& e)
    {
        e.UsagersAddEtablChampCode->setText("HDQ");
        e.UsagersAddEtablChampDescription->setText("Hôtel-Dieu");
        e.UsagersAddEtablChampRue->setText("rue Charlevoix");
        e.UsagersAddEtablChampMuni->setBoundText("QC");
        e.UsagersAddEtablChampCodePostal->setText("G1R 2J6");
    }
};

} // namespace

TEST_F(Establishments, TheOpenDaysRoundTripThroughTheirPattern)
{
    // `stored` is seeded in the table, `shown` is what the boxes display on opening, and `saved`
    // is what an unchanged save writes back.
    struct Case { QVariant stored; const char* shown; const char* saved; };
    const QList<Case> cases = {
        {"NOOOOON", "NOOOOON", "NOOOOON"},
        {QVariant(), "NNNNNNN", "NNNNNNN"},
        {"OoO", "ONONNNN", "ONONNNN"},    // a lower-case "o" and missing days are not ticked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        db.exec("DELETE FROM \"Etablissements\"");
        db.insert("Etablissements", {{"CodeEtablissement", "HDQ"}, {"Etablissement", "Hôtel-Dieu"}, {"Rue", "Charlevoix"},
                                     {"Municipalité", "QC"}, {"CodePostal", "G1R 2J6"}, {"JoursOuvrables", c.stored}});
        makeCurrent("QueryEtablissements", "CodeEtablissement", "HDQ");
        open<FenUsagersAddEtabl>("Etablissements", false, [&](FenUsagersAddEtabl& e) {
            QString shown;
            // Rebuilds the pattern from the boxes in list order, so it compares directly with the
            // stored form.
            for (QCheckBox* box : e.OCreer2Jour) shown += box->isChecked() ? u'O' : u'N';
            EXPECT_EQ(shown, c.shown);
            EXPECT_EQ(e.UsagersAddEtablChampCodePostal->maskedText(), "G1R 2J6");
            // Nothing was edited, but saving still writes a full seven-letter pattern: a null
            // becomes NNNNNNN.
            e.BUsagersAddEtablOK->click();
        });
        EXPECT_EQ(db.scalar("SELECT \"JoursOuvrables\" FROM \"Etablissements\"").toText(), c.saved);
    }
}

TEST_F(Establishments, AnUnfilledPostalCodeIsNoPostalCode)
{
    // An empty code and one cut off after five characters get the same refusal as a missing one.
    for (const char* typed : {"", "G1R 2"}) {
        SCOPED_TRACE(typed);
        open<FenUsagersAddEtabl>("Etablissements", true, [&](FenUsagersAddEtabl& e) {
            fill(e);
            // Removes the complete code that `fill` entered.
            e.UsagersAddEtablChampCodePostal->clear();
            e.UsagersAddEtablChampCodePostal->setText(QString::fromUtf8(typed));
            expectMessage("Le champ 'Code Postal' ne peut être vide!");
            e.BUsagersAddEtablOK->click();
            EXPECT_EQ(lastTitle(), "Petit oublie...");
            e.BUsagersAddEtablAnnuler->click();
        });
    }
    EXPECT_EQ(count("Etablissements"), 0);
}

// The refusal hands the postal code the keyboard: the operator types the code on.
TEST_F(Establishments, AfterARefusedPostalCodeWhatIsTypedGoesIntoIt)
{
    open<FenUsagersAddEtabl>("Etablissements", true, [&](FenUsagersAddEtabl& e) {
        e.show();
        e.activateWindow();
        // Keyboard focus exists only in an active window, so the drive waits for that before
        // relying on it. If the assertion fails it leaves just this lambda, and `open` then closes
        // the window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
        fill(e);
        e.UsagersAddEtablChampCodePostal->setText("G1R");
        expectMessage("Le champ 'Code Postal' ne peut être vide!");
        e.BUsagersAddEtablOK->click();
        // Asks the application who has the focus and types into that widget, so the keys land
        // where an operator's would.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_EQ(focus, e.UsagersAddEtablChampCodePostal);
        // The space is not typed: G1R followed by 2J6 is stored as G1R 2J6.
        QTest::keyClicks(focus, "2J6");
        e.BUsagersAddEtablOK->click();
    });
    EXPECT_EQ(db.scalar("SELECT \"CodePostal\" FROM \"Etablissements\"").toText(), "G1R 2J6");
}

// Code, name and street typed, then Enter: the missing municipality is told
// first, and its list drops down only once the message is answered, so the key
// that answers the message chooses no municipality.
TEST_F(Establishments, AMissingMunicipalityIsToldBeforeItsListDropsDown)
{
    open<FenUsagersAddEtabl>("Etablissements", true, [&](FenUsagersAddEtabl& e) {
        e.activateWindow();
        QApplication::setActiveWindow(&e);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
        // Gives a box the focus as Tab would, then sends the keys to the window, not to the box,
        // so they follow the normal path to whatever has the focus. Each character goes as one
        // Latin-1 byte, so the texts here stay unaccented.
        const auto type = [](QWidget* box, const QString& text) {
            box->setFocus(Qt::TabFocusReason);
            for (QChar c : text) QTest::keyClick(QGuiApplication::focusWindow(), c.toLatin1());
        };
        type(e.UsagersAddEtablChampCode, "HDQ");
        type(e.UsagersAddEtablChampDescription, "Hotel-Dieu");
        type(e.UsagersAddEtablChampRue, "rue Charlevoix");
        controls::DataCombo* muni = e.UsagersAddEtablChampMuni;
        // Holds -1 until the municipality first gets the focus, then the number of prompts asked
        // by that moment; later focus changes do not overwrite it.
        qsizetype askedWhenEntered = -1;
        const QObject watching;   // the watch ends with this drive
        QObject::connect(muni, &controls::CodeComboBox::gotFocus, &watching, [&] {
            if (askedWhenEntered < 0) askedWhenEntered = prompts().asked().size();
        });
        expectMessage("Le champ 'Municipalité' ne peut être vide!");
        const qsizetype askedBefore = prompts().asked().size();
        // Enter goes to the window, with no button clicked, as when the operator presses it from
        // the street field.
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
        // The list opens some time after the message is answered, so the test polls for up to five
        // seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return muni->view()->isVisible(); }, 5000)) << "the list drops down";
        // With n prompts asked before Enter, the count on entry must be n + 1. A value of n would
        // mean the combo took the focus before the message was raised.
        EXPECT_EQ(askedWhenEntered, askedBefore + 1) << "the municipality took the keyboard only after the message";
        EXPECT_EQ(muni->boundText(), "");
        // Puts the list away before the window under it is cancelled.
        muni->hidePopup();
        e.BUsagersAddEtablAnnuler->click();
    });
    EXPECT_EQ(count("Etablissements"), 0);
}

// Repeats the test above under X, found by its full name.
TEST(EstablishmentsUnderX, AMissingMunicipalityIsToldBeforeItsListDropsDown)
{
    testsupport::expectPassesUnderX("Establishments.AMissingMunicipalityIsToldBeforeItsListDropsDown");
}

TEST_F(Establishments, F2InTheMunicipalityComboOfAModifiedEstablishmentKeepsTheModification)
{
    // `JoursOuvrables` and `NoCivile` are left out on purpose; the end of the test looks at what
    // the save makes of each.
    db.insert("Etablissements", {{"CodeEtablissement", "HDQ"}, {"Etablissement", "Hôtel-Dieu"}, {"Rue", "Charlevoix"},
                                 {"Municipalité", "QC"}, {"CodePostal", "G1R 2J6"}});
    makeCurrent("QueryEtablissements", "CodeEtablissement", "HDQ");
    open<FenUsagersAddEtabl>("Etablissements", false, [&](FenUsagersAddEtabl& e) {
        // Queued before F2 is pressed, because the municipality editor opens on top of this one
        // and is driven from here.
        prompts().dialog("FenUsagersAddMuni", [](QDialog& d) {
            auto& m = static_cast<FenUsagersAddMuni&>(d);
            // The nested editor creates, although the window beneath it is modifying.
            EXPECT_TRUE(m.modeCreation());
            m.UsagersAddMuniChampCode->setText("LV");
            m.UsagersAddMuniChampDescription->setText("Lévis");
            m.UsagersAddMuniChampNomPostal->setText("Lévis");
            m.BUsagersAddMuniOK->click();
        });
        QTest::keyClick(e.UsagersAddEtablChampMuni, Qt::Key_F2);
        QCoreApplication::processEvents();
        EXPECT_EQ(e.UsagersAddEtablChampMuni->boundText(), "LV");
        // The new code has reached the combo, and the shared value is empty again.
        EXPECT_EQ(services::ValeurAjoutCombo.toString(), "");
        e.OCreer2Jour[1]->setChecked(true);
        e.BUsagersAddEtablOK->click();
    });
    const auto rows = db.select("SELECT * FROM \"Etablissements\"");
    // A single row shows that the outer editor still modified HDQ after the nested creation, and
    // did not insert a second establishment.
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.at(0, "Municipalité"), "LV");
    // Box 1 is Monday, which gives an O in second place.
    EXPECT_EQ(rows.at(0, "JoursOuvrables"), "NONNNNN");
    // A street number that was never entered stays null instead of becoming an empty text.
    EXPECT_TRUE(rows.at(0, "NoCivile").isNull());
}

TEST_F(Establishments, EscInTheMunicipalityComboClosesWithoutSaving)
{
    open<FenUsagersAddEtabl>("Etablissements", true, [&](FenUsagersAddEtabl& e) {
        // The form could be saved as it stands, so the missing row at the end is due to Esc alone.
        fill(e);
        QTest::keyClick(e.UsagersAddEtablChampMuni, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_FALSE(e.isVisible());
    });
    EXPECT_EQ(count("Etablissements"), 0);
}

#include <QApplication>

// Opened by either opener, the sector and municipality editors put the keyboard on the
// code, and Tab goes down the fields before it reaches the dispatch route's box.
TEST_F(Places, TheKeyboardStartsOnTheCodeAndTabReachesTheDispatchRouteLast)
{
    db.insert("Secteurs", {{"CodeSecteur", "S1"}, {"NomSecteur", "Centre"}});
    // Returns the name of the field focused at the start and after each Tab, so n presses give n +
    // 1 names. An empty name means nothing had the focus.
    const auto walk = [](QDialog& d, int presses) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        QStringList seen{QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString()};
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        return seen;
    };
    // Cancelling leaves the tables unchanged, so both passes see the same rows. The current row
    // matters for the modify pass only.
    for (bool create : {true, false}) {
        SCOPED_TRACE(create ? "create" : "modify");
        makeCurrent("QuerySecteurs", "CodeSecteur", "S1");
        open<FenAddSecteur>("Secteurs", create, [&](FenAddSecteur& e) {
            EXPECT_EQ(walk(e, 2), (QStringList{"txtCode", "txtDescription", "chkAutoRep"}));
            e.cmdAnnuler->click();
        });
        makeCurrent("QueryMunicipalité", "CodeMunicipal", "QC");
        open<FenUsagersAddMuni>("Municipalités", create, [&](FenUsagersAddMuni& e) {
            EXPECT_EQ(walk(e, 4), (QStringList{"UsagersAddMuniChampCode", "UsagersAddMuniChampDescription",
                                               "UsagersAddMuniChampNomPostal", "UsagersAddMuniChampHorsTerr",
                                               "chkAutoRep"}));
            e.BUsagersAddMuniAnnuler->click();
        });
    }
}

// Repeats the keyboard walk under X, where the full test name must match.
TEST(PlacesUnderX, TheKeyboardStartsOnTheCodeAndTabReachesTheDispatchRouteLast)
{
    testsupport::expectPassesUnderX("Places.TheKeyboardStartsOnTheCodeAndTabReachesTheDispatchRouteLast");
}
