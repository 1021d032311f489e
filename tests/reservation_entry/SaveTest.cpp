// The OK of step 3 driven through the window: the checks that stop it, the
// save of two legs shown afterwards among the legs of their date, and a failed
// write that leaves the database as it was and the window open.
#include "WindowFixture.h"

#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/db/Connection.h"
#include "services/FenErreur.h"
#include "services/RequeryFlags.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>

using fixture::Window;
using testsupport::prompts;

namespace {

class Save : public Window {
protected:
    Save()
    {
        exec("UPDATE Options SET DateDerniereMAJ = '2024-04-30'");
        insert("Motifs", {{"CodeMotif", "MED"}, {"Motif", "Médical"}});
        insert("Appareils", {{"CodesAppareils", "FR"}, {"Appareils", "Fauteuil roulant"}});
        insert("Etablissements", {{"CodeEtablissement", "HOP"}, {"Etablissement", "Hôpital"}});
        insert("ModesPaiement", {{"CodeModePaiement", "CO"}, {"ModePaiement", "Comptant"}, {"Montant", 3.5}});
        showView("QueryReservationReg");
    }
    // Step 3's codes of the shown leg.
    void fill(FenAddReserv& w, bool withMotive = true)
    {
        w.CCreer3AdrDestination->setBoundText("2");
        if (withMotive) w.CCreer3Motif->setBoundText("MED");
        w.CCreer3Appareil->setBoundText("FR");
        w.CCreer3Etablissement->setBoundText("HOP");
        w.CCreer3PaiementUsager->setBoundText("CO");
    }
    // Monday and Wednesday from Monday 6 May 2024.
    void mondaysAndWednesdays(FenAddReserv& w)
    {
        w.CCreer2DateDebut[0]->setValue(QDate(2024, 5, 6));
        w.OCreer2Jour[1]->setChecked(true);
        w.OCreer2Jour[3]->setChecked(true);
    }
    qint64 regulars() { return scalar("SELECT count(*) FROM ReservationsUsagersRéguliers").toLong(); }
};

} // namespace

TEST_F(Save, TwoLegsAreSavedAndShownAmongTheLegsOfTheirDate)
{
    bool closed = false;
    create(0, [&](FenAddReserv& w) {
        pickUser(w);
        mondaysAndWednesdays(w);
        fill(w);
        w.cmdAddReservation->click();   // the return, home again
        w.BCreer4Ok->click();
        closed = !w.isVisible();
    });
    EXPECT_TRUE(closed);
    const auto rows = select("SELECT NoReservationReg, JourneeDeLaSemaine, NoAdresseDepart, NoAdresseArrivee, TypeTransport, "
                             "Motif, Operateur FROM ReservationsUsagersRéguliers ORDER BY NoReservationReg");
    EXPECT_EQ(rows.column("NoReservationReg"), QVariantList({2, 3, 4, 5}));
    EXPECT_EQ(rows.column("JourneeDeLaSemaine"), QVariantList({2, 4, 2, 4}));
    EXPECT_EQ(rows.column("NoAdresseDepart"), QVariantList({1, 1, 2, 2}));
    EXPECT_EQ(rows.column("TypeTransport"), QVariantList({"A", "A", "R", "R"}));
    EXPECT_EQ(rows.column("Operateur"), QVariantList({"OPR", "OPR", "OPR", "OPR"}));
    // The destination joins the user's list after the home address.
    EXPECT_EQ(scalar("SELECT RangAdresse FROM AdressesUsagers WHERE NoAdresse = 2").toLong(), 1);
    // Monday's legs (a seasonal admission travels in its months).
    setUser({{"MoisSaison", "OOOOOOOOOOOO"}});
    EXPECT_EQ(dueOn("2024-05-06"), QStringList({"Rég. 2", "Rég. 4"}));
}

