#pragma once
// The import window: copies the earlier program's tables from the folder in
// RepertoireFichier into the database, in 29 captioned steps with a progress
// bar, on its first showing. data::DorvikImport does the work; the window
// announces each step, yields once after the caption (the one moment a click
// on Annuler is taken), reports each failed action through TraiteErreur under
// "Importation impossible." and, at the end, lists the operators it added.
// Tables whose language driver is 0 are read in the code page of the setting
// "PageCodeDorvik" (CP850 when it is not set).

#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace data { class DorvikImport; }

namespace options {

class FenImporter : public QDialog {
    Q_OBJECT
public:
    explicit FenImporter(QWidget* parent = nullptr);
    ~FenImporter() override;

    QString RepertoireFichier;      // set by the opener before the window is shown

    QLabel* txtDescription;
    QProgressBar* barProgression;
    QPushButton* btnOk;
    QPushButton* btnAnnuler;

    // The run; the first showing starts it once. Returns false when it was stopped.
    bool Importer();
    bool running() const { return running_; }
    bool finished() const { return finished_; }
    // The steps announced by the run so far, "caption|bar", in order.
    const QStringList& announced() const { return announced_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void etape(const QString& caption, int bar);   // caption, bar (−1: unchanged) and one yield
    bool demandeArret();                           // the stop question; true when the run stops

    bool premiereActivation_ = true;
    bool running_ = false;
    bool finished_ = false;
    bool arret_ = false;
    std::unique_ptr<data::DorvikImport> run_;
    QStringList announced_;
};

// Shows the import window modally over the active window for `repertoire`,
// then unloads it (each import is a fresh window).
void AfficheImportation(const QString& repertoire);

} // namespace options
