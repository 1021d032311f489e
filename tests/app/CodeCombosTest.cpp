#include "support/TestDatabase.h"

#include "app/Modules.h"
#include "data/Catalogue.h"
#include "dispatch/BoardDispatch.h"
#include "dispatch/FenRCS.h"
#include "platform/controls/CodeComboBox.h"
#include "platform/grid/DataGrid.h"
#include "printing/FenImprimer.h"
#include "reference_tables/FenAddCourse.h"
#include "reference_tables/FenAddRoute.h"
#include "reservation_entry/FenAddReserv.h"
#include "search/FenFiltres.h"
#include "search/FenTri.h"
#include "services/CurrentOperator.h"
#include "services/EditorMode.h"
#include "trips/FenRepartition.h"
#include "trips/FenStatsCompl.h"
#include "user_maintenance/FenDemenagement.h"
#include "user_maintenance/FenModiUsager.h"
#include "user_maintenance/FenReservationAddAdresse.h"
#include "user_maintenance/FenUsagersFermeture.h"
#include "users/FenAddUsager.h"
#include "withdrawals/FenModiReserv.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>
#include <vector>

namespace {

class CodeCombosOfEveryWindow : public testsupport::Test {
protected:
    testsupport::TestDatabase db;

    void SetUp() override
    {
        modules::installModules();
        db.exec(data::demoSql());
        services::CurrentOperator op;
        op.CodeOp = QStringLiteral("OP1");
        services::setCurrentOperator(op);
    }
};

// Shows the page (of a tab or a stacked widget) the control lies on and enables
// what holds it, as the operator's way through the window does.
void reach(QWidget* control)
{
    for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
        w->setEnabled(true);
        w->setVisible(true);
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget())) stack->setCurrentWidget(w);
    }
}

// Closes the lists that combo entries dropped down: an open list takes the keys.
// An entry sends its keys from a handler that lets events run, so the list of a
// combo given the focus comes a few passes of the event loop later.
void closeLists()
{
    for (int pass = 0; pass < 4; ++pass) {
        QCoreApplication::processEvents();
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }
}

// Gives the combo the focus as a click in its box does, with no list left open
// over it; false when it takes no focus.
// The window the keyboard is in, once the window system names one (a moment while a
// list opens or a window is activated, under a window manager).
QWindow* keyboardWindow()
{
    (void)QTest::qWaitFor([] { return QGuiApplication::focusWindow() != nullptr; }, 20000);
    return QGuiApplication::focusWindow();
}

bool clickInto(controls::CodeComboBox* combo)
{
    reach(combo);
    closeLists();
    combo->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    return combo->hasFocus();
}

// The windows that hold code combos, each made afresh.
std::vector<std::function<QWidget*()>> windowsWithCodeCombos(grid::DataGrid& boardGrid)
{
    return {
        [] { return new users::FenAddUsager; },
        [] { return new user_maintenance::FenModiUsager; },
        [] { return new user_maintenance::FenDemenagement; },
        [] { return new user_maintenance::FenReservationAddAdresse; },
        [] { return new user_maintenance::FenUsagersFermeture; },
        [] { return new trips::FenRepartition; },
        [] {
            testsupport::prompts().answer(ui::Answer::Ok, "Aucun transport effectué pour cette date.");
            return new trips::FenStatsCompl;
        },
        [&boardGrid] { return new dispatch::FenRCS(dispatch::BoardDispatch::of(boardGrid)); },
        [] { return new withdrawals::FenModiReserv; },
        [] { return new reservation_entry::FenAddReserv; },
        [] { return new reference_tables::FenAddRoute; },
        [] { return new reference_tables::FenAddCourse; },
        [] { return new search::FenTri; },
        [] { return new search::FenFiltres; },
        [] { return new printing::FenImprimer; },
    };
}

} // namespace

