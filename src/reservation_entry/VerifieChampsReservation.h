#pragma once
// The checks the reservation window's OK makes of one leg before the save,
// without any widget: the step-2 dates against the last trips-made update, the
// weekdays of a new regular reservation, the weekday of a one-date change and
// the leg's required fields, taken from the values the window gathered
// (ReservationSnapshot). The window shows the refusal, if any, and gives the
// focus to the control it names.

#include "platform/ui/Prompt.h"
#include "reservation_entry/ReservationWriter.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace reservation_entry {

// The window's controls that a refusal gives the focus to.
enum class ReservationControl {
    CCreer2DateModi,
    CCreer2DateDebut,          // element 0
    CCreer2DateFin,            // element 0
    CCreer2DateReservation,    // the refusal's element
    CCreer2ChoixJour,
    CCreer3AdrDepart,
    CCreer3AdrDestination,
    CCreer3Etablissement,
    CCreer3Appareil,
    CCreer3Motif,
    cmbAccompagnement,
    cmbAdmission,
    CCreer3PaiementUsager,
    CCreer3PaiementAcc,
    CCreer3AdrTransfert,
};

// Why the OK stops, and where the focus goes.
struct ReservationRefusal {
    ReservationControl control = ReservationControl::CCreer3AdrDepart;
    int element = 0;                 // of CCreer2DateReservation
    QString text{};                  // empty: no message (a required field, painted)
    QString title = QStringLiteral("Velmoran");
    ui::Icon icon = ui::Icon::None;
};

// A required field of a leg, and whether it is required and empty.
struct RequiredField {
    ReservationControl control;
    bool missing;
};

// The ten required fields of leg `index`, in the order the check goes through them.
std::array<RequiredField, 10> requiredFields(const ReservationSnapshot& s, int index);

// What refuses leg `index` of `s`, the first of the checks in their order, or
// nothing when the step-2 dates and the leg pass. `DateDerniereMAJ` is the last
// day turned into trips made; invalid, no date is compared with it.
std::optional<ReservationRefusal> VerifieChampsReservation(const ReservationSnapshot& s, int index,
                                                           const QDate& DateDerniereMAJ);

// A date as the reservation window's messages write it (dd-mm-yyyy).
QString writtenDate(const QDate& d);

} // namespace reservation_entry
