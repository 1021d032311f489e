// The admission-modification window: its openings, the required values by
// admission type, the reason against the decision, what OK writes and applies,
// and the controls that follow the codes.
#include "MaintenanceFixture.h"
#include "../services/EntryFixture.h"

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
#include "user_maintenance/FenModiUsager.h"
#include "user_maintenance/Install.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using namespace maintenancetest;
using user_maintenance::FenModiUsager;

// Seeds one complete user file and drives the modal window from it. A test places the current row
// with onUser or onModi, then inWindow calls an opening member, runs the test's steps inside the
// dialog and cancels whatever they leave open. The outcome is read back from two tables:
// ModificationsAdmissions for the change itself, Usagers for what was applied to the file. The row
// must be placed before the opening, since the members are called without an argument.
class ModiWindow : public Maintenance {
protected:
    void SetUp() override
    {
        Maintenance::SetUp();
        // The code tables are filled so that the codes the user carries have an entry, which is
        // what gives a combo a text such as "T - Taxi".
        db.exec(R"(
                   INSERT INTO "Etablissements" ("CodeEtablissement", "Etablissement") VALUES ('E1', 'Centre Nord');
                   INSERT INTO "Defisciences" ("CodesDefisciences", "Defisciences") VALUES ('D1', 'Motrice');
                   INSERT INTO "Appareils" ("CodesAppareils", "Appareils") VALUES ('A1', 'Fauteuil');
                   INSERT INTO "MoyenTransports" ("CodesMoyenTransport", "MoyenTransport") VALUES ('T', 'Taxi');)");
        // The apostrophe in the matricule puts the quoting of criteria to the test. The file lacks
        // just a reason and a decision for OK to accept it, and its 2009 date shows later whether
        // a change was applied to it.
        db.insert("Usagers", {{"Matricule", "O'1"}, {"Nom", "Roy"}, {"Prenom", "Luc"}, {"EtatDossier", "A"},
                              {"TypeAdmission", "AG"}, {"Etablissement", "E1"}, {"Accompagnement", "O"},
                              {"Defiscience", "D1"}, {"Appareil", "A1"}, {"TypeTransport", "T"},
                              {"Communication", "Sourd"}, {"DateEntreeEnVigueur", "2009-01-01"}});
    }
    // Makes the given user the current row, from which AjouterModiUsagers fills the window. The
    // requery comes first so that rows changed by direct SQL are seen. A failed ASSERT leaves this
    // helper but not the test that called it.
    void onUser(const QString& matricule)
    {
        db::Recordset& rs = db.data().openQuery("QueryUsagersPlus");
        rs.requery();
        ASSERT_TRUE(rs.find("Matricule = " + db::quoteCriterionText(matricule)));
    }
    // Same as onUser for an existing change, found by its number; ModifierModiUsagers and
    // ConsulterModiAdmission open on that row.
    void onModi(qint64 no)
    {
        db::Recordset& rs = db.data().openQuery("QueryModiAdmission");
        rs.requery();
        ASSERT_TRUE(rs.find(QStringLiteral("NoModi = %1").arg(no)));
    }
    // Runs an opening member with the window driven by `drive`; false when no window showed.
    bool inWindow(const services::Member& member, const std::function<void(FenModiUsager&)>& drive)
    {
        bool shown = false;
        // The handler is registered before the member is called, because the dialog runs inside
        // that call and the test gets control back only once it has closed.
        prompts().dialog("FenModiUsager", [&](QDialog& d) {
            shown = true;
            auto& w = static_cast<FenModiUsager&>(d);
            drive(w);
            // A refusal, or a drive that just looks, leaves the window open; cancelling it lets
            // the modal call end without writing.
            if (w.isVisible()) w.BUsagerModiAnnuler->click();
        });
        services::CallOuts::call(member);
        // Qt puts off deleteLater until an event loop takes it up, and none runs between two
        // openings of a test. Sending those events here destroys the closed window before the next
        // one is opened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // With no window the handler is still waiting, so it is dropped. Otherwise it would remain
        // for the next opening, as in the closed-file test, where a refused opening is followed by
        // an accepted one.
        if (!shown) prompts().clear();
        return shown;
    }
    // Reason and decision given: the user's admission is otherwise complete.
    static void motif(FenModiUsager& w, const char* raison = "USA", const char* decision = "B")
    {
        // The default pair, USA with B, is one the window accepts, so a test about another rule is
        // not stopped here. PA with E is a pair that is refused.
        w.UsagersModiChampRaison->setBoundText(raison);
        w.UsagersModiChampDecision->setBoundText(decision);
    }
    // Counts the changes of the whole table, whatever the user, so a test that writes more than
    // once compares the count before and after.
    qint64 modis() { return db.scalar(R"(SELECT count(*) FROM "ModificationsAdmissions")").toLong(); }
};

