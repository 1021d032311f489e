#pragma once
// The user file window "Dossier d'usager": one user file on two tabs, opened
// in create (AjouterUsager), modify (ModifierDossierUsager) or consult
// (ConsulterDossierUsager) mode over the users list's current row. While the
// operator types it derives the birth date, sex and age from the NAM and
// enables the fields that the admission type and escort codes use; OK marks
// and checks the required fields, refuses a NAM another file holds, and hands
// what was typed to EnregistreDossierUsager, which writes the file, its home
// address and its admission row in one transaction. A save that does not
// commit leaves the window open with what was typed.
//
// Every way of closing it unloads it (Forms::unload), so each opening starts
// from the designed state.

#include "users/UserFileWriter.h"

#include <QDialog>

class QCheckBox;
class QButtonGroup;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace controls {
class DataCombo;
class DatePicker;
class MaskEdit;
}
namespace db { class Recordset; }

namespace users {

class FenAddUsager : public QDialog {
    Q_OBJECT
public:
    explicit FenAddUsager(QWidget* parent = nullptr);
    ~FenAddUsager() override;

    // ---- public members (registered by installFenAddUsager)
    void AjouterUsager();             // create mode, with the proposed number; modal
    void ModifierDossierUsager();     // modify mode on the users list's current row; modal
    void ConsulterDossierUsager();    // consult mode on that row, everything locked; modal
    void AjusteTypeAdmission();       // season, children and end-of-admission enabling
    void AjusteAccompagnement();      // end-of-escort and children enabling
    // True when the NAM typed is complete and another file (any file of the
    // table, the one being modified excepted) holds it.
    bool CheckDoublon();

    bool AdmissionModeModification = false;
    bool SaisonMoisNePasChanger = false;

    // The number a new file is offered: one plus the highest numeric file
    // number, without leading zeros; "00001" when there is none.
    static QString matriculePropose(db::Recordset& rsQueryUsagersMatricules);

    // ---- controls
    QTabWidget* tabInformation;
    QFrame* FrameAdmission;
    QFrame* FrameAdmission2;
    QGroupBox* FrameCreerEnfants;
    QPushButton* BUsagerCreerOK;
    QPushButton* BUsagerCreerAnnuler;

    // tab 0
    controls::DataCombo* UsagersCreerChampEtablissement;
    controls::DataCombo* UsagersCreerChampTypeAdmission;
    controls::DataCombo* UsagersCreerChampMunicipalite;   // objectName "UsagersCreerChampMunicipalité"
    controls::DataCombo* UsagersCreerChampSecteur;
    QCheckBox* chkSecteur;
    QLineEdit* UsagersCreerChampMatricule;
    QLineEdit* UsagersCreerChampNom;
    QLineEdit* UsagersCreerChampPrenom;
    QLineEdit* UsagersCreerChampNoRue;
    QLineEdit* UsagersCreerChampRue;
    QLineEdit* UsagersCreerChampAppartement;
    QLineEdit* UsagersCreerChampNomResidence;
    QLineEdit* UsagersCreerChampCasierPostal;
    QLineEdit* UsagersCreerChampCommentaire;
    QLineEdit* UsagersCreerChampOperateurMAJ;
    QLineEdit* UsagersCreerChampAge;
    controls::MaskEdit* UsagersCreerChampNAM;
    controls::MaskEdit* UsagersCreerChampCodePostal;
    controls::MaskEdit* UsagersCreerChampDateMAJ;
    controls::MaskEdit* UsagersCreerChampNoTel1;
    QLineEdit* UsagersCreerChampPosteTel1;
    QLineEdit* UsagersCreerChampRespTel1;
    QLineEdit* UsagersCreerChampDescrTel1;
    controls::MaskEdit* UsagersCreerChampNoTel2;
    QLineEdit* UsagersCreerChampPosteTel2;
    QLineEdit* UsagersCreerChampRespTel2;
    QLineEdit* UsagersCreerChampDescrTel2;
    controls::DatePicker* UsagersCreerChampDateNaissance;
    controls::DatePicker* UsagersCreerChampDateFinAdm;
    QRadioButton* UsagersCreerChoixCommentaire0;
    QRadioButton* UsagersCreerChoixCommentaire1;
    QRadioButton* UsagersCreerChoixCommentaire2;
    QRadioButton* optSexeHomme;
    QRadioButton* optSexeFemme;

