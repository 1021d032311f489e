#pragma once
// AutoDispatch: the rule of automatic dispatch for one trip, without a window.
// The route is the default route of the departure sector, else of the departure
// municipality; the run is the first run of that route (or of the trip's own
// route when none was found), by run code, whose hours hold the departure time,
// both bounds included, compared to the minute. A run without hours never
// matches; a trip without a departure time gets no run.
//
// TypeRep: 0 runs only, 1 routes only, 2 routes and runs. The codes are read
// once, when the rule is made, into memory; no criterion is built from them.

#include "dispatch/RcsChange.h"

#include <QHash>
#include <QList>
#include <optional>

namespace db { class Connection; class Value; }

namespace dispatch {

struct Trip {
    QString SecteurDepart, MunicipaliteDepart, Route;
    QTime HeureDepart;   // invalid when empty
};

class AutoDispatch {
public:
    explicit AutoDispatch(db::Connection& connection);

    // The change automatic dispatch writes on that trip; nullopt when it writes nothing.
    std::optional<RcsChange> changeFor(int TypeRep, const Trip& trip) const;

private:
    struct Run {
        QString code;
        int debut, fin;   // minutes of the day
    };
    QHash<QString, QString> secteurs_, municipalites_;   // code (upper case) → default route
    QHash<QString, QList<Run>> runs_;                     // route (upper case) → runs by code
};

} // namespace dispatch
