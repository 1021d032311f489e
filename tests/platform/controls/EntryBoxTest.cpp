/*
 * Exercises three entry controls through real key presses and focus changes: a box that fits
 * typing into a mask, an amount box that formats on leaving, and a pair of step buttons tied to a
 * line edit. In each, what is shown differs from what is stored or counted, so the tests read both
 * and also count the change signals. Focus matters for the first two: it places the caret in the
 * mask, and it switches the amount between raw and formatted text.
 */
#include "support/TestSupport.h"

#include "platform/controls/AmountBox.h"
#include "platform/controls/MaskEdit.h"
#include "platform/controls/UpDown.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using controls::AmountBox;
using controls::MaskEdit;
using controls::UpDown;

namespace {
using EntryBox = testsupport::Test;
} // namespace

TEST_F(EntryBox, MasksGiveTextWithAndWithoutLiterals)
{
    struct Case { const char* mask; QChar prompt; const char* typed; const char* masked; const char* clip; };
    // In these masks # takes a digit, ? a letter and > turns what follows to capitals. For
    // trem5p101 the p is refused at a digit place, so the box reads TREM 5101; the literal space
    // and four unfilled prompts then make the five trailing blanks.
    const QList<Case> cases = {
        {"(###) ###-####", u'_', "5145551234", "(514) 555-1234", "5145551234"},
        {"(###) ###-####", u'_', "514", "(514) ___-____", "514"},
        {"A#A #A#", u'_', "h2x1y4", "h2x 1y4", "h2x1y4"},
        {">?#? #?#", u'_', "h2x1y4", "H2X 1Y4", "H2X1Y4"},
        {">???? #### ####", u' ', "trem5p101", "TREM 5101     ", "TREM5101"},   // no letter where a digit goes
        {">???? #### ####", u' ', "trem51010112", "TREM 5101 0112", "TREM51010112"},
        {">????????????", u'*', "onno", "ONNO********", "ONNO"},
        {"##-##-####", u'_', "05032003", "05-03-2003", "05032003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " / " + c.typed);
        MaskEdit box;
        box.setPromptChar(c.prompt);
        box.setMask(c.mask);
        box.setFocus();
        box.setCursorPosition(0);
        QTest::keyClicks(&box, c.typed);
        EXPECT_EQ(box.maskedText(), c.masked);
        EXPECT_EQ(box.clipText(), c.clip);
    }
}

TEST_F(EntryBox, MaskTextSetByCodeAndClearedKeepsTheMask)
{
    MaskEdit box;
    box.setMask("(###) ###-####");
    // The spy is created after the mask is set, so its count covers the two setText calls and the
    // clear, 3 in all.
    QSignalSpy changes(&box, &MaskEdit::change);
    box.setText("(514) 555-1234");
    EXPECT_EQ(box.clipText(), "5145551234");
    // Bare digits are spread over the mask as typing would do, so text set by code may come with
    // or without the literals.
    box.setText("4185550000");
    EXPECT_EQ(box.maskedText(), "(418) 555-0000");
    box.clear();
    EXPECT_EQ(box.maskedText(), "(___) ___-____");
    EXPECT_TRUE(box.isEmptyEntry());
    EXPECT_EQ(changes.count(), 3) << "code's own rewrites raise change";
    box.setMask("");
    box.setText("libre");
    EXPECT_EQ(box.clipText(), "libre");
}

// Whatever put the caret at the end of the mask (text set by code, a refused
// OK that gives the box the keyboard), the keyboard's arrival puts it where
// typing goes in: the first untyped place, or over the whole of a full box.
TEST_F(EntryBox, AMaskGivenTheKeyboardTakesWhatIsTypedNext)
{
    struct Case { const char* before; Qt::FocusReason reason; const char* typed; const char* after; };
    const QList<Case> cases = {
        {"", Qt::OtherFocusReason, "g1r2j6", "G1R 2J6"},
        {"G1R", Qt::OtherFocusReason, "2j6", "G1R 2J6"},
        {"G1R 2", Qt::TabFocusReason, "j6", "G1R 2J6"},
        {"G1R 2J6", Qt::OtherFocusReason, "h2x1y4", "H2X 1Y4"},
        {"G1R 2J6", Qt::BacktabFocusReason, "h2x1y4", "H2X 1Y4"},
        {"", Qt::ActiveWindowFocusReason, "g1r2j6", "G1R 2J6"},
    };
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* box = new MaskEdit(&window);
    new QVBoxLayout(&window);
    window.layout()->addWidget(other);
    window.layout()->addWidget(box);
    box->setMask(">?#? #?#");
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " / " + std::to_string(c.reason));
        // The focus goes elsewhere first, so that setFocus below is a real arrival and runs the
        // caret placement in each round.
        other->setFocus();
        box->setText(QString::fromUtf8(c.before));
        // The caret is put at the far end on purpose. With G1R 2 in the box, the arrival must move
        // it back to position 5, where j6 fits; with a full box it selects everything, so typing
        // replaces it.
        box->end(false);
        box->setFocus(c.reason);
        QTest::keyClicks(box, c.typed);
        EXPECT_EQ(box->maskedText(), c.after);
    }
}

