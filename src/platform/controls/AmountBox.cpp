/*
 * Keeps the text as typed in raw_ and shows it unchanged while the box has focus, but formatted as
 * an amount otherwise. amount() parses raw_, so formatting never alters the value.
 */
#include "platform/controls/AmountBox.h"

#include "platform/ui/Locale.h"

#include <QFocusEvent>
#include <QSignalBlocker>

namespace controls {

namespace {
std::optional<double> parseAmount(const QString& raw)
{
    QString t = raw.trimmed();
    // Grouping spaces, including both no-break kinds, and the dollar sign go first: "1 234,50 $"
    // is parsed as "1234,50".
    t.remove(u' ').remove(QChar(0x00A0)).remove(QChar(0x202F)).remove(u'$');
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    double v = ui::frenchLocale().toDouble(t, &ok);
    if (!ok) v = QLocale::c().toDouble(t, &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}
} // namespace

AmountBox::AmountBox(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(64);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        raw_ = t;
        emit change();
    });
}

QString AmountBox::rawText() const { return raw_; }

void AmountBox::setRawText(const QString& text)
{
    raw_ = text.left(64);
    show(hasFocus() ? raw_ : formatted(raw_));
    emit change();
}

std::optional<double> AmountBox::amount() const { return parseAmount(raw_); }

QString AmountBox::formatted(const QString& raw)
{
    const std::optional<double> v = parseAmount(raw);
    if (!v) return raw;
    return ui::amountText(*v);
}

void AmountBox::show(const QString& text)
{
    // Switching between raw and formatted text is no edit, so textChanged is held back.
    const QSignalBlocker block(this);
    setText(text);
}

void AmountBox::focusInEvent(QFocusEvent* e)
{
    show(raw_);
    QLineEdit::focusInEvent(e);
}

void AmountBox::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // A popup such as the context menu takes focus only briefly, so the raw text stays on show for
    // editing.
    if (e->reason() != Qt::PopupFocusReason) show(formatted(raw_));
}

} // namespace controls
