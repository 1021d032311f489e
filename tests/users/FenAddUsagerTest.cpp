/*
 * Drives the user file window through create, modify and consult, and compares what it shows with
 * what it stores in Usagers, Adresses, AdressesUsagers and ModificationsAdmissions. inNewFile and
 * inWindow run the given steps in the window and return whether it is still open: false after a
 * save that went through, true after a refusal. Answers to message boxes are queued before the
 * steps that raise them. The day is 10 March 2026 and the operator OP1, which the expected dates,
 * ages and stamps rest on.
 */
#include "UserFileFixture.h"

#include "platform/controls/DatePicker.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "services/CallOuts.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace userstest;
using db::Value;
using ui::Answer;

namespace {

// The mark for a field left empty is the tooltip background used as the field's own base colour.
// It is compared with the application's palette, so no colour value is fixed here.
bool coloured(QWidget* w) { return w->palette().color(QPalette::Base) == QApplication::palette().color(QPalette::ToolTipBase); }

// Part of the question about the file number that a creating save asks after the field and NAM
// checks and before it looks whether the number is taken. Yes goes on, No leads back to the
// number.
constexpr const char* kKeep = "seule chance";

} // namespace

// Adds to the fixture a complete stored file, which can be opened for modification and saved
// without touching a field.
class Window : public UserFile {
protected:
    // A stored file with its home address and admission row.
    void storedFile(const QString& matricule, const QVariantMap& more = {})
    {
        // The matricule must be numeric: its value, 5 for 00005, also serves as NoModi and
        // NoAdresse below, so tests can name those rows directly. NoModiActive and AdressesUsagers
        // tie the file to them.
        QVariantMap v{{"Matricule", matricule}, {"Nom", "Gagnon"}, {"Prenom", "Paul"}, {"EtatDossier", "A"},
                      {"TypeAdmission", "AG"}, {"Etablissement", "E1"}, {"NoRue", "5"}, {"Rue", "rue Haute"},
                      {"Appartement", "7"}, {"Municipalite", "M1"}, {"NoTel1", "(514) 555-0199"},
                      {"Accompagnement", "O"}, {"Defiscience", "D1"}, {"Appareil", "A1"}, {"ModePaiement", "P1"},
                      {"TypeTransport", "T"}, {"NAM", "GAGP40021012"}, {"DateMAJ", "2020-01-02"}, {"Operateur", "ZED"},
                      {"NoModiActive", matricule.toInt()}};
        // An entry in more replaces the default of the same column, and an invalid QVariant stores
        // NULL. This reaches the Usagers row alone; the admission row and the address keep their
        // fixed values.
        for (auto it = more.begin(); it != more.end(); ++it) v[it.key()] = it.value();
        db.insert("Usagers", v);
        // Its admission row and home address carry its number.
        db.insert("ModificationsAdmissions", {{"NoModi", matricule.toInt()}, {"Matricule", matricule}, {"TypeAdmission", "AG"}});
        db.insert("Adresses", {{"NoAdresse", matricule.toInt()}, {"TypeAdresse", "D"}, {"Rue", "rue Haute"}, {"Appartement", "7"}});
        db.insert("AdressesUsagers", {{"Matricule", matricule}, {"NoAdresse", matricule.toInt()}, {"RangAdresse", 0}});
    }
};

TEST_F(Window, CreateSetUpProposesTheNextNumberAndTheDefaults)
{
    db.exec(R"(INSERT INTO "Usagers" ("Matricule") VALUES ('00009'), ('00010'), ('00000'))");
    inNewFile([](FenAddUsager& f) {
        EXPECT_EQ(f.windowTitle(), "Dossier d'usager");
        // One above the highest number, 00010, and without leading zeros. On the emptied table
        // further down the proposal is 00001, with them.
        EXPECT_EQ(f.UsagersCreerChampMatricule->text(), "11");
        EXPECT_TRUE(f.UsagersCreerChampMatricule->isEnabled());
        EXPECT_EQ(f.UsagersCreerChampOperateurMAJ->text(), "OP1");
        EXPECT_EQ(f.UsagersCreerChampDateMAJ->text(), "10-03-2026");   // a four-digit year
        EXPECT_TRUE(f.UsagersCreerChampCourier->isChecked());
        EXPECT_EQ(f.UsagersCreerChampSaisonMois->text(), "NNNNNNNNNNNN");
        EXPECT_FALSE(f.UsagersCreerChampSaisonMois->isEnabled());
        // The birth date can stay empty, whereas the reception date below always holds a date and
        // starts at today.
        EXPECT_TRUE(f.UsagersCreerChampDateNaissance->value().isNull());
        EXPECT_EQ(f.UsagersCreerChampDateReception->date(), kToday);
        EXPECT_FALSE(f.FrameCreerEnfants->isEnabled());
        EXPECT_EQ(f.findChild<QWidget*>("UsagersCreerChampMunicipalité"), f.UsagersCreerChampMunicipalite);
    });
    auto& rs = db.data().Recordsets("QueryUsagersMatricules");
    EXPECT_EQ(FenAddUsager::matriculePropose(rs), "11");
    db.exec(R"(DELETE FROM "Usagers")");
    // The recordset still holds the rows read before the DELETE, so it has to be run again for the
    // proposal to change.
    rs.requery();
    EXPECT_EQ(FenAddUsager::matriculePropose(rs), "00001");
}

