// FenAddReserv: the entry controls of step 2 (weekdays, dates, the date and
// kind of a change, the interval).
#include "reservation_entry/FenAddReserv.h"

#include "data/VelmoranData.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/UpDown.h"
#include "platform/ui/KeySender.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/VirtualKey.h"
#include "services/BoardLink.h"
#include "services/DataFonctions.h"
#include "reservation_entry/ComboEditors.h"
#include "services/EditorRegistry.h"
#include "services/DateEntry.h"
#include "services/ErrorTrap.h"
#include "services/FocusCaptions.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTimer>
#include <utility>

namespace reservation_entry {

namespace {

// Weekday names in French whatever the machine's language ("lundi" for 2).
QString weekdayName(int weekday)
{
    // The weekday counts from 1 for Sunday while QLocale counts from 1 for Monday, hence the
    // shift: 1 gives 6 % 7 + 1 = 7 (dimanche), 2 gives 1 (lundi) and 7 gives 5 + 1 = 6 (samedi).
    return QLocale(QLocale::French, QLocale::Canada).dayName((weekday + 5) % 7 + 1, QLocale::LongFormat);
}

} // namespace

// The controls and captions_ must exist before this runs, since their pointers are used at once.
// Loop counters and pointers are captured by value because the slots run after the loops have
// ended.
void FenAddReserv::wireStep2()
{
    CCreer2ChoixJour->bind(QStringLiteral("QueryJourSemaine"), QStringLiteral("NomJour"), QStringLiteral("CodeJour"));
    connect(CCreer2ChoixJour, &controls::CodeComboBox::change, this, [this] { CCreer2ChoixJour_Change(); });
    // F2 opens the weekday-set editor only without Shift, Ctrl or Alt.
    connect(CCreer2ChoixJour, &controls::CodeComboBox::keyDown, this, [](int& key, int shift) {
        // Zeroing the key takes it away from later handlers. This connection has to stay ahead of
        // the wireComboEntry call, as Qt calls slots in the order in which they were connected.
        if (key == ui::vk::F2 && shift != 0) key = 0;
    });
    services::wireComboEntry(*CCreer2ChoixJour, comboEditor(services::EditorTable::JoursSemaine), -1,
                             [this] { BCreer4Annuler_Click(); });
    captions_->paint(CCreer2ChoixJour, lblChoixJour);

    for (int i = 0; i < 2; ++i) {
        services::wireDateEntry(*CCreer2DateDebut[size_t(i)]);
        services::wireDateEntry(*CCreer2DateFin[size_t(i)]);
        captions_->paint(CCreer2DateDebut[size_t(i)], lblDateDebut[size_t(i)]);
        captions_->paint(CCreer2DateFin[size_t(i)], lblDateFin[size_t(i)]);

        controls::TextBox* box = txtIntervalle[size_t(i)];
        controls::UpDown* spin = UpdIntervalle[size_t(i)];
        connect(box, &controls::TextBox::gotFocus, box, [box] { box->selectAll(); });
        connect(box, &controls::TextBox::keyDown, box, [spin](int& key, int shift) {
            // A key that intervalKey turns into a number of weeks goes to the up-down, a Tab moves
            // on to the next control, and the zeroed key keeps the box from handling it as well.
            if (const auto weeks = intervalKey(key, shift)) {
                spin->setValue(*weeks);
                ui::KeySender::send(ui::vk::Tab);
                key = 0;
            }
        });
    }
    for (int k = 0; k < 8; ++k) {
        controls::DatePicker* p = CCreer2DateReservation[size_t(k)];
        services::wireDateEntry(*p);
        captions_->paint(p, lblDatesReservation);
        connect(p, &controls::PartPicker::change, this, [this, k] { CCreer2DateReservation_Change(k); });
    }
    services::wireDateEntry(*CCreer2DateModi);
    connect(CCreer2DateModi, &controls::PartPicker::change, this, [this] { CCreer2DateModi_Change(); });
    // A date being typed is checked once the keyboard leaves it, after the focus has moved.
    connect(CCreer2DateModi, &controls::PartPicker::lostFocus, this, [this] {
        // The exchange clears the flag as it reads it, so one typed date brings one check. With
        // this window as its context, the timer is dropped if the window is destroyed first.
        if (std::exchange(jourModiAVerifier_, false)) QTimer::singleShot(0, this, [this] { VerifieJourModi(); });
    });
    for (int k = 0; k < 3; ++k) {
        connect(OCreer2Duree[size_t(k)], &QRadioButton::clicked, this, [this, k] { OCreer2Duree_Click(k); });
        captions_->paint(OCreer2Duree[size_t(k)], OCreer2Duree[size_t(k)]);
    }
}

// Ticks the seven day boxes from the Description of the chosen set, one letter a day from Sunday.
// "NONONON" ticks Monday, Wednesday and Friday.
void FenAddReserv::CCreer2ChoixJour_Change()
{
    services::ignoringFailure([&] {
        db::Recordset& rs = data::VelmoranData::instance().Recordsets(QStringLiteral("QueryJourSemaine"));
        const QString code = CCreer2ChoixJour->boundText();
        if (code.isEmpty() || !rs.isOpen() || rs.recordCount() == 0) return;
        rs.moveFirst();
        if (!rs.find(QStringLiteral("CodeJour = ") + db::quoteCriterionText(code))) return;
        const db::Value name = rs.value(QStringLiteral("NomJour"));
        // "Autre" has no days of its own, so the boxes keep what they show.
        if (name.isNull() || name.toText() == QLatin1String("Autre")) return;
        const QString days = rs.value(QStringLiteral("Description")).toText();
        // The boxes are all rewritten, so no day of the previous set stays ticked. A Description
        // shorter than seven letters unticks the days it lacks.
        for (int i = 0; i < 7; ++i) OCreer2Jour[size_t(i)]->setChecked(i < days.size() && days.at(i) == u'O');
    });
}

// Keeps the open dates in one run from the first. With dates 0 to 2 filled and 3 open, blanking
// date 1 blanks and closes 2 and 3, while 1 stays open for a new entry.
void FenAddReserv::CCreer2DateReservation_Change(int k)
{
    controls::DatePicker* p = CCreer2DateReservation[size_t(k)];
    if (p->isNull()) {
        // Blanking a date blanks and closes every date after it.
        for (int j = k + 1; j < 8; ++j) {
            controls::DatePicker* later = CCreer2DateReservation[size_t(j)];
            if (!later->isEnabled()) continue;
            services::EffaceDateDTPicker(*later);
            later->setEnabled(false);
        }
    } else if (k < 7 && !CCreer2DateReservation[size_t(k + 1)]->isEnabled()) {
        // Opens just the next date. The test k < 7 keeps k + 1 inside the eight pickers.
        CCreer2DateReservation[size_t(k + 1)]->setEnabled(true);
    }
}

void FenAddReserv::CCreer2DateModi_Change()
{
    // A box shown while the date is typed would take the digits still to come:
    // the weekday of a typed date is checked once it is whole.
    if (CCreer2DateModi->typingDigits()) jourModiAVerifier_ = true;
    else VerifieJourModi();
    // The weekday name follows the date even while it is being typed. A failure leaves the
    // previous name in place.
    services::ignoringFailure([&] { CCreer2Jour->setText(weekdayName(weekdayNumber(CCreer2DateModi->date()))); });
}

void FenAddReserv::VerifieJourModi()
{
    services::ignoringFailure([&] {
        db::Recordset* row = services::BoardAccess().currentRow();
        // The weekday matters for the first kind of change alone, and the board row is what tells
        // which day the reservation runs on.
        if (!row || !OCreer2Duree[0]->isChecked()) return;
        const db::Value weekday = row->value(QStringLiteral("JourneeDeLaSemaine"));
        // A row without a weekday is not checked. Otherwise the user is warned, but the date stays
        // as entered.
        if (weekday.isNull() || weekday.toLong() == weekdayNumber(CCreer2DateModi->date())) return;
        ui::Prompt::message(QStringLiteral("Velmoran"),
                            QStringLiteral("La date de modification doit être un ") + weekdayName(int(weekday.toLong())) +
                                QStringLiteral("."));
    });
}

// Kinds 0 and 1 apply from a date, kind 2 does without one. The slot hangs on clicked, which Qt
// does not emit for setChecked, so a set-up that ticks a kind by code does not come through here.
void FenAddReserv::OCreer2Duree_Click(int k)
{
    const bool dated = k == 0 || k == 1;
    CCreer2DateModi->setEnabled(dated);
    CCreer2Jour->setEnabled(dated);
    lblDateModi->setEnabled(dated);
}

} // namespace reservation_entry