TEST_F(EntryBox, AmountFormatsWhenTheFocusLeaves)
{
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* amount = new AmountBox(&w);
    auto* next = new QLineEdit(&w);
    layout->addWidget(amount);
    layout->addWidget(next);
    w.show();
    QApplication::setActiveWindow(&w);
    struct Case { const char* typed; const char* shown; };
    // Comma and point both count as the decimal sign, negative amounts show in parentheses, and
    // text that is no number stays as typed.
    const QList<Case> cases = {
        {"1234,5", "1\u00a0234,50\u00a0$"}, {"-12", "(12,00\u00a0$)"}, {"12.25", "12,25\u00a0$"}, {"abc", "abc"}, {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        amount->setFocus();
        amount->selectAll();
        QTest::keyClick(amount, Qt::Key_Delete);
        // Created after the Delete, so emptying the box is not counted. Typing 1234,5 must then
        // give six changes, and the formatting on leaving none.
        QSignalSpy changes(amount, &AmountBox::change);
        QTest::keyClicks(amount, c.typed);
        next->setFocus();
        QCoreApplication::processEvents();
        // The separators may be narrow or ordinary no-break spaces, so the narrow kind is mapped
        // to the other before comparing.
        EXPECT_EQ(amount->text().replace(QChar(0x202F), QChar(0x00A0)), QString::fromUtf8(c.shown));
        EXPECT_EQ(amount->rawText(), c.typed);
        EXPECT_EQ(changes.count(), int(strlen(c.typed))) << "one change per keystroke, none for the format";
        amount->setFocus();
        EXPECT_EQ(amount->text(), c.typed) << "the raw text comes back for editing";
    }
    amount->setRawText("7");
    EXPECT_EQ(amount->amount(), 7.0);
}

TEST_F(EntryBox, UpDownStepsItsBoxWithinItsRange)
{
    QLineEdit box;
    UpDown spin;
    spin.setRange(0, 4);
    spin.setBuddy(&box);
    EXPECT_EQ(box.text(), "0");
    QSignalSpy changes(&spin, &UpDown::change);
    // Six clicks from 0 stop at the upper bound 4. The last two change nothing and raise no
    // signal, hence four changes.
    for (int i = 0; i < 6; ++i) spin.upButton()->click();
    EXPECT_EQ(box.text(), "4");
    EXPECT_EQ(changes.count(), 4);
    // The next step has to start from the text in the box, not from the last stepped value: 2 less
    // 1 gives 1, where the old 4 would give 3.
    box.setText("2");   // typed into the box
    spin.downButton()->click();
    EXPECT_EQ(spin.value(), 1);
    EXPECT_EQ(spin.focusPolicy(), Qt::NoFocus);
}
