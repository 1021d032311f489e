#pragma once
// FenAddReserv: the modal window "Réservations" in which one reservation is
// created (a regular or occasional reservation, a trip made), modified (a
// board row of views 4, 5, 7 or 8) or consulted, in three steps: who travels
// (step 1), when (step 2), and up to seven legs (step 3).
//
// The window is made afresh at each opening (controls in their design state)
// and destroyed when it closes; its modes are one value that the entry point
// gives it at opening (step-1 OK then says who travels), so nothing of an
// earlier opening is left in them. The legs live in a LegSet (LegSet.h), which
// holds no widget.
//
// Entry points (its public members, reservation_entry/Install.h): CreerReservation,
// ConsulterReservation, ModifierReservation, RefreshAdressesUsager.
// The save of step 3 belongs to Enregistrer(), the one place its OK calls.

#include "platform/db/Bookmark.h"
#include "platform/db/RowImage.h"
#include "reservation_entry/LegSet.h"
#include "services/ComboEntry.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;

namespace controls {
class AmountBox;
class DataCombo;
class DatePicker;
class TextBox;
class TimePicker;
class UpDown;
}
namespace db { class Recordset; }
namespace grid { class DataGrid; }
namespace services { class FocusCaptions; }

namespace reservation_entry {

struct ReservationSnapshot;
struct ReservationSaved;
enum class ReservationControl;

// The window's modes for one opening.
struct ReservationModes {
    int ModeOperation = 0;      // 0 regular, 1 occasional (a trip made with ModeStats), 2 a dated change
    bool ModeStats = false;
    bool ModeVisiteur = false;  // a visitor or a stop travels (ModeArret: a stop), set by step-1 OK
    bool ModeArret = false;
    bool ModeModification = false;
    bool ModeConsultation = false;
};

class FenAddReserv : public QDialog {
    Q_OBJECT
public:
    FenAddReserv();
    ~FenAddReserv() override;

    // The modes this opening was given.
    const ReservationModes& modes() const { return modes_; }

    // ---- entry points: each loads the window, shows it modally and unloads it
    // Creates in the board's view; SelModeOperation 1 asks for an occasional one in view 8.
    static void CreerReservation(int SelModeOperation);
    // Shows the board's current row read-only.
    static void ConsulterReservation();
    // Modifies the board's current row, as the board's modify command asks (ModeOperation 0, 1 or 2).
    static void ModifierReservation(int SelModeOperation);
    // Reloads the departure and destination lists for the person of the reservation.
    void RefreshAdressesUsager();

    // ---- the legs (the save reads them)
    LegSet& legs() { return legs_; }
    const LegSet& legs() const { return legs_; }

    // The save of step 3 (validation and writing): its OK calls this one place.
    void Enregistrer();

    // ---- frames
    QFrame* FrameCreerReg = nullptr;
    QGroupBox* FrameCreer1 = nullptr;
    QGroupBox* FrameCreer2Reg = nullptr;
    QGroupBox* FrameCreer2Occ = nullptr;
    QGroupBox* FrameCreer2Modi = nullptr;
    QGroupBox* frmEtape3 = nullptr;
    QFrame* frmReservation = nullptr;

    // ---- step 1
    grid::DataGrid* GrilleCreer = nullptr;
    QRadioButton* optUsager = nullptr;
    QRadioButton* optVisiteur = nullptr;
    QRadioButton* optArret = nullptr;
    QLineEdit* CCreer1Matricule = nullptr;
    QLineEdit* CCreer1Nom = nullptr;
    QLineEdit* CCreer1Prenom = nullptr;
    QGroupBox* FrameVisiteur = nullptr;
    QLineEdit* CCreer1NomVisiteur = nullptr;
    QGroupBox* frmArret = nullptr;
    QLineEdit* txtNomArret = nullptr;
    QPushButton* BCreer1OK = nullptr;
    QPushButton* BCreer1Annuler = nullptr;

    // ---- step 2
    QLineEdit* CCreer2Nom = nullptr;
    QLineEdit* CCreer2Matricule = nullptr;
    QLabel* lblChoixJour = nullptr;
    controls::DataCombo* CCreer2ChoixJour = nullptr;
    std::array<QCheckBox*, 7> OCreer2Jour{};            // Sunday first
    std::array<controls::DatePicker*, 2> CCreer2DateDebut{};
    std::array<controls::DatePicker*, 2> CCreer2DateFin{};
    std::array<QLabel*, 2> lblDateDebut{};
    std::array<QLabel*, 2> lblDateFin{};
    std::array<controls::TextBox*, 2> txtIntervalle{};
    std::array<controls::UpDown*, 2> UpdIntervalle{};
    std::array<QLabel*, 2> lblIntervalle{};
    std::array<controls::DatePicker*, 8> CCreer2DateReservation{};
    QLabel* lblDatesReservation = nullptr;
    std::array<QRadioButton*, 3> OCreer2Duree{};
    controls::DatePicker* CCreer2DateModi = nullptr;
    QLineEdit* CCreer2Jour = nullptr;
    QLabel* lblDateModi = nullptr;

