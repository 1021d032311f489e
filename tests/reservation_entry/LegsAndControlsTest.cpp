// The reservation window's legs and tabs, consultation and modification, and
// the entry controls of steps 2 and 3, driven through the controls.
#include "WindowFixture.h"

#include "platform/controls/AmountBox.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/TimePicker.h"
#include "platform/controls/UpDown.h"
#include "reservation_entry/ComboEditors.h"
#include "reservation_entry/Install.h"
#include "services/CallOuts.h"
#include "services/RefreshFonctions.h"
#include "services/EditorMode.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QAbstractItemView>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

using fixture::enter;
using fixture::press;
using fixture::Window;
using testsupport::prompts;

class Legs : public Window {};

TEST_F(Legs, CtrlF2AddsUpToSevenLegsThatTravelBack)
{
    insert("Adresses", {{"NoAdresse", 3}, {"TypeAdresse", "P"}, {"CodeAdresse", "CLSC"}, {"Rue", "Rue du Parc"}});
    showView("QueryReservationReg");
    create(0, [&](FenAddReserv& w) {
        pickUser(w);
        w.CCreer3AdrDestination->setBoundText("2");
        w.optAllerRetour[1]->setChecked(true);
        enter(w.CCreer3Commentaire);
        press(Qt::Key_F2, Qt::ControlModifier);   // from a text box too
        ASSERT_EQ(w.legs().count(), 2);
        EXPECT_EQ(w.tabListeReservations->count(), 2);
        EXPECT_EQ(w.tabListeReservations->currentIndex(), 1);
        EXPECT_EQ(w.legs().leg(0).AllerRetour, "A");
        EXPECT_EQ(w.legs().leg(1).AllerRetour, "R");
        // Shown: departure and destination crossed, the options showing "Retour", disabled.
        EXPECT_EQ(w.CCreer3AdrDepart->boundText(), "2");
        EXPECT_EQ(w.CCreer3AdrDestination->boundText(), "1");
        EXPECT_TRUE(w.optAllerRetour[1]->isChecked());
        EXPECT_FALSE(w.optAllerRetour[0]->isEnabled());
        // The departure combo gets the focus, and entered so it opens its list.
        EXPECT_TRUE(w.CCreer3AdrDepart->view()->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w.CCreer3AdrDepart->view());   // its open list has the keys
        w.CCreer3AdrDepart->hidePopup();
        w.CCreer3AdrDestination->setBoundText("3");
        // Back on the first tab: its values, then a leg added from there copies the last one.
        w.tabListeReservations->tabBarClicked(0);
        w.tabListeReservations->setCurrentIndex(0);
        EXPECT_EQ(w.CCreer3AdrDestination->boundText(), "2");
        w.cmdAddReservation->click();
        ASSERT_EQ(w.legs().count(), 3);
        EXPECT_EQ(w.legs().leg(1).NoAdresseArrivee.toText(), "3");   // kept from its tab
        EXPECT_EQ(w.legs().leg(2).NoAdresseDepart.toText(), "3");
        QStringList codes;
        for (int i = 0; i < 3; ++i) codes << w.legs().leg(i).AllerRetour;
        EXPECT_EQ(codes, QStringList({"A", "A", "R"}));
        press(Qt::Key_A, Qt::ControlModifier);
        while (w.legs().count() < 7) w.cmdAddReservation->click();
        QStringList captions;
        for (int i = 0; i < w.tabListeReservations->count(); ++i) captions << w.tabListeReservations->tabText(i);
        EXPECT_EQ(captions, QStringList({"Aller &1", "Aller &2", "Aller &3", "Aller &4", "Aller &5", "Aller &6", "&Retour"}));
        // An eighth: nothing, not even a read-back of the shown leg.
        w.CCreer3Commentaire->setPlainText("pas relu");
        press(Qt::Key_F2, Qt::ControlModifier);
        w.cmdAddReservation->click();
        EXPECT_EQ(w.legs().count(), 7);
        EXPECT_EQ(w.tabListeReservations->count(), 7);
        EXPECT_NE(w.legs().leg(6).Commentaire, "pas relu");
    });
}

