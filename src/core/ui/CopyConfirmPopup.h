#pragma once

#include "core/ui/Desktop.h"
#include "core/ui/Timer.h"

#include <QWidget>

// The confirmation popup: a 23 x 15 picture reading "ok!" that a copy or a
// save shows beside the control used; it unloads itself 500 ms after it was
// shown, and the next use loads it afresh.
class CopyConfirmPopup : public QWidget
{
public:
    // The loaded popup, loading it when it is not.
    static CopyConfirmPopup& instance();
    static bool isLoaded();
    // Moves the popup to the given screen place, starts its timer and shows it.
    static void confirmAt(const QPoint& topLeft);

    Timer* timer() const { return m_timer; }
    // The timer's tick: unloads the popup.
    void expire();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    CopyConfirmPopup();
    ~CopyConfirmPopup() override;
    QPixmap m_picture;
    Timer* m_timer;
};

// Copy-and-confirm: puts a non-empty text on the clipboard and shows the
// popup at a screen place. An empty text does nothing (the clipboard keeps
// what it held) and gives false.
bool copyAndConfirm(const QString& text, const QPoint& popupAt, Desktop::Clip kind = Desktop::Clip::Plain);
