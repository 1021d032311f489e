#pragma once
// For the tests of the controls and grids bound by command name, below the
// program's catalogue: a real SQLite file in a temporary folder, the few
// tables and named queries a test declares, and the recordset resolver
// pointed at them for as long as the fixture lives. Header only, for the
// tests that link platform_controls.

#include "support/TestSupport.h"

#include "platform/controls/RecordsetResolver.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include <map>
#include <memory>

namespace testsupport {

class NamedRecordsets {
public:
    NamedRecordsets()
    {
        conn_.setDataSource(dir_.file(QStringLiteral("test.db")));
        conn_.setCreateIfMissing(true);
        conn_.open();
        controls::setRecordsetResolver([this](const QString& name) { return &recordset(name); });
    }
    ~NamedRecordsets()
    {
        controls::setRecordsetResolver({});
        clear();
    }

    db::Connection& connection() { return conn_; }
    // The temporary folder holding the database file.
    QString folder() const { return dir_.path(); }
    // Runs statements with values bound in order; returns the rows changed.
    qint64 exec(const QString& sql, const QList<db::Value>& values = {}) { return conn_.execute(sql, values); }

    // Declares a read-only query reached by `name`; its recordset opens on first use.
    void addQuery(const QString& name, const QString& sql)
    {
        Entry& e = entries_[name];
        e.recordset.reset();
        e.command = std::make_unique<db::Command>(conn_, name, db::Command::Kind::Text, sql);
        e.recordset = std::make_unique<db::Recordset>(*e.command);
    }

    // A municipalities table shaped like the program's, with its list query
    // "QueryMunicipalité" (code, name, "code - name", out-of-territory flag, postal name, route).
    void addMunicipalities()
    {
        exec(R"(CREATE TABLE "Municipalités" ("CodeMunicipal" TEXT(3) COLLATE NOCASE PRIMARY KEY NOT NULL,
                "Municipalité" TEXT(30) COLLATE NOCASE, "NomPostal" TEXT(50) COLLATE NOCASE,
                "HorsTerritoire?" BOOLEAN DEFAULT 0, "NoRoute" TEXT(2) COLLATE NOCASE))");
        addQuery(QStringLiteral("QueryMunicipalité"), R"(SELECT "CodeMunicipal", "Municipalité",
                "CodeMunicipal" || ' - ' || "Municipalité" AS "ListeMunicipalité", "HorsTerritoire?", "NomPostal", "NoRoute"
                FROM "Municipalités" ORDER BY "CodeMunicipal")");
    }

    // The recordset of a declared query; an unknown name raises the connection's error.
    db::Recordset& recordset(const QString& name)
    {
        auto it = entries_.find(name);
        if (it == entries_.end())
            conn_.raise(db::errc::NoSuchItem, QStringLiteral("La commande %1 ne retourne pas d'enregistrements.").arg(name),
                        QStringLiteral("NamedRecordsets"));
        return *it->second.recordset;
    }

    // Destroys every recordset, as the program's catalogue does when it closes.
    void clear()
    {
        for (auto& [name, e] : entries_) e.recordset.reset();
        entries_.clear();
    }

private:
    struct Entry {
        std::unique_ptr<db::Command> command;
        std::unique_ptr<db::Recordset> recordset;
    };

    TempDir dir_;
    db::Connection conn_;
    std::map<QString, Entry> entries_;
};

} // namespace testsupport
