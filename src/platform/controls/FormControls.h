#pragma once
// The controls a window builds its form of, each with its objectName set
// (tests and saved layouts find a control by that name). The window gives its
// own lengths, widths, masks and formats; nothing here picks one for it.

#include "platform/controls/DatePicker.h"

#include <QChar>
#include <QString>
#include <initializer_list>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QLineEdit;
class QWidget;

namespace controls {

class DataCombo;
class MaskEdit;
class UpDown;

// The control, with its objectName.
template <class W> W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}
template <class W> W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

// A text box; a maxLength above 0 limits what it takes.
QLineEdit* textBox(QWidget* parent, const char* name, int maxLength = 0);
// The box made one the operator reads only: locked, on the button colour, out of the Tab order.
QLineEdit* locked(QLineEdit* box);
// A masked box; the prompt character, when given, before the mask.
MaskEdit* maskBox(QWidget* parent, const char* name, const QString& mask, std::optional<QChar> prompt = {});
// A combo of codes at least minimumWidth wide (0: its own width).
DataCombo* dataCombo(QWidget* parent, const QString& name, int minimumWidth = 0);
// The same combo bound to a catalogue list: the row member that fills it, the
// field it shows and the column it returns.
DataCombo* boundCombo(QWidget* parent, const char* name, const char* list, const char* shown, const char* bound,
                      int minimumWidth);
// A date picker, with or without its check box, showing the custom format.
DatePicker* datePicker(QWidget* parent, const char* name, bool withCheckBox,
                       const QString& format = QString::fromLatin1(DatePicker::kDayMonthYear));

// A short number box with its up-down buttons right beside it, left-aligned in its cell.
QHBoxLayout* withUpDown(QLineEdit* box, UpDown* upDown);

// Option buttons made one group: choosing one clears the others and the arrows move the
// choice among them, whatever other options their frame holds (a frame's options are
// otherwise one group with every option of the frames inside it). Owned by `owner`.
QButtonGroup* optionGroup(QObject* owner, std::initializer_list<QAbstractButton*> options);
// None of the group's options chosen, as a value that names none of them shows.
void clearOptions(QButtonGroup& group);

// Tab goes through the controls in this order (each one after the one before it).
void tabOrder(std::initializer_list<QWidget*> controls);

} // namespace controls
