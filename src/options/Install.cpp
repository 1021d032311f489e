/*
 * Registers the options module's entries in services::CallOuts, so that other code can start an
 * import, open the options window, reread the operator rights or show the FTP journal through a
 * member name instead of the classes themselves.
 */
#include "options/Install.h"

#include "options/FenImporter.h"
#include "options/FenOptions.h"
#include "options/FTPModule.h"
#include "platform/ui/Prompt.h"
#include "services/Forms.h"

#include <QApplication>
#include "services/CallOuts.h"

namespace options {

void installOptions(DemandeRepertoire demandeRepertoire)
{
    services::CallOuts::set(services::members::ImporteDossiersDorvik,
                            [demandeRepertoire](int) { demandeRepertoire(AfficheImportation); });

    // The options window: built afresh at each opening, modal over the active window.
    services::CallOuts::set(services::members::FenOptions::Show, [](int) {
        services::Forms::unload<FenOptions>();
        FenOptions& w = services::Forms::load<FenOptions>();
        // The flags are passed again because setParent without them would turn the window into an
        // embedded child.
        if (QWidget* over = QApplication::activeWindow(); over && over != &w) {
            w.setParent(over, w.windowFlags());
        }
        ui::Prompt::runModal(w);
        services::Forms::unload<FenOptions>();
    });
    services::CallOuts::set(services::members::FenOptions::VoirGrilleOperateurs, [](int) {
        // Does nothing when the window is not loaded.
        if (FenOptions* w = services::Forms::find<FenOptions>()) w->VoirGrilleOperateurs();
    });
    services::CallOuts::set(services::members::FTPModule::AfficheJournalFTP, [](int) { AfficheJournalFTP(); });
}

} // namespace options
