#pragma once
// "Modification du dossier d'usager": one dated change of a user's admission
// (a row of ModificationsAdmissions), created from the users list's current
// file, or modified or consulted from its admission-modification list. Its
// controls follow the admission type, escort and season codes; OK checks the
// required values and the reason against the decision, writes the row in one
// transaction (AdmissionChangeWriter), applies it when it is due and refreshes
// the lists. Opened through its members AjouterModiUsagers,
// ModifierModiUsagers and ConsulterModiAdmission.

#include "platform/db/RowImage.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
namespace controls {
class DataCombo;
class DatePicker;
class MaskEdit;
}
namespace db { class Recordset; }

namespace user_maintenance {

class FenModiUsager : public QDialog {
    Q_OBJECT
public:
    explicit FenModiUsager(QWidget* parent = nullptr);

    // The three opening members; each shows the window modally.
    void AjouterModiUsagers();
    void ModifierModiUsagers();
    void ConsulterModiAdmission();

    void TransfertModiAdmissionModi(db::Recordset& rsUsager);
    void TransfertModiAdmissionCreer(db::Recordset& rsUsager);
    void TransfertModiAdmission(db::Recordset& rsUsager);
    void EnregistreModiAdmission(db::Recordset& rsUsager);   // writes the window into the row, unsaved
    void AjusteModiTypeAdmission();
    void AjusteModiAccompagnement();

    bool RevisionModeModification = false;
    db::RowImage charge_;   // modify: the admission row as loaded
    bool SaisonMoisNePasChanger = false;

    QWidget* FrameModifications;
    QGroupBox* FrameModiEnfants;
    QLineEdit *UsagersModiChampMatricule, *UsagersModiChampNom, *UsagersModiChampPrenom;
    controls::DataCombo *UsagersModiChampDecision, *UsagersModiChampRaison, *UsagersModiChampEtablissement,
        *UsagersModiChampTypeAdmission, *UsagersModiChampSaison, *UsagersModiChampAccompagnement,
        *UsagersModiChampDefiscience, *UsagersModiChampAppareils, *UsagersModiChampMoyenTransport;
    controls::MaskEdit* UsagersModiChampSaisonMois;
    QLineEdit *UsagersModiChampAutre, *UsagersModiChampProblemeElocution, *UsagersModiChampProtheseAuditive;
    controls::DatePicker *UsagersModiChampDateFinAcc, *UsagersModiChampFinAdmission, *UsagersModiChampDateREception,
        *UsagersModiChampDateEntreeVigueur, *UsagersModiChampDateDecision, *UsagersModiChampDateNaissEnfant1,
        *UsagersModiChampDateNaissEnfant2, *UsagersModiChampDateNaissEnfant3;
    QLineEdit *UsagersModiChampNomEnfant1, *UsagersModiChampNomEnfant2, *UsagersModiChampNomEnfant3;
    QLineEdit* UsagersModiChampDeplacementsNonAutorises;   // up to 255 characters
    QCheckBox *UsagersModiChampAideChauffeur, *UsagersModiChampRestreintTransport;
    QPushButton *BUsagerModiOK, *BUsagerModiAnnuler;

protected:
    void reject() override;

private:
    void build();
    void connectEvents();
    void dismiss();
    void AjusteSaison();
    void VerifieSaisonMois();
    void ToucheAppareils();
    void ColoreChampsErronesModi();
    bool VerifieValeursModi();
    void BUsagerModiOK_Click();
    QString code(const controls::DataCombo* c) const;
    bool enfants() const;
};

} // namespace user_maintenance
