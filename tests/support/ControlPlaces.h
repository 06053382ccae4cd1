#pragma once

#include "support/WindowDriver.h"

#include <QRect>
#include <QWidget>
#include <gtest/gtest.h>
#include <span>

// Where a window's control stands: its object name, the object name of the
// control (or window) it lies in, and its rectangle there.
struct ControlPlace
{
    const char* name;
    const char* parent;
    QRect rect;
};

// Checks that every control of the table stands where the table says; a
// missing control is a fatal failure (wrap the call in ASSERT_NO_FATAL_FAILURE).
inline void expectPlaces(QWidget& window, std::span<const ControlPlace> places)
{
    for (const ControlPlace& p : places) {
        QWidget* c = WindowDriver::control(window, QString::fromLatin1(p.name));
        ASSERT_NE(c, nullptr) << p.name;
        EXPECT_EQ(c->geometry(), p.rect) << p.name;
        EXPECT_EQ(c->parentWidget()->objectName(), QString::fromLatin1(p.parent)) << p.name;
    }
}
