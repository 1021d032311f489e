// The group-change window opened by the board's Modify command on a selection,
// driven as the operator drives it: ticks, keys, focus, OK and Esc.
#include "../board/BoardFixture.h"

#include "platform/controls/AmountBox.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/UpDown.h"
#include "platform/ui/KeySender.h"
#include "platform/ui/VirtualKey.h"
#include "services/CallOuts.h"
#include "services/FocusCaptions.h"
#include "withdrawals/FenModiReserv.h"
#include "withdrawals/Install.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace boardtest;
using withdrawals::FenModiReserv;

namespace {

// The tests share one path: rows are put in the world, modify selects them on the board and opens
// the window, the test's own steps run inside that open window, and checks after modify see what
// the window wrote or left alone.
class GroupChangeWindow : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        withdrawals::installWithdrawals();
        // TRAV and CO are the codes the tests later pick with setBoundText, so both need a row
        // here for the combos to offer them. The mode's 3.5 differs from the 3,25 the interval
        // test expects in the amount box.
        world.insert("Motifs", {{"CodeMotif", "TRAV"}, {"Motif", "Travail"}});
        world.insert("ModesPaiement", {{"CodeModePaiement", "CO"}, {"ModePaiement", "Comptant"}, {"Montant", 3.5}});
        // The key log is static and outlives a test, so it is emptied here for tabsSent to count
        // only this test's Tabs.
        ui::KeySender::clearLog();
    }

    // Opens the window over the selected rows of a view, the first of them
    // current, and hands it to `drive` shown and active.
    void modify(const char* viewTool, const char* key, const QVariantList& keys, const std::function<void(FenModiReserv&)>& drive)
    {
        // The view has to be open before rows can be selected in it. The key list must not be
        // empty, since its first key becomes the current row.
        FenReservation& b = board(viewTool);
        select(b, QString::fromUtf8(key), keys);
        makeCurrent(b, QString::fromUtf8(key), keys.front());
        // The handler is registered before ModifierReservation is called below, because the window
        // opens and is driven within that call.
        prompts().dialog("FenModiReserv", [&](QDialog& d) {
            // Focus checks and key events need an active window. Offscreen no window manager
            // grants that, so it is forced and the resulting events are processed before the steps
            // begin.
            d.activateWindow();
            QApplication::setActiveWindow(&d);
            QApplication::processEvents();
            const QPointer<QDialog> open(&d);   // a closing window unloads itself
            // The cast is unchecked and relies on the dialog name given above matching the class.
            drive(static_cast<FenModiReserv&>(d));
            // Steps that neither confirm nor cancel, or that stop early at a failed ASSERT, leave
            // the window open. Rejecting it lets the call return; the guarded pointer is tested
            // first because OK or Esc may already have destroyed the window.
            if (open && open->isVisible()) open->reject();
        });
        b.ModifierReservation();
    }
    // Ticks a box as a click does, and lets the Tab it posts arrive.
    static void tick(QCheckBox* box)
    {
        // setChecked does not move the focus as a mouse click would, so the box takes it first.
        // The posted Tab goes to whatever has the focus, and would otherwise start from the wrong
        // control.
        box->setFocus();
        box->setChecked(true);
        QApplication::processEvents();
    }
    static int tabsSent()
    {
        // Counts from SetUp onwards, including any Tab sent while the window opened; each matching
        // entry adds 1 and the others 0.
        int n = 0;
        for (const ui::SentKey& k : ui::KeySender::log()) n += k.virtualKey == ui::vk::Tab;
        return n;
    }
    // The control of the window that holds the focus (a picker's or combo's inner box counts as it).
    static QString focused(FenModiReserv& f)
    {
        // Climbs from the focus widget and accepts the first one whose name, looked up from the
        // window, leads back to that same widget. An unnamed inner editor thus yields the control
        // around it. The result is empty when nothing has the focus or it lies on the window
        // itself or outside it.
        for (QWidget* w = QApplication::focusWidget(); w && w != &f; w = w->parentWidget())
            if (!w->objectName().isEmpty() && f.findChild<QWidget*>(w->objectName()) == w) return w->objectName();
        return {};
    }
};

} // namespace

