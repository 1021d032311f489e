/*
 * Keeps the time in the inherited edit box and leaves digit pairing to PartPicker. Code changes
 * run under a CodeChange guard and end with settle(), so they raise no change event.
 */
#include "platform/controls/TimePicker.h"

#include <QDateTimeEdit>

namespace controls {

TimePicker::TimePicker(QWidget* parent, bool withCheckBox) : PartPicker(withCheckBox, parent)
{
    CodeChange guard(*this);
    edit_->setDisplayFormat(QString::fromLatin1(kHoursMinutes));
    edit_->setTime(QTime(0, 0));
    setCurrentPart(withCheckBox ? Part::CheckBox : Part::Hour);
    settle();
}

QVariant TimePicker::value() const { return isNull() ? QVariant() : QVariant(time()); }
QTime TimePicker::time() const { return edit_->time(); }

void TimePicker::setValue(const QVariant& v)
{
    CodeChange guard(*this);
    typed_.clear();
    const QTime t = v.typeId() == QMetaType::QDateTime ? v.toDateTime().time() : v.toTime();
    if (v.isNull() || !t.isValid()) {
        if (hasCheckBox()) setTicked(false);
    } else {
        // Seconds are dropped, so the value holds what the picker can show.
        edit_->setTime(QTime(t.hour(), t.minute()));
        setTicked(true);
    }
    refreshText();
    settle();
}

void TimePicker::typeDigit(Part part, int digit)
{
    const QTime t = time();
    // Only the typed part is replaced: 1 then 3 in the hour of 08:45 gives 01:45, then 13:45.
    typePair(part, digit, [&](int n) {
        edit_->setTime(part == Part::Hour ? QTime(n, t.minute()) : QTime(t.hour(), n));
        return true;
    });
}

} // namespace controls
