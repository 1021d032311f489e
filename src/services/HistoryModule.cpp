/*
 * Writes a login row as a best effort: the insert runs inside ignoringFailure, so a database error
 * does not stop the login.
 */
#include "services/HistoryModule.h"

#include "data/VelmoranData.h"
#include "platform/db/Clock.h"
#include "services/ErrorTrap.h"

namespace services {

void EnregistreLogin(const QString& operateur)
{
    // The login stands even when it cannot be recorded.
    ignoringFailure([&] {
        // Read once, so that around midnight the date and the time still belong together.
        const QDateTime now = db::Clock::now();
        data::VelmoranData::instance().VelmoranJet4().execute(
            QStringLiteral("INSERT INTO \"HistoryLogin\" (\"DateLogin\", \"TimeLogin\", \"Operateur\") VALUES (?, ?, ?)"),
            {db::Value(now.date()), db::Value(now.time()), db::Value(operateur)});
    });
}

} // namespace services
