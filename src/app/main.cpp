#include "services/ErrorRoutine.h"
#include "services/Forms.h"
#include "shell/FenetrePrincipale1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmoran"));
    QApplication::setOrganizationName(QStringLiteral("Velmoran"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORAN_VERSION));

    using services::Forms;
    services::setProgramEndHook([] { Forms::unload<shell::FenetrePrincipale1>(); });

    auto& main = Forms::load<shell::FenetrePrincipale1>();
    main.showMaximized();
    const int rc = app.exec();
    Forms::unloadAll();
    return rc;
}
