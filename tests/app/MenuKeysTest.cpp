// Alt with a letter that opens no menu types nothing in any box of any window.
#include "support/TestDatabase.h"

#include "app/Modules.h"
#include "board/FenReservation.h"
#include "options/DataFixWindow.h"
#include "options/FenImporter.h"
#include "options/FenOptions.h"
#include "printing/FenImprimer.h"
#include "reference_tables/FenAddCourse.h"
#include "reference_tables/FenAddJours.h"
#include "reference_tables/FenAddRoute.h"
#include "reference_tables/FenAddSecteur.h"
#include "reference_tables/FenUsagersAddEtabl.h"
#include "reference_tables/FenUsagersAddJour.h"
#include "reference_tables/FenUsagersAddMuni.h"
#include "reference_tables/FenUsagersAddOp.h"
#include "reference_tables/SimpleCodeEditor.h"
#include "reservation_entry/FenAddReserv.h"
#include "search/FenFiltres.h"
#include "search/FenRech.h"
#include "search/FenTri.h"
#include "services/FenSelectDate.h"
#include "services/Forms.h"
#include "shell/FenetrePrincipale1.h"
#include "shell/MainWindowSettings.h"
#include "shell/Startup.h"
#include "shell/fenLogin.h"
#include "trips/FenMAJStat.h"
#include "trips/FenRepartition.h"
#include "trips/FenStatsCompl.h"
#include "user_maintenance/FenAddTelephone.h"
#include "user_maintenance/FenDemenagement.h"
#include "user_maintenance/FenEpurationUsagers.h"
#include "user_maintenance/FenModiUsager.h"
#include "user_maintenance/FenReservationAddAdresse.h"
#include "user_maintenance/FenTelephones.h"
#include "user_maintenance/FenUsagersFermeture.h"
#include "users/FenAddUsager.h"
#include "users/FenUsagers.h"
#include "withdrawals/FenModiReserv.h"
#include "withdrawals/FenRetrait.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <functional>

namespace {

using services::Forms;

// What a box shows, for each kind of box that takes typed text.
QString shown(QWidget* w)
{
    // A read-only line edit reads as empty both before and after the keys, so it can never count
    // as changed.
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->isReadOnly() ? QString() : e->text();
    // The index goes with the text because a letter can move a combo to another entry that reads
    // the same. With nothing chosen and no text this gives "|-1", and a move to a first entry "A"
    // would give "A|0".
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText() + u'|' + QString::number(c->currentIndex());
    // The common base class covers number boxes as well as date and time editors.
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return s->text();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    return {};
}

// Decides which widgets the test counts as one box. It has to accept no kind of widget that
// shown() cannot read, since such a widget would compare equal whatever was typed in it.
bool takesText(QWidget* w)
{
    // An editable combo or a spin box holds a line edit of its own. That inner editor is refused
    // here because its owner is accepted below; otherwise the same box would be counted and typed
    // into twice.
    if (auto* e = qobject_cast<QLineEdit*>(w)) return !e->isReadOnly() && !qobject_cast<QComboBox*>(e->parentWidget()) &&
                                                      !qobject_cast<QAbstractSpinBox*>(e->parentWidget());
    // Combos are accepted whether editable or not: in one that is not, a plain letter still
    // searches the entries and can change the choice.
    return qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QTextEdit*>(w) ||
           qobject_cast<QPlainTextEdit*>(w);
}

} // namespace