// The change keeps the date of today that the window proposes, so a single OK both writes the row
// and carries it into the user file.
TEST_F(ModiWindow, CreateStartsFromTheFileAndSavesADueChangeThatIsApplied)
{
    onUser("O'1");
    ASSERT_TRUE(inWindow(m::FenModiUsager::AjouterModiUsagers, [&](FenModiUsager& w) {
        EXPECT_EQ(w.windowTitle(), "Modification du dossier d'usager");
        EXPECT_EQ(w.UsagersModiChampMatricule->text(), "O'1");
        EXPECT_EQ(w.UsagersModiChampTypeAdmission->boundText(), "AG");
        // The type and the matricule come from the file, but the reason belongs to the change and
        // starts empty; so does the entry date, which starts at today and not at the file's
        // 2009-01-01.
        EXPECT_TRUE(w.UsagersModiChampRaison->text().isEmpty());
        EXPECT_FALSE(w.UsagersModiChampRestreintTransport->isChecked());
        EXPECT_EQ(w.UsagersModiChampDateEntreeVigueur->date(), kToday);
        motif(w);
        w.UsagersModiChampTypeAdmission->setBoundText("AD");
        w.UsagersModiChampDeplacementsNonAutorises->setText("Aucun centre commercial");
        // The answer is queued before the click because the message comes up while the click is
        // still being handled.
        prompts().answer(ui::Answer::Ok, "1 modification(s) d'admissions sont entrées en vigueur");
        w.BUsagerModiOK->click();
        EXPECT_FALSE(w.isVisible());
    }));
    const auto r = db.select(R"(SELECT * FROM "ModificationsAdmissions")");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.at(0, "TypeAdmission"), "AD");
    EXPECT_EQ(r.at(0, "RaisonModification"), "USA");
    EXPECT_EQ(r.at(0, "Operateur"), "OP1");
    // Nobody typed this value: it was copied from the file into the change. The same check on
    // Usagers below shows that applying the change does not wipe it.
    EXPECT_EQ(r.at(0, "Communication"), "Sourd");
    EXPECT_EQ(db.scalar(R"(SELECT "TypeAdmission" FROM "Usagers")").toText(), "AD");
    EXPECT_EQ(db.scalar(R"(SELECT "Communication" FROM "Usagers")").toText(), "Sourd");
}

// A failed write is reported once by the window with nothing written; "Réessayer",
// once the cause is gone, writes the change once and closes the window.
TEST_F(ModiWindow, AFailedWriteIsReportedOnceAndRetryWritesTheChangeOnce)
{
    onUser("O'1");
    // The trigger makes the database itself refuse the insert, so the window's own checks pass and
    // the failure comes at the write.
    db.exec(R"(CREATE TRIGGER f BEFORE INSERT ON "ModificationsAdmissions" BEGIN SELECT RAISE(ABORT, 'refus'); END)");
    inWindow(m::FenModiUsager::AjouterModiUsagers, [&](FenModiUsager& w) {
        motif(w);
        // Dated tomorrow, the change is not applied on saving, so no message about changes in
        // force needs an answer.
        w.UsagersModiChampDateEntreeVigueur->setValue(kToday.addDays(1));
        // The steps given here run while the report is up, between the failure and the retry: they
        // check that nothing was written, then remove the cause.
        retryOnReport("Erreur lors de la mise à jour de la modification d'admission.", [&] {
            EXPECT_EQ(modis(), 0);
            db.exec("DROP TRIGGER f");
        });
        w.BUsagerModiOK->click();
        EXPECT_FALSE(w.isVisible());
    });
    // One report and one row together show that the retry neither failed again nor wrote the
    // change twice.
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(modis(), 1);
}

