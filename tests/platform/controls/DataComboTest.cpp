/*
 * Drives a combo that lists one column of a named recordset and holds the value of another, the
 * bound code. binding opens the recordset and fills the list; after that, code sets the bound
 * value or the text, the keyboard edits it, and the recordset refreshes it. The held code and the
 * shown row are separate things: a code can be held while no row matches it, and most tests check
 * both sides after each change. The focus tests depend on the reason given with each focus event,
 * as this decides whether the operator really left the combo.
 */
#include "support/NamedRecordsets.h"

#include "platform/controls/DataCombo.h"
#include "platform/db/DbError.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

using controls::DataCombo;

namespace {

// The rows go in as LAV, MTL, LON but are expected as LAV, LON, MTL, so the order of the list
// comes from the query and not from the insertion.
class DataComboTest : public testsupport::Test {
protected:
    void SetUp() override
    {
        db.addMunicipalities();
        db.exec(R"(INSERT INTO "Municipalités" ("CodeMunicipal", "Municipalité") VALUES
                   ('LAV', 'Laval'), ('MTL', 'Montréal'), ('LON', 'Longueuil'))");
    }
    testsupport::NamedRecordsets db;
};

QStringList shown(const DataCombo& c)
{
    QStringList out;
    for (int i = 0; i < c.count(); ++i) out << c.itemText(i);
    return out;
}

} // namespace

TEST_F(DataComboTest, ShowsTheListColumnAndBindsTheBoundColumn)
{
    // The second constructor argument chooses between typing and a plain drop-down list; binding
    // has to behave the same in both.
    for (bool freeText : {true, false}) {
        SCOPED_TRACE(freeText ? "editable" : "drop-down list");
        DataCombo combo(nullptr, freeText);
        combo.bind("QueryMunicipalité", "ListeMunicipalité", "CodeMunicipal");
        EXPECT_TRUE(db.recordset("QueryMunicipalité").isOpen()) << "binding opens the list";
        EXPECT_EQ(shown(combo), QStringList({"LAV - Laval", "LON - Longueuil", "MTL - Montréal"}));
        EXPECT_EQ(combo.boundText(), "");

        // The row is found without regard to case, yet the code is not rewritten to the row's
        // spelling.
        combo.setBoundText("mtl");
        EXPECT_EQ(combo.text(), "MTL - Montréal");
        EXPECT_EQ(combo.boundText(), "mtl") << "the bound value is kept as given";

        // An unknown code clears the choice but is still held, so reading the combo back loses
        // nothing.
        combo.setBoundText("XYZ");
        EXPECT_EQ(combo.currentIndex(), -1) << "an unknown code shows no row";
        EXPECT_EQ(combo.boundText(), "XYZ");

        combo.setBoundText("LON");
        // Setting the exact text of a row works in the other direction: the held code changes from
        // LON to that row's LAV.
        combo.setText("LAV - Laval");
        EXPECT_EQ(combo.boundText(), "LAV");
    }
}

TEST_F(DataComboTest, TypedTextFindsItsCode)
{
    DataCombo combo;
    combo.bind("QueryMunicipalité", "ListeMunicipalité", "CodeMunicipal");
    combo.show();
    combo.setFocus();
    // The whole shown text is typed in lower case, and the code comes back in the row's own
    // spelling.
    QTest::keyClicks(&combo, "lon - longueuil");
    EXPECT_EQ(combo.boundText(), "LON");

    // Typed over the chosen row with the list open, a code replaces that row's text.
    QTest::keyClick(&combo, Qt::Key_Down, Qt::AltModifier);   // the list dropped down
    ASSERT_TRUE(combo.view()->isVisible());
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);   // the Shift of a capital, pressed first
    QCoreApplication::sendEvent(combo.view(), &shift);
    ASSERT_TRUE(combo.view()->isVisible()) << "a modifier alone leaves the list open";
    // The open list has the keyboard, so the letter arrives at the view. The combo must close the
    // list and take the letter as the first of its new text, or TL would follow the old entry.
    QTest::keyClick(combo.view(), 'M', Qt::ShiftModifier);   // closes the list
    QTest::keyClicks(&combo, "TL");
    // Comparing just the start, without case, lets the test pass when the combo completes the text
    // after the typed letters.
    EXPECT_TRUE(combo.lineEdit()->text().startsWith("MTL", Qt::CaseInsensitive)) << combo.lineEdit()->text().toStdString();
}

