#pragma once

#include "core/StoreResult.h"
#include "core/ui/MouseControls.h"

#include <QRect>

// The note in which a window without a free strip tells why a file could not
// be read or written: red text on white in a red frame, laid over the window's
// own controls inside an area the window chooses, wrapped to the area's width
// (a long path breaks anywhere) and as tall as the text needs, so the whole
// message is read where it appears. A note may have to lie around a box it
// must not hide: the box then shows through a framed hole in the note, and the
// lines of text pass above and below it. A press on the note puts it away.
class MessageNote : public Label
{
public:
    // Which edge of its area the note keeps to.
    enum class Edge
    {
        Bottom,
        Top
    };

    explicit MessageNote(QWidget* parent);

    void showMessage(const QString& message, const QRect& area, Edge edge = Edge::Bottom);
    // From the top of the area down, with a hole around `keepClear` (in the
    // parent's pixels) through which that box shows and takes the mouse.
    void showAround(const QString& message, const QRect& area, const QRect& keepClear);
    void clearMessage();
    // Shows the failure, or puts the note away on success; returns the result.
    StoreResult report(const StoreResult& result, const QRect& area, Edge edge = Edge::Bottom);

    // The height the note needs for the whole message at that width, its
    // lines passing the rows `skip` (in the note's pixels) if given.
    int heightFor(const QString& message, int width, const QRect& skip = QRect()) const;
    // The hole in the note (in its own pixels), or an invalid rectangle.
    const QRect& hole() const { return m_hole; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void place(const QString& message, const QRect& geometry, const QRect& hole);

    QRect m_hole;
};
