#pragma once
// "Numéros de téléphones": every user's home and office numbers (kept in the
// user file) with the complementary numbers of NoTelephone, from
// QueryTelephones. Finds a user by name or first name as it is typed, and
// creates, modifies and deletes the complementary numbers through
// FenAddTelephone. Shown modally by FenTelephones.Show (Ctrl+E in many
// windows, the main window's telephones tool).

#include <QDialog>

class QGroupBox;
class QMainWindow;
class QPushButton;
namespace commandbars { class CommandBars; }
namespace controls { class TextBox; }
namespace grid { class DataGrid; }

namespace user_maintenance {

class FenTelephones : public QDialog {
    Q_OBJECT
public:
    explicit FenTelephones(QWidget* parent = nullptr);

    // Reads the list again and shows it modally, the search boxes empty.
    void Show();
    void ModifierTelephones();

    commandbars::CommandBars* ActiveBar;
    QWidget* box;
    grid::DataGrid* dbgTelephones;
    QGroupBox* frmRecherche;
    controls::TextBox* txtNom;
    controls::TextBox* txtPrenom;
    QPushButton* btnFermer;

    void ActiveBar_ToolClick(const QString& tool);

private:
    void cherche(const QString& colonne, const QString& texte);
    void dismiss();
    QMainWindow* host_;
};

} // namespace user_maintenance
