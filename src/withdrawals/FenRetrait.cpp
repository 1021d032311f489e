/*
 * Asks which kind of withdrawal to apply to regular reservations and from which dates, then either
 * adds it for the rows chosen on the board or changes an existing one. ModeModification picks
 * between the two and has to be set before Show, because both the loading of the values and the OK
 * button branch on it. When changing, the withdrawal's number read at loading is kept in
 * retraitEnCours_ and is what OK passes to the update. OK runs its date checks before writing; a
 * refusal leaves the window open, and success marks the withdrawals as modified and closes it.
 */
#include "withdrawals/FenRetrait.h"

#include "data/VelmoranData.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/FormControls.h"
#include "platform/db/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DialogFlags.h"
#include "platform/ui/Prompt.h"
#include "services/BoardLink.h"
#include "services/CallOuts.h"
#include "services/DataFonctions.h"
#include "services/DateEntry.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/ListViews.h"
#include "services/MainWindowLink.h"
#include "services/RefreshFonctions.h"
#include "services/StringTable.h"
#include "services/TelephonesKey.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace withdrawals {

using services::ErrorTrap;
using services::LoadResString;

namespace {

using controls::named;

// The row kinds that name a regular reservation in NoReservationReg.
bool regularRow(const db::Recordset& rs)
{
    // The two texts are compared exactly: "Rég." has an accent and a period, "Reg-M" has neither.
    const QString kind = rs.value(QStringLiteral("TypeUsager")).toText();
    return kind == QStringLiteral("Rég.") || kind == QStringLiteral("Reg-M");
}

void refuse(const QString& text) { ui::Prompt::message(QApplication::applicationName(), text); }

} // namespace

FenRetrait::FenRetrait(QWidget* parent) : QDialog(parent, ui::fixedDialogFlags(Qt::Tool))
{
    setObjectName(QStringLiteral("FenRetrait"));
    setWindowTitle(QStringLiteral("Retraits"));
    setModal(true);

    // The group is what makes the four choices exclude one another: "Annulation" is a child of the
    // window and the others of the frame, and Qt by itself excludes radio buttons only within one
    // parent.
    OptionRetrait = new QButtonGroup(this);
    OptionRetrait->setObjectName(QStringLiteral("OptionRetrait"));
    optAnnulation = named(new QRadioButton(QStringLiteral("Annulation"), this), "OptionRetrait3");
    frmRetraits = named(new QGroupBox(QStringLiteral("Retraits"), this), "frmRetraits");
    optJournalier = named(new QRadioButton(QStringLiteral("Journalier"), frmRetraits), "OptionRetrait0");
    optTemporaire = named(new QRadioButton(QStringLiteral("Temporaire"), frmRetraits), "OptionRetrait2");
    optPermanent = named(new QRadioButton(QStringLiteral("Permanent"), frmRetraits), "OptionRetrait1");
    // These ids are cast to and from Kind by kind() and select(), so they must stay equal to its
    // values. They do not follow the screen order: "Temporaire" is shown second but has id 2,
    // "Permanent" is third with id 1.
    OptionRetrait->addButton(optJournalier, 0);
    OptionRetrait->addButton(optPermanent, 1);
    OptionRetrait->addButton(optTemporaire, 2);
    OptionRetrait->addButton(optAnnulation, 3);
    optAnnulation->setChecked(true);

    auto* kinds = new QVBoxLayout(frmRetraits);
    kinds->addWidget(optJournalier);
    kinds->addWidget(optTemporaire);
    kinds->addWidget(optPermanent);

    lblDateDebut = named(new QLabel(QStringLiteral("Date:"), this), "lblDateDebut");
    lblDateFin = named(new QLabel(QStringLiteral("Date fin:"), this), "lblDateFin");
    // Wide enough for the longer caption that "Temporaire" gives it.
    lblDateDebut->setMinimumWidth(lblDateDebut->fontMetrics().horizontalAdvance(QStringLiteral("Date début:")) + 4);
    CDateDebut = named(new controls::DatePicker(this, false), "CDateDebut");
    CDateFin = named(new controls::DatePicker(this, false), "CDateFin");
    for (controls::DatePicker* d : {CDateDebut, CDateFin}) {
        d->setFormat(controls::DatePicker::Format::Custom, QStringLiteral("dd-MM-yyyy"));
        services::wireDateEntry(*d);
    }
    BOK = named(new QPushButton(QStringLiteral("OK"), this), "BOK");
    BAnnuler = named(new QPushButton(QStringLiteral("Annuler"), this), "BAnnuler");
    BOK->setDefault(true);
    BOK->setAutoDefault(true);

    auto* dates = new QGridLayout;
    dates->addWidget(lblDateDebut, 0, 0);
    dates->addWidget(CDateDebut, 0, 1);
    dates->addWidget(lblDateFin, 1, 0);
    dates->addWidget(CDateFin, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BOK);
    buttons->addWidget(BAnnuler);
    auto* left = new QVBoxLayout;
    left->addWidget(optAnnulation);
    left->addWidget(frmRetraits);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addSpacing(12);
    top->addLayout(dates);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addStretch();
    all->addLayout(buttons);

    // idClicked reports clicks, not setChecked(), so the constructor and select() call
    // OptionRetrait_Click themselves to bring the captions and the end date into line.
    connect(OptionRetrait, &QButtonGroup::idClicked, this, [this](int) { OptionRetrait_Click(); });
    connect(BOK, &QPushButton::clicked, this, &FenRetrait::BOK_Click);
    connect(BAnnuler, &QPushButton::clicked, this, &FenRetrait::dismiss);
    services::previewTelephonesKey(*this);
    OptionRetrait_Click();
}