TEST_F(GroupChangeWindow, OccasionalRowsOpenInModeOneAndTakeTheTickedFields)
{
    // The two rows differ in date and comment, so the values shown at opening reveal which row
    // they come from: row 7, the current one, with 2002-12-04 and Fauteuil.
    world.addOccasional(7, "2002-12-04", {{"TypeCommentaire", 2}, {"Commentaire", "Fauteuil"}});
    world.addOccasional(8, "2002-12-05");
    modify("btnOccasionnels", "NoReservationOcc", {7, 8}, [&](FenModiReserv& f) {
        EXPECT_EQ(f.ModeOperation, 1);
        EXPECT_FALSE(f.frmModiOcc->isHidden());
        EXPECT_TRUE(f.frmModiReg->isHidden());
        EXPECT_TRUE(f.frmStat->isHidden());
        EXPECT_EQ(focused(f), "chkDateReservation");
        EXPECT_EQ(f.dtpDateReservation->date(), day("2002-12-04"));
        EXPECT_EQ(f.cmbAdrDepart->boundText(), "1");
        EXPECT_EQ(f.cmbAdrDestination->boundText(), "2");
        // findText gives -1 when nothing matches, so any index from 0 up means the address is in
        // the list.
        EXPECT_GE(f.cmbAdrDestination->findText("HOP", Qt::MatchContains), 0) << "the user's list and the shared addresses";
        EXPECT_TRUE(f.optCommentaire2->isChecked());
        EXPECT_EQ(f.txtCommentaire->toPlainText(), "Fauteuil");

        tick(f.chkDateReservation);
        EXPECT_EQ(focused(f), "dtpDateReservation") << "the posted Tab";
        f.dtpDateReservation->setValue(day("2002-12-06"));
        tick(f.chkMotif);
        EXPECT_EQ(focused(f), "cmbMotif");
        EXPECT_TRUE(f.cmbMotif->isEnabled());
        f.cmbMotif->setBoundText("TRAV");
        tick(f.chkCommentaire);
        EXPECT_TRUE(f.optCommentaire1->isEnabled());
        // Row 7 starts with comment type 2. Choosing option 1 along with new text shows that the
        // text and its type are both written.
        f.txtCommentaire->setPlainText("Rampe");
        f.optCommentaire1->setChecked(true);
        f.btnOk->click();
    });
    // Before OK the rows held 2002-12-04 and 2002-12-05, and only row 7 had a comment. Equal
    // values in both now mean the change reached the whole selection and not just the current row.
    const auto rows = world.select(R"(SELECT "DateTransport", "Motif", "Commentaire", "TypeCommentaire", "NoAdresseDepart"
                                FROM "ReservationsUsagersOccasionnels" ORDER BY "NoReservationOcc")");
    ASSERT_EQ(rows.count(), 2);
    for (int i : {0, 1}) {
        EXPECT_EQ(rows.at(i, "DateTransport"), "2002-12-06");
        EXPECT_EQ(rows.at(i, "Motif"), "TRAV");
        EXPECT_EQ(rows.at(i, "Commentaire"), "Rampe");
        EXPECT_EQ(rows.at(i, "TypeCommentaire"), 1);
        EXPECT_EQ(rows.at(i, "NoAdresseDepart"), 1) << "an unticked field keeps its value";
    }
}

TEST_F(GroupChangeWindow, TripsMadeOpenInModeThreeWithoutAddressesOrComment)
{
    for (int no : {1, 2})
        world.insert("TransportsEffectués", {{"Notransport", no}, {"DateTransport", "2002-12-02"}, {"Matricule", "00001"},
                                             {"NoReservationReg", 0}});
    modify("btnStatistiques", "Notransport", {1, 2}, [&](FenModiReserv& f) {
        EXPECT_EQ(f.ModeOperation, 3);
        EXPECT_FALSE(f.frmStat->isHidden());
        EXPECT_TRUE(f.frmModiReg->isHidden());
        EXPECT_TRUE(f.frmModiOcc->isHidden());
        EXPECT_FALSE(f.chkAdrDepart->isEnabled());
        EXPECT_FALSE(f.chkAdrDestination->isEnabled());
        EXPECT_EQ(f.dtpDateTransport->date(), day("2002-12-02"));
        EXPECT_EQ(focused(f), "chkDateTransport");

        tick(f.chkDateTransport);
        // A total of zero also covers the opening of the window, as the log was cleared in SetUp.
        EXPECT_EQ(tabsSent(), 0) << "the trip date's box moves nothing";
        EXPECT_EQ(focused(f), "chkDateTransport");
        EXPECT_TRUE(f.dtpDateTransport->isEnabled());
        // Unlike the trip date's box, this one does post a Tab, so the focus lands on its combo.
        tick(f.chkPaiementAcc);
        EXPECT_EQ(focused(f), "cmbPaiementAcc");
        f.cmbPaiementAcc->setBoundText("CO");
        tick(f.chkCommentaire);
        f.txtCommentaire->setPlainText("Nouveau");   // trips made hold no comment
        f.btnOk->click();
        EXPECT_FALSE(f.isVisible());
    });
    // The trip date was ticked but left as it was, so the same date is expected back, while the
    // escort's payment mode changes on both rows.
    const auto rows = world.select(R"(SELECT "ModePaieAcc", "DateTransport" FROM "TransportsEffectués")");
    ASSERT_EQ(rows.count(), 2);
    for (int i : {0, 1}) {
        EXPECT_EQ(rows.at(i, "ModePaieAcc"), "CO");
        EXPECT_EQ(rows.at(i, "DateTransport"), "2002-12-02");
    }
}