    // ---- step 3
    QTabBar* tabListeReservations = nullptr;
    QPushButton* cmdAddReservation = nullptr;
    QPushButton* BCreer4Ok = nullptr;
    QPushButton* BCreer4Annuler = nullptr;
    controls::DataCombo* CCreer3AdrDepart = nullptr;
    controls::DataCombo* CCreer3AdrDestination = nullptr;
    controls::DataCombo* CCreer3AdrTransfert = nullptr;
    controls::DataCombo* CCreer3Appareil = nullptr;
    controls::DataCombo* CCreer3Motif = nullptr;
    controls::DataCombo* CCreer3Etablissement = nullptr;
    controls::DataCombo* CCreer3PaiementUsager = nullptr;
    controls::DataCombo* CCreer3PaiementAcc = nullptr;
    controls::DataCombo* cmbAdmission = nullptr;
    controls::DataCombo* cmbEnfantAdmission = nullptr;
    controls::DataCombo* cmbAccompagnement = nullptr;
    controls::DataCombo* cmbEnfantAcc = nullptr;
    controls::TimePicker* CCreer3HeureDepart = nullptr;
    controls::TimePicker* CCreer3HeureRendezVous = nullptr;
    controls::TimePicker* CCreer3HeureTransfert = nullptr;
    controls::AmountBox* CCreer3Montant = nullptr;
    controls::AmountBox* CCreer3MontantAcc = nullptr;
    controls::TextBox* CCreer3NombreAcc = nullptr;
    controls::UpDown* UpdNbAcc = nullptr;
    QCheckBox* CCreer3Transfert = nullptr;
    QPlainTextEdit* CCreer3Commentaire = nullptr;
    std::array<QRadioButton*, 3> OCreer3Commentaire{};   // elements 1 and 2
    std::array<QRadioButton*, 2> optAllerRetour{};
    QGroupBox* frmAdmission = nullptr;
    QGroupBox* frmAccompagnement = nullptr;
    QGroupBox* frmCommentaire = nullptr;
    QLabel* lblAdresseDepart = nullptr;
    QLabel* lblAdresseArrivee = nullptr;
    QLabel* lblAppareil = nullptr;
    QLabel* lblMotif = nullptr;
    QLabel* lblEtablissement = nullptr;
    QLabel* lblPaiementUsager = nullptr;
    QLabel* lblPaiementAcc = nullptr;
    QLabel* lblEnfantAdmission = nullptr;
    QLabel* lblEnfantAcc = nullptr;
    QLabel* lblHeureDepart = nullptr;
    QLabel* lblHeureRendezVous = nullptr;
    QLabel* lblNombreAcc = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // construction (FenAddReserv.cpp)
    void buildStep1(QWidget* page);
    void wireStep1();   // FenAddReservEtapes.cpp
    QWidget* buildStep2();
    QWidget* buildStep3();
    void wireStep2();   // FenAddReservEtape2.cpp
    void wireStep3();   // FenAddReservEtape3.cpp

    // steps and set-ups (FenAddReservEtapes.cpp)
    void Form_Activate();
    void PrepareEtape1();
    void PrepareEtapes2et3();
    void PrepareConsultation();
    void Recherche(QLineEdit* box, const QString& column);
    void BCreer1OK_Click();
    void BCreer4Annuler_Click();   // closes, then redisplays the board (the close box does not)
    void setRoles(QPushButton* defaultButton, QPushButton* cancelButton);
    void showStep3();
    void showStoredDate(db::Recordset& row);   // an occasional row's date, the seven others closed

    // legs and tabs (FenAddReservLegs.cpp)
    void ChargeControlesReservation(int index);
    void LitControlesReservation(int index);
    void cmdAddReservation_Click();
    void tabListeReservations_Click(int index);
    void selectTab(int index);

    // step-2 and step-3 handlers
    void CCreer2ChoixJour_Change();
    void CCreer2DateReservation_Change(int k);
    void CCreer2DateModi_Change();
    void VerifieJourModi();   // the weekday warning of a one-date change
    void OCreer2Duree_Click(int k);
    void PaiementApporteMontant(controls::DataCombo* mode, controls::AmountBox* amount);
    void VerifieMontant(controls::AmountBox* box);
    void CCreer3Transfert_Click();
    void EnfantSuitType(controls::DataCombo* type, controls::DataCombo* child, const char* code);

    // validation and save of step 3 (FenAddReservSave.cpp)
    bool VerifieDatesAdmission();
    void ColoreChampsReservation(const ReservationSnapshot& s, int index);
    // The control a refusal names (`element` of an array of them).
    QWidget* control(ReservationControl c, int element) const;
    bool VerifieModificationExistante(bool& replace);
    // Asks whether the stored one-date change of the change date gives way to this one.
    bool EcraserModificationExistante();
    // The window's values as the writer takes them; `replace`: a stored one-date change gives way.
    ReservationSnapshot snapshot(bool replace) const;
    // Puts the board on the saved row, found by its key and kind; false when its view lists no such row.
    bool placeBoard(const ReservationSaved& saved);
    // After a save: the board on the new row, else back on the row it showed (`shown`), its grid
    // with the keyboard.
    void backToBoard(const ReservationSaved& saved, db::Bookmark shown);

    ReservationModes modes_;
    LegSet legs_;
    db::RowImage loaded_;                   // the board row a modification loaded, as it was then
    bool PremiereActivation = true;
    bool closing_ = false;                  // a set-up closed the window
    bool loading_ = false;                  // a leg is being shown: the payment modes bring no amount
    bool jourModiAVerifier_ = false;        // the change date was typed: its weekday is checked as it is left
    services::FocusCaptions* captions_ = nullptr;   // captions lit while their control has the focus
    QStackedWidget* pages_ = nullptr;       // step 1, or steps 2 and 3
    QStackedWidget* step2_ = nullptr;       // the step-2 frame in front
    QPushButton* cancelButton_ = nullptr;
};

} // namespace reservation_entry