// checkedId() is -1 when no button is checked; max turns that into 0, the id of "Journalier", so
// the cast never gets a negative number.
Kind FenRetrait::kind() const { return Kind(std::max(0, OptionRetrait->checkedId())); }

void FenRetrait::select(Kind k)
{
    OptionRetrait->button(int(k))->setChecked(true);
    OptionRetrait_Click();
}

// The end date is read for every kind, even while its picker is disabled.
Withdrawal FenRetrait::withdrawal() const { return {kind(), CDateDebut->date(), CDateFin->date()}; }

// Opens the end date to "Temporaire" alone. Disabling the picker leaves its value in place, so
// switching kinds back and forth does not lose a date already entered.
void FenRetrait::OptionRetrait_Click()
{
    const bool temporaire = kind() == Kind::Temporaire;
    CDateDebut->setEnabled(true);
    lblDateDebut->setText(temporaire ? QStringLiteral("Date début:") : QStringLiteral("Date:"));
    lblDateFin->setEnabled(temporaire);
    CDateFin->setEnabled(temporaire);
}

void FenRetrait::Form_Load()
{
    ErrorTrap trap(LoadResString(str::ErrorInitialisingDates), 0);
    if (!ModeModification) {
        trap.step([&] {
            const services::BoardAccess board;
            // The board's date is proposed only in its reservation date view and when valid;
            // otherwise tomorrow. With today the 10th and another view, the start is the 11th and
            // the end the 12th.
            const QDate from = board.mode() == services::views::ReservationDate && board.date().isValid() ? board.date() : db::Clock::today().addDays(1);
            CDateDebut->setValue(from);
            CDateFin->setValue(from.addDays(1));
        });
        trap.step([&] { OptionRetrait_Click(); });
        return;
    }
    trap.step([&] { TransfertRetrait(); });
}

// Loads the current row of QueryRetraitsReg for a change. With a closed query, no current row or
// an Indicateur that matches no kind, it returns before touching the editors.
void FenRetrait::TransfertRetrait()
{
    db::Recordset& rs = data::VelmoranData::instance().Recordsets(QStringLiteral("QueryRetraitsReg"));
    if (!rs.isOpen() || !rs.hasCurrentRow()) return;
    Kind k;
    if (!kindOfType(rs.value(QStringLiteral("Indicateur")).toText(), k)) return;
    retraitEnCours_ = rs.value(QStringLiteral("NoRetrait")).toLong();
    select(k);
    services::TransfertDateDTPicker(*CDateDebut, rs.field(QStringLiteral("DateDebut")));
    if (k == Kind::Temporaire) services::TransfertDateDTPicker(*CDateFin, rs.field(QStringLiteral("DateFin")));
    else services::EffaceDateDTPicker(*CDateFin);
}

