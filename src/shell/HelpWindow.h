#pragma once
// The help window: the program's help page, opened on its contents by the
// help tools. It stands beside the main window and can stay open.
#include <QWidget>

class QTextBrowser;

namespace shell {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow();
    // Shows the page of `file` and brings the window forward.
    void showPage(const QString& file);
    QTextBrowser* page() const { return page_; }

private:
    QTextBrowser* page_;
};

} // namespace shell