TEST_F(Legs, OneLegIsOutboundOrReturnByItsOption)
{
    showView("QueryReservationReg");
    create(0, [&](FenAddReserv& w) {
        pickUser(w);
        w.optAllerRetour[1]->setChecked(true);
        // The save begins by reading the shown leg, then refuses a start date on or before the last trips-made update.
        prompts().answer(ui::Answer::Ok, "La date de début");
        w.BCreer4Ok->click();
        EXPECT_EQ(w.legs().leg(0).AllerRetour, "RS");
        w.optAllerRetour[0]->setChecked(true);
        prompts().answer(ui::Answer::Ok, "La date de début");
        w.BCreer4Ok->click();
        EXPECT_EQ(w.legs().leg(0).AllerRetour, "AS");
    });
}

TEST_F(Legs, StepOneKeysAddNoLeg)
{
    showView("QueryReservationReg");
    create(0, [&](FenAddReserv& w) {
        enter(w.CCreer1Nom);
        press(Qt::Key_F2, Qt::ControlModifier);
        EXPECT_EQ(w.legs().count(), 1);
        EXPECT_EQ(w.tabListeReservations->count(), 1);
    });
}

class Existing : public Window {
protected:
    Existing()
    {
        insert("ModesPaiement", {{"CodeModePaiement", "CO"}, {"ModePaiement", "Comptant"}, {"Montant", 3.5}});
        // A Monday leg every two weeks, free (amount 0) though its mode has an amount.
        addRegular(57, 2, "2024-01-08",
                   {{"Intervalle", 2}, {"Montant", 0}, {"ModePaiement", "CO"}, {"DateFin", "2024-12-30"},
                    {"TypeAdmission", "AS"}, {"TypeAcc", "F"}, {"TypeCommentaire", 1}, {"Commentaire", "à l'heure"},
                    {"HeureRendezVous", "10:30:00"}, {"TypeTransport", "R"}});
        showView("QueryReservationReg");
    }
};

TEST_F(Existing, ConsultationIsReadOnly)
{
    const bool shown = open([] { FenAddReserv::ConsulterReservation(); }, [&](FenAddReserv& w) {
        EXPECT_TRUE(w.modes().ModeConsultation);
        EXPECT_FALSE(w.frmReservation->isEnabled());
        EXPECT_FALSE(w.BCreer4Ok->isEnabled());
        EXPECT_FALSE(w.cmdAddReservation->isEnabled());
        EXPECT_TRUE(w.BCreer4Annuler->isEnabled());
        EXPECT_FALSE(w.FrameCreer2Reg->isEnabled());
        EXPECT_EQ(w.CCreer2DateDebut[0]->value().toDate(), QDate(2024, 1, 8));
        EXPECT_EQ(w.CCreer2DateFin[0]->value().toDate(), QDate(2024, 12, 30));
        EXPECT_EQ(w.txtIntervalle[0]->text(), "2");   // the reservation's own interval
        EXPECT_EQ(w.CCreer2Nom->text(), "Tremblay, Marie");
        EXPECT_EQ(w.CCreer3AdrDepart->boundText(), "1");
        EXPECT_EQ(w.CCreer3AdrDepart->text(), "0 - 12 Rue des Pins, MTL");
        EXPECT_EQ(w.CCreer3Montant->rawText(), "");   // 0 stays 0
        EXPECT_TRUE(w.optAllerRetour[1]->isChecked());
        EXPECT_EQ(w.CCreer3Commentaire->toPlainText(), "à l'heure");
        enter(w.tabListeReservations);
        press(Qt::Key_F2, Qt::ControlModifier);
        EXPECT_EQ(w.legs().count(), 1);
        w.BCreer4Annuler->click();
    });
    EXPECT_TRUE(shown);
}