// The dates that always hold one show today for an empty column; left as they are,
// that date is the one stored, in the change and, as it is dated today, in the file.
// Opened again, the change shows and keeps the dates it holds.
TEST_F(ModiWindow, TheDatesShownAreTheDatesStored)
{
    // RP brings child 1 into play, so its birth date is stored along with the other two; the
    // seeded file holds none of the three.
    db.exec(R"(UPDATE "Usagers" SET "Accompagnement" = 'RP')");
    onUser("O'1");
    ASSERT_TRUE(inWindow(m::FenModiUsager::AjouterModiUsagers, [&](FenModiUsager& w) {
        for (controls::DatePicker* d : {w.UsagersModiChampDateREception, w.UsagersModiChampDateDecision,
                                        w.UsagersModiChampDateNaissEnfant1})
            EXPECT_EQ(d->value(), QVariant(kToday)) << d->objectName().toStdString();
        motif(w);
        // RP requires the name of child 1; without it OK would be refused and no date stored.
        w.UsagersModiChampNomEnfant1->setText("Léa");
        prompts().answer(ui::Answer::Ok, "1 modification(s) d'admissions sont entrées en vigueur");
        w.BUsagerModiOK->click();
        EXPECT_FALSE(w.isVisible());
    }));
    // The text stops after FROM so that the same three columns can be read from either table. It
    // goes through fromUtf8 because one column name has an accent.
    const char* dates = R"(SELECT "DateReception", "DateDécision", "DateNaissEnfant1" FROM )";
    // Three copies of today, one for each column selected above, so a whole row is compared at
    // once.
    const QVariantList today(3, kToday.toString(Qt::ISODate));
    const auto modi = db.select(QString::fromUtf8(dates) + R"("ModificationsAdmissions")");
    ASSERT_EQ(modi.count(), 1);
    EXPECT_EQ(modi.rows.value(0), today);
    EXPECT_EQ(db.select(QString::fromUtf8(dates) + R"("Usagers")").rows.value(0), today);

    // One date now differs from today and one is empty, which separates the two rules: the first
    // must be kept as it is, the second shows today again and is stored so. The row expected is
    // therefore 2010-01-05, today, today.
    db.exec(R"(UPDATE "ModificationsAdmissions" SET "DateReception" = '2010-01-05', "DateDécision" = NULL)");
    onModi(db.scalar(R"(SELECT "NoModi" FROM "ModificationsAdmissions")").toLong());
    inWindow(m::FenModiUsager::ModifierModiUsagers, [](FenModiUsager& w) {
        EXPECT_EQ(w.UsagersModiChampDateREception->date(), QDate(2010, 1, 5));
        w.BUsagerModiOK->click();
    });
    EXPECT_EQ(db.select(QString::fromUtf8(dates) + R"("ModificationsAdmissions")").rows.value(0),
              QVariantList({"2010-01-05", kToday.toString(Qt::ISODate), kToday.toString(Qt::ISODate)}));
}

TEST_F(ModiWindow, AClosedFileIsAskedAboutAndAChangeDueLaterIsNotApplied)
{
    // F is the state that makes the window ask before it opens on the file.
    db.exec(R"(UPDATE "Usagers" SET "EtatDossier" = 'F')");
    onUser("O'1");
    // The question comes before any window, so its answer is queued outside inWindow. No ends the
    // opening there, and inWindow returns false.
    prompts().answer(ui::Answer::No, "Voulez-vous modifier ce dossier déjà fermé?");
    EXPECT_FALSE(inWindow(m::FenModiUsager::AjouterModiUsagers, [](FenModiUsager&) {}));
    prompts().answer(ui::Answer::Yes, "Voulez-vous modifier ce dossier déjà fermé?");
    EXPECT_TRUE(inWindow(m::FenModiUsager::AjouterModiUsagers, [](FenModiUsager& w) {
        motif(w);
        w.UsagersModiChampDateEntreeVigueur->setValue(kToday.addDays(1));
        w.BUsagerModiOK->click();
    }));
    // The one row comes from the second opening; the refused one left none.
    EXPECT_EQ(modis(), 1);
    // The change takes effect tomorrow, so the file still has the date it was seeded with.
    EXPECT_EQ(db.scalar(R"(SELECT "DateEntreeEnVigueur" FROM "Usagers")").toText(), "2009-01-01");
}

