#pragma once

#include "core/ui/LazyPixmap.h"
#include "core/ui/MouseControls.h"
#include "core/ui/Outlines.h"

// A container with a picture that clips its children, with frames around
// boxes drawn over the picture.
class PictureBox : public Mouse<QWidget>
{
public:
    explicit PictureBox(QWidget* parent);

    // Frames around boxes, drawn over the picture.
    Outlines& outlines() { return m_outlines; }

    void setPicture(const QPixmap& picture);
    // The skin picture `name`, rendered when first needed.
    void setSkin(const QString& name);
    const QPixmap& picture() const { return m_picture.get(); }
    void setBackColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    LazyPixmap m_picture;
    QColor m_backColor;
    Outlines m_outlines{this};
};
