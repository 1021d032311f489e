#pragma once
// Whether a file is a database of this program, looked at read-only before the
// program writes anything to it (its journal mode, an upgrade, a compaction).
//
// The program's files carry a mark in their header: the application id and the
// version of the schema, both set by schema.sql, and brought up to date by the
// upgrade at opening. Files made before the mark existed have neither, but hold
// the program's tables: they are recognised, and marked once opened.

#include <QString>

namespace db { class Connection; }

namespace data {

struct DatabaseFileCheck {
    enum class Verdict {
        Usable,          // the present version, or an earlier one the upgrade brings up to date
        Unmarked,        // the program's tables without the mark: usable, marked at opening
        NotADatabase,    // not an SQLite file at all
        Foreign,         // an SQLite file of another program, or an empty one
        Damaged,         // the header says ours, but the tables or the pages do not hold up
        Newer,           // made by a later version of the program
        Unreadable,      // the engine cannot read it (locked, no rights…)
        Interrupted,     // a write that did not end left its journal: recoverInterruptedWrite
    };
    Verdict verdict = Verdict::Usable;
    QString reason;      // French, for the operator; empty when usable
    bool usable() const { return verdict == Verdict::Usable || verdict == Verdict::Unmarked; }
};

// Looks at the file read-only: the header and its mark, the tables and columns
// against schema.sql, and an integrity check of every page of every table and
// index (about a second on a file of ten years, most of it the trips made). The
// pages of a file whose pages this run has read, or noted, sound are not read
// again while it has not been written since (same file, size and time).
DatabaseFileCheck checkDatabaseFile(const QString& path);

// Notes that every page of the file, as it stands, is sound: the compaction that
// has just written it anew from pages the look had read.
void notePagesSound(const QString& path);

// A file whose look found a write interrupted (Interrupted): the journal's
// rollback is tried on a copy and the copy looked at; when it passes, the file
// itself is rolled back as the engine does and looked at again. The verdict
// of that last look, or why the file was left as it was.
DatabaseFileCheck recoverInterruptedWrite(const QString& path);

// Writes the present mark into the file open on `c` (inside the caller's transaction, if any).
void markDatabase(db::Connection& c);

// The present mark, as schema.sql sets it.
int applicationId();
int schemaVersion();

} // namespace data
