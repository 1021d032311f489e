#pragma once
// The error dialog: title, description, the buttons of the style, and a details
// box listing the connection's database errors or the pending run-time error.
// A description longer than its box makes the box and the dialog taller (up to
// half the screen), so no line of it is cut off.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace services {

class FenErreur : public QDialog {
    Q_OBJECT
public:
    explicit FenErreur(QWidget* parent = nullptr);

    // Fills, shows modally and reads the dialog; returns the raw choice (0 to 4).
    int AfficheErreur(QString& titre, QString& description, int style);

    bool detailsUnfolded() const { return detailsUnfolded_; }

    QLabel* txtNomErreur;
    QLabel* txtDescriptionErreur;
    QPlainTextEdit* txtDetailsErreur;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnRetry;
    QPushButton* btnDetails;

public slots:
    void reject() override;   // close box: keeps the preset result

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void setDetailsUnfolded(bool unfolded);
    void choose(int stored);
    QString buildDetails();

    void fitDescription();

    int result_ = 0;
    bool detailsUnfolded_ = false;
    int extraHeight_ = 0;   // pixels the description takes beyond its designed box
};

} // namespace services