TEST_F(GroupChangeWindow, EscInACodeComboClosesWithoutWritingAndDeleteDoesNot)
{
    world.addRegular(7, 4, "2002-12-11");
    world.addRegular(8, 4, "2002-12-11");
    modify("btnReguliers", "NoReservationReg", {7, 8}, [&](FenModiReserv& f) {
        tick(f.chkMotif);
        f.cmbMotif->setBoundText("TRAV");
        // A failed ASSERT only leaves this lambda; modify then rejects the window and the checks
        // after it still run.
        ASSERT_EQ(focused(f), "cmbMotif");
        // The keys the combo's entry sent drop its list first; the offscreen
        // platform gives the window no focus back when the list closes.
        QApplication::processEvents();
        f.cmbMotif->hidePopup();
        QApplication::setActiveWindow(&f);
        f.cmbMotif->setFocus();
        for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
            // Keys go to the focus widget, not to the combo, because an editable combo hands the
            // focus to its inner entry.
            QTest::keyClick(QApplication::focusWidget(), key);
            QApplication::processEvents();
            EXPECT_TRUE(f.isVisible()) << key;
        }
        // Focus is set again so that Esc starts from the combo, whatever the two keys before it
        // did.
        f.cmbMotif->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(f.isVisible());
    });
    // Motif was ticked and a code chosen, so a confirmed window would have given 2. Zero shows
    // that Esc discarded a change that was ready to be written.
    EXPECT_EQ(world.scalar(R"(SELECT COUNT(*) FROM "ReservationsUsagersRéguliers" WHERE "Motif" IS NOT NULL)").toLong(), 0);
    EXPECT_FALSE(Forms::isLoaded<FenModiReserv>()) << "the next opening starts afresh";
}

