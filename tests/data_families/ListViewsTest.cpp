// The list-view queries' derived columns and the field catalogue.
#include "support/FamilyWorld.h"

#include "platform/db/Clock.h"
#include "platform/db/PartRead.h"
#include "platform/db/RowStore.h"

#include <QDate>
#include <gtest/gtest.h>

using families::World;

namespace {

TEST(UserViews, DisplayedFileNumberSexAndAge)
{
    // The clock is fixed because ages depend on today. Going back 24100 days from 2026-12-27 gives
    // 1961-01-02, six days short of the 66th birthday. Dividing by 365 would give 66.03, so the
    // expected 65 catches an age worked out from a day count.
    db::Clock::set(QDateTime(QDate(2026, 12, 27), QTime(9, 0)));
    World w;
    const QString born = QDate(2026, 12, 27).addDays(-24100).toString("yyyy-MM-dd");   // 65 years and some days
    // No stored sex here: the seventh and eighth characters of NAM, 55, go with the expected
    // Femme. User 00002 has 01 there but a stored F, which wins; 00003 has 01 and an X, and reads
    // Homme.
    w.setUser({{"DateNaissance", born}, {"NAM", "TREM55551234"}, {"Prenom", QVariant()}});
    w.insert("Usagers", {{"Matricule", "00002"}, {"EtatDossier", "F"}, {"Sexe", "F"}, {"NAM", "ABCD01012345"},
                         {"Nom", "Roy"}, {"Prenom", "Luc"}});
    w.insert("Usagers", {{"Matricule", "00003"}, {"Sexe", "X"}, {"NAM", "ABCD55012345"}});
    w.insert("ModificationsAdmissions", {{"Matricule", "00001"}});
    w.insert("Demenagements", {{"Matricule", "00001"}, {"Municipalite", "LAV"}});

    // The text becomes a subquery, where a closing semicolon could not stand, so its last
    // character is cut. Wrapping it allows a filter and a fixed order without touching the
    // command.
    const auto users = w.select("SELECT * FROM (" + w.data().Commands("QueryUsagersPlus").text().chopped(1) +
                                ") WHERE \"Matricule\" LIKE '0000%' ORDER BY \"Matricule\"");
    ASSERT_EQ(users.count(), 3);
    // Brackets surround the file number of 00002, whose EtatDossier is F, and of 00003, which was
    // given none.
    EXPECT_EQ(users.column("MatriculeAffiche"), (QVariantList{"00001", "[00002]", "[00003]"}));
    EXPECT_EQ(users.column("Sexe"), (QVariantList{"Femme", "Femme", "Homme"}));
    EXPECT_EQ(users.at(0, "Age"), 65);
    EXPECT_TRUE(users.at(0, "NomPrenom").isNull()) << "an empty part empties the name";
    EXPECT_EQ(users.at(1, "NomPrenom"), "Roy, Luc");
    EXPECT_EQ(users.at(0, "NomMunicipalité"), "Montréal");
    // Rows::at takes the first column of a name, so a second Sexe would go unnoticed without this
    // count.
    EXPECT_EQ(users.columns.count("Sexe"), 1);
    EXPECT_EQ(users.column("Usagers.Sexe"), (QVariantList{QVariant(), "F", "X"})) << "the stored code beside the text";
    // Pins the width of the view, so a column added or lost shows up here.
    EXPECT_EQ(users.columns.size(), 87);

    const auto changes = w.query("QueryModiAdmission");
    EXPECT_EQ(changes.at(0, "Age"), 65) << "whole calendar years in every view";
    EXPECT_EQ(changes.at(0, "Sexe"), "Femme");
    // The first and last names pin both ends of the column order.
    EXPECT_EQ(changes.columns.first(), "Age");
    EXPECT_EQ(changes.columns.last(), "ComiteDesigne");

    const auto moves = w.query("QueryDemenagements");
    EXPECT_EQ(moves.at(0, "Age"), 65);
    EXPECT_EQ(moves.at(0, "NouveauNomMunicipalité"), "Laval");
    EXPECT_EQ(moves.columns.count("Usagers.Sexe"), 1);
    EXPECT_EQ(moves.columns.count("Sexe"), 1);
}

// The board's list of regular legs is read in ranges of its reservation number when long.
TEST(ReservationViews, TheRegularLegsReadInPartsAreTheOnesReadWhole)
{
    World w;
    // Even numbers from 2 to 24 leave gaps in the range being split. Reservations 8, 16 and 24
    // carry a visitor's name.
    for (int no = 1; no <= 12; ++no)
        w.addRegular(no * 2, 1 + no % 7, "2002-12-02", no % 4 ? QVariantMap{} : QVariantMap{{"NomVisiteur", "Garde"}});
    // Reservation 4 gets two withdrawals and a change, which must not multiply its row: the whole
    // read still has 12.
    w.addWithdrawal(4, "RT", "2002-12-09", "2002-12-20");
    w.addWithdrawal(4, "RP", "2003-01-06");
    w.addChange(4, "MP", "2002-12-16");
    w.addChange(18, "MH", "2002-12-16");
    w.addWithdrawal(24, "RJ", "2002-12-10");

    db::Command& c = w.data().Commands("QueryReservationReg");
    // Without a parts column the command could not be split and the comparison would have nothing
    // to prove.
    ASSERT_EQ(c.partsColumn(), "NoReservationReg");
    db::Statement s(c.connection(), c.sql());
    db::RowStore whole(db::statementFields(s.handle()));
    whole.load(s.handle(), s.step());
    ASSERT_EQ(whole.rowCount(), 12u);
    const auto parts = db::readInParts(c, whole.fields(), 3, 1);
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->rowCount(), whole.rowCount());
    // Rows are matched by position, so parts joined in the wrong order fail as well as wrong
    // values.
    for (size_t r = 0; r < whole.rowCount(); ++r)
        for (int col = 0; col < whole.columnCount(); ++col)
            EXPECT_TRUE(parts->value(r, col) == whole.value(r, col)) << r << " " << whole.field(col).name.toStdString();
}

