#pragma once
// A database made from the real schema and seed rows, opened with the SQLite
// C API, with small helpers to prepare statements and read their columns.

#include "data/Catalogue.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace datatest {

class Db {
public:
    explicit Db(const QString& path = QStringLiteral(":memory:"), bool fill = true);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    sqlite3* handle() const { return db_; }
    // Runs a script; fails the test with SQLite's message on an error.
    void exec(const QString& sql);
    // Prepares sql; empty text when it prepares, else SQLite's message.
    QString prepareError(const QString& sql) const;
    // The result columns of a statement (prepared, not run).
    QStringList columns(const QString& sql) const;
    // Runs a query with named values and returns its rows as lists of values.
    QList<QVariantList> rows(const QString& sql, const QVariantMap& values = {}) const;
    QVariant value(const QString& sql, const QVariantMap& values = {}) const;
    // Column names of a table, in its order.
    QStringList tableColumns(const QString& table) const;

private:
    sqlite3* db_ = nullptr;
};

} // namespace datatest
