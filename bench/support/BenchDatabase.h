#pragma once
// A database of realistic size for the benchmarks and the demo: user files with
// their addresses, regular reservations across the weekdays with their dated
// changes and withdrawals, occasional reservations, dispatch rows of the coming
// days, and years of trips made behind the last update date (of regular legs and
// of occasional reservations, escorts who pay among them).

#include <QDate>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace bench {

struct DatabaseSize {
    int users = 2000;
    int publicAddresses = 300;
    int regulars = 8000;
    int changes = 400;
    int withdrawals = 500;
    int occasionals = 4000;
    int dispatchRows = 3000;
    int years = 10;                  // of trips made, about 180,000 a year
    int tripsPerWeekday = 560;

    static DatabaseSize small();     // a tenth, one year of trips: the demo
};

// The last day turned into trips made in the generated database.
QDate lastUpdateDay();
// The busiest weekday after it, the day the dispatch figures are stated for:
// Monday 2024-06-03 (1,263 legs on the database of the default size).
QDate busiestWeekday();

// Writes a new database file at `path` (replacing it) from the schema and seed
// rows, then the generated rows. Deterministic: the same size gives the same rows.
void generateDatabase(const QString& path, const DatabaseSize& size = {});

// The generated database of the given size in the system's temporary folder,
// made on first use; returns its path.
QString cachedDatabase(const DatabaseSize& size = {});

// The yardstick of a benchmark's figure, measured in the same run: `sql` (its
// parameters bound in order from `values`) stepped to the end on a plain SQLite
// connection to `file`, every column of every row read as any caller of the C API
// reads it, the prepare and finalize included. Returns the rows; `milliseconds` gets the time of one run (the
// fastest of `runs`, so that the figure stays steady on a loaded machine).
int plainStep(const QString& file, const QString& sql, const QStringList& values = {}, double* milliseconds = nullptr,
              int runs = 3);
// The same loop on a connection of the caller's (the program's own, for one);
// `valueBytes` gets the size of the values read (8 a number, a text's UTF-8 length).
int stepAll(sqlite3* db, const QString& sql, const QStringList& values = {}, double* milliseconds = nullptr, int runs = 1,
            size_t* valueBytes = nullptr);

} // namespace bench
