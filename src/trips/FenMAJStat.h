#pragma once
// The trips-made update window: shows the last updated day, proposes the next
// one, and on OK turns every day up to the chosen one into trips made through
// MiseAJourTransports. Modeless; shown through FenMAJStat::Show.
//
// The days run on a thread and a connection of their own (MiseAJourTransports::
// executeAside) while this window shows the day in hand and a progress bar;
// meanwhile only this window takes input. Annuler during the run stops it after
// the day in hand: the finished days stay committed and the next run goes on
// after them. A failing day is rolled back alone and named in the error report.

#include <QDialog>
#include <QDate>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace controls {
class DatePicker;
class MaskEdit;
}

namespace trips {

struct Progress;

class FenMAJStat : public QDialog {
    Q_OBJECT
public:
    explicit FenMAJStat(QWidget* parent = nullptr);

    controls::MaskEdit* txtDateDerniereMAJ;
    controls::DatePicker* CDateMAJ;
    QPushButton* BOK;
    QPushButton* BAnnuler;
    QLabel* lblJour;                 // the day being converted
    QProgressBar* barProgression;

    void BOK_Click();
    bool running() const { return running_; }
    // Asks the running update to stop once the day in hand is committed.
    void arrete() { stop_ = true; }

signals:
    // A day of the run is done (the purges: an invalid day), in this window's thread.
    void jourTermine(QDate day, int done, int total);

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void afficheDerniereMAJ();
    void montreProgression(QDate day, int done, int total);
    void apresMiseAJour();           // the board follows the days committed

    std::optional<QDate> derniereAvant_, generationAvant_;   // the boundary and dispatch day before the run
    bool running_ = false;
    bool stop_ = false;            // read on this window's thread only
};

// Shows the window (created on first use; brought forward when open).
void afficheFenMAJStat();

} // namespace trips
