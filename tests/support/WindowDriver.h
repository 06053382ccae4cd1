#pragma once

#include "core/ui/KitWindow.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

// What the window tests do to a window the way a user would.
namespace WindowDriver {

// The control of that object name inside `window`; a test failure when missing.
template <class T = QWidget> T* control(QWidget& window, const QString& name)
{
    T* found = window.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// The line in which a window tells why a file could not be read or written.
inline QLabel* message(QWidget& window)
{
    return control<QLabel>(window, QStringLiteral("StoreMessage"));
}

// A mouse press on command `index`.
inline void press(KitWindow& window, int index)
{
    QTest::mousePress(window.An(index), Qt::LeftButton, {}, QPoint(3, 3));
}

// Replaces a box's whole text (a line or a several-line box): select all,
// delete, then commit the new text through the input method (key clicks
// cannot type Chinese).
template <class Box> void type(Box* box, const QString& text)
{
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(box, &commit);
}

} // namespace WindowDriver
