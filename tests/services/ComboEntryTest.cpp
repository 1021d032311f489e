/*
 * Drives the keyboard entry of combos and small number boxes as an operator would, then checks
 * where the focus goes, which value is left and which keys were sent on. combo() builds a
 * CodeComboBox over the fixture's table and gives wireComboEntry an editor factory, a code length
 * and callbacks; the tests enter it by Tab or mouse and press keys. The control's tag holds, as
 * text, the count of characters typed since entry. Editor and routines talk through the globals
 * ModeCreation, ValeurAjoutCombo and TypeAdresseAjout, which SetUp resets. The answer to a dialog
 * is registered with prompts() before the key that opens it.
 */
#include "EntryFixture.h"

#include "platform/controls/CodeComboBox.h"
#include "platform/controls/TextBox.h"
#include "platform/ui/VirtualKey.h"
#include "services/ComboEntry.h"
#include "services/EditorMode.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QWindow>
#include <QStandardItemModel>
#include <QTimer>

using controls::CodeComboBox;
using controls::tag;
using services::ModeCreation;
using services::TypeAdresseAjout;
using services::ValeurAjoutCombo;
using testsupport::prompts;
using ui::KeySender;
using ui::SentKey;
namespace vk = ui::vk;

namespace {

// A code-table editor as the convention wants it: in create mode OK adds the
// typed code to the table and hands it back; cancel leaves everything.
class FenTestEditeur : public QDialog {
public:
    FenTestEditeur(QStandardItemModel& table) : table_(table)
    {
        // The tests announce the dialog to prompts() under this same name, so the two must change
        // together.
        setObjectName("FenTestEditeur");
        code = new QLineEdit(this);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        btnOK = buttons->button(QDialogButtonBox::Ok);
        btnAnnuler = buttons->button(QDialogButtonBox::Cancel);
        // Label goes in column 0 and code in column 1, the order combo() gives to setList: typing
        // 40 adds "Libellé 40" / "40". The row and ValeurAjoutCombo are both in place before
        // accept() closes the window, so whoever opened it finds the code and a row to select.
        connect(btnOK, &QPushButton::clicked, this, [this] {
            if (ModeCreation) {
                table_.appendRow({new QStandardItem("Libellé " + code->text()), new QStandardItem(code->text())});
                ValeurAjoutCombo = code->text();
            }
            accept();
        });
        connect(btnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
        sawCreateMode = ModeCreation;
    }
    // Read again on showing: what counts is the mode while the window is up, and the constructor's
    // reading would miss a mode set after the window was made.
    void showEvent(QShowEvent*) override { sawCreateMode = ModeCreation; }

    QLineEdit* code;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    bool sawCreateMode = false;

private:
    QStandardItemModel& table_;
};

class ComboEntry : public testsupport::Test {
protected:
    // These globals outlive a test, so a code or mode left by the previous one would otherwise be
    // taken for this one's. Label and code are the same in the starting rows, so text() and
    // boundText() both read "20" for row 20; only rows added by the editor tell them apart.
    void SetUp() override
    {
        ModeCreation = false;
        ValeurAjoutCombo = QString();
        TypeAdresseAjout.clear();
        for (const char* code : {"10", "12", "20", "30"})
            table_.appendRow({new QStandardItem(QStringLiteral("%1").arg(code)), new QStandardItem(code)});
    }

    // A wired combo listing the codes as they are (list and bound column alike
    // hold the code) when plain, or "Libellé" texts otherwise.
    CodeComboBox* combo(EntryForm& form, bool withEditor, long codeLength = -1,
                        std::function<void(bool)> beforeKey = {})
    {
        auto* c = form.place(new CodeComboBox(form.window.get()));
        c->setList(&table_, 0, 1);
        services::EditorWindow editor;
        // Each opening builds a new editor, and the assignment destroys the one before; the caller
        // gets a bare pointer and the fixture keeps ownership. Without an editor the function
        // stays empty, which is how the routines learn that there is no table to edit.
        if (withEditor) editor = [this] { editor_ = std::make_unique<FenTestEditeur>(table_); return editor_.get(); };
        services::wireComboEntry(*c, editor, codeLength, [this] { ++cancelled_; }, std::move(beforeKey));
        return c;
    }

