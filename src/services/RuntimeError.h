#pragma once
// The program's own errors (not the database's), and the one pending run-time
// error that the error dialog lists under "Erreur interne:" and then clears.

#include <QString>
#include <stdexcept>

namespace services {

struct RuntimeErrorInfo {
    long number = 0;          // 0: no error pending
    QString description;
    QString source;
};

// Thrown by the program's own code for a failure it wants reported.
class AppError : public std::runtime_error {
public:
    AppError(long number, const QString& description, const QString& source = QStringLiteral("Velmoran"))
        : std::runtime_error(description.toStdString()), info_{number, description, source} {}
    const RuntimeErrorInfo& info() const { return info_; }

private:
    RuntimeErrorInfo info_;
};

// A write refused for a reason the operator can act on (not a failure of the program):
// a trap reports it with its own text as the description.
class OperatorRefusal : public AppError {
public:
    using AppError::AppError;
};

// The pending run-time error (like the error object a handler sees).
const RuntimeErrorInfo& pendingRuntimeError();
void setPendingRuntimeError(const RuntimeErrorInfo& info);
void clearPendingRuntimeError();

} // namespace services
