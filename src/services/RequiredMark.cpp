#include "services/RequiredMark.h"

#include <QApplication>
#include <QWidget>

namespace services {

void markRequired(QWidget* field, bool requiredAndEmpty, QPalette::ColorRole mark)
{
    QPalette p = field->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(requiredAndEmpty ? mark : QPalette::Base));
    field->setPalette(p);
}

} // namespace services
