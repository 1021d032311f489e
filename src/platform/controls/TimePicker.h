#pragma once
// A time picker: hour and minute entered part by part (see PartPicker), spin
// buttons, and an optional check box whose unticked state is Null. The
// minutes-only form ("mm") shows and edits the minutes and keeps the hour of
// the value it was given.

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
    QString typed_;
    Part typedPart_ = Part::Hour;
};

} // namespace controls