TEST_F(Save, ChecksStopTheSaveBeforeAnythingIsWritten)
{
    create(0, [&](FenAddReserv& w) {
        pickUser(w);
        fill(w);
        // No weekday.
        w.CCreer2DateDebut[0]->setValue(QDate(2024, 5, 6));
        prompts().answer(ui::Answer::Ok, "Vous devez choisir les jours de réservation");
        w.BCreer4Ok->click();
        EXPECT_EQ(prompts().pending(), 0);
        // Starting on the last trips-made update.
        w.OCreer2Jour[1]->setChecked(true);
        w.CCreer2DateDebut[0]->setValue(QDate(2024, 4, 30));
        prompts().answer(ui::Answer::Ok, "La date de début doit être supérieur à la date de la dernière mise-à-jour :30-04-2024.");
        w.BCreer4Ok->click();
        // Ending before it starts.
        w.CCreer2DateDebut[0]->setValue(QDate(2024, 5, 6));
        w.CCreer2DateFin[0]->setValue(QDate(2024, 5, 3));
        prompts().answer(ui::Answer::Ok, "La date de fin");
        w.BCreer4Ok->click();
        w.CCreer2DateFin[0]->setValue(QVariant());
        // A second leg without its motive: its tab is brought forward, with the motive's focus.
        w.cmdAddReservation->click();
        w.CCreer3Motif->setText(QString());
        w.tabListeReservations->tabBarClicked(0);
        w.tabListeReservations->setCurrentIndex(0);
        w.BCreer4Ok->click();
        EXPECT_EQ(w.tabListeReservations->currentIndex(), 1);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(prompts().pending(), 0);
    });
    EXPECT_EQ(regulars(), 0);
}

