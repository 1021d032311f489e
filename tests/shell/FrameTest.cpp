// The frame: saved layout, unloading order, band events, FTP log, customization.
#include "ShellFixture.h"

#include "services/ListState.h"

#include "platform/commandbars/CustomizeLists.h"
#include "services/FenErreur.h"
#include "services/FtpTransfer.h"
#include "shell/FenRepertoire.h"
#include "shell/Startup.h"
#include "shell/frmNewToolbar.h"
#include "shell/frmCustomize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace shelltest;

namespace {

// Adds the layout file's path and a reopening to the main window fixture. The file lies in the
// temporary program folder, so each test starts without one.
class Frame : public MainWindowTest {
protected:
    QString layoutPath() { return folder.file("CustomVelmoran.atb"); }
    void reopen()
    {
        // Dropping the window makes the next main() build a new one. Changes made to the bars
        // before can then come back through the layout file, not through the old window's memory.
        services::Forms::unload<shell::FenetrePrincipale1>();
        main().LoadLayout();
    }
};

} // namespace

TEST_F(Frame, CustomizedLayoutSurvivesClosingAndReopening)
{
    // The first switch true is what lets the layout be written and read;
    // LayoutFileOnlyUnderLayoutToolbar covers the other values.
    options = shell::MainWindowOptions{true, std::nullopt};
    main().LoadLayout();                      // no file yet: the design
    EXPECT_TRUE(bars().isBandVisible("barGrille"));
    // addBand gives back the band's internal name, which later calls need; "Mes outils" is the
    // caption. The two are checked separately after reopening.
    const QString mine = bars().addBand("Mes outils");
    bars().insertTool(mine, 0, "btnOptions");
    bars().operatorCloseBand("barGrille");
    bars().operatorCloseBand("barNavigateur");
    bars().setLargeIcons(true);
    main().Unload();
    ASSERT_TRUE(QFile::exists(layoutPath()));

    reopen();
    EXPECT_FALSE(bars().isBandVisible("barGrille"));
    EXPECT_FALSE(bars().isBandVisible("barNavigateur"));
    // The navigator's button must follow the restored band, although nobody closed the band in
    // this new window.
    EXPECT_FALSE(tool("btnNavigateur").isChecked());
    // An assertion, because the next two lines dereference the band.
    ASSERT_NE(bars().band(mine), nullptr);
    EXPECT_EQ(bars().band(mine)->caption, QStringLiteral("Mes outils"));
    EXPECT_EQ(bars().band(mine)->places.size(), 1);
    EXPECT_TRUE(bars().largeIcons());
}

TEST_F(Frame, LayoutFileOnlyUnderLayoutToolbar)
{
    // Three ways of not having the switch on: no Options row, the switch false, and the switch
    // Null.
    for (const std::optional<shell::MainWindowOptions>& o :
         {std::optional<shell::MainWindowOptions>{}, std::optional{shell::MainWindowOptions{false, true}},
          std::optional{shell::MainWindowOptions{std::nullopt, std::nullopt}}}) {
        options = o;
        services::Forms::unloadAll();
        // Gives each round a change worth saving, so a missing file means that saving was refused
        // and not that there was nothing to save.
        bars().operatorCloseBand("barGrille");
        main().Unload();
        EXPECT_FALSE(QFile::exists(layoutPath()));
    }
    // A file written earlier is not read either.
    options = shell::MainWindowOptions{true, std::nullopt};
    services::Forms::unloadAll();
    bars().operatorCloseBand("barGrille");
    main().Unload();
    options = shell::MainWindowOptions{false, std::nullopt};
    reopen();
    // The file on disk has barGrille closed, so a visible band shows that the design was used.
    EXPECT_TRUE(bars().isBandVisible("barGrille"));
}

