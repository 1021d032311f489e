// The address-move window: the required values, a move applied at once when
// due (with the user's sector) or left pending, the closed-file refusal, and
// modify mode.
#include "MaintenanceFixture.h"

#include "data/VelmoranData.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MaskEdit.h"
#include "platform/db/Clock.h"
#include "platform/db/Criterion.h"
#include "platform/db/Recordset.h"
#include "services/CallOuts.h"
#include "services/CurrentOperator.h"
#include "services/FenErreur.h"
#include "services/Forms.h"
#include "support/TestDatabase.h"
#include "support/TestSupport.h"
#include "user_maintenance/FenDemenagement.h"
#include "user_maintenance/Install.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace maintenancetest;
using user_maintenance::FenDemenagement;

// Each test starts with one active user, O'1, living at address 7. onUser or onMove puts the
// matching recordset on its row, then inWindow calls the add or modify command and drives the
// window it opens.
class MoveWindow : public Maintenance {
protected:
    void SetUp() override
    {
        Maintenance::SetUp();
        // The home address is held twice, as address 7 linked at rank 0 and as columns of the
        // user's own row, so a test can check that an applied move changes both. The doubled quote
        // is SQL escaping: the stored matricule is O'1, whose apostrophe puts the quoting of
        // criteria to the test.
        db.exec(R"(
                   INSERT INTO "Municipalités" ("CodeMunicipal", "Municipalité") VALUES ('M1', 'Valmont'), ('M2', 'Rivebelle');
                   INSERT INTO "Secteurs" ("CodeSecteur", "NomSecteur") VALUES ('S1', 'Nord'), ('S2', 'Sud');
                   INSERT INTO "Adresses" ("NoAdresse", "TypeAdresse", "NoRue", "Rue", "Municipalite", "Secteur")
                       VALUES (7, 'D', '12', 'rue des Pins', 'M1', 'S1');
                   INSERT INTO "AdressesUsagers" ("Matricule", "NoAdresse", "RangAdresse") VALUES ('O''1', 7, 0);)");
        db.insert("Usagers", {{"Matricule", "O'1"}, {"Nom", "Roy"}, {"Prenom", "Luc"}, {"EtatDossier", "A"},
                              {"NoRue", "12"}, {"Rue", "rue des Pins"}, {"Municipalite", "M1"}, {"Secteur", "S1"},
                              {"NoTel1", "(514) 555-0101"}, {"ResponsableTel1", "Mère"}});
    }
    // The requery comes after the open so that rows a test has just changed, such as a file set to
    // closed, are read again. A failed ASSERT leaves only this helper, and the calling test goes
    // on.
    void onUser()
    {
        db::Recordset& rs = db.data().openQuery("QueryUsagersPlus");
        rs.requery();
        ASSERT_TRUE(rs.find("Matricule = " + db::quoteCriterionText("O'1")));
    }
    // No row is searched for: the current row after the requery is taken, so the test must have
    // inserted the move it wants beforehand.
    void onMove()
    {
        db::Recordset& rs = db.data().openQuery("QueryDemenagements");
        rs.requery();
        ASSERT_TRUE(rs.hasCurrentRow());
    }
    // The handler is registered before the command is called, because the window is driven from
    // inside that call. A window still visible after the drive is closed with Annuler. The result
    // tells whether the window appeared at all, which is how a refusal is detected.
    bool inWindow(const services::Member& member, const std::function<void(FenDemenagement&)>& drive)
    {
        bool shown = false;
        prompts().dialog("FenDemenagement", [&](QDialog& d) {
            shown = true;
            auto& w = static_cast<FenDemenagement&>(d);
            drive(w);
            if (w.isVisible()) w.BDemenagementAnnuler->click();
        });
        services::CallOuts::call(member);
        // Qt carries out deleteLater only when such events are delivered, so they are sent here to
        // destroy the window before the test goes on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A handler that was not used holds references to this call's locals, so it must not
        // outlive the call.
        if (!shown) prompts().clear();
        return shown;
    }
    // Fills a complete new address in sector S2 and leaves the telephone fields alone, so their
    // preset values are what gets saved. The postal code is typed without its space; the saved
    // text is expected as "H2X 1Y4".
    static void nouvelle(FenDemenagement& w, const QDate& effet)
    {
        w.ChampNouvAdrNoRue->setText("40");
        w.ChampNouvAdrRue->setText("boul. Central");
        w.ChampNouvAdrCP->setText("H2X1Y4");
        w.ChampNouvAdrMun->setBoundText("M2");
        // The box is ticked before a sector is chosen because the sector list is disabled when the
        // window opens.
        w.chkSecteur->setChecked(true);
        w.ChampNouvAdrSecteur->setBoundText("S2");
        w.ChampNouvAdrDateVigueur->setValue(effet);
    }
    qint64 moves() { return db.scalar(R"(SELECT count(*) FROM "Demenagements")").toLong(); }
};

