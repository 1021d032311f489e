// Pictures of the main window for a person to look at: written only when
// VELMORAN_SCREENSHOTS names a folder.
#include "ShellFixture.h"

#include "shell/frmCustomize.h"

#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QPixmap>

using namespace shelltest;

// Uses the main window fixture for its rights and temporary folder. The assertion guards the
// setup; the pictures themselves are not compared with anything.
class Looks : public MainWindowTest {};

TEST_F(Looks, MainWindowMenusAndCustomization)
{
    const QString out = qEnvironmentVariable("VELMORAN_SCREENSHOTS");
    if (out.isEmpty()) GTEST_SKIP() << "set VELMORAN_SCREENSHOTS to a folder to write the pictures";
    QDir().mkpath(out);
    main().resize(1600, 1000);
    main().show();
    main().ResetBarreBoutons();
    ASSERT_TRUE(main().AfficheFenetreUsagers());
    main().ActiveBar_ToolClick("btnReguliers");
    // Enabled by hand, so that the picture shows these tools in their active look.
    for (const char* t : {"btnCreer", "btnModifier", "btnRetirer", "btnConsulter"}) tool(t).setEnabled(true);
    // Lets pending layout and paint events run before the window is grabbed.
    QCoreApplication::processEvents();
    main().grab().save(QDir(out).filePath("main.png"));
    for (const char* menu : {"mnuFichiers", "mnuAffichage", "mnuOutils", "mnuFenetres", "popReservations"}) {
        auto* m = qobject_cast<QMenu*>(bars().bandWidget(menu));
        // popup returns at once, unlike exec, so the open menu can be grabbed and hidden from
        // here.
        m->popup(main().geometry().topLeft());
        QCoreApplication::processEvents();
        m->grab().save(QDir(out).filePath(QString::fromUtf8(menu) + ".png"));
        m->hide();
    }
    emit bars().customizeBegin();
    auto* custom = services::Forms::find<shell::frmCustomize>();
    QCoreApplication::processEvents();
    custom->grab().save(QDir(out).filePath("frmCustomize.png"));
    // Closing the form also ends the customization of the bars.
    custom->close();
}
