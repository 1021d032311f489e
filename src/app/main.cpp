#include "app/Modules.h"
#include "data/NewDatabase.h"
#include "services/Application.h"
#include "services/CatalogueBinding.h"
#include "services/ErrorRoutine.h"
#include "services/Forms.h"
#include "shell/FenetrePrincipale1.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv)
{
    // Making a database needs no window: it runs before any QApplication.
    if (data::isDatabaseCommand(argc, argv)) {
        QCoreApplication core(argc, argv);
        return data::runNewDatabaseCommand(argc, argv);
    }

    services::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmoran"));
    QApplication::setOrganizationName(QStringLiteral("Velmoran"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORAN_VERSION));
    // Qt's own dialogs (the colour chooser, the file and print dialogs) speak French too.
    QTranslator qtFrancais;
    if (qtFrancais.load(QLocale(QLocale::French, QLocale::Canada), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtFrancais);

    services::bindCatalogueRecordsets();

    using services::Forms;
    // "Fermer" of the error dialog: the main window's unloading, with its saves.
    services::setProgramEndHook(shell::finDuProgramme);

    modules::installModules();
    int rc = 0;
    if (shell::Main()) rc = app.exec();
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return rc;
}
