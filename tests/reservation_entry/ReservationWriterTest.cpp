// The writer of the reservation window's OK: keys, rows per weekday and date,
// the transfer split, copies, write rules, leg addresses, the one-date change
// it replaces, and all or nothing.
#include "reservation_entry/ReservationWriter.h"

#include "platform/db/Connection.h"
#include "services/StoredCodes.h"
#include "support/FamilyWorld.h"

#include <gtest/gtest.h>

using namespace reservation_entry;
using Kind = ReservationSnapshot::Kind;

namespace {

// Each test adjusts the shared snap and legs and then calls save(), which builds a new
// ReservationWriter each time, so nothing carries over between two saves except the database, snap
// and legs. A test that sets no kind writes to the regular reservations table.
class Writer : public testsupport::Test, public families::World {
protected:
    Writer()
    {
        // The codes the leg below stores, as the window's lists offer them.
        insert("Motifs", {{"CodeMotif", "MED"}, {"Motif", "Médical"}});
        insert("Appareils", {{"CodesAppareils", "FR"}, {"Appareils", "Fauteuil roulant"}});
        insert("ModesPaiement", {{"CodeModePaiement", "CAS"}, {"ModePaiement", "Comptant"}});
        insert("Etablissements", {{"CodeEtablissement", "HOP"}, {"Etablissement", "Hôpital"}});
        // After the reset, one leg is already there at index 0. A test that needs more calls
        // legs.add(), so two calls make leg(2) the last one.
        legs.reset();
        cReservation& leg = legs.leg(0);
        leg.NoAdresseDepart = 1;
        leg.NoAdresseArrivee = 2;
        leg.Motif = "MED";
        leg.Appareil = "FR";
        leg.ModePaiement = "CAS";
        leg.Etablissement = "HOP";
        leg.TypeAdmission = "AS";
        leg.TypeAcc = "F";
        leg.HeureDepart = QTime(7, 30);
        leg.HeureRendezVous = QTime(8, 15);
        leg.MontantPaiement = 3.25;
        leg.AllerRetour = "AS";
        snap.matricule = "00001";
        snap.operatorCode = "OPR";
        snap.today = QDate(2024, 5, 1);
        snap.dateDebut = QDate(2024, 5, 6);
        // The snapshot holds a pointer to the fixture's own legs, so a test can edit a leg after
        // this point and the next save sees the edit.
        snap.legs = &legs;
    }
    // Turns a leg into one that stops at address 3 at 07:50, between its departure at 07:30 and
    // its appointment at 08:15. It also inserts address 3, so a test that calls it again must
    // delete that address first.
    void transfer(cReservation& leg)
    {
        insert("Adresses", {{"NoAdresse", 3}, {"TypeAdresse", "T"}, {"NoRue", "9"}, {"Rue", "Rue du Quai"},
                            {"Municipalite", "MTL"}});
        leg.Transfert = true;
        leg.HeureTransfert = QTime(7, 50);
        leg.NoAdresseTransfert = 3;
        leg.ModePaiementAcc = "CAS";
    }
    // Takes weekday numbers that start at 1 for Sunday, so 2 is Monday, the weekday of 6 May 2024.
    // Number d goes to slot d - 1: days({2, 4}) sets slots 1 and 3. Each call replaces the earlier
    // choice.
    void days(std::initializer_list<int> weekdays)
    {
        snap.weekdays = {};
        for (int d : weekdays) snap.weekdays[size_t(d - 1)] = true;
    }
    ReservationSaved save() { return ReservationWriter(data()).write(snap); }
    // The order of the columns matters here, because the test of a split trip reads them by
    // position: 1 to 8 are the date and user, 9 to 17 the places, and 18 onwards the time, the
    // transfer flag and the payments. A column added in the middle shifts those checks.
    testsupport::Rows trips()
    {
        return select("SELECT Notransport, DateTransport, Matricule, NomVisiteur, TypeAdmission, TypeAcc, DateFinAcc, "
                      "MunicipaliteUsager, TypeTransport, AdresseDepart, MunicipaliteDepart, HorsTerrDepart, SecteurDepart, "
                      "AdresseArrivee, MunicipaliteArrivee, HorsTerrArrivee, SecteurArrivee, AdresseTransfert, HeureDepart, "
                      "Transfert, ModePaiement, Montant, ModePaieAcc, MontantAcc, NombreAcc, Motif, Operateur, DateMAJ "
                      "FROM TransportsEffectués ORDER BY Notransport");
    }
    // Sorted by key, so that row 0 is the first half of a split leg on its first weekday and row 1
    // the second half.
    testsupport::Rows regular()
    {
        return select("SELECT NoReservationReg, JourneeDeLaSemaine, NoAdresseDepart, NoAdresseArrivee, HeureDepart, "
                      "HeureRendezVous, ModePaiement, Montant, Transfert, TypeTransport, DateFin, Intervalle "
                      "FROM ReservationsUsagersRéguliers ORDER BY NoReservationReg");
    }
    LegSet legs;
    ReservationSnapshot snap;
};

} // namespace

