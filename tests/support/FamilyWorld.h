#pragma once
// The small world the family tests start from: one active user with a home
// address and a public address in two municipalities (one outside the
// territory), a route with its vehicle, an impossibility code. Each test adds
// the reservations, withdrawals, changes and dispatch rows of its rule.
// Shared by the tests of the reservation families and of the trips-made update.

#include "support/TestDatabase.h"

namespace families {

using testsupport::Rows;

class World : public testsupport::TestDatabase {
public:
    World();

    // A weekly regular leg of user 00001 from home (1) to the public address (2),
    // on route 01 run A01, boarding 1, drop-off 2, dispatched at 08:00.
    void addRegular(int no, int weekday, const QString& debut, const QVariantMap& more = {});
    // An occasional leg of user 00001 on one date.
    void addOccasional(int no, const QString& date, const QVariantMap& more = {});
    // A dated change of regular leg `reservation`, copying its addresses.
    void addChange(int reservation, const QString& indicator, const QString& date, const QVariantMap& more = {});
    void addWithdrawal(int reservation, const QString& type, const QString& debut, const QVariant& fin = {});
    void setUser(const QVariantMap& values, const QString& matricule = "00001");

    // The TypeUsager and reservation number of each leg due on a date.
    QStringList dueOn(const QString& date);
};

} // namespace families