    // tab 1
    controls::DataCombo* UsagersCreerChampAccompagnement;
    controls::DataCombo* UsagersCreerChampSaison;
    controls::DataCombo* UsagersCreerChampDefiscience;
    controls::DataCombo* UsagersCreerChampAppareils;
    controls::DataCombo* UsagersCreerChampModePaiement;
    controls::DataCombo* UsagersCreerChampMoyenTransport;
    controls::MaskEdit* UsagersCreerChampSaisonMois;
    QLineEdit* UsagersCreerChampAutre;
    QLineEdit* UsagersCreerChampProblemeElocution;
    QLineEdit* UsagersCreerChampProtheseAuditive;
    QLineEdit* UsagersCreerChampNomEnfant1;
    QLineEdit* UsagersCreerChampNomEnfant2;
    QLineEdit* UsagersCreerChampNomEnfant3;
    QLineEdit* UsagersCreerChampLaisserPasser;
    QLineEdit* UsagersCreerChampDeplacementsNA;
    controls::DatePicker* UsagersCreerChampDateFinAcc;
    controls::DatePicker* UsagersCreerChampDateReception;
    controls::DatePicker* UsagersCreerChampDateDecision;
    controls::DatePicker* UsagersCreerChampDateEntreeVigueur;
    controls::DatePicker* UsagersCreerChampDateNaissEnfant1;
    controls::DatePicker* UsagersCreerChampDateNaissEnfant2;
    controls::DatePicker* UsagersCreerChampDateNaissEnfant3;
    QCheckBox* UsagersCreerChampCourier;
    QCheckBox* UsagersCreerChampAideChauffeur;
    QCheckBox* UsagersCreerChampComite;

    // What is gathered from the controls for the save (the window's own use, and tests).
    DossierUsager dossierSaisi();

protected:
    void reject() override;

private:
    void buildIdentityTab();
    void buildAdmissionTab();
    void connectEvents();

    // transfers (rows to controls, controls to rows)
    void TransfertUsager(db::Recordset& rsUsager);
    void TransfertUsagerInfoSuppl(db::Recordset& rsUsager);
    void chargeImages();   // modify: usagerCharge_ and admissionChargee_ from the list's row
    void EnregistreUsager(db::Recordset& rsUsager);
    void EnregistreUsagerInfoSuppl(db::Recordset& rsUsager);
    void EnregistreAdmission(db::Recordset& rsAdmission);
    void EnregistreChampsAdmission(db::Recordset& rs, bool ligneAdmission);   // what both rows hold
    void EnregistreSaisonEtMois(db::Recordset& rs);
    void EnregistreEnfants(db::Recordset& rs);

    // OK and its checks
    void BUsagerCreerOK_Click();
    void ColoreChampsIdentite();
    void ColoreChampsAdmission();
    bool VerifieChampsIdentite();
    bool VerifieChampsAdmission();
    bool EnregistreDossierUsager();
    void dismiss();
    void montreModal();

    // field rules
    void DecodeNAMSaisi();
    void AfficheAge();
    void AjusteSaison();
    void VerifieSaisonMois();

    QString typeCode() const;
    QString escortCode() const;
    bool regleEnfants() const;

    db::RowImage usagerCharge_, admissionChargee_;   // modify: the file's rows as loaded
    QButtonGroup* sexe_ = nullptr;   // "Homme" and "Femme"
};

// The window's public members, registered on CallOuts (members::FenAddUsager).
void installFenAddUsager();

} // namespace users
