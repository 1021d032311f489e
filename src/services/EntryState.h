#pragma once
// The entry state the date, time, combo and text-box routines keep as text in
// a control's Tag, read as a number where they compare it.

#include "platform/controls/Tag.h"
#include "services/ErrorTrap.h"

#include <QObject>
#include <QString>


namespace services::entry {

// The Tag as a number: "1,0" and "1,00" read as 1; empty text reads as 0.
double number(const QString& state);
inline double number(const QObject& control) { return number(controls::tag(control)); }
// A number written back as the Tag holds it ("2", "-1").
inline void set(QObject& control, int value) { controls::setTag(control, QString::number(value)); }
inline void set(QObject& control, const QString& value) { controls::setTag(control, value); }

// Lets the keys the routine has sent run, and the picker's own work on them;
// the operator's next keys wait their turn.
void letSentKeysRun();

// The trap of every entry routine: "Erreur lors de l'ajout.", style 0.
ErrorTrap trap();

// The day forms of state 1: one digit typed and it was 3 ("1,0"), or 2 ("1,00"),
// written with the French decimal separator.
QString oneWithOneDecimal();
QString oneWithTwoDecimals();

// Connects a picker's got-focus, key-down and mouse-down events to its three routines.
template <class Picker>
void wirePicker(Picker& p, void (*focus)(Picker&), void (*key)(Picker&, int, int),
                void (*mouse)(Picker&, int, int, double, double))
{
    QObject::connect(&p, &Picker::gotFocus, &p, [&p, focus] { focus(p); });
    QObject::connect(&p, &Picker::keyDown, &p, [&p, key](int& code, int shift) { key(p, code, shift); });
    QObject::connect(&p, &Picker::mouseDown, &p,
                     [&p, mouse](int button, int shift, double x, double y) { mouse(p, button, shift, x, y); });
}

} // namespace services::entry