TEST_F(Writer, KeysAreTheHighestPlusOneAndAnEmptyTableStartsAtTwo)
{
    days({2});
    EXPECT_EQ(save().lastKey, 2);
    snap.kind = Kind::NewOccasional;
    snap.dates[0] = QDate(2024, 5, 7);
    // The occasional table is numbered on its own: the regular row just written under 2 does not
    // push this one to 3.
    EXPECT_EQ(save().lastKey, 2);

    exec("DELETE FROM ReservationsUsagersRéguliers");
    addRegular(10, 2, "2024-01-01");
    addRegular(57, 3, "2024-01-01");
    snap.kind = Kind::NewRegular;
    // The new key follows the highest one, 57, and not the number of rows, which would give 3. The
    // gap between 10 and 57 is not filled.
    EXPECT_EQ(save().lastKey, 58);
}

TEST_F(Writer, RowsPerTickedWeekdayAreNumberedInTurn)
{
    struct Case {
        std::initializer_list<int> days;
        bool transfer;
        QVariantList numbers, weekdays;
        // The key that save() reports belongs to the first weekday's rows and not to the last row
        // written. Three weekdays without a transfer write 2, 3 and 4 and report 2; with a
        // transfer, the first weekday takes 2 and 3, and 3 is reported.
        qint64 last;
    };
    const Case cases[] = {
        {{2, 4, 6}, false, {2, 3, 4}, {2, 4, 6}, 2},
        {{2, 4, 6}, true, {2, 3, 4, 5, 6, 7}, {2, 2, 4, 4, 6, 6}, 3},
        {{1, 2, 3, 4, 5, 6, 7}, false, {2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7}, 2},
        {{7}, false, {2}, {7}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numbers.size());
        // Emptied for each case, so that the numbering starts again at 2.
        exec("DELETE FROM ReservationsUsagersRéguliers");
        // Only the flag is cleared. The cases after the transfer one still carry its time and
        // address number, and their single row per weekday shows that the flag alone decides the
        // split.
        legs.leg(0).Transfert = false;
        if (c.transfer) transfer(legs.leg(0));
        days(c.days);
        EXPECT_EQ(save().lastKey, c.last);
        const auto rows = regular();
        EXPECT_EQ(rows.column("NoReservationReg"), c.numbers);
        EXPECT_EQ(rows.column("JourneeDeLaSemaine"), c.weekdays);
        // Removed so that transfer() can insert address 3 again in a later case.
        exec("DELETE FROM Adresses WHERE NoAdresse = 3");
    }
}

TEST_F(Writer, ALegSplitAtItsTransferMakesTwoRowsAndOnlyTheFirstPays)
{
    transfer(legs.leg(0));
    legs.leg(0).NombreAcc = "1";
    legs.leg(0).MontantPaiementAcc = 2.0;
    // Two weekdays and two halves give four rows: keys 2 and 3 for Monday, 4 and 5 for Wednesday.
    days({2, 4});
    snap.intervalle = 3;
    save();
    const auto rows = regular();
    ASSERT_EQ(rows.count(), 4);
    // First row: home to the transfer address, arriving at the transfer time, with the payment.
    EXPECT_EQ(rows.at(0, "NoAdresseArrivee"), 3);
    EXPECT_EQ(rows.at(0, "HeureRendezVous").toString(), "07:50:00");
    EXPECT_EQ(rows.at(0, "ModePaiement"), "CAS");
    EXPECT_EQ(rows.at(0, "Transfert"), 1);
    // Second row: from the transfer address at the transfer time, keeping the appointment, unpaid.
    EXPECT_EQ(rows.at(1, "NoAdresseDepart"), 3);
    EXPECT_EQ(rows.at(1, "NoAdresseArrivee"), 2);
    EXPECT_EQ(rows.at(1, "HeureDepart").toString(), "07:50:00");
    EXPECT_EQ(rows.at(1, "HeureRendezVous").toString(), "08:15:00");
    EXPECT_TRUE(rows.at(1, "ModePaiement").isNull());
    EXPECT_EQ(rows.at(1, "Montant").toDouble(), 0.0);
    EXPECT_EQ(rows.at(1, "Transfert"), 0);
    // Key 3 is the second half on Monday. The escort's 2.0 is not charged again there, just as the
    // user's own amount is not.
    EXPECT_EQ(scalar("SELECT MontantAcc FROM ReservationsUsagersRéguliers WHERE NoReservationReg = 3").toDouble(), 0.0);
    // The copies on Wednesday repeat both rows; every row keeps the leg code, the blank end and the interval.
    EXPECT_EQ(rows.column("NoAdresseArrivee"), QVariantList({3, 2, 3, 2}));
    EXPECT_EQ(rows.column("TypeTransport"), QVariantList({"AS", "AS", "AS", "AS"}));
    EXPECT_EQ(rows.column("Intervalle"), QVariantList({3, 3, 3, 3}));
    EXPECT_EQ(rows.column("DateFin"), QVariantList({{}, {}, {}, {}}));
}

