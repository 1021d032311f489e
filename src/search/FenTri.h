#pragma once
// FenTri, the sort-key dialog: up to four sort keys for the view of the active
// list window (FenUsagers views 1 to 3, FenReservation views 4 to 9), chosen
// among the fields of that view's catalogue by their sort code (CodeChampTri).
// OK stores keys 1 to 4 into elements 0 to 3 of the view's sort keys; element
// 4 is never read or written. The dialog sorts nothing: its opener re-sorts.

#include <QDialog>
#include <QString>
#include <array>

class QCheckBox;
class QPushButton;

namespace controls { class DataCombo; }

namespace search {

class FenTri : public QDialog {
    Q_OBJECT
public:
    explicit FenTri(QWidget* parent = nullptr);

    QString SourceDataFiltre;   // the catalogue of the view served; "" when none

    // Finds the view of the active list window, binds the combos and loads the
    // stored keys. False when there is no such view: the dialog is not to be shown.
    bool Form_Activate();
    void BOK_Click();
    void chkClefTri_Click(int index);

    std::array<controls::DataCombo*, 4> cmbChampTri{};
    std::array<QCheckBox*, 3> chkClefTri{};
    QPushButton* BOK;
    QPushButton* BAnnuler;

private:
    void loadKeys();
    int view_ = 0;
};

// Shows the dialog modally over the main window for the active list's view, or
// nothing when the active window shows no known view (FenTri.Show).
void AfficheFenTri();

} // namespace search
