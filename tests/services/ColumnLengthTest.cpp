// A comment box held to its column: what is typed or pasted past the limit is
// dropped from the insertion itself, never from the text already there.
#include "services/ColumnLength.h"
#include "data/Catalogue.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

TEST(ColumnLength, AnInsertionPastTheLimitLosesItsEndOnly)
{
    ASSERT_EQ(data::textColumnLength("ModificationsReg", "Commentaire"), 100);
    EXPECT_EQ(data::textColumnLength("ModificationsReg", "DateModification"), 0) << "not a sized text";
    EXPECT_THROW(data::textColumnLength("ModificationsReg", "Absente"), std::exception);

    QPlainTextEdit box;
    services::holdToColumn(box, "ModificationsReg", "Commentaire");
    box.show();
    box.setFocus();
    const QString start = QString(48, u'a') + QString(48, u'z');
    box.setPlainText(start);
    QTextCursor c = box.textCursor();
    c.setPosition(48);
    box.setTextCursor(c);
    box.insertPlainText("0123456789");   // pasted in the middle: four characters fit
    EXPECT_EQ(box.toPlainText(), QString(48, u'a') + "0123" + QString(48, u'z'));
    QTest::keyClicks(&box, "xy");        // typed once full: nothing more goes in
    EXPECT_EQ(box.toPlainText().size(), 100);
    EXPECT_EQ(box.toPlainText(), QString(48, u'a') + "0123" + QString(48, u'z'));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClicks(&box, "xy");
    EXPECT_EQ(box.toPlainText(), QString(48, u'a') + "012x" + QString(48, u'z')) << "room made by a deletion takes one";
}