// Each case opens a new change, sets its values and presses OK. A refusal is recognised by the
// control that receives the focus and by an unchanged count of changes, an acceptance by one row
// more.
TEST_F(ModiWindow, RequiredValuesByAdmissionType)
{
    using Set = std::function<void(FenModiUsager&)>;
    struct Case {
        const char* name;
        Set set;
        const char* refused;   // the control given the focus; "" saved
    };
    const Case cases[] = {
        {"NA needs no detail", [](FenModiUsager& w) {
             // With NA, neither the missing reason nor the emptied accompaniment prevents the
             // save, which is why this case calls no motif and expects one row.
             w.UsagersModiChampTypeAdmission->setBoundText("NA");
             w.UsagersModiChampAccompagnement->setText("");
         }, ""},
        {"AG needs a reason", [](FenModiUsager& w) { w.UsagersModiChampTypeAdmission->setBoundText("AG"); },
         "UsagersModiChampRaison"},
        {"AS needs a season", [](FenModiUsager& w) { motif(w); w.UsagersModiChampTypeAdmission->setBoundText("AS"); },
         "UsagersModiChampSaison"},
        {"season X needs twelve months", [](FenModiUsager& w) {
             motif(w);
             w.UsagersModiChampTypeAdmission->setBoundText("AS");
             w.UsagersModiChampSaison->setBoundText("X");
             // The season code X asks for twelve letters, one a month; this text falls short of
             // them, so the focus goes to the months.
             w.UsagersModiChampSaisonMois->setText("OOOOOOOOOOO");
         }, "UsagersModiChampSaisonMois"},
        {"AD&E needs forbidden trips", [](FenModiUsager& w) {
             motif(w);
             w.UsagersModiChampTypeAdmission->setBoundText("AD&E");
             // The E part of the type concerns the children as well. Naming child 1 leaves the
             // forbidden trips as the one thing missing, so the focus can be tied to that rule.
             w.UsagersModiChampNomEnfant1->setText("Léa");
         }, "UsagersModiChampDeplacementsNonAutorises"},
        {"RP needs child 1", [](FenModiUsager& w) { motif(w); w.UsagersModiChampAccompagnement->setBoundText("RP"); },
         "UsagersModiChampNomEnfant1"},
        {"AP needs its end", [](FenModiUsager& w) { motif(w); w.UsagersModiChampTypeAdmission->setBoundText("AP18"); },
         "UsagersModiChampFinAdmission"},
        {"T needs its end", [](FenModiUsager& w) { motif(w); w.UsagersModiChampAccompagnement->setBoundText("T"); },
         "UsagersModiChampDateFinAcc"},
    };
    for (const Case& c : cases) {
        onUser("O'1");
        // The accepted case leaves its row in the table, so the check is on the difference and not
        // on the total.
        const qint64 avant = modis();
        inWindow(m::FenModiUsager::AjouterModiUsagers, [&](FenModiUsager& w) {
            c.set(w);
            // Tomorrow's date keeps the accepted case from being applied to the file, which would
            // change the values the following cases start from and raise a message.
            w.UsagersModiChampDateEntreeVigueur->setValue(kToday.addDays(1));
            w.BUsagerModiOK->click();
            // An empty name means the case must be saved; there is then no focus to look at, and
            // the count after the window closes decides.
            if (*c.refused) {
                EXPECT_TRUE(w.isVisible()) << c.name;
                QWidget* focus = w.focusWidget();   // a picker's focus is on its inner box
                while (focus && !focus->objectName().startsWith(u"UsagersModi")) focus = focus->parentWidget();
                // If no parent has such a name, the climb ends on null and the empty string makes
                // the comparison fail with the case's name instead of crashing.
                EXPECT_EQ(focus ? focus->objectName() : QString(), c.refused) << c.name;
            }
        });
        EXPECT_EQ(modis() - avant, *c.refused ? 0 : 1) << c.name;
    }
}

// A refused OK marks what is missing and changes nothing of what the codes enable: each
// control stays enabled or not as before, and a disabled one still looks disabled.
TEST_F(ModiWindow, ARefusalKeepsWhatTheCodesEnable)
{
    struct Case {
        const char* type;
        const char* accompagnement;
    };
    // The second pair brings in the children through RP, so the refusal is met with two different
    // sets of enabled controls.
    for (const Case& c : {Case{"AG", "O"}, Case{"AE", "RP"}}) {
        db.exec(QStringLiteral(R"(UPDATE "Usagers" SET "TypeAdmission" = '%1', "Accompagnement" = '%2')")
                    .arg(QString::fromUtf8(c.type), QString::fromUtf8(c.accompagnement)));
        onUser("O'1");
        inWindow(m::FenModiUsager::AjouterModiUsagers, [&](FenModiUsager& w) {
            // Lists the named controls of the frame that are enabled. In Qt a widget inside a
            // disabled parent counts as disabled, so a change of the children's frame shows up
            // here too. Unnamed inner parts are left out, as a failure could not point to them.
            const auto enabled = [&] {
                QStringList on;
                for (QWidget* e : w.FrameModifications->findChildren<QWidget*>())
                    if (!e->objectName().isEmpty() && e->isEnabled()) on << e->objectName();
                return on;
            };
            // Taken once the window has opened on the file's codes and before OK, so that a
            // difference can only come from the refusal.
            const QStringList avant = enabled();
            EXPECT_FALSE(w.UsagersModiChampSaison->isEnabled()) << c.type;
            w.BUsagerModiOK->click();   // no reason: refused
            ASSERT_TRUE(w.isVisible()) << c.type;
            EXPECT_EQ(enabled(), avant) << c.type;
            // Disabled entries paint their background from this group of the palette. A mark that
            // coloured the disabled group as well would make a locked control look like one to
            // fill in.
            const QColor disabled = QApplication::palette().color(QPalette::Disabled, QPalette::Base);
            for (QWidget* e : QList<QWidget*>{w.UsagersModiChampSaison, w.UsagersModiChampNomEnfant1,
                                              w.UsagersModiChampFinAdmission, w.UsagersModiChampDateFinAcc}) {
                // An enabled control may rightly carry the mark of a missing value, so the colour
                // is compared on disabled ones alone.
                if (e->isEnabled()) continue;
                EXPECT_EQ(e->palette().color(QPalette::Disabled, QPalette::Base), disabled)
                    << c.type << " " << e->objectName().toStdString();
            }
        });
    }
}

