#include "data/NewDatabase.h"
#include "services/CatalogueBinding.h"
#include "services/ErrorRoutine.h"
#include "services/Forms.h"
#include "shell/FenetrePrincipale1.h"
#include "shell/Startup.h"
#include "platform/controls/DatePicker.h"
#include "printing/Impression.h"
#include "printing/PrintState.h"

#include <QApplication>
#include <QCoreApplication>

int main(int argc, char** argv)
{
    // Making a database needs no window: it runs before any QApplication.
    if (data::isDatabaseCommand(argc, argv)) {
        QCoreApplication core(argc, argv);
        return data::runNewDatabaseCommand(argc, argv);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmoran"));
    QApplication::setOrganizationName(QStringLiteral("Velmoran"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORAN_VERSION));

    services::bindCatalogueRecordsets();

    using services::Forms;
    // "Fermer" of the error dialog: the main window's unloading, with its saves.
    services::setProgramEndHook(shell::finDuProgramme);

    shell::installeProgramme();
    printing::installeImpression();
    // The print window's preselection reads the main window's active list window.
    printing::setActiveListProvider([] {
        printing::ActiveList active;
        auto* main = Forms::find<shell::FenetrePrincipale1>();
        if (!main) return active;
        active.form = main->activeListWindow();
        active.view = main->ModeAffichage;
        if (QObject* board = Forms::findByName(QStringLiteral("FenReservation")))
            if (auto* date = board->findChild<controls::DatePicker*>(QStringLiteral("CDateTransports")))
                active.boardDate = date->date();
        return active;
    });
    int rc = 0;
    if (shell::Main()) rc = app.exec();
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return rc;
}