TEST_F(GroupChangeWindow, EachCheckBoxStandsBeforeItsEditorInTheTabOrder)
{
    world.addRegular(7, 4, "2002-12-11");
    world.addRegular(8, 4, "2002-12-11");
    modify("btnReguliers", "NoReservationReg", {7, 8}, [&](FenModiReserv& f) {
        // The stops Tab visits from the interval's box, as Qt's focus chain gives them.
        auto stops = [&] {
            // Qt's focus chain is a ring, so the walk ends when it comes back to the interval's
            // box. That box is the starting point and therefore always first in the result.
            QStringList seen;
            QWidget* w = f.chkIntervalle;
            do {
                // The chain holds every widget of the window, including ones Tab skips. A widget
                // with a focus proxy is left out because its proxy is the one that receives the
                // focus.
                if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(&f) && !w->focusProxy()) {
                    QWidget* named = w;
                    // A stop may be an unnamed inner part of a control, so its nearest named
                    // ancestor stands for it. This relies on each stop having such an ancestor
                    // below the window.
                    while (named->objectName().isEmpty() || f.findChild<QWidget*>(named->objectName()) != named)
                        named = named->parentWidget();
                    // Neighbouring stops inside one control count once.
                    if (seen.isEmpty() || seen.back() != named->objectName()) seen << named->objectName();
                }
                w = w->nextInFocusChain();
            } while (w != f.chkIntervalle);
            return seen;
        };
        // The start date follows btnAnnuler only because the walk begins in the middle of the
        // ring. Both date pickers are already stops at opening, whereas the other editors wait for
        // their tick.
        EXPECT_EQ(stops(), (QStringList{"chkIntervalle", "chkAdrDepart", "chkAdrDestination", "chkMotif", "chkAppareil",
                                        "chkEtablissement", "chkPaiementUsager", "chkMontantUsager", "chkPaiementAcc",
                                        "chkMontantAcc", "chkCommentaire", "btnOk", "btnAnnuler", "chkDateDebut",
                                        "dtpDateDebut", "chkDateFin", "dtpDateFin", "chkJourSemaine"}))
            << "disabled editors and the other modes' frames are skipped";
        // Only this mode's boxes are ticked: those in the hidden frames fail the visibility test,
        // and disabled ones stay as they are.
        for (QCheckBox* c : f.findChildren<QCheckBox*>())
            if (c->isEnabled() && c->isVisibleTo(&f)) c->setChecked(true);
        // The 18 stops grow to 32. Fourteen editors join, each after its own box, with the
        // comment's text and two options coming together after theirs.
        EXPECT_EQ(stops(), (QStringList{"chkIntervalle", "txtIntervalle", "chkAdrDepart", "cmbAdrDepart", "chkAdrDestination",
                                        "cmbAdrDestination", "chkMotif", "cmbMotif", "chkAppareil", "cmbAppareil",
                                        "chkEtablissement", "cmbEtablissement", "chkPaiementUsager", "cmbPaiementUsager",
                                        "chkMontantUsager", "txtMontant", "chkPaiementAcc", "cmbPaiementAcc", "chkMontantAcc",
                                        "txtMontantAcc", "chkCommentaire", "txtCommentaire", "optCommentaire1",
                                        "optCommentaire2", "btnOk", "btnAnnuler", "chkDateDebut", "dtpDateDebut",
                                        "chkDateFin", "dtpDateFin", "chkJourSemaine", "cmbJourSemaine"}));
        // Tab goes past the up-down, so the keyboard changes the interval through its text box.
        EXPECT_FALSE(f.UpdIntervalle->focusPolicy() & Qt::TabFocus);

        // Unticked, a date picker is disabled and keeps its date.
        f.dtpDateDebut->setValue(day("2003-01-08"));
        f.chkDateDebut->setChecked(false);
        EXPECT_FALSE(f.dtpDateDebut->isEnabled());
        EXPECT_EQ(f.dtpDateDebut->date(), day("2003-01-08"));
    });
}

TEST_F(GroupChangeWindow, ACaptionLightsWhileItsEditorHasTheFocus)
{
    world.addRegular(7, 4, "2002-12-11");
    world.addRegular(8, 4, "2002-12-11");
    modify("btnReguliers", "NoReservationReg", {7, 8}, [&](FenModiReserv& f) {
        // A disabled editor cannot take the focus, so the boxes of the editors visited below are
        // ticked first. The two date pickers need no tick here.
        for (QCheckBox* c : {f.chkMontantUsager, f.chkMontantAcc, f.chkCommentaire, f.chkIntervalle, f.chkJourSemaine})
            c->setChecked(true);
        // The Tabs posted by the ticks must arrive now, or they would move the focus during the
        // cases below.
        QApplication::processEvents();
        const struct {
            // An amount box lights the payment mode's box, not its own: txtMontant lights
            // chkPaiementUsager. The interval and the weekday light nothing.
            QWidget* editor;
            QWidget* lit;   // nullptr: nothing lights
        } cases[] = {{f.dtpDateDebut, f.chkDateDebut},     {f.txtMontant, f.chkPaiementUsager},
                     {f.txtMontantAcc, f.chkPaiementAcc},  {f.txtCommentaire, f.chkCommentaire},
                     {f.optCommentaire2, f.optCommentaire2}, {f.txtIntervalle, nullptr},
                     {f.cmbJourSemaine, nullptr},          {f.dtpDateFin, f.chkDateFin}};
        // The list also holds captions that no case lights, such as chkMontantUsager, so a wrongly
        // lit one is caught.
        const QList<QWidget*> captions{f.chkDateDebut, f.chkDateFin, f.chkPaiementUsager, f.chkMontantUsager,
                                       f.chkPaiementAcc, f.chkMontantAcc, f.chkCommentaire, f.optCommentaire2,
                                       f.chkIntervalle, f.chkJourSemaine};
        // Each of the eight cases checks all ten captions, which also proves that the caption lit
        // by the case before has gone out.
        for (const auto& c : cases) {
            c.editor->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            for (QWidget* caption : captions)
                EXPECT_EQ(services::FocusCaptions::isPainted(*caption), caption == c.lit)
                    << c.editor->objectName().toStdString() << " / " << caption->objectName().toStdString();
        }
        // These colours depend on dtpDateFin being the last case: its box is still lit, while the
        // start date's, lit in the first case, must be back to the plain button text colour.
        EXPECT_EQ(f.chkDateFin->palette().color(QPalette::WindowText), f.palette().color(QPalette::Highlight));
        EXPECT_EQ(f.chkDateDebut->palette().color(QPalette::WindowText), f.palette().color(QPalette::ButtonText));
    });
}

