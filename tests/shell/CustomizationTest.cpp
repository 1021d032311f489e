// The name dialogs of the customization window, as the operator meets them.
#include "ShellFixture.h"

#include "platform/commandbars/CustomizeLists.h"
#include "shell/frmNewToolbar.h"
#include "shell/frmCustomize.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

using namespace shelltest;

namespace {

class Customization : public MainWindowTest {
protected:
    shell::frmCustomize& open()
    {
        main().show();
        emit bars().customizeBegin();
        return *services::Forms::find<shell::frmCustomize>();
    }
};

// Drives a name dialog: checks the text it opens with, types, then presses a
// button. As under a window manager, the dialog hears that it is no longer the
// active window while it is being hidden.
ui::PromptScript::Drive typeAndPress(QString expected, QString typed, bool ok)
{
    return [=](QDialog& d) {
        auto& f = static_cast<shell::ToolbarNameDialog&>(d);
        EXPECT_EQ(f.txtToolbarName->text(), expected);
        f.txtToolbarName->setText(typed);
        QMetaObject::Connection deactivated = QObject::connect(f.windowHandle(), &QWindow::visibleChanged, &f, [&f] {
            QEvent leave(QEvent::ActivationChange);
            QCoreApplication::sendEvent(&f, &leave);
        });
        (ok ? f.btnOk : f.btnCancel)->click();
        QObject::disconnect(deactivated);
    };
}

} // namespace

TEST_F(Customization, RenameDialogKeepsWhatWasTypedUntilANameIsGiven)
{
    shell::frmCustomize& custom = open();
    custom.custListBands->selectBand("barGrille");
    prompts().dialog("frmRenameToolbar", typeAndPress("Personnel", "Ma barre", false));
    custom.btnRename->click();
    EXPECT_EQ(bars().band("barGrille")->caption, QStringLiteral("Grille"));
    // Annuler kept the text for the next use; a name given closes the dialog.
    prompts().dialog("frmRenameToolbar", typeAndPress("Ma barre", "Ma grille", true));
    custom.btnRename->click();
    EXPECT_EQ(bars().band("barGrille")->caption, QStringLiteral("Ma grille"));
    prompts().dialog("frmRenameToolbar", typeAndPress("Personnel", "Autre", false));
    custom.btnRename->click();
    EXPECT_EQ(prompts().pending(), 0);
}

TEST_F(Customization, NewBarDialogStartsAfreshEachTime)
{
    shell::frmCustomize& custom = open();
    const int bands = bars().current().bands.size();
    prompts().dialog("frmNewToolbar", typeAndPress("Personnel1", "Ma barre", false));
    custom.btnNew->click();
    prompts().dialog("frmNewToolbar", typeAndPress("Personnel1", "Mes outils", true));
    custom.btnNew->click();
    ASSERT_EQ(bars().current().bands.size(), bands + 1);
    EXPECT_EQ(bars().current().bands.last().caption, QStringLiteral("Mes outils"));
    EXPECT_EQ(bars().current().bands.last().name, QStringLiteral("barPersonnel1"));
}