TEST_F(Window, NewFileThroughOkWritesTheFourTablesAndCloses)
{
    expect(Answer::Yes, kKeep);
    const bool open = inNewFile([](FenAddUsager& f) {
        remplit(f);
        f.UsagersCreerChampNAM->setText("TREL55531512");
        // setText does not emit editingFinished, the signal that decodes the NAM, so it is sent by
        // hand. TREL55531512 gives 1955, month 53 - 50 = 3 and day 15 for a woman, the values
        // checked below.
        emit f.UsagersCreerChampNAM->editingFinished();
        f.BUsagerCreerOK->click();
    });
    EXPECT_FALSE(open);
    EXPECT_FALSE(services::Forms::isLoaded<FenAddUsager>());
    const auto u = db.select(R"(SELECT * FROM "Usagers" WHERE "Matricule" = '00001')");
    ASSERT_EQ(u.count(), 1);
    EXPECT_EQ(u.at(0, "Nom"), "Tremblay");
    EXPECT_EQ(u.at(0, "NAM"), "TREL55531512");
    EXPECT_EQ(u.at(0, "DateNaissance"), "1955-03-15");
    EXPECT_EQ(u.at(0, "Sexe"), "F");
    // The two tables keep the postal code in different forms: with its space here, without it in
    // Adresses.
    EXPECT_EQ(u.at(0, "CodePostal"), "H2X 1Y4");
    EXPECT_EQ(u.at(0, "NoTel1"), "(514) 555-0101");
    EXPECT_EQ(u.at(0, "Operateur"), "OP1");
    EXPECT_EQ(u.at(0, "DateMAJ"), "2026-03-10");
    EXPECT_EQ(u.at(0, "Courrier"), 1);
    EXPECT_EQ(u.at(0, "ChoixComm"), 0);
    EXPECT_EQ(u.at(0, "Secteur"), QVariant());
    EXPECT_EQ(u.at(0, "Appareil"), "A1");
    EXPECT_EQ(u.at(0, "DateNaissEnfant1"), QVariant());   // type AG: no children written
    const auto a = db.select(R"(SELECT * FROM "Adresses")");
    ASSERT_EQ(a.count(), 1);
    EXPECT_EQ(a.at(0, "CodePostal"), "H2X1Y4");
    EXPECT_EQ(a.at(0, "Appartement"), "3");
    EXPECT_EQ(db.scalar(R"(SELECT "RangAdresse" FROM "AdressesUsagers" WHERE "Matricule" = '00001')").toLong(), 0);
    const auto m = db.select(R"(SELECT * FROM "ModificationsAdmissions")");
    ASSERT_EQ(m.count(), 1);
    // The file points to its admission row by this number; with another one it would name a
    // modification that is not its own.
    EXPECT_EQ(m.at(0, "NoModi"), u.at(0, "NoModiActive"));
    EXPECT_EQ(m.at(0, "Appareils"), "A1");
    EXPECT_EQ(m.at(0, "DateEntreeEnVigueur"), "2026-03-10");
    EXPECT_EQ(m.at(0, "DateFinAdmission"), QVariant());
}

