// The OK's checks of one leg, from the values the window gathers, without the window.
#include "reservation_entry/VerifieChampsReservation.h"

#include <gtest/gtest.h>
#include <functional>

using namespace reservation_entry;

namespace {

using K = ReservationSnapshot::Kind;
using C = ReservationControl;

// The tables below place dates just before, on and just after this day, because most checks differ
// only in whether the day itself is accepted.
const QDate kLastUpdate(2024, 4, 30);   // a Tuesday
// The same day as kLastUpdate written day-month-year, with the full stop that ends the messages.
// The two constants must change together, or the expected texts no longer match.
const QString kAfter = QStringLiteral("30-04-2024.");

// Every required field of a leg filled, for a user who travels.
void complete(cReservation& leg)
{
    // NombreAcc and Transfert are left alone, so a completed leg needs neither an escort's payment
    // mode nor a transfer address until a row sets one of them.
    leg.NoAdresseDepart = 1;
    leg.NoAdresseArrivee = 2;
    leg.Etablissement = QStringLiteral("HOP");
    leg.Appareil = QStringLiteral("FR");
    leg.Motif = QStringLiteral("MED");
    leg.ModePaiement = QStringLiteral("CO");
    leg.TypeAcc = QStringLiteral("F");
    leg.TypeAdmission = QStringLiteral("AS");
}

// The defaults describe a silent refusal: element 0, no text and no icon. A row for an empty
// required field can therefore name its control alone, while a date row adds the text and, for the
// fourth date, element 3.
struct Expected {
    C control;
    int element = 0;
    QString text{};
    QString title = QStringLiteral("Velmoran");
    ui::Icon icon = ui::Icon::None;
};

// A row holds just what differs from the baseline built in the loop: `set` runs after that
// baseline is complete, and an empty `refused` means the leg must be accepted.
struct Case {
    const char* what;
    std::function<void(ReservationSnapshot&, cReservation&)> set;
    std::optional<Expected> refused;
};

} // namespace

