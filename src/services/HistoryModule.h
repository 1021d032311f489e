#pragma once
// The history of logins, and the two journal hooks other windows call, which
// record nothing.

#include <QString>

namespace services {

// Adds one HistoryLogin row: the date and time of now (db::Clock) and the
// operator code, bound as a value. Never fails towards its caller.
void EnregistreLogin(const QString& operateur);

// Hooks called after an error is shown and after an operation; they record nothing.
inline void JournaliseErreur(long, const QString&, const QString&, const QString&, const QString&, const QString&) {}
inline void JournaliseTache(const QString&, const QString&, long, const QString&, const QString&, const QString&,
                            const QString&, const QString&) {}

} // namespace services
