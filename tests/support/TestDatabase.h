#pragma once
// The one fixture builder of the tests that touch data: a fresh database file
// in a temporary folder, made from the real schema and seed rows, opened as
// the program's catalogue (data::VelmoranData::instance()). Tests add the few
// rows they need with exec().

#include "data/VelmoranData.h"
#include "support/TestSupport.h"

namespace testsupport {

class TestDatabase {
public:
    TestDatabase();                  // creates, fills and opens Velmoran.mdb in a new folder
    ~TestDatabase();                 // closes and forgets the program's catalogue

    QString path() const { return path_; }
    QString folder() const { return dir_.path(); }
    data::VelmoranData& data() { return data::VelmoranData::instance(); }
    db::Connection& connection() { return data().VelmoranJet4(); }

    // Runs statements with values bound in order; returns the rows changed.
    qint64 exec(const QString& sql, const QList<db::Value>& values = {});
    // The first column of the first row, or Null.
    db::Value scalar(const QString& sql, const QList<db::Value>& values = {});

    // Makes a file from schema and seed rows at `path`, without opening it in the catalogue.
    static void createFile(const QString& path);

private:
    TempDir dir_;
    QString path_;
};

} // namespace testsupport
