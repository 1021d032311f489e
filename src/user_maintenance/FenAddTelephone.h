#pragma once
// "Définition des téléphones complémentaires": creates (services::ModeCreation)
// a complementary number for the user of FenTelephones' current row, or
// modifies the complementary number of that row. Shown modally by the list;
// the write is TelephoneWriter's.

#include "platform/db/RowImage.h"

#include <QDialog>

class QPushButton;
namespace controls {
class MaskEdit;
class TextBox;
}

namespace user_maintenance {

class FenAddTelephone : public QDialog {
    Q_OBJECT
public:
    explicit FenAddTelephone(QWidget* parent = nullptr);

    controls::TextBox* txtMatricule;
    controls::TextBox* txtNom;
    controls::MaskEdit* txtTelephone;
    controls::TextBox* txtPoste;
    controls::TextBox* txtResponsable;
    controls::TextBox* txtDescription;
    QPushButton* cmdOK;
    QPushButton* cmdAnnuler;

private:
    void charge();
    void cmdOK_Click();
    void dismiss();
    bool creation_;
    db::RowImage charge_;   // modify: the number as loaded
};

} // namespace user_maintenance
