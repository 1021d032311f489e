/*
 * Runs a procedure's steps one by one and turns an exception into a report to the operator, whose
 * answer decides whether the step is retried, passed over or the procedure left. step() notes the
 * exception where the error routine can find it, then calls report(). Once the trap is leaving,
 * later steps do not run their bodies.
 */
#include "services/ErrorTrap.h"

#include "platform/db/DbError.h"
#include "services/ErrorRoutine.h"
#include "services/RuntimeError.h"

#include <exception>

namespace services {

void notePendingException()
{
    try {
        // Rethrows the exception being handled in order to sort it by type, so call this only from
        // inside a catch block; elsewhere the bare throw ends the program.
        throw;
    } catch (const db::DbException&) {
        // Already in the connection's error list.
    } catch (const AppError& e) {
        setPendingRuntimeError(e.info());
    } catch (const std::exception& e) {
        setPendingRuntimeError({5, QString::fromUtf8(e.what()), QStringLiteral("Velmoran")});
    } catch (...) {
        setPendingRuntimeError({5, QStringLiteral("Erreur inconnue"), QStringLiteral("Velmoran")});
    }
}

void forgetPendingErrors()
{
    if (db::DbErrorList* errors = connectionErrors()) errors->clear();
    clearPendingRuntimeError();
}

bool ignoringFailure(const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (const std::exception&) {
        // Clears what the failure left behind, so that a later report does not show it as its own
        // cause.
        forgetPendingErrors();
        return false;
    }
}

void reportEscapedException()
{
    notePendingException();
    TraiteErreur(QString(), 3);
}

ErrorTrap::ErrorTrap(QString title, int style, QString description)
    : title_(std::move(title)), description_(std::move(description)), style_(style) {}

int ErrorTrap::report()
{
    QString title = title_;
    // A copy, because TraiteErreur writes the text it finds into it: an empty description_ stays
    // empty, and the next failure looks up its own text.
    QString description = description_;
    // step() does not reset this, even when a retry succeeds.
    failed_ = true;
    lastResult_ = TraiteErreur(title, description, style_);
    // As after a failed step: any answer but "Continuer" or "Réessayer" leaves the procedure.
    if (lastResult_ != ResultContinue && lastResult_ != ResultRetry) leaving_ = true;
    return lastResult_;
}

bool ErrorTrap::step(const std::function<void()>& body)
{
    while (!leaving_) {
        QString refusal;
        try {
            body();
            return true;
        } catch (const OperatorRefusal& e) {
            // The operator's own words, said as the description: nothing went wrong inside.
            refusal = e.info().description;
        } catch (...) {
            notePendingException();
        }
        // The refusal's words stand in for this one report only; a retry that fails for another
        // reason gets the trap's own description again.
        const QString description = description_;
        if (!refusal.isEmpty()) description_ = refusal;
        const int result = report();
        description_ = description;
        switch (result) {
        // Runs the whole body again, so a body must first reset what an earlier attempt changed.
        case ResultRetry: continue;
        // True here as well as on success: a caller that needs to know whether the body finished
        // must keep its own sign, such as a value set on the body's last line.
        case ResultContinue: return true;
        default: leaving_ = true; break;
        }
    }
    return false;
}

} // namespace services