// The entries accumulate from one step to the next, and after each one OK must keep the window
// open and put the focus on the next missing value. inWindow then cancels, so no move may be left
// behind.
TEST_F(MoveWindow, RequiredValuesInTheirOrder)
{
    onUser();
    inWindow(m::FenDemenagement::AjouterDemenagement, [](FenDemenagement& w) {
        EXPECT_EQ(w.windowTitle(), "Déménagement");
        EXPECT_EQ(w.ChampNouvAdrTel1->maskedText(), "(514) 555-0101") << "the telephone is preset";
        EXPECT_EQ(w.ChampNouvAdrRespTel1->text(), "Mère");
        EXPECT_EQ(w.ChampNouvAdrDateVigueur->date(), kToday);
        EXPECT_EQ(w.ChampAncAdrRue->text(), "rue des Pins");
        EXPECT_FALSE(w.ChampNouvAdrSecteur->isEnabled());
        // Each pair is what to fill in and where the focus must land after OK. The first fills
        // nothing, so it tests the untouched window; the last types only "H2" and expects the
        // focus to go on to the municipality.
        const QList<QPair<std::function<void()>, QWidget*>> etapes = {
            {[] {}, w.ChampNouvAdrNoRue},
            {[&] { w.ChampNouvAdrNoRue->setText("40"); }, w.ChampNouvAdrRue},
            {[&] { w.ChampNouvAdrRue->setText("boul. Central"); }, w.ChampNouvAdrCP},
            {[&] { w.ChampNouvAdrCP->setText("H2"); }, w.ChampNouvAdrMun},
        };
        for (const auto& [remplit, focus] : etapes) {
            remplit();
            w.BDemenagementOK->click();
            EXPECT_TRUE(w.isVisible());
            // The focus may sit on an inner widget of a composite control, so the parents are
            // climbed until the expected control is met. Reaching the top gives null and fails the
            // comparison.
            QWidget* f = w.focusWidget();
            while (f && f != focus) f = f->parentWidget();
            EXPECT_EQ(f, focus) << focus->objectName().toStdString();
        }
    });
    EXPECT_EQ(moves(), 0);
}

