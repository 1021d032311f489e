// Tab follows the screen in every page of every window: walked round from a control,
// the Tab key visits the window's controls in the order a clerk reads them.
//
// The reading order (readingOrder below): top to bottom and, within a row, left to
// right. Rows are bands of controls that no horizontal line can pass between (a few
// pixels of overlap still part two rows). Controls standing side by side in columns
// that no control spans are read as rows when the columns stand on common rows (each
// control of the shorter column level with one of the other: a form of labelled
// fields, two to a row, reads left field then right field, row after row, and each
// side's fields follow one another from the top down); columns that do not (a column
// of fields beside a taller list) and columns of check boxes or option buttons (a
// right and the rights under it) are read one after the other, each down. A frame
// (a group box, a drawn frame, a tab control with its current page) is read as one
// block where it stands, its own controls the same way inside it. The window's own
// push buttons (OK, Annuler…, outside its frames and pages) come last: a clerk fills
// the window, then chooses.
//
// Every control is enabled before the walk, so a control that the window enables only
// after some choice is walked too; read-only boxes are out of the Tab order and stay so.
// Not in the table: the route dialog, the group change window and the trip-made
// editor keep the Tab orders stated for them, which their own tests hold; the
// complementary statistics window opens only on a board row and walks in its own
// test; the import window starts importing as soon as it is shown.
#include "DialogWindows.h"
#include "support/TestDatabase.h"
#include "support/TestSupport.h"

#include "app/Modules.h"
#include "services/CurrentOperator.h"
#include "services/EditorMode.h"
#include "services/FenErreur.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

// A frame read as one block: a group box, a drawn frame, a tab control.
bool isBlock(const QWidget* w)
{
    if (qobject_cast<const QGroupBox*>(w) || qobject_cast<const QTabWidget*>(w)) return true;
    const auto* frame = qobject_cast<const QFrame*>(w);
    return frame && w->metaObject() == &QFrame::staticMetaObject && frame->frameShape() != QFrame::NoFrame;
}

// A widget that only holds controls: a block, a page, a stack, a scrolled area's inside.
bool isHolder(const QWidget* w)
{
    return w->isWindow() || isBlock(w) || qobject_cast<const QStackedWidget*>(w)
        || w->metaObject() == &QWidget::staticMetaObject || w->metaObject() == &QFrame::staticMetaObject
        || (w->parentWidget() && qobject_cast<const QAbstractScrollArea*>(w->parentWidget()->parentWidget())
            && !qobject_cast<const QAbstractScrollArea*>(w));
}

// The control a focused widget belongs to: itself, or the picker or combo it is a part of.
QWidget* controlOf(QWidget* focus)
{
    QWidget* c = focus;
    if (c->window()->windowType() == Qt::Popup && c->window()->parentWidget()) c = c->window()->parentWidget();   // a list dropped
    while (c->parentWidget() && !isHolder(c->parentWidget())) c = c->parentWidget();
    return c;
}

QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QRect placeIn(const QWidget& window, const QWidget* w) { return {w->mapTo(&window, QPoint(0, 0)), w->size()}; }

// Parts `items` into bands along one axis: an item that starts before the band's far
// edge (less a few pixels) belongs to it.
template <class Item>
std::vector<std::vector<Item>> bands(std::vector<Item> items, bool vertical)
{
    constexpr int kOverlap = 3;
    const auto start = [&](const Item& i) { return vertical ? i.rect.top() : i.rect.left(); };
    const auto end = [&](const Item& i) { return vertical ? i.rect.bottom() : i.rect.right(); };
    std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) { return start(a) < start(b); });
    std::vector<std::vector<Item>> out;
    int far = 0;
    for (const Item& i : items) {
        if (out.empty() || start(i) > far - kOverlap) {
            out.emplace_back();
            far = end(i);
        }
        out.back().push_back(i);
        far = std::max(far, end(i));
    }
    return out;
}

struct Item {
    QRect rect;
    QWidget* widget;   // a control, or a block holding some of them
};

void readInto(const QWidget& window, QWidget* holder, const QList<QWidget*>& controls, QList<QWidget*>& out);

// Whether columns side by side are read as rows: when each control of the column with
// fewer of them is level with one of the other (their middles a few pixels apart), and
// the columns are not lists of check boxes or option buttons, which are read down.
template <class Item>
bool readAsRows(const std::vector<std::vector<Item>>& columns)
{
    constexpr int kLevel = 5;
    const auto choice = [](const Item& i) { return qobject_cast<QAbstractButton*>(i.widget) && !qobject_cast<QPushButton*>(i.widget); };
    bool choices = true;
    for (const auto& column : columns) choices = choices && std::all_of(column.begin(), column.end(), choice);
    if (choices) return false;
    for (size_t k = 1; k < columns.size(); ++k) {
        const auto& a = columns[k - 1].size() <= columns[k].size() ? columns[k - 1] : columns[k];
        const auto& b = &a == &columns[k] ? columns[k - 1] : columns[k];
        for (const Item& i : a)
            if (std::none_of(b.begin(), b.end(), [&](const Item& j) { return std::abs(i.rect.center().y() - j.rect.center().y()) <= kLevel; }))
                return false;
    }
    return true;
}

// Columns side by side that are not read as rows are read one after the other; else
// the rows from the top, a single row left to right, each part read again the same way;
// what parts neither way is read by its top left corner.
void readItems(const QWidget& window, std::vector<Item> items, const QList<QWidget*>& controls, QList<QWidget*>& out)
{
    if (items.size() > 1) {
        const auto columns = bands(items, false);
        const auto rows = bands(items, true);
        const auto& parts = columns.size() > 1 && (rows.size() == 1 || !readAsRows(columns)) ? columns : rows;
        if (parts.size() > 1) {
            for (const auto& part : parts) readItems(window, part, controls, out);
            return;
        }
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            return std::pair(a.rect.top(), a.rect.left()) < std::pair(b.rect.top(), b.rect.left());
        });
    }
    for (const Item& i : items) {
        if (controls.contains(i.widget)) out << i.widget;
        else readInto(window, i.widget, controls, out);
    }
}

