#pragma once
// The command catalogue as plain definitions: the 204 named commands read from
// commands/catalogue.tsv (name, kind, lock, returns, parameters) and the text
// blocks of commands/*.sql, plus the code combo bindings and the map of columns
// that hold codes of other tables. All of it is compiled in as resources.
//
// A block of a .sql file starts with its header lines and runs to the next "-- name:":
//   -- name: QueryReservationReg          the command (must be in catalogue.tsv)
//   -- params: TmpDate date               optional; must equal catalogue.tsv's list
//   -- returns: rows                      optional; must equal catalogue.tsv's returns
//   -- table: ReservationsUsagersRéguliers   table commands: the table's real name
//   -- base: ReservationsUsagersRéguliers    writable joins: the table that writes go to
//   -- key: NoReservationReg              key column(s) of the table or base
//   -- map: Embarque=Embarquement, …      result column = base column, where they differ
//   -- identity: NoReservationReg, TypeUsager   columns that tell rows apart when the key repeats
//   -- parts: NoReservationReg            a long list read in ranges of its first table's row id
// Other "-- " lines before the statement are comments. Parameters are :Name placeholders.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace data {

enum class CommandKind { Text, Table };
enum class LockKind { ReadOnly, Optimistic, Batch };
enum class ParamType { Long, Date, Text };

struct ParamDef {
    QString name;
    ParamType type = ParamType::Text;
    bool operator==(const ParamDef&) const = default;
};

struct CommandDef {
    QString name;
    int index = 0;                  // position in catalogue order
    CommandKind kind = CommandKind::Text;
    LockKind lock = LockKind::ReadOnly;
    bool returnsRows = false;
    QList<ParamDef> params;
    bool written = false;           // false: registered, text not yet written
    QString text;                   // the statement (table commands: SELECT * FROM the table)
    QString source;                 // file the text came from, e.g. "lookups.sql"
    QString table;                  // table commands: the table's real name
    QString base;                   // writable joins: the table writes go to
    QStringList key;                // key column(s) of the table or base
    QList<QPair<QString, QString>> map; // result column -> base column; empty: same names
    QStringList identity;           // result columns that tell rows apart across a requery; empty: the key
    QString parts;                  // the result column of the first table's row id, when read in parts
};

struct ComboBinding {
    QString command;
    QString listColumn;
    QString boundColumn;
    QString use;
};

// Columns of one table that hold a key of another (several columns together
// refer to a key of several columns).
struct Reference {
    QString table;
    QStringList columns;
    QString referencedTable;
    QStringList referencedColumns;
};

// A failure of the data folder's own work, with a message for the operator.
class DataError : public std::runtime_error {
public:
    explicit DataError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A fault in the catalogue files, or a name the catalogue does not hold.
class CatalogueError : public DataError {
public:
    using DataError::DataError;
};

class Catalogue {
public:
    // Parses the catalogue list and the text files (file name, content);
    // throws CatalogueError naming the file, line and command of a fault.
    static Catalogue parse(const QString& catalogueTsv,
                           const QList<QPair<QString, QString>>& sqlFiles,
                           const QString& combosTsv = {},
                           const QString& referencesTsv = {});

    // The catalogue compiled into the program, parsed once.
    static const Catalogue& builtIn();

    // The program's own statements (commands/program.sql), parsed once: not
    // commands of the catalogue, so no window, grid or report reaches them by
    // name. Each block declares its parameters and, when it reads rows,
    // "-- returns: rows"; every one is a read-only text command.
    static const Catalogue& program();
    static Catalogue parseProgram(const QString& file, const QString& text);

    qsizetype count() const { return commands_.size(); }
    const CommandDef& at(qsizetype index) const { return commands_.at(index); }
    const QList<CommandDef>& commands() const { return commands_; }
    // Exact spelling; nullptr when the name is not in the catalogue.
    const CommandDef* find(const QString& name) const;
    // Exact spelling; throws CatalogueError for an unknown name.
    const CommandDef& command(const QString& name) const;

    const QList<ComboBinding>& combos() const { return combos_; }
    QList<ComboBinding> combosOf(const QString& command) const;
    const QList<Reference>& references() const { return references_; }

private:
    QList<CommandDef> commands_;
    QList<ComboBinding> combos_;
    QList<Reference> references_;
};

// The ':Name' placeholders of a statement, in order of first use, outside
// string literals, quoted names and comments.
QStringList placeholders(const QString& sql);

QString paramTypeName(ParamType type);

// Texts compiled into the program.
QString resourceText(const QString& path); // e.g. ":/data/schema.sql"; throws when missing
QString schemaSql();
QString seedSql();
QString demoSql();
// The length a TEXT(n) column of the schema holds; 0 for a column of any other type.
// Throws for a table or column the schema does not declare.
int textColumnLength(const QString& table, const QString& column);

} // namespace data
