// The reservation window's entry points, step 1 and the set-up of steps 2 and 3.
#include "WindowFixture.h"

#include "platform/controls/AmountBox.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/UpDown.h"
#include "reservation_entry/Install.h"
#include "services/CallOuts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

using fixture::Window;
using testsupport::prompts;

// Adds nothing to the shared fixture except a suite name for the tests below.
class EntryPoints : public Window {};

// The view shown on the board decides what kind of reservation is created, or that none can be. In
// QueryReservationDate the selected reservation decides instead: 5 exists as an occasional one, so
// 1 gives operation 1, while 0 and 7 give operation 0.
TEST_F(EntryPoints, CreationFollowsTheBoardView)
{
    addOccasional(5, "2024-05-02");
    // `sel` is the argument passed to the creation call. The remaining fields say whether the
    // window appears and, if so, in which modes and with the visitor choice open or not.
    struct Case { const char* command; int sel; bool shown; int operation; bool stats; bool visitor; };
    const Case cases[] = {
        {"QueryReservationReg", 0, true, 0, false, false},
        {"QueryReservationOcc", 0, true, 1, false, true},
        {"QueryReservationDate", 1, true, 1, false, true},
        {"QueryReservationDate", 0, true, 0, false, false},
        {"QueryReservationDate", 7, true, 0, false, false},
        {"QueryTranspEff", 0, true, 1, true, true},
        {"QueryModiReg", 0, false, 0, false, false},
        {"QueryRetraitsReg", 0, false, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.sel));
        showView(c.command);
        bool visitor = false, step1 = false, addLeg = false;
        reservation_entry::ReservationModes modes;
        // The window is unloaded when create returns, so everything to be checked is copied out
        // inside the lambda.
        const bool shown = create(c.sel, [&](FenAddReserv& w) {
            modes = w.modes();
            visitor = w.optVisiteur->isEnabled() && w.FrameVisiteur->isEnabled();
            step1 = w.FrameCreer1->isEnabled() && w.optArret->isEnabled();
            // Step 3's frame is still disabled at this point, which makes isEnabled false for
            // everything in it. isEnabledTo ignores that frame and tells whether the buttons would
            // work once it opens.
            addLeg = w.BCreer4Ok->isEnabledTo(w.frmEtape3) && w.cmdAddReservation->isEnabledTo(w.frmEtape3);
        });
        EXPECT_EQ(shown, c.shown);
        // Without a window the lambda never ran, so the copied values mean nothing.
        if (!c.shown) continue;
        EXPECT_EQ(modes.ModeOperation, c.operation);
        EXPECT_EQ(modes.ModeStats, c.stats);
        EXPECT_EQ(visitor, c.visitor);
        EXPECT_TRUE(step1);
        EXPECT_TRUE(addLeg);
        EXPECT_FALSE(modes.ModeModification || modes.ModeConsultation || modes.ModeVisiteur || modes.ModeArret);
        EXPECT_FALSE(services::Forms::isLoaded<FenAddReserv>());   // closing unloads it
    }
}

// Two refusals for different reasons: first there is no current row, then there is a row but it
// belongs to a trip already made.
TEST_F(EntryPoints, ConsultationIsRefusedWithoutARowOrForATripMade)
{
    showView("QueryReservationReg");   // no reservation: no current row
    EXPECT_FALSE(open([] { FenAddReserv::ConsulterReservation(); }, [](FenAddReserv&) {}));
    insert("TransportsEffectués", {{"Notransport", 3}, {"DateTransport", "2024-04-30"}, {"Matricule", "00001"}});
    showView("QueryTranspEff");
    EXPECT_FALSE(open([] { FenAddReserv::ConsulterReservation(); }, [](FenAddReserv&) {}));
    // A later creation still has OK and the add-leg button.
    showView("QueryReservationReg");
    // Both buttons must work in the next creation, so a refused consultation may leave no mode
    // behind that disables them.
    bool ok = false;
    create(0, [&](FenAddReserv& w) {
        pickUser(w);
        ok = w.BCreer4Ok->isEnabled() && w.cmdAddReservation->isEnabled();
    });
    EXPECT_TRUE(ok);
}

TEST_F(EntryPoints, TheMembersAreRegistered)
{
    // The registration is what lets other modules reach the window by member key, without using
    // its class.
    reservation_entry::installReservationEntry();
    namespace m = services::members::FenAddReserv;
    for (const auto& member : {m::CreerReservation, m::ConsulterReservation, m::ModifierReservation, m::RefreshAdressesUsager})
        EXPECT_TRUE(services::CallOuts::has(member)) << member.key().toStdString();
    showView("QueryReservationReg");
    bool shown = false;
    // Announced before the call and rejected at once: reaching the handler is proof enough that
    // the key leads to the window.
    prompts().dialog("FenAddReserv", [&](QDialog& d) { shown = true; d.reject(); });
    services::CallOuts::call(m::CreerReservation, 0);
    EXPECT_TRUE(shown);
}

