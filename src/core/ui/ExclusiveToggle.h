#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// Windows of which at most one shows at a time (the four collection windows):
// toggling a shown one hides it, toggling a hidden one shows it and hides the
// others.
class ExclusiveToggle
{
public:
    void add(QWidget* window) { m_windows.append(window); }

    void toggle(QWidget* window)
    {
        if (window->isVisible()) {
            window->hide();
            return;
        }
        window->show();
        for (const QPointer<QWidget>& other : std::as_const(m_windows))
            if (other && other != window)
                other->hide();
    }

private:
    QList<QPointer<QWidget>> m_windows;
};