TEST_F(Existing, AModificationProposesTheReservationsWeekdayAndKeepsItsValues)
{
    open([] { FenAddReserv::ModifierReservation(0); }, [&](FenAddReserv& w) {
        // Tomorrow is Thursday 2 May: the following Monday.
        EXPECT_EQ(w.CCreer2DateModi->value().toDate(), QDate(2024, 5, 6));
        EXPECT_EQ(w.CCreer2Jour->text(), "lundi");
        EXPECT_TRUE(w.FrameCreer2Modi->isEnabled());
        EXPECT_TRUE(w.OCreer2Duree[2]->isEnabled());   // "Immédiate" for a regular reservation
        EXPECT_EQ(w.txtIntervalle[1]->text(), "2");
        EXPECT_EQ(w.CCreer2DateDebut[1]->value().toDate(), QDate(2024, 1, 8));
        EXPECT_EQ(w.CCreer3HeureRendezVous->value().toTime(), QTime(10, 30));
        EXPECT_FALSE(w.cmdAddReservation->isEnabled());
        EXPECT_TRUE(w.cmbAdmission->isLocked());
        EXPECT_TRUE(w.cmbAccompagnement->isLocked());
        // The stored 0 is not replaced by the mode's amount.
        EXPECT_EQ(w.CCreer3Montant->rawText(), "");
        // The save reads the shown leg, then refuses a change dated on or before the last update.
        prompts().answer(ui::Answer::Ok, "La date de modification doit être supérieur");
        w.BCreer4Ok->click();
        ASSERT_TRUE(w.legs().leg(0).MontantPaiement.has_value());
        EXPECT_EQ(*w.legs().leg(0).MontantPaiement, 0.0);
        EXPECT_EQ(w.legs().leg(0).AllerRetour, "RS");
        // A change on another weekday, for one date, is named and warned about.
        prompts().answer(ui::Answer::Ok, "La date de modification doit être un lundi.");
        enter(w.CCreer2DateModi);
        press(Qt::Key_Up);   // Tuesday 7 May
        EXPECT_EQ(w.CCreer2Jour->text(), "mardi");
        w.OCreer2Duree[1]->click();
        press(Qt::Key_Up);   // "Permanente": no message
        EXPECT_EQ(w.CCreer2Jour->text(), "mercredi");
        w.OCreer2Duree[2]->click();
        EXPECT_FALSE(w.CCreer2DateModi->isEnabled());
        EXPECT_FALSE(w.lblDateModi->isEnabled());
        EXPECT_EQ(w.CCreer2Jour->text(), "mercredi");
        w.OCreer2Duree[0]->click();
        EXPECT_TRUE(w.CCreer2DateModi->isEnabled());
    });
}

// The one-date change's date typed in full from its day: a Monday is taken with
// no word; another day is warned about once, when the date typed is left, and kept.
TEST_F(Existing, AChangeDateIsTypedWholeAndItsWeekdayCheckedOnceTyped)
{
    open([] { FenAddReserv::ModifierReservation(0); }, [&](FenAddReserv& w) {
        const auto type = [&](const char* digits) {
            enter(w.CCreer2DateModi, Qt::TabFocusReason);
            for (const char* c = digits; *c; ++c) press(Qt::Key(*c));
            QCoreApplication::processEvents();   // the check waits for the focus to have moved
        };
        type("13052024");
        EXPECT_EQ(w.CCreer2DateModi->value().toDate(), QDate(2024, 5, 13));
        EXPECT_EQ(w.CCreer2Jour->text(), "lundi");
        EXPECT_FALSE(w.CCreer2DateModi->hasFocus());
        prompts().answer(ui::Answer::Ok, "La date de modification doit être un lundi.");
        type("22052024");
        EXPECT_EQ(w.CCreer2DateModi->value().toDate(), QDate(2024, 5, 22));
        EXPECT_EQ(w.CCreer2Jour->text(), "mercredi");
        w.BCreer4Annuler->click();
    });
}

TEST_F(Existing, ImmediateIsOfferedOnlyWhenARegularReservationIsModified)
{
    addOccasional(5, "2024-05-02");
    showView("QueryReservationOcc");
    bool immediate = true;
    open([] { FenAddReserv::ModifierReservation(1); }, [&](FenAddReserv& w) {
        immediate = w.OCreer2Duree[2]->isEnabled();
        EXPECT_EQ(w.CCreer2DateReservation[0]->value().toDate(), QDate(2024, 5, 2));
        for (int i = 1; i < 8; ++i) EXPECT_FALSE(w.CCreer2DateReservation[size_t(i)]->isEnabled());
    });
    EXPECT_FALSE(immediate);
}

