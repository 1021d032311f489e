/*
 * Turns a row of seven check boxes into a text of "O" and "N" and back. The list that
 * makeWeekdayFrame fills sets the character order for both conversions.
 */
#include "reference_tables/WeekdayPattern.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace reference_tables {

QGroupBox* makeWeekdayFrame(QWidget* parent, const QString& title, QList<QCheckBox*>& boxes)
{
    static const char* const days[] = {"Dim", "Lun", "Mar", "Mer", "Jeu", "Ven", "Sam"};
    // The short label above a box is not its name: a screen reader says the day in full.
    static const char* const names[] = {"Dimanche", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"};
    auto* frame = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(frame);
    for (int i = 0; i < 7; ++i) {
        auto* label = new QLabel(QString::fromUtf8(days[i]), frame);
        label->setAlignment(Qt::AlignCenter);
        auto* box = new QCheckBox(frame);
        box->setObjectName(QStringLiteral("OCreer2Jour(%1)").arg(i));
        box->setAccessibleName(QString::fromUtf8(names[i]));
        grid->addWidget(label, 0, i, Qt::AlignHCenter);
        grid->addWidget(box, 1, i, Qt::AlignHCenter);
        // Appended in day order: a list that already held boxes would shift each day's place in
        // the pattern.
        boxes << box;
    }
    return frame;
}

QString weekdayPattern(const QList<QCheckBox*>& boxes)
{
    QString pattern;
    // Monday and Wednesday ticked give "NONONNN".
    for (const QCheckBox* box : boxes) pattern += box->isChecked() ? u'O' : u'N';
    return pattern;
}

void showWeekdayPattern(const QList<QCheckBox*>& boxes, const db::Value& pattern)
{
    const QString text = pattern.isNull() ? QString() : pattern.toText();
    // The size is tested before the character is read, so a short text such as "NO" ticks Monday
    // and clears the rest.
    for (qsizetype i = 0; i < boxes.size(); ++i) boxes[i]->setChecked(i < text.size() && text[i] == u'O');
}

} // namespace reference_tables