TEST_F(Frame, DamagedLayoutFileGivesTheDesign)
{
    options = shell::MainWindowOptions{true, std::nullopt};
    // The contents go wrong at different depths: nothing at all, text that does not parse, a list
    // as the root, "bands" that is no list, a "Menu" band described as an empty toolbar, another
    // format's name, and bytes that are not UTF-8. Each must give the whole design, not a part of
    // it mixed with the file.
    const QByteArray damaged[] = {
        "",
        "not json at all {{{",
        "[1, 2, 3]",
        R"({"format": "Velmoran command bars", "version": 1, "bands": "nope"})",
        R"({"format": "Velmoran command bars", "version": 1, "bands": [{"name": "Menu", "kind": "toolbar", "place": "top", "places": []}]})",
        R"({"format": "Other", "version": 1, "bands": []})",
        QByteArray(4096, '\xff'),
    };
    for (const QByteArray& content : damaged) {
        // Cut to 40 bytes, since the last case is 4096 bytes long.
        SCOPED_TRACE(content.left(40).toStdString());
        QFile f(layoutPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        // Closed before the layout is loaded, so that the buffered bytes are on disk when it is
        // read.
        f.close();
        services::Forms::unloadAll();
        main().LoadLayout();
        EXPECT_TRUE(bars().isBandVisible("barGrille"));
        EXPECT_EQ(bars().current().bands.size(), bars().design().bands.size());
        // Looks inside a band as well: the right number of bands could still hide one that lost
        // its tools.
        EXPECT_NE(bars().placeAction("barPrincipale", "btnCreer"), nullptr);
    }
}

TEST_F(Frame, UnloadingSavesInOrder)
{
    options = shell::MainWindowOptions{true, true};
    // Two list windows that are loaded and say when they save.
    shell::FenUsagersFrame standIn;
    // One window object serves both kinds: the second function returns it, so the list counts as
    // loaded, and the name captured by the third tells the two savings apart.
    shell::ListWindow* window = &standIn;
    for (shell::ListKind kind : {shell::ListKind::Usagers, shell::ListKind::Reservations}) {
        const QString name = shell::formName(kind);
        main().setListWindow(kind, {[] { return static_cast<shell::ListWindow*>(nullptr); }, [window] { return window; },
                                    [this, name] {
                                        // Adds two entries, the saving and a marker. The marker is
                                        // empty while the layout file does not exist yet;
                                        // otherwise its text stays in the list and the comparison
                                        // below fails.
                                        events << name + " saved its layout"
                                               << (QFile::exists(layoutPath()) ? "bars already saved" : "");
                                    }});
    }
    // Replaces the fixture's closer with one that looks for the layout file, which turns the order
    // of the two steps into text that can be compared.
    shell::setConnectionCloser([this] {
        events << (QFile::exists(layoutPath()) ? "connection closed after the bars" : "connection closed first");
    });
    for (QObject* form : {static_cast<QObject*>(&services::Forms::load<services::FenErreur>()),
                          static_cast<QObject*>(&services::Forms::load<shell::FenRepertoire>())}) {
        // Copied now, because destroyed is emitted from the QObject destructor, when the form's
        // own class is already gone.
        const QString name = form->objectName();
        QObject::connect(form, &QObject::destroyed, [this, name] { events << name + " unloaded"; });
    }
    main().close();
    // Drops the empty markers. A null QString equals an empty one, so removeAll finds them.
    events.removeAll(QString());
    EXPECT_EQ(events, QStringList({"FenUsagers saved its layout", "FenReservation saved its layout",
                                   "connection closed after the bars", "FenErreur unloaded",
                                   "FenRepertoire unloaded", "program ended"}));
    main().Unload();   // once only
    // Still the six entries compared above; a second unloading adds none.
    EXPECT_EQ(events.size(), 6);
}

TEST_F(Frame, ErrorRoutinesFermerGoesThroughTheUnloading)
{
    services::setProgramEndHook(shell::finDuProgramme);
    // Becomes null when the window is destroyed, so its lifetime can be followed without a
    // dangling pointer.
    QPointer<shell::FenetrePrincipale1> window = &main();
    prompts().dialog("FenErreur", [](QDialog& d) { d.reject(); });   // the close box: Fermer in style 3
    EXPECT_EQ(services::TraiteErreur(QStringLiteral("Erreur"), 3), services::ResultEnd);
    EXPECT_TRUE(events.contains("connection closed"));
    // The window has left the registry although the object still exists; the two checks that
    // follow depend on this difference.
    EXPECT_FALSE(services::Forms::isLoaded<shell::FenetrePrincipale1>());
    // The handler that showed the dialog may be the window's own: it is destroyed later.
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible());
    // Deferred deletions wait for an event loop to regain control. No loop runs here, so they are
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    services::setProgramEndHook({});
}

