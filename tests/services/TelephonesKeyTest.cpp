#include "support/TestSupport.h"

#include "services/CallOuts.h"
#include "services/TelephonesKey.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

// Ctrl+E from any control of a window, or from the window itself, opens the
// telephone list once per key; another window's keys do not.
TEST(TelephonesKey, CtrlEFromAnyControlOpensTheListOnce)
{
    int shown = 0;
    services::CallOuts::set(services::members::FenTelephones::Show, [&](int) { ++shown; });
    QDialog window;
    auto* text = new QLineEdit(&window);
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(text);
    layout->addWidget(combo);
    services::previewTelephonesKey(window);
    window.show();
    QApplication::setActiveWindow(&window);
    for (QWidget* control : {static_cast<QWidget*>(text), static_cast<QWidget*>(combo)}) {
        control->setFocus();
        QWidget* keys = QApplication::focusWidget();
        ASSERT_TRUE(keys);
        QTest::keyClick(keys, Qt::Key_E, Qt::ControlModifier);
        QTest::keyClick(keys, Qt::Key_E);   // a plain "e" is only typed
    }
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(text->text(), QStringLiteral("e"));

    QDialog other;
    auto* elsewhere = new QLineEdit(&other);
    other.show();
    QApplication::setActiveWindow(&other);
    elsewhere->setFocus();
    QTest::keyClick(elsewhere, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(shown, 2);
}
