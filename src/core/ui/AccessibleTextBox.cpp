/*
 * Gives line edits and plain text edits an accessible interface with widget, text and
 * editable-text sides. BoxAccess answers every client query through pure virtual hooks, which
 * LineBoxAccess and MemoBoxAccess fill from their own widget. Unit queries go through a
 * TextBoundaries built from the shown text and, for memo boxes, the wrapped line starts; it is
 * rebuilt only when either changes. Offsets are clamped to the text before use, and read-only
 * boxes refuse every edit. install registers forObject as a factory once per process.
 */
#include "core/ui/AccessibleTextBox.h"

#include "core/TextBoundaries.h"
#include "core/ui/LimitedMemoBox.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <optional>

namespace {

// NoBoundary, and any kind not listed, asks for the whole text.
TextBoundaries::Unit unitOf(QAccessible::TextBoundaryType type)
{
    switch (type) {
    case QAccessible::CharBoundary:
        return TextBoundaries::Unit::Character;
    case QAccessible::WordBoundary:
        return TextBoundaries::Unit::Word;
    case QAccessible::SentenceBoundary:
        return TextBoundaries::Unit::Sentence;
    case QAccessible::LineBoundary:
        return TextBoundaries::Unit::Line;
    case QAccessible::ParagraphBoundary:
        return TextBoundaries::Unit::Paragraph;
    case QAccessible::NoBoundary:
        break;
    }
    return TextBoundaries::Unit::Whole;
}

QString rgb(const QColor& color)
{
    // The alpha channel is dropped, so every colour reads as opaque.
    return QStringLiteral("rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

// What a box shows and how, for the attributes of its one run: the names and
// forms the accessibility bridges read ("name:value;"), no value empty and
// none holding a separator of the list.
QString attributesOf(const QWidget* box, Qt::Alignment alignment)
{
    const QFont font = box->font();
    QString family = font.family();
    // A colon or semicolon would split the name:value list, so both are stripped from the family
    // name.
    family.remove(QLatin1Char(':')).remove(QLatin1Char(';'));
    QString list;
    if (!family.isEmpty())
        list += QStringLiteral("font-family:%1;").arg(family);
    // A font set in pixels has no point size; pixels convert at 96 per inch, so 16px becomes 12pt.
    // A font with neither size adds no font-size.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
    if (points > 0)
        list += QStringLiteral("font-size:%1pt;").arg(points);
    // Weight is given only for bold fonts; a regular one leaves it to the client's default.
    if (font.bold())
        list += QStringLiteral("font-weight:%1;").arg(font.weight());
    list += font.italic() ? QStringLiteral("font-style:italic;") : QStringLiteral("font-style:normal;");
    list += QStringLiteral("color:%1;").arg(rgb(box->palette().color(QPalette::Text)));
    list += QStringLiteral("background-color:%1;").arg(rgb(box->palette().color(QPalette::Base)));
    // Centre is tested before right, so a box with both flags reads as centred; anything else,
    // justified included, reads as left.
    if (alignment & Qt::AlignHCenter)
        list += QStringLiteral("text-align:center;");
    else if (alignment & Qt::AlignRight)
        list += QStringLiteral("text-align:right;");
    else
        list += QStringLiteral("text-align:left;");
    return list;
}

// A box as accessibility clients read it; the kinds of box tell their text,
// caret, selection and places.
class BoxAccess : public QAccessibleWidget,
                  public QAccessibleTextInterface,
                  public QAccessibleEditableTextInterface
{
public:
    // Every box gets the EditableText role, read-only ones too; state() then tells them apart.
    explicit BoxAccess(QWidget* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        // A read-only box withholds the editable interface, so clients see no way to change it.
        if (type == QAccessible::EditableTextInterface && !readOnly())
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (readOnly())
            s.readOnly = true;
        else
            s.editable = true;
        s.selectableText = !readOnly();
        s.multiLine = multiLine();
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return shownText();
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        // Setting the value replaces the whole text through replaceText, so the read-only check
        // and the box's limits still hold.
        if (t == QAccessible::Value)
            replaceText(0, characterCount(), text);
        else
            QAccessibleWidget::setText(t, text);
    }

    // A box has no parts of its own to offer.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // The text interface.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = -1;
        // The hooks report no selection as (-1, -1), and an empty range also counts as none; only
        // index 0 can ever exist.
        const auto [start, end] = selected();
        if (selectionIndex == 0 && start < end) {
            *startOffset = start;
            *endOffset = end;
        }
    }
    int selectionCount() const override
    {
        const auto [start, end] = selected();
        return start < end ? 1 : 0;
    }
    // Only one selection exists, so adding one replaces it.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        // Collapses the selection onto the caret, leaving the caret where it was.
        if (selectionIndex == 0)
            select(caret(), caret());
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // Read-only boxes keep their selection as the user left it.
        if (selectionIndex != 0 || readOnly())
            return;
        select(bounded(startOffset), bounded(endOffset));
    }
    int cursorPosition() const override { return caret(); }
    void setCursorPosition(int position) override
    {
        if (!readOnly())
            moveCaret(bounded(position));
    }
    QString text(int startOffset, int endOffset) const override
    {
        const int start = bounded(startOffset);
        // A negative end means up to the end of the text; an end before the start gives an empty
        // string through the max.
        const int end = endOffset < 0 ? characterCount() : bounded(endOffset);
        return shownText().mid(start, std::max(0, end - start));
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override
    {
        // Offsets -2 and -1 are turned into the caret and the text's end before the lookup.
        return answer(boundaries().before(at(offset), unitOf(type)), startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override
    {
        return answer(boundaries().after(at(offset), unitOf(type)), startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override
    {
        return answer(boundaries().at(at(offset), unitOf(type)), startOffset, endOffset);
    }
    int characterCount() const override { return static_cast<int>(shownText().size()); }
    // An offset past the end is clamped, so it gives the place just after the last character.
    QRect characterRect(int offset) const override { return placeOf(bounded(offset)); }
    int offsetAtPoint(const QPoint& point) const override { return offsetAt(point); }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // A one-line box that only shows a text always shows its start.
        if (readOnly() && !multiLine())
            return;
        // An editable box moves the caret to the substring's end first and then to its start, so
        // the caret finishes at the start; a read-only memo moves only to the start.
        if (!readOnly())
            moveCaret(bounded(endIndex));
        moveCaret(bounded(startIndex));
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        // The box draws its whole text alike: one run.
        (void)offset;
        *startOffset = 0;
        *endOffset = characterCount();
        return attributesOf(widget(), alignment());
    }

    // The editable text interface: the keyboard's ways in.
    void deleteText(int startOffset, int endOffset) override
    {
        // Deleting is replacing with empty text, so it keeps the same read-only and clamping
        // rules.
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (readOnly())
            return;
        const int start = bounded(startOffset);
        // The end is raised to at least the start, so reversed offsets insert instead of deleting
        // backwards; e.g. (5, 2) with "x" inserts "x" at 5.
        replace(start, std::max(start, bounded(endOffset)), text);
    }

protected:
    virtual QString shownText() const = 0;
    virtual bool readOnly() const = 0;
    virtual bool multiLine() const = 0;
    virtual Qt::Alignment alignment() const = 0;
    virtual int caret() const = 0;
    virtual void moveCaret(int position) = 0;
    virtual std::pair<int, int> selected() const = 0;
    virtual void select(int start, int end) = 0;
    virtual QRect placeOf(int offset) const = 0;
    virtual int offsetAt(const QPoint& point) const = 0;
    virtual void replace(int start, int end, const QString& text) = 0;
    // Where the box starts the lines it shows.
    virtual QList<int> lineStarts() const { return {}; }

    // Clamps to 0 through characterCount(); e.g. -5 gives 0, and 100 on a 10-character text gives
    // 10.
    int bounded(int offset) const { return std::clamp(offset, 0, characterCount()); }

private:
    // -2 stands for the caret, -1 for the end of the text.
    int at(int offset) const
    {
        if (offset == -2)
            return caret();
        if (offset == -1)
            return characterCount();
        return bounded(offset);
    }

    // A client asks about every offset in turn: the text's units are found once.
    const TextBoundaries& boundaries() const
    {
        // Both the text and the line starts are compared on every call, so edits and rewrapping
        // alike rebuild; between changes the same TextBoundaries keeps the unit starts it has
        // already found.
        const QString now = shownText();
        const QList<int> lines = lineStarts();
        if (!m_boundaries || m_text != now || m_lines != lines) {
            m_text = now;
            m_lines = lines;
            m_boundaries.emplace(now, lines);
        }
        return *m_boundaries;
    }

    QString answer(TextBoundaries::Range range, int* startOffset, int* endOffset) const
    {
        *startOffset = range.start;
        *endOffset = range.end;
        // Cuts from m_text, the text the boundaries were built from, so the string always matches
        // the offsets returned with it.
        return m_text.mid(range.start, range.end - range.start);
    }

    mutable QString m_text;
    mutable QList<int> m_lines;
    mutable std::optional<TextBoundaries> m_boundaries;
};

class LineBoxAccess : public BoxAccess
{
public:
    explicit LineBoxAccess(QLineEdit* box) : BoxAccess(box) {}

protected:
    // Holds because forObject builds this only for a QLineEdit.
    QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }
    // A password box tells nothing of what it holds.
    bool hidden() const { return box()->echoMode() != QLineEdit::Normal; }

    // Any echo mode but Normal yields an empty text, so every offset clamps to 0 and nothing of
    // the content reaches a client.
    QString shownText() const override { return hidden() ? QString() : box()->text(); }
    bool readOnly() const override { return box()->isReadOnly(); }
    bool multiLine() const override { return false; }
    Qt::Alignment alignment() const override { return box()->alignment(); }
    // A hidden box puts its caret at 0, matching its empty shown text.
    int caret() const override { return hidden() ? 0 : box()->cursorPosition(); }
    void moveCaret(int position) override { box()->setCursorPosition(position); }
    std::pair<int, int> selected() const override
    {
        // A hidden box reports no selection, whatever the widget holds.
        if (hidden() || !box()->hasSelectedText())
            return {-1, -1};
        return {box()->selectionStart(), box()->selectionEnd()};
    }
    void select(int start, int end) override
    {
        // An empty range clears the selection instead of selecting nothing.
        if (start == end)
            box()->deselect();
        else
            box()->setSelection(start, end - start);
    }
    QRect placeOf(int offset) const override
    {
        // The caret's place tells where the text starts, however the box
        // aligns or scrolls it.
        // (The box gives input methods a rectangle a few pixels wider on
        // both sides; the caret stands in its middle.)
        const QRect caretPlace = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetrics metrics(box()->font());
        const QString text = shownText();
        // The caret's centre minus the width of the text before the caret gives the x where the
        // text begins; e.g. centre 50 with 30 pixels of text before the caret puts the text's
        // start at 20.
        const int textLeft = caretPlace.center().x() - metrics.horizontalAdvance(text.left(caret()));
        // A high surrogate followed by another unit is measured as a pair; any other unit alone.
        const int length = offset + 1 < text.size() && text.at(offset).isHighSurrogate() ? 2 : 1;
        // At the end of the text the rectangle has zero width.
        const int width = offset < text.size() ? metrics.horizontalAdvance(text.mid(offset, length)) : 0;
        const QRect place(textLeft + metrics.horizontalAdvance(text.left(offset)), caretPlace.y(), width,
                          caretPlace.height());
        // Box coordinates are mapped to the screen, where clients expect them.
        return QRect(box()->mapToGlobal(place.topLeft()), place.size());
    }
    int offsetAt(const QPoint& point) const override
    {
        // A hidden box answers 0 for every point.
        return hidden() ? 0 : box()->cursorPositionAt(box()->mapFromGlobal(point));
    }
    void replace(int start, int end, const QString& text) override
    {
        // As if typed over a selection: the box's validator (a limit) decides.
        box()->setSelection(start, end - start);
        box()->insert(text);
    }
};

class MemoBoxAccess : public BoxAccess
{
public:
    explicit MemoBoxAccess(QPlainTextEdit* box) : BoxAccess(box) {}

protected:
    QPlainTextEdit* box() const { return static_cast<QPlainTextEdit*>(widget()); }

    QString shownText() const override { return box()->toPlainText(); }
    bool readOnly() const override { return box()->isReadOnly(); }
    bool multiLine() const override { return true; }
    // The memo's alignment comes from its document's default text option.
    Qt::Alignment alignment() const override { return box()->document()->defaultTextOption().alignment(); }
    int caret() const override { return box()->textCursor().position(); }
    void moveCaret(int position) override
    {
        QTextCursor cursor = box()->textCursor();
        cursor.setPosition(position);
        box()->setTextCursor(cursor);
    }
    std::pair<int, int> selected() const override
    {
        const QTextCursor cursor = box()->textCursor();
        if (!cursor.hasSelection())
            return {-1, -1};
        return {cursor.selectionStart(), cursor.selectionEnd()};
    }
    void select(int start, int end) override
    {
        QTextCursor cursor = box()->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        box()->setTextCursor(cursor);
    }
    // Collects, block by block, the document position of each laid-out line's first character. A
    // block with no lines yet adds nothing; its start still comes from the paragraph breaks
    // TextBoundaries finds itself.
    QList<int> lineStarts() const override
    {
        QList<int> starts;
        for (QTextBlock block = box()->document()->firstBlock(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            for (int i = 0; layout && i < layout->lineCount(); ++i)
                starts.append(block.position() + layout->lineAt(i).textStart());
        }
        return starts;
    }
    QRect placeOf(int offset) const override
    {
        QTextCursor cursor(box()->document());
        cursor.setPosition(offset);
        // cursorRect gives the caret's place in viewport coordinates, hence the viewport mapping
        // below.
        const QRect caretPlace = box()->cursorRect(cursor);
        const QString text = shownText();
        const QFontMetrics metrics(box()->font());
        // A line break, or the end of the text, gets a zero-width rectangle at the caret's place.
        const bool character = offset < text.size() && text.at(offset) != QLatin1Char('\n');
        const QRect place(
            caretPlace.topLeft(),
            QSize(character ? metrics.horizontalAdvance(text.at(offset)) : 0, caretPlace.height()));
        return QRect(box()->viewport()->mapToGlobal(place.topLeft()), place.size());
    }
    int offsetAt(const QPoint& point) const override
    {
        // Maps the screen point into the viewport and takes the cursor position nearest to it
        // there.
        return box()->cursorForPosition(box()->viewport()->mapFromGlobal(point)).position();
    }
    void replace(int start, int end, const QString& text) override
    {
        // A box with a limit takes no more than fits, as from the keyboard.
        if (const auto* limited = dynamic_cast<const LimitedMemoBox*>(box());
            limited && limited->length() - (end - start) + text.size() > limited->maxLength())
            return;
        // A separate cursor on the document makes the edit, so the box's own cursor is never set
        // to this range.
        QTextCursor cursor(box()->document());
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.insertText(text);
    }
};

QAccessibleInterface* boxFactory(const QString&, QObject* object)
{
    // Adapts forObject to the factory signature; the class name is not used.
    return AccessibleTextBox::forObject(object);
}

} // namespace

namespace AccessibleTextBox {

void install()
{
    // The comma expression installs the factory on the first call and yields true for the static,
    // so later calls do nothing.
    static const bool installed = (QAccessible::installFactory(boxFactory), true);
    (void)installed;
}

QAccessibleInterface* forObject(QObject* object)
{
    // qobject_cast matches subclasses as well; any other object gets nullptr and is left to other
    // factories.
    if (auto* line = qobject_cast<QLineEdit*>(object))
        return new LineBoxAccess(line);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(object))
        return new MemoBoxAccess(memo);
    return nullptr;
}

} // namespace AccessibleTextBox
