/*
 * Reads the default routes and the runs with hours into hashes at construction, then answers for
 * each trip from memory. Codes are upper-cased both when stored and when looked up, so letter case
 * plays no part in a match. changeFor only returns the change; writing it is left to the caller.
 */
#include "dispatch/AutoDispatch.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dispatch {

namespace {

// Seconds are dropped: 08:15:40 gives 495, the same as 08:15:00.
int minutes(QTime t) { return t.hour() * 60 + t.minute(); }

} // namespace

AutoDispatch::AutoDispatch(db::Connection& connection)
{
    auto read = [&](const char* sql, QHash<QString, QString>& into) {
        for (const QList<db::Value>& row : connection.query(QString::fromUtf8(sql))->getRows()) {
            const QString route = row[1].toText();
            // A code without a default route stays out of the hash, so a sector of that kind falls
            // through to the municipality.
            if (!route.isEmpty()) into.insert(row[0].toText().toUpper(), route);
        }
    };
    read(R"(SELECT "CodeSecteur", "NoRoute" FROM "Secteurs")", secteurs_);
    read(R"(SELECT "CodeMunicipal", "NoRoute" FROM "Municipalités")", municipalites_);
    // The sort by CodeCourse decides which run wins when hours overlap, since changeFor takes the
    // first match in list order.
    auto runs = connection.query(QStringLiteral(
        R"(SELECT "CodeRoute", "CodeCourse", "HeureDebut", "HeureFin" FROM "Courses"
            WHERE "HeureDebut" IS NOT NULL AND "HeureFin" IS NOT NULL AND IFNULL("CodeCourse", '') <> ''
            ORDER BY "CodeRoute", "CodeCourse")"));
    for (const QList<db::Value>& row : runs->getRows())
        runs_[row[0].toText().toUpper()].append({row[1].toText(), minutes(row[2].toTime()), minutes(row[3].toTime())});
}

std::optional<RcsChange> AutoDispatch::changeFor(int TypeRep, const Trip& trip) const
{
    if (TypeRep < 0 || TypeRep > 2) return std::nullopt;
    QString found;
    if (TypeRep >= 1) {
        if (!trip.SecteurDepart.isEmpty()) found = secteurs_.value(trip.SecteurDepart.toUpper());
        if (found.isEmpty() && !trip.MunicipaliteDepart.isEmpty())
            found = municipalites_.value(trip.MunicipaliteDepart.toUpper());
    }
    if (TypeRep == 0 || TypeRep == 2) {
        const QString route = found.isEmpty() ? trip.Route : found;
        if (!route.isEmpty() && trip.HeureDepart.isValid()) {
            const int at = minutes(trip.HeureDepart);
            for (const Run& run : runs_.value(route.toUpper())) {
                if (run.debut <= at && at <= run.fin) {
                    RcsChange c;
                    c.strRoute = route;
                    c.strCourse = run.code;
                    c.intEmbarque = c.intDebarque = kOrdreZeroSiNull;
                    c.heureRep = HeureRep::departSiVide();
                    return c;
                }
            }
        }
    }
    // TypeRep 2 also ends here when no run fits: the route found is then written alone, without
    // run or orders.
    if (TypeRep >= 1 && !found.isEmpty()) {
        RcsChange c;
        c.strRoute = found;
        return c;
    }
    return std::nullopt;
}

} // namespace dispatch
