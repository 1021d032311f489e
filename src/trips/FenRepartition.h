#pragma once
// The trip-made editor ("Ajustement des statistiques"): corrects the board's
// current trip made of view 9 (dispatch, codes, payments, counts, flags) and
// writes it back by its number through TripCorrection. Modal, made anew by
// FenRepartition::Show.
//
// Filled once, when it opens: a return from a code editor (F2, "?") or the
// telephone list (Ctrl+E) keeps what was typed, and the refreshed combo only
// selects its new code. A character typed on the board (ToucheRCS) becomes the
// first one typed into the route. The run list holds the runs of the chosen
// route. An amount box checks what is typed, never its own formatted display.

#include "platform/db/RowImage.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace controls {
class AmountBox;
class DataCombo;
class TimePicker;
class UpDown;
}

namespace trips {

class FenRepartition : public QDialog {
    Q_OBJECT
public:
    explicit FenRepartition(QWidget* parent = nullptr);
    ~FenRepartition() override;

    controls::DataCombo* CRepRoute;
    controls::DataCombo* cmbCourse;
    QLineEdit* txtEmbarque;
    controls::UpDown* updEmbarque;
    QLineEdit* txtDebarque;
    controls::UpDown* updDebarque;
    controls::DataCombo* CRepMunDepart;
    controls::DataCombo* CRepMunArrivee;
    controls::DataCombo* CRepAppareil;
    controls::DataCombo* CRepMotif;
    controls::DataCombo* CRepMoyenTransport;
    controls::TimePicker* CRepHeureDebarquement;
    controls::TimePicker* CRepHeureRepartition;
    QCheckBox* CRepVoyageBlanc;
    QCheckBox* CRepTransfert;
    controls::DataCombo* CRepEtablissement;
    controls::DataCombo* CRepCodeImpossibilite;
    QLabel* lblPaiementUsager;
    controls::DataCombo* CRepPaiementUsager;
    controls::AmountBox* CRepMontant;
    QLabel* lblPaiementAcc;
    controls::DataCombo* CRepPaiementAcc;
    controls::AmountBox* CRepMontantAcc;
    QLineEdit* CRepNbUsager;
    QLineEdit* CRepNbAcc;
    QPushButton* BRepOK;
    QPushButton* BRepAnnuler;

    void Remplit();        // the board's current row into the controls
    void BRepOK_Click();   // the save; the window stays open when refused or failed

private:
    void CRepRoute_Change();
    void paiementChange(controls::DataCombo& mode, controls::AmountBox& montant);
    void montantChange(controls::AmountBox& montant);
    void envoieTouches();

    db::RowImage charge_;  // the trip as the window loaded it
    QString touches_;      // the character typed on the board, until the route has the focus
};

// Shows the window modally over the main window on the board's current row.
void afficheFenRepartition();

} // namespace trips
