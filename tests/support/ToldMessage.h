#pragma once

#include "core/ui/KitWindow.h"
#include "core/ui/MessageLabel.h"
#include "support/WindowDriver.h"

#include <QRegion>
#include <gtest/gtest.h>

// The window's message panel tells `expected`, where the user reads it:
// shown, inside the window, and nowhere see-through.
inline void expectTold(KitWindow& window, const QString& expected)
{
    auto* message = dynamic_cast<MessageLabel*>(WindowDriver::message(window));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisibleTo(&window));
    EXPECT_EQ(message->message(), expected);
    EXPECT_TRUE(QRect(QPoint(), window.size()).contains(message->geometry()));
    if (window.isColorKeyed()) {
        EXPECT_TRUE((QRegion(message->geometry()) - window.mask()).isEmpty());
    }
}
