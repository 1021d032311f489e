#include "support/TestDatabase.h"

#include "data/Catalogue.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "services/CatalogueBinding.h"

namespace testsupport {

void TestDatabase::createFile(const QString& path)
{
    db::Connection c;
    c.setDataSource(path);
    c.setCreateIfMissing(true);
    c.open();
    {
        db::Transaction tx(c);
        c.execute(data::schemaSql());
        c.execute(data::seedSql());
        tx.commit();
    }
    c.close();
}

TestDatabase::TestDatabase() : path_(dir_.file(QStringLiteral("Velmoran.mdb")))
{
    createFile(path_);
    data::VelmoranData::resetInstance();
    connection().setDataSource(path_);
    connection().open();
    services::bindCatalogueRecordsets();
}

TestDatabase::~TestDatabase() { data::VelmoranData::resetInstance(); }

qint64 TestDatabase::exec(const QString& sql, const QList<db::Value>& values)
{
    return connection().execute(sql, values);
}

db::Value TestDatabase::scalar(const QString& sql, const QList<db::Value>& values)
{
    auto rs = connection().query(sql, values);
    if (rs->eof()) return {};
    return rs->value(0);
}

} // namespace testsupport