TEST_F(Frame, ClosingNavigatorOrShortcutBarBringsTheOtherBack)
{
    // With the navigator still open, closing the shortcut bar brings nothing back: its button just
    // comes up unchecked.
    bars().operatorCloseBand("barRaccourcis");
    EXPECT_FALSE(tool("btnRaccourcis").isChecked());
    // Now both would be closed, so the shortcut bar returns and its button is checked again.
    bars().operatorCloseBand("barNavigateur");
    EXPECT_FALSE(bars().isBandVisible("barNavigateur"));
    EXPECT_TRUE(bars().isBandVisible("barRaccourcis"));
    EXPECT_TRUE(tool("btnRaccourcis").isChecked());
    bars().operatorOpenBand("barNavigateur");
    EXPECT_TRUE(tool("btnNavigateur").isChecked());
    bars().operatorCloseBand("barRepartition");
    EXPECT_FALSE(tool("btnBarreRepartition").isChecked());
}

TEST_F(Frame, FtpStatesWriteTheLog)
{
    // The log outlives a single call, so it is emptied first for the exact comparison below.
    services::JournalFTP().clear();
    fake(m::FTPModule::AfficheJournalFTP);
    using shell::FtpState;
    // Seven states give five lines of log, so two of them write nothing, yet the log must be shown
    // after those too.
    for (FtpState s : {FtpState::ResolvingHost, FtpState::Connecting, FtpState::Connected, FtpState::Requesting,
                       FtpState::RequestCompleted, FtpState::Disconnecting, FtpState::Disconnected})
        main().ftpConnection_StateChanged(s);
    // The error line is made of the code and the message: 530 and "Login incorrect." give
    // "Erreur:530:Login incorrect.".
    main().ftpConnection_StateChanged(FtpState::Error, 530, QStringLiteral("Login incorrect."));
    EXPECT_EQ(services::JournalFTP(), QStringLiteral("Connection...\r\nConnecté.\r\nTransfert complété.\r\n"
                                                "Déconnection...\r\nDéconnecté.\r\nErreur:530:Login incorrect.\r\n"));
    EXPECT_EQ(events.size(), 8);   // the log is shown after every state
}

TEST_F(Frame, NewToolbarDialogCancelAndName)
{
    main().show();
    // Emitted directly, in place of the operator's request; the main window must answer by opening
    // the customization form.
    emit bars().customizeBegin();
    // find does not create the form, so a null here means that the signal was not answered.
    auto* custom = services::Forms::find<shell::frmCustomize>();
    ASSERT_NE(custom, nullptr);
    EXPECT_TRUE(custom->isVisible());
    EXPECT_TRUE(bars().isCustomizing());
    const int bands = bars().current().bands.size();

    prompts().dialog("frmNewToolbar", [](QDialog& d) { static_cast<shell::frmNewToolbar&>(d).btnCancel->click(); });
    custom->btnNew->click();
    EXPECT_EQ(bars().current().bands.size(), bands);

    prompts().dialog("frmNewToolbar", [](QDialog& d) {
        auto& f = static_cast<shell::frmNewToolbar&>(d);
        // The dialog proposes a name by itself, and OK accepts it unchanged.
        EXPECT_EQ(f.txtToolbarName->text(), QStringLiteral("Personnel1"));
        f.btnOk->click();
    });
    custom->btnNew->click();
    ASSERT_EQ(bars().current().bands.size(), bands + 1);
    EXPECT_EQ(bars().current().bands.last().caption, QStringLiteral("Personnel1"));
    // The list identifies a band by its name, not its caption. The new band comes out selected,
    // which is what enables Rename.
    EXPECT_EQ(custom->custListBands->selectedBand(), bars().current().bands.last().name);
    EXPECT_TRUE(custom->btnRename->isEnabled());
}

TEST_F(Frame, BlankToolbarNamesAreRefused)
{
    main().show();
    emit bars().customizeBegin();
    auto* custom = services::Forms::find<shell::frmCustomize>();
    // Rename works on the selected band and stays disabled without one.
    custom->custListBands->selectBand("barGrille");
    ASSERT_TRUE(custom->btnRename->isEnabled());
    // Both dialogs derive from ToolbarNameDialog, so a single handler can drive them.
    for (const char* dialog : {"frmRenameToolbar", "frmNewToolbar"}) {
        prompts().dialog(dialog, [](QDialog& d) {
            auto& f = static_cast<shell::ToolbarNameDialog&>(d);
            // Spaces alone: a test for an empty string would let this through.
            f.txtToolbarName->setText("   ");
            f.btnOk->click();          // refused, the dialog stays
            EXPECT_TRUE(f.isVisible());
            f.txtToolbarName->setText("Ma barre");
            f.btnOk->click();
        });
        // Queued before the button is clicked, because the message appears while the name dialog
        // is still open, during its first OK.
        prompts().answer(ui::Answer::Ok, "Le nom de la barre d'outils ne peut être vide.");
        (QString::fromUtf8(dialog) == "frmNewToolbar" ? custom->btnNew : custom->btnRename)->click();
    }
    EXPECT_EQ(bars().band("barGrille")->caption, QStringLiteral("Ma barre"));
    // Both bands now carry the same caption: a duplicate is accepted, since the internal name
    // keeps them apart.
    EXPECT_EQ(bars().current().bands.last().caption, QStringLiteral("Ma barre"));
    EXPECT_EQ(prompts().asked().at(1).title, QStringLiteral("Velmoran"));
}

