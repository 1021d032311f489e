/*
 * Builds the controls of a window's form and ties small groups of them together. The builders
 * create a control on the parent they are given, name it through named() and return the plain
 * pointer, so the parent owns it. The other functions work on controls that already exist. Nothing
 * is kept between calls.
 */
#include "platform/controls/FormControls.h"

#include "platform/controls/DataCombo.h"
#include "platform/controls/MaskEdit.h"
#include "platform/controls/UpDown.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QWidget>
#include <QPalette>

namespace controls {

QLineEdit* textBox(QWidget* parent, const char* name, int maxLength)
{
    auto* e = named(new QLineEdit(parent), name);
    // A length of 0 or less leaves QLineEdit's own limit in place.
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

QLineEdit* locked(QLineEdit* box)
{
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);   // a click still selects its text; Tab passes it by
    QPalette p = box->palette();
    // Sets the background of the active, inactive and disabled states alike, from the box's own
    // button colour.
    p.setColor(QPalette::Base, box->palette().color(QPalette::Button));
    box->setPalette(p);
    return box;
}

MaskEdit* maskBox(QWidget* parent, const char* name, const QString& mask, std::optional<QChar> prompt)
{
    auto* m = named(new MaskEdit(parent), name);
    // The prompt goes in while the mask is still empty, so setMask() builds the Qt mask with the
    // right blank at once.
    if (prompt) m->setPromptChar(*prompt);
    m->setMask(mask);
    return m;
}

DataCombo* dataCombo(QWidget* parent, const QString& name, int minimumWidth)
{
    auto* c = named(new DataCombo(parent), name);
    if (minimumWidth > 0) c->setMinimumWidth(minimumWidth);
    return c;
}

DataCombo* boundCombo(QWidget* parent, const char* name, const char* list, const char* shown, const char* bound,
                      int minimumWidth)
{
    auto* c = named(new DataCombo(parent), name);
    c->bind(QString::fromUtf8(list), QString::fromUtf8(shown), QString::fromUtf8(bound));
    if (minimumWidth > 0) c->setMinimumWidth(minimumWidth);
    return c;
}

DatePicker* datePicker(QWidget* parent, const char* name, bool withCheckBox, const QString& format)
{
    auto* d = named(new DatePicker(parent, withCheckBox), name);
    d->setFormat(DatePicker::Format::Custom, format);
    return d;
}

QHBoxLayout* withUpDown(QLineEdit* box, UpDown* upDown)
{
    // The row has no parent yet: the caller places it in a layout, which then owns it.
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(box);
    row->addWidget(upDown);
    row->addStretch();
    return row;
}

QButtonGroup* optionGroup(QObject* owner, std::initializer_list<QAbstractButton*> options)
{
    auto* group = new QButtonGroup(owner);
    for (QAbstractButton* o : options) group->addButton(o);
    return group;
}

void clearOptions(QButtonGroup& group)
{
    // An exclusive group keeps its chosen option: the choice is cleared with the rule set aside.
    group.setExclusive(false);
    for (QAbstractButton* o : group.buttons()) o->setChecked(false);
    group.setExclusive(true);
}

void tabOrder(std::initializer_list<QWidget*> controls)
{
    QWidget* before = nullptr;
    for (QWidget* w : controls) {
        // The first control has none before it: a, b, c makes the pairs a-b and b-c.
        if (before) QWidget::setTabOrder(before, w);
        before = w;
    }
}

} // namespace controls
