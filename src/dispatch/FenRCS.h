#pragma once
// FenRCS: the route, run and sequence dialog ("Route, Course, Séquence
// d'embarquement et de débarquement"). It shows the board's current row and
// hands the operator's choice to the board's dispatch (BoardDispatch): a
// route, a run, both orders and a dispatch time for every selected row, the
// dispatch time alone (opened with ToucheRCS "HEURE"), or, on the dispatch view
// of one day, an impossibility code for the current row alone. The controls are
// filled on the first activation only, so a return from the telephone list or
// a code editor keeps what the operator typed. The run list is that of the
// chosen route (QueryCoursesCombo, the route bound as its parameter).
// OK writes the rows the dialog was opened on (the current row and the
// selection of that moment, kept by bookmark), wherever the board stands then.

#include "platform/db/Bookmark.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace controls { class DataCombo; class MaskEdit; class TimePicker; class UpDown; }

namespace dispatch {

class BoardDispatch;

class FenRCS : public QDialog {
    Q_OBJECT
public:
    FenRCS(BoardDispatch& board, QWidget* owner = nullptr);

    QGroupBox* fraInfos = nullptr;
    QLineEdit* CRCSNoReservation = nullptr;
    controls::MaskEdit* CRCSHeureDepart = nullptr;
    controls::MaskEdit* CRCSHeureRendezVous = nullptr;
    controls::DataCombo* CRCSRoute = nullptr;
    controls::DataCombo* cmbCourse = nullptr;
    QLineEdit* txtEmbarque = nullptr;
    controls::UpDown* updEmbarque = nullptr;
    QLineEdit* txtDebarque = nullptr;
    controls::UpDown* updDebarque = nullptr;
    controls::TimePicker* CRCSHeureRepartition = nullptr;
    QPushButton* BRCSOK = nullptr;
    QPushButton* BRCSAnnuler = nullptr;
    QCheckBox* chkRefusAcc = nullptr;
    QCheckBox* chkCodeImpossibilite = nullptr;
    QGroupBox* fraCodeImpossibilite = nullptr;
    controls::DataCombo* CRCSCodeImpossibilite = nullptr;

    void Form_Activate();      // fills the controls from the board's current row
    void BRCSOK_Click();
    void BRCSAnnuler_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildLayout();
    void wireControls();
    void CRCSRoute_Change();
    void chkCodeImpossibilite_Click();
    void sendTypedKeys();
    static int orderOf(const QLineEdit& box);
    bool remetLignes();   // the board back on the rows shown; false when they are gone


    BoardDispatch& board_;
    bool codeAtLoad_ = false;
    int vue_ = 0;                      // the view and rows the dialog shows
    db::Bookmark ligne_;
    QList<db::Bookmark> selection_;
    QString pendingKeys_;   // the character typed on the board, until the route combo has the focus
};

} // namespace dispatch
