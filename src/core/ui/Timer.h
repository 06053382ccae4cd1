#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

// A window timer: an interval, an enabled flag and a tick handler. Tests call
// tick() to drive it instead of waiting.
class Timer : public QObject
{
public:
    Timer(QObject* owner, std::function<void()> handler) : QObject(owner), m_handler(std::move(handler))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    }

    void setInterval(int milliseconds) { m_timer.setInterval(milliseconds); }
    int interval() const { return m_timer.interval(); }
    void setEnabled(bool enabled)
    {
        if (enabled)
            m_timer.start();
        else
            m_timer.stop();
    }
    bool isEnabled() const { return m_timer.isActive(); }
    void tick()
    {
        if (m_handler)
            m_handler();
    }

private:
    QTimer m_timer;
    std::function<void()> m_handler;
};
