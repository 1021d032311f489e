#pragma once
// "Épuration des dossiers d'usagers fermés": the closed files that qualify for
// the date the main window's purge command asked (rsQueryDossiersFermes: closed
// on or before that date and at least 365 days ago), and the deletion of the
// selected ones, or of the current one when none is selected. The deletion is
// FilePurgeWriter': a file with its own rows, all files or none.
//
// Shown modally over the main window by FenEpurationUsagers.Show, after the
// command (shell::EpureDossiersUsagers) has set the list's date.

#include <QDialog>
#include <QStringList>

class QPushButton;
namespace grid { class DataGrid; }

namespace user_maintenance {

class FenEpurationUsagers : public QDialog {
    Q_OBJECT
public:
    explicit FenEpurationUsagers(QWidget* parent = nullptr);

    // Binds the list and shows the window modally, owned by the main window.
    void Show();

    grid::DataGrid* dbgEpurationUsagers;
    QPushButton* btnEffacer;
    QPushButton* btnSelectAll;
    QPushButton* btnUnselectAll;
    QPushButton* btnAnnuler;

    void btnEffacer_Click();
    void btnSelectAll_Click();
    void btnUnselectAll_Click();

    void reject() override;   // Esc, the close box and "Fermer" close and unload the window

protected:
    void changeEvent(QEvent* e) override;

private:
    void lieGrille();                 // binds, rebinds and redraws the grid
    bool confirme(bool plusieurs);
    QStringList matriculesChoisis();  // of the selected rows in their order, else of the current row
    void trieParGroupes();
};

} // namespace user_maintenance