// A move due today passes through the whole chain in one click: it is saved, copied to the user
// and to address 7, then removed from the pending moves.
TEST_F(MoveWindow, AMoveDatedTodayIsAppliedWithItsSector)
{
    onUser();
    inWindow(m::FenDemenagement::AjouterDemenagement, [](FenDemenagement& w) {
        nouvelle(w, kToday);
        // The answer is queued before the click because the message comes up while the click is
        // being handled.
        prompts().answer(ui::Answer::Ok, "1 changement(s) d'adresses sont entrées en vigueur aujourd'hui.");
        w.BDemenagementOK->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(moves(), 0) << "applied moves are deleted";
    const auto u = db.select(R"(SELECT "NoRue", "Rue", "Municipalite", "Secteur", "CodePostal" FROM "Usagers")");
    EXPECT_EQ(u.at(0, "NoRue"), "40");
    EXPECT_EQ(u.at(0, "Municipalite"), "M2");
    EXPECT_EQ(u.at(0, "CodePostal"), "H2X 1Y4");
    EXPECT_EQ(u.at(0, "Secteur"), "S2");
    // Address 7 is rewritten in place and keeps its number, so the link in AdressesUsagers still
    // leads to the new home.
    const auto a = db.select(R"(SELECT "Rue", "Secteur" FROM "Adresses" WHERE "NoAdresse" = 7)");
    EXPECT_EQ(a.at(0, "Rue"), "boul. Central");
    EXPECT_EQ(a.at(0, "Secteur"), "S2");
}

// One day ahead is the nearest date that must wait. The move keeps address 7, the number of the
// home it will replace, while the user's row stays in sector S1.
TEST_F(MoveWindow, AMoveDatedTomorrowWaitsAndRecordsTheHomeAddress)
{
    onUser();
    inWindow(m::FenDemenagement::AjouterDemenagement, [](FenDemenagement& w) {
        nouvelle(w, kToday.addDays(1));
        w.BDemenagementOK->click();
    });
    const auto r = db.select(R"(SELECT * FROM "Demenagements")");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.at(0, "Matricule"), "O'1");
    EXPECT_EQ(r.at(0, "NoAdresse").toInt(), 7);
    EXPECT_EQ(r.at(0, "Secteur"), "S2");
    EXPECT_EQ(r.at(0, "Operateur"), "OP1");
    // This number was not typed by nouvelle: it is the preset taken from the user's row.
    EXPECT_EQ(r.at(0, "NoTel1"), "(514) 555-0101");
    EXPECT_EQ(db.scalar(R"(SELECT "Secteur" FROM "Usagers")").toText(), "S1");
}

// A failed write is reported once by the window with nothing written; "Réessayer",
// once the cause is gone, writes the move once and closes the window.
TEST_F(MoveWindow, AFailedWriteIsReportedOnceAndRetryWritesTheMoveOnce)
{
    onUser();
    // The trigger makes each insert of a move fail until it is dropped, which gives a write error
    // that the test can end at will.
    db.exec(R"(CREATE TRIGGER f BEFORE INSERT ON "Demenagements" BEGIN SELECT RAISE(ABORT, 'refus'); END)");
    inWindow(m::FenDemenagement::AjouterDemenagement, [&](FenDemenagement& w) {
        // Tomorrow's date matters here: a move applied today would be deleted, and the final count
        // could not show that it was written once.
        nouvelle(w, kToday.addDays(1));
        // The callback runs while the report is up, so it sees the state after the failure and
        // removes the cause before the retry.
        retryOnReport("Erreur lors de la mise à jour du déménagement.", [&] {
            EXPECT_EQ(moves(), 0);
            db.exec("DROP TRIGGER f");
        });
        w.BDemenagementOK->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(moves(), 1);
}

TEST_F(MoveWindow, AClosedFileTakesNoMove)
{
    // The file is closed before onUser, whose requery then reads the closed state into the current
    // row.
    db.exec(R"(UPDATE "Usagers" SET "EtatDossier" = 'F')");
    onUser();
    // The refusal arrives as an error window, which needs its own handler; the move window must
    // then not show, so the drive passed below is empty.
    prompts().dialog("FenErreur", [](QDialog& d) { static_cast<services::FenErreur&>(d).btnOK->click(); });
    EXPECT_FALSE(inWindow(m::FenDemenagement::AjouterDemenagement, [](FenDemenagement&) {}));
    EXPECT_EQ(moves(), 0);
}

TEST_F(MoveWindow, ModifyShowsTheMovesOwnSectorAndReportsAVanishedRow)
{
    // The move has no sector while its user has S1, so a ticked box would reveal the wrong source.
    // Its date is later than today, so saving leaves it pending and its row can be read back.
    db.insert("Demenagements", {{"Matricule", "O'1"}, {"NoRue", "9"}, {"Rue", "rue Haute"}, {"Municipalite", "M2"},
                                {"CodePostal", "H1H 1H1"}, {"DateEntreeVigueur", "2010-06-01"}});
    onMove();
    inWindow(m::FenDemenagement::ModifierDemenagement, [](FenDemenagement& w) {
        EXPECT_EQ(w.ChampNouvAdrRue->text(), "rue Haute");
        EXPECT_EQ(w.ChampAncAdrRue->text(), "rue des Pins");
        EXPECT_FALSE(w.chkSecteur->isChecked()) << "the user's own sector is not the move's";
        w.ChampNouvAdrApp->setText("3");
        w.BDemenagementOK->click();
        EXPECT_FALSE(w.isVisible());
    });
    const auto r = db.select(R"(SELECT "Appartement", "Secteur" FROM "Demenagements")");
    EXPECT_EQ(r.at(0, "Appartement"), "3");
    EXPECT_TRUE(r.at(0, "Secteur").isNull());

    // The row is deleted after onMove has loaded it, so the window opens on a move the table no
    // longer has. OK must report this, stay open and not insert the move again.
    onMove();
    db.exec(R"(DELETE FROM "Demenagements")");
    inWindow(m::FenDemenagement::ModifierDemenagement, [](FenDemenagement& w) {
        prompts().answer(ui::Answer::Ok, "Impossible de retrouver le déménagement.");
        w.BDemenagementOK->click();
        EXPECT_TRUE(w.isVisible());
    });
    EXPECT_EQ(moves(), 0);
}

} // namespace