// The reason and the decision are both filled here; it is their combination that is refused. The
// window stays open, and changing the decision from E to A is enough for the second OK to save.
TEST_F(ModiWindow, AReasonRefusesSomeDecisionsWithItsMessage)
{
    onUser("O'1");
    inWindow(m::FenModiUsager::AjouterModiUsagers, [](FenModiUsager& w) {
        motif(w, "PA", "E");
        w.UsagersModiChampDateEntreeVigueur->setValue(kToday.addDays(1));
        // Queued once for two clicks on OK: the message belongs to the first, and the second must
        // go through without it.
        prompts().answer(ui::Answer::Ok, "La décision d'une préadmission se doit d'être une Admission.");
        w.BUsagerModiOK->click();
        EXPECT_TRUE(w.isVisible());
        w.UsagersModiChampDecision->setBoundText("A");
        w.BUsagerModiOK->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(modis(), 1);
}

TEST_F(ModiWindow, ModifyEmptiesWhatWasEmptiedKeepsDatesAndReportsAVanishedRow)
{
    // The row has type NA and no reason, so the later OK is not held up by a missing value, and
    // its two dates differ from today.
    db.insert("ModificationsAdmissions",
              {{"Matricule", "O'1"}, {"TypeAdmission", "NA"}, {"Etablissement", "E1"}, {"Autre", "garde"},
               {"DateEntreeEnVigueur", "2010-06-01"}, {"DateReception", "2010-01-05"}, {"DateDécision", "2010-01-06"}});
    const qint64 no = db.scalar(R"(SELECT max("NoModi") FROM "ModificationsAdmissions")").toLong();
    onModi(no);
    inWindow(m::FenModiUsager::ModifierModiUsagers, [](FenModiUsager& w) {
        EXPECT_EQ(w.UsagersModiChampAutre->text(), "garde");
        // One filled box is emptied and one empty box is filled, so the update is seen to work in
        // both directions.
        w.UsagersModiChampAutre->clear();
        w.UsagersModiChampProtheseAuditive->setText("Gauche");
        w.BUsagerModiOK->click();
    });
    auto r = db.select(R"(SELECT * FROM "ModificationsAdmissions")");
    // The column goes back to null, not to an empty text.
    EXPECT_TRUE(r.at(0, "Autre").isNull()) << "an emptied box is emptied";
    EXPECT_EQ(r.at(0, "ProthèseAuditive"), "Gauche");
    // The date nobody touched is stored as it was, not replaced by today's.
    EXPECT_EQ(r.at(0, "DateReception"), "2010-01-05");

    // The order matters: the row is found first and deleted afterwards by direct SQL, so the
    // window still opens on it and the loss comes out only when OK tries to write.
    onModi(no);
    db.exec(R"(DELETE FROM "ModificationsAdmissions")");
    inWindow(m::FenModiUsager::ModifierModiUsagers, [](FenModiUsager& w) {
        prompts().answer(ui::Answer::Ok, "Impossible de retrouver la modification d'admission.");
        w.BUsagerModiOK->click();
        // The window stays after the message, and inWindow then cancels it. The count below shows
        // that the lost row was not inserted again.
        EXPECT_TRUE(w.isVisible());
    });
    EXPECT_EQ(modis(), 0);
}

// The office's sequence: "Moyen de transport" entered by the keyboard drops its
// list; a click on "Raison" only closes the list (under a window manager), so
// the letters typed next land after the transport's entry; then letters after
// "Déficience" and Enter with the keyboard still in it. Both codes stay what
// they were, in the change and, as it is dated today, in the user file.
TEST_F(ModiWindow, StrayLettersAfterAChosenCodeLeaveItAsItWas)
{
    onUser("O'1");
    inWindow(m::FenModiUsager::AjouterModiUsagers, [&](FenModiUsager& w) {
        // The keys below go to whichever window has the focus, so the test cannot start until this
        // one is really active.
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        motif(w);
        controls::DataCombo* transport = w.UsagersModiChampMoyenTransport;
        controls::DataCombo* deficience = w.UsagersModiChampDefiscience;
        ASSERT_EQ(transport->text(), "T - Taxi");
        // The click goes to the top window at the target's position, not to the target itself. It
        // therefore meets an open list first, as a click by hand does, which is the case being
        // played.
        const auto click = [&](QWidget* target) {
            QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, target->mapTo(&w, target->rect().center()));
            QCoreApplication::processEvents();
        };
        // The letters go to the window focused at that moment, so they land where a keyboard's
        // would. Events are processed after each one, so that whatever a letter changes is in
        // effect for the next.
        const auto type = [](const char* text) {
            for (const char* c = text; *c; ++c) {
                QTest::keyClick(QGuiApplication::focusWindow(), *c);
                QCoreApplication::processEvents();
            }
        };
        // The reason given with the focus stands for an arrival by keyboard, on which the list is
        // expected to drop down.
        transport->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return transport->view()->isVisible(); }, 5000)) << "the list drops down";
        click(w.UsagersModiChampRaison);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !transport->view()->isVisible(); }, 5000));
        EXPECT_TRUE(transport->hasFocus()) << "the click only closed the list";
        type("USA");
        // The typed letters stay visible after the entry while the combo has the focus; the text
        // no longer matches an entry, yet the chosen code must survive.
        EXPECT_EQ(transport->text(), "T - TaxiUSA");

        click(deficience);
        ASSERT_TRUE(QTest::qWaitFor([&] { return deficience->hasFocus(); }, 5000));
        EXPECT_EQ(transport->text(), "T - Taxi") << "put back once the focus left it";
        // Moves the cursor to the end without selecting, so that the letters are added to the
        // entry instead of replacing it.
        deficience->lineEdit()->end(false);
        type("QQ");
        EXPECT_EQ(deficience->text(), "D1 - MotriceQQ");
        prompts().answer(ui::Answer::Ok, "1 modification(s) d'admissions sont entrées en vigueur");
        // Enter comes while the combo still shows "D1 - MotriceQQ" and holds the focus. Unlike the
        // transport, it has not been left by then, so the right code must be saved without that
        // step.
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 5000)) << "Enter saves";
    });
    const auto r = db.select(R"(SELECT "TypeTransport", "Defiscience" FROM "ModificationsAdmissions")");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.at(0, "TypeTransport"), "T");
    EXPECT_EQ(r.at(0, "Defiscience"), "D1");
    // Being dated today, the change was also applied, so a damaged code would have reached the
    // user file as well.
    const auto u = db.select(R"(SELECT "TypeTransport", "Defiscience" FROM "Usagers")");
    EXPECT_EQ(u.at(0, "TypeTransport"), "T");
    EXPECT_EQ(u.at(0, "Defiscience"), "D1");
}

