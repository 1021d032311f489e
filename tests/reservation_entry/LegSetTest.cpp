// The leg set and the rules of the reservation window that need no widget.
#include "reservation_entry/LegSet.h"

#include "platform/ui/VirtualKey.h"
#include "services/DataFonctions.h"
#include "support/FamilyWorld.h"

#include <gtest/gtest.h>

using namespace reservation_entry;

// Checks the logic behind the reservation window without building the window. A set of legs grows
// from one to seven, and its codes and captions follow each leg's position. A copied leg becomes
// the trip back, and a row of the regular reservations query is loaded into a leg. The remaining
// cases call free functions that take a code, a date, a key or a text and return a result, so they
// need no stored data. The row tests do need it, and insert their reservation before opening the
// query.
TEST(LegSet, AddsUpToSevenLegsWithTheirCodesAndCaptions)
{
    LegSet legs;
    EXPECT_EQ(legs.count(), 1);
    EXPECT_EQ(legs.caption(0), "Aller");
    // Keys count from 1 while indexes count from 0. They ignore the leg's role: index 6 gives
    // "Aller7" although its caption is "&Retour".
    EXPECT_EQ(LegSet::key(0), "Aller1");
    ASSERT_TRUE(legs.add());
    EXPECT_EQ(legs.leg(0).AllerRetour, "A");
    EXPECT_EQ(legs.leg(1).AllerRetour, "R");
    // A lone leg has a plain caption. From two legs on, outbound captions carry a number, and the
    // ampersand marks the shortcut character.
    EXPECT_EQ(legs.caption(0), "Aller &1");
    EXPECT_EQ(legs.caption(1), "&Retour");
    while (legs.canAdd()) ASSERT_TRUE(legs.add());
    EXPECT_EQ(legs.count(), 7);
    QStringList codes, captions;
    for (int i = 0; i < legs.count(); ++i) codes << legs.leg(i).AllerRetour, captions << legs.caption(i);
    // The return is the last leg, so each add turns the former last one into "A": A,R becomes
    // A,A,R, and seven legs end as six "A" and one "R".
    EXPECT_EQ(codes, QStringList({"A", "A", "A", "A", "A", "A", "R"}));
    EXPECT_EQ(captions.first(), "Aller &1");
    EXPECT_EQ(captions.at(5), "Aller &6");
    EXPECT_EQ(captions.last(), "&Retour");
    EXPECT_EQ(LegSet::key(6), "Aller7");
    // An eighth is refused and nothing changes.
    legs.leg(6).Commentaire = "dernier";
    EXPECT_FALSE(legs.add());
    EXPECT_EQ(legs.count(), 7);
    EXPECT_EQ(legs.leg(6).AllerRetour, "R");
    EXPECT_EQ(legs.leg(6).Commentaire, "dernier");
}

TEST(LegSet, TheCopyTravelsBackWithoutAmountsOrCode)
{
    cReservation s;
    s.NoAdresseDepart = 1;
    s.NoAdresseArrivee = 2;
    s.NoAdresseTransfert = 9;
    s.Motif = "MED";
    s.Appareil = "FR";
    s.HeureDepart = db::Value(QTime(8, 15));
    s.MontantPaiement = 3.5;
    s.MontantPaiementAcc = 0.0;
    s.AllerRetour = "AS";
    s.TypeAdmission = "AE";
    s.EnfantAdmission = 2;
    s.NombreAcc = "3";
    s.TypeCommentaire = 2;
    s.Commentaire = "porte arrière";
    cReservation d;
    CopieObjetReservation(s, d);
    // The two ends are crossed: a source going from 1 to 2 gives a copy going from 2 to 1. The
    // transfer address, 9, keeps its place.
    EXPECT_EQ(d.NoAdresseDepart, db::Value(2));
    EXPECT_EQ(d.NoAdresseArrivee, db::Value(1));
    EXPECT_EQ(d.NoAdresseTransfert, db::Value(9));
    EXPECT_EQ(d.Motif, db::Value("MED"));
    EXPECT_EQ(d.HeureDepart, s.HeureDepart);
    EXPECT_EQ(d.TypeAdmission, "AE");
    EXPECT_EQ(d.EnfantAdmission, 2);
    EXPECT_EQ(d.NombreAcc, "3");
    EXPECT_EQ(d.TypeCommentaire, 2);
    EXPECT_EQ(d.Commentaire, "porte arrière");
    // Amounts and the leg code stay the destination's own.
    EXPECT_FALSE(d.MontantPaiement.has_value());
    // The source holds 0.0 here, which is a present amount, so an empty optional proves that even
    // a zero is not carried over.
    EXPECT_FALSE(d.MontantPaiementAcc.has_value());
    EXPECT_EQ(d.AllerRetour, "");
}