TEST_F(GroupChangeWindow, TheIntervalChangesOnlyThroughItsUpDownAndItsKeys)
{
    // Only row 7 is given an interval, so the 2 shown at opening comes from the current row and
    // the 2 found in row 8 at the end can be told to come from OK.
    world.addRegular(7, 4, "2002-12-11", {{"Intervalle", 2}});
    world.addRegular(8, 4, "2002-12-11");
    modify("btnReguliers", "NoReservationReg", {7, 8}, [&](FenModiReserv& f) {
        EXPECT_EQ(f.txtIntervalle->text(), "2") << "the board row's interval";
        EXPECT_EQ(f.txtMontant->rawText(), "3,25") << "the row's amount, after its payment mode's";
        EXPECT_EQ(f.txtMontant->text(), "3,25\u00a0$");
        EXPECT_FALSE(f.UpdIntervalle->isEnabled());
        tick(f.chkIntervalle);
        EXPECT_TRUE(f.UpdIntervalle->isEnabled());
        EXPECT_EQ(focused(f), "txtIntervalle");
        f.UpdIntervalle->upButton()->click();
        EXPECT_EQ(f.txtIntervalle->text(), "3") << "the up-down starts from the row's interval";
        // Two more steps from 3 would make 5; the second one is stopped at the upper bound.
        f.UpdIntervalle->upButton()->click();
        f.UpdIntervalle->upButton()->click();
        EXPECT_EQ(f.txtIntervalle->text(), "4") << "4 at most";

        // A bare 1 or 3, keypad included, replaces the text and sends the focus on. The other keys
        // leave the 3 in place and the focus where it is: 5 is above the limit of 4, 2 is pressed
        // with Shift or Ctrl, and A is no digit.
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
            const char* shown;
            bool movesOn;
        } keys[] = {{Qt::Key_1, Qt::KeypadModifier, "1", true}, {Qt::Key_3, Qt::NoModifier, "3", true},
                    {Qt::Key_5, Qt::NoModifier, "3", false},     {Qt::Key_2, Qt::ShiftModifier, "3", false},
                    {Qt::Key_2, Qt::ControlModifier, "3", false}, {Qt::Key_A, Qt::NoModifier, "3", false}};
        for (const auto& k : keys) {
            // An accepted digit moves the focus away, so each round brings it back before typing.
            f.txtIntervalle->setFocus();
            QApplication::processEvents();
            QTest::keyClick(f.txtIntervalle, k.key, k.mods);
            QApplication::processEvents();
            EXPECT_EQ(f.txtIntervalle->text(), k.shown) << k.key;
            EXPECT_EQ(focused(f) != "txtIntervalle", k.movesOn) << k.key;
        }
        // The clicks had left the up-down at 4, and the last accepted key was 3. One step down
        // gives 2 only if the key updated the up-down's own value; from 4 it would give 3.
        f.UpdIntervalle->downButton()->click();
        EXPECT_EQ(f.txtIntervalle->text(), "2") << "the up-down follows the keys";
        f.btnOk->click();
    });
    EXPECT_EQ(world.select(R"(SELECT "Intervalle" AS v FROM "ReservationsUsagersRéguliers")").column("v"),
              (QVariantList{2, 2}));
}

