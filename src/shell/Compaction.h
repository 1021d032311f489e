#pragma once
// Compaction of the database file on the operator's schedule (registry value
// `EcartCompactage`: "0" every start, "1" weekly, "10" monthly, anything else never;
// `DateDernierCompactage` the day of the last one). Its failures are silent, but
// one: a compaction that the disk has no room for is said, once in the start.

#include <QDate>
#include <QString>
#include <functional>

namespace shell {

// Whether the schedule calls for a compaction today. `ecart` empty and unread
// (a missing value) is handled by the caller: missing values compact at once.
bool compactionDue(const QString& ecart, const QString& lastDate, const QDate& today);

// The week of the year as the schedule counts it: weeks begin on Monday and
// week 1 is the week that holds January 1.
int weekOfYear(const QDate& d);

// The day of the last compaction, written and read in one short form.
QString shortDate(const QDate& d);
QDate readShortDate(const QString& text);

// Runs the scheduled compaction of `databasePath`. With the connection open no
// file is touched, but the day is recorded as done. Returns true when it
// recorded a compaction; a compaction put off or failed records nothing, so the
// next due start tries again. `progress` is told how far it has gone (0 to 1).
bool CompacteBaseDonnees(const QString& databasePath, bool connectionOpen,
                         const std::function<void(double)>& progress = {});

// Compacts a database file in place (VACUUM), so it keeps its inode, owner and
// mode. Put off (false, the file untouched) while any other connection, of this
// copy of the program or another, has the file open; false too, the file
// untouched, when it is not a database of the program or is damaged (the look
// before it reads every page), and false when it cannot be written. When there
// is not room on the disk for it, or the disk fills up on the way, `noRoom` is
// given the operator's message.
bool compactFile(const QString& databasePath, const std::function<void(double)>& progress = {},
                 QString* noRoom = nullptr);

// The free room of a folder's disk as the compaction reads it (tests give their own; none for the real one).
void setRoomProbe(std::function<qint64(const QString& folder)> probe);

} // namespace shell