// Builds each window in turn, sends Alt with three letters to each enabled box in it, and compares
// what the box shows before and after. Changes are gathered in a list, so one run names every box
// that took a letter rather than stopping at the first.
TEST(MenuKeys, AltWithALetterTypesNothingInAnyBoxOfAnyWindow)
{
    // Declared before any window is loaded, so it is destroyed only after the unloadAll at the end
    // of the test.
    testsupport::TestDatabase db;
    testsupport::TempDir folder;
    modules::installModules();
    shell::setProgramFolder(folder.path());
    // The program's end becomes an empty function, so a window that calls for it leaves the test
    // process running.
    shell::setProgramEnd([] {});
    testsupport::logInWithEveryRight();

    // Forms keeps the window and hands out a reference, so nothing here deletes it; unloadAll does
    // the clearing up.
    auto& main = Forms::load<shell::FenetrePrincipale1>();
    main.show();
    // Both lists are opened before the loop starts, because findChildren sees only the widgets
    // that exist when it is called. Each list gets its display mode first.
    main.SetModeAffichage(1);
    main.AfficheFenetreUsagers();
    main.SetModeAffichage(4);
    main.AfficheFenetreReservations();
    using Make = std::function<QWidget*()>;
    // The list holds functions, not windows: apart from the main window, each one is loaded when
    // the loop reaches it. The return type is written out so that every lambda yields a plain
    // QWidget pointer. A new window has to be added here to be covered.
    const QList<Make> windows = {
        [&]() -> QWidget* { return &main; },
        [] { return &Forms::load<users::FenAddUsager>(); },
        [] { return &Forms::load<reservation_entry::FenAddReserv>(); },
        [] { return &Forms::load<user_maintenance::FenModiUsager>(); },
        [] { return &Forms::load<user_maintenance::FenDemenagement>(); },
        [] { return &Forms::load<user_maintenance::FenAddTelephone>(); },
        [] { return &Forms::load<user_maintenance::FenReservationAddAdresse>(); },
        [] { return &Forms::load<user_maintenance::FenTelephones>(); },
        [] { return &Forms::load<user_maintenance::FenUsagersFermeture>(); },
        [] { return &Forms::load<user_maintenance::FenEpurationUsagers>(); },
        [] { return &Forms::load<withdrawals::FenRetrait>(); },
        [] { return &Forms::load<withdrawals::FenModiReserv>(); },
        [] { return &Forms::load<trips::FenRepartition>(); },
        [] { return &Forms::load<trips::FenMAJStat>(); },
        [] { return &Forms::load<trips::FenStatsCompl>(); },
        [] { return &Forms::load<printing::FenImprimer>(); },
        [] { return &Forms::load<options::FenOptions>(); },
        [] { return &Forms::load<options::FenImporter>(); },
        [] { return &Forms::load<options::FenSpecial>(); },
        [] { return &Forms::load<search::FenFiltres>(); },
        [] { return &Forms::load<search::FenTri>(); },
        [] { return &Forms::load<services::FenSelectDate>(); },
        [] { return &Forms::load<shell::fenLogin>(); },
        [] { return &Forms::load<reference_tables::FenAddCourse>(); },
        [] { return &Forms::load<reference_tables::FenAddJours>(); },
        [] { return &Forms::load<reference_tables::FenAddRoute>(); },
        [] { return &Forms::load<reference_tables::FenAddSecteur>(); },
        [] { return &Forms::load<reference_tables::FenUsagersAddEtabl>(); },
        [] { return &Forms::load<reference_tables::FenUsagersAddJour>(); },
        [] { return &Forms::load<reference_tables::FenUsagersAddMuni>(); },
        [] { return &Forms::load<reference_tables::FenUsagersAddOp>(); },
        [] { return &Forms::load<reference_tables::FenAddImposs>(); },
        [] { return &Forms::load<reference_tables::FenUsagersAddApp>(); },
        [] { return &Forms::load<reference_tables::FenUsagersAddDefi>(); },
        [] { return &Forms::load<reference_tables::FenUsagersAddMotif>(); },
        [] { return &Forms::load<reference_tables::FenUsagersAddPaie>(); },
        [] { return &Forms::load<reference_tables::FenUsagersAddTransport>(); },
    };
    // Windows made without their openers may report that their load failed: only their boxes count here.
    testsupport::prompts().onUnexpected = [](const QString&) {};
    // One entry for each box that changed, as "window.box: what it shows now".
    QStringList typed;
    int boxes = 0;
    for (const Make& make : windows) {
        // The keys go to each box straight, shown or not: a window that is not active
        // presses none of its buttons by their access keys.
        QWidget* window = make();
        // The search goes down through frames and pages at every depth, so boxes on a page that is
        // not in front are tried too.
        for (QWidget* box : window->findChildren<QWidget*>()) {
            // A disabled widget ignores keys, so counting it would raise the total without testing
            // anything.
            if (!takesText(box) || !box->isEnabled()) continue;
            ++boxes;
            // Read just before the keys, so that whatever the window filled in while loading is
            // not taken for typed text.
            const QString before = shown(box);
            // Letters of no access key of the menu bar, as "Fichier" and "Fenêtres" have none.
            for (Qt::Key letter : {Qt::Key_E, Qt::Key_F, Qt::Key_Z}) QTest::keyClick(box, letter, Qt::AltModifier);
            if (shown(box) != before)
                typed << window->objectName() + u'.' + box->objectName() + QStringLiteral(": ") + shown(box);
        }
    }
    // Guards against passing on nothing: if the windows came up without their boxes, or takesText
    // refused them, the list of changes would be empty too. Exactly 100 boxes still fails; 101 is
    // the least that passes.
    EXPECT_GT(boxes, 100);
    EXPECT_TRUE(typed.isEmpty()) << typed.join(u'\n').toStdString();
    // The windows go while the database and the folder still exist, since both are locals
    // destroyed on return.
    Forms::unloadAll();
}
