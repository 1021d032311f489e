/*
 * Hooks the dispatch module into the board and gives tests short ways to choose rows and read back
 * what was written. A test adds its reservations, opens a view with board(), marks rows with
 * select() and acts through dispatcher(). rows(), row() and select() work on the recordset of the
 * view shown, so they come after board() and follow a change of view. stored() reads the table
 * itself and so sees writes the view has not loaded.
 */
#pragma once
// The board's fixture with the dispatch module installed, on the family world
// plus three routes (one hidden) with runs. Views: 4 regular reservations, 8 the dispatch
// of Wednesday 4 December 2002.

#include "../board/BoardFixture.h"
#include "dispatch/BoardDispatch.h"
#include "dispatch/Install.h"
#include "platform/db/Recordset.h"
#include "services/RequeryFlags.h"

#include <gtest/gtest.h>

namespace dispatchtest {

using board::FenReservation;
using services::Forms;
using services::listState;
using testsupport::prompts;

class DispatchTest : public boardtest::BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        dispatch::installDispatch();
        // Without a WHERE this names and shows all the routes the base world holds, so it has to
        // come before 02 and 03, which bring their own values.
        world.exec(R"(UPDATE "Routes" SET "NomRoute" = 'Centre', "Affiche" = 1)");
        world.insert("Routes", {{"NuméroRoute", "02"}, {"NomRoute", "Nord"}, {"Affiche", 1}});
        world.insert("Routes", {{"NuméroRoute", "03"}, {"NomRoute", "Caché"}, {"Affiche", 0}});
        for (auto [route, run, text] : {std::tuple{"01", "A01", "Matin"}, {"01", "A02", "Midi"}, {"02", "B01", "Matin"},
                                        {"03", "C01", "Soir"}})
            world.insert("Courses", {{"CodeRoute", route}, {"CodeCourse", run}, {"DescriptionCourse", text}, {"Affiche", 1}});
    }
    void TearDown() override
    {
        // The flags are shared through the services namespace and would otherwise carry over into
        // the next test.
        services::clearRequeryFlags();
        BoardTest::TearDown();
    }
    void setRights(bool all)
    {
        services::CurrentOperator op;
        op.CodeOp = QStringLiteral("OP1");
        for (auto& r : op.rights) r = all;
        services::setCurrentOperator(op);
    }

    dispatch::BoardDispatch& dispatcher() { return dispatch::BoardDispatch::of(*board().GrilleVisuaRep); }
    db::Recordset& rows() { return *board().GrilleVisuaRep->recordset(); }

    // The bookmark of the view's row of that reservation number (and kind, in view 8).
    db::Bookmark row(int number, const char* kind = nullptr)
    {
        db::Recordset& rs = rows();
        QString criterion = QString("NoReservationReg = %1").arg(number);
        if (kind) criterion += QString(" And TypeUsager = '%1'").arg(QString::fromUtf8(kind));
        // The search starts at the first row, so the current position cannot hide a match, and a
        // hit becomes the current row. Without a match the bookmark is null.
        if (!rs.find(criterion, 0, true, rs.bookmarkAt(0))) return {};
        return rs.bookmark();
    }
    void select(std::initializer_list<int> numbers)
    {
        grid::DataGrid& g = *board().GrilleVisuaRep;
        g.selBookmarks().clear();
        for (int n : numbers) g.selBookmarks().add(row(n));
    }
    QVariant stored(const char* column, int number, const char* table = "ReservationsUsagersRéguliers",
                    const char* key = "NoReservationReg")
    {
        return world.select(QString("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = ?").arg(column, table, key), {number})
            .at(0, column);
    }
};

} // namespace dispatchtest