TEST_F(DataComboTest, FollowsARequeryWithoutRebinding)
{
    DataCombo combo(nullptr, false);
    combo.bind("QueryMunicipalité", "ListeMunicipalité", "CodeMunicipal");
    combo.setBoundText("MTL");
    auto& rs = db.recordset("QueryMunicipalité");
    // The recordset's current row moves to LAV while the combo holds MTL, so a combo that followed
    // the cursor instead of its code would show the wrong row.
    rs.moveFirst();

    db.exec(R"(INSERT INTO "Municipalités" ("CodeMunicipal", "Municipalité") VALUES ('BOI', 'Boisbriand'))");
    db.exec(R"(DELETE FROM "Municipalités" WHERE "CodeMunicipal" = 'LAV')");
    // The two statements change the table behind the recordset's back; the requery is what makes
    // the combo rebuild its list, without another bind.
    rs.requery();
    EXPECT_EQ(shown(combo), QStringList({"BOI - Boisbriand", "LON - Longueuil", "MTL - Montréal"}));
    EXPECT_EQ(combo.text(), "MTL - Montréal") << "the bound code's row is chosen again";
    EXPECT_EQ(combo.boundText(), "MTL");

    // The filter leaves BOI and LON. No row can be shown for MTL, but as the code is still held,
    // clearing the filter brings its row back.
    rs.setFilter("CodeMunicipal <> 'MTL'");
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.boundText(), "MTL") << "a filtered-out code is kept, not replaced by the first row";
    rs.clearFilter();
    EXPECT_EQ(combo.text(), "MTL - Montréal");
}

TEST_F(DataComboTest, LockedComboTakesCodeButNoTyping)
{
    DataCombo combo;
    combo.bind("QueryMunicipalité", "ListeMunicipalité", "CodeMunicipal");
    // The lock concerns the operator alone: setBoundText still changes the row afterwards, while
    // the typed x is refused.
    combo.setLocked(true);
    combo.setBoundText("LAV");
    EXPECT_EQ(combo.text(), "LAV - Laval");
    combo.show();
    combo.setFocus();
    QTest::keyClicks(&combo, "x");
    EXPECT_EQ(combo.text(), "LAV - Laval");
    EXPECT_EQ(combo.boundText(), "LAV");
}

TEST_F(DataComboTest, UnknownCommandFailsAndLeavesNoList)
{
    DataCombo combo;
    combo.bind("QueryMunicipalité", "ListeMunicipalité", "CodeMunicipal");
    // A list is bound first, so the checks below show that a failed change also drops the old list
    // and does not leave it beside the new, unusable name.
    EXPECT_THROW(combo.setRowMember("QueryPasLa"), db::DbException);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.recordset(), nullptr);
}

TEST_F(DataComboTest, OutlivesItsRecordset)
{
    DataCombo combo;
    combo.bind("QueryMunicipalité", "ListeMunicipalité", "CodeMunicipal");
    // The recordset goes away while the combo still exists. The combo has to let go of it, or the
    // next read would reach through a dead pointer.
    db.clear();
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.recordset(), nullptr);
}

// What the list exposes (to its view, and so to assistive technology) is the
// shown column and the code, never the recordset's other columns.
TEST_F(DataComboTest, ListExposesOnlyTheShownColumnAndTheCode)
{
    DataCombo combo;
    combo.bind("QueryMunicipalité", "ListeMunicipalité", "CodeMunicipal");
    const QAbstractItemModel* list = combo.view()->model();
    EXPECT_EQ(list->columnCount(), 2);
    // Three rows of two columns, read row by row, give six cells, each shown text followed by its
    // code.
    QStringList cells;
    for (int row = 0; row < list->rowCount(); ++row)
        for (int col = 0; col < list->columnCount(); ++col) cells << list->index(row, col).data().toString();
    EXPECT_EQ(cells, QStringList({"LAV - Laval", "LAV", "LON - Longueuil", "LON", "MTL - Montréal", "MTL"}));
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(combo.view());
    ASSERT_NE(view, nullptr);
    // Not each kind of item view offers a table interface, so the column count is checked only
    // where there is one.
    if (view->tableInterface()) { EXPECT_LE(view->tableInterface()->columnCount(), 2); }

    combo.setListField("Municipalité");   // another shown column: the list follows
    EXPECT_EQ(combo.view()->model()->columnCount(), 2);
    EXPECT_EQ(combo.itemText(1), "Longueuil");
    combo.setBoundText("MTL");
    EXPECT_EQ(combo.text(), "Montréal");
    // With the bound column changed, the held value is the full text LAV - Laval, while the list
    // still shows the plain name. Neither column is fixed by the first bind.
    combo.setBoundColumn("ListeMunicipalité");
    combo.setBoundText("LAV - Laval");
    EXPECT_EQ(combo.text(), "Laval");
}