class BoardRow : public testsupport::Test, public families::World {};

TEST_F(BoardRow, NullsGiveTheEmptyValuesOfALeg)
{
    // A leg stored with every optional column Null.
    addRegular(57, 2, "2024-01-08",
               {{"HeureDepart", QVariant()}, {"TypeAdmission", QVariant()}, {"Montant", QVariant()},
                {"TypeTransport", QVariant()}, {"Commentaire", "jamais lu"}});
    auto& rs = families::World::data().openQuery("QueryReservationReg");
    ASSERT_EQ(rs.recordCount(), 1);
    cReservation leg;
    // Filled beforehand to show that loading overwrites a reused leg: "5" must become "0" and
    // "avant" must become empty.
    leg.NombreAcc = "5";
    leg.Commentaire = "avant";
    ChargeReservationGrille(rs, leg);
    // Codes and addresses held as database values stay Null, while text, counts and times below
    // turn into "", 0 or the no-time value.
    EXPECT_TRUE(leg.Etablissement.isNull());
    EXPECT_TRUE(leg.Motif.isNull());
    EXPECT_TRUE(leg.ModePaiementAcc.isNull());
    EXPECT_TRUE(leg.NoAdresseTransfert.isNull());
    EXPECT_EQ(leg.NoAdresseDepart.toLong(), 1);
    EXPECT_EQ(leg.NombreAcc, "0");
    EXPECT_FALSE(leg.Transfert);
    EXPECT_TRUE(isNoTime(leg.HeureDepart));
    EXPECT_TRUE(isNoTime(leg.HeureRendezVous));
    EXPECT_EQ(leg.TypeAdmission, "");
    EXPECT_EQ(leg.EnfantAcc, 0);
    EXPECT_EQ(leg.AllerRetour, "");
    // A Null amount is 0, and a stored amount is kept: no payment mode replaces it.
    ASSERT_TRUE(leg.MontantPaiement.has_value());
    EXPECT_EQ(*leg.MontantPaiement, 0.0);
    // No display type: the comment is not read.
    EXPECT_EQ(leg.TypeCommentaire, 0);
    EXPECT_EQ(leg.Commentaire, "");
}

TEST_F(BoardRow, ACommentIsReadForItsDisplayType)
{
    addRegular(58, 2, "2024-01-08", {{"TypeCommentaire", 2}, {"Commentaire", "sonner"}, {"Montant", 0}});
    auto& rs = families::World::data().openQuery("QueryReservationReg");
    cReservation leg;
    ChargeReservationGrille(rs, leg);
    EXPECT_EQ(leg.TypeCommentaire, 2);
    EXPECT_EQ(leg.Commentaire, "sonner");
    // A stored 0 must come back as a present amount, which differs from an empty optional.
    EXPECT_EQ(leg.MontantPaiement, std::optional<double>(0.0));
    EXPECT_EQ(leg.AllerRetour, "A");
}

