#pragma once
// A time picker: hour and minute entered part by part (see PartPicker), spin
// buttons, and an optional check box whose unticked state is Null. The
// minutes-only form ("mm") shows and edits the minutes and keeps the hour of
// the value it was given. The hour and the minutes take two digits; the first
// shows at once and waits for the second, and a pair beyond 23 or 59 is not
// taken: the part gets back what it held and waits to be typed again.

#include "platform/controls/PartPicker.h"

#include <QTime>

namespace controls {

class TimePicker : public PartPicker {
    Q_OBJECT
public:
    static constexpr const char* kHoursMinutes = "HH:mm";
    static constexpr const char* kMinutesOnly = "mm";

    explicit TimePicker(QWidget* parent = nullptr, bool withCheckBox = false);

    QVariant value() const;                 // the time, or Null when the box is unticked
    void setValue(const QVariant& value);   // Null unticks the box (kept on a picker without one)
    QTime time() const;                     // the time shown, ticked or not

protected:
    void typeDigit(Part part, int digit) override;
    void commitPending() override { typed_.clear(); }
    QVariant currentValue() const override { return value(); }

private:
};

} // namespace controls