TEST_F(GroupChangeWindow, EnterAndEscReachTheWindowFromTheIntervalBox)
{
    world.addRegular(7, 4, "2002-12-11");
    world.addRegular(8, 4, "2002-12-11");
    const struct {
        Qt::Key key;
        int written;   // rows with interval 3 afterwards
    } cases[] = {{Qt::Key_Escape, 0}, {Qt::Key_Return, 2}};
    // Esc has to come first. The rows are kept between rounds, so once Enter has written 3 into
    // both, a count of 0 could no longer be reached.
    for (const auto& c : cases) {
        modify("btnReguliers", "NoReservationReg", {7, 8}, [&](FenModiReserv& f) {
            tick(f.chkIntervalle);
            QTest::keyClick(f.txtIntervalle, Qt::Key_3);
            // The accepted 3 moved the focus on, so it is put back for the closing key to start
            // from the interval box.
            f.txtIntervalle->setFocus();
            // Closing may destroy the window, so its state is read through a guarded pointer; a
            // null pointer counts as closed.
            const QPointer<FenModiReserv> open(&f);
            QTest::keyClick(f.txtIntervalle, c.key);
            QApplication::processEvents();
            EXPECT_FALSE(open && open->isVisible()) << c.key;
        });
        EXPECT_EQ(world.scalar(R"(SELECT COUNT(*) FROM "ReservationsUsagersRéguliers" WHERE "Intervalle" = 3)").toLong(),
                  c.written) << c.key;
        // The board stays open between rounds. Its bookmarks are cleared so the second round
        // builds its selection from nothing.
        Forms::find<FenReservation>()->GrilleVisuaRep->selBookmarks().clear();
    }
}

TEST_F(GroupChangeWindow, CtrlEOpensTheTelephoneListFromEveryControl)
{
    world.addRegular(7, 4, "2002-12-11");
    world.addRegular(8, 4, "2002-12-11");
    int telephones = 0;
    // A counter takes the place of the telephone list's Show, so no second window opens and takes
    // the focus from the control under test.
    services::CallOuts::set(services::members::FenTelephones::Show, [&](int) { ++telephones; });
    modify("btnReguliers", "NoReservationReg", {7, 8}, [&](FenModiReserv& f) {
        // The ticks enable the editors visited below, which could not take the focus otherwise.
        for (QCheckBox* c : {f.chkMotif, f.chkMontantUsager, f.chkIntervalle, f.chkCommentaire}) c->setChecked(true);
        QApplication::processEvents();
        int expected = 0;
        for (QWidget* w : std::initializer_list<QWidget*>{f.chkDateDebut, f.dtpDateDebut, f.cmbMotif, f.txtMontant,
                                                          f.txtIntervalle, f.txtCommentaire, f.btnOk}) {
            w->setFocus();
            QApplication::processEvents();
            // As the keyboard sends it, to the focus (a combo's open list included).
            for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
                // The event carries the control character that Ctrl+E produces as its text, as a
                // real key press does, so an editor that looks at the text sees the same input.
                QKeyEvent e(t, Qt::Key_E, Qt::ControlModifier, QStringLiteral("\x05"));
                QApplication::sendEvent(QApplication::focusWidget(), &e);
            }
            // The count rises by exactly one for a press and release together, so a control that
            // lets the shortcut through twice fails as well as one that swallows it.
            EXPECT_EQ(telephones, ++expected) << w->objectName().toStdString();
        }
        EXPECT_TRUE(f.isVisible());
    });
}

// Tab leaves each ticked date picker for the next check box, by real keys under a window
// manager as offscreen, and Shift+Tab comes back to the picker.
TEST_F(GroupChangeWindow, TabLeavesTheTickedDatePickers)
{
    world.addRegular(7, 4, "2002-12-11");
    world.addRegular(8, 4, "2002-12-11");
    // Declared outside the lambda so that the walks are compared after the window has closed.
    std::string walked, back;
    modify("btnReguliers", "NoReservationReg", {7, 8}, [&](FenModiReserv& f) {
        f.chkDateDebut->setChecked(true);
        f.chkDateFin->setChecked(true);
        QCoreApplication::processEvents();   // the Tabs each tick sends on, before the walk
        walked = testsupport::tabWalkFrom(*f.dtpDateDebut, {"chkDateFin", "dtpDateFin", "chkJourSemaine"});
        // The walk back starts where the first one ended, on chkJourSemaine, so a single Shift+Tab
        // should reach dtpDateFin.
        back = testsupport::tabWalk({"dtpDateFin"}, Qt::Key_Backtab);
        f.btnAnnuler->click();
    });
    EXPECT_EQ(walked, "chkDateFin dtpDateFin chkJourSemaine");
    EXPECT_EQ(back, "dtpDateFin");
}

// Runs the test above again by its full name, this time under X. The string must follow any
// renaming of that test. No fixture is needed here, since the named test sets up its own.
TEST(GroupChangeWindowUnderX, TabLeavesTheTickedDatePickers)
{
    testsupport::expectPassesUnderX("GroupChangeWindow.TabLeavesTheTickedDatePickers");
}
