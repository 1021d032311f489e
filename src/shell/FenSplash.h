#pragma once
// The start-up window: a picture, the caption of the step under way and its
// progress. Shown without blocking; any key pressed while it is active closes it
// (the start-up goes on without it).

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
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

} // namespace shell
