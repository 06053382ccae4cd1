#pragma once

#include "core/ui/Backdrop.h"
#include "core/ui/MouseControls.h"

// A container with a picture that clips its children, with frames around
// boxes drawn over the picture.
class PictureBox : public Mouse<QWidget>
{
public:
    explicit PictureBox(QWidget* parent);

    // Frames around boxes, drawn over the picture.
    Outlines& outlines() { return m_backdrop.outlines(); }

    void setPicture(const QPixmap& picture) { m_backdrop.setPicture(picture); }
    // The skin picture `name`, rendered when first needed.
    void setSkin(const QString& name) { m_backdrop.setSkin(name); }
    const QPixmap& picture() const { return m_backdrop.picture(); }
    void setBackColor(const QColor& color) { m_backdrop.setBackColor(color); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    Backdrop m_backdrop{this};
};