void FenRetrait::BOK_Click()
{
    ErrorTrap trap(LoadResString(str::ErrorAddingWithdrawal), 0);
    const Withdrawal w = withdrawal();
    const services::BoardAccess board;
    db::Recordset* rs = board.recordset();

    // The rows withdrawn: the selection (or the current row), regular kind only.
    QList<db::Bookmark> rows;
    // Filled from the regular rows only. It stays empty when changing a withdrawal, which needs no
    // board row.
    QList<qint64> reservations;
    QString refusal;
    bool several = false;
    trap.step([&] {
        if (ModeModification || !board.hasCurrentRow()) return;
        several = !board.selection().isEmpty();
        rows = several ? board.selection() : QList<db::Bookmark>{board.current()};
        // The loop moves the board's own recordset from row to row, so the current row is noted
        // here and put back after it.
        const db::Bookmark current = board.current();
        for (db::Bookmark b : rows) {
            rs->setBookmark(b);
            // Rows of other kinds are passed over without a message: in a mixed selection, just
            // the regular ones are withdrawn.
            if (!regularRow(*rs)) continue;
            reservations << rs->value(QStringLiteral("NoReservationReg")).toLong();
            // The first refusal is kept and later rows no longer checked, though their numbers are
            // still collected. If the second of three regular rows is refused, the message ends
            // with that row's number, which last() gives because it was just added.
            if (refusal.isEmpty()) {
                refusal = dateRefusal(w, int(rs->value(QStringLiteral("JourneeDeLaSemaine")).toLong()));
                if (!refusal.isEmpty() && several)
                    refusal += QStringLiteral("\nRéservation no %1.").arg(reservations.last());
            }
        }
        rs->setBookmark(current);
    });
    if (trap.leaving()) return;
    if (refusal.isEmpty()) refusal = dateRefusal(w, 0);   // end before start with no row to check
    // Depends on the start date alone, so it runs once, after the row checks and in both modes.
    if (refusal.isEmpty()) refusal = boundaryRefusal(w.debut);
    if (!refusal.isEmpty()) {
        refuse(refusal);
        return;
    }

    if (ModeModification) {
        bool found = false;
        trap.step([&] { found = changeWithdrawal(retraitEnCours_, w); });
        if (trap.leaving() || trap.failed()) return;
        // The withdrawal disappeared after it was loaded. Nothing was changed, but the withdrawals
        // are still marked as modified, and the window stays open.
        if (!found) {
            refuse(QStringLiteral("Modification impossible: ce retrait n'existe plus."));
            services::MarqueRetraitsModifies();
            return;
        }
    } else {
        // Reached with no current row on the board, or when no chosen row is regular.
        if (reservations.isEmpty()) {
            refuse(QStringLiteral("Aucune réservation régulière n'est choisie."));
            return;
        }
        const QString question = several ? QStringLiteral("Êtes-vous certain de vouloir retirer toutes ces réservations?")
                                         : QStringLiteral("Êtes-vous certain de vouloir retirer cette réservation?");
        if (ui::Prompt::message(QStringLiteral("Confirmation"), question, ui::Buttons::YesNo) != ui::Answer::Yes) {
            BAnnuler->setFocus();
            return;
        }
        bool written = false;
        trap.step([&] {
            addWithdrawals(w, reservations);
            // Set only after addWithdrawals returns, so an exception from it leaves the flag
            // false.
            written = true;
        });
        if (!written) return;   // rolled back and reported: the window stays open with its values
        // Goes to the last row of the selection, even if that row was not regular and so was not
        // withdrawn.
        if (several && !rows.isEmpty()) trap.step([&] { board.moveTo(rows.last()); });
    }
    services::MarqueRetraitsModifies();
    dismiss();
}

void FenRetrait::keyPressEvent(QKeyEvent* e)
{
    // Escape takes the same way out as "Annuler" instead of QDialog's own reject().
    if (e->key() == Qt::Key_Escape) dismiss();
    else QDialog::keyPressEvent(e);
}

// Tab takes "Annulation" and the frame's kinds as two option groups: the frame
// is entered on its checked kind, or on "Journalier" while "Annulation" is
// chosen; the arrows go from kind to kind.
bool FenRetrait::focusNextPrevChild(bool next)
{
    QRadioButton* entry = optJournalier;
    for (QRadioButton* b : {optJournalier, optTemporaire, optPermanent})
        if (b->isChecked()) entry = b;
    // Worked out again at each Tab, as the checked kind may have changed. With "Temporaire"
    // checked, Tab stops there and skips the other two, which can still take focus by a click.
    for (QRadioButton* b : {optJournalier, optTemporaire, optPermanent})
        b->setFocusPolicy(b == entry ? Qt::StrongFocus : Qt::ClickFocus);
    // Qt can take Tab focus away from the unchecked buttons of an exclusive group; this gives
    // "Annulation" its own stop back.
    optAnnulation->setFocusPolicy(Qt::StrongFocus);
    return QDialog::focusNextPrevChild(next);
}

void FenRetrait::dismiss()
{
    services::Forms::dismiss(*this);
}

void FenRetrait::Show()
{
    // The values are loaded before the modal run starts, so the window opens already filled.
    Form_Load();
    services::mainwindow::runModalOver(*this);
}

void installFenRetrait()
{
    // Registers the call by which other code opens this window: zero adds a withdrawal, a nonzero
    // value changes one. The mode is set on every call, before Show, so one left from an earlier
    // opening cannot apply.
    services::CallOuts::set(services::members::FenRetrait::Show, [](int modification) {
        FenRetrait& f = services::Forms::load<FenRetrait>();
        f.ModeModification = modification != 0;
        f.Show();
    });
}

} // namespace withdrawals