TEST_F(Save, AnAdmissionWithoutAnEndLeavesTheDatesToTheLastUpdate)
{
    user({{"DateEntreeEnVigueur", "2024-06-01"}, {"DateFinAdmission", QVariant()}});
    bool closed = false;
    create(0, [&](FenAddReserv& w) {
        pickUser(w);
        mondaysAndWednesdays(w);
        fill(w);
        // Before the admission takes effect and on the last update: the last update refuses it.
        w.CCreer2DateDebut[0]->setValue(QDate(2024, 4, 29));
        prompts().answer(ui::Answer::Ok, "La date de début doit être supérieur à la date de la dernière mise-à-jour :30-04-2024.");
        w.BCreer4Ok->click();
        EXPECT_EQ(prompts().pending(), 0);
        ASSERT_TRUE(w.isVisible());
        // After the last update, still before the admission takes effect: saved.
        w.CCreer2DateDebut[0]->setValue(QDate(2024, 5, 6));
        w.BCreer4Ok->click();
        closed = !w.isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(regulars(), 2);
}

TEST_F(Save, AnAdmissionWithAnEndRefusesAStartBeforeItTakesEffect)
{
    user({{"DateEntreeEnVigueur", "2024-06-01"}, {"DateFinAdmission", "2025-01-01"}});
    create(0, [&](FenAddReserv& w) {
        pickUser(w);
        mondaysAndWednesdays(w);
        fill(w);
        prompts().answer(ui::Answer::Ok, "La date de fin d'entree en vigueur (01-06-2024) de cet usager a lieu apres");
        w.BCreer4Ok->click();
        EXPECT_TRUE(w.isVisible());
    });
    EXPECT_EQ(regulars(), 0);
}

TEST_F(Save, AFailedWriteIsReportedOnceAndLeavesTheWindowOpenWithItsLegs)
{
    // Fails once the second leg is written.
    exec(R"(CREATE TEMP TRIGGER injected BEFORE INSERT ON "ReservationsUsagersRéguliers"
            WHEN NEW."NoReservationReg" >= 4 BEGIN SELECT RAISE(ABORT, 'injected'); END)");
    bool open = false;
    create(0, [&](FenAddReserv& w) {
        pickUser(w);
        mondaysAndWednesdays(w);
        fill(w);
        w.cmdAddReservation->click();
        prompts().dialog("FenErreur", [](QDialog& d) {
            auto& f = static_cast<services::FenErreur&>(d);
            EXPECT_EQ(f.txtNomErreur->text(), "Erreur lors de la création de l'aller-retour.");
            f.btnOK->click();
        });
        w.BCreer4Ok->click();
        EXPECT_EQ(prompts().pending(), 0);
        open = w.isVisible();
        EXPECT_EQ(w.legs().count(), 2);
        EXPECT_EQ(w.legs().leg(1).Motif.toText(), "MED");
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(regulars(), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM AdressesUsagers").toLong(), 1);
}

TEST_F(Save, ANewTripMadeIsSavedOnItsDateWithItsAddressesAndSectors)
{
    showView("QueryTranspEff");
    board->date->setValue(QDate(2024, 5, 2));
    bool closed = false;
    create(0, [&](FenAddReserv& w) {
        pickUser(w);
        fill(w);
        // A trip made is of a day already turned into trips made.
        prompts().answer(ui::Answer::Ok,
                         "La date de réservation ne doit pas être supérieur à la date de la dernière mise-à-jour :30-04-2024.");
        w.BCreer4Ok->click();
        EXPECT_EQ(prompts().pending(), 0);
        EXPECT_TRUE(w.isVisible());
        w.CCreer2DateReservation[0]->setValue(QDate(2024, 4, 29));
        w.BCreer4Ok->click();
        closed = !w.isVisible();
    });
    EXPECT_TRUE(closed);
    const auto rows = select("SELECT DateTransport, Matricule, AdresseDepart, SecteurDepart, AdresseArrivee, SecteurArrivee, "
                             "HorsTerrArrivee, Motif, ModePaiement, Montant, TypeAdmission, TypeAcc, Operateur "
                             "FROM TransportsEffectués");
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.rows[0], QVariantList({"2024-04-29", "00001", "12 Rue des Pins, MTL", "S1", "500 Boul. Nord, LAV", "S2", 1,
                                          "MED", "CO", 3.5, "AS", "F", "OPR"}));
    EXPECT_EQ(regulars() + scalar("SELECT count(*) FROM ReservationsUsagersOccasionnels").toLong(), 0);
}

namespace {

class Change : public Save {
protected:
    Change()
    {
        // A Monday leg, changed for Monday 6 May, on which a one-date change is stored already.
        addRegular(57, 2, "2024-01-08", {{"Motif", "MED"}, {"Appareil", "FR"}, {"Etablissement", "HOP"},
                                          {"ModePaiement", "CO"}, {"TypeAcc", "F"}, {"TypeAdmission", "AS"}});
        addChange(57, "MT", "2024-05-06");
        catalogue().openQuery("QueryReservationReg");   // the board shows it
    }
    QList<QVariantList> changes()
    {
        return select("SELECT Indicateur, DateModification FROM ModificationsReg ORDER BY NoModificationReg").rows;
    }
    bool modify(int kind, ui::Answer answer)
    {
        bool closed = false;
        open([] { FenAddReserv::ModifierReservation(0); }, [&](FenAddReserv& w) {
            w.OCreer2Duree[size_t(kind)]->setChecked(true);
            if (kind != 2) prompts().answer(answer, "Une modification existe déjà pour cette journée.");
            if (answer == ui::Answer::No)
                prompts().answer(ui::Answer::Ok, "Une modification existe déjà pour cette date de modification.");
            w.BCreer4Ok->click();
            EXPECT_EQ(prompts().pending(), 0);
            closed = !w.isVisible();
        });
        return closed;
    }
};

} // namespace

TEST_F(Change, AStoredOneDateChangeGivesWayOnlyWhenTheOperatorAgrees)
{
    EXPECT_FALSE(modify(0, ui::Answer::No));
    EXPECT_EQ(changes(), QList<QVariantList>({{"MT", "2024-05-06"}}));

    EXPECT_TRUE(modify(0, ui::Answer::Yes));
    EXPECT_EQ(changes(), QList<QVariantList>({{"MT", "2024-05-06"}}));
    EXPECT_GT(scalar("SELECT min(NoModificationReg) FROM ModificationsReg").toLong(), 1);   // the new one
}

TEST_F(Change, AnImmediateChangeLeavesTheStoredChangesAndChangesTheReservation)
{
    EXPECT_TRUE(modify(2, ui::Answer::Ok));
    EXPECT_EQ(changes(), QList<QVariantList>({{"MT", "2024-05-06"}}));
    EXPECT_EQ(scalar("SELECT Operateur FROM ReservationsUsagersRéguliers WHERE NoReservationReg = 57").toText(), "OPR");
    EXPECT_EQ(scalar("SELECT DateMAJ FROM ReservationsUsagersRéguliers WHERE NoReservationReg = 57").toText(), "2024-05-01");
}

// Two copies open reservation 57: the second save puts back nothing the first
// one changed, keeps the window with what was typed, and saves once the
// reservation is opened again from the board.
// The motive chosen is deleted from another copy before OK: the save says which
// code of which field is gone, writes nothing, and keeps the window as typed.
TEST_F(Change, AMotiveDeletedByAnotherCopyBeforeOkIsNamedAndNothingIsWritten)
{
    testsupport::OtherCopy other(path());
    insert("Motifs", {{"CodeMotif", "ETUD"}, {"Motif", "Études"}});
    bool closed = true;
    open([] { FenAddReserv::ModifierReservation(0); }, [&](FenAddReserv& w) {
        w.OCreer2Duree[2]->setChecked(true);
        w.CCreer3Motif->setBoundText("ETUD");
        other.execute("DELETE FROM Motifs WHERE CodeMotif = 'ETUD'");
        prompts().dialog("FenErreur", [](QDialog& d) {
            auto& f = static_cast<services::FenErreur&>(d);
            EXPECT_EQ(f.txtDescriptionErreur->text(),
                      "Enregistrement impossible: Le code « ETUD » du champ « Motif » a été supprimé par un autre poste "
                      "depuis son choix.  Rien n'a été enregistré.  Choisissez un autre code.");
            f.btnOK->click();   // Continuer
        });
        w.BCreer4Ok->click();
        EXPECT_EQ(prompts().pending(), 0);
        closed = !w.isVisible();
        EXPECT_EQ(w.CCreer3Motif->boundText(), "ETUD");
        w.BCreer4Annuler->click();
    });
    EXPECT_FALSE(closed);
    EXPECT_EQ(scalar("SELECT Motif FROM ReservationsUsagersRéguliers WHERE NoReservationReg = 57").toText(), "MED");
}

TEST_F(Change, AReservationChangedByAnotherCopySinceItWasOpenedIsNotWrittenOver)
{
    testsupport::OtherCopy other(path());
    const auto stored = [&] {
        return select("SELECT Motif, Commentaire FROM ReservationsUsagersRéguliers WHERE NoReservationReg = 57").rows.value(0);
    };
    insert("Motifs", {{"CodeMotif", "DIA"}, {"Motif", "Dialyse"}});
    bool closed = true;
    open([] { FenAddReserv::ModifierReservation(0); }, [&](FenAddReserv& w) {
        other.execute("UPDATE ReservationsUsagersRéguliers SET Motif = 'DIA' WHERE NoReservationReg = 57");
        w.OCreer2Duree[2]->setChecked(true);
        w.CCreer3Commentaire->setPlainText("Sonner deux fois");
        prompts().answer(ui::Answer::Ok, "Un autre poste a modifié cette réservation depuis son ouverture");
        w.BCreer4Ok->click();
        EXPECT_EQ(prompts().pending(), 0);
        closed = !w.isVisible();
        EXPECT_EQ(w.CCreer3Commentaire->toPlainText(), "Sonner deux fois");
        w.BCreer4Annuler->click();
    });
    EXPECT_FALSE(closed);
    EXPECT_EQ(stored(), QVariantList({"DIA", QVariant()}));

    // The board's view is marked for reading again; read again, the reservation opens with the other copy's motive.
    EXPECT_TRUE(services::RequeryReservationReg);
    catalogue().Recordsets("QueryReservationReg").requery();
    EXPECT_TRUE(modify(2, ui::Answer::Ok));
    EXPECT_EQ(stored(), QVariantList({"DIA", QVariant()}));
}
