/*
 * Shows a local help page in a text browser that fills the window and follows the page's own
 * links.
 */
#include "shell/HelpWindow.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace shell {

HelpWindow::HelpWindow()
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Aide de Velmoran"));
    page_ = new QTextBrowser(this);
    page_->setObjectName(QStringLiteral("page"));
    page_->setOpenLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
    resize(700, 600);
}

void HelpWindow::showPage(const QString& file)
{
    page_->setSource(QUrl::fromLocalFile(file));
    show();
    // Showing alone can leave a window that is already open behind the others.
    raise();
    activateWindow();
}

} // namespace shell