    // Goes to whatever widget has the focus at that moment, not to a given combo, so the focus
    // must be placed first. Events are then run so that keys and focus changes queued by the
    // routines are done before the test looks.
    void pressKey(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
        QCoreApplication::processEvents();
    }

    QStandardItemModel table_;
    // Declared after table_ and so destroyed before it: the editor holds a reference to the table.
    std::unique_ptr<FenTestEditeur> editor_;
    // Runs of the window's cancel callback. It adds up over all the combos of one test, so a test
    // with several blocks sets it to 0 before the key it wants to measure.
    int cancelled_ = 0;
};

} // namespace

TEST_F(ComboEntry, KeyboardEntryDropsTheListDownAndAClickDoesNot)
{
    {
        EntryForm form;
        CodeComboBox* c = combo(form, false);
        enter(c, Qt::TabFocusReason);
        // Both the keys and their order are checked: Delete first, then Alt+Down, which opens the
        // list.
        EXPECT_EQ(KeySender::log(), (QList<SentKey>{{vk::Delete, 0}, {vk::Down, ui::AltBit}}));
        EXPECT_TRUE(c->view()->isVisible());
        EXPECT_EQ(tag(*c), "0");
        EXPECT_EQ(cancelled_, 0) << "the sent Delete reaches the combo as Esc and cancels nothing";
        c->hidePopup();
    }
    {
        EntryForm form;
        CodeComboBox* c = combo(form, false);
        QTest::mouseClick(c->lineEdit(), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(c->hasFocus());
        // A click gives the focus and starts the count at 0 like Tab does, but sends no key, so
        // the list stays closed.
        EXPECT_TRUE(KeySender::log().isEmpty());
        EXPECT_EQ(tag(*c), "0");
    }
}

// A window opened over a list and closed at once (F3 then a quick Esc): the
// window is gone while the combo's entry lets events run, and the keys that
// would have dropped its list never reach the list behind it.
TEST_F(ComboEntry, AWindowClosedDuringTheEntryLeavesTheListBehindAlone)
{
    QListWidget behind;
    behind.addItems({"1003", "1004", "1005"});
    behind.setCurrentRow(0);
    behind.show();
    QApplication::setActiveWindow(&behind);
    behind.setFocus();
    QCoreApplication::processEvents();
    {
        EntryForm form;
        CodeComboBox* c = combo(form, false);
        // A zero timer fires as soon as events are run, which puts the close in the middle of the
        // entry rather than after it. The form's window is the timer's context, so the callback
        // cannot run once that window is destroyed.
        QTimer::singleShot(0, form.window.get(), [&] {
            form.window->close();
            behind.activateWindow();
            QApplication::setActiveWindow(&behind);
        });
        enter(c, Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(KeySender::log().isEmpty());
    // A stray Down would show here as row 1.
    EXPECT_EQ(behind.currentRow(), 0);
}

TEST(ComboEntryUnderX, AWindowClosedDuringTheEntryLeavesTheListBehindAlone)
{
    // The test is named by a string, as suite and name joined by a dot; renaming the test means
    // changing this text too.
    testsupport::expectPassesUnderX("ComboEntry.AWindowClosedDuringTheEntryLeavesTheListBehindAlone");
}

TEST_F(ComboEntry, F2AndQuestionMarkCreateACodeAndSelectIt)
{
    // F2 arrives as a key press, "?" as a typed character, and both must open the same editor. The
    // table lives for the whole test, so each pass adds a code of its own: with 40 twice, the
    // second pass could succeed on the row left by the first.
    for (bool question : {false, true}) {
        SCOPED_TRACE(question ? "?" : "F2");
        EntryForm form;
        CodeComboBox* c = combo(form, true);
        c->setBoundText("20");
        enter(c, Qt::MouseFocusReason);
        const QString code = question ? "41" : "40";
        // Registered before the key, since the editor is opened, answered and closed while that
        // key is being handled.
        prompts().dialog("FenTestEditeur", [&](QDialog& d) {
            auto& e = static_cast<FenTestEditeur&>(d);
            EXPECT_TRUE(e.sawCreateMode);
            e.code->setText(code);
            e.btnOK->click();
        });
        if (question) keys("?");
        else pressKey(Qt::Key_F2);
        EXPECT_EQ(c->boundText(), code);
        EXPECT_GE(c->findText("Libellé " + code), 0);
        EXPECT_EQ(c->text(), "Libellé " + code);
        // The code handed back is used up once selected, so that a later editor that is cancelled
        // does not select it again. ModeCreation, on the other hand, is left on.
        EXPECT_EQ(ValeurAjoutCombo.toString(), "");
        EXPECT_TRUE(ModeCreation);
        EXPECT_EQ(cancelled_, 0);
    }
}

TEST_F(ComboEntry, CancelledEditorKeepsTheValue)
{
    EntryForm form;
    CodeComboBox* c = combo(form, true);
    c->setBoundText("12");
    enter(c, Qt::MouseFocusReason);
    // Cancel adds no row and leaves ValeurAjoutCombo empty, so the combo has nothing to select and
    // stays on 12.
    prompts().dialog("FenTestEditeur", [](QDialog& d) { static_cast<FenTestEditeur&>(d).btnAnnuler->click(); });
    pressKey(Qt::Key_F2);
    EXPECT_EQ(c->boundText(), "12");
    EXPECT_EQ(c->text(), "12");
    EXPECT_TRUE(ModeCreation);
}

TEST_F(ComboEntry, F2WithoutAnEditorDoesNothing)
{
    EntryForm form;
    CodeComboBox* c = combo(form, false);
    enter(c, Qt::MouseFocusReason);
    pressKey(Qt::Key_F2);   // an unexpected dialog would fail the test
    keys("?");
    EXPECT_EQ(cancelled_, 0);
    EXPECT_TRUE(c->hasFocus());
}

TEST_F(ComboEntry, EscCancelsTheWindowDeleteAndBackspaceDoNot)
{
    EntryForm form;
    CodeComboBox* c = combo(form, false);
    c->setBoundText("20");
    enter(c, Qt::MouseFocusReason);
    // A character is typed first so that the text differs from row 20's; only then does the return
    // to "20" show that Backspace did something.
    keys("3");
    pressKey(Qt::Key_Backspace);
    EXPECT_EQ(cancelled_, 0);
    EXPECT_EQ(c->text(), "20") << "Backspace reached the combo as Esc, which put the row's text back";
    pressKey(Qt::Key_Delete);
    EXPECT_EQ(cancelled_, 0);
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(cancelled_, 1);
    EXPECT_EQ(tag(*c), "0") << "Esc restarts the count";
}

TEST_F(ComboEntry, CodeLengthMovesTheFocusOnOnceWithABoundValue)
{
    // One typing run: the code length given to the combo, the characters, whether the focus moved
    // on and the tag left behind. The Tab goes out when the count equals the length and a value is
    // bound: "12" with length 2 moves on, "30" with length 3 stops at count 2, and a length of -1
    // is no length at all.
    struct Case { long length; const char* typed; bool movedOn; const char* counter; };
    const QList<Case> cases = {
        {2, "12", true, "2"},    // "1" shows "10": a bound value when the second is counted
        {2, "5", false, "1"},
        {2, "55", false, "2"},   // nothing matches "5": no bound value, the focus stays
        {2, "555", false, "3"},  // and a third character sends no Tab
        {3, "30", false, "2"},
        {-1, "1234", false, "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EntryForm form;
        CodeComboBox* box = combo(form, false, c.length);
        enter(box, Qt::MouseFocusReason);
        // Empties the text so that the typed characters are matched from the first one on, not
        // added to a text already shown.
        box->setEditText("");
        keys(c.typed);
        EXPECT_EQ(form.after->hasFocus(), c.movedOn);
        EXPECT_EQ(tag(*box), c.counter);
    }
    EntryForm form;
    CodeComboBox* run = combo(form, false, 3);
    enter(run, Qt::MouseFocusReason);
    run->setEditText("");
    keys("20");
    EXPECT_TRUE(run->hasFocus());
    // This third character is counted while "20" is still the bound value, so the Tab goes out
    // although no code is "20x".
    keys("x");
    EXPECT_TRUE(form.after->hasFocus()) << "a run combo sends its Tab after the third character";
}

TEST_F(ComboEntry, AddressCombosPresetTheAddressType)
{
    EntryForm form;
    QStringList seen;
    // The callback runs before the key is handled and is told how it came: true for a key press
    // (F2), false for a typed character ("?"). The editor can therefore read the address type as
    // soon as it is open, giving "P" and then "A" in seen.
    CodeComboBox* c = combo(form, true, -1, [](bool keyDown) { TypeAdresseAjout = keyDown ? "P" : "A"; });
    enter(c, Qt::MouseFocusReason);
    // One answer for each of the two openings below.
    for (int i = 0; i < 2; ++i)
        prompts().dialog("FenTestEditeur", [&](QDialog& d) {
            seen << TypeAdresseAjout;
            static_cast<FenTestEditeur&>(d).btnAnnuler->click();
        });
    pressKey(Qt::Key_F2);
    QApplication::setActiveWindow(form.window.get());   // back from the editor
    enter(c, Qt::MouseFocusReason);
    keys("?");
    EXPECT_EQ(seen, (QStringList{"P", "A"}));
}

TEST_F(ComboEntry, BoardingNumberBoxSelectsOnEntryAndMovesOnAfterThree)
{
    EntryForm form;
    auto* box = form.place(new controls::TextBox(form.window.get()));
    box->setText("12");
    QObject::connect(box, &controls::TextBox::gotFocus, box, [box] { services::TexteEntreeFocus(*box); });
    QObject::connect(box, &controls::TextBox::keyPress, box,
                     [box](int& ch) { services::TexteTouchePressee(*box, ch, 3); });
    enter(box);
    EXPECT_EQ(box->selectedText(), "12");
    EXPECT_EQ(tag(*box), "0");
    // Two characters counted, then Esc sets the count back to 0. Were it to stay at 2, the "1" of
    // the next run would be the third and the focus would leave before "12" was complete.
    keys("45");
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(tag(*box), "0");
    keys("12");
    EXPECT_TRUE(box->hasFocus());
    keys("3");
    EXPECT_TRUE(form.after->hasFocus());
}

// The order boxes of the dispatch windows: the same routines, and a text that is
// no number is 0 once the focus leaves.
TEST_F(ComboEntry, AnOrderBoxMovesOnAfterThreeAndLeavesNoTextThatIsNoNumber)
{
    EntryForm form;
    QLineEdit* box = form.place(new QLineEdit(form.window.get()));
    services::wireOrderBox(*box);
    box->setText("12");
    enter(box);
    EXPECT_EQ(box->selectedText(), "12");
    // The entry selected "12", so the first digit replaces it and the box ends with "345", not
    // "12345".
    keys("345");
    EXPECT_TRUE(form.after->hasFocus());
    EXPECT_EQ(box->text(), "345");
    box->setFocus();
    // Set by code once the box has the focus, since the text is judged when the focus leaves: "4x"
    // is no number and becomes 0.
    box->setText("4x");
    form.after->setFocus();
    EXPECT_EQ(box->text(), "0");
}

// Entered with Tab as the keyboard does, the combo's list is open and holds the
// keyboard: every key must still go through the entry routines.
TEST_F(ComboEntry, KeysReachTheRoutinesWhileTheListIsOpen)
{
    // Keys go to the window that has the keyboard, which hands them on as the
    // program's event dispatch does (to the open list, when there is one).
    auto press = [](Qt::Key key, char text = 0) {
        // Asked anew for each key, because the open list is a window of its own and the keyboard
        // passes between it and the form as the list opens and closes.
        QWindow* w = QGuiApplication::focusWindow();
        ASSERT_NE(w, nullptr);
        if (text) QTest::keyClick(w, text);
        else QTest::keyClick(w, key);
        QCoreApplication::processEvents();
        // The next key goes to the window that has the keyboard once the window system names one.
        (void)QTest::qWaitFor([] { QWindow* w = QGuiApplication::focusWindow(); return w && w->isVisible(); }, 5000);
    };
    // Enters the combo by a real Tab from the control before it. A failed ASSERT in here ends only
    // this lambda; the test itself goes on.
    auto tabIn = [&](EntryForm& form, CodeComboBox* c) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.window.get()));   // at once offscreen; a real server takes a moment
        ASSERT_TRUE(form.before->hasFocus());
        press(Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_TRUE(c->view()->isVisible()) << "Tab drops the list down";
    };
    {
        SCOPED_TRACE("typed code");
        EntryForm form;
        CodeComboBox* c = combo(form, false, 2);
        tabIn(form, c);
        press(Qt::Key_1, '1');
        press(Qt::Key_2, '2');
        EXPECT_EQ(c->boundText(), "12");
        EXPECT_EQ(tag(*c), "2");
        EXPECT_TRUE(form.after->hasFocus()) << "the code length sends the focus on";
        EXPECT_FALSE(c->view()->isVisible());
    }
    {
        SCOPED_TRACE("Tab");
        EntryForm form;
        CodeComboBox* c = combo(form, false);
        c->setBoundText("20");
        tabIn(form, c);
        press(Qt::Key_Tab);
        EXPECT_TRUE(form.after->hasFocus());
        EXPECT_FALSE(c->view()->isVisible());
        EXPECT_EQ(c->boundText(), "20");
    }
    {
        SCOPED_TRACE("Esc");
        EntryForm form;
        CodeComboBox* c = combo(form, false);
        c->setBoundText("20");
        tabIn(form, c);
        // Leaves the count at 1, so that the "0" read after Esc is a restart and not a count that
        // had never moved.
        press(Qt::Key_1, '1');
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c->view()->isVisible(); }, 5000)) << "Alt+Down drops the list again";
        ASSERT_EQ(tag(*c), "1");
        // Entry and typing came before; from here the 1 expected below can come only from the Esc.
        cancelled_ = 0;
        press(Qt::Key_Escape);
        EXPECT_EQ(cancelled_, 1) << "Esc in the open list runs the window's cancel";
        EXPECT_FALSE(c->view()->isVisible());
        EXPECT_EQ(tag(*c), "0");
    }
    {
        SCOPED_TRACE("Esc in a combo not wired to the routines");
        EntryForm form;
        auto* c = form.place(new CodeComboBox(form.window.get()));
        c->setList(&table_, 0, 1);
        c->setBoundText("20");
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.window.get()));
        // Nothing is wired here, so Tab gives the focus alone and the list has to be opened by
        // Alt+Down.
        press(Qt::Key_Tab);
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c->view()->isVisible(); }, 5000));
        press(Qt::Key_Escape);
        EXPECT_FALSE(c->view()->isVisible()) << "its list closes";
        EXPECT_TRUE(c->hasFocus());
        EXPECT_EQ(c->boundText(), "20");
    }
    for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        SCOPED_TRACE(key == Qt::Key_Delete ? "Delete" : "Backspace");
        EntryForm form;
        CodeComboBox* c = combo(form, false);
        c->setBoundText("20");
        tabIn(form, c);
        cancelled_ = 0;
        press(key);
        EXPECT_FALSE(c->view()->isVisible()) << "the key reaches the combo as Esc, which closes the list";
        EXPECT_EQ(cancelled_, 0);
        EXPECT_EQ(c->text(), "20");
        EXPECT_TRUE(c->hasFocus());
    }
    for (bool question : {false, true}) {
        SCOPED_TRACE(question ? "?" : "F2");
        EntryForm form;
        CodeComboBox* c = combo(form, true);
        tabIn(form, c);
        // Both passes add code 40 to the same table, so the second leaves two equal rows;
        // whichever is selected, bound value and text read the same.
        prompts().dialog("FenTestEditeur", [&](QDialog& d) {
            auto& e = static_cast<FenTestEditeur&>(d);
            e.code->setText("40");
            e.btnOK->click();
        });
        if (question) press(Qt::Key_Question, '?');
        else press(Qt::Key_F2);
        EXPECT_EQ(c->boundText(), "40");
        EXPECT_EQ(c->text(), "Libellé 40");
        QCoreApplication::processEvents();
        // The list may be open again once the editor has closed; it is shut before the form goes
        // away.
        if (c->view()->isVisible()) c->hidePopup();
    }
}

// The same keys on a real X server, where the window system delivers them and
// the list grabs the keyboard: the test program runs that test again under xcb.
TEST(ComboEntryUnderX, KeysReachTheRoutinesWhileTheListIsOpen)
{
    testsupport::expectPassesUnderX("ComboEntry.KeysReachTheRoutinesWhileTheListIsOpen");
}
