/*
 * Deletes rows of a grid's list through EffacerEnregistrement and checks both the table and the
 * row the list ends on. A test binds the grid with list(), places the current row or adds
 * bookmarks to the selection, prepares the answers to the coming dialogs, then makes the call. The
 * grid and the test work on the same recordset, so a find or a move made here decides which row is
 * deleted. The result is true even after a No, a refusal or a failure, and false for an empty
 * list, so the tests read the table to learn what was really deleted.
 */
#include "support/TestDatabase.h"

#include "platform/grid/DataGrid.h"
#include "services/EffacerEnregistrement.h"
#include "services/FenErreur.h"

#include <QLabel>
#include <QPushButton>

using services::EffacerEnregistrement;
using testsupport::prompts;
using ui::Answer;

namespace {

class GenericDelete : public testsupport::Test {
protected:
    void SetUp() override
    {
        // The codes sort as BOI, D'A, LAV, MTL, which fixes the neighbours of each row. The first
        // two holidays, 5 March and 3 May, turn into each other when day and month are swapped.
        db.exec(R"(INSERT INTO "Municipalités" ("CodeMunicipal", "Municipalité") VALUES
                   ('BOI', 'Boisbriand'), ('D''A', 'D''Arcy'), ('LAV', 'Laval'), ('MTL', 'Montréal');
                   INSERT INTO "Routes" ("NuméroRoute") VALUES ('01'), ('02');
                   INSERT INTO "Courses" ("CodeRoute", "CodeCourse") VALUES
                   ('01', '1'), ('01', '2'), ('01', '3'), ('02', '1'), ('02', '2');
                   INSERT INTO "JoursFériés" ("JournéeFériée") VALUES ('2003-03-05'), ('2003-05-03'), ('2003-12-25');)");
    }
    // Binds the grid to the command and returns that command's recordset by reference, so moving
    // it moves the row the delete will act on.
    db::Recordset& list(const QString& command)
    {
        grille.setDataMember(command);
        return db.data().Recordsets(command);
    }
    // The table name goes into the SQL as it is, so callers pass it already quoted.
    db::Value count(const QString& table) { return db.scalar("SELECT count(*) FROM " + table); }
    // Reads the first column only. The query needs an ORDER BY, as the results are compared as
    // ordered lists.
    QStringList remaining(const QString& sql)
    {
        QStringList out;
        auto rs = db.connection().query(sql);
        for (const auto& r : rs->getRows()) out << r[0].toText();
        return out;
    }
    // The notice of a row still in use, answered with its one button.
    void expectInUseNotice(QString* shown)
    {
        // Serves a single dialog, so it is called again before each refusal. The text is written
        // through the pointer while the dialog is open, so the caller's string must live until the
        // delete returns.
        prompts().dialog("FenErreur", [shown](QDialog& d) {
            auto& f = static_cast<services::FenErreur&>(d);
            *shown = f.txtNomErreur->text() + " / " + f.txtDescriptionErreur->text();
            f.btnOK->click();
        });
    }

    // Declared before the grid so that it is destroyed after it: members go in reverse order.
    testsupport::TestDatabase db;
    grid::DataGrid grille;
};

const char* kMunicipalities = R"(SELECT "CodeMunicipal" FROM "Municipalités" ORDER BY 1)";

} // namespace

TEST_F(GenericDelete, CurrentRowAfterYes)
{
    auto& rs = list("QueryMunicipalité");
    // The apostrophe is doubled inside the filter's literal, so this finds the code D'A.
    ASSERT_TRUE(rs.find("CodeMunicipal = 'D''A'"));
    prompts().answer(Answer::Yes, "Êtes-vous certain de vouloir effacer cet enregistrement?");
    EXPECT_TRUE(EffacerEnregistrement(grille, "QueryMunicipalité", "Municipalités", "CodeMunicipal", 3));
    EXPECT_EQ(remaining(kMunicipalities), QStringList({"BOI", "LAV", "MTL"})) << "the apostrophe is a value, not SQL";
    EXPECT_EQ(rs.value("CodeMunicipal").toText(), "LAV") << "on the next row";
    EXPECT_EQ(prompts().asked().at(0).title, "Confirmation");
}