TEST(VerifieChampsReservation, RefusesWhatTheChecksRefuseInTheirOrder)
{
    const QString later = QStringLiteral(" doit être supérieur à la date de la dernière mise-à-jour :");
    // Rows capture this and `later` by reference. That is sound because their `set` functions run
    // inside this same test, while both locals are still alive.
    auto date = [](int m, int d) { return QDate(2024, m, d); };
    const Case cases[] = {
        // A new regular reservation: Monday from Monday 6 May, no end.
        {"new regular", [](ReservationSnapshot&, cReservation&) {}, std::nullopt},
        {"new regular starting on the last update", [&](ReservationSnapshot& s, cReservation&) { s.dateDebut = date(4, 30); },
         Expected{C::CCreer2DateDebut, 0, "La date de début" + later + kAfter}},
        {"new regular ending on the last update", [&](ReservationSnapshot& s, cReservation&) { s.dateFin = date(4, 30); },
         Expected{C::CCreer2DateFin, 0, "La date de fin" + later + kAfter}},
        {"new regular without a weekday", [](ReservationSnapshot& s, cReservation&) { s.weekdays = {}; },
         Expected{C::CCreer2ChoixJour, 0, "Vous devez choisir les jours de réservation", "Conseil", ui::Icon::Information}},
        {"new regular ending before it starts", [&](ReservationSnapshot& s, cReservation&) { s.dateFin = date(5, 3); },
         Expected{C::CCreer2DateFin, 0, "La date de fin doit suivre la date de début."}},
        {"a date refusal comes before the leg's fields", [&](ReservationSnapshot& s, cReservation& leg) {
             // Two faults at once, a start on 1 April and no Motif. Expecting the date's control
             // is what pins the order of the checks.
             s.dateDebut = date(4, 1);
             leg.Motif = db::Value();
         }, Expected{C::CCreer2DateDebut, 0, "La date de début" + later + kAfter}},
        // New occasional reservations and trips made: their dates.
        {"new occasional, a later date on the last update", [&](ReservationSnapshot& s, cReservation&) {
             s.kind = K::NewOccasional;
             // 2 May passes and 30 April does not, so the refusal must carry index 3. The entries
             // between them are left untouched and must not stop the search.
             s.dates[0] = date(5, 2), s.dates[3] = date(4, 30);
         }, Expected{C::CCreer2DateReservation, 3, "La date de réservation" + later + kAfter}},
        {"new occasional after the last update, no weekday asked", [&](ReservationSnapshot& s, cReservation&) {
             s.kind = K::NewOccasional;
             // Emptying the weekdays is what gets a new regular reservation refused above; here it
             // must make no difference.
             s.weekdays = {};
             s.dates[0] = date(5, 2);
         }, std::nullopt},
        {"new trip made on the last update", [&](ReservationSnapshot& s, cReservation&) {
             s.kind = K::NewTrip;
             // For a trip already made the bound is turned round and includes the day itself: 30
             // April passes here, 1 May is refused in the next row.
             s.dates[0] = date(4, 30);
         }, std::nullopt},
        {"new trip made the day after", [&](ReservationSnapshot& s, cReservation&) {
             s.kind = K::NewTrip;
             s.dates[0] = date(5, 1);
         }, Expected{C::CCreer2DateReservation, 0, "La date de réservation ne doit pas être supérieur à la date de la dernière mise-à-jour :" + kAfter}},
        // Changes of a regular reservation of Monday (weekday 2).
        {"immediate change on the last update, another weekday", [&](ReservationSnapshot& s, cReservation&) {
             s.kind = K::ChangeImmediate;
             s.oneDate = false;
             // 30 April is a Tuesday and the board's weekday is Monday, so acceptance shows that
             // neither the bound nor the weekday stops an immediate change.
             s.dateModification = date(4, 30);
         }, std::nullopt},
        {"permanent change on the last update", [&](ReservationSnapshot& s, cReservation&) {
             s.kind = K::ChangeDated;
             s.oneDate = false;
             s.dateModification = date(4, 30);
         }, Expected{C::CCreer2DateModi, 0, "La date de modification" + later + kAfter}},
        {"permanent change on another weekday", [&](ReservationSnapshot& s, cReservation&) {
             s.kind = K::ChangeDated;
             s.oneDate = false;
             // 2 May 2024 is a Thursday. With oneDate false the weekday is not compared, so a date
             // after the last update is enough.
             s.dateModification = date(5, 2);
         }, std::nullopt},
        {"one-date change on another weekday", [&](ReservationSnapshot& s, cReservation&) {
             s.kind = K::ChangeDated;
             // The same Thursday as in the row above, but oneDate keeps its initial value, and now
             // the board's weekday 2 demands a Monday.
             s.dateModification = date(5, 2);
         }, Expected{C::CCreer2DateModi, 0, "La date de modification doit être un lundi."}},
        {"one-date change on its weekday, without the types", [&](ReservationSnapshot& s, cReservation& leg) {
             s.kind = K::ChangeDated;
             s.dateModification = date(5, 6);
             // Clearing TypeAcc refuses a new regular reservation further down; a dated change
             // with both types empty must still pass.
             leg.TypeAcc.clear(), leg.TypeAdmission.clear();
         }, std::nullopt},
        {"edit of a stored change on the last update", [&](ReservationSnapshot& s, cReservation&) {
             s.kind = K::EditStoredChange;
             // 29 April is a Monday and so agrees with the board's weekday, which leaves the bound
             // as the reason for the refusal.
             s.dateModification = date(4, 29);
         }, Expected{C::CCreer2DateModi, 0, "La date de modification" + later + kAfter}},
        {"change of an occasional reservation on the last update", [&](ReservationSnapshot& s, cReservation&) {
             s.kind = K::ChangeOccasional;
             // A changed occasional reservation is judged by dates[0] and answers with the
             // reservation date's control, not with the modification date's.
             s.dates[0] = date(4, 30);
         }, Expected{C::CCreer2DateReservation, 0, "La date de réservation" + later + kAfter}},
        // The leg's required fields: the first empty one, without a message.
        {"no mobility aid nor motive", [](ReservationSnapshot&, cReservation& leg) { leg.Appareil = db::Value(), leg.Motif = QString(); },
         Expected{C::CCreer3Appareil}},
        {"a user without an escort type", [](ReservationSnapshot&, cReservation& leg) { leg.TypeAcc.clear(); },
         Expected{C::cmbAccompagnement}},
        {"a visitor without types", [](ReservationSnapshot& s, cReservation& leg) {
             s.visitor = true;
             leg.TypeAcc.clear(), leg.TypeAdmission.clear();
         }, std::nullopt},
        {"one escort without its payment mode", [](ReservationSnapshot&, cReservation& leg) { leg.NombreAcc = "1"; },
         Expected{C::CCreer3PaiementAcc}},
        {"a transfer without its address", [](ReservationSnapshot&, cReservation& leg) { leg.Transfert = true; },
         Expected{C::CCreer3AdrTransfert}},
    };
    // The snapshot and the legs are built anew for each row, so a change made by one row cannot
    // leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LegSet legs;
        complete(legs.leg(0));
        ReservationSnapshot s;
        s.legs = &legs;
        s.kind = K::NewRegular;
        // Index 1 here and number 2 in boardJourneeDeLaSemaine both stand for Monday: the array
        // counts from 0, the weekday number from 1.
        s.weekdays[1] = true;
        s.dateDebut = date(5, 6);
        s.boardJourneeDeLaSemaine = 2;
        c.set(s, legs.leg(0));
        const auto refusal = VerifieChampsReservation(s, 0, kLastUpdate);
        EXPECT_EQ(refusal.has_value(), c.refused.has_value());
        // A disagreement was already reported by the line above. Leaving here keeps the
        // comparisons below from dereferencing an empty optional.
        if (!refusal || !c.refused) continue;
        EXPECT_EQ(refusal->control, c.refused->control);
        EXPECT_EQ(refusal->element, c.refused->element);
        EXPECT_EQ(refusal->text, c.refused->text);
        EXPECT_EQ(refusal->title, c.refused->title);
        EXPECT_EQ(refusal->icon, c.refused->icon);
    }
}

