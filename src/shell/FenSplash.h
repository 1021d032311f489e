#pragma once
// The start-up window: a picture, the caption of the step under way and its
// progress. Shown without blocking and active, so that any key pressed while
// the start-up runs closes it (the start-up goes on without it). It does not
// stay on top: the login and the start-up's messages show above it.

#include <QWidget>

class QLabel;
class QProgressBar;

namespace shell {

class FenSplash : public QWidget {
    Q_OBJECT
public:
    explicit FenSplash(QWidget* parent = nullptr);

    // Shows the step's caption and progress, then lets waiting events run.
    void Etape(const QString& caption, int progress);

    QLabel* CTacheDescription;
    QProgressBar* CProgress;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

} // namespace shell