TEST_F(Window, AFailedSaveKeepsTheWindowOpenWithWhatWasTyped)
{
    // Fails the save at the admission row. The file and its address must then not be left behind:
    // the tables are written together or not at all.
    db.exec(R"(CREATE TRIGGER f BEFORE INSERT ON "ModificationsAdmissions" BEGIN SELECT RAISE(ABORT, 'refus'); END)");
    expect(Answer::Yes, kKeep);
    expectError(false);
    const bool open = inNewFile([](FenAddUsager& f) {
        remplit(f);
        f.BUsagerCreerOK->click();
        EXPECT_EQ(f.UsagersCreerChampNom->text(), "Tremblay");
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(count("Usagers"), 2);   // the two seed rows only
    EXPECT_EQ(count("Adresses"), 0);
}

// The failed write is reported once by the window, under its title; "Réessayer"
// once the cause is gone writes the file once and closes the window.
TEST_F(Window, AFailedSaveIsReportedOnceAndRetryWritesTheFileOnce)
{
    db.exec(R"(CREATE TRIGGER f BEFORE INSERT ON "ModificationsAdmissions" BEGIN SELECT RAISE(ABORT, 'refus'); END)");
    expect(Answer::Yes, kKeep);
    int reports = 0;
    const bool open = inNewFile([&](FenAddUsager& f) {
        remplit(f);
        // Runs while the error box is open, so the counts taken in it show that nothing of the
        // failed attempt remains by the time the operator chooses.
        prompts().dialog("FenErreur", [&](QDialog& d) {
            ++reports;
            auto& e = static_cast<services::FenErreur&>(d);
            EXPECT_EQ(e.txtNomErreur->text(), "Erreur lors de la création du dossier d'usager.");
            EXPECT_EQ(count("Usagers"), 2) << "nothing written before the retry";
            EXPECT_EQ(count("Adresses") + count("ModificationsAdmissions"), 0);
            // The cause has to go before the retry is clicked; otherwise the write would fail
            // again and be reported a second time.
            db.exec("DROP TRIGGER f");
            e.btnRetry->click();
        });
        f.BUsagerCreerOK->click();
    });
    EXPECT_FALSE(open);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(count("Usagers"), 3);
    EXPECT_EQ(count("Adresses"), 1);
    EXPECT_EQ(count("ModificationsAdmissions"), 1);
}

TEST_F(Window, NoToTheNumberQuestionAndATakenNumberWriteNothing)
{
    db.exec(R"(INSERT INTO "Usagers" ("Matricule") VALUES ('00001'))");
    // Queued in the order the two clicks ask: the first stops at No, the second gets Yes and then
    // meets the taken number.
    expect(Answer::No, kKeep);
    expect(Answer::Yes, kKeep);
    expect(Answer::Ok, "Le matricule de l'usager existe déjà.");
    const bool open = inNewFile([](FenAddUsager& f) {
        remplit(f);
        f.BUsagerCreerOK->click();
        EXPECT_EQ(f.focusWidget(), f.UsagersCreerChampMatricule);
        f.UsagersCreerChampMatricule->setText("00001");
        f.BUsagerCreerOK->click();
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(count("Adresses"), 0);
}

TEST_F(Window, RequiredFieldsAreColouredAndTheFirstMissingOneTakesTheFocus)
{
    inNewFile([](FenAddUsager& f) {
        // No answer is queued for the number question, here or in the cases below, because the
        // save stops at the missing field first.
        f.BUsagerCreerOK->click();   // nothing entered
        for (QWidget* w : std::initializer_list<QWidget*>{
                 f.UsagersCreerChampTypeAdmission, f.UsagersCreerChampEtablissement, f.UsagersCreerChampNom,
                 f.UsagersCreerChampPrenom, f.UsagersCreerChampNoRue, f.UsagersCreerChampRue,
                 f.UsagersCreerChampMunicipalite, f.UsagersCreerChampNoTel1, f.UsagersCreerChampAccompagnement,
                 f.UsagersCreerChampDefiscience, f.UsagersCreerChampAppareils, f.UsagersCreerChampModePaiement,
                 f.UsagersCreerChampMoyenTransport})
            EXPECT_TRUE(coloured(w)) << w->objectName().toStdString();
        // Required as well, but already filled with the proposed number.
        EXPECT_FALSE(coloured(f.UsagersCreerChampMatricule));
        EXPECT_EQ(f.focusWidget(), f.UsagersCreerChampTypeAdmission);
    });
    // Which field stops the save, by what is chosen (each case from a complete AG file).
    const struct {
        const char* name;
        std::function<void(FenAddUsager&)> change;
        // Where the save must leave the operator: the field by its object name, and the tab it
        // stands on.
        const char* focus;
        int tab;
    } cases[] = {
        {"number emptied", [](FenAddUsager& f) { f.UsagersCreerChampMatricule->clear(); }, "UsagersCreerChampMatricule", 0},
        {"AP without end", [](FenAddUsager& f) { f.UsagersCreerChampTypeAdmission->setBoundText("AP18"); },
         "UsagersCreerChampDateFinAdm", 0},
        {"AS without season", [](FenAddUsager& f) { f.UsagersCreerChampTypeAdmission->setBoundText("AS"); },
         "UsagersCreerChampSaison", 1},
        {"season X, eleven months",
         [](FenAddUsager& f) {
             // The order matters: type AS enables the season and season X enables the months, of
             // which eleven are then given where twelve are needed.
             f.UsagersCreerChampTypeAdmission->setBoundText("AS");
             f.UsagersCreerChampSaison->setBoundText("X");
             f.UsagersCreerChampSaisonMois->setText("OOOOOOOOOOO");
         },
         "UsagersCreerChampSaisonMois", 1},
        {"AD&E", [](FenAddUsager& f) { f.UsagersCreerChampTypeAdmission->setBoundText("AD&E"); },
         "UsagersCreerChampDeplacementsNA", 1},
        {"escort RP", [](FenAddUsager& f) { f.UsagersCreerChampAccompagnement->setBoundText("RP"); },
         "UsagersCreerChampNomEnfant1", 1},
        {"escort T", [](FenAddUsager& f) { f.UsagersCreerChampAccompagnement->setBoundText("T"); },
         "UsagersCreerChampDateFinAcc", 1},
        {"NAM in part", [](FenAddUsager& f) { f.UsagersCreerChampNAM->setText("TREM5003"); }, "UsagersCreerChampNAM", 0},
        {"last name, OK on tab 1",
         [](FenAddUsager& f) {
             f.UsagersCreerChampNom->clear();
             // The missing field is on the other tab, so the save has to switch back to tab 0
             // before the focus can be of use there.
             f.tabInformation->setCurrentIndex(1);
         },
         "UsagersCreerChampNom", 0},
        {"escort missing, OK on tab 0", [](FenAddUsager& f) { f.UsagersCreerChampAccompagnement->setText(""); },
         "UsagersCreerChampAccompagnement", 1},
    };
    for (const auto& c : cases) {
        // Each case gets a window of its own, so one change cannot carry over into the next.
        inNewFile([&](FenAddUsager& f) {
            remplit(f);
            c.change(f);
            f.BUsagerCreerOK->click();
            // A failed ASSERT leaves this lambda alone, so the remaining cases still run; without
            // a focus widget there would be no name to compare.
            ASSERT_TRUE(f.focusWidget()) << c.name;
            EXPECT_EQ(focused(f), c.focus) << c.name;
            EXPECT_EQ(f.tabInformation->currentIndex(), c.tab) << c.name;
        });
    }
    // "TA": the detail combos are coloured when empty, yet not required.
    expect(Answer::Yes, kKeep);
    EXPECT_FALSE(inNewFile([](FenAddUsager& f) {
        remplit(f);
        f.UsagersCreerChampTypeAdmission->setBoundText("TA");
        f.UsagersCreerChampDefiscience->setText("");
        f.BUsagerCreerOK->click();
        EXPECT_TRUE(coloured(f.UsagersCreerChampDefiscience));
    }));
}

TEST_F(Window, EnablingFollowsTheTypeAndEscortCodes)
{
    // Type and escort act separately. AS turns on the season, AP18 the end of admission, escort T
    // the end of escort. The children open by either code: AS&E, AE and AD&E through the type, RP
    // and F&RP through the escort, as in the last row, where AS alone would leave them closed.
    const struct {
        const char* type;
        const char* escort;
        bool saison, finAdm, finAcc, enfants;
    } cases[] = {
        {"AS", "O", true, false, false, false},
        {"AS&E", "O", true, false, false, true},
        {"AE", "O", false, false, false, true},
        {"AD&E", "O", false, false, false, true},
        {"AP18", "O", false, true, false, false},
        {"AG", "T", false, false, true, false},
        {"AG", "RP", false, false, false, true},
        {"AS", "F&RP", true, false, false, true},
    };
    // One window goes through the whole table, so a row also checks that what the row before it
    // enabled is turned off again.
    inNewFile([&](FenAddUsager& f) {
        for (const auto& c : cases) {
            f.UsagersCreerChampTypeAdmission->setBoundText(c.type);
            f.UsagersCreerChampAccompagnement->setBoundText(c.escort);
            EXPECT_EQ(f.UsagersCreerChampSaison->isEnabled(), c.saison) << c.type << " " << c.escort;
            EXPECT_EQ(f.UsagersCreerChampDateFinAdm->isEnabled(), c.finAdm) << c.type << " " << c.escort;
            EXPECT_EQ(f.UsagersCreerChampDateFinAcc->isEnabled(), c.finAcc) << c.type << " " << c.escort;
            EXPECT_EQ(f.FrameCreerEnfants->isEnabled(), c.enfants) << c.type << " " << c.escort;
        }
        // The season enables the month mask; a rule that disables keeps the value.
        f.UsagersCreerChampTypeAdmission->setBoundText("AS");
        f.UsagersCreerChampSaison->setBoundText("X");
        EXPECT_TRUE(f.UsagersCreerChampSaisonMois->isEnabled());
        f.UsagersCreerChampSaisonMois->setText("OONNOONNOONN");
        // Season E closes the mask that X opened, but the twelve letters typed in it stay.
        f.UsagersCreerChampSaison->setBoundText("E");
        EXPECT_FALSE(f.UsagersCreerChampSaisonMois->isEnabled());
        EXPECT_EQ(f.UsagersCreerChampSaisonMois->text(), "OONNOONNOONN");
        // A letter other than O and N goes back to "*".
        f.UsagersCreerChampSaison->setBoundText("X");
        // The B is dropped and its place reads as unfilled, so two letters and ten asterisks make
        // up the twelve.
        f.UsagersCreerChampSaisonMois->setText("OOB");
        EXPECT_EQ(f.UsagersCreerChampSaisonMois->maskedText(), "OO**********");
        // A lone wrong letter in an empty mask empties it, selected for the next try.
        controls::MaskEdit& mois = *f.UsagersCreerChampSaisonMois;
        mois.clear();
        mois.setFocus();
        mois.setCursorPosition(0);
        // A real key press, where the lines above used setText. With nothing valid left, the mask
        // is selected whole, so the next key replaces it.
        QTest::keyClicks(&mois, "b");
        EXPECT_EQ(mois.maskedText(), "************");
        EXPECT_EQ(mois.selectedText().size(), 12);
        // The sector box enables its combo and keeps its code.
        f.chkSecteur->setChecked(true);
        f.UsagersCreerChampSecteur->setBoundText("S1");
        EXPECT_TRUE(f.UsagersCreerChampSecteur->isEnabled());
        f.chkSecteur->setChecked(false);
        EXPECT_FALSE(f.UsagersCreerChampSecteur->isEnabled());
        EXPECT_EQ(f.UsagersCreerChampSecteur->boundText(), "S1");
    });
}

TEST_F(Window, NamDecodingFillsBirthSexAndAgeOrRefuses)
{
    expect(Answer::Ok, "NAM Non valide...");
    expect(Answer::Ok, "date de naissance erronée");
    inNewFile([](FenAddUsager& f) {
        // 1986, month 03, day 15: a man. The 40th birthday is five days away, so the age is 39.
        f.UsagersCreerChampNAM->setText("TREM86031512");
        emit f.UsagersCreerChampNAM->editingFinished();
        EXPECT_EQ(f.UsagersCreerChampDateNaissance->value().toDate(), QDate(1986, 3, 15));
        EXPECT_TRUE(f.optSexeHomme->isChecked());
        EXPECT_EQ(f.UsagersCreerChampAge->text(), "39");
        // Month 23 starts with a 2, which stands for neither sex, and is refused as an invalid
        // NAM. The next one, with 0230, passes that test but gives 30 February, refused as a wrong
        // date.
        f.UsagersCreerChampNAM->setText("TREM86231512");
        emit f.UsagersCreerChampNAM->editingFinished();
        f.UsagersCreerChampNAM->setText("TREM86023012");
        emit f.UsagersCreerChampNAM->editingFinished();
        EXPECT_EQ(f.focusWidget(), f.UsagersCreerChampNAM);
        EXPECT_EQ(f.UsagersCreerChampDateNaissance->value().toDate(), QDate(1986, 3, 15));   // unchanged
    });
}

TEST_F(Window, ANamAnotherFileHoldsIsRefusedInCreateAndModify)
{
    // Holds GAGP40021012, the default of storedFile, which both halves of the test then try to
    // reuse.
    storedFile("00005", {{"EtatDossier", "F"}});   // a closed file counts too
    storedFile("00006", {{"NAM", "TREL55531512"}});
    // Without this link the file has no home address tied to it, and the last save below must
    // still go through.
    db.exec(R"(DELETE FROM "AdressesUsagers" WHERE "Matricule" = '00006')");
    expect(Answer::Ok, "déjà assigné à un autre usager");
    EXPECT_TRUE(inNewFile([](FenAddUsager& f) {
        remplit(f);
        f.UsagersCreerChampNAM->setText("GAGP40021012");
        f.BUsagerCreerOK->click();
        EXPECT_EQ(f.focusWidget(), f.UsagersCreerChampNAM);
    }));
    // Modify: another file's NAM is refused, the file's own is not.
    onListRow("00006");
    expect(Answer::Ok, "déjà assigné à un autre usager");
    EXPECT_TRUE(inWindow([](FenAddUsager& f) { f.ModifierDossierUsager(); }, [](FenAddUsager& f) {
        f.UsagersCreerChampNAM->setText("GAGP40021012");
        f.BUsagerCreerOK->click();
    }));
    // Saved untouched: the search for another holder of the NAM must leave out the file being
    // modified.
    EXPECT_FALSE(inWindow([](FenAddUsager& f) { f.ModifierDossierUsager(); }, [](FenAddUsager& f) { f.BUsagerCreerOK->click(); }));
}

TEST_F(Window, ModifyStampsTodayAndTheOperatorAndStoresAnEmptiedApartmentAsNull)
{
    storedFile("00005", {{"DateReception", QVariant()}, {"DateNaissance", "1940-03-11"}});
    onListRow("00005");
    EXPECT_FALSE(inWindow([](FenAddUsager& f) { f.ModifierDossierUsager(); }, [](FenAddUsager& f) {
        EXPECT_FALSE(f.UsagersCreerChampMatricule->isEnabled());
        EXPECT_EQ(f.UsagersCreerChampOperateurMAJ->text(), "ZED");     // the last updater, as stored
        EXPECT_EQ(f.UsagersCreerChampDateMAJ->text(), "02-01-2020");
        EXPECT_EQ(f.UsagersCreerChampAge->text(), "85");   // the 86th birthday is tomorrow
        // Once emptied, the apartment must become NULL and not an empty text, in the file and in
        // its address alike.
        f.UsagersCreerChampAppartement->clear();
        f.BUsagerCreerOK->click();
    }));
    const auto u = db.select(R"(SELECT * FROM "Usagers" WHERE "Matricule" = '00005')");
    EXPECT_EQ(u.at(0, "Appartement"), QVariant());
    EXPECT_EQ(u.at(0, "DateMAJ"), "2026-03-10");
    EXPECT_EQ(u.at(0, "Operateur"), "OP1");
    EXPECT_EQ(db.scalar(R"(SELECT "Appartement" FROM "Adresses" WHERE "NoAdresse" = 5)"), Value());
    EXPECT_EQ(count("Adresses"), 1);
    const auto m = db.select(R"(SELECT "Operateur", "DateMAJ" FROM "ModificationsAdmissions" WHERE "NoModi" = 5)");
    EXPECT_EQ(m.at(0, "Operateur"), "OP1");
}

// A picker that always holds a date shows today for an empty column: left as it is,
// today is what the file and its admission row store, in modify and create mode alike.
TEST_F(Window, TheDatesShownAreTheDatesStored)
{
    // storedFile gives the effect date to the file alone, so finding 2019-05-01 in the admission
    // row later shows that the save copies it there. The child's name is needed by escort RP.
    storedFile("00005", {{"Accompagnement", "RP"}, {"NomEnfant1", "Léa"}, {"DateEntreeEnVigueur", "2019-05-01"}});
    onListRow("00005");
    EXPECT_FALSE(inWindow([](FenAddUsager& f) { f.ModifierDossierUsager(); }, [](FenAddUsager& f) {
        for (controls::DatePicker* d : {f.UsagersCreerChampDateReception, f.UsagersCreerChampDateDecision,
                                        f.UsagersCreerChampDateNaissEnfant1})
            EXPECT_EQ(d->value(), QVariant(kToday)) << d->objectName().toStdString();
        f.BUsagerCreerOK->click();
    }));
    const QString today = kToday.toString(Qt::ISODate);
    const QString dates = R"(SELECT "DateReception", "DateDécision", "DateNaissEnfant1", "DateEntreeEnVigueur" FROM )";
    EXPECT_EQ(db.select(dates + R"("Usagers" WHERE "Matricule" = '00005')").rows.value(0),
              QVariantList({today, today, today, "2019-05-01"}));
    EXPECT_EQ(db.select(dates + R"("ModificationsAdmissions" WHERE "NoModi" = 5)").rows.value(0),
              QVariantList({today, today, today, "2019-05-01"}));

    expect(Answer::Yes, kKeep);
    EXPECT_FALSE(inNewFile([](FenAddUsager& f) {
        remplit(f);
        f.UsagersCreerChampAccompagnement->setBoundText("RP");
        f.UsagersCreerChampNomEnfant1->setText("Léo");
        f.BUsagerCreerOK->click();
    }));
    // A new file also gets today as its effect date, the fourth value, where the modified one kept
    // its own.
    EXPECT_EQ(db.select(dates + R"("Usagers" WHERE "Nom" = 'Tremblay')").rows.value(0),
              QVariantList({today, today, today, today}));
}

// The comment display is one choice beside the sex's: a click or the arrows choose one
// display and clear the others, and the save stores the one shown.
TEST_F(Window, TheCommentDisplayShownIsTheOneSaved)
{
    using Drive = std::function<void(FenAddUsager&)>;
    // stored is the display the file opens with, choose what the operator does, saved the one that
    // must be shown and written. Clicking the one already chosen must leave it chosen, and the
    // arrows go from 0 right to 1 and 2, then left to 1.
    const struct {
        const char* name;
        const char* sexe;
        int stored;
        Drive choose;
        int saved;
    } cases[] = {
        {"a click", "F", 1, [](FenAddUsager& f) { f.UsagersCreerChoixCommentaire2->click(); }, 2},
        {"a click on the one shown", "H", 2, [](FenAddUsager& f) { f.UsagersCreerChoixCommentaire2->click(); }, 2},
        {"the arrows", "H", 0, [](FenAddUsager& f) {
             // The window must be active for the button to take the keyboard focus; otherwise
             // focusWidget below would not return it.
             QApplication::setActiveWindow(&f);
             f.UsagersCreerChoixCommentaire0->setFocus();
             // The focus moves with the arrow, so the target is asked for again before the next
             // key.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
         }, 1},
    };
    for (const auto& c : cases) {
        // Removes the file of the case before, with its address and admission row, so that
        // storedFile can add the same numbers again. The seed users stay.
        db.exec(R"(DELETE FROM "AdressesUsagers"; DELETE FROM "Adresses"; DELETE FROM "ModificationsAdmissions";
                   DELETE FROM "Usagers" WHERE "Matricule" = '00005')");
        storedFile("00005", {{"Sexe", c.sexe}, {"ChoixComm", c.stored}});
        onListRow("00005");
        EXPECT_FALSE(inWindow([](FenAddUsager& f) { f.ModifierDossierUsager(); }, [&](FenAddUsager& f) {
            c.choose(f);
            const QList<bool> shown{f.UsagersCreerChoixCommentaire0->isChecked(), f.UsagersCreerChoixCommentaire1->isChecked(),
                                    f.UsagersCreerChoixCommentaire2->isChecked()};
            EXPECT_EQ(shown.count(true), 1) << c.name;
            EXPECT_TRUE(shown.value(c.saved)) << c.name;
            EXPECT_TRUE((QString::fromUtf8(c.sexe) == u"F" ? f.optSexeFemme : f.optSexeHomme)->isChecked()) << c.name;
            f.BUsagerCreerOK->click();
        })) << c.name;
        const auto u = db.select(R"(SELECT "ChoixComm", "Sexe" FROM "Usagers" WHERE "Matricule" = '00005')");
        EXPECT_EQ(u.at(0, "ChoixComm"), c.saved) << c.name;
        EXPECT_EQ(u.at(0, "Sexe"), c.sexe) << c.name;
    }
}

// Two copies open one file: the second save puts back nothing the first one
// changed, keeps the window and what was typed, and saves once loaded again.
TEST_F(Window, AFileChangedByAnotherCopySinceItWasOpenedIsNotWrittenOver)
{
    storedFile("00005");
    onListRow("00005");
    // A second connection to the same database file, standing for another workstation.
    testsupport::OtherCopy other(db.path());
    const auto names = [&] {
        return db.select(R"(SELECT "Prenom", "Nom" FROM "Usagers" WHERE "Matricule" = '00005')").rows.value(0);
    };
    expect(Answer::Ok, "Un autre poste a modifié ce dossier depuis son ouverture");
    EXPECT_TRUE(inWindow([](FenAddUsager& f) { f.ModifierDossierUsager(); }, [&](FenAddUsager& f) {
        // Written after the window has read the file and before OK. The two sides change different
        // columns, Prenom here and Nom in the window, and that is still a conflict.
        other.execute(R"(UPDATE "Usagers" SET "Prenom" = 'Pierre' WHERE "Matricule" = '00005')");
        f.UsagersCreerChampNom->setText("Gagné");
        f.BUsagerCreerOK->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.UsagersCreerChampNom->text(), "Gagné");
    }));
    EXPECT_EQ(names(), QVariantList({"Pierre", "Gagnon"}));
    // Nothing left in the queue means the message was really shown.
    EXPECT_EQ(prompts().pending(), 0);

    // The admission row counts as well.
    onListRow("00005");
    expect(Answer::Ok, "Un autre poste a modifié ce dossier depuis son ouverture");
    EXPECT_TRUE(inWindow([](FenAddUsager& f) { f.ModifierDossierUsager(); }, [&](FenAddUsager& f) {
        // Usagers is left alone this time: a change to the admission row by itself is enough to
        // stop the save.
        other.execute(R"(UPDATE "ModificationsAdmissions" SET "Autre" = 'Canne' WHERE "NoModi" = 5)");
        f.UsagersCreerChampAutre->setText("Marchette");
        f.BUsagerCreerOK->click();
    }));
    EXPECT_EQ(db.scalar(R"(SELECT "Autre" FROM "ModificationsAdmissions" WHERE "NoModi" = 5)"), Value("Canne"));

    // Opened again, the file shows what the other copy saved, and the save goes through.
    onListRow("00005");
    EXPECT_FALSE(inWindow([](FenAddUsager& f) { f.ModifierDossierUsager(); }, [](FenAddUsager& f) {
        EXPECT_EQ(f.UsagersCreerChampPrenom->text(), "Pierre");
        f.UsagersCreerChampNom->setText("Gagné");
        f.BUsagerCreerOK->click();
    }));
    EXPECT_EQ(names(), QVariantList({"Pierre", "Gagné"}));
}

TEST_F(Window, ConsultLocksBothTabsAndWritesNothing)
{
    storedFile("00005", {{"Secteur", "S1"}, {"ChoixComm", 2}, {"Sexe", "H"}, {"DateNaissance", "1940-03-10"}});
    onListRow("00005");
    inWindow([](FenAddUsager& f) { f.ConsulterDossierUsager(); }, [](FenAddUsager& f) {
        EXPECT_EQ(f.UsagersCreerChampNom->text(), "Gagnon");
        EXPECT_EQ(f.UsagersCreerChampAge->text(), "86");   // a birthday reached counts
        EXPECT_TRUE(f.chkSecteur->isChecked());
        EXPECT_EQ(f.UsagersCreerChampSecteur->boundText(), "S1");
        EXPECT_TRUE(f.UsagersCreerChoixCommentaire2->isChecked());
        EXPECT_TRUE(f.optSexeHomme->isChecked());
        EXPECT_FALSE(f.FrameAdmission->isEnabled());
        EXPECT_FALSE(f.FrameAdmission2->isEnabled());
        EXPECT_FALSE(f.BUsagerCreerOK->isEnabled());
        // The frames inside are locked but the tabs are not, so the operator can still go from one
        // to the other.
        EXPECT_TRUE(f.tabInformation->isEnabled());
        f.BUsagerCreerOK->click();
    });
    EXPECT_EQ(db.scalar(R"(SELECT "DateMAJ" FROM "Usagers" WHERE "Matricule" = '00005')").toText(), "2020-01-02");
    // Without a current row nothing opens; modify says why.
    db.data().Recordsets("QueryUsagersPlus").close();
    // No box is queued for this call: consulting without a row ends in silence, and the answer
    // below is for modify.
    services::Forms::load<FenAddUsager>().ConsulterDossierUsager();
    prompts().answer(Answer::Ok, "Vous devez créer un usager avant de pouvoir le modifier.");
    services::Forms::load<FenAddUsager>().ModifierDossierUsager();
}

TEST_F(Window, PublicMembersAreRegisteredAndEscCloses)
{
    users::installFenAddUsager();
    namespace m = services::members::FenAddUsager;
    for (const services::Member& member : {m::AjouterUsager, m::ModifierDossierUsager, m::ConsulterDossierUsager})
        EXPECT_TRUE(services::CallOuts::has(member)) << member.key().toStdString();
    // Queued before the call further down, because these steps run once that call has opened the
    // window.
    prompts().dialog("FenAddUsager", [](QDialog& d) {
        auto& f = static_cast<FenAddUsager&>(d);
        f.UsagersCreerChampNom->setText("x");
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
    services::CallOuts::call(m::AjouterUsager);
    // The closed window is deleted later, through a posted event; until that is delivered the form
    // would still count as loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(services::Forms::isLoaded<FenAddUsager>());
    EXPECT_EQ(count("Usagers"), 2);
}

// Tab goes through the identity tab as it stands on the screen, the number after the
// dates on its row, and skips the boxes the operator only reads (the age, the last
// update's date and operator).
TEST_F(Window, TabFollowsTheIdentityTabAndSkipsTheBoxesOnlyRead)
{
    inNewFile([](FenAddUsager& f) {
        // The walk needs real keyboard focus: the window is made active first, and the pending
        // events run before the first Tab.
        QApplication::setActiveWindow(&f);
        f.UsagersCreerChampMatricule->setFocus();
        QCoreApplication::processEvents();
        // The walk starts on the number, so the expected stops begin with the field after it and
        // end when Tab comes round to the number again. A group of option buttons counts as one
        // stop.
        QStringList stops;
        for (const char* name : {
            "UsagersCreerChampEtablissement",
            "UsagersCreerChampNom", "UsagersCreerChampPrenom", "UsagersCreerChampNAM", "UsagersCreerChampDateNaissance",
            "optSexeHomme", "UsagersCreerChampNoRue", "UsagersCreerChampRue", "UsagersCreerChampAppartement",
            "UsagersCreerChampNomResidence", "UsagersCreerChampMunicipalité", "UsagersCreerChampCodePostal",
            "UsagersCreerChampCasierPostal", "chkSecteur", "UsagersCreerChampNoTel1", "UsagersCreerChampPosteTel1",
            "UsagersCreerChampRespTel1", "UsagersCreerChampDescrTel1", "UsagersCreerChampNoTel2",
            "UsagersCreerChampPosteTel2", "UsagersCreerChampRespTel2", "UsagersCreerChampDescrTel2",
            "UsagersCreerChampCommentaire", "UsagersCreerChoixCommentaire0", "BUsagerCreerOK", "BUsagerCreerAnnuler",
            "qt_tabwidget_tabbar", "UsagersCreerChampTypeAdmission", "UsagersCreerChampDateFinAdm", "UsagersCreerChampMatricule"})
            if (f.findChild<QWidget*>(QString::fromUtf8(name))->isEnabled()) stops << QString::fromUtf8(name);   // as the codes leave them
        EXPECT_EQ(testsupport::tabWalk(stops), stops.join(u' ').toStdString());
    });
}

TEST(WindowUnderX, TabFollowsTheIdentityTabAndSkipsTheBoxesOnlyRead)
{
    // Runs the test above again under X, found by its name: if that test is renamed, this text has
    // to follow.
    testsupport::expectPassesUnderX("Window.TabFollowsTheIdentityTabAndSkipsTheBoxesOnlyRead");
}
