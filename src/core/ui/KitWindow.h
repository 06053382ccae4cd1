#pragma once

#include "core/ui/Backdrop.h"
#include "core/ui/FocusMark.h"
#include "core/ui/HotButton.h"
#include "core/ui/Image.h"
#include "core/ui/PictureBox.h"
#include "core/ui/Timer.h"

#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QStringList>
#include <QWidget>

// A borderless, skinned window with a button bar: the command hot areas
// `An(i)` lie over their highlight pictures `AnB(i)`; hovering a command
// lights it and sets its tooltip, pressing it runs commandPressed(i); a press on the
// background drags the window and a move over it clears every hover mark
// (clearHoverMarks). A close request from the desktop (Alt+F4, a taskbar menu) does what
// the window's own way out does (closeRequested), never just hides it.
//
// The keyboard reaches everything the mouse does: Tab and Shift+Tab move
// through the commands and boxes (a mark shows where the focus went), Enter
// or Space run the command that has it, Escape takes the window's own way out.
class KitWindow : public QWidget
{
public:
    // How applyLoadStyle styles a window when it loads.
    struct Style
    {
        bool moveToCornerFirst; // to the screen's top-left corner with zero size
        bool colorKey;          // magenta is see-through
    };

    KitWindow(const QString& name, Style style);

    void applyLoadStyle();
    // Puts the command lights out; a window may keep one lit.
    virtual void unlightCommands();
    // Clears every hover mark of the window: the command lights, and whatever
    // else a window marks under the mouse (row frames, button highlights).
    virtual void clearHoverMarks() { unlightCommands(); }
    void placeCommand(int index, int left, int top, int width, int height);
    // The commands' names as the picture shows them, command 1 first; a
    // command without one is known by its tooltip.
    void setCommandCaptions(const QStringList& captions);
    // The mouse came over command i: the other lights go out (a window may
    // keep one lit, or clear more), before command i lights.
    virtual void commandHovered(int index);
    virtual void commandPressed(int index) = 0;

    // Command i's hot area and its light, 1 to commandCount().
    Image* An(int index) const { return m_commands.at(index - 1)->hot(); }
    Image* AnB(int index) const { return m_commands.at(index - 1)->lit(); }
    // How many commands the window has (createButtons made them).
    int commandCount() const { return static_cast<int>(m_commands.size()); }

    void setPicture(const QPixmap& picture) { m_backdrop.setPicture(picture); }
    // The skin picture `name`, rendered when the window is first painted.
    void setSkin(const QString& name) { m_backdrop.setSkin(name); }
    const QPixmap& picture() const { return m_backdrop.picture(); }
    void setBackColor(const QColor& color) { m_backdrop.setBackColor(color); }
    const QColor& backColor() const { return m_backdrop.backColor(); }
    bool isColorKeyed() const { return m_colorKeyed; }
    void setColorKeyed(bool keyed);
    // Back colour #FF00FF, and every magenta pixel see-through.
    void applyColorKey();
    // Rebuilds the see-through mask from the back colour and the picture.
    void updateColorKeyMask();
    // A control that shows beyond the picture's solid parts (an edit panel
    // reaching past its edge): while it is shown its rectangle belongs to the
    // window, is never see-through and takes the mouse.
    void keepSolid(QWidget* control);

    // Frames around boxes, drawn on the window's own surface.
    Outlines& outlines() { return m_backdrop.outlines(); }

    // The keyboard brought the focus to the window's focus widget (Tab, or a
    // window the keyboard opened or went back to): it gets the mark.
    void markKeyboardFocus();

protected:
    // What a close request from the desktop does: by default nothing, the
    // window stays as it is; windows with a way out of their own override it.
    virtual void closeRequested() {}
    // What Escape does: the window's own way out, unless a window has none.
    virtual void escapePressed() { closeRequested(); }
    // The keyboard moved the focus to `control` (a window may scroll it into view).
    virtual void keyboardFocused(QWidget* control) { (void)control; }
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    // Creates the hot areas and highlights 1 to count; command i lies in
    // container(i) (the window unless a picture box carries it).
    void createButtons(int count, const QStringList& tooltips,
                       const std::function<QWidget*(int)>& container = {});

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void endDrag();

    Style m_style;
    Backdrop m_backdrop{this};
    bool m_colorKeyed = false;
    std::vector<std::unique_ptr<HotButton>> m_commands; // command i at i - 1
    Qt::MouseButton m_dragButton = Qt::NoButton;        // of the drag under way
    QPoint m_dragOffset;
    QList<QPointer<QWidget>> m_solid;
    QRegion m_seeThrough; // drawn transparent where no window shape is honoured
    QPointer<FocusMark> m_focusMark;
};
