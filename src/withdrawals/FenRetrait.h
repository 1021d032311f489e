#pragma once
// FenRetrait ("Retraits"): records that regular reservations do not run on some
// days, one RetraitsReg row per reservation (WithdrawalWriter.h), for the
// board's current row or every selected one (views 4 and 8), or changes the
// withdrawal of the board's current row (view 6, ModeModification).
//
// Only rows of the regular kind take a withdrawal: on the dispatch view an
// occasional row's number is not a regular reservation's, so such rows are left
// out. Every selected row's weekday is checked, and dates on or before the last
// trips-made update are refused. The write of a selection is one transaction.

#include "withdrawals/WithdrawalWriter.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace controls { class DatePicker; }

namespace withdrawals {

class FenRetrait : public QDialog {
    Q_OBJECT
public:
    explicit FenRetrait(QWidget* parent = nullptr);

    bool ModeModification = false;

    // Writes the window's kind and dates into the current row of rsDataRetraitsReg and stores it.
    Withdrawal withdrawal() const;
    // Loads the current row of rsQueryRetraitsReg into the window.
    void TransfertRetrait();

    // Sets up the window for its mode and shows it modally (Form_Load, then exec).
    void Show();

    QButtonGroup* OptionRetrait = nullptr;
    QRadioButton* optJournalier = nullptr;
    QRadioButton* optPermanent = nullptr;
    QRadioButton* optTemporaire = nullptr;
    QRadioButton* optAnnulation = nullptr;
    QGroupBox* frmRetraits = nullptr;
    QLabel* lblDateDebut = nullptr;
    QLabel* lblDateFin = nullptr;
    controls::DatePicker* CDateDebut = nullptr;
    controls::DatePicker* CDateFin = nullptr;
    QPushButton* BOK = nullptr;
    QPushButton* BAnnuler = nullptr;

    void BOK_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    void Form_Load();
    void OptionRetrait_Click();
    Kind kind() const;
    void select(Kind k);
    void dismiss();
    qint64 retraitEnCours_ = 0;   // NoRetrait of the row loaded for a change
};

// Registers FenRetrait.Show (services/PublicMembers.h).
void installFenRetrait();

} // namespace withdrawals
