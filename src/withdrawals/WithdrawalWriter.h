#pragma once
// The writes of withdrawals of regular reservations (rows of RetraitsReg),
// without a window: the withdrawal window gathers the kind and the dates, these
// check and store them. Each write is one transaction: a selection is withdrawn
// whole or not at all. Days already turned into trips made (on or before
// Options.DateDerniereMAJ) take no withdrawal; they are corrected through the
// trips made themselves.

#include <QDate>
#include <QList>
#include <QString>

namespace withdrawals {

// The kinds, as the option group OptionRetrait indexes them.
enum class Kind { Journalier = 0, Permanent = 1, Temporaire = 2, Annulation = 3 };

// The TypeRetrait code of a kind ("RJ", "RP", "RT", "A"); and back (nullopt-like: false when unknown).
QString typeRetrait(Kind kind);
bool kindOfType(const QString& type, Kind& kind);

struct Withdrawal {
    Kind kind = Kind::Annulation;
    QDate debut;
    QDate fin;   // written for Temporaire only
};

// Weekday numbering of the reservations: 1 Sunday to 7 Saturday.
int weekdayOf(const QDate& date);

// The first date check that refuses the withdrawal for a reservation running on
// `weekday` (1..7; 0 skips the weekday test): the end-before-start message, the
// weekday message, or "" when it is accepted.
QString dateRefusal(const Withdrawal& w, int weekday);

// Options.DateDerniereMAJ; invalid when the table is empty or the date Null.
QDate lastTripsUpdate();
// The refusal of a date on or before the boundary date, or "".
QString boundaryRefusal(const QDate& date);

// Adds one withdrawal per regular-reservation row, in the given order, all in
// one transaction; returns their NoRetrait.
QList<qint64> addWithdrawals(const Withdrawal& w, const QList<qint64>& reservations);

// Rewrites the kind and dates of withdrawal `noRetrait` (its NoReservation and,
// for a kind other than Temporaire, its DateFin untouched); false, with nothing
// written, when the row no longer exists.
bool changeWithdrawal(qint64 noRetrait, const Withdrawal& w);

// Messages of the window and the writes.
inline constexpr const char* kWeekdayMessage = "La date ne correspond pas à la bonne journée de la semaine.";
inline constexpr const char* kEndBeforeStartMessage = "La date de fin ne peut etre avant la date de debut.";

} // namespace withdrawals
