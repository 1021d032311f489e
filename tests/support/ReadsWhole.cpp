/*
 * Walks the widgets under a root once per kind (labels, line edits, combos, trees, tables,
 * toolbars) and compares the width each text needs with the width it has. Every text that doesn't
 * fit adds a line with the widget's name and the text, so a test can compare the result with ""
 * and read the culprits when it fails. Widths are the current ones, so the window must have its
 * size and layout before the call.
 */
#include "support/ReadsWhole.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QToolBar>
#include <QAction>
#include <QTreeWidget>

namespace testsupport {

namespace {

QString named(const QWidget& w) { return w.objectName().isEmpty() ? QString::fromUtf8(w.metaObject()->className()) : w.objectName(); }

// The width a line edit shows its text in: inside its frame and text margins.
int shownWidth(const QLineEdit& e)
{
    // An edit 100 wide with a 1 pixel frame and no text margins shows 100 - 2 - 4 = 94.
    const QMargins m = e.textMargins();
    const int frame = e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    return e.width() - 2 * frame - 4 - m.left() - m.right();
}

// The width a combo shows its value in.
int shownWidth(const QComboBox& c)
{
    // An editable combo draws its value in its own line edit; otherwise the style says where the
    // value goes, clear of the arrow.
    if (const QLineEdit* e = c.lineEdit()) return shownWidth(*e);
    QStyleOptionComboBox o;
    o.initFrom(&c);
    o.editable = false;
    return c.style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, &c).width() - 4;
}

int depthOf(const QTreeWidgetItem* item)
{
    int d = 0;
    for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent()) ++d;
    return d;
}

} // namespace

std::string cutShort(QWidget& root)
{
    QStringList cut;
    for (QLabel* l : root.findChildren<QLabel*>()) {
        // A wrapping label may be narrower than its text on one line, so its width proves nothing.
        if (!l->isVisibleTo(&root) || l->text().isEmpty() || l->wordWrap()) continue;
        if (l->width() < l->sizeHint().width()) cut << named(*l) + QStringLiteral(" \"") + l->text() + u'"';
    }
    for (QLineEdit* e : root.findChildren<QLineEdit*>()) {
        // A combo's inner edit is left to the combo pass below, which would otherwise report it
        // twice.
        if (!e->isVisibleTo(&root) || qobject_cast<QComboBox*>(e->parentWidget())) continue;
        if (e->fontMetrics().horizontalAdvance(e->text()) > shownWidth(*e))
            cut << named(*e) + QStringLiteral(" \"") + e->text() + u'"';
    }
    for (QComboBox* c : root.findChildren<QComboBox*>()) {
        if (!c->isVisibleTo(&root)) continue;
        const QFontMetrics fm = c->lineEdit() ? c->lineEdit()->fontMetrics() : c->fontMetrics();
        // The current text is checked too, since an editable combo can hold one that isn't in its
        // list. The first value too wide ends the search, giving one line per combo.
        QStringList values{c->currentText()};
        for (int i = 0; i < c->count(); ++i) values << c->itemText(i);
        for (const QString& v : values)
            if (fm.horizontalAdvance(v) > shownWidth(*c)) {
                cut << named(*c) + QStringLiteral(" \"") + v + u'"';
                break;
            }
    }
    for (QTreeWidget* t : root.findChildren<QTreeWidget*>()) {
        if (!t->isVisibleTo(&root)) continue;
        const int decoration = t->rootIsDecorated() ? t->indentation() : 0;
        for (QTreeWidgetItemIterator it(t); *it; ++it) {
            // With decorated roots and an indentation of 20, an entry at depth 2 whose text is 50
            // wide needs 20 + 40 + 50 + 8 = 118.
            const int needed = decoration + depthOf(*it) * t->indentation()
                               + t->fontMetrics().horizontalAdvance((*it)->text(0)) + 8;
            if (needed > t->viewport()->width()) cut << named(*t) + QStringLiteral(" \"") + (*it)->text(0) + u'"';
        }
    }
    QList<QTableView*> tables = root.findChildren<QTableView*>();
    // findChildren leaves out the root itself, so a table passed as root is added by hand, as a
    // toolbar is below.
    if (auto* self = qobject_cast<QTableView*>(&root)) tables << self;
    for (QTableView* t : tables) {
        const QHeaderView* h = t->horizontalHeader();
        if (!t->isVisibleTo(&root) || !t->model() || h->isHidden()) continue;
        // Each heading shown, in a column as wide as the header's style needs for it.
        for (int c = 0; c < h->count(); ++c) {
            const QString heading = t->model()->headerData(c, Qt::Horizontal).toString();
            if (h->isSectionHidden(c) || heading.isEmpty()) continue;
            if (h->sectionSize(c) < h->sectionSizeHint(c)) cut << named(*t) + QStringLiteral(" heading \"") + heading + u'"';
        }
    }
    QList<QToolBar*> bars = root.findChildren<QToolBar*>();
    if (auto* self = qobject_cast<QToolBar*>(&root)) bars << self;
    for (QToolBar* b : bars) {
        if (!b->isVisibleTo(&root)) continue;
        // Each tool on the bar and inside the window that holds the bar, none behind "»".
        QWidget* host = b->parentWidget() ? b->parentWidget() : b;
        for (QAction* a : b->actions()) {
            if (a->isSeparator() || !a->isVisible()) continue;
            QWidget* w = b->widgetForAction(a);
            // The tool's rectangle is taken in the host's coordinates: one at x 380 and 40 wide
            // ends past a host 400 wide and is reported, even if the bar itself shows it.
            if (!w || !w->isVisibleTo(b) || !host->rect().contains(QRect(w->mapTo(host, QPoint()), w->size())))
                cut << named(*b) + QStringLiteral(" \"") + a->text() + QStringLiteral("\" behind »");
        }
    }
    return cut.join(u'\n').toStdString();
}

} // namespace testsupport
