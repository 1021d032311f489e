#pragma once
// The program's formats are French whatever the machine's locale: month and
// weekday names, decimal comma, spaced thousands.
#include <QLocale>

namespace ui {
inline QLocale frenchLocale() { return QLocale(QLocale::French, QLocale::Canada); }
// An amount as every window and list shows it: "1 234,50 $", two decimals, the sign after.
inline QString amountText(double amount) { return frenchLocale().toCurrencyString(amount, QStringLiteral("$"), 2); }
} // namespace ui
