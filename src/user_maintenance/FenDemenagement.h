#pragma once
// "Déménagement": a dated move of a user to a new home address (a row of
// Demenagements), created for the users list's current file, or modified or
// consulted from its moves list. OK checks the required values, writes in one
// transaction (MoveWriter) and applies the moves that are due.
// Opened through AjouterDemenagement, ModifierDemenagement, ConsulterDemenagement.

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

class FenDemenagement : public QDialog {
    Q_OBJECT
public:
    explicit FenDemenagement(QWidget* parent = nullptr);

    void AjouterDemenagement();
    void ModifierDemenagement();
    void ConsulterDemenagement();
    void TransfertDemenagementAncien(db::Recordset& rsUsager);
    void TransfertDemenagementNouveau(db::Recordset& rsUsager);
    void EnregistreDemenagementNouveau(db::Recordset& rsUsager);
    void EffaceDemenagementNouveau();

    bool DemenagementModeModification = false;
    db::RowImage charge_;   // modify: the move as loaded

    QGroupBox *FrameNouvelleAdresse, *FrameAncienneAdresse;
    QLineEdit *DemenagementChampNom, *DemenagementChampPrenom, *DemenagementChampMatricule, *ChampAncAdrNoRue,
        *ChampAncAdrRue, *ChampAncAdrApp, *ChampAncAdrMuni, *ChampAncAdrCP, *ChampAncAdrCasier, *ChampAncAdrSecteur,
        *ChampAncAdrRes, *ChampAncAdrPosteTel1, *ChampAncAdrRespTel1, *ChampAncAdrDescrTel1;
    controls::MaskEdit* ChampAncAdrNoTel1;
    QLineEdit *ChampNouvAdrNoRue, *ChampNouvAdrRue, *ChampNouvAdrApp, *ChampNouvAdrCasier, *ChampNouvAdrRes,
        *ChampNouvAdrPoste1, *ChampNouvAdrRespTel1;
    controls::DataCombo *ChampNouvAdrMun, *ChampNouvAdrSecteur;
    controls::MaskEdit *ChampNouvAdrCP, *ChampNouvAdrTel1;
    QCheckBox* chkSecteur;
    controls::DatePicker* ChampNouvAdrDateVigueur;
    QPushButton *BDemenagementOK, *BDemenagementAnnuler;

protected:
    void reject() override;

private:
    void build();
    void dismiss();
    void BDemenagementOK_Click();
};

} // namespace user_maintenance
