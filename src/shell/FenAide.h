#pragma once
// The help window: the program's help page, opened on its contents by the
// help tools. It stands beside the main window and can stay open.
#include <QWidget>

class QTextBrowser;

namespace shell {

class FenAide : public QWidget {
    Q_OBJECT
public:
    FenAide();
    // Shows the page of `file` and brings the window forward.
    void AfficheAide(const QString& file);
    QTextBrowser* page() const { return page_; }

private:
    QTextBrowser* page_;
};

} // namespace shell
