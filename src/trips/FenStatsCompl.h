#pragma once
// The complementary statistics of a day: kilometres, service hours, driver and
// vehicle for one date, route and establishment (one StatsComplementaires row
// per key). Modal, made anew by FenStatsCompl::Show; it starts from the board's
// date and its current trip made.
//
// btnAppliquer enabled means pending changes. Fermer saves only those and
// stays open when the kilometre check refuses them; kilometres are whole
// numbers from 0 to 2147483647.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace controls {
class DataCombo;
class DatePicker;
class TimePicker;
}

namespace trips {

class FenStatsCompl : public QDialog {
    Q_OBJECT
public:
    explicit FenStatsCompl(QWidget* parent = nullptr);

    controls::DatePicker* dtpDateStats;
    controls::DataCombo* cmbEtablissement;
    controls::DataCombo* cmbRoute;
    QLineEdit* txtNbKilo;
    QLineEdit* txtNbKiloHorsTerr;
    controls::TimePicker* dtpHeureDebut;
    controls::TimePicker* dtpHeureFin;
    controls::TimePicker* dtpTotalHeure;
    controls::DataCombo* cmbVehicule;
    QLineEdit* txtNomChauffeur;
    QPushButton* btnAppliquer;
    QPushButton* btnFermer;
    QPushButton* btnAnnuler;

    void RefreshAffichage();        // shows the row of the current key
    void RefreshAffichageRoute();   // proposes the vehicle of the chosen route
    // False when the window had to close (no trip made, route or establishment).
    bool Initialise();
    bool Enregistre();              // the save; false when refused or failed
    bool VerifieKilometrage() const;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void modifie();                 // a value changed: pending
    void sansModification();        // nothing pending
    void verifieNombre(QLineEdit& box);
    void questionModifications();

    bool initialise_ = false;
    bool remplissage_ = false;      // values shown by the window itself, not typed
};

// Shows the window modally over the main window (each opening a fresh window).
void afficheFenStatsCompl();

} // namespace trips