// Runs the test above again under X, where a window manager takes part in the focus and the
// popups. The name is passed as text, so it must be changed by hand if the test is renamed.
TEST(ModiWindowUnderX, StrayLettersAfterAChosenCodeLeaveItAsItWas)
{
    testsupport::expectPassesUnderX("ModiWindow.StrayLettersAfterAChosenCodeLeaveItAsItWas");
}

TEST_F(ModiWindow, ConsultLocksTheEntriesAndAnEmptyListOpensNothing)
{
    // The table of changes is still empty here, so there is no current row to show and no window
    // comes up.
    EXPECT_FALSE(inWindow(m::FenModiUsager::ConsulterModiAdmission, [](FenModiUsager&) {}));
    db.insert("ModificationsAdmissions", {{"Matricule", "O'1"}, {"TypeAdmission", "NA"}});
    onModi(db.scalar(R"(SELECT max("NoModi") FROM "ModificationsAdmissions")").toLong());
    EXPECT_TRUE(inWindow(m::FenModiUsager::ConsulterModiAdmission, [](FenModiUsager& w) {
        // Disabling the frame locks the entries inside it at once. Annuler has to stay enabled, as
        // it is also what inWindow uses to close the window.
        EXPECT_FALSE(w.FrameModifications->isEnabled());
        EXPECT_FALSE(w.BUsagerModiOK->isEnabled());
        EXPECT_TRUE(w.BUsagerModiAnnuler->isEnabled());
    }));
}