TEST_F(Writer, AnOccasionalLegIsWrittenOncePerDateAndADateTwiceTravelsOnce)
{
    snap.kind = Kind::NewOccasional;
    transfer(legs.leg(0));
    // The dates may leave empty slots between them. Slots 0, 3 and 5 are filled here, and slot 5
    // repeats slot 0, so two different dates remain, with two halves each.
    snap.dates[0] = QDate(2024, 5, 7);
    snap.dates[3] = QDate(2024, 5, 9);
    snap.dates[5] = QDate(2024, 5, 7);   // the same date again
    // As with weekdays, the reported key is that of the second half on the first date, 3, although
    // the rows run up to 5.
    EXPECT_EQ(save().lastKey, 3);
    const auto rows = select("SELECT NoReservationOcc, DateTransport, NoAdresseDepart, Transfert "
                             "FROM ReservationsUsagersOccasionnels ORDER BY NoReservationOcc");
    EXPECT_EQ(rows.column("NoReservationOcc"), QVariantList({2, 3, 4, 5}));
    EXPECT_EQ(rows.column("DateTransport"), QVariantList({"2024-05-07", "2024-05-07", "2024-05-09", "2024-05-09"}));
    EXPECT_EQ(rows.column("NoAdresseDepart"), QVariantList({1, 3, 1, 3}));
}

TEST_F(Writer, AStopOrAVisitorIsFiledUnderItsPseudoUserWithItsName)
{
    snap.matricule = "ARRET";
    snap.nomVisiteur = "Arrêt du parc";
    transfer(legs.leg(0));
    days({3});
    save();
    // Both halves of the split leg must carry the name. No sort is needed, since the two expected
    // rows are equal.
    EXPECT_EQ(select("SELECT Matricule, NomVisiteur FROM ReservationsUsagersRéguliers").rows,
              QList<QVariantList>({{"ARRET", "Arrêt du parc"}, {"ARRET", "Arrêt du parc"}}));

    snap.kind = Kind::NewOccasional;
    snap.matricule = "VISIT";
    snap.nomVisiteur = "Paul Gagnon";
    snap.dates[0] = QDate(2024, 5, 7);
    save();
    // The leg is still split from the first part of the test, so two rows are written. DISTINCT
    // folds them into one, which also proves that both hold the same name.
    EXPECT_EQ(select("SELECT DISTINCT Matricule, NomVisiteur FROM ReservationsUsagersOccasionnels").rows,
              QList<QVariantList>({{"VISIT", "Paul Gagnon"}}));
}

