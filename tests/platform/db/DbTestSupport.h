#pragma once
// A real SQLite file in a temporary folder, opened through the program's
// connection, with the few tables a test creates and helpers to read back.

#include "support/TestSupport.h"

#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <deque>
#include <memory>

namespace dbtest {

class DbTest : public testsupport::Test {
protected:
    void SetUp() override
    {
        conn.setDataSource(dir.file(QStringLiteral("test.db")));
        conn.setCreateIfMissing(true);
        conn.open();
    }

    // Runs a statement; fails the test on an error.
    qint64 exec(const QString& sql, const QList<db::Value>& values = {})
    {
        try {
            return conn.execute(sql, values);
        } catch (const db::DbException& e) {
            ADD_FAILURE() << e.what();
            return -1;
        }
    }

    // The first column of a query's rows, as text ("NULL" for Null).
    QStringList column(const QString& sql, const QList<db::Value>& values = {})
    {
        QStringList out;
        auto rs = conn.query(sql, values);
        for (; !rs->eof(); rs->moveNext()) out << (rs->value(0).isNull() ? QStringLiteral("NULL") : rs->value(0).toText());
        return out;
    }

    db::Command& command(const QString& name, db::Command::Kind kind, const QString& text, QList<db::Parameter> params = {})
    {
        commands_.push_back(std::make_unique<db::Command>(conn, name, kind, text, params));
        return *commands_.back();
    }

    // A recordset over a table command, opened.
    std::unique_ptr<db::Recordset> table(const QString& name, db::LockType lock = db::LockType::Optimistic)
    {
        auto rs = std::make_unique<db::Recordset>(command(QStringLiteral("Data") + name, db::Command::Kind::Table, name), lock);
        rs->open();
        return rs;
    }

    // The number of the error `f` throws; checks it was listed on the connection first.
    template <class F>
    long errorOf(F&& f)
    {
        try {
            f();
        } catch (const db::DbException& e) {
            EXPECT_FALSE(conn.errors().isEmpty());
            if (!conn.errors().isEmpty()) {
                EXPECT_EQ(conn.errors().at(conn.errors().count() - 1).number, e.number());
            }
            lastError = e.error();
            return e.number();
        }
        return 0;
    }

    testsupport::TempDir dir;
    db::Connection conn;
    db::DbError lastError;

private:
    std::deque<std::unique_ptr<db::Command>> commands_;
};

} // namespace dbtest