// One window goes through a series of codes, so each check also depends on the codes set before
// it; a step cannot be moved without going over those that follow.
TEST_F(ModiWindow, ControlsFollowTheCodes)
{
    onUser("O'1");
    inWindow(m::FenModiUsager::AjouterModiUsagers, [](FenModiUsager& w) {
        // The compound type acts through both its parts: AS opens the season and E the children's
        // frame. T, from the other combo, opens the end of the accompaniment.
        w.UsagersModiChampTypeAdmission->setBoundText("AS&E");
        w.UsagersModiChampAccompagnement->setBoundText("T");
        EXPECT_TRUE(w.UsagersModiChampSaison->isEnabled());
        EXPECT_TRUE(w.FrameModiEnfants->isEnabled());
        EXPECT_TRUE(w.UsagersModiChampDateFinAcc->isEnabled());
        EXPECT_FALSE(w.UsagersModiChampFinAdmission->isEnabled());
        w.UsagersModiChampSaison->setBoundText("X");
        EXPECT_TRUE(w.UsagersModiChampSaisonMois->isEnabled());
        // AE has no season, so the season is disabled again, but the months keep the state that
        // season X gave them.
        w.UsagersModiChampTypeAdmission->setBoundText("AE");
        EXPECT_FALSE(w.UsagersModiChampSaison->isEnabled());
        EXPECT_TRUE(w.UsagersModiChampSaisonMois->isEnabled()) << "only the season rule reaches the months";
        // With NA the type asks nothing for the children, so it is F&RP alone that keeps their
        // frame enabled.
        w.UsagersModiChampTypeAdmission->setBoundText("NA");
        w.UsagersModiChampAccompagnement->setBoundText("F&RP");
        EXPECT_TRUE(w.FrameModiEnfants->isEnabled());
        // AP6 opens the end of admission, as AP18 requires it in the table of cases. O then closes
        // the children's frame and the end of the accompaniment.
        w.UsagersModiChampTypeAdmission->setBoundText("AP6");
        w.UsagersModiChampAccompagnement->setBoundText("O");
        EXPECT_TRUE(w.UsagersModiChampFinAdmission->isEnabled());
        EXPECT_FALSE(w.FrameModiEnfants->isEnabled());
        EXPECT_FALSE(w.UsagersModiChampDateFinAcc->isEnabled());
    });
}

TEST_F(ModiWindow, TheMonthMaskKeepsOnlyOAndN)
{
    onUser("O'1");
    inWindow(m::FenModiUsager::AjouterModiUsagers, [](FenModiUsager& w) {
        // Type AS and season X come first because the months are enabled only through them.
        w.UsagersModiChampTypeAdmission->setBoundText("AS");
        w.UsagersModiChampSaison->setBoundText("X");
        controls::MaskEdit& mois = *w.UsagersModiChampSaisonMois;
        mois.setFocus();
        mois.setCursorPosition(0);
        // The letter is refused, so the twelve positions remain blank, shown as asterisks.
        QTest::keyClicks(&mois, "b");
        EXPECT_EQ(mois.maskedText(), "************");
        // The cursor is set back to the start so that the result does not depend on where the
        // refused key left it.
        mois.setCursorPosition(0);
        // Small letters are accepted and stored as capitals: "on" fills the first two months and
        // leaves ten blank. The b typed next, on the third month, changes nothing.
        QTest::keyClicks(&mois, "on");
        EXPECT_EQ(mois.maskedText(), "ON**********");
        QTest::keyClicks(&mois, "b");
        EXPECT_EQ(mois.maskedText(), "ON**********");
        QTest::keyClicks(&mois, "5");
        EXPECT_EQ(mois.maskedText().left(2), "ON");
    });
}

// A click on the month of the entry into force, Home, then a whole date typed
// as the window system gives the keys: the date is the one typed, and no digit
// reaches the decision's date after it.
TEST_F(ModiWindow, HomeInADatePutsTheDigitsOnTheDay)
{
    onUser("O'1");
    inWindow(m::FenModiUsager::AjouterModiUsagers, [](FenModiUsager& w) {
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        // A few rounds of events let the activation and the opening focus settle before the test
        // looks for a list to close.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        if (QWidget* list = QApplication::activePopupWidget()) list->close();   // the list the window opens with
        // Day, month and year all differ from those typed later, so a part left untouched would
        // show in the result.
        w.UsagersModiChampDateEntreeVigueur->setValue(QDate(2026, 12, 27));
        QCoreApplication::processEvents();
        // Starts on the month on purpose: without Home taking effect, the first digits typed would
        // go there and not to the day.
        clickPart(w.UsagersModiChampDateEntreeVigueur, controls::Part::Month);
        QCoreApplication::processEvents();
        ASSERT_TRUE(w.UsagersModiChampDateEntreeVigueur->hasFocus());
        // H stands for the Home key, then come 15 for the day, 01 for the month and 2027 for the
        // year, which gives 15 January 2027.
        typeAhead(&w, "H15012027");
        QCoreApplication::processEvents();
        EXPECT_EQ(w.UsagersModiChampDateEntreeVigueur->date(), QDate(2027, 1, 15));
        // The decision's date still shows today, so no digit ran on into another date.
        EXPECT_EQ(w.UsagersModiChampDateDecision->date(), kToday);
        EXPECT_FALSE(w.UsagersModiChampDateEntreeVigueur->hasFocus()) << "the year's last digit moves on";
    });
}

