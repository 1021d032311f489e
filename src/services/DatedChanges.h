#pragma once
// The admission changes and address moves that take effect on a date, copied
// into the user files. Each write runs in one transaction: all or nothing. A
// failure is reported with 16050, style 0: "Réessayer" runs the whole write
// again, "Continuer" goes on with nothing written (and no count message).
// Neither refreshes any list: their callers do.

#include <QDate>

namespace services {

// Applies the admission changes in force on `date`; tells how many user files took one.
void AppliqueModiAdmissions(const QDate& date);

// Applies the address moves in force on `date` (user file, home address, dispatch
// of the regular reservations using the old address cleared), deletes the applied
// moves, and tells how many user files took one.
void AppliqueDemenagements(const QDate& date);

} // namespace services