// Each text moves the user list to the first name at or after it. "D'" and "D" give D'Amour, "DU"
// gives Dupont, "DUR" gives durand, and "ZZ" lies after every name. The apostrophe must reach the
// search as a character and not end a quoted value.
TEST_F(EntryPoints, TheSearchTakesAnApostropheAsAValue)
{
    insert("Usagers", {{"Matricule", "00002"}, {"Nom", "D'Amour"}, {"Prenom", "Luc"}});
    insert("Usagers", {{"Matricule", "00003"}, {"Nom", "Dupont"}, {"Prenom", "Ève"}});
    insert("Usagers", {{"Matricule", "00004"}, {"Nom", "durand"}, {"Prenom", "Zoé"}});
    showView("QueryReservationReg");
    QStringList found;
    create(0, [&](FenAddReserv& w) {
        auto& users = catalogue().Recordsets("QueryUsagers");
        // Tests for a current row before reading, as the list has none after a failed search.
        auto current = [&] { return users.hasCurrentRow() ? users.value("Nom").toText() : QStringLiteral("(aucun)"); };
        // Starts on the visitor choice so that the later check can see typing switch it to the
        // user.
        w.optVisiteur->setChecked(true);
        for (const char* typed : {"D'", "DU", "D", "DUR", "ZZ", ""}) {
            w.CCreer1Nom->setText(QString::fromUtf8(typed));
            found << current();
        }
        EXPECT_TRUE(w.optUsager->isChecked());   // typing chooses "Usager", even when emptied
        // The first name is searched as well: "zo" finds Zoé and brings the list back from having
        // no row.
        w.CCreer1Prenom->setText("zo");
        found << current();
    });
    // Name order without regard to case; an emptied box leaves the list where it was.
    EXPECT_EQ(found, QStringList({"D'Amour", "Dupont", "D'Amour", "durand", "(aucun)", "(aucun)", "durand"}));
}

// The same OK button demands something different for each of the three choices. A refusal keeps
// step 1 open, so one window can go through all of them.
TEST_F(EntryPoints, StepOneRefusesAMissingUserOrName)
{
    showView("QueryReservationOcc");
    create(0, [&](FenAddReserv& w) {
        w.CCreer1Nom->setText("ZZZ");   // no user at or after it
        prompts().answer(ui::Answer::Ok, "Vous devez choisir un usager dans la liste.");
        w.BCreer1OK->click();
        EXPECT_TRUE(w.FrameCreer1->isEnabled());
        w.optVisiteur->setChecked(true);
        prompts().answer(ui::Answer::Ok, "Vous devez entrer un nom de visiteur.");
        w.BCreer1OK->click();
        EXPECT_TRUE(w.CCreer1NomVisiteur->hasFocus());
        w.optArret->setChecked(true);
        prompts().answer(ui::Answer::Ok, "Vous devez entrer un nom d'arrêt.");
        w.BCreer1OK->click();
        EXPECT_TRUE(w.FrameCreer1->isEnabled());
        // No refusal may have opened step 3, where the legs are edited.
        EXPECT_FALSE(w.frmEtape3->isEnabled());
    });
    // The record also holds prompts of other kinds, so the title is compared for messages alone.
    for (const ui::PromptRecord& r : prompts().asked())
        if (r.kind == ui::PromptRecord::Kind::Message) { EXPECT_EQ(r.title, "Velmoran"); }
}

