#pragma once
// A database of realistic size for the benchmarks and the demo: user files with
// their addresses, regular reservations across the weekdays with their dated
// changes and withdrawals, occasional reservations, dispatch rows of the coming
// days, and years of trips made behind the last update date.

#include <QDate>
#include <QString>

namespace bench {

struct DatabaseSize {
    int users = 2000;
    int publicAddresses = 300;
    int regulars = 8000;
    int changes = 400;
    int withdrawals = 500;
    int occasionals = 4000;
    int dispatchRows = 3000;
    int years = 10;                  // of trips made, about 150,000 a year
    int tripsPerWeekday = 560;

    static DatabaseSize small();     // a tenth, one year of trips: the demo
};

// The last day turned into trips made in the generated database.
QDate lastUpdateDay();

// Writes a new database file at `path` (replacing it) from the schema and seed
// rows, then the generated rows. Deterministic: the same size gives the same rows.
void generateDatabase(const QString& path, const DatabaseSize& size = {});

// The generated database of the given size in the system's temporary folder,
// made on first use; returns its path.
QString cachedDatabase(const DatabaseSize& size = {});

} // namespace bench
