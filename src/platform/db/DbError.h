#pragma once
// The database errors a connection keeps after a failure, as the error dialog
// lists them: number, description, source and SQL state. The connection fills
// its list on every failure; the error routine reads and then clears it.
//
// Error numbers (the error routine turns the known ones into French texts):
//   3001  bad argument: malformed criterion or sort text, unknown bookmark, position out of range
//   3021  no current row (BOF, EOF, or the current row was deleted)
//   3219  operation not allowed in the current state (no pending edit, no transaction…)
//   3246  closing the connection while a transaction is open
//   3251  operation not supported: writing a read-only recordset or a column
//         that does not come from the write target
//   3265  no such item: unknown field, parameter or table
//   3421  value of the wrong type for the field or parameter
//   3704  operation on a closed recordset
//   3705  opening an open connection or recordset
//   3709  operation that needs an open connection while it is closed
//   -2147217887  value does not fit its column (text longer than its TEXT(n))
//   -2147217864  optimistic conflict: the row changed or vanished since it was read
//   -2147467259  refusal by the database (constraint, trigger, foreign key) and every
//                other engine error; engineCode and sqlState tell which

#include <QString>
#include <QList>
#include <stdexcept>

namespace db {

namespace errc {
constexpr long BadArgument = 3001;
constexpr long NoCurrentRow = 3021;
constexpr long NotInContext = 3219;
constexpr long InTransaction = 3246;
constexpr long NotSupported = 3251;
constexpr long NoSuchItem = 3265;
constexpr long WrongType = 3421;
constexpr long ObjectClosed = 3704;
constexpr long ObjectOpen = 3705;
constexpr long ConnectionClosed = 3709;
constexpr long ValueTooLong = -2147217887;
constexpr long RowConflict = -2147217864;
constexpr long EngineError = -2147467259;
} // namespace errc

struct DbError {
    long number = 0;        // error number the error routine knows (3021, 3704…)
    QString description;
    QString source;
    QString sqlState;       // the engine's result code name for engine errors ("SQLITE_CONSTRAINT_FOREIGNKEY")
    int engineCode = 0;     // SQLite's extended result code, 0 for errors of this layer
};

// The error collection of one connection.
class DbErrorList {
public:
    void add(DbError e) { errors_.append(std::move(e)); }
    void clear() { errors_.clear(); }
    bool isEmpty() const { return errors_.isEmpty(); }
    qsizetype count() const { return errors_.size(); }
    const DbError& at(qsizetype i) const { return errors_.at(i); }
    const QList<DbError>& all() const { return errors_; }

private:
    QList<DbError> errors_;
};

// Thrown by the database layer after it has put the error into its connection's
// list; catching code reports it through the error routine, which reads the list.
class DbException : public std::runtime_error {
public:
    explicit DbException(const DbError& e)
        : std::runtime_error(e.description.toStdString()), error_(e) {}
    const DbError& error() const { return error_; }
    long number() const { return error_.number; }
    // True when the database refused a delete or write because another row refers to it.
    bool isForeignKeyRefusal() const { return error_.engineCode == 787; }
    // True when another connection held the database (locked or busy past the timeout):
    // nothing is wrong with the rows, the same write may succeed a moment later.
    bool isBusy() const { return (error_.engineCode & 0xFF) == 5 || (error_.engineCode & 0xFF) == 6; }
    // True when the disk (or the file's size limit) had no room for what was written.
    bool isDiskFull() const { return (error_.engineCode & 0xFF) == 13; }

private:
    DbError error_;
};

} // namespace db