TEST(ModiWindowUnderX, HomeInADatePutsTheDigitsOnTheDay)
{
    testsupport::expectPassesUnderX("ModiWindow.HomeInADatePutsTheDigitsOnTheDay");
}

// Esc depends on the control that has the focus: in the aid combo the window stays, in the reason
// it closes as if cancelled, and no change is written.
TEST_F(ModiWindow, EscInTheReasonClosesAndInTheAidDoesNot)
{
    onUser("O'1");
    inWindow(m::FenModiUsager::AjouterModiUsagers, [](FenModiUsager& w) {
        w.UsagersModiChampAppareils->setFocus();
        QTest::keyClick(w.UsagersModiChampAppareils, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        w.UsagersModiChampRaison->setFocus();
        QTest::keyClick(w.UsagersModiChampRaison, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(modis(), 0);
}

// The window opens on its first field and Tab follows the screen: row by row, left then right,
// the children's frame down its rows, the check boxes beside it, the buttons; round to the start.
// A control the codes disable is skipped.
TEST_F(ModiWindow, TabFollowsTheScreenFromTheFirstField)
{
    onUser("O'1");
    inWindow(m::FenModiUsager::AjouterModiUsagers, [](FenModiUsager& w) {
        QApplication::setActiveWindow(&w);
        QCoreApplication::processEvents();
        QStringList stops;
        // The full order on the screen, from which the disabled controls are taken out. The entry
        // date comes last although the window opens on it, because the walk leaves it first and
        // returns to it at the end.
        for (const char* name :
             {"UsagersModiChampRaison", "UsagersModiChampDecision", "UsagersModiChampDateREception",
              "UsagersModiChampDateDecision", "UsagersModiChampTypeAdmission", "UsagersModiChampEtablissement",
              "UsagersModiChampSaison", "UsagersModiChampSaisonMois", "UsagersModiChampFinAdmission",
              "UsagersModiChampAccompagnement", "UsagersModiChampDateFinAcc", "UsagersModiChampDefiscience",
              "UsagersModiChampAppareils", "UsagersModiChampMoyenTransport", "UsagersModiChampAutre",
              "UsagersModiChampProblemeElocution", "UsagersModiChampProtheseAuditive",
              "UsagersModiChampDeplacementsNonAutorises", "UsagersModiChampNomEnfant1", "UsagersModiChampDateNaissEnfant1",
              "UsagersModiChampNomEnfant2", "UsagersModiChampDateNaissEnfant2", "UsagersModiChampNomEnfant3",
              "UsagersModiChampDateNaissEnfant3", "UsagersModiChampAideChauffeur", "UsagersModiChampRestreintTransport",
              "BUsagerModiOK", "BUsagerModiAnnuler", "UsagersModiChampDateEntreeVigueur"})
            if (w.findChild<QWidget*>(name)->isEnabled()) stops << name;
        // Checked before the next lines, which use the focused widget without testing it again.
        ASSERT_TRUE(QApplication::focusWidget());
        // The focus sits on a box inside the date picker, so the picker is looked for among its
        // ancestors and not compared with it directly.
        EXPECT_TRUE(w.UsagersModiChampDateEntreeVigueur->isAncestorOf(QApplication::focusWidget()))
            << QApplication::focusWidget()->objectName().toStdString();
        // The walk is compared as one line of names separated by spaces, so a failure shows the
        // whole path and where it departs.
        EXPECT_EQ(testsupport::tabWalk(stops), stops.join(u' ').toStdString());
    });
}

TEST(ModiWindowUnderX, TabFollowsTheScreenFromTheFirstField)
{
    testsupport::expectPassesUnderX("ModiWindow.TabFollowsTheScreenFromTheFirstField");
}

} // namespace