class StepTwo : public Window {};

TEST_F(StepTwo, PatternsTickTheWeekdaysAndIntervalKeysSetTheInterval)
{
    insert("JourSemaine", {{"CodeJour", "AUT"}, {"NomJour", "Autre"}, {"Description", "NNNNNNN"}});
    insert("JourSemaine", {{"CodeJour", "D'J"}, {"NomJour", "Dimanche et jeudi"}, {"Description", "ONNNON"}});
    showView("QueryReservationReg");
    create(0, [&](FenAddReserv& w) {
        pickUser(w);
        auto ticks = [&] {
            QString t;
            for (QCheckBox* b : w.OCreer2Jour) t += b->isChecked() ? u'O' : u'N';
            return t;
        };
        w.CCreer2ChoixJour->setBoundText("LMV");
        EXPECT_EQ(ticks(), "NONONON");
        w.OCreer2Jour[0]->setChecked(true);
        w.CCreer2ChoixJour->setBoundText("AUT");   // "Autre" keeps the ticks
        EXPECT_EQ(ticks(), "OONONON");
        w.CCreer2ChoixJour->setBoundText("NUL");   // an unknown set changes nothing
        EXPECT_EQ(ticks(), "OONONON");
        w.CCreer2ChoixJour->setBoundText("MJ");
        EXPECT_EQ(ticks(), "NNONONN");
        // A code with an apostrophe; a description short of seven unticks the days past it.
        w.CCreer2ChoixJour->setBoundText("D'J");
        EXPECT_EQ(ticks(), "ONNNONN");

        struct Key { Qt::Key key; Qt::KeyboardModifiers mods; const char* shown; bool movesOn; };
        const Key keys[] = {{Qt::Key_3, {}, "3", true}, {Qt::Key_2, Qt::KeypadModifier, "2", true},
                            {Qt::Key_5, {}, "2", false}, {Qt::Key_1, Qt::ShiftModifier, "2", false},
                            {Qt::Key_0, {}, "2", false}};
        for (const Key& k : keys) {
            SCOPED_TRACE(k.key);
            enter(w.txtIntervalle[0]);
            press(k.key, k.mods);
            EXPECT_EQ(w.txtIntervalle[0]->text(), k.shown);
            EXPECT_EQ(!w.txtIntervalle[0]->hasFocus(), k.movesOn);
        }
    });
}

// After a choice in the weekday list the keyboard stays in the list's combo: no
// date picker shows a part as if it had the keyboard, so the digits typed next
// go where the window shows them going; the start date clicked shows its day,
// and the date typed there is the one it holds.
TEST_F(StepTwo, OnlyThePickerWithTheKeyboardShowsItsPart)
{
    showView("QueryReservationReg");
    create(0, [&](FenAddReserv& w) {
        pickUser(w);
        controls::DataCombo* days = w.CCreer2ChoixJour;
        ASSERT_TRUE(QTest::qWaitFor([&] { return days->view()->isVisible(); }, 5000)) << "the list drops";
        // The dropped list grabs the keyboard: the keys go to its window, whichever window the
        // window manager names as focused a moment after it shows.
        QWindow* list = days->view()->window()->windowHandle();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitFor([&] { return days->hasFocus(); }, 5000));
        auto shownPart = [](controls::PartPicker* p) { return p->editor()->findChild<QLineEdit*>()->selectedText(); };
        for (controls::DatePicker* p : w.findChildren<controls::DatePicker*>()) {
            SCOPED_TRACE(p->objectName().toStdString());
            EXPECT_EQ(shownPart(p), "");
        }
        controls::DatePicker* start = w.CCreer2DateDebut[0];
        int x = 0;
        while (x < start->width() && start->partAt(x) != controls::Part::Day) ++x;
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, start->mapTo(&w, QPoint(x + 1, start->height() / 2)));
        QCoreApplication::processEvents();
        ASSERT_TRUE(start->hasFocus());
        EXPECT_EQ(shownPart(start), start->text().left(2)) << "the day, under the caret";
        for (char c : std::string("04012027")) QTest::keyClick(w.windowHandle(), c);   // the window clicked
        QCoreApplication::processEvents();
        EXPECT_EQ(start->value(), QVariant(QDate(2027, 1, 4)));
        EXPECT_FALSE(start->hasFocus());
        EXPECT_EQ(shownPart(start), "") << "the keyboard has left it";
    });
}

