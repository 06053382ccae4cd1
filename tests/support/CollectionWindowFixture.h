#pragma once

#include "core/ui/RowList.h"
#include "support/FakeDesktop.h"
#include "support/TempDataDir.h"
#include "support/WindowDriver.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// A collection window's test: a fresh data directory, a desktop that records
// what the window hands it, and the window as the program creates it beside
// the main window, made on first use so that a test can prepare the file the
// window loads.
template <class Window> class CollectionWindowFixture : public ::testing::Test
{
protected:
    explicit CollectionWindowFixture(const QPoint& mainTopLeft) : m_mainTopLeft(mainTopLeft) {}
    ~CollectionWindowFixture() override { window.reset(); }

    // Makes the window over whatever file the test prepared and shows it.
    Window& load()
    {
        window = std::make_unique<Window>(m_mainTopLeft);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }
    Window& w() { return window ? *window : load(); }
    RowList& list() { return w().list(); }
    template <class T = QWidget> T* control(const QString& name)
    {
        return WindowDriver::control<T>(w(), name);
    }
    QLabel* message() { return WindowDriver::message(w()); }
    void press(QWidget* c) { QTest::mousePress(c, Qt::LeftButton, {}, QPoint(3, 3)); }
    // A press on the edit button of a row.
    void edit(int row) { press(list().An1(row)); }
    // Frames marked on the canvas, with their colours.
    const QList<QPair<QRect, QColor>>& marks() { return list().PicB->outlines().marks(); }

    TempDataDir dir;
    FakeDesktop desktop;
    std::unique_ptr<Window> window;

private:
    QPoint m_mainTopLeft;
};
