#pragma once
// The error routine: every trap reports through TraiteErreur with a title, a
// description and a style; the result tells the caller what to do next.
//
// Results: 4 retry the failed step, 1 go on with the next, 2 acknowledged
// (leave), 3 cancelled (leave), 0 the program is ending ("Fermer").

#include <QString>
#include <functional>

namespace db { class DbErrorList; }

namespace services {

enum ErrorResult { ResultEnd = 0, ResultContinue = 1, ResultOk = 2, ResultCancel = 3, ResultRetry = 4 };

// Shows FenErreur. An empty description takes the text of the connection's first
// database error (written back into description). Result 0 runs the program-end
// hook before returning; callers treat 0 as leaving.
int TraiteErreur(QString& title, QString& description, int style);
int TraiteErreur(const QString& title, int style = 0);

// The French text of a database error number, or "" when it is not known.
QString MessageErreurADO(long number);

// Where the error routine finds the connection's error list: the catalogue's
// connection, unless a provider is set (tests).
void setConnectionErrorsProvider(std::function<db::DbErrorList*()> provider);
db::DbErrorList* connectionErrors();

// What "Fermer" runs: the main window's unloading, then the end of the event loop.
// A slot because the error routine sits below the shell that unloads the main
// window (the program sets shell::finDuProgramme); tests replace it to observe it.
void setProgramEndHook(std::function<void()> hook);
void runProgramEndHook();
// True once "Fermer" ran the program-end hook: code that is not yet inside the
// event loop (the start-up) stops there instead of going on.
bool programEnding();
void clearProgramEnding();   // a new run (tests)

} // namespace services
