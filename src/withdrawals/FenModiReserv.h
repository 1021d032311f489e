#pragma once
// FenModiReserv ("Modifications de groupes"): writes the fields the operator
// ticks onto every row selected on the board, in one of three modes
// (ModeOperation 0 regular reservations, 1 occasional reservations, 3 trips
// made). The editors start from the board's current row; only ticked fields are
// written, by GroupChange.h, in one transaction. Dates of reservations on or
// before the last trips-made update, and an end date before the start date,
// are refused.

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace controls { class AmountBox; class DataCombo; class DatePicker; class UpDown; }
namespace services { class FocusCaptions; }

namespace withdrawals {

class FenModiReserv : public QDialog {
    Q_OBJECT
public:
    explicit FenModiReserv(QWidget* parent = nullptr);

    int ModeOperation = 0;

    void ChangementCouleur();
    bool ChampsOK();
    void TransfertReservation();     // the board's current row into the editors
    void RefreshAdressesUsager();    // the address lists of the board row's user
    // Sets up the window for ModeOperation and shows it modally.
    void Show();

    QGroupBox* frmModiReg = nullptr;
    QGroupBox* frmModiOcc = nullptr;
    QGroupBox* frmStat = nullptr;
    QGroupBox* frmModiReservation = nullptr;
    QCheckBox *chkDateDebut, *chkDateFin, *chkJourSemaine, *chkIntervalle, *chkDateReservation, *chkDateTransport;
    QCheckBox *chkAdrDepart, *chkAdrDestination, *chkMotif, *chkAppareil, *chkEtablissement;
    QCheckBox *chkPaiementUsager, *chkMontantUsager, *chkPaiementAcc, *chkMontantAcc, *chkCommentaire;
    controls::DatePicker *dtpDateDebut, *dtpDateFin, *dtpDateReservation, *dtpDateTransport;
    controls::DataCombo *cmbJourSemaine, *cmbAdrDepart, *cmbAdrDestination, *cmbMotif, *cmbAppareil, *cmbEtablissement;
    controls::DataCombo *cmbPaiementUsager, *cmbPaiementAcc;
    QLineEdit* txtIntervalle = nullptr;
    controls::UpDown* UpdIntervalle = nullptr;   // 1 to 4, shown in txtIntervalle
    controls::AmountBox *txtMontant, *txtMontantAcc;
    QPlainTextEdit* txtCommentaire = nullptr;
    QRadioButton *optCommentaire1, *optCommentaire2;
    QPushButton *btnOk, *btnAnnuler;

    void btnOk_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Activate();
    void orderTabs();
    void paintCaptions();
    void defaultAmount(controls::DataCombo* mode, QCheckBox* paiement, QCheckBox* montant, controls::AmountBox* box);
    void amountCheck(controls::AmountBox* box);
    QString refusal() const;
    void dismiss();
    services::FocusCaptions* captions_ = nullptr;
    QButtonGroup* commentaire_ = nullptr;   // its two display options
};

void installFenModiReserv();

} // namespace withdrawals
