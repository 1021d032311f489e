/*
 * Handles keyboard entry in code combos and short text boxes, moving on with a Tab once a code is
 * complete. Each combo carries a counter in its tag: "-1" means it has just received the focus,
 * and other values count the characters typed. wireComboEntry connects the combo's signals to the
 * handlers, which may rewrite a key through its reference before the combo uses it. The editor
 * hands its new code back through the shared ValeurAjoutCombo.
 */
#include "services/ComboEntry.h"

#include "platform/controls/CodeComboBox.h"
#include "platform/controls/CodeComboTarget.h"
#include "platform/ui/KeySender.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/VirtualKey.h"
#include "services/DataFonctions.h"
#include "services/EditorMode.h"
#include "services/EntryState.h"
#include "services/ErrorTrap.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace services {

using controls::CodeComboTarget;
using ui::KeySender;
namespace vk = ui::vk;

namespace {

QString counter(CodeComboTarget& c) { return controls::tag(c.comboWidget()); }
void setCounter(CodeComboTarget& c, const QString& v) { controls::setTag(c.comboWidget(), v); }

// Opens the editor in create mode and selects the code it saved.
void openEditor(CodeComboTarget& combo, const EditorWindow& editor, ErrorTrap& trap)
{
    // The mode and the empty result must be set before the editor opens; otherwise a code left
    // from an earlier use could be selected here after a cancelled editor.
    trap.step([] { ModeCreation = true; });
    trap.step([] { ValeurAjoutCombo = QString(); });
    trap.step([&] {
        QPointer<QDialog> d = editor();
        if (d) ui::Prompt::runModal(*d);
    });
    QString saved;
    trap.step([&] {
        saved = ValeurAjoutCombo.toString();
        ValeurAjoutCombo = QString();   // empty again whatever happens to the selection
    });
    trap.step([&] {
        if (!saved.isEmpty()) combo.setBoundText(saved);
    });
    trap.step([&] { combo.refreshList(); });
}

} // namespace

void ComboEntreeFocus(CodeComboTarget& combo)
{
    ErrorTrap trap = entry::trap();
    trap.step([&] { setCounter(combo, QStringLiteral("-1")); });
    // A click that gave the focus is handled here and sets the counter to "0". The
    // events let run may also close the combo's window or take the focus away (a
    // quick Esc): then there is nothing to enter, and the keys would reach
    // whatever has the focus now, the list behind the window.
    const QPointer<QWidget> alive(&combo.comboWidget());
    trap.step([] { QCoreApplication::processEvents(); });
    if (!alive || !alive->hasFocus()) return;
    trap.step([&] {
        // Still "-1" means that no click or typed character was handled while events ran, so the
        // keys are sent just for a focus that came without them.
        if (counter(combo) == QLatin1String("-1")) {
            KeySender::send(vk::Delete);
            KeySender::send(vk::Down, ui::AltBit);
        }
    });
    // From 0 the first character counts as 1; from "-1" it would count as 0 and the Tab would come
    // one character late.
    trap.step([&] { setCounter(combo, QStringLiteral("0")); });
}

void ComboClic(CodeComboTarget& combo)
{
    ErrorTrap trap = entry::trap();
    trap.step([&] {
        const QString c = counter(combo);
        // A count already under way is kept: a click after two characters leaves "2".
        if (c.isEmpty() || c == QLatin1String("-1")) setCounter(combo, QStringLiteral("0"));
    });
}

// False tells the caller to cancel, and comes from a real Escape alone. Delete and Backspace are
// also turned into Escape for the combo, but return true, so they do not close the window.
bool ComboToucheEnfoncee(CodeComboTarget& combo, int& keyCode, const EditorWindow& editor)
{
    ErrorTrap trap = entry::trap();
    bool result = true;
    if (keyCode == vk::F2 && editor) {
        openEditor(combo, editor, trap);
    } else if (keyCode == vk::Escape) {
        result = false;
    } else if (keyCode == vk::Delete || keyCode == vk::Back) {
        keyCode = vk::Escape;
    }
    return trap.leaving() ? true : result;
}