// The controls held in `holder`, each as itself or as the outermost block below `holder` holding it.
void readInto(const QWidget& window, QWidget* holder, const QList<QWidget*>& controls, QList<QWidget*>& out)
{
    std::vector<Item> items;
    for (QWidget* c : controls) {
        if (!holder->isAncestorOf(c)) continue;
        QWidget* item = c;
        for (QWidget* p = c->parentWidget(); p != holder; p = p->parentWidget())
            if (isBlock(p)) item = p;
        if (std::none_of(items.begin(), items.end(), [&](const Item& i) { return i.widget == item; }))
            items.push_back({placeIn(window, item), item});
    }
    readItems(window, items, controls, out);
}

// The controls as a clerk reads them on the shown window (see the top of this file).
QList<QWidget*> readingOrder(QWidget& window, const QList<QWidget*>& controls)
{
    QList<QWidget*> buttons, others, out;
    for (QWidget* c : controls)
        (qobject_cast<QPushButton*>(c) && c->parentWidget() == &window ? buttons : others) << c;
    readInto(window, &window, others, out);
    readInto(window, &window, buttons, out);
    return out;
}

// The controls Tab visits from the window's first one, once round.
QList<QWidget*> walked(QWidget& window)
{
    QApplication::setActiveWindow(&window);
    if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != &window)
        for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain())
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
    QCoreApplication::processEvents();
    QList<QWidget*> seen;
    for (int i = 0; i < 300 && QApplication::focusWidget(); ++i) {
        QWidget* c = controlOf(QApplication::focusWidget());
        if (!seen.isEmpty() && c == seen.front()) break;
        if (!seen.contains(c)) seen << c;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();   // the keys an entry routine sends on
        QApplication::processEvents();
    }
    return seen;
}

QString names(const QList<QWidget*>& controls)
{
    QStringList n;
    for (const QWidget* c : controls) n << nameOf(c);
    return n.join(u' ');
}

// What the walk of the shown page finds out of the screen's order; empty when Tab follows it.
QString walkAgainstScreen(QWidget& window)
{
    QList<QWidget*> tab = walked(window);
    if (tab.isEmpty()) return {};
    const QList<QWidget*> screen = readingOrder(window, tab);
    std::rotate(tab.begin(), tab.begin() + tab.indexOf(screen.front()), tab.end());   // a round has no start
    if (tab == screen) return {};
    return QStringLiteral("  Tab:    %1\n  screen: %2").arg(names(tab), names(screen));
}

class TabOrder : public testsupport::Test, public ::testing::WithParamInterface<apptest::DialogWindow> {
protected:
    testsupport::TestDatabase db;
    void SetUp() override
    {
        modules::installModules();
        services::CurrentOperator op;
        op.CodeOp = QStringLiteral("OP1");
        for (int i = 0; i < services::kRightCount; ++i) op.rights[i] = true;
        services::setCurrentOperator(op);
        services::ModeCreation = true;   // the code-table editors open as for a new row
    }
};

TEST_P(TabOrder, FollowsTheScreenInEveryPage)
{
    const QString name = QString::fromUtf8(GetParam().name);
    // Opened in change mode without the list whose row they edit, these two report the missing row and go on.
    if (name == u"FenAddTelephone" || name == u"FenReservationAddAdresse") {
        services::ModeCreation = false;
        testsupport::prompts().dialog("FenErreur", [](QDialog& d) { static_cast<services::FenErreur&>(d).btnOK->click(); });
    }
    std::unique_ptr<QWidget> w(GetParam().make());
    for (QWidget* c : w->findChildren<QWidget*>()) c->setEnabled(true);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));

    QStringList faults;
    const auto check = [&](const QString& page) {
        const QString fault = walkAgainstScreen(*w);
        if (!fault.isEmpty()) faults << page + u'\n' + fault;
    };
    const QList<QTabWidget*> tabs = w->findChildren<QTabWidget*>();
    if (tabs.isEmpty()) check(name);
    for (QTabWidget* t : tabs)
        for (int i = 0; i < t->count(); ++i) {
            t->setCurrentIndex(i);
            QCoreApplication::processEvents();
            check(QStringLiteral("%1, tab \"%2\"").arg(name, t->tabText(i)));
        }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The route dialog, the group change window and the trip-made editor keep their stated
// orders; the complementary statistics and the import window are left out (see above).
std::vector<apptest::DialogWindow> walkedWindows()
{
    std::vector<apptest::DialogWindow> walked;
    for (const apptest::DialogWindow& w : apptest::dialogWindows())
        if (!QStringList{"FenModiReserv", "FenRepartition", "FenStatsCompl", "FenImporter"}.contains(QString::fromUtf8(w.name)))
            walked.push_back(w);
    return walked;
}

INSTANTIATE_TEST_SUITE_P(Windows, TabOrder, ::testing::ValuesIn(walkedWindows()),
                         [](const ::testing::TestParamInfo<apptest::DialogWindow>& info) { return std::string(info.param.name); });

// Under a window manager, where the windows take the keyboard as on a desktop.
TEST(TabOrderUnderX, FollowsTheScreenInTheUserFile)
{
    testsupport::expectPassesUnderX("Windows/TabOrder.FollowsTheScreenInEveryPage/FenAddUsager");
}

} // namespace
