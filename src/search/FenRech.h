#pragma once
// FenRech, the search, filter and sort bar, hosted by the main window in the
// tool FenRecherche of its band barRecherche. It works on the view the main
// window shows (ModeAffichage):
//  - search (mode 2): one clause becomes CritereRecherche; the list searches it
//    from the first or the current row, after sorting on the field when asked;
//  - filter (mode 1): up to three clauses joined by Or or And, and optionally
//    the view's current filter, become the view's filter string;
//  - sort (mode 0): up to three fields become sort keys 0 to 2 (3 and 4 kept).
// The list windows are called through their public members (PublicMembers.h):
// FenUsagers for views 1 to 3, FenReservation for views 4 to 9.
//
// Its own command bar holds the mode options and the tools of each mode; the
// clause frames lie in `box`, the bar's client area, in one column or three.

#include <QMainWindow>
#include <QString>
#include <array>

class QCheckBox;
class QGroupBox;
class QGridLayout;
class QPlainTextEdit;
class QPushButton;

namespace commandbars { class CommandBars; }

namespace search {

class ClauseEditor;

class FenRech : public QMainWindow {
    Q_OBJECT
public:
    explicit FenRech(QWidget* parent = nullptr);
    ~FenRech() override;

    QString SourceDataFiltre;       // the catalogue of the main window's view; "" without a list
    int ModeOperation = 2;          // 0 sort, 1 filter, 2 search

    // 0 sort, 1 filter, 2 search, as a click on its option tool; other values do nothing.
    void SetModeOperation(int NewModeOperation);
    // Shows and enables the controls of the current mode.
    void AjusteOperation();
    void EnableControles(int index, bool Value);
    void ResizeControles(int index, int widthTwips);
    void ExecuteOperation();
    void ExecuteRecherche();
    void ExecuteFiltrage();
    void ExecuteAnnulerFiltre();
    // The old-filter frame shows the filter in force on the main window's view.
    void AfficheAncienFiltre();
    void ExecuteTri();
    // Follows the main window's view: a new catalogue clears the fields and the criterion.
    void RefreshFenRech();
    // The focus on the first field combo (after the main window's search and filter commands).
    void FocusCChampFiltre();
    // What an activation of the bar does (the band becomes active, the criterion is emptied).
    void Form_Activate();
    // The tool click of the bar's own command bar.
    void ActiveBar_ToolClick(const QString& tool);

    commandbars::CommandBars& ActiveBar() const { return *bars_; }
    QString modeText() const;

    // ---- controls
    QWidget* box;
    std::array<QGroupBox*, 3> frmClefFiltre{};
    std::array<ClauseEditor*, 3> clause{};
    std::array<QCheckBox*, 2> chkClefFiltre{};
    std::array<QPushButton*, 3> chkLienClefs{};
    QGroupBox* frmAncienFiltre;
    QCheckBox* chkAncienFiltre;
    QPlainTextEdit* txtAncienFiltre;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void EcritClefsTri();
    void layoutFrames();
    void cancel();
    void enableSearchNext();
    void setFloatingHeights();
    bool pressed(const char* tool) const;
    void press(const char* tool, bool on);

    struct SeenKey {
        const void* event = nullptr;
        int type = 0, key = 0;
        quint64 timestamp = 0;
        bool operator==(const SeenKey&) const = default;
    };
    SeenKey lastKey_;
    commandbars::CommandBars* bars_;
    QGridLayout* grid_;
    bool oneColumn_ = false;
    bool laidOut_ = false;
};

// Registers FenRech's public members and its form for the band (installSearch).
void installFenRech();

} // namespace search
