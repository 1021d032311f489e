#pragma once
// Connection: the one SQLite database file of the program, opened from its
// "Data Source" (a path; "Prompt" is accepted and ignored) in WAL mode with a
// busy timeout and foreign keys enforced. Every failure is added to errors()
// and then thrown as DbException (numbers in DbError.h).
//
// Registered on the connection: the FRANCAIS collation and like(), upper(), lower()
// of Collation.h (SQLite's NOCASE stays the engine's own), and the length of TEXT(n) columns, checked on every INSERT and
// UPDATE that runs on this connection (read once per table from the schema, and
// read again once this connection has changed the schema).
// Statements take bound values only; placeholders are `?` or `:Name`.
// One thread at a time may use a connection: it is opened without the engine's
// lock around every call.

#include "platform/db/DbError.h"
#include "platform/db/Value.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Recordset;

// One column of a table as the schema declares it.
struct ColumnInfo {
    QString name;
    QString declaredType;            // "TEXT(30)", "DATE", "INTEGER"…
    Value::Type type = Value::Type::Null;   // how its values convert (Null: as stored)
    int maxLength = 0;               // from TEXT(n); 0 when unlimited
    bool notNull = false;
    QString defaultSql;              // the DEFAULT expression, empty when none
    int keyPosition = 0;             // 1-based place in the primary key, 0 when not in it
};

// A table's columns and primary key, read once per connection.
struct TableInfo {
    QString name;                    // the name as the schema spells it
    QList<ColumnInfo> columns;
    QStringList primaryKey;
    bool integerKey = false;         // the key is the table's rowid (a counter)
    bool withoutRowid = false;
    int columnIndex(const QString& column) const;   // case ignored; -1 when none
};

// A table or column name for SQL text: between double quotes, each one inside doubled.
QString quoteIdentifier(const QString& name);

// The message of a text longer than its column allows.
QString textTooLongMessage(const QString& column, const QString& table, int maxLength);

// How a declared column type converts ("DATE" → Date, "TEXT(30)" → Text with length 30…).
Value::Type typeFromDeclared(const QString& declared, int* maxLength = nullptr);

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // "Data Source" (the file path) and "Prompt" (ignored); other names fail with 3265.
    void setProperty(const QString& name, const QVariant& value);
    QVariant property(const QString& name) const;
    void setDataSource(const QString& path) { dataSource_ = path; }
    QString dataSource() const { return dataSource_; }
    void setCreateIfMissing(bool create) { createIfMissing_ = create; }   // default: the file must exist
    // Opens the file for reading only (a reader beside the program's own connection); the
    // file's journal mode is then left as it is.
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    void open();                     // 3705 when open; engine errors when the file cannot be opened
    void close();                    // 3246 inside a transaction; closing a closed connection does nothing
    bool isOpen() const { return db_ != nullptr; }

    DbErrorList& errors() { return errors_; }

    // How long a statement waits for another connection's lock before it fails as busy
    // (30 s from open; tests shorten it). Does nothing while closed.
    void setBusyTimeout(int milliseconds);
    // Stops the statement running on another thread (it fails as interrupted); safe from any thread.
    void interrupt();

    // Runs every statement of `sql` with the values bound in order; returns the rows changed.
    qint64 execute(const QString& sql, const QList<Value>& values = {});
    // Opens a read-only recordset on a statement with the values bound in order.
    std::unique_ptr<Recordset> query(const QString& sql, const QList<Value>& values = {});
    qint64 lastInsertId() const;

    int transactionDepth() const { return transactionDepth_; }   // 0 outside Transaction
    // Runs `undo` if the innermost open transaction rolls back, or one around it does; dropped when
    // the outermost commits. For what a write changed outside the database (a recordset's rows);
    // outside a transaction it does nothing. Undos run newest first and must not throw.
    void onRollback(std::function<void()> undo);

    // Runs `body`; meanwhile `tick` is called every `steps` steps of the engine on this
    // connection, so that a long statement can show how far it is. `tick` must not use
    // the connection.
    void watchSteps(int steps, const std::function<void()>& tick, const std::function<void()>& body);

    // The schema's description of a table (name matched without regard to case); 3265 when unknown.
    const TableInfo& tableInfo(const QString& table);
    // The same, or nullptr when the main schema has no such table or view (temporary ones included).
    const TableInfo* findTableInfo(const QString& table);

    // Adds the error to errors() and throws it.
    [[noreturn]] void raise(long number, const QString& description, const QString& source);
    // Adds the engine's last error (or `rc`) to errors() and throws it; `context` names the statement or command.
    [[noreturn]] void raiseEngine(int rc, const QString& context = {});
    void requireOpen();              // 3709 when closed

    sqlite3* handle() const { return db_; }

private:
    friend class Statement;
    friend class Transaction;
    static int authorize(void* self, int action, const char* a1, const char* a2, const char* dbName, const char*);
    sqlite3_stmt* prepare(const QByteArray& sql, int offset, int* tailOffset, const QString& context);
    void addLengthChecks(const QString& table);
    // After a rollback the temporary triggers made inside it are gone, and a schema change
    // made since `schemaChangesAtStart` undone.
    void forgetTemporarySchema(std::uint64_t schemaChangesAtStart)
    {
        lengthChecked_.clear();
        if (schemaChanges_ != schemaChangesAtStart) schemaChanged_ = true;
    }
    void followSchema();             // after a change of the schema: forgets the descriptions and length checks

    sqlite3* db_ = nullptr;
    QString dataSource_;
    bool createIfMissing_ = false;
    bool readOnly_ = false;
    DbErrorList errors_;
    int transactionDepth_ = 0;
    QHash<QString, std::shared_ptr<TableInfo>> tables_;   // by folded name
    std::vector<std::shared_ptr<TableInfo>> retired_;     // the last forgotten descriptions, for a caller still holding one
    QSet<QString> lengthChecked_;
    QStringList written_;            // tables the statement being prepared writes to
    struct Undo {
        int level;                   // the transaction depth it belongs to
        std::function<void()> run;
    };
    std::vector<Undo> undos_;
    bool schemaChanged_ = false;     // a statement that changes the main schema was prepared
    std::uint64_t schemaChanges_ = 0;   // how many such statements were prepared
};

// One prepared statement (RAII). Failures go through the connection.
class Statement {
public:
    Statement(Connection& c, const QString& sql, const QString& context = {});
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isEmpty() const { return stmt_ == nullptr; }   // the text held only blanks or comments
    bool hasMore() const;            // more statements follow in the text
    void next();                     // prepares the next statement of the text
    int parameterCount() const;
    int parameterIndex(const QString& name) const;       // ":Name", "@Name" or "$Name"; 0 when absent
    void bind(int index, const Value& v);                // 1-based
    bool step();                     // true on a row, false when done
    qint64 run();                    // steps to the end; rows changed
    // Makes the statement ready to run again, its values unbound: a statement a loop runs
    // for every row is prepared once.
    void reset();
    // A column of the current row, converted by its declared type as a recordset converts it.
    Value value(int column) const;
    sqlite3_stmt* handle() const { return stmt_; }

private:
    Connection& conn_;
    QByteArray sql_;
    QString context_;
    sqlite3_stmt* stmt_ = nullptr;
    int tail_ = 0;
};

} // namespace db