TEST(StepTwoUnderX, OnlyThePickerWithTheKeyboardShowsItsPart)
{
    testsupport::expectPassesUnderX("StepTwo.OnlyThePickerWithTheKeyboardShowsItsPart");
}

TEST_F(StepTwo, TheOccasionalDatesOpenOneAfterAnother)
{
    showView("QueryReservationOcc");
    create(0, [&](FenAddReserv& w) {
        pickUser(w);
        auto& d = w.CCreer2DateReservation;
        auto open = [&] {
            QString s;
            for (auto* p : d) s += p->isEnabled() ? u'1' : u'0';
            return s;
        };
        EXPECT_EQ(open(), "11000000");
        // Ticking the second date opens the third, and so on.
        for (int k = 1; k <= 3; ++k) {
            enter(d[size_t(k)]);
            d[size_t(k)]->setCurrentPart(controls::Part::CheckBox);
            press(Qt::Key_Space);
            EXPECT_FALSE(d[size_t(k)]->isNull());
        }
        EXPECT_EQ(open(), "11111000");
        // Blanking the second closes and blanks the ones after it.
        enter(d[1]);
        d[1]->setCurrentPart(controls::Part::CheckBox);
        press(Qt::Key_Space);
        EXPECT_TRUE(d[1]->isNull());
        EXPECT_EQ(open(), "11000000");
        EXPECT_TRUE(d[2]->isNull() && d[3]->isNull());
    });
}

class StepThree : public Window {
protected:
    StepThree()
    {
        insert("ModesPaiement", {{"CodeModePaiement", "CO"}, {"ModePaiement", "Comptant"}, {"Montant", 3.5}});
        insert("ModesPaiement", {{"CodeModePaiement", "LI"}, {"ModePaiement", "Libre"}});
        insert("ModesPaiement", {{"CodeModePaiement", "C'D"}, {"ModePaiement", "Carte d'or"}, {"Montant", 2}});
        insert("Adresses", {{"NoAdresse", 8}, {"TypeAdresse", "T"}, {"CodeAdresse", "TR"}, {"Rue", "Terminus"}});
        showView("QueryReservationReg");
    }
};

