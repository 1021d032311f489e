#pragma once
// The date prompt: a description, one date picker and OK / Annuler. OK hides
// the window with RetourAnnule false (the picker keeps the date for the opener);
// Annuler or the close box leave RetourAnnule as the opener set it. Neither
// button is the default or the cancel button: Enter and Esc stay the picker's.

#include <QDate>
#include <QDialog>

class QLabel;
class QPushButton;
namespace controls { class DatePicker; }

namespace services {

class FenSelectDate : public QDialog {
    Q_OBJECT
public:
    explicit FenSelectDate(QWidget* parent = nullptr);

    bool RetourAnnule = true;

    QLabel* lblDescription;
    controls::DatePicker* dtpDate;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Asks for a date: true with the date chosen written into date, false when the
// operator cancelled (date left as it was). An empty date offers today and
// keeps the picker's own maximum.
bool DemandeDate(const QString& description, QDate& date, const QDate& maximum);

} // namespace services
