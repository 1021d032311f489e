#include "services/RequiredMark.h"

#include "platform/ui/Prompt.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace services {

void markRequired(QWidget* field, bool requiredAndEmpty, QPalette::ColorRole mark)
{
    const QPalette application = QApplication::palette();
    QPalette p = field->palette();
    const QColor colour = application.color(requiredAndEmpty ? mark : QPalette::Base);
    p.setColor(QPalette::Active, QPalette::Base, colour);
    p.setColor(QPalette::Inactive, QPalette::Base, colour);
    // A field its window disables keeps the disabled background: it must not look open to typing.
    p.setColor(QPalette::Disabled, QPalette::Base, application.color(QPalette::Disabled, QPalette::Base));
    field->setPalette(p);
}

void refuseField(QWidget* field, const QString& title, const QString& message)
{
    const QPointer<QWidget> alive(field);   // the message's own events may take the window away
    ui::Prompt::message(title, message);
    if (alive && alive->isEnabled()) alive->setFocus();
}

} // namespace services
