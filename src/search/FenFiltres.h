#pragma once
// FenFiltres, the filter dialog of the print window: up to three clauses,
// optionally joined to the filter in force, become the filter string of the
// view whose catalogue the print window names (its SourceDataFiltre). The
// dialog filters no list: the string is the one the list windows and the
// print window read.
//
// Its clauses are written as the dialog writes them (ClauseText.h): table
// prefixes for Etablissement, Motif and ModePaiement in two catalogues,
// True/False, and "<>" taking the rows without a value too.

#include <QDialog>
#include <QString>
#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace search {

class ClauseEditor;

class FenFiltres : public QDialog {
    Q_OBJECT
public:
    explicit FenFiltres(QWidget* parent = nullptr);

    QString SourceDataFiltre;   // the catalogue in use, from the print window when it is shown

    // The set-up of each opening; false when the catalogue is none of the nine
    // (the dialog is then not shown).
    bool Form_Activate();
    void BOK_Click();

    std::array<ClauseEditor*, 3> clause{};
    std::array<QCheckBox*, 2> chkClefFiltre{};
    std::array<QRadioButton*, 2> optFiltreET{};
    std::array<QRadioButton*, 2> optFiltreOU{};
    QCheckBox* chkAncienFiltre;
    QRadioButton* optAncienFiltreET;
    QRadioButton* optAncienFiltreOU;
    QLineEdit* txtAncienFiltre;
    QPushButton* BOK;
    QPushButton* BAnnuler;

private:
    void chkClefFiltre_Click(int index);
    void chkAncienFiltre_Click();
};

// Shows the dialog modally over the print window for the catalogue it names
// (FenFiltres.Show); nothing when that catalogue is none of the nine.
void AfficheFenFiltres();

} // namespace search
