#pragma once
// The reservation window's tests: the family world (user 00001 with a home
// address and a public address), a stand-in board (a window named
// "FenReservation" with its grid and date picker, and the board's members the
// window reads: its view, from the command its grid shows, and its date),
// the logged-in operator, a fixed clock, and the window driven while it is
// shown modally.

#include "platform/controls/DatePicker.h"
#include "platform/db/Clock.h"
#include "platform/grid/DataGrid.h"
#include "reservation_entry/FenAddReserv.h"
#include "services/CallOuts.h"
#include "services/CurrentOperator.h"
#include "services/Forms.h"
#include "support/FamilyWorld.h"
#include "support/StandInBoard.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace fixture {


class Window : public testsupport::Test, public families::World {
protected:
    using FenAddReserv = reservation_entry::FenAddReserv;

    Window()
    {
        // Wednesday 1 May 2024: tomorrow is a Thursday.
        db::Clock::set(QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
        board = new testsupport::StandInBoard;
        services::Forms::adopt(board);
        services::CurrentOperator op;
        op.CodeOp = QStringLiteral("OPR");
        for (int i = 0; i < services::kRightCount; ++i) op.rights[size_t(i)] = true;
        services::setCurrentOperator(op);
        user({{"TypeAdmission", "AS"}, {"Accompagnement", "F"}});
    }
    ~Window() override
    {
        services::Forms::unloadAll();
        db::Clock::reset();
    }

    // Changes user 00001 as its file window would, the lists following.
    void user(const QVariantMap& values)
    {
        setUser(values);
        auto& users = catalogue().Recordsets(QStringLiteral("QueryUsagers"));
        if (users.isOpen()) users.requery();
    }
    data::VelmoranData& catalogue() { return families::World::data(); }
    // The board shows a view's command, on its first row.
    void showView(const char* command) { board->grid->setDataMember(QString::fromUtf8(command)); }

    // Runs an entry point; `drive` gets the window once it is shown and set up.
    // Returns whether the window was shown. The window is closed if left open.
    bool open(const std::function<void()>& entry, const std::function<void(FenAddReserv&)>& drive)
    {
        bool shown = false;
        testsupport::prompts().dialog(QStringLiteral("FenAddReserv"), [&](QDialog& d) {
            shown = true;
            d.activateWindow();
            QApplication::setActiveWindow(&d);
            QCoreApplication::processEvents();
            drive(static_cast<FenAddReserv&>(d));
            if (d.isVisible()) d.reject();
        });
        entry();
        if (!shown) testsupport::prompts().clear();
        return shown;
    }
    bool create(int selMode, const std::function<void(FenAddReserv&)>& drive)
    {
        return open([&] { FenAddReserv::CreerReservation(selMode); }, drive);
    }

    // Step 1 for user 00001, then steps 2 and 3.
    void pickUser(FenAddReserv& w, const QString& matricule = QStringLiteral("00001"))
    {
        w.CCreer1Matricule->setText(matricule);
        w.BCreer1OK->click();
        QCoreApplication::processEvents();
    }

    testsupport::StandInBoard* board = nullptr;
};

// Gives the focus as the keyboard or the mouse would, and lets the sent keys run.
inline void enter(QWidget* w, Qt::FocusReason reason = Qt::MouseFocusReason)
{
    w->setFocus(reason);
    QCoreApplication::processEvents();
}
// A key into the focused widget, then the keys it sent.
inline void press(Qt::Key key, Qt::KeyboardModifiers mods = {})
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, mods);
    QCoreApplication::processEvents();
}

} // namespace fixture
