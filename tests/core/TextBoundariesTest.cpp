#include "core/TextBoundaries.h"

#include <gtest/gtest.h>

namespace {

using Unit = TextBoundaries::Unit;
using Range = TextBoundaries::Range;

const Unit Units[] = {Unit::Character, Unit::Word, Unit::Sentence, Unit::Line, Unit::Paragraph, Unit::Whole};

std::string show(const QString& text, Range r)
{
    return QStringLiteral("[%1,%2) '%3'")
        .arg(r.start)
        .arg(r.end)
        .arg(text.mid(r.start, r.end - r.start))
        .toStdString();
}

} // namespace

TEST(TextBoundaries, AnswersAtTheEndsAndAroundThem)
{
    const QString title = QStringLiteral("欢迎入住丽江阳光客栈。温馨舒适，干净实惠！");
    const QString mail = QStringLiteral("Tian88@163.com");
    const QString lines = QStringLiteral("第一行\n第二行\n");
    const QString pair = QStringLiteral("a\U0001F600b"); // a surrogate pair between two letters
    const struct
    {
        const char* what;
        QString text;
        int offset;
        Unit unit;
        Range before, at, after;
    } cases[] = {
        // Past the last character there is none; the one before is the last.
        {"char at end", title, 21, Unit::Character, {20, 21}, {21, 21}, {21, 21}},
        {"char at start", title, 0, Unit::Character, {0, 0}, {0, 1}, {1, 2}},
        // The sentence at the end is the last sentence (a question Qt's own answer never returned from).
        {"sentence at end", title, 21, Unit::Sentence, {0, 11}, {11, 21}, {21, 21}},
        {"sentence at start", title, 0, Unit::Sentence, {0, 0}, {0, 11}, {11, 21}},
        // A word carries what follows it up to the next word.
        {"word at end of an address", mail, 14, Unit::Word, {7, 11}, {11, 14}, {14, 14}},
        {"word at start of an address", mail, 0, Unit::Word, {0, 0}, {0, 7}, {7, 11}},
        // A line carries its line break; after a final break the last line is empty.
        {"line at end after a break", lines, 8, Unit::Line, {4, 8}, {8, 8}, {8, 8}},
        {"line in the middle", lines, 5, Unit::Line, {0, 4}, {4, 8}, {8, 8}},
        {"paragraph at start", lines, 0, Unit::Paragraph, {0, 0}, {0, 4}, {4, 8}},
        {"whole text anywhere", title, 7, Unit::Whole, {0, 0}, {0, 21}, {21, 21}},
        // A character is a whole surrogate pair, from either half.
        {"pair from its first half", pair, 1, Unit::Character, {0, 1}, {1, 3}, {3, 4}},
        {"pair from its second half", pair, 2, Unit::Character, {0, 1}, {1, 3}, {3, 4}},
        // Offsets outside the text are taken as its nearest end.
        {"offset past the end", title, 99, Unit::Character, {20, 21}, {21, 21}, {21, 21}},
        {"offset before the start",
         title,
         -5,
         Unit::Word,
         {0, 0},
         TextBoundaries(title).at(0, Unit::Word),
         TextBoundaries(title).after(0, Unit::Word)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TextBoundaries b(c.text);
        EXPECT_EQ(b.before(c.offset, c.unit), c.before) << show(c.text, b.before(c.offset, c.unit));
        EXPECT_EQ(b.at(c.offset, c.unit), c.at) << show(c.text, b.at(c.offset, c.unit));
        EXPECT_EQ(b.after(c.offset, c.unit), c.after) << show(c.text, b.after(c.offset, c.unit));
    }
}

TEST(TextBoundaries, ABoxsOwnLinesSplitItsParagraphs)
{
    // A box that wraps a paragraph after 4 characters, then shows a second paragraph.
    const QString text = QStringLiteral("一二三四五六\n七八");
    const TextBoundaries b(text, {0, 4, 7});
    EXPECT_EQ(b.at(2, Unit::Line), (Range{0, 4}));
    EXPECT_EQ(b.at(5, Unit::Line), (Range{4, 7}));
    EXPECT_EQ(b.after(2, Unit::Line), (Range{4, 7}));
    EXPECT_EQ(b.at(8, Unit::Line), (Range{7, 9}));
    EXPECT_EQ(b.at(9, Unit::Line), (Range{7, 9}));
    // Paragraphs ignore the wrapping.
    EXPECT_EQ(b.at(5, Unit::Paragraph), (Range{0, 7}));
    // Line starts outside the text or out of order change nothing.
    EXPECT_EQ(TextBoundaries(text, {99, 4, -3, 4, 0}).at(5, Unit::Line), (Range{4, 7}));
}

TEST(TextBoundaries, EveryUnitTilesTheTextFromEveryOffset)
{
    const QString texts[] = {
        QString(),
        QStringLiteral("欢迎入住丽江阳光客栈，温馨舒适。"),
        QStringLiteral("Tian88@163.com"),
        QStringLiteral("  spaces  before and after  "),
        QStringLiteral("Hello world. Next one! And a question? Yes."),
        QStringLiteral("第一段。\n\n第三段，有两句。第二句\n"),
        QStringLiteral("。，！？、…"),
        QStringLiteral("a\U0001F600\U0001F600b\r\nc"),
    };
    for (const QString& text : texts) {
        const TextBoundaries b(text, {0, 3, 9});
        const int length = static_cast<int>(text.size());
        for (const Unit unit : Units) {
            SCOPED_TRACE(text.toStdString() + " unit " + std::to_string(static_cast<int>(unit)));
            // Walking unit after unit from the start covers the text exactly once.
            int covered = 0;
            for (Range r = b.at(0, unit); r.end > r.start; r = b.after(r.start, unit)) {
                ASSERT_EQ(r.start, covered);
                covered = r.end;
                ASSERT_LE(covered, length);
            }
            EXPECT_EQ(covered, length);
            for (int offset = 0; offset <= length; ++offset) {
                const Range at = b.at(offset, unit);
                const Range before = b.before(offset, unit);
                const Range after = b.after(offset, unit);
                for (const Range& r : {at, before, after}) {
                    ASSERT_LE(0, r.start);
                    ASSERT_LE(r.start, r.end);
                    ASSERT_LE(r.end, length);
                }
                // The unit at an offset holds it; the ones before and after touch it.
                if (offset < length) {
                    EXPECT_LE(at.start, offset);
                    EXPECT_LT(offset, at.end);
                }
                if (before.end > before.start) {
                    EXPECT_EQ(before.end, at.start);
                }
                if (after.end > after.start) {
                    EXPECT_EQ(after.start, at.end);
                }
            }
        }
    }
}