TEST_F(GenericDelete, NoDeletesNothing)
{
    list("QueryMunicipalité");
    prompts().answer(Answer::No);
    // The result is true although nothing was deleted; only the count below tells the two cases
    // apart.
    EXPECT_TRUE(EffacerEnregistrement(grille, "QueryMunicipalité", "Municipalités", "CodeMunicipal", 3));
    EXPECT_EQ(count("\"Municipalités\"").toLong(), 4);
}

TEST_F(GenericDelete, EmptyListAsksNothing)
{
    db.exec(R"(DELETE FROM "Municipalités")");
    list("QueryMunicipalité");
    // No answer is prepared, because an empty list must return before the confirmation.
    EXPECT_FALSE(EffacerEnregistrement(grille, "QueryMunicipalité", "Municipalités", "CodeMunicipal", 3));
    EXPECT_TRUE(prompts().asked().isEmpty());
}

TEST_F(GenericDelete, SelectedRowsOfATwoKeyList)
{
    auto& rs = list("QueryCourses");
    // The rows are 01-1, 01-2, 01-3, 02-1, 02-2, numbered from 0. Selecting 3, 1 and 2 therefore
    // marks 02-1, 01-2 and 01-3.
    ASSERT_EQ(rs.recordCount(), 5);
    // Selected out of order: the current row (01-1) is not among them.
    for (int row : {3, 1, 0 + 2}) grille.selBookmarks().add(rs.bookmarkAt(row));
    // Puts the current row on 01-1, outside the selection. It must survive: when rows are
    // selected, the current row is not deleted.
    rs.moveFirst();
    prompts().answer(Answer::Yes, "Êtes-vous certain de vouloir effacer tous ces enregistrements?");
    EXPECT_TRUE(EffacerEnregistrement(grille, "QueryCourses", "Courses", "CodeRoute", 3, "CodeCourse"));
    // A delete that compared only the route would also take 01-1 and 02-2, and one that compared
    // only the run would take rows of the other route.
    EXPECT_EQ(remaining(R"(SELECT "CodeRoute" || '-' || "CodeCourse" FROM "Courses" ORDER BY 1)"),
              QStringList({"01-1", "02-2"}));
    EXPECT_EQ(rs.value("CodeRoute").toText() + rs.value("CodeCourse").toText(), "022")
        << "after the last selected row (02-1), the next row still there";
}

TEST_F(GenericDelete, AfterTheLastRowTheNewLastRow)
{
    auto& rs = list("QueryMunicipalité");
    // MTL has no next row, so the list must fall back to LAV, the last row left.
    rs.moveLast();
    prompts().answer(Answer::Yes);
    EXPECT_TRUE(EffacerEnregistrement(grille, "QueryMunicipalité", "Municipalités", "CodeMunicipal", 3));
    EXPECT_EQ(rs.value("CodeMunicipal").toText(), "LAV");
}

TEST_F(GenericDelete, HolidayByItsDate)
{
    auto& rs = list("QueryJoursFeries");
    // The literal is read day first, as 5 March. Read month first it would find 3 May, also a row
    // here, and the wrong holiday would go.
    ASSERT_TRUE(rs.find("JournéeFériée = #05-03-2003#"));
    prompts().answer(Answer::Yes);
    EXPECT_TRUE(EffacerEnregistrement(grille, "QueryJoursFeries", "JoursFériés", "JournéeFériée", 1));
    EXPECT_EQ(remaining(R"(SELECT "JournéeFériée" FROM "JoursFériés" ORDER BY 1)"),
              QStringList({"2003-05-03", "2003-12-25"}));
}