TEST_F(Writer, AChangeStoresWhatTheOperatorEmptied)
{
    // The stored row starts with a value in each column that the save is expected to empty, so a
    // column the save left alone would show its old value below.
    addRegular(40, 2, "2024-01-01", {{"Motif", "MED"}, {"EnfantAcc", 2}, {"Commentaire", "Sonner"},
                                      {"ModePaiementAccompagnateur", "CAS"}, {"#Accompagnteurs", 1},
                                      {"MontantAcc", 2.0}, {"Intervalle", 2}});
    snap.kind = Kind::ChangeImmediate;
    snap.boardNoReservationReg = 40;
    snap.dateDebut = QDate(2024, 1, 1);
    cReservation& leg = legs.leg(0);
    leg.Motif = db::Value();
    leg.HeureRendezVous = db::Value();
    leg.NombreAcc = "0";
    leg.MontantPaiement = 0.0;
    // The leg has no comment text, so its comment type is not kept either: the 3 set here is
    // stored as 0.
    leg.TypeCommentaire = 3;
    ASSERT_TRUE(save().found);
    const auto r = select("SELECT Motif, HeureRendezVous, EnfantAcc, Commentaire, ModePaiementAccompagnateur, "
                          "\"#Accompagnteurs\", MontantAcc, Montant, TypeCommentaire, Intervalle, Operateur, DateMAJ "
                          "FROM ReservationsUsagersRéguliers WHERE NoReservationReg = 40");
    // An emptied code, time, text or child count becomes Null, while the escort count and the
    // amounts checked below become 0.
    for (const char* emptied : {"Motif", "HeureRendezVous", "EnfantAcc", "Commentaire", "ModePaiementAccompagnateur"})
        EXPECT_TRUE(r.at(0, emptied).isNull()) << emptied;
    EXPECT_EQ(r.at(0, "#Accompagnteurs"), 0);
    EXPECT_EQ(r.at(0, "MontantAcc").toDouble(), 0.0);
    EXPECT_EQ(r.at(0, "Montant").toDouble(), 0.0);
    EXPECT_EQ(r.at(0, "TypeCommentaire"), 0);
    EXPECT_EQ(r.at(0, "Intervalle"), 2);   // no interval given: kept
    EXPECT_EQ(r.at(0, "Operateur"), "OPR");
    EXPECT_EQ(r.at(0, "DateMAJ"), "2024-05-01");
}

