#include "services/RequiredMark.h"

#include "platform/ui/Prompt.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace services {

void markRequired(QWidget* field, bool requiredAndEmpty, QPalette::ColorRole mark)
{
    QPalette p = field->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(requiredAndEmpty ? mark : QPalette::Base));
    field->setPalette(p);
}

void refuseField(QWidget* field, const QString& title, const QString& message)
{
    const QPointer<QWidget> alive(field);   // the message's own events may take the window away
    ui::Prompt::message(title, message);
    if (alive && alive->isEnabled()) alive->setFocus();
}

} // namespace services