TEST(LegRules, CombinedCodesGiveNoLegCode)
{
    // The admission flag picks the pair of functions under test: admission codes when true, escort
    // codes when false.
    struct Case { const char* code; bool admission; bool combined; const char* leg; };
    const Case cases[] = {
        {"AS&E", true, true, ""}, {"AE", true, false, "AE"}, {"AP18", true, false, "AP18"},
        {"AP6", true, false, "AP6"}, {"", true, false, ""},
        {"F&RP", false, true, ""}, {"F", false, false, "F"}, {"RP", false, false, "RP"},
    };
    for (const Case& c : cases) {
        const QString code = QString::fromUtf8(c.code);
        EXPECT_EQ(c.admission ? isCombinedAdmission(code) : isCombinedEscort(code), c.combined) << c.code;
        // A combined code such as "AS&E" yields an empty leg code, and a single one passes through
        // unchanged. An empty code also yields empty, yet does not count as combined.
        EXPECT_EQ(c.admission ? legAdmission(code) : legEscort(code), QString::fromUtf8(c.leg)) << c.code;
    }
}

TEST(LegRules, TheProposedChangeDateFallsOnTheReservationsWeekday)
{
    const QDate thursday(2024, 5, 2), monday(2024, 5, 6);
    // Weekdays are numbered from Sunday as 1, so Monday is 2 and Wednesday is 4.
    EXPECT_EQ(weekdayNumber(monday), 2);
    EXPECT_EQ(weekdayNumber(QDate(2024, 5, 5)), 1);   // Sunday
    // The date moves forward to the wanted weekday: from Thursday 2 May, Monday is four days on, 6
    // May. A date already on that weekday is returned as it is.
    EXPECT_EQ(proposedChangeDate(thursday, db::Value(2)), monday);
    EXPECT_EQ(proposedChangeDate(monday, db::Value(2)), monday);
    EXPECT_EQ(proposedChangeDate(thursday, db::Value(4)), QDate(2024, 5, 8));
    // A weekday the system never stores: the date proposed stays, no endless search.
    EXPECT_EQ(proposedChangeDate(thursday, db::Value(9)), thursday);
    EXPECT_EQ(proposedChangeDate(thursday, db::Value(0)), thursday);
    EXPECT_EQ(proposedChangeDate(thursday, db::Value()), thursday);
}

TEST(LegRules, IntervalAndEscortKeys)
{
    using namespace ui::vk;
    // The digit row and the numeric pad both give the interval. An empty result means the key sets
    // none, as with 0, 5, a letter or a shifted digit.
    EXPECT_EQ(intervalKey(Digit0 + 3, 0), 3);
    EXPECT_EQ(intervalKey(Numpad0 + 3, 0), 3);
    EXPECT_EQ(intervalKey(Digit0 + 5, 0), std::nullopt);
    EXPECT_EQ(intervalKey(Digit0, 0), std::nullopt);
    EXPECT_EQ(intervalKey(Digit0 + 1, ui::ShiftBit), std::nullopt);
    EXPECT_EQ(intervalKey(KeyA, 0), std::nullopt);
    EXPECT_EQ(escortCountKey(Digit0 + 3, 0), 3);
    // Unlike the interval, the escort count accepts 0, and it takes a digit above the maximum by
    // lowering it, so 7 gives 4. The numeric pad gives nothing here.
    EXPECT_EQ(escortCountKey(Digit0, 0), 0);
    EXPECT_EQ(escortCountKey(Digit0 + 7, 0), 4);   // held to the spin button's maximum
    EXPECT_EQ(escortCountKey(Digit0 + 3, ui::ShiftBit), std::nullopt);
    EXPECT_EQ(escortCountKey(Numpad0 + 3, 0), std::nullopt);
}

TEST(LegRules, AmountTexts)
{
    struct Case { const char* text; bool accepted; };
    // Comma and point both work as the decimal separator, and an empty text is accepted. The
    // limits are those of a signed 32-bit integer: 2147483647.4 still passes, 2147483648 does not.
    // Trailing letters refuse the whole text.
    const Case cases[] = {{"", true}, {"12", true}, {"12,50", true}, {"12.5", true}, {"-3", true},
                          {"2147483647", true}, {"2147483647.4", true}, {"2147483648", false},
                          {"-2147483649", false}, {"abc", false}, {"1x", false}};
    for (const Case& c : cases) EXPECT_EQ(amountAccepted(QString::fromUtf8(c.text)), c.accepted) << c.text;
}
