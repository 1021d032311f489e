#pragma once
// The program's formats are French whatever the machine's locale: month and
// weekday names, decimal comma, spaced thousands.
#include <QLocale>

namespace ui {
inline QLocale frenchLocale() { return QLocale(QLocale::French, QLocale::Canada); }
} // namespace ui
