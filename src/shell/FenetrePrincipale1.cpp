#include "shell/FenetrePrincipale1.h"

#include <QMdiArea>
#include <QPalette>

namespace shell {

FenetrePrincipale1::FenetrePrincipale1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FenetrePrincipale1"));
    setWindowTitle(QStringLiteral("Velmoran"));
    mdi_ = new QMdiArea(this);
    mdi_->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(mdi_);
}

} // namespace shell