TEST_F(DataComboTest, AWindowShownWithTheFocusInTheComboEntersItAndOneComingBackDoesNot)
{
    QWidget window;
    auto* c = new DataCombo(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    c->setFocus();
    // Showing the window causes an entry of its own. It is worked off before the counter is
    // connected, so that entries starts from 0.
    QCoreApplication::processEvents();   // the showing's own entry
    int entries = 0;
    QObject::connect(c, &DataCombo::gotFocus, [&] { ++entries; });
    // Events are processed after each focus change, so an entry that the combo announces later
    // through the event loop is counted before the next check.
    auto focus = [&](QEvent::Type type, Qt::FocusReason reason) {
        QFocusEvent e(type, reason);
        QCoreApplication::sendEvent(c, &e);
        QCoreApplication::processEvents();
    };
    focus(QEvent::FocusOut, Qt::ActiveWindowFocusReason);   // a message box over the window
    focus(QEvent::FocusIn, Qt::ActiveWindowFocusReason);    // and back
    EXPECT_EQ(entries, 0);
    focus(QEvent::FocusOut, Qt::PopupFocusReason);   // its own list
    focus(QEvent::FocusIn, Qt::PopupFocusReason);
    EXPECT_EQ(entries, 0);
    // Leaving by Tab is a real departure, so the next arrival counts as an entry even with the
    // window reason. In the earlier pairs the combo was left for a window or popup, and the same
    // kind of arrival counted for nothing.
    focus(QEvent::FocusOut, Qt::TabFocusReason);
    focus(QEvent::FocusIn, Qt::ActiveWindowFocusReason);   // a window shown with the focus put here
    EXPECT_EQ(entries, 1);
    focus(QEvent::FocusOut, Qt::TabFocusReason);
    focus(QEvent::FocusIn, Qt::TabFocusReason);
    EXPECT_EQ(entries, 2);
}

// Letters typed after the chosen entry, or a code that does not exist, name no
// entry: the combo keeps the code it held, and shows that entry again once the
// focus goes to another control. What the operator emptied stays empty.
TEST_F(DataComboTest, TextNamingNoEntryKeepsTheHeldCodeAndIsPutBackOnLeaving)
{
    struct Case {
        const char* name;
        const char* held;       // "" none
        bool replace;           // the typing replaces the whole text (else it goes after it)
        const char* typed;      // "" the text is emptied
        const char* whileTyping;   // the code held as the text stands
        const char* shownAfter;
    };
    // In the first case the text becomes LAV - LavalUSA, which names no row: LAV stays held and
    // LAV - Laval returns on leaving. In the fourth, the lower-case text does name a row, so the
    // code changes while typing and the row's spelling appears on leaving.
    const Case cases[] = {
        {"stray letters after an entry", "LAV", false, "USA", "LAV", "LAV - Laval"},
        {"a code of no entry over an entry", "MTL", true, "QQ", "MTL", "MTL - Montréal"},
        {"a code of no entry in an empty combo", "", true, "ZZ", "", ""},
        {"another entry typed in other letters", "LAV", true, "lon - longueuil", "LON", "LON - Longueuil"},
        {"emptied", "LAV", true, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* combo = new DataCombo(&window);
        auto* after = new QLineEdit(&window);
        layout->addWidget(combo);
        layout->addWidget(after);
        combo->bind("QueryMunicipalité", "ListeMunicipalité", "CodeMunicipal");
        combo->setBoundText(c.held);
        window.show();
        QApplication::setActiveWindow(&window);
        combo->setFocus(Qt::MouseFocusReason);
        if (c.replace) combo->lineEdit()->selectAll();
        else combo->lineEdit()->end(false);
        // The emptied case has the whole text selected, so a single Delete removes it. This needs
        // replace to be true.
        if (*c.typed) QTest::keyClicks(combo->lineEdit(), c.typed);
        else QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
        EXPECT_EQ(combo->boundText(), c.whileTyping);

        // Its own list and another window in front leave the typing as it is.
        const QString typed = combo->text();
        // These two reasons do not mean that the operator left, so the text must not be put back
        // yet. Case is ignored in the comparison.
        for (Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
            QFocusEvent out(QEvent::FocusOut, reason), in(QEvent::FocusIn, reason);
            QCoreApplication::sendEvent(combo, &out);
            QCoreApplication::sendEvent(combo, &in);
            EXPECT_EQ(combo->text().toLower(), typed.toLower());
        }
        // Tab moves to the line edit placed after the combo, a real departure. This is the moment
        // when text naming no entry is replaced; the held code does not change.
        QTest::keyClick(combo, Qt::Key_Tab);
        ASSERT_TRUE(after->hasFocus());
        EXPECT_EQ(combo->text(), c.shownAfter);
        EXPECT_EQ(combo->boundText(), c.whileTyping);
    }
}

// A combo narrower than its entries drops a list that shows each of them whole.
TEST_F(DataComboTest, TheOpenListIsWideEnoughForItsLongestEntry)
{
    db.exec(R"(INSERT INTO "Municipalités" ("CodeMunicipal", "Municipalité") VALUES
               ('SJR', 'Saint-Jean-sur-Richelieu-Est'))");
    QWidget window;
    auto* combo = new DataCombo(&window, true);
    combo->bind("QueryMunicipalité", "ListeMunicipalité", "CodeMunicipal");
    // At 90 pixels the combo is much narrower than the long entry, so a list that copied its width
    // would cut the text.
    combo->setFixedWidth(90);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }));
    const int longest = list->fontMetrics().horizontalAdvance(
        QStringLiteral("SJR - Saint-Jean-sur-Richelieu-Est"));
    // The viewport is measured, not the view, because a frame or a scroll bar takes width away
    // from the text.
    EXPECT_GE(list->viewport()->width(), longest);
    QTest::keyClick(list, Qt::Key_Escape);
}
