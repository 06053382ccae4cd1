#pragma once

#include <QPainter>
#include <QPixmap>
#include <functional>

// A picture made on first use: skins are rendered when a window first shows
// them, so windows that start hidden cost nothing until they appear.
class LazyPixmap
{
public:
    void set(const QPixmap& pixmap)
    {
        m_pixmap = pixmap;
        m_make = nullptr;
    }
    void setSource(std::function<QPixmap()> make)
    {
        m_pixmap = QPixmap();
        m_make = std::move(make);
    }
    const QPixmap& get() const
    {
        if (m_make) {
            m_pixmap = m_make();
            m_make = nullptr;
        }
        return m_pixmap;
    }
    bool isNull() const { return !m_make && m_pixmap.isNull(); }
    // Paints the picture at the top-left corner, at its own size in window pixels.
    void drawAtOrigin(QPainter& painter) const;

private:
    mutable QPixmap m_pixmap;
    mutable std::function<QPixmap()> m_make;
};
