/*
 * Shows the error dialog and turns the operator's answer into a result code, ending the program
 * when that answer is ResultEnd. TraiteErreur fills an empty description from the connection's
 * first error through MessageErreurADO. The error source and the end hook are replaceable
 * functions held here, beside the flag that tells the program is ending.
 */
#include "services/ErrorRoutine.h"
#include "services/ErrorTrap.h"

#include "data/VelmoranData.h"
#include "platform/db/DbError.h"
#include "services/FenErreur.h"
#include "services/StringTable.h"

#include <QCoreApplication>

namespace services {

namespace {

std::function<db::DbErrorList*()> g_errorsProvider;
std::function<void()> g_endHook;
bool g_ending = false;

struct AdoText { long number; int id; };

// Database error numbers and the string ids of their French texts.
constexpr AdoText kAdoTexts[] = {
    {3001, str::DbInvalidArguments}, {3021, str::DbNoCurrentRecord}, {3219, str::DbNotAllowedHere},
    {3246, str::DbCloseInTransaction}, {3251, str::DbNotSupported}, {3265, str::DbItemNotFound},
    {3367, str::DbAlreadyInCollection}, {3420, str::DbInvalidObject}, {3421, str::DbWrongValueType},
    {3704, str::DbObjectClosed}, {3705, str::DbObjectOpen}, {3706, str::DbProviderNotFound},
    {3707, str::DbCannotChangeConnection}, {3708, str::DbBadParameters}, {3709, str::DbNoConnection},
};

} // namespace

QString MessageErreurADO(long number)
{
    for (const AdoText& t : kAdoTexts)
        if (t.number == number) return LoadResString(t.id);
    return {};
}

void setConnectionErrorsProvider(std::function<db::DbErrorList*()> provider) { g_errorsProvider = std::move(provider); }
db::DbErrorList* connectionErrors()
{
    if (g_errorsProvider) return g_errorsProvider();
    // Before the data instance exists there is no list to read; callers must test for null.
    return data::VelmoranData::hasInstance() ? &data::VelmoranData::instance().VelmoranJet4().errors() : nullptr;
}

void setProgramEndHook(std::function<void()> hook) { g_endHook = std::move(hook); }

bool programEnding() { return g_ending; }
void clearProgramEnding() { g_ending = false; }

void runProgramEndHook()
{
    // Set before the hook runs, so that code called by the hook already sees the program as
    // ending.
    g_ending = true;
    // Errors while ending are ignored: the program ends in any case.
    if (g_endHook) ignoringFailure(g_endHook);
    QCoreApplication::processEvents();
    // exit() has no effect while no event loop is running, which is why the flag is needed as
    // well.
    QCoreApplication::exit(0);
}

int TraiteErreur(QString& title, QString& description, int style)
{
    if (description.isEmpty()) {
        // Only the first error is used. A number absent from the table, such as 3000, leaves the
        // description empty.
        if (db::DbErrorList* errors = connectionErrors(); errors && !errors->isEmpty())
            description = MessageErreurADO(errors->at(0).number);
    }
    int result = 0;
    {
        // The inner block destroys the dialog before the end hook can run.
        FenErreur dialog;
        result = dialog.AfficheErreur(title, description, style);
    }
    if (result == ResultEnd) runProgramEndHook();
    return result;
}

int TraiteErreur(const QString& title, int style)
{
    // Local copies, since the other overload writes to its arguments; the description it finds is
    // not handed back to the caller.
    QString t = title;
    QString d;
    return TraiteErreur(t, d, style);
}

} // namespace services
