// Tab follows the screen in every page of every window: walked round from a control,
// the Tab key visits the window's controls in the order a clerk reads them.
//
// The reading order (readingOrder below): top to bottom and, within a row, left to
// right. A row is a band of controls that no horizontal line can pass between (a few
// pixels of overlap still part two rows), so a form of labelled fields, two to a row,
// reads left field then right field, row after row, and each side's fields follow one
// another from the top down. Two kinds of columns are read one after the other, each
// down: columns of check boxes or option buttons (a right and the rights under it),
// and frames standing in a column of their own beside fields, over as many rows as
// they go on. A frame (a group box, a drawn frame, a tab control with its current
// page) is read as one block where it stands, its own controls the same way inside
// it. The window's own push buttons (OK, Annuler…, outside its frames and pages) come
// last: a clerk fills the window, then chooses.
//
// Every control is enabled before each page is walked, so a control that the window
// enables only after some choice is walked too; read-only boxes are out of the Tab
// order and stay so. Not in the table: the route dialog, the group change window and
// the trip-made editor keep the Tab orders stated for them, which their own tests
// hold; the complementary statistics window opens only on a board row and walks in
// its own test; the import window starts importing as soon as it is shown.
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
#include <QPointer>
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

// A check box or an option button.
bool isChoice(const QWidget* w) { return qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QPushButton*>(w); }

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
    if (c->window()->windowType() == Qt::Popup && c->window()->parentWidget())   // a combo's list dropped
        c = c->window()->parentWidget();
    while (c->parentWidget() && !isHolder(c->parentWidget())) c = c->parentWidget();
    return c;
}

QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QRect placeIn(const QWidget& window, const QWidget* w) { return {w->mapTo(&window, QPoint(0, 0)), w->size()}; }

struct Item {
    QRect rect;
    QWidget* widget;   // a control, or a block holding some of them
};

// Parts `items` into bands along one axis: an item that starts before the band's far
// edge (less a few pixels) belongs to it.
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

void readInto(const QWidget& window, QWidget* holder, const QList<QWidget*>& controls, QList<QWidget*>& out);

// The columns in which controls side by side are read, one after the other; none when
// they are read by rows. Columns are read so when each is a list of choices (check
// boxes or option buttons: a right and the rights under it), or when frames stand in
// a column of their own beside the others (frames beside a column of fields).
std::vector<std::vector<Item>> columnsOf(const std::vector<Item>& items)
{
    const auto columns = bands(items, false);
    if (columns.size() < 2) return {};
    const auto every = [](const std::vector<Item>& column, bool (*test)(const QWidget*)) {
        return std::all_of(column.begin(), column.end(), [&](const Item& i) { return test(i.widget); });
    };
    const auto choices = [&](const std::vector<Item>& column) { return every(column, isChoice); };
    const auto frames = [&](const std::vector<Item>& column) { return every(column, isBlock); };
    if (std::all_of(columns.begin(), columns.end(), choices)) return columns;
    if (std::none_of(columns.begin(), columns.end(), frames)) return {};
    std::vector<std::vector<Item>> parts;   // the columns between the frames' stay together
    for (const auto& column : columns) {
        if (!parts.empty() && !frames(column) && !frames(parts.back()))
            parts.back().insert(parts.back().end(), column.begin(), column.end());
        else
            parts.push_back(column);
    }
    return parts;
}

// The rows of `items` from the top, a row being a band that no horizontal line parts,
// or several such bands that go on the same columns read by columns (frames beside
// fields continued row after row); a single row parts into its columns from the left.
std::vector<std::vector<Item>> rowsOf(const std::vector<Item>& items)
{
    std::vector<std::vector<Item>> rows;
    for (const auto& band : bands(items, true)) {
        if (!rows.empty()) {
            auto joined = rows.back();
            joined.insert(joined.end(), band.begin(), band.end());
            const auto columns = columnsOf(joined);
            const auto reaches = [&](const std::vector<Item>& column) {
                return std::any_of(band.begin(), band.end(), [&](const Item& i) {
                    return std::any_of(column.begin(), column.end(), [&](const Item& j) { return i.widget == j.widget; });
                });
            };
            if (std::count_if(columns.begin(), columns.end(), reaches) > 1) {
                rows.back() = joined;
                continue;
            }
        }
        rows.push_back(band);
    }
    return rows.size() > 1 ? rows : bands(items, false);
}