TEST_F(Writer, ARowToChangeThatIsGoneWritesNothing)
{
    for (Kind kind : {Kind::ChangeImmediate, Kind::ChangeDated, Kind::EditStoredChange, Kind::ChangeOccasional}) {
        snap.kind = kind;
        // All three keys point to a row that does not exist, so whichever one a kind looks up, it
        // finds nothing.
        snap.boardNoReservationReg = snap.boardNoReservationOcc = snap.boardNoModificationReg = 99;
        snap.addressOwner = "00001";
        legs.leg(0).NoAdresseArrivee = 2;
        EXPECT_FALSE(save().found);
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM ModificationsReg").toLong(), 0);
    // Address 2 would have joined the user's list if the save had gone on, since addressOwner is
    // set. The single entry is the one the user had from the start.
    EXPECT_EQ(scalar("SELECT count(*) FROM AdressesUsagers").toLong(), 1);
}

// A new address takes the user's highest rank plus one, the departure before the destination, as
// long as the rank stays below 10.
TEST_F(Writer, LegAddressesJoinTheUsersListBelowRankTen)
{
    insert("Adresses", {{"NoAdresse", 5}, {"TypeAdresse", "P"}, {"NoRue", "1"}, {"Rue", "A"}, {"Municipalite", "MTL"}});
    insert("Adresses", {{"NoAdresse", 6}, {"TypeAdresse", "P"}, {"NoRue", "2"}, {"Rue", "B"}, {"Municipalite", "MTL"}});
    struct Case {
        QVariantList ranks;          // the user's ranks before, for addresses 100, 101…
        int departure, destination;
        QVariantList added;          // ranks of 5 and 6 afterwards (Null: not listed)
    };
    // With ranks 1 and 5, the two addresses get 6 and 7, and the gap from 2 to 4 stays open. With
    // rank 8, the departure takes 9 and the destination would need 10, so it is left out without
    // stopping the save.
    const Case cases[] = {
        {{2}, 5, 6, {3, 4}},
        {{1, 5}, 5, 6, {6, 7}},
        {{8}, 5, 6, {9, {}}},
        {{9}, 5, 6, {{}, {}}},
        {{2}, 1, 6, {{}, 3}},        // home (rank 0) already listed
        {{2}, 5, 5, {3, {}}},        // the same address once
        {{}, 5, 6, {{}, {}}},        // no list: nothing
    };
    snap.kind = Kind::NewOccasional;
    snap.dates[0] = QDate(2024, 5, 7);
    snap.addressOwner = "00001";
    for (const Case& c : cases) {
        // The list is rebuilt from nothing for each case, which also removes the user's home
        // entry. The case that departs from home puts it back below with rank 0.
        exec("DELETE FROM AdressesUsagers");
        int n = 100;
        for (const QVariant& rank : c.ranks) {
            insert("Adresses", {{"NoAdresse", n}, {"TypeAdresse", "P"}, {"NoRue", "1"}, {"Rue", "R"}, {"Municipalite", "MTL"}});
            insert("AdressesUsagers", {{"Matricule", "00001"}, {"NoAdresse", n++}, {"RangAdresse", rank}});
        }
        if (c.departure == 1) insert("AdressesUsagers", {{"Matricule", "00001"}, {"NoAdresse", 1}, {"RangAdresse", 0}});
        legs.leg(0).NoAdresseDepart = c.departure;
        legs.leg(0).NoAdresseArrivee = c.destination;
        save();
        QVariantList ranks;
        // An address missing from the list reads as Null, which matches the empty entries of the
        // expected ranks.
        for (int a : {5, 6})
            ranks << scalar("SELECT RangAdresse FROM AdressesUsagers WHERE NoAdresse = ?", {a}).toVariant();
        EXPECT_EQ(ranks, c.added) << c.ranks.size();
        // The next case numbers its addresses from 100 again, so these must go. Addresses 5 and 6
        // stay for the whole test.
        exec("DELETE FROM Adresses WHERE NoAdresse >= 100");
    }
}

TEST_F(Writer, AOneDateChangeReplacesOnlyTheStoredOneDateChangeOfItsReservationAndDate)
{
    addRegular(40, 2, "2024-01-01");
    addRegular(41, 2, "2024-01-01");
    // The same one-date change is stored twice on purpose, to show that a replacement removes
    // both. Each of the next three rows differs in one point, the indicator, the reservation or
    // the date, and must survive.
    addChange(40, "MT", "2024-05-13");
    addChange(40, "MT", "2024-05-13");
    addChange(40, "MP", "2024-05-13");
    addChange(41, "MT", "2024-05-13");
    addChange(40, "MT", "2024-05-20");
    snap.kind = Kind::ChangeDated;
    snap.boardNoReservationReg = 40;
    snap.boardJourneeDeLaSemaine = 2;
    snap.boardMatricule = "00001";
    snap.dateModification = QDate(2024, 5, 13);
    snap.oneDate = true;
    // Sorted by key, so a replacement appears at the end with a new key and not in the place of
    // the row it removed.
    auto stored = [&] {
        return select("SELECT NoReservationReg, Indicateur, DateModification FROM ModificationsReg "
                      "ORDER BY NoModificationReg").rows;
    };
    // Not agreed (the window found none when it asked; another copy stored them since): nothing written.
    EXPECT_TRUE(save().changeExists);
    EXPECT_EQ(stored().size(), 5);
    // A change that is not for one date is stopped on 13 May as well, where changes of reservation
    // 40 are already stored.
    snap.oneDate = false;
    EXPECT_TRUE(save().changeExists);
    EXPECT_EQ(stored().size(), 5);
    // Reservation 40 has no change on 27 May, so this save needs no agreement and adds a sixth
    // row.
    snap.dateModification = QDate(2024, 5, 27);
    EXPECT_FALSE(save().changeExists);
    EXPECT_EQ(stored().size(), 6);
    // Takes that sixth row away again, so that the replacement below starts from the five rows set
    // up above.
    exec("DELETE FROM ModificationsReg WHERE NoModificationReg = (SELECT max(NoModificationReg) FROM ModificationsReg)");

    snap.oneDate = true;
    snap.dateModification = QDate(2024, 5, 13);
    snap.replaceStoredOneDateChange = true;
    save();
    // Two of the five rows are removed and one is added, which leaves four. The new row for 13 May
    // comes last.
    EXPECT_EQ(stored(), QList<QVariantList>({{40, "MP", "2024-05-13"},
                                             {41, "MT", "2024-05-13"},
                                             {40, "MT", "2024-05-20"},
                                             {40, "MT", "2024-05-13"}}));
}

// Two copies open one row: the second save puts nothing back over what the
// first one changed in the columns it writes, and writes nothing at all then.
TEST_F(Writer, ARowChangedByAnotherCopySinceItWasLoadedIsNotWrittenOver)
{
    struct Case {
        Kind kind;
        const char* table;
        const char* key;
    };
    // The three kinds that write over an existing row, each with the table and key column where
    // that row is found.
    const Case cases[] = {
        {Kind::ChangeImmediate, "ReservationsUsagersRéguliers", "NoReservationReg"},
        {Kind::EditStoredChange, "ModificationsReg", "NoModificationReg"},
        {Kind::ChangeOccasional, "ReservationsUsagersOccasionnels", "NoReservationOcc"},
    };
    addRegular(40, 2, "2024-01-01", {{"Motif", "MED"}, {"Commentaire", "Sonner"}});
    addChange(40, "MT", "2024-05-13", {{"Motif", "MED"}, {"Commentaire", "Sonner"}});
    addOccasional(50, "2024-05-14", {{"Motif", "MED"}, {"Commentaire", "Sonner"}});
    testsupport::OtherCopy other(path());
    for (const Case& c : cases) {
        snap.kind = c.kind;
        snap.boardNoReservationReg = 40;
        snap.boardNoModificationReg = scalar("SELECT min(NoModificationReg) FROM ModificationsReg").toLong();
        snap.boardNoReservationOcc = 50;
        snap.dateModification = QDate(2024, 5, 13);
        snap.dates[0] = QDate(2024, 5, 14);
        const qint64 key = c.kind == Kind::ChangeImmediate ? 40 : c.kind == Kind::ChangeOccasional ? 50 : snap.boardNoModificationReg;
        const QString where = QStringLiteral(" FROM \"%1\" WHERE \"%2\" = %3").arg(c.table, c.key).arg(key);
        auto motifAndComment = [&] { return select("SELECT Motif, Commentaire" + where).rows.value(0); };
        cReservation& leg = legs.leg(0);
        // Set again for each case, because the previous one ends with the motive DIA and another
        // comment in the leg.
        leg.Motif = "MED";
        leg.Commentaire = "Sonner";
        // loadedRow is given the snapshot, so the kind and the board's keys must be set before
        // this call. The result is what the save later compares with the stored row.
        snap.loaded = loadedRow(data().VelmoranJet4(), snap, nullptr);

        // A column this save does not write changes elsewhere: the save goes on.
        other.execute("UPDATE \"" + QString::fromUtf8(c.table) + "\" SET Route = '07' WHERE \"" + c.key + "\" = ?", {key});
        leg.Commentaire = "Entrée B";
        ReservationSaved saved = save();
        EXPECT_FALSE(saved.changedElsewhere) << c.table;
        EXPECT_EQ(motifAndComment(), QVariantList({"MED", "Entrée B"})) << c.table;

        // The other copy changes the motive; this one, loaded before, saves its comment.
        snap.loaded = loadedRow(data().VelmoranJet4(), snap, nullptr);
        other.execute("UPDATE \"" + QString::fromUtf8(c.table) + "\" SET Motif = 'DIA' WHERE \"" + c.key + "\" = ?", {key});
        leg.Commentaire = "Entrée C";
        saved = save();
        EXPECT_TRUE(saved.changedElsewhere) << c.table;
        EXPECT_EQ(motifAndComment(), QVariantList({"DIA", "Entrée B"})) << c.table << ": nothing written";

        // Loaded again, it saves.
        leg.Motif = "DIA";
        snap.loaded = loadedRow(data().VelmoranJet4(), snap, nullptr);
        EXPECT_FALSE(save().changedElsewhere) << c.table;
        EXPECT_EQ(motifAndComment(), QVariantList({"DIA", "Entrée C"})) << c.table;
    }
}

// A code the window offered, deleted from another copy before the save: each kind
// of save stops before its first row, naming the field; a code the loaded row
// already held (old data) is not a new choice and saves.
TEST_F(Writer, ACodeDeletedByAnotherCopySinceItWasChosenStopsTheSave)
{
    addRegular(40, 2, "2024-01-01", {{"Motif", "MED"}, {"Appareil", "OLD"}});
    addOccasional(50, "2024-05-14", {{"Motif", "MED"}});
    testsupport::OtherCopy other(path());
    // Adds up the rows of the five tables that these kinds can insert into, so one number shows
    // whether a save added a row, including an entry in the user's address list.
    const auto rows = [&] {
        return scalar("SELECT (SELECT count(*) FROM ReservationsUsagersRéguliers) + (SELECT count(*) FROM "
                      "ReservationsUsagersOccasionnels) + (SELECT count(*) FROM ModificationsReg) + "
                      "(SELECT count(*) FROM TransportsEffectués) + (SELECT count(*) FROM AdressesUsagers)").toLong();
    };
    snap.boardNoReservationReg = 40;
    snap.boardNoReservationOcc = 50;
    snap.dateModification = QDate(2024, 5, 13);
    snap.dates[0] = QDate(2024, 4, 29);
    snap.addressOwner = "00001";
    days({2});
    cReservation& leg = legs.leg(0);
    for (Kind kind : {Kind::NewRegular, Kind::NewOccasional, Kind::NewTrip, Kind::ChangeImmediate, Kind::ChangeDated,
                      Kind::ChangeOccasional}) {
        snap.kind = kind;
        // Taken before the motive is chosen. For the kinds that change a row, it holds MED, so
        // ETUD counts as a new choice.
        snap.loaded = loadedRow(data().VelmoranJet4(), snap, nullptr);
        // The code is added and deleted again in each pass, so every kind starts with a code that
        // exists when it is chosen.
        insert("Motifs", {{"CodeMotif", "ETUD"}, {"Motif", "Études"}});
        leg.Motif = "ETUD";
        // A valid code, so that the motive is the one code missing and the exception must name
        // that field.
        leg.Appareil = "FR";
        other.execute("DELETE FROM Motifs WHERE CodeMotif = 'ETUD'");
        const qint64 before = rows();
        try {
            save();
            // Reached only if save() returns without throwing, which would otherwise let the test
            // pass unnoticed.
            ADD_FAILURE() << "saved with a deleted code, kind " << int(kind);
        } catch (const services::CodeSupprime& e) {
            EXPECT_EQ(e.field(), "Motif");
            EXPECT_EQ(e.code(), "ETUD");
        }
        EXPECT_EQ(rows(), before) << "nothing written, kind " << int(kind);
    }

    snap.kind = Kind::ChangeImmediate;
    snap.loaded = loadedRow(data().VelmoranJet4(), snap, nullptr);
    leg.Motif = "MED";
    // OLD is not among the codes the fixture adds, but reservation 40 holds it already, so keeping
    // it is accepted and the new comment is stored.
    leg.Appareil = "OLD";
    leg.Commentaire = "Sonner";
    save();
    EXPECT_EQ(select("SELECT Appareil, Commentaire FROM ReservationsUsagersRéguliers WHERE NoReservationReg = 40").rows.value(0),
              QVariantList({"OLD", "Sonner"}));
}

TEST_F(Writer, AFailureAfterTheSecondLegLeavesTheDatabaseAsItWas)
{
    snap.kind = Kind::NewOccasional;
    snap.dates[0] = QDate(2024, 5, 7);
    snap.dates[1] = QDate(2024, 5, 8);
    snap.addressOwner = "00001";
    legs.add();
    legs.add();
    legs.leg(2).Commentaire = QString(101, u'x');   // longer than the column allows
    EXPECT_THROW(save(), std::exception);
    // The third leg fails, and nothing of the first two may remain: no reservation row, and no new
    // address in the user's list.
    EXPECT_EQ(scalar("SELECT count(*) FROM ReservationsUsagersOccasionnels").toLong(), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM AdressesUsagers").toLong(), 1);

    legs.leg(2).Commentaire.clear();
    // Three legs on two dates take 2 and 3, 4 and 5, then 6 and 7. Starting at 2 shows that the
    // failed save used up no numbers.
    const ReservationSaved saved = save();
    // The second leg's first number follows the last copy of the first leg.
    EXPECT_EQ(saved.legKeys, QList<qint64>({2, 4, 6}));
    EXPECT_EQ(scalar("SELECT count(*) FROM ReservationsUsagersOccasionnels").toLong(), 6);
}

TEST_F(Writer, ATripMadeTakesItsUserAddressesAndSectorsAndSplitsAtItsTransfer)
{
    // An existing trip 40 makes the next keys 41 and 42. It stays in the table as row 0, which is
    // why the checks below start at row 1.
    exec("INSERT INTO TransportsEffectués (Notransport, DateTransport) VALUES (40, '2024-04-01')");
    // The user's file wins over the leg for a trip made: the escort type is stored as OBL and not
    // as the leg's F, and the admission type as AA and not AS.
    setUser({{"Accompagnement", "OBL"}, {"DateFinAcc", "2025-01-31"}});
    snap.kind = Kind::NewTrip;
    snap.dates[0] = QDate(2024, 4, 30);
    snap.dates[1] = QDate(2024, 5, 2);   // a trip made is entered for one date only
    transfer(legs.leg(0));
    legs.leg(0).NombreAcc = "2";
    legs.leg(0).MontantPaiementAcc = 4.0;
    const ReservationSaved saved = save();
    EXPECT_TRUE(saved.trip);
    // The keys are the table's counter, the second row the first plus one.
    EXPECT_EQ(saved.legKeys, QList<qint64>({42}));
    const auto rows = trips();
    ASSERT_EQ(rows.count(), 3);
    const QVariantList common{"2024-04-30", "00001", {}, "AA", "OBL", "2025-01-31", "MTL", "T"};
    // Entries 0 to 3 describe the departure, 4 to 7 the destination, and 8 is the text of the
    // transfer address. Both halves are checked by recombining them.
    const QVariantList places{"12 Rue des Pins, MTL", "MTL", 0, "S1", "500 Boul. Nord, LAV", "LAV", 1, "S2", "9 Rue du Quai, MTL"};
    auto row = [&](int r, int from, int count) {
        QVariantList v;
        for (int c = from; c < from + count; ++c) v << rows.rows[r][c];
        return v;
    };
    for (int r : {1, 2}) {
        EXPECT_EQ(row(r, 1, 8), common) << r;
        EXPECT_EQ(rows.at(r, "Motif"), "MED");
        EXPECT_EQ(rows.at(r, "Operateur"), "OPR");
        EXPECT_EQ(rows.at(r, "DateMAJ"), "2024-05-01");
        EXPECT_EQ(rows.at(r, "NombreAcc"), 2);
    }
    // First trip: home to the transfer address, with the payments; the sectors stay the leg's own.
    EXPECT_EQ(rows.at(1, "Notransport"), 41);
    // Only the address text changes to the transfer address. The municipality, the
    // out-of-territory flag and the sector still describe the final destination, and the second
    // half keeps those of the departure in the same way.
    EXPECT_EQ(row(1, 9, 9), QVariantList({places[0], "MTL", 0, "S1", places[8], "LAV", 1, "S2", places[8]}));
    EXPECT_EQ(row(1, 18, 5), QVariantList({"07:30:00", 1, "CAS", 3.25, "CAS"}));
    EXPECT_TRUE(rows.at(1, "MontantAcc").isNull());   // the escort amount of a trip made is not kept
    // Second trip: from the transfer address at the transfer time, unpaid.
    EXPECT_EQ(rows.at(2, "Notransport"), 42);
    EXPECT_EQ(row(2, 9, 9), QVariantList({places[8], "MTL", 0, "S1", places[4], "LAV", 1, "S2", places[8]}));
    EXPECT_EQ(row(2, 18, 6), QVariantList({"07:50:00", 0, {}, 0.0, {}, 0.0}));
}

TEST_F(Writer, AVisitorsTripMadeKeepsTheLegsTypesAndAnAddressWithAMissingPartHasNoText)
{
    // Takes the street number away and gives a sector that is not known. Each empties its own
    // column, and the municipality is still written.
    exec("UPDATE Adresses SET NoRue = NULL, Secteur = 'ZZ' WHERE NoAdresse = 2");
    snap.kind = Kind::NewTrip;
    snap.matricule = "VISIT";
    snap.nomVisiteur = "Jean Roy";
    snap.dates[0] = QDate(2024, 4, 30);
    const ReservationSaved saved = save();
    const auto rows = trips();
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(saved.lastKey, rows.at(0, "Notransport").toLongLong());
    EXPECT_EQ(rows.at(0, "NomVisiteur"), "Jean Roy");
    // No user file: the leg's own admission and escort types, nothing of a user.
    EXPECT_EQ(rows.at(0, "TypeAdmission"), "AS");
    EXPECT_EQ(rows.at(0, "TypeAcc"), "F");
    EXPECT_TRUE(rows.at(0, "MunicipaliteUsager").isNull());
    EXPECT_TRUE(rows.at(0, "TypeTransport").isNull());
    // An unknown sector is not written; no escort gives a count of 0.
    EXPECT_TRUE(rows.at(0, "AdresseArrivee").isNull());
    EXPECT_EQ(rows.at(0, "MunicipaliteArrivee"), "LAV");
    EXPECT_TRUE(rows.at(0, "SecteurArrivee").isNull());
    EXPECT_EQ(rows.at(0, "NombreAcc"), 0);
    EXPECT_EQ(rows.at(0, "Transfert"), 0);
}

TEST_F(Writer, ATripMadeThatFailsOnItsLastLegWritesNothing)
{
    snap.kind = Kind::NewTrip;
    snap.dates[0] = QDate(2024, 4, 30);
    snap.addressOwner = "00001";
    legs.add();
    // Called after the second leg is added, so only the first leg is split.
    transfer(legs.leg(0));
    legs.leg(1).Motif = "TROPLONG";   // longer than the column allows
    EXPECT_THROW(save(), std::exception);
    EXPECT_EQ(scalar("SELECT count(*) FROM TransportsEffectués").toLong(), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM AdressesUsagers").toLong(), 1);

    legs.leg(1).Motif = "MED";
    const ReservationSaved saved = save();
    EXPECT_EQ(saved.legKeys.size(), 2);
    // The first leg gives two trips and the second gives one, while legKeys holds one key per leg.
    EXPECT_EQ(scalar("SELECT count(*) FROM TransportsEffectués").toLong(), 3);
}