void ComboTouchePressee(CodeComboTarget& combo, int& character, const EditorWindow& editor, long codeLength)
{
    ErrorTrap trap = entry::trap();
    if (character == '?' && editor) {
        openEditor(combo, editor, trap);
        // Typed after the editor, the "?" would replace the code just chosen.
        character = 0;
        return;
    }
    trap.step([&] {
        // Escape starts the count again and is not itself counted.
        if (character == vk::Escape) {
            setCounter(combo, QStringLiteral("0"));
            return;
        }
        const QString c = counter(combo);
        // An empty counter counts as 0. With codeLength 3, the third character finds "2", makes it
        // 3 and sends Tab, provided the combo shows its entry.
        const int typed = c.isEmpty() ? 1 : int(entry::number(c)) + 1;
        setCounter(combo, QString::number(typed));
        if (typed == codeLength && combo.showsEntry()) KeySender::send(vk::Tab);
    });
}

void TexteEntreeFocus(QLineEdit& box)
{
    // With the whole text selected, the first character replaces it, so the count restarts at 0 to
    // match.
    box.setSelection(0, int(box.text().size()));
    entry::set(box, 0);
}

void TexteTouchePressee(QLineEdit& box, int& character, int length)
{
    if (character == vk::Escape) {
        entry::set(box, 0);
        return;
    }
    // The character about to be inserted is counted too: with length 3, a count of 2 becomes 3 and
    // the Tab follows.
    const int typed = int(entry::number(box)) + 1;
    entry::set(box, typed);
    if (typed == length) KeySender::send(vk::Tab);
}

namespace {

class OrderBoxEntry : public QObject {
public:
    // The box is the parent, so this object is destroyed with it and wireOrderBox need not keep
    // the pointer.
    explicit OrderBoxEntry(QLineEdit& box) : QObject(&box), box_(box)
    {
        box.installEventFilter(this);
        // Pasted or set text: what is no number becomes 0, more than three digits keep the last three.
        connect(&box, &QLineEdit::textChanged, this, [this] {
            // setText() triggers this handler again, which stops once the text is acceptable:
            // "12345" becomes "345" and passes. Empty text is left alone, so the box can be
            // cleared while typing.
            const QString t = box_.text();
            if (!t.isEmpty() && !EstNumerique(t)) box_.setText(QStringLiteral("0"));
            else if (t.size() > 3) box_.setText(t.right(3));
        });
    }

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn) {
            TexteEntreeFocus(box_);
        } else if (e->type() == QEvent::FocusOut) {
            if (!EstNumerique(box_.text())) box_.setText(QStringLiteral("0"));
        } else if (e->type() == QEvent::KeyPress) {
            const QString typed = static_cast<QKeyEvent*>(e)->text();
            // Keys without text, such as the arrows, do not count towards the three characters.
            if (!typed.isEmpty()) {
                int c = typed.at(0).unicode();
                TexteTouchePressee(box_, c, 3);
            }
        }
        // The event is only observed; the box still handles it in its usual way.
        return false;
    }

private:
    QLineEdit& box_;
};

} // namespace

void wireOrderBox(QLineEdit& box) { new OrderBoxEntry(box); }

void wireComboEntry(controls::CodeComboBox& combo, EditorWindow editor, long codeLength,
                    std::function<void()> cancel, std::function<void(bool)> beforeKey)
{
    using controls::CodeComboBox;
    // The combo is also the context object, so these connections end with it and the captured
    // reference does not outlive it.
    QObject::connect(&combo, &CodeComboBox::gotFocus, &combo, [&combo] { ComboEntreeFocus(combo); });
    QObject::connect(&combo, &CodeComboBox::click, &combo, [&combo] { ComboClic(combo); });
    QObject::connect(&combo, &CodeComboBox::keyDown, &combo, [&combo, editor, cancel, beforeKey](int& key, int) {
        // beforeKey runs ahead of the handler and is told which event it is: true for a key going
        // down, false for a character.
        if (beforeKey) beforeKey(true);
        if (!ComboToucheEnfoncee(combo, key, editor) && cancel) cancel();
    });
    QObject::connect(&combo, &CodeComboBox::keyPress, &combo, [&combo, editor, codeLength, beforeKey](int& ch) {
        if (beforeKey) beforeKey(false);
        ComboTouchePressee(combo, ch, editor, codeLength);
    });
}

} // namespace services