TEST(VerifieChampsReservation, WithoutALastUpdateNoDateIsComparedAndEachLegIsItsOwn)
{
    LegSet legs;
    complete(legs.leg(0));
    ASSERT_TRUE(legs.add());
    // Only leg 0 was completed, and before add(), so the count of one missing field at the end
    // relies on the new leg having taken over the other values.
    legs.leg(1).NoAdresseArrivee = db::Value();
    ReservationSnapshot s;
    s.legs = &legs;
    s.kind = K::NewOccasional;
    // Any last update of 2024 would refuse this date. It passes because a null QDate as third
    // argument switches the comparison off.
    s.dates[0] = QDate(2020, 1, 6);
    // Leg 0 is accepted although leg 1 of the same snapshot lacks its arrival address: the index
    // limits the check to one leg.
    EXPECT_FALSE(VerifieChampsReservation(s, 0, QDate()));
    const auto refusal = VerifieChampsReservation(s, 1, QDate());
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->control, C::CCreer3AdrDestination);
    EXPECT_TRUE(refusal->text.isEmpty());
    // The same fields are the ones painted.
    int missing = 0;
    // requiredFields reports filled fields as well as empty ones, so the flag has to be counted
    // rather than the entries.
    for (const RequiredField& f : requiredFields(s, 1)) missing += f.missing ? 1 : 0;
    EXPECT_EQ(missing, 1);
}