// Letters typed after the chosen entry of any code combo leave its code, and
// leaving the combo shows that entry again: no window stores a code the
// operator never cleared as empty. Lists that follow another choice (a user's
// addresses, a view's fields) are empty here and left out.
TEST_F(CodeCombosOfEveryWindow, TextNamingNoEntryIsPutBackToTheEntryHeld)
{
    grid::DataGrid boardGrid;
    for (const auto& make : windowsWithCodeCombos(boardGrid)) {
        services::ModeCreation = true;   // the editors a combo opens start on a new row
        services::TypeAdresseAjout = QStringLiteral("A");
        std::unique_ptr<QWidget> window(make());
        auto* elsewhere = new QLineEdit(window.get());   // another control to leave for
        window->show();
        QApplication::setActiveWindow(window.get());
        closeLists();   // the window's first activation has run
        for (controls::CodeComboBox* combo : window->findChildren<controls::CodeComboBox*>()) {
            if (!combo->isEditable() || combo->isLocked()) continue;
            SCOPED_TRACE((window->objectName() + "." + combo->objectName()).toStdString());
            if (combo->count() == 0) continue;   // a list that follows another choice (the runs of a route)
            const QString code = combo->model()->index(0, combo->boundColumn()).data().toString();
            combo->setBoundText(code);
            const QString entry = combo->text();
            ASSERT_FALSE(entry.isEmpty());
            // A click in the box: the list stays closed, the letters go after the entry.
            if (!clickInto(combo)) {
                ADD_FAILURE() << "the combo takes no focus";
                continue;
            }
            combo->lineEdit()->end(false);
            QTest::keyClicks(combo, "QZ");
            EXPECT_EQ(combo->text().toStdString(), (entry + "QZ").toStdString());
            EXPECT_EQ(combo->boundText().toStdString(), code.toStdString()) << "held while the letters name no entry";
            elsewhere->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            EXPECT_EQ(combo->text().toStdString(), entry.toStdString());
            EXPECT_EQ(combo->boundText().toStdString(), code.toStdString());
        }
    }
}

// Esc in a code combo cancels its window, as the window's cancel button does,
// with the list that keyboard entry drops still open: every combo of every
// window, each in a window made afresh. The combos that the entry routines do
// not wire only close their list.
TEST_F(CodeCombosOfEveryWindow, EscInAnOpenListCancelsTheWindow)
{
    const QStringList unwired = {"FenModiUsager.UsagersModiChampAppareils", "FenModiReserv.cmbJourSemaine"};
    grid::DataGrid boardGrid;
    for (const auto& make : windowsWithCodeCombos(boardGrid)) {
        for (int index = 0;; ++index) {
            services::ModeCreation = true;
            services::TypeAdresseAjout = QStringLiteral("A");
            std::unique_ptr<QWidget> window(make());
            SCOPED_TRACE(window->objectName().toStdString());
            const QList<controls::CodeComboBox*> combos = window->findChildren<controls::CodeComboBox*>();
            if (index >= combos.size()) break;
            controls::CodeComboBox* combo = combos[index];
            if (combo->isLocked() || combo->count() == 0) continue;
            SCOPED_TRACE(combo->objectName().toStdString());
            window->show();
            QCoreApplication::processEvents();
            if (!window->isVisible()) break;   // it closed itself on loading (no trips made that day)
            window->activateWindow();
            QApplication::setActiveWindow(window.get());
            // A loaded machine's window manager takes its time to hand over the keyboard.
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 20000));
            if (!clickInto(combo)) {
                ADD_FAILURE() << "the combo takes no focus";
                continue;
            }
            // The entry routine may have dropped the list itself on the focus: Alt+Down then would close it.
            if (!combo->view()->isVisible()) QTest::keyClick(keyboardWindow(), Qt::Key_Down, Qt::AltModifier);
            if (!QTest::qWaitFor([&] { return combo->view()->isVisible(); }, 20000)) {
                ADD_FAILURE() << "Alt+Down drops no list";
                continue;
            }
            QTest::keyClick(keyboardWindow(), Qt::Key_Escape);
            QCoreApplication::processEvents();
            if (unwired.contains(window->objectName() + "." + combo->objectName())) {
                EXPECT_TRUE(window->isVisible()) << "Esc in an unwired combo closed the window";
                EXPECT_FALSE(combo->view()->isVisible());
            } else {
                EXPECT_FALSE(window->isVisible()) << "Esc in the list left the window open";
            }
            closeLists();
        }
    }
}

TEST(CodeCombosOfEveryWindowUnderX, EscInAnOpenListCancelsTheWindow)
{
    testsupport::expectPassesUnderX("CodeCombosOfEveryWindow.EscInAnOpenListCancelsTheWindow");
}
