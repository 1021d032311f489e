// The code rules of an admission modification and its write, without a window.
#include "platform/db/Recordset.h"
#include "support/TestDatabase.h"
#include "support/TestSupport.h"
#include "user_maintenance/AdmissionChangeWriter.h"
#include "user_maintenance/ReglesModiAdmission.h"

namespace {

using namespace user_maintenance;

// refusDecision returns the message to show, or an empty text when the reason and the decision may
// go together; the table checks just whether there is a message.
TEST(ModiAdmissionRules, ReasonAgainstDecision)
{
    struct Case { const char* raison; const char* decision; bool refusee; };
    // "DA" refuses B and H but accepts A, E and Z. An unknown reason, an empty reason or an empty
    // decision is not refused. Codes are compared with their case: "da" with B passes where "DA"
    // with B does not.
    const Case cases[] = {
        {"DA", "A", false}, {"DA", "E", false}, {"DA", "B", true},  {"DA", "H", true},  {"DA", "Z", false},
        {"PA", "A", false}, {"PA", "E", true},  {"STA", "A", true}, {"BUR", "E", true}, {"STA", "B", false},
        {"COM", "E", true}, {"DEM", "E", true}, {"USA", "E", true}, {"USA", "A", false}, {"XX", "E", false},
        {"", "B", false},   {"DA", "", false},  {"da", "B", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!refusDecision(c.raison, c.decision).isEmpty(), c.refusee) << c.raison << '/' << c.decision;
    EXPECT_EQ(refusDecision("PA", "C"), "La décision d'une préadmission se doit d'être une Admission.");
}

TEST(ModiAdmissionRules, WhatEachTypeAndEscortRequire)
{
    // The match is on the whole code with its case: "na" and "NAX" are both turned down on the
    // next line.
    for (const char* t : {"NA", "DA", "VIS", "TA"}) EXPECT_TRUE(typeSansDetail(t)) << t;
    for (const char* t : {"na", "AS", "NAX", ""}) EXPECT_FALSE(typeSansDetail(t)) << t;
    EXPECT_TRUE(typeSaisonnier("AS&E"));
    EXPECT_TRUE(typeDeplacements("AD&E"));
    EXPECT_TRUE(typeFinAdmission("AP18"));
    EXPECT_FALSE(typeFinAdmission("PA"));
    // Either argument can trigger the rule: the types AE, AD&E and AS&E on their own, or an escort
    // of RP or F&RP with some other type. RPX does not count as RP. The first entry names
    // std::pair and the following ones take their type from it.
    for (auto [t, a] : {std::pair{"AE", ""}, {"AD&E", ""}, {"AS&E", ""}, {"X", "RP"}, {"X", "F&RP"}})
        EXPECT_TRUE(regleEnfants(t, a)) << t << a;
    for (auto [t, a] : {std::pair{"AD", ""}, {"AS", "T"}, {"X", "RPX"}}) EXPECT_FALSE(regleEnfants(t, a)) << t << a;
    EXPECT_TRUE(accompagnementTemporaire("T"));
    EXPECT_FALSE(accompagnementTemporaire("t"));
}

// One user whose file holds a Communication value, for the writer to copy; the quote in O'1 tests
// how the matricule is passed to the database.
class ModiAdmissionWrite : public testsupport::Test {
protected:
    void SetUp() override
    {
        db.exec(R"(DELETE FROM "Usagers")");
        db.insert("Usagers", {{"Matricule", "O'1"}, {"Nom", "Roy"}, {"Communication", "Sourd"}});
    }
    testsupport::TestDatabase db;
};

TEST_F(ModiAdmissionWrite, ANewRowIsStampedAndCarriesTheFilesCommunication)
{
    AdmissionChangeWriter e(db.connection());
    // False with number 0 means a new row; its key is read from noModi() after the write.
    ModiAdmission m{false, 0, "O'1", "OP1", QDate(2010, 3, 15)};
    // The callback sets a single column. The user, operator, date and Communication checked below
    // are filled in by the writer itself.
    ASSERT_EQ(e.write(m, [](db::Recordset& rs) { rs.setValue("TypeAdmission", db::Value("AS")); }),
              AdmissionChangeWriter::Resultat::Enregistre);
    const auto r = db.select(R"(SELECT * FROM "ModificationsAdmissions" WHERE "NoModi" = ?)", {db::Value(e.noModi())});
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.at(0, "Matricule"), "O'1");
    EXPECT_EQ(r.at(0, "Operateur"), "OP1");
    EXPECT_EQ(r.at(0, "DateMAJ"), "2010-03-15");
    EXPECT_EQ(r.at(0, "TypeAdmission"), "AS");
    EXPECT_EQ(r.at(0, "Communication"), "Sourd");
}

TEST_F(ModiAdmissionWrite, ModifyUpdatesItsRowAndReportsOneThatVanished)
{
    db.insert("ModificationsAdmissions", {{"Matricule", "O'1"}, {"TypeAdmission", "NA"}, {"Autre", "garde"}});
    // The highest number is the row just inserted, which also means that no + 1 further down has
    // no row.
    const qint64 no = db.scalar(R"(SELECT max("NoModi") FROM "ModificationsAdmissions")").toLong();
    AdmissionChangeWriter e(db.connection());
    auto ecrit = [](db::Recordset& rs) { rs.setValue("TypeAdmission", db::Value("AD")); };
    EXPECT_EQ(e.write({true, no, "O'1", "OP2", QDate(2010, 3, 16)}, ecrit), AdmissionChangeWriter::Resultat::Enregistre);
    const auto r = db.select(R"(SELECT * FROM "ModificationsAdmissions")");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.at(0, "TypeAdmission"), "AD");
    EXPECT_EQ(r.at(0, "Autre"), "garde") << "a column not written keeps its value";
    EXPECT_EQ(r.at(0, "Operateur"), "OP2");
    // Modifying a missing row reports Introuvable and does not fall back on an insert: the count
    // is still 1.
    EXPECT_EQ(e.write({true, no + 1, "O'1", "OP2", QDate(2010, 3, 16)}, ecrit),
              AdmissionChangeWriter::Resultat::Introuvable);
    EXPECT_EQ(db.scalar(R"(SELECT count(*) FROM "ModificationsAdmissions")").toLong(), 1);
}

} // namespace
