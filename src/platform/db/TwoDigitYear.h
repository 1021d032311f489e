#pragma once
// The two-digit-year window of every typed or written date: 00 to 29 are 2000 to
// 2029, 30 to 99 are 1930 to 1999. Used by the criterion dates and the date controls.
namespace db {
constexpr int fullYear(int twoDigits) { return twoDigits < 30 ? 2000 + twoDigits : 1900 + twoDigits; }
} // namespace db