TEST(ReservationViews, IndicatorNameTimeAndDateColumns)
{
    World w;
    w.addRegular(1, 2, "2002-12-02");
    w.addWithdrawal(1, "RT", "2002-12-09", "2002-12-20");
    w.addWithdrawal(1, "RP", "2003-01-06");
    w.addChange(1, "MP", "2002-12-16");
    w.addRegular(2, 3, "2002-12-02", {{"NomVisiteur", "Garde"}});
    w.addWithdrawal(2, "RJ", "2002-12-10");
    w.addRegular(3, 4, "2002-12-02");
    w.addWithdrawal(99, "RJ", "2002-12-10");   // its reservation is gone
    w.addOccasional(5, "2002-12-09", {{"HeureRepartition", QVariant()}});
    w.setUser({{"Prenom", QVariant()}});

    const auto regs = w.query("QueryReservationReg");
    // The text is the withdrawal code, a space, then the change code. Reservation 1 shows its RT
    // of 2002-12-09 and not the later RP; reservation 2 has no change and keeps the trailing
    // space; reservation 3 has neither and is empty.
    EXPECT_EQ(regs.column("Indicateur"), (QVariantList{"RT MP", "RJ ", ""}));
    // Weekdays 2, 3 and 4 are Monday to Wednesday, so the count starts at Sunday with 1.
    EXPECT_EQ(regs.column("NomJournee"), (QVariantList{"lundi", "mardi", "mercredi"}));
    // A missing first name leaves "Tremblay, " here, whereas the user view turns the whole name
    // null. A visitor's name takes the place of the user's.
    EXPECT_EQ(regs.column("NomPrenom"), (QVariantList{"Tremblay, ", "Garde", "Tremblay, "}));
    EXPECT_EQ(regs.at(0, "AdresseDepart"), "12 Rue des Pins, MTL") << "no apartment in the lists";
    EXPECT_EQ(regs.at(0, "HeureAffichee"), "08:00:00");
    EXPECT_EQ(regs.at(0, "MoyenTransport"), "T");

    const auto mods = w.query("QueryModiReg");
    EXPECT_EQ(mods.at(0, "TypeUsager"), "Rég-M");
    EXPECT_EQ(mods.at(0, "Indicateur"), "MP");

    const auto withdrawals = w.query("QueryRetraitsReg");
    ASSERT_EQ(withdrawals.count(), 4) << "every withdrawal, even of a reservation that is gone";
    // Minutes only, where the list of regular reservations shows 08:00:00 for the same time.
    EXPECT_EQ(withdrawals.at(0, "HeureAffichee"), "08:00");
    EXPECT_EQ(withdrawals.at(1, "NomPrenom"), "Tremblay, ") << "never the visitor's name";
    EXPECT_EQ(withdrawals.at(3, "NoRetrait"), 4);
    // This number comes from the reservation, not from the withdrawal, which still holds 99.
    EXPECT_TRUE(withdrawals.at(3, "NoReservationReg").isNull());

    const auto occ = w.query("QueryReservationOcc");
    EXPECT_EQ(occ.at(0, "TypeUsager"), "Occ.");
    EXPECT_TRUE(occ.at(0, "HeureAffichee").isNull());
    // 2002-12-09 is a Monday. An occasional trip has one date, which also serves as its DateFin.
    EXPECT_EQ(occ.at(0, "JourneeDeLaSemaine"), 2);
    EXPECT_EQ(occ.at(0, "DateFin"), "2002-12-09");
}

