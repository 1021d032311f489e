#pragma once
// DorvikStaging: the earlier program's tables of one folder, copied into the
// schema "dorvik" of the program's connection, where the import statements of
// commands/import.sql read them (dorvik.DV_USAG…). The folder is a value: it
// never enters a statement. Each table is read once per folder, with the
// fields of data/dorvik_tables.tsv only, when a statement first needs it, so a
// table missing from the folder fails only the statements that read it.
//
// The staging schema is a private temporary database: it goes with the connection.
// Values are staged as the reader gives them (dates "YYYY-MM-DD"), logical
// fields as "O" and "N", like the flags of the other tables.

#include "data/Catalogue.h"
#include "platform/files/DbfReader.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace data {

// Registers on the connection the functions of the import statements: dv_val,
// dv_time, dv_hhmm, dv_minutes_to_time, dv_date, dv_password and dv_error
// (commands/import.sql describes them), and attaches the empty staging schema
// with every table of data/dorvik_tables.tsv, the views of data/dorvik_views.sql
// and temp.dv_nouveaux, so that each import statement prepares. Idempotent.
void prepareImportConnection(db::Connection& connection);

class DorvikStaging {
public:
    explicit DorvikStaging(db::Connection& connection, files::DbfOptions options = {});

    // The folder read from now on; the tables staged from another folder are emptied.
    void setFolder(const QString& folder);
    QString folder() const { return folder_; }

    // Stages every table that `sql` reads (dorvik.DV_…), each once per folder.
    // Throws DataError naming the file: missing, malformed, or without a field read.
    void stageFor(const QString& sql);
    void stage(const QString& table);

    // The tables a statement reads, in order of first mention.
    static QStringList tablesRead(const QString& sql);
    // The fields read of a table (data/dorvik_tables.tsv); empty for an unknown table.
    static QStringList fieldsOf(const QString& table);

private:
    db::Connection& connection_;
    files::DbfOptions options_;
    QString folder_;
    QSet<QString> staged_;
};

} // namespace data