TEST_F(GenericDelete, ARowStillInUseIsKept)
{
    // The user holds the code in lower case while the list has LAV, so the refusal shows that case
    // does not matter when looking for uses.
    db.exec(R"(INSERT INTO "Usagers" ("Matricule", "Municipalite") VALUES ('000001', 'lav'))");
    auto& rs = list("QueryMunicipalité");

    // The current row alone.
    ASSERT_TRUE(rs.find("CodeMunicipal = 'LAV'"));
    QString notice;
    prompts().answer(Answer::Yes);
    expectInUseNotice(&notice);
    EXPECT_TRUE(EffacerEnregistrement(grille, "QueryMunicipalité", "Municipalités", "CodeMunicipal", 3));
    EXPECT_EQ(notice, "Retrait impossible. / Cet enregistrement est utilisé par une autre table.");
    EXPECT_EQ(count("\"Municipalités\"").toLong(), 4);

    // Among selected rows: none of them go.
    grille.selBookmarks().add(rs.bookmarkAt(0));
    // Row 0 is BOI, which nothing uses, and row 2 is LAV. The count stays at 4, so one row in use
    // also keeps the free one.
    grille.selBookmarks().add(rs.bookmarkAt(2));
    prompts().answer(Answer::Yes);
    expectInUseNotice(&notice);
    EXPECT_TRUE(EffacerEnregistrement(grille, "QueryMunicipalité", "Municipalités", "CodeMunicipal", 3));
    EXPECT_EQ(count("\"Municipalités\"").toLong(), 4);

    // A run used by a reservation: both keys are compared.
    db.exec(R"(INSERT INTO "ReservationsUsagersRéguliers" ("NoReservationReg", "Route", "Course") VALUES (1, '02', '1'))");
    auto& runs = list("QueryCourses");
    // The find names only the route and stops at its first run, 02-1, which is the one the
    // reservation uses.
    ASSERT_TRUE(runs.find("CodeRoute = '02'"));
    prompts().answer(Answer::Yes);
    expectInUseNotice(&notice);
    EXPECT_TRUE(EffacerEnregistrement(grille, "QueryCourses", "Courses", "CodeRoute", 3, "CodeCourse"));
    EXPECT_EQ(count("\"Courses\"").toLong(), 5);
}

TEST_F(GenericDelete, AForeignKeyRefusalGivesTheSameNotice)
{
    // The test creates this table itself, so the refusal has to come from the database's foreign
    // key and not from a list of known uses. SQLite applies the reference only when foreign keys
    // are enabled on the connection.
    db.exec(R"(CREATE TABLE "Gardes" ("Code" TEXT REFERENCES "Municipalités" ("CodeMunicipal"));
               INSERT INTO "Gardes" VALUES ('MTL');)");
    auto& rs = list("QueryMunicipalité");
    // MTL, the referenced code, is the last row.
    rs.moveLast();
    QString notice;
    prompts().answer(Answer::Yes);
    expectInUseNotice(&notice);
    EXPECT_TRUE(EffacerEnregistrement(grille, "QueryMunicipalité", "Municipalités", "CodeMunicipal", 3));
    EXPECT_TRUE(notice.startsWith("Retrait impossible."));
    EXPECT_EQ(count("\"Municipalités\"").toLong(), 4);
}

TEST_F(GenericDelete, AFailureIsReportedAndWritesNothing)
{
    list("QueryMunicipalité");
    prompts().answer(Answer::Yes);
    QString title;
    prompts().dialog("FenErreur", [&](QDialog& d) {
        auto& f = static_cast<services::FenErreur&>(d);
        title = f.txtNomErreur->text();
        f.btnOK->click();   // "Continuer"
    });
    // The list is valid and only the table to delete from does not exist, so the confirmation is
    // reached and the failure comes from the delete statement itself.
    EXPECT_TRUE(EffacerEnregistrement(grille, "QueryMunicipalité", "PasDeTable", "CodeMunicipal", 3));
    EXPECT_EQ(title, "Erreur lors du retrait d'un enregistrement");
    EXPECT_EQ(count("\"Municipalités\"").toLong(), 4);
}

TEST_F(GenericDelete, ManySelectedRowsGoTogether)
{
    // Adds 1500 distinct codes of a letter and two digits, from A01 for 1 to P00 for 1500, which
    // cannot clash with the four already there. The list then has 1504 rows. One statement with a
    // chain of 1504 OR conditions would pass SQLite's default expression depth limit of 1000.
    db.exec(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500)
               INSERT INTO "Municipalités" ("CodeMunicipal") SELECT char(65 + i / 100) || printf('%02d', i % 100) FROM n)");
    auto& rs = list("QueryMunicipalité");
    for (int row = 0; row < rs.recordCount(); ++row) grille.selBookmarks().add(rs.bookmarkAt(row));
    prompts().answer(Answer::Yes);
    EXPECT_TRUE(EffacerEnregistrement(grille, "QueryMunicipalité", "Municipalités", "CodeMunicipal", 3));
    EXPECT_EQ(count("\"Municipalités\"").toLong(), 0);
}
