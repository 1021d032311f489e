#pragma once
// VelmoranData: the one connection (`VelmoranJet4`) and the 204 named commands
// of the catalogue, each returning command with its one shared recordset
// (`rs` + the command's name). Windows, grids and combos that name the same
// command work on the same recordset.
//
// Conventions the callers follow:
//  - reading a query: set its parameters, then openQuery(name) (opens a closed
//    recordset, requeries an open one); the recordset stays open;
//  - writing through a table command: openQuery, position, set fields, update, close;
//  - running a statement: run(name, values);
//  - reading rows for one's own use, without the shared recordset: read(name, values).
// A command whose text is not written yet fails with a database error naming it.
// The program's own statements (Catalogue::program()) are run the same way, by
// name; they have no shared recordset and are not counted among the catalogue's.

#include "data/Catalogue.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <QList>
#include <functional>
#include <memory>
#include <vector>

namespace data {

class VelmoranData {
public:
    explicit VelmoranData(const Catalogue& catalogue = Catalogue::builtIn(),
                          const Catalogue& program = Catalogue::program());
    ~VelmoranData();
    VelmoranData(const VelmoranData&) = delete;
    VelmoranData& operator=(const VelmoranData&) = delete;

    // The program's catalogue, created on first use.
    static VelmoranData& instance();
    static bool hasInstance();
    // Destroys the program's catalogue (its recordsets, then its connection).
    static void resetInstance();

    db::Connection& VelmoranJet4() { return connection_; }
    const Catalogue& catalogue() const { return catalogue_; }

    // The command by its exact name; 3265 naming it when unknown.
    db::Command& Commands(const QString& name);
    const CommandDef& definition(const QString& name) const;
    // The recordset of a returning command; 3265 when unknown or not returning.
    db::Recordset& Recordsets(const QString& name);
    bool isRecordset(const QString& name) const;

    // The recordsets as a collection, in catalogue order.
    int recordsetCount() const { return int(recordsets_.size()); }
    db::Recordset& recordsetAt(int index);
    QString recordsetName(int index) const;

    // Runs a command with its parameters in order: a statement is executed
    // (returns the rows changed); a returning command's recordset is opened,
    // or requeried when open (returns its row count).
    qint64 run(const QString& name, const QList<db::Value>& values = {});
    // The rows of a returning command with its parameters in order, in a
    // read-only recordset of the caller's own (the shared one is left alone);
    // 3265 when the command returns no rows.
    std::unique_ptr<db::Recordset> read(const QString& name, const QList<db::Value>& values = {});

    // Brings a file made by an earlier version of the program (or before files
    // were marked) to the present schema and mark, in one transaction; does
    // nothing on a file already there. `progress` is told how far it is (0 to 1)
    // while the long steps run; it must not use the database.
    void upgradeSchema(const std::function<void(double)>& progress = {});
    // Opens a closed recordset with its command's current parameters, or requeries an open one.
    db::Recordset& openQuery(const QString& name);

    // Opens `DataCreationRes` on the definition of another writable table
    // command (DataReservationReg, DataReservationOcc, DataModiReg,
    // DataTranspEff, DataTranspEffDate), as the one writable reservation recordset.
    db::Recordset& openCreationRes(const QString& definitionOf);

    // Deletes several trips made by their numbers, all in one transaction.
    qint64 deleteTripsMade(const QList<qint64>& numbers);

    // Closes every open recordset and returns which were open (by index).
    std::vector<bool> closeRecordsets();

    // The accessors of the recordsets the program names.
    db::Recordset& rsQueryOptions() { return Recordsets(QStringLiteral("QueryOptions")); }
    db::Recordset& rsDataOptions() { return Recordsets(QStringLiteral("DataOptions")); }
    db::Recordset& rsQueryOperateurs() { return Recordsets(QStringLiteral("QueryOperateurs")); }

private:
    struct Entry {
        const CommandDef* def;
        std::unique_ptr<db::Command> command;
        std::unique_ptr<db::Recordset> recordset;   // returning commands only
    };
    // A command of the catalogue (with its shared recordset when it returns rows) or of the program's own.
    void add(const CommandDef& def, bool shared);
    Entry& entry(const QString& name);
    const Entry& entry(const QString& name) const;
    [[noreturn]] void unknown(const QString& name) const;

    const Catalogue& catalogue_;
    db::Connection connection_;
    std::vector<Entry> entries_;            // catalogue order, then the program's own statements
    QHash<QString, int> byName_;
    std::vector<int> recordsets_;           // entry index of each recordset, in catalogue order
};

// The write target a definition declares (table, base, key, map).
db::WriteTarget writeTargetOf(const CommandDef& def);
db::LockType lockOf(const CommandDef& def);

} // namespace data
