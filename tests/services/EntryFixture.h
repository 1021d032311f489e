#pragma once
// A shown window with the control under test between two text boxes, and
// typing that goes wherever the focus is, with the keys the routines send
// delivered after each typed key.

#include "platform/controls/PartPicker.h"
#include "platform/controls/Tag.h"
#include "platform/ui/KeySender.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <memory>

class EntryForm {
public:
    EntryForm() : window(std::make_unique<QWidget>())
    {
        ui::KeySender::clearLog();
        layout = new QVBoxLayout(window.get());
        before = new QLineEdit(window.get());
        layout->addWidget(before);
    }

    // Adds the control, then the box after it, and shows the window.
    template <class W> W* place(W* control)
    {
        layout->addWidget(control);
        after = new QLineEdit(window.get());
        layout->addWidget(after);
        window->resize(400, 240);
        window->show();
        window->activateWindow();   // asks the X server for the keyboard when no window manager gives it
        QApplication::setActiveWindow(window.get());
        before->setFocus();
        QCoreApplication::processEvents();
        return control;
    }

    std::unique_ptr<QWidget> window;
    QVBoxLayout* layout = nullptr;
    QLineEdit* before = nullptr;
    QLineEdit* after = nullptr;
};

// Gives the focus as the keyboard (or the mouse) would, and lets the sent keys run.
inline void enter(QWidget* w, Qt::FocusReason reason = Qt::TabFocusReason)
{
    w->setFocus(reason);
    QCoreApplication::processEvents();
}

// Types into the focused widget: characters as they are, '>' Right, '<' Left,
// '_' Space, 'T' Tab, 'H' Home, 'E' End, '^' Shift with the next key.
inline void keys(const QString& text)
{
    Qt::KeyboardModifiers mods;
    for (QChar c : text) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        if (c == u'^') { mods = Qt::ShiftModifier; continue; }
        switch (c.unicode()) {
        case '>': QTest::keyClick(target, Qt::Key_Right, mods); break;
        case '<': QTest::keyClick(target, Qt::Key_Left, mods); break;
        case '_': QTest::keyClick(target, Qt::Key_Space, mods); break;
        case 'T': QTest::keyClick(target, Qt::Key_Tab, mods); break;
        case 'H': QTest::keyClick(target, Qt::Key_Home, mods); break;
        case 'E': QTest::keyClick(target, Qt::Key_End, mods); break;
        default: QTest::keyClick(target, c.toLatin1(), mods); break;
        }
        mods = {};
        QCoreApplication::processEvents();
    }
}

// Digits typed faster than the program runs: the window system hands each key to
// the window at once, with nothing let run in between (the keys a routine sent
// included), as when the program is busy between two keystrokes.
inline void typeAhead(QWidget* window, const QString& digits)
{
    QWindow* handle = window->windowHandle();
    ASSERT_NE(handle, nullptr);
    for (QChar c : digits) {
        // 'H' Home, 'E' End, '>' Right, anything else a digit.
        const int key = c == u'H' ? Qt::Key_Home : c == u'E' ? Qt::Key_End : c == u'>' ? Qt::Key_Right
                                                                         : Qt::Key_0 + (c.unicode() - '0');
        const QString text = c.isDigit() ? QString(c) : QString();
        qt_handleKeyEvent(handle, QEvent::KeyPress, key, Qt::NoModifier, text);
        qt_handleKeyEvent(handle, QEvent::KeyRelease, key, Qt::NoModifier, text);
    }
}

// A click on a part of a picker through its window, as the window system gives it.
template <class Picker>
void clickPart(Picker* p, controls::Part part)
{
    int x = 0;
    while (x < p->width() && p->partAt(x) != part) ++x;
    ASSERT_LT(x, p->width());
    QTest::mouseClick(p->window()->windowHandle(), Qt::LeftButton, {},
                      p->mapTo(p->window(), QPoint(x + 1, p->height() / 2)));
}
