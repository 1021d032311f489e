// Pictures of the main window for a person to look at: its face with the
// users window open, its menus, and the customization window, written as PNG
// files into the folder named on the command line. Run by hand; no test runs it.
//
//   looks OUTPUT_FOLDER        (QT_QPA_PLATFORM=offscreen works without a display)

#include "platform/commandbars/CommandBars.h"
#include "services/CurrentOperator.h"
#include "services/Forms.h"
#include "shell/FenetrePrincipale1.h"
#include "shell/MainWindowSettings.h"
#include "shell/frmCustomize.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: looks OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());

    // A main window without a database: a scratch program folder, no Options row,
    // an operator with every right, and an end of run that does nothing.
    QTemporaryDir folder;
    shell::setProgramFolder(folder.path());
    shell::setMainWindowOptionsProvider([] { return std::optional<shell::MainWindowOptions>(); });
    shell::setConnectionCloser([] {});
    shell::setProgramEnd([] {});
    services::CurrentOperator op;
    op.CodeOp = QStringLiteral("OP1");
    for (auto& r : op.rights) r = true;
    services::setCurrentOperator(op);

    auto& main = services::Forms::load<shell::FenetrePrincipale1>();
    commandbars::CommandBars& bars = main.ActiveBar();
    main.resize(1600, 1000);
    main.show();
    main.ResetBarreBoutons();
    if (!main.AfficheFenetreUsagers()) return 1;
    main.ActiveBar_ToolClick(QStringLiteral("btnReguliers"));
    for (const char* t : {"btnCreer", "btnModifier", "btnRetirer", "btnConsulter"})
        bars.tool(QString::fromUtf8(t))->setEnabled(true);
    QCoreApplication::processEvents();
    main.grab().save(out.filePath(QStringLiteral("main.png")));

    for (const char* menu : {"mnuFichiers", "mnuAffichage", "mnuOutils", "mnuFenetres", "popReservations"}) {
        auto* m = qobject_cast<QMenu*>(bars.bandWidget(QString::fromUtf8(menu)));
        if (!m) continue;
        m->popup(main.geometry().topLeft());
        QCoreApplication::processEvents();
        m->grab().save(out.filePath(QString::fromUtf8(menu) + QStringLiteral(".png")));
        m->hide();
    }

    emit bars.customizeBegin();
    QCoreApplication::processEvents();
    if (auto* custom = services::Forms::find<shell::frmCustomize>()) {
        custom->grab().save(out.filePath(QStringLiteral("frmCustomize.png")));
        custom->close();
    }
    services::Forms::unloadAll();
    return 0;
}