TEST_F(StepThree, EditorKeysPresetTheAddressTypeAndNeedTheRight)
{
    QStringList asked;
    reservation_entry::setEditorLookup([&](const QString& table, const QString& preset) -> services::EditorWindow {
        asked << table + u':' + preset;
        return [] { return static_cast<QDialog*>(nullptr); };
    });
    create(0, [&](FenAddReserv& w) {
        pickUser(w);
        struct Key { controls::DataCombo* combo; bool f2; };
        const Key keys[] = {{w.CCreer3AdrDestination, true}, {w.CCreer3AdrDestination, false},
                            {w.CCreer3AdrTransfert, true}, {w.CCreer3AdrTransfert, false},
                            {w.CCreer3Motif, true}, {w.cmbAdmission, true}, {w.cmbEnfantAcc, false}};
        w.CCreer3Transfert->setChecked(true);
        for (const Key& k : keys) {
            enter(k.combo);
            k.combo->hidePopup();
            if (k.f2) press(Qt::Key_F2);
            else QTest::keyClicks(k.combo, "?");
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(asked, QStringList({"Adresses:P", "Adresses:A", "Adresses:T", "Adresses:T", "Motifs:"}));
        // Without AccesOptionsCreer: the refusal, and no editor.
        auto op = services::currentOperator();
        op.setRight(services::Right::AccesOptionsCreer, std::nullopt);
        services::setCurrentOperator(op);
        asked.clear();
        prompts().answer(ui::Answer::Ok, "Accès refusé: Vous n'avez pas la permission!");
        enter(w.CCreer3Appareil);
        w.CCreer3Appareil->hidePopup();
        press(Qt::Key_F2);
        EXPECT_EQ(asked, QStringList({"Appareils:"}));
    });
    reservation_entry::setEditorLookup({});
}

TEST_F(StepThree, AmountsPaymentModesEscortsTransferAndChildren)
{
    user({{"TypeAdmission", "AS&E"}, {"Accompagnement", "F&RP"}, {"NomEnfant1", "Léa"}, {"DateNaissEnfant1", "2021-03-04"}});
    create(0, [&](FenAddReserv& w) {
        pickUser(w);
        // A payment mode replaces what was typed; a mode without an amount, or none, leaves it.
        w.CCreer3Montant->setRawText("9");
        w.CCreer3PaiementUsager->setBoundText("CO");
        EXPECT_EQ(w.CCreer3Montant->rawText(), "3,5");
        w.CCreer3Montant->setRawText("7");
        w.CCreer3PaiementUsager->setBoundText("LI");
        EXPECT_EQ(w.CCreer3Montant->rawText(), "7");
        // A stored code is a value in the lookup, apostrophe included.
        w.CCreer3PaiementUsager->setBoundText("C'D");
        EXPECT_EQ(w.CCreer3Montant->rawText(), "2");
        // The amount check.
        for (const char* text : {"", "12,5", "-4"}) {
            w.CCreer3Montant->setRawText(QString::fromUtf8(text));
            EXPECT_EQ(w.CCreer3Montant->rawText(), QString::fromUtf8(text));
        }
        for (const char* text : {"abc", "99999999999"}) {
            prompts().answer(ui::Answer::Ok, "Mauvaise entrée dans la case Montant.");
            w.CCreer3Montant->setRawText(QString::fromUtf8(text));
            EXPECT_EQ(w.CCreer3Montant->rawText(), "0");
        }
        // The amount belongs to its leg: a second leg without one shows its mode's.
        w.CCreer3PaiementUsager->setBoundText("CO");
        w.CCreer3Montant->setRawText("8");
        w.CCreer3PaiementUsager->setText(QString());
        w.cmdAddReservation->click();
        EXPECT_EQ(w.CCreer3Montant->rawText(), "");
        w.tabListeReservations->tabBarClicked(0);
        EXPECT_EQ(w.CCreer3Montant->rawText(), "8");

        // The escort count.
        enter(w.CCreer3NombreAcc);
        press(Qt::Key_3, Qt::ShiftModifier);
        EXPECT_EQ(w.CCreer3NombreAcc->text(), "0");
        press(Qt::Key_3);
        EXPECT_EQ(w.CCreer3NombreAcc->text(), "3");
        EXPECT_FALSE(w.CCreer3NombreAcc->hasFocus());

        // The transfer switch keeps the values it hides.
        w.CCreer3Transfert->setChecked(true);
        w.CCreer3AdrTransfert->setBoundText("8");
        EXPECT_TRUE(w.CCreer3AdrTransfert->isEnabled());
        w.CCreer3Transfert->setChecked(false);
        EXPECT_FALSE(w.CCreer3AdrTransfert->isEnabled());
        EXPECT_FALSE(w.CCreer3HeureTransfert->isEnabled());
        w.CCreer3Transfert->setChecked(true);
        EXPECT_EQ(w.CCreer3AdrTransfert->boundText(), "8");

        // AE, then AS, then AE: the child is kept, then emptied and closed, then open and empty.
        w.cmbAdmission->setBoundText("AE");
        ASSERT_TRUE(w.cmbEnfantAdmission->isEnabled());
        w.cmbEnfantAdmission->setBoundText("1");
        w.cmbAdmission->setBoundText("AE");
        EXPECT_EQ(w.cmbEnfantAdmission->boundText(), "1");
        w.cmbAdmission->setBoundText("AS");
        EXPECT_FALSE(w.cmbEnfantAdmission->isEnabled());
        EXPECT_EQ(w.cmbEnfantAdmission->text(), "");
        w.cmbAdmission->setBoundText("AE");
        EXPECT_TRUE(w.cmbEnfantAdmission->isEnabled());
        EXPECT_EQ(w.cmbEnfantAdmission->text(), "");
        w.cmbAccompagnement->setBoundText("F");
        EXPECT_FALSE(w.cmbEnfantAcc->isEnabled());
        w.cmbAccompagnement->setBoundText("RP");
        EXPECT_TRUE(w.cmbEnfantAcc->isEnabled());
    });
}

TEST_F(StepThree, EscInACodeComboCancelsDeleteDoesNot)
{
    int redisplays = 0;
    services::CallOuts::set(services::members::FenReservation::AfficheGrilleVisuaRep, [&](int) { ++redisplays; });
    bool closed = false;
    create(0, [&](FenAddReserv& w) {
        pickUser(w);
        enter(w.CCreer3Motif);
        w.CCreer3Motif->hidePopup();
        press(Qt::Key_Delete);
        EXPECT_TRUE(w.isVisible());
        press(Qt::Key_Escape);
        closed = !w.isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(redisplays, 1);   // the step-3 "Annuler" redisplays the board
}

TEST_F(Existing, ADatedChangeRestoresItsKind)
{
    addChange(57, "MP", "2024-05-13", {{"JourneeDeLaSemaine", 2}});
    showView("QueryModiReg");
    open([] { FenAddReserv::ModifierReservation(2); }, [&](FenAddReserv& w) {
        EXPECT_EQ(w.CCreer2DateModi->value().toDate(), QDate(2024, 5, 13));
        EXPECT_EQ(w.CCreer2Jour->text(), "lundi");
        EXPECT_TRUE(w.OCreer2Duree[1]->isChecked());
        EXPECT_FALSE(w.OCreer2Duree[2]->isEnabled());
        EXPECT_EQ(w.CCreer3AdrDestination->boundText(), "2");
    });
}

TEST_F(StepThree, TheAddressRefreshKeepsTheChosenAddress)
{
    reservation_entry::installReservationEntry();
    create(0, [&](FenAddReserv& w) {
        pickUser(w);
        w.CCreer3AdrDestination->setBoundText("2");
        // The address editor added a temporary address meanwhile.
        insert("Adresses", {{"NoAdresse", 9}, {"TypeAdresse", "A"}, {"Rue", "Rue Neuve"}, {"Municipalite", "MTL"}});
        services::RafraichirAdresses();
        EXPECT_EQ(w.CCreer3AdrDestination->boundText(), "2");
        EXPECT_EQ(w.CCreer3AdrDepart->boundText(), "1");
        EXPECT_GE(w.CCreer3AdrDepart->findText("tmp -  Rue Neuve, MTL"), 0);
    });
}

TEST_F(StepThree, CaptionsShowTheFocusAndOnlyTheStepThreeCancelRedisplaysTheBoard)
{
    int redisplays = 0;
    services::CallOuts::set(services::members::FenReservation::AfficheGrilleVisuaRep, [&](int) { ++redisplays; });
    create(0, [&](FenAddReserv& w) {
        pickUser(w);
        enter(w.CCreer3NombreAcc);
        EXPECT_TRUE(w.lblNombreAcc->property("focusPainted").toBool());
        enter(w.CCreer3Commentaire);
        EXPECT_FALSE(w.lblNombreAcc->property("focusPainted").toBool());
        EXPECT_TRUE(w.frmCommentaire->property("focusPainted").toBool());
        w.close();   // the close box
    });
    EXPECT_EQ(redisplays, 0);
    create(0, [&](FenAddReserv& w) {
        enter(w.CCreer1Nom);
        press(Qt::Key_Escape);   // step 1: its own "Annuler"
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(redisplays, 0);
    create(0, [&](FenAddReserv& w) {
        pickUser(w);
        w.BCreer4Annuler->click();
    });
    EXPECT_EQ(redisplays, 1);
}