// The columns of columnsOf, else the rows of rowsOf; each part is read again the same way,
// and what parts neither way by its top left corner.
void readItems(const QWidget& window, std::vector<Item> items, const QList<QWidget*>& controls, QList<QWidget*>& out)
{
    if (items.size() > 1) {
        const auto columns = columnsOf(items);
        const auto parts = columns.empty() ? rowsOf(items) : columns;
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

// Gives the keyboard to the first control after `from` in the Tab order that takes it.
void focusAfter(QWidget& window, QWidget* from)
{
    QApplication::setActiveWindow(&window);   // from a list closed with the window still unaware
    for (QWidget* w = from->nextInFocusChain(); w != from; w = w->nextInFocusChain())
        if (w->window() == &window && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
            && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
}

// The controls Tab visits from the window's first one, once round.
QList<QWidget*> walked(QWidget& window)
{
    QApplication::setActiveWindow(&window);
    const QWidget* focus = QApplication::focusWidget();
    // A page just hidden, or a page shown in its place, can be left holding the keyboard.
    if (!focus || focus->window() != &window || !focus->isVisible() || !(focus->focusPolicy() & Qt::TabFocus))
        focusAfter(window, &window);
    QCoreApplication::processEvents();
    QList<QWidget*> seen;
    // The keyboard is with the focused control, or with a combo's list just dropped.
    const auto keyboard = [] { return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activePopupWidget(); };
    for (int i = 0; i < 300 && keyboard(); ++i) {
        QWidget* c = controlOf(keyboard());
        if (!seen.isEmpty() && c == seen.front()) break;
        if (!seen.contains(c)) seen << c;
        QPointer<QWidget> left = c;
        QTest::keyClick(keyboard(), Qt::Key_Tab);
        QCoreApplication::processEvents();   // the keys an entry routine sends on
        // A control the window disables on the way (a box its type does not take, enabled
        // here for the walk) loses the keyboard: the walk goes on past it.
        if (!keyboard() && left) focusAfter(window, left);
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
    // Opened in change mode without the list whose row they edit, these two report the
    // missing row and go on.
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
    // Every page of every tab control and of every stack of pages (the steps of a window),
    // each shown with the pages that hold it.
    QList<QPair<QWidget*, QString>> pages;
    for (QTabWidget* t : w->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            pages.append({t->widget(i), QStringLiteral("tab \"%1\"").arg(t->tabText(i))});
    for (QStackedWidget* s : w->findChildren<QStackedWidget*>())
        if (!qobject_cast<QTabWidget*>(s->parentWidget()))
            for (int i = 0; i < s->count(); ++i)
                pages.append({s->widget(i), QStringLiteral("page %1 of %2").arg(i).arg(nameOf(s->widget(i)))});
    if (pages.isEmpty()) check(name);
    for (const auto& [page, label] : pages) {
        for (QWidget* p = page; p != w.get(); p = p->parentWidget())
            if (auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget())) stack->setCurrentWidget(p);
        for (QWidget* c : w->findChildren<QWidget*>()) c->setEnabled(true);   // as the window left them on showing
        QCoreApplication::processEvents();
        check(name + QStringLiteral(", ") + label);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The route dialog, the group change window and the trip-made editor keep their stated
// orders; the complementary statistics and the import window are left out (see above).
std::vector<apptest::DialogWindow> walkedWindows()
{
    std::vector<apptest::DialogWindow> walked;
    for (const apptest::DialogWindow& w : apptest::dialogWindows())
        if (!QStringList{"FenModiReserv", "FenRepartition", "FenStatsCompl", "FenImporter"}.contains(
                QString::fromUtf8(w.name)))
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

