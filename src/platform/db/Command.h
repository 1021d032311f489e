#pragma once
// Command: one named statement or table of the catalogue, with its parameters.
// Its text can be changed at run time (the change applies at the next open or
// execution) and put back. A table command's text is the table's name (quotes,
// backquotes or brackets allowed) or its "SELECT * FROM …" statement.
// Parameters are bound by name to the `:Name` placeholders of the text (a name
// may appear several times), or by position to `?` placeholders; a parameter
// that was never set is Null.

#include "platform/db/Value.h"

#include <QList>
#include <QString>

namespace db {

class Connection;
class Statement;

enum class ParamType { Long, Date, Text, Any };   // Any: kept as given (assembled statements)

struct Parameter {
    QString name;
    ParamType type = ParamType::Text;
    Value value;                     // Null until set
};

class Command {
public:
    enum class Kind { Text, Table };

    Command(Connection& connection, QString name, Kind kind, QString text, QList<Parameter> parameters = {});

    Connection& connection() const { return *conn_; }
    const QString& name() const { return name_; }
    Kind kind() const { return kind_; }

    QString text() const { return text_; }
    void setText(const QString& text) { text_ = text; }  // applies at the next open or execution
    QString storedText() const { return storedText_; }  // the text the command was defined with
    void restoreText() { text_ = storedText_; }

    // A result column holding the row id of the table the statement reads first, row by row in
    // that order: the rows may then be read in ranges of it side by side (PartRead.h). Only
    // while the text is the one the command was defined with.
    void setPartsColumn(const QString& column) { partsColumn_ = column; }
    QString partsColumn() const { return text_ == storedText_ ? partsColumn_ : QString(); }

    QString sql() const;             // the statement that runs: the text, or SELECT * FROM the table
    QString tableName() const;       // table commands: the table's name; "" for text commands

    int parameterCount() const { return int(params_.size()); }
    int parameterIndex(const QString& name) const;       // case ignored; -1 when none
    const Parameter& parameter(int index) const;         // 3265 when out of range
    const Parameter& parameter(const QString& name) const;   // 3265 when unknown
    // Sets a value converted to the parameter's type (3421 when it does not convert).
    void setParameter(int index, const Value& value);
    void setParameter(const QString& name, const Value& value);
    void setParameters(const QList<Value>& values);      // in order, from position 0
    Value parameterValue(int index) const { return parameter(index).value; }

    qint64 execute();                                    // runs with the current values; rows changed
    qint64 execute(const QList<Value>& values);          // sets the values in order, then runs

    void bind(Statement& statement) const;               // binds the current values to a prepared statement

private:
    Connection* conn_;
    QString name_;
    Kind kind_;
    QString text_;
    QString storedText_;
    QString partsColumn_;
    QList<Parameter> params_;
};

} // namespace db
