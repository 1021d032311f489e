#pragma once
// Fixture folders of the earlier program's tables for the import's tests and
// benchmark, written with DbfWriter: each table with the fields the import reads,
// typed as such files type them (dates D, amounts and counts N, flags and times
// C, long texts M in a dBase IV memo file).
//
//   DorvikFolder f(dir);                 // nothing written yet
//   f.write("DV_MPAIE", {{{"MP_CDMOD", "CO"}, {"MP_ARGENT", 3.5}}});   // one table, rows by field
//   writeFullFolder(dir, sizes);          // all 35 tables, consistent with one another

#include <QList>
#include <QString>
#include <QVariantMap>

namespace testsupport {

struct DbfColumn;

// The columns of a source table as the fixtures write them; empty for an unknown table.
QList<DbfColumn> dorvikColumns(const QString& table);

class DorvikFolder {
public:
    explicit DorvikFolder(QString folder, QByteArray codePage = "CP850", quint8 languageDriver = 0x02);
    QString path() const { return folder_; }
    // Writes <table>.DBF (and .DBT) with these rows; fields not given are blank.
    void write(const QString& table, const QList<QVariantMap>& rows, const QString& extension = QStringLiteral(".DBF")) const;

private:
    QString folder_;
    QByteArray codePage_;
    quint8 driver_;
};

struct DorvikSizes {
    int users = 20;
    int regulars = 40;
    int trips = 200;
};

// Writes the 35 tables of a complete earlier program: the organisation
// "TAV" (establishment code "TAV"), two operators, three payment modes, users
// "U00001"…, their admission rows with old codes "1"/"2" (admission) and "E"
// (escort), regular reservations, dispatch rows, trips made and the rest.
void writeFullFolder(const QString& folder, const DorvikSizes& sizes = {});

// The SQL that maps the fixtures' old codes in a database made from the seed rows.
QString dorvikOldCodesSql();

} // namespace testsupport