TEST_F(Frame, EscapeAndCloseBoxCancelTheNameDialogs)
{
    main().show();
    emit bars().customizeBegin();
    auto* custom = services::Forms::find<shell::frmCustomize>();
    custom->custListBands->selectBand("barGrille");
    const int bands = bars().current().bands.size();
    // The operator types a name, leaves the dialog for another window, comes back and cancels.
    auto typeLeaveAnd = [](bool escape) {
        return [escape](QDialog& d) {
            auto& f = static_cast<shell::ToolbarNameDialog&>(d);
            f.txtToolbarName->setText("Ma barre");
            // Sent straight to the dialog, so the test does not depend on a window manager moving
            // the activation.
            QEvent leave(QEvent::ActivationChange);
            QCoreApplication::sendEvent(&f, &leave);
            // Leaving has already copied the text into ToolbarName. Cancelling must therefore
            // discard a name that is held, not merely one that is still in the box.
            ASSERT_EQ(f.ToolbarName, QStringLiteral("Ma barre"));
            if (escape) QTest::keyClick(f.txtToolbarName, Qt::Key_Escape);
            else f.close();
        };
    };
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Esc" : "close box");
        prompts().dialog("frmNewToolbar", typeLeaveAnd(escape));
        custom->btnNew->click();
        EXPECT_EQ(bars().current().bands.size(), bands);
        prompts().dialog("frmRenameToolbar", typeLeaveAnd(escape));
        // Selected again, so that Rename acts on barGrille whatever the cancelled dialog before it
        // did to the selection.
        custom->custListBands->selectBand("barGrille");
        custom->btnRename->click();
        EXPECT_EQ(bars().band("barGrille")->caption, QStringLiteral("Grille"));
    }
}

TEST_F(Frame, CustomizationFollowsTheBarsSettingsAndSelection)
{
    main().show();
    // Set before the form opens, with values that differ from the first entry and the unchecked
    // state, so the form has to read them from the bars.
    bars().setMenuAnimation(commandbars::MenuAnimation::Slide);
    bars().setKeysInTips(true);
    emit bars().customizeBegin();
    auto* custom = services::Forms::find<shell::frmCustomize>();
    EXPECT_EQ(custom->cboAnimations->currentText(), QStringLiteral("Slide"));
    EXPECT_TRUE(custom->chkKeysInTips->isChecked());
    EXPECT_FALSE(custom->chkLargeIcons->isChecked());
    EXPECT_TRUE(custom->chkTipsOnToolbars->isChecked());
    QStringList entries;
    for (int i = 0; i < custom->cboAnimations->count(); ++i) entries << custom->cboAnimations->itemText(i);
    // The order matters: index 0, chosen below, must be "(None)".
    EXPECT_EQ(entries, QStringList({"(None)", "Random", "Unfold", "Slide"}));

    custom->cboAnimations->setCurrentIndex(0);
    EXPECT_EQ(bars().menuAnimation(), commandbars::MenuAnimation::None);
    custom->chkLargeIcons->click();
    EXPECT_TRUE(bars().largeIcons());

    // A tool clicked in the bars while customizing is selected, not run.
    EXPECT_FALSE(custom->btnDescription->isEnabled());
    bars().click("btnMerge");
    EXPECT_FALSE(services::listState().MergeColonnesTri);
    EXPECT_TRUE(custom->btnDescription->isEnabled());
    EXPECT_TRUE(custom->btnModify->isEnabled());
    // An empty name clears the selection, and the tool's buttons go off with it.
    bars().selectCustomizeTool({});
    EXPECT_FALSE(custom->btnModify->isEnabled());

    // The close box ends the customization as "Fermer" does.
    custom->close();
    EXPECT_FALSE(bars().isCustomizing());
    EXPECT_FALSE(custom->isVisible());
    // The same click as before now runs the tool, which shows that customizing had held it back.
    bars().click("btnMerge");
    EXPECT_TRUE(services::listState().MergeColonnesTri);
}
