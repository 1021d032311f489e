#pragma once
// The trap-and-resume convention of every handler, written once:
//
//   ErrorTrap trap(LoadResString(16100));
//   trap.step([&] { … });      // a failure reports through TraiteErreur, then:
//   trap.step([&] { … });      //   4 reruns this step, 1 goes on with the next,
//                              //   2, 3 or 0 skip every later step.
//   if (trap.leaving()) return;

#include <QString>
#include <functional>

namespace services {

class ErrorTrap {
public:
    explicit ErrorTrap(QString title, int style = 0, QString description = {});

    // Runs one step unless the procedure is leaving. Returns true when the
    // procedure goes on (the step succeeded, or failed and the operator chose to continue).
    bool step(const std::function<void()>& body);

    bool leaving() const { return leaving_; }
    bool failed() const { return failed_; }      // some step failed and was reported
    int lastResult() const { return lastResult_; }

    // Reports an exception caught elsewhere as this trap does (an answer other than
    // "Continuer" or "Réessayer" makes it leave); returns the result.
    int report();

    // The description the next report gives: a step may name its failure's cause.
    void describe(QString description) { description_ = std::move(description); }

private:
    QString title_;
    QString description_;
    int style_;
    bool leaving_ = false;
    bool failed_ = false;
    int lastResult_ = -1;
};

// Records the exception being handled (inside a catch block) as the pending
// run-time error, unless the database layer already listed it on its connection.
void notePendingException();

// Forgets the database errors of the connection and the pending run-time error
// after a failure that is ignored on purpose, so that a later report does not
// describe it.
void forgetPendingErrors();

// Runs a step whose failure is expected and not worth a message (a row gone from
// the refreshed rows, a missing layout file, a list not open yet): a failure of
// the program's own kinds (std::exception and its kin) is dropped with its error
// details. Anything else is not expected here and goes on to the caller.
// Returns whether the step ran to its end.
bool ignoringFailure(const std::function<void()>& body);

// An exception that escaped an event handler (caught by the application's event
// delivery): reported through the error routine with "Continuer" and "Fermer",
// so the program goes on, or ends as "Fermer" says, instead of stopping dead.
void reportEscapedException();

} // namespace services
