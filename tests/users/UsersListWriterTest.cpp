// The users list's writes without the window: deletions of admission
// modifications and moves, reactivation of files, each in one transaction.
#include "users/UsersListWriter.h"

#include "data/VelmoranData.h"
#include "platform/db/Recordset.h"
#include "support/TestDatabase.h"
#include "support/TestSupport.h"

using users::UsersListWriter;
using db::Value;

namespace {

// Three users to start from: 00001 is open with modification 13 in force, while 00002 and 00003
// are closed with a closing code and date. Modification 13 itself is inserted by the test that
// needs it.
class ListWrites : public testsupport::Test {
protected:
    ListWrites()
    {
        db.exec(R"(INSERT INTO "Usagers" ("Matricule", "Nom", "EtatDossier", "CodeFermeture", "DateFermeture", "NoModiActive")
                   VALUES ('00001', 'Roy', 'A', NULL, NULL, 13), ('00002', 'Tremblay', 'F', 'DEC', '2009-05-01', NULL),
                          ('00003', 'Gagnon', 'F', 'DEC', '2009-06-01', NULL))");
    }
    QVariantList remaining(const char* table, const char* key)
    {
        // Sorted by the key, so a test can compare the list directly whatever order the rows were
        // written in.
        return db.select(QStringLiteral("SELECT \"%1\" AS k FROM \"%2\" ORDER BY 1").arg(key, table)).column("k");
    }
    UsersListWriter writer() { return UsersListWriter(db.data()); }
    testsupport::TestDatabase db;
};

} // namespace

// In turn until one is in effect: taken effect by today, or a file's admission in force.
TEST_F(ListWrites, AdmissionModificationsGoInTurnUntilOneIsInEffect)
{
    // Against 15 March 2010, numbers 10 and 12 are still to come, 11 starts that very day, 13 is
    // to come but is already 00001's NoModiActive, and 14 is past but belongs to no file.
    db.exec(R"(INSERT INTO "ModificationsAdmissions" ("NoModi", "Matricule", "DateEntreeEnVigueur") VALUES
               (10, '00002', '2010-04-01'), (11, '00002', '2010-03-15'), (12, '00003', '2010-05-01'),
               (13, '00001', '2010-06-01'), (14, NULL, '2009-01-01'))");
    const QDate today(2010, 3, 15);
    struct Case { QList<Value> numbers; int deleted; bool refused; QVariantList left; };
    // The cases run on the same table one after the other, so each starts from what the previous
    // one left. In the first, 99 does not exist and is passed over uncounted, 10 is deleted, 11 is
    // refused, and 12 is never reached.
    const Case cases[] = {
        {{Value(99), Value(10), Value(11), Value(12)}, 1, true, {11, 12, 13, 14}},   // 11 takes effect today
        {{Value(12), Value(13)}, 1, true, {11, 13, 14}},                             // 13 is 00001's in force
        {{Value(14)}, 1, false, {11, 13}},                                          // no file: no effect to keep
    };
    for (const Case& c : cases) {
        const auto e = writer().effaceModiAdmissions(c.numbers, today);
        EXPECT_EQ(e.effacees, c.deleted);
        EXPECT_EQ(e.refusee, c.refused);
        EXPECT_EQ(remaining("ModificationsAdmissions", "NoModi"), c.left);
    }
}

TEST_F(ListWrites, AFailureOnAnyRowWritesNothingAndTheTableIsReadAgain)
{
    // Each trigger refuses the second row of its call, so the first row has already been changed
    // when the failure comes and must be restored.
    db.exec(R"(INSERT INTO "Demenagements" ("NoDemenagement", "Matricule") VALUES (20, '00001'), (21, '00002');
               CREATE TRIGGER "NoDelete" BEFORE DELETE ON "Demenagements" WHEN old."NoDemenagement" = 21
               BEGIN SELECT RAISE(ABORT, 'refused'); END;
               CREATE TRIGGER "NoReopen" BEFORE UPDATE ON "Usagers" WHEN old."Matricule" = '00003'
               BEGIN SELECT RAISE(ABORT, 'refused'); END)");
    EXPECT_ANY_THROW(writer().effaceDemenagements({Value(20), Value(21)}));
    EXPECT_EQ(remaining("Demenagements", "NoDemenagement"), (QVariantList{20, 21}));
    // The recordset is left closed, so its next use reads the table again instead of showing rows
    // from before the failure.
    EXPECT_FALSE(db.data().Recordsets("DataDemenagement").isOpen());
    EXPECT_ANY_THROW(writer().reactiveDossiers({Value("00002"), Value("00003")}));
    // State, closing code and closing date in one text. The ifnull calls are needed because
    // joining a NULL in SQL makes the whole text NULL.
    const QString states = R"(SELECT "EtatDossier" || ifnull("CodeFermeture", '') || ifnull("DateFermeture", '') AS k
                              FROM "Usagers" WHERE "Matricule" LIKE '0000_' ORDER BY "Matricule")";
    EXPECT_EQ(db.select(states).column("k"), (QVariantList{"A", "FDEC2009-05-01", "FDEC2009-06-01"}));

    db.exec(R"(DROP TRIGGER "NoDelete"; DROP TRIGGER "NoReopen")");
    // The missing number 99 is passed over without a failure and is not counted.
    EXPECT_EQ(writer().effaceDemenagements({Value(21), Value(20), Value(99)}), 2);
    EXPECT_EQ(remaining("Demenagements", "NoDemenagement"), QVariantList{});
    EXPECT_EQ(writer().reactiveDossiers({Value("00002"), Value("00003")}), 2);
    // A bare "A" shows that reopening a file also clears its closing code and date.
    EXPECT_EQ(db.select(states).column("k"), (QVariantList{"A", "A", "A"}));
}
