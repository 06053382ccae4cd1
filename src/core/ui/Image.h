#pragma once

#include "core/ui/LazyPixmap.h"
#include "core/ui/MouseControls.h"

// An image control: without a picture it is an invisible hot area that takes
// the mouse (the command buttons `An`), with one it shows it (the highlights
// `AnB`, lamps). It never lets a press through to the window.
class Image : public Mouse<QWidget>
{
public:
    explicit Image(QWidget* parent);

    void setPicture(const QPixmap& picture);
    void setPictureSource(std::function<QPixmap()> make);
    const QPixmap& picture() const { return m_picture.get(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    LazyPixmap m_picture;
};
