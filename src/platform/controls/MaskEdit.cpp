/*
 * Translates a mask into Qt's input mask and records in editable_ which shown positions are typed
 * places and which are literals. Both setters store their value and call apply(), which rebuilds
 * the two together. Reading the typed text and placing the caret on focus both compare
 * displayText() with editable_ position by position, so the two must stay aligned.
 */
#include "platform/controls/MaskEdit.h"

#include <QFocusEvent>

namespace controls {

namespace {
// Characters Qt reads as mask codes, to escape when they are literals.
const QString kQtMeta = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}");

// A null result means a literal. qtInputMask() and apply() both decide by it, which keeps the Qt
// mask and editable_ in step.
QChar qtCode(QChar c)
{
    switch (c.unicode()) {
    case '#': return u'9';
    case '9': return u'0';
    case '?': return u'A';
    case 'A': return u'N';
    case 'a': return u'n';
    case '&': return u'X';
    case 'C': return u'x';
    default: return QChar();
    }
}
} // namespace

MaskEdit::MaskEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &MaskEdit::change);
}

QString MaskEdit::qtInputMask(const QString& mask)
{
    QString out;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == u'>' || c == u'<') {
            out += c;
        } else if (c == u'\\' && i + 1 < mask.size()) {
            const QChar lit = mask[++i];
            if (kQtMeta.contains(lit)) out += u'\\';
            out += lit;
        } else if (const QChar code = qtCode(c); !code.isNull()) {
            out += code;
        } else {
            // A literal here may be a code to Qt: N-## becomes \N-99.
            if (kQtMeta.contains(c)) out += u'\\';
            out += c;
        }
    }
    return out;
}

void MaskEdit::setMask(const QString& mask)
{
    mask_ = mask;
    apply();
}

void MaskEdit::setPromptChar(QChar prompt)
{
    prompt_ = prompt;
    apply();
}

void MaskEdit::apply()
{
    editable_.clear();
    for (int i = 0; i < mask_.size(); ++i) {
        const QChar c = mask_[i];
        // Case marks take no place on screen, and an escaped character takes one: >AA\-## records
        // typed, typed, literal, typed, typed.
        if (c == u'>' || c == u'<') continue;
        if (c == u'\\' && i + 1 < mask_.size()) {
            ++i;
            editable_ << false;
            continue;
        }
        editable_ << !qtCode(c).isNull();
    }
    // Qt reads the character after the semicolon as the blank. An empty string removes the mask.
    setInputMask(mask_.isEmpty() ? QString() : qtInputMask(mask_) + u';' + prompt_);
}

int MaskEdit::firstUntypedPosition() const
{
    const QString shown = displayText();
    for (int i = 0; i < shown.size() && i < editable_.size(); ++i)
        if (editable_[i] && shown[i] == prompt_) return i;
    return -1;
}

void MaskEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (mask_.isEmpty() || isReadOnly()) return;
    // A click placed the caret where the operator wants it; coming back from a
    // menu or another window leaves it where it was unless it sits past the typing.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason) return;
    const int untyped = firstUntypedPosition();
    // With the first gap at 5, a caret at 2 stays and one at 8 goes back to 5.
    if (reason == Qt::ActiveWindowFocusReason && (untyped < 0 || cursorPosition() <= untyped)) return;
    if (untyped >= 0)
        setCursorPosition(untyped);
    else
        selectAll();
}

QString MaskEdit::maskedText() const
{
    return mask_.isEmpty() ? text() : displayText();
}

QString MaskEdit::clipText() const
{
    if (mask_.isEmpty()) return text();
    const QString shown = displayText();
    QString typed;
    // Gaps close up: ##/## showing 1_/3_ gives 13.
    for (int i = 0; i < shown.size() && i < editable_.size(); ++i)
        if (editable_[i] && shown[i] != prompt_) typed += shown[i];
    return typed;
}

} // namespace controls
