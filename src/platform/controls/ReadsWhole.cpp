/*
 * Both functions measure the widest text in pixels and add the room the style and the frame take
 * around it. They only compute: the caller applies the width.
 */
#include "platform/controls/ReadsWhole.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTreeWidget>

namespace controls {

int comboWidthFor(const QComboBox& combo, const QStringList& texts)
{
    // An editable combo draws its text in its line edit, whose font can differ from the combo's.
    const QFontMetrics fm = combo.lineEdit() ? combo.lineEdit()->fontMetrics() : combo.fontMetrics();
    int widest = 0;
    for (const QString& t : texts) widest = std::max(widest, fm.horizontalAdvance(t));
    QStyleOptionComboBox o;
    o.initFrom(&combo);
    o.editable = combo.isEditable();
    // The line edit's own margins and the caret's room besides the text.
    const QSize content(widest + 8, fm.height());
    return combo.style()->sizeFromContents(QStyle::CT_ComboBox, &o, content, &combo).width();
}

int treeWidthFor(const QTreeWidget& tree)
{
    const int decoration = tree.rootIsDecorated() ? tree.indentation() : 0;
    int widest = 0;
    // The iterator takes a non-const tree, which is only read here. It visits the children of
    // folded items too.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it) {
        int depth = 0;
        for (const QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++depth;
        // With decorated roots and an indentation of 20, an item two levels down starts at 20 + 2
        // * 20 = 60.
        widest = std::max(widest, decoration + depth * tree.indentation()
                                      + tree.fontMetrics().horizontalAdvance((*it)->text(0)) + 8);
    }
    return widest + 2 * tree.frameWidth() + tree.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &tree);
}

} // namespace controls
