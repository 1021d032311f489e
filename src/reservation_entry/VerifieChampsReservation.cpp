/*
 * Decides whether one leg may be saved, returning the first refusal met or nothing. The first
 * three checks read only reservation-wide values, so they answer alike for every index; the fourth
 * alone looks at the leg, through requiredFields. That function's array order therefore also
 * decides which control gets the focus when several fields are empty. Nothing is stored or changed
 * here, but s.legs must point to the legs, since it is dereferenced without a test.
 */
#include "reservation_entry/VerifieChampsReservation.h"

#include <QLocale>
#include <algorithm>

namespace reservation_entry {

namespace {

using K = ReservationSnapshot::Kind;
using C = ReservationControl;

bool emptyCode(const db::Value& v) { return v.isNull() || v.toText().isEmpty(); }

bool isRegularChange(K kind) { return kind == K::ChangeImmediate || kind == K::ChangeDated || kind == K::EditStoredChange; }

} // namespace

std::array<RequiredField, 10> requiredFields(const ReservationSnapshot& s, int index)
{
    const cReservation& leg = s.legs->leg(index);
    const bool isNew = s.kind == K::NewRegular || s.kind == K::NewOccasional || s.kind == K::NewTrip;
    // Escort and admission types are demanded only when a new row is made for a user; a change, or
    // a visitor or stop, passes with both empty.
    const bool typesRequired = isNew && !s.visitor;
    // NombreAcc is compared as text: an empty value or "0" asks for no escort payment mode, while
    // "1" or "10" does. The transfer address counts only while the leg is marked as having a
    // transfer.
    return {{
        {C::CCreer3AdrDepart, emptyCode(leg.NoAdresseDepart)},
        {C::CCreer3AdrDestination, emptyCode(leg.NoAdresseArrivee)},
        {C::CCreer3Etablissement, emptyCode(leg.Etablissement)},
        {C::CCreer3Appareil, emptyCode(leg.Appareil)},
        {C::CCreer3Motif, emptyCode(leg.Motif)},
        {C::cmbAccompagnement, typesRequired && leg.TypeAcc.isEmpty()},
        {C::cmbAdmission, typesRequired && leg.TypeAdmission.isEmpty()},
        {C::CCreer3PaiementUsager, emptyCode(leg.ModePaiement)},
        {C::CCreer3PaiementAcc, leg.NombreAcc > QLatin1String("0") && emptyCode(leg.ModePaiementAcc)},
        {C::CCreer3AdrTransfert, leg.Transfert && emptyCode(leg.NoAdresseTransfert)},
    }};
}

std::optional<ReservationRefusal> VerifieChampsReservation(const ReservationSnapshot& s, int index,
                                                           const QDate& DateDerniereMAJ)
{
    const QDate& maj = DateDerniereMAJ;
    auto late = [&](C control, const char* text, int element = 0) {
        return ReservationRefusal{.control = control, .element = element, .text = QString::fromUtf8(text) + writtenDate(maj) + QLatin1Char('.')};
    };
    // The day of the update itself is refused: with an update on 10 March, 10 March fails and 11
    // March passes. The validity test matters because Qt orders an invalid date before every valid
    // one, so an unset date would otherwise be refused.
    auto onOrBefore = [&](const QDate& d) { return d.isValid() && d <= maj; };
    // Check 1: the dates against the last trips-made update.
    if (maj.isValid()) {
        switch (s.kind) {
        case K::ChangeDated:
        case K::EditStoredChange:
            if (onOrBefore(s.dateModification))
                return late(C::CCreer2DateModi, "La date de modification doit être supérieur à la date de la dernière mise-à-jour :");
            break;
        case K::ChangeImmediate: break;   // not compared
        case K::NewRegular:
            if (onOrBefore(s.dateDebut))
                return late(C::CCreer2DateDebut, "La date de début doit être supérieur à la date de la dernière mise-à-jour :");
            if (onOrBefore(s.dateFin))
                return late(C::CCreer2DateFin, "La date de fin doit être supérieur à la date de la dernière mise-à-jour :");
            break;
        case K::ChangeOccasional:
            if (onOrBefore(s.dates[0]))
                return late(C::CCreer2DateReservation, "La date de réservation doit être supérieur à la date de la dernière mise-à-jour :");
            break;
        case K::NewOccasional:
            // j travels as the refusal's element, so the focus reaches the offending date among
            // the eight; unset ones are passed over.
            for (int j = 0; j < int(s.dates.size()); ++j)
                if (onOrBefore(s.dates[size_t(j)]))
                    return late(C::CCreer2DateReservation, "La date de réservation doit être supérieur à la date de la dernière mise-à-jour :", j);
            break;
        case K::NewTrip:
            // The comparison is reversed for a trip: it must fall on or before the update day.
            // Only the first date counts, the one a trip is written on.
            if (s.dates[0].isValid() && s.dates[0] > maj)
                return late(C::CCreer2DateReservation, "La date de réservation ne doit pas être supérieur à la date de la dernière mise-à-jour :");
            break;
        }
    }
    // Check 2: the weekdays of a new regular reservation, which cannot end before it starts.
    if (s.kind == K::NewRegular) {
        if (std::none_of(s.weekdays.begin(), s.weekdays.end(), [](bool ticked) { return ticked; }))
            return ReservationRefusal{.control = C::CCreer2ChoixJour,
                                      .text = QStringLiteral("Vous devez choisir les jours de réservation"),
                                      .title = QStringLiteral("Conseil"),
                                      .icon = ui::Icon::Information};
        // Equal dates pass, giving a one-day reservation, and a missing end date is not compared.
        if (s.dateDebut.isValid() && s.dateFin.isValid() && s.dateFin < s.dateDebut)
            return ReservationRefusal{.control = C::CCreer2DateFin, .text = QStringLiteral("La date de fin doit suivre la date de début.")};
    }
    // Check 3: a one-date change falls on the reservation's weekday.
    if (isRegularChange(s.kind)) {
        const int weekday = s.boardJourneeDeLaSemaine;
        const QDate& d = s.dateModification;
        // A change that runs from a date on may start on any weekday, and a stored weekday outside
        // 1 to 7 disables the check.
        if (s.oneDate && d.isValid() && weekday >= 1 && weekday <= 7 && weekdayNumber(d) != weekday) {
            // Stored weekdays run from Sunday = 1 to Saturday = 7, whereas Qt counts Monday = 1 to
            // Sunday = 7. So 1 becomes 7, and 4 becomes 3, which the message names "mercredi".
            const int qtDay = weekday == 1 ? 7 : weekday - 1;
            return ReservationRefusal{.control = C::CCreer2DateModi,
                                      .text = QStringLiteral("La date de modification doit être un ")
                                          + QLocale(QLocale::French, QLocale::Canada).dayName(qtDay, QLocale::LongFormat)
                                          + QLatin1Char('.')};
        }
    }
    // Check 4: the required fields of the leg, in order, without a message.
    for (const RequiredField& f : requiredFields(s, index))
        if (f.missing) return ReservationRefusal{.control = f.control};
    return std::nullopt;
}

// Capital MM is the month in Qt's format; lower-case mm would mean minutes. An invalid date gives
// an empty string.
QString writtenDate(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

} // namespace reservation_entry
