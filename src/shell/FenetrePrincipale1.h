#pragma once
// The main window: a multiple-document frame for the list windows.
#include <QMainWindow>

class QMdiArea;

namespace shell {

class FenetrePrincipale1 : public QMainWindow {
    Q_OBJECT
public:
    explicit FenetrePrincipale1(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return mdi_; }

private:
    QMdiArea* mdi_;
};

} // namespace shell