TEST_F(EntryPoints, StepOneOkGivesTheFirstLegTheUsersDefaults)
{
    // The establishment and the payment mode are inserted before the user row refers to them.
    insert("Etablissements", {{"CodeEtablissement", "ECO"}, {"Etablissement", "École"}});
    insert("ModesPaiement", {{"CodeModePaiement", "CO"}, {"ModePaiement", "Comptant"}, {"Montant", 3.5}});
    user({{"ChoixComm", 2}, {"Commentaires", "Sonner deux fois"}, {"Etablissement", "ECO"}, {"ModePaiement", "CO"}});
    showView("QueryReservationReg");
    create(0, [&](FenAddReserv& w) {
        // Selects the fixture's user and completes step 1, which is when the defaults are copied
        // to the first leg.
        pickUser(w);
        // Stops this lambda if step 1 did not complete, as the checks below read a leg that would
        // not be filled.
        ASSERT_TRUE(w.frmEtape3->isEnabled());
        EXPECT_FALSE(w.FrameCreer1->isEnabled());
        const reservation_entry::cReservation& leg = w.legs().leg(0);
        EXPECT_EQ(w.CCreer2Nom->text(), "Tremblay, Marie");
        EXPECT_EQ(w.CCreer2Matricule->text(), "00001");
        EXPECT_EQ(leg.TypeCommentaire, 2);
        EXPECT_EQ(leg.Commentaire, "Sonner deux fois");
        EXPECT_EQ(leg.AllerRetour, "AS");
        EXPECT_EQ(leg.NoAdresseDepart.toLong(), 1);   // the home address, rank 0
        EXPECT_EQ(leg.TypeAdmission, "AS");
        EXPECT_EQ(leg.TypeAcc, "F");
        // The leg is shown: its codes, the payment mode's amount, the comment.
        EXPECT_EQ(w.CCreer3Etablissement->boundText(), "ECO");
        EXPECT_EQ(w.CCreer3AdrDepart->boundText(), "1");
        // The stored 3.5 is shown with a decimal comma.
        EXPECT_EQ(w.CCreer3Montant->rawText(), "3,5");
        EXPECT_TRUE(w.OCreer3Commentaire[2]->isChecked());
        // Step 2 of a new regular reservation.
        EXPECT_TRUE(w.FrameCreer2Reg->isEnabled());
        EXPECT_FALSE(w.FrameCreer2Occ->isEnabled());
        // The start defaults to the fixture's current day, 1 May 2024, while the end stays Null: a
        // regular reservation begins today and has no end until one is entered.
        EXPECT_EQ(w.CCreer2DateDebut[0]->value().toDate(), QDate(2024, 5, 1));
        EXPECT_TRUE(w.CCreer2DateFin[0]->isNull());
        for (QCheckBox* b : w.OCreer2Jour) EXPECT_FALSE(b->isChecked());
        EXPECT_EQ(w.txtIntervalle[0]->text(), "1");
        EXPECT_TRUE(w.cmdAddReservation->isEnabled());
        EXPECT_TRUE(w.BCreer4Ok->isDefault());
    });
}

// Type 0 on the user becomes type 1 on the leg, and the user's comment is dropped although it is
// not empty. Type 2 in the test above carries both over unchanged.
TEST_F(EntryPoints, ChoixCommZeroGivesReservationDisplayAndNoComment)
{
    user({{"ChoixComm", 0}, {"Commentaires", "pas pour le trajet"}});
    showView("QueryReservationReg");
    create(0, [&](FenAddReserv& w) {
        pickUser(w);
        EXPECT_EQ(w.legs().leg(0).TypeCommentaire, 1);
        EXPECT_EQ(w.legs().leg(0).Commentaire, "");
    });
}

// A combined code stands for several types. "AS&E" offers AE and AS, leaves the leg's type empty
// and unlocks the combo until the operator picks one. "F&RP" does the same for the escort. "AP18"
// is no combination: the leg takes it and the combo stays locked, even though the list also shows
// AP.
TEST_F(EntryPoints, CombinedCodesLetTheOperatorChoose)
{
    struct Case { const char* admission; const char* escort; const char* legAdmission; bool admissionLocked;
                  bool childAdmission; const char* legEscort; bool escortLocked; QStringList choices; };
    const Case cases[] = {
        {"AS&E", "F", "", false, false, "F", true, {"AE", "AS"}},
        {"AE", "F", "AE", true, true, "F", true, {"AE"}},
        {"AP18", "F", "AP18", true, false, "F", true, {"AP", "AP18"}},
        {"AP6", "F&RP", "AP6", true, false, "", false, {"AP", "AP6"}},
    };
    showView("QueryReservationReg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.admission);
        // The child is on file in each case, so the child's admission combo depends on the
        // admission code alone.
        user({{"TypeAdmission", c.admission}, {"Accompagnement", c.escort}, {"NomEnfant1", "Léa"},
                 {"DateNaissEnfant1", "2021-03-04"}});
        create(0, [&](FenAddReserv& w) {
            pickUser(w);
            const auto& leg = w.legs().leg(0);
            EXPECT_EQ(leg.TypeAdmission, c.legAdmission);
            EXPECT_EQ(leg.TypeAcc, c.legEscort);
            EXPECT_EQ(w.cmbAdmission->isLocked(), c.admissionLocked);
            EXPECT_EQ(w.cmbAccompagnement->isLocked(), c.escortLocked);
            EXPECT_EQ(w.cmbEnfantAdmission->isEnabled(), c.childAdmission);
            QStringList codes;
            auto& rs = catalogue().Recordsets("QueryChoixTypeAdmission");
            // Reads the choices from the record set behind the combo, in its own order, which the
            // expected lists must follow.
            for (const auto& r : rs.getRows({"CodeAdmission"})) codes << r.at(0).toText();
            EXPECT_EQ(codes, c.choices);
            if (!c.admissionLocked) {
                // Choosing "AE" among the parts enables the child.
                w.cmbAdmission->setBoundText("AE");
                EXPECT_TRUE(w.cmbEnfantAdmission->isEnabled());
            }
        });
    }
}

