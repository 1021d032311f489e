#pragma once
// The database errors a connection keeps after a failure, as the error dialog
// lists them: number, description, source and SQL state. The connection fills
// its list on every failure; the error routine reads and then clears it.

#include <QString>
#include <QList>
#include <stdexcept>

namespace db {

struct DbError {
    long number = 0;        // error number the error routine knows (3021, 3704…)
    QString description;
    QString source;
    QString sqlState;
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

private:
    DbError error_;
};

} // namespace db
