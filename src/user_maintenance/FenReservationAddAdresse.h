#pragma once
// "Définition des adresses": creates (services::ModeCreation, the type preset
// in services::TypeAdresseAjout) or modifies (rsQueryAdresses' current row)
// one address, then hands its number back in services::ValeurAjoutCombo. A
// complementary address created while the options window shows its per-user
// address list is linked to that list's user. The openers reach it as the
// editor of table "Adresses" (services/EditorRegistry.h) or through
// FenReservationAddAdresse.Show; the write is AddressWriter's.

#include "platform/db/RowImage.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
namespace controls {
class DataCombo;
class MaskEdit;
class TextBox;
}

namespace user_maintenance {

class FenReservationAddAdresse : public QDialog {
    Q_OBJECT
public:
    explicit FenReservationAddAdresse(QWidget* parent = nullptr);

    // Shows the window modally, owned by the main window.
    void Show();
    // Esc and the close box are Annuler: the window goes, and the next opening takes its opener's mode.
    void reject() override;

    controls::DataCombo* AddAdresseChampType;
    controls::TextBox* AddAdresseChampCode;
    controls::TextBox* AddAdresseChampNoRue;
    controls::TextBox* AddAdresseChampRue;
    controls::TextBox* AddAdresseChampApp;
    controls::TextBox* AddAdresseChampCasier;
    controls::MaskEdit* AddAdresseChampCodePostal;
    controls::DataCombo* AddAdresseChampMuni;
    QCheckBox* chkSecteur;
    controls::DataCombo* AddAdresseChampSecteur;
    QPushButton* BAddAdresseOK;
    QPushButton* BAddAdresseAnnuler;

private:
    void charge();
    void BAddAdresseOK_Click();
    void typeChange();
    void dismiss();
    bool refuse(QWidget* champ, const char* message, const char* titre = "Petit oubli...");
    bool creation_;
    qint64 NoAdresse_ = 0;
    db::RowImage charge_;   // modify: the address as loaded
    QString typeStocke_;
};

} // namespace user_maintenance