// Either type missing is enough to close the window, with a message of its own but under the same
// title.
TEST_F(EntryPoints, AUserWithoutAnAdmissionOrEscortTypeClosesTheWindow)
{
    showView("QueryReservationReg");
    for (const char* missing : {"TypeAdmission", "Accompagnement"}) {
        SCOPED_TRACE(missing);
        // Sets both types first and then clears one. Without this, the second pass would still
        // lack the admission type cleared in the first and would get the wrong message.
        user({{"TypeAdmission", "AS"}, {"Accompagnement", "F"}});
        user({{QString::fromUtf8(missing), QVariant()}});
        bool closed = false;
        create(0, [&](FenAddReserv& w) {
            // Announced before the user is picked, because the message comes during that call.
            prompts().answer(ui::Answer::Ok, QString::fromUtf8(missing) == "TypeAdmission"
                                                 ? "n'a pas de type d'admission.  Retournez"
                                                 : "n'a pas de type d'accompagnement.  Retournez");
            pickUser(w);
            closed = !w.isVisible();
        });
        EXPECT_TRUE(closed);
        EXPECT_EQ(prompts().asked().last().title, "Usagers sans type d'admission");
    }
}

TEST_F(EntryPoints, AStopHasNoTypesAndTheFirstAddressAfterA)
{
    // A public address with an all-digit code, there to be passed over when the default departure
    // is chosen.
    insert("Adresses", {{"NoAdresse", 7}, {"TypeAdresse", "P"}, {"CodeAdresse", "123"}, {"Rue", "Rue chiffrée"}});
    showView("QueryReservationOcc");
    create(0, [&](FenAddReserv& w) {
        w.txtNomArret->setText("Terminus");
        // Typing a stop's name selects that choice by itself, so no radio button is clicked here.
        EXPECT_TRUE(w.optArret->isChecked());
        w.BCreer1OK->click();
        // A stop counts as a visitor too: both modes are on together, and code testing for
        // visitors also sees stops.
        EXPECT_TRUE(w.modes().ModeVisiteur && w.modes().ModeArret);
        EXPECT_EQ(w.CCreer2Matricule->text(), "ARRET");
        EXPECT_EQ(w.CCreer2Nom->text(), "Terminus");
        for (auto* c : {w.cmbAdmission, w.cmbAccompagnement, w.cmbEnfantAdmission, w.cmbEnfantAcc}) {
            EXPECT_FALSE(c->isEnabled());
            EXPECT_EQ(c->text(), "");
        }
        // Public code "HOP" (address 2) sorts after "A"; the all-digit "123" does not.
        EXPECT_EQ(w.legs().leg(0).NoAdresseDepart.toLong(), 2);
        // Occasional step 2: tomorrow, the next date open, the others closed.
        EXPECT_TRUE(w.FrameCreer2Occ->isEnabled());
        EXPECT_EQ(w.CCreer2DateReservation[0]->value().toDate(), QDate(2024, 5, 2));
        EXPECT_TRUE(w.CCreer2DateReservation[1]->isEnabled());
        EXPECT_TRUE(w.CCreer2DateReservation[1]->isNull());
        // Date 1 is open because date 0 is filled; the six after it stay closed.
        for (int i = 2; i < 8; ++i) EXPECT_FALSE(w.CCreer2DateReservation[size_t(i)]->isEnabled());
    });
}

// Three different dates are in play: today is 1 May, the trip on file is 30 April and the board
// stands on 29 April. Only the board's date may appear, so a default taken from either of the
// others would fail.
TEST_F(EntryPoints, ATripMadeStartsOnTheBoardsDate)
{
    insert("TransportsEffectués", {{"Notransport", 3}, {"DateTransport", "2024-04-30"}, {"Matricule", "00001"}});
    showView("QueryTranspEff");
    board->date->setValue(QDate(2024, 4, 29));
    create(0, [&](FenAddReserv& w) {
        pickUser(w);
        EXPECT_EQ(w.CCreer2DateReservation[0]->value().toDate(), QDate(2024, 4, 29));
        // From index 1 on, unlike an ordinary occasional creation: a trip already made takes a
        // single date, so not even the second one opens.
        for (int i = 1; i < 8; ++i) EXPECT_FALSE(w.CCreer2DateReservation[size_t(i)]->isEnabled());
    });
}