TEST(ReservationViews, AWithdrawalKeepsItsBookmarkWhenAnotherOfItsReservationGoes)
{
    World w;
    w.addRegular(1, 2, "2002-12-02");
    w.addWithdrawal(1, "RJ", "2002-12-09");
    w.addWithdrawal(1, "RT", "2002-12-16", "2002-12-20");
    db::Recordset& rs = w.data().openQuery("QueryRetraitsReg");
    rs.moveFirst();
    // Both withdrawals share reservation 1, so a bookmark built on the reservation number alone
    // would still find a row after the delete. Both bookmarks are taken before the requery and
    // looked up after it.
    const db::Bookmark gone = rs.bookmark();
    rs.moveNext();
    const db::Bookmark kept = rs.bookmark();
    w.exec("DELETE FROM \"RetraitsReg\" WHERE \"TypeRetrait\" = 'RJ'");
    rs.requery();
    EXPECT_FALSE(rs.contains(gone)) << "the deleted withdrawal's bookmark finds no row";
    ASSERT_TRUE(rs.contains(kept));
    rs.setBookmark(kept);
    // Shows that the bookmark leads to the RT row itself and not merely to some row.
    EXPECT_EQ(rs.value("Indicateur").toText(), "RT");
}

TEST(FieldCatalogue, FlaggedRowsWithTheSortColumnFallingBack)
{
    World w;
    // The seeded rows go first, so the results depend on the three rows below alone.
    w.exec("DELETE FROM \"ChampFiltre\"");
    w.insert("ChampFiltre", {{"NoChampFiltre", 1}, {"CodeChampFiltre", "Nom"}, {"CodeChampTri", "Nom, Prenom"},
                             {"IsUsagers", 1}, {"IsReservationDate", 1}});
    w.insert("ChampFiltre", {{"NoChampFiltre", 2}, {"CodeChampFiltre", "Route"}, {"IsReservationDate", 1}});
    w.insert("ChampFiltre", {{"NoChampFiltre", 3}, {"CodeChampFiltre", "Rue"}, {"CodeChampTri", ""},
                             {"IsUsagers", QVariant()}, {"IsDemenagement", 1}});
    // Row 2 leaves IsUsagers out and row 3 sets it to null; neither counts as flagged.
    const auto users = w.query("QueryChampFiltreUsager");
    EXPECT_EQ(users.column("NoChampFiltre"), (QVariantList{1}));
    EXPECT_EQ(users.at(0, "CodeChampTri"), "Nom, Prenom");
    // Row 2 has no sort column and row 3 an empty one. Both fall back to CodeChampFiltre, giving
    // Route and Rue.
    EXPECT_EQ(w.query("QueryChampFiltreReservationDate").column("CodeChampTri"), (QVariantList{"Nom, Prenom", "Route"}));
    EXPECT_EQ(w.query("QueryChampFiltreDemenagements").column("CodeChampTri"), (QVariantList{"Rue"}));
    EXPECT_EQ(w.query("QueryChampFiltreStatistiques").count(), 0);
    EXPECT_EQ(users.columns.size(), 13);

    const auto ops = w.query("QueryOpFiltre");
    // Guards the reading of row 1 below. Equal codes are allowed there, and just the first two
    // rows are compared.
    ASSERT_GT(ops.count(), 1);
    EXPECT_LE(ops.at(0, "CodeLogique").toInt(), ops.at(1, "CodeLogique").toInt());
}

} // namespace
