/*
 * Reads the state text of the entry routines as a number, writes its decimal forms in the same
 * French locale, and supplies their common trap and event pump.
 */
#include "services/EntryState.h"

#include "platform/ui/Locale.h"
#include "services/StringTable.h"

#include <QCoreApplication>

namespace services::entry {

double number(const QString& state)
{
    if (state.isEmpty()) return 0;
    bool ok = false;
    const double v = ui::frenchLocale().toDouble(state, &ok);
    // Text the locale refuses is tried again with points for commas; text that is still not a
    // number gives 0.
    return ok ? v : QString(state).replace(u',', u'.').toDouble();
}

void letSentKeysRun() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

ErrorTrap trap() { return ErrorTrap(LoadResString(str::ErrorAdding)); }

QString oneWithOneDecimal() { return ui::frenchLocale().toString(1.0, 'f', 1); }
QString oneWithTwoDecimals() { return ui::frenchLocale().toString(1.0, 'f', 2); }

} // namespace services::entry
