// The end of the program after a session of dispatch and of the users list: every window unloaded as
// main() does leaves no widget behind. A survivor outlives the application and
// is destroyed, if ever, with the catalogue's recordsets it is bound to.

#include "DispatchFixture.h"
#include "dispatch/FenAideRepartition.h"
#include "dispatch/FenRCS.h"
#include "users/FenUsagers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>

using namespace dispatchtest;

TEST_F(DispatchTest, UnloadingEveryWindowLeavesNoWidgetOfTheBoardTheAssistantTheDialogADragOrTheUsersList)
{
    users::installFenUsagers();
    world.addRegular(1, 4, "2002-01-01");
    world.addRegular(2, 4, "2002-01-01");
    board("btnRepartition");
    auto& assistant = Forms::load<dispatch::FenAideRepartition>();
    assistant.show();
    board("btnReguliers");
    select({1});
    board().GrilleVisuaRep->setBookmark(row(1));
    prompts().dialog("FenRCS", [](QDialog& d) { static_cast<dispatch::FenRCS&>(d).BRCSAnnuler->click(); });
    dispatcher().AfficheRepartition();
    int cancel = 0;
    dispatcher().dragStart(row(1), cancel);
    dispatcher().dragOver(row(2), 10, 10, 0);
    dispatcher().dragOver(row(2), 10, 10, 2);
    dispatcher().dragDrop(row(2));
    ASSERT_EQ(prompts().pending(), 0);
    main().ActiveBar_ToolClick(QStringLiteral("btnDossiers"));
    QApplication::processEvents();
    ASSERT_TRUE(Forms::isLoaded<users::FenUsagers>());

    QList<QPointer<QWidget>> opened;
    for (QWidget* w : QApplication::allWidgets()) opened.append(w);
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList left;
    for (const QPointer<QWidget>& w : opened)
        if (w) left << QString::fromLatin1(w->metaObject()->className()) + " " + w->objectName();
    EXPECT_EQ(left.join(", ").toStdString(), "");
}
