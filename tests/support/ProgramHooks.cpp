/*
 * Puts the program's shared state back to a blank start: forms, data instance, clock, lists,
 * flags, operator and installed hooks.
 */
#include "support/TestSupport.h"

#include "data/VelmoranData.h"
#include "platform/db/Clock.h"
#include "platform/settings/Registry.h"
#include "services/CallOuts.h"
#include "services/CurrentOperator.h"
#include "services/EditorMode.h"
#include "services/ErrorRoutine.h"
#include "services/FtpTransfer.h"
#include "services/Forms.h"
#include "services/ListState.h"
#include "services/RequeryFlags.h"
#include "shell/MainWindowSettings.h"

namespace testsupport {

void resetSharedHooks()
{
    // Forms go first, so whatever their unloading calls still finds the data instance and the
    // hooks in place.
    services::Forms::unloadAll();
    data::VelmoranData::resetInstance();
    db::Clock::reset();
    services::listState().reset();
    services::resetEditorMode();
    services::clearRequeryFlags();
    services::clearProgramEnding();
    services::CallOuts::clear();
    services::clearCurrentOperator();
    services::JournalFTP().clear();
    // From here each setter gets an empty value, so nothing a test installed there outlives it.
    services::setProgramEndHook({});
    services::setConnectionErrorsProvider({});
    settings::Registry::useFile({});
    settings::Registry::setReadableCheck({});
    shell::setProgramFolder({});
    shell::setProgramEnd({});
    shell::setMainWindowOptionsProvider({});
    shell::setConnectionCloser({});
}

} // namespace testsupport
