/*
 * Checks what accessibility clients read from each kind of text box through Qt's text interfaces
 * after AccessibleTextBox::install has run. Each BoxCase builds one box into the fixture's window,
 * and SetUp shows it, waits for it to be exposed and fetches its interfaces before any test asks.
 * Boundary queries at every offset must return a slice of the box's own text with sane bounds.
 * Attributes must cover the whole text as one run. Role, state and caret geometry must fit the
 * read-only flag. A last test edits through the editable interface and expects each box's own
 * limits to hold.
 */
#include "core/ui/AccessibleTextBox.h"

#include "core/ui/LimitedLineBox.h"
#include "core/ui/LimitedMemoBox.h"
#include "core/ui/ReadOnlyBox.h"
#include "support/HangGuard.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

// Every kind of box as accessibility clients (screen readers, magnifiers)
// read it through the text interface.
namespace {

const QString Title = QStringLiteral("丽江古城阳光客栈让您住得舒心又省钱");
const QString Article = QStringLiteral(
    "丽江阳光客栈位于古城中心，出门就是四方街，步行三分钟可到木府。客栈有标准间和家庭房，房间干净明亮！"
    "Wi-Fi 免费，Tian88@163.com 可以预订。欢迎您来住？\n第二段：冬天有电热毯。\n");

// kind names the case in failure messages and in the generated test name; make builds the box
// under the given parent; text is what the box should report; readOnly is the expected accessible
// state.
struct BoxCase
{
    const char* kind;
    std::function<QWidget*(QWidget*)> make;
    QString text;
    bool readOnly;
};

// Builds single-line boxes, filled with setText; text and flag are captured by value because the
// builder outlives the call that made it.
template <class Box> std::function<QWidget*(QWidget*)> line(const QString& text, bool readOnly = false)
{
    return [text, readOnly](QWidget* parent) {
        auto* box = new Box(parent);
        box->setText(text);
        box->setReadOnly(readOnly);
        return box;
    };
}

// Same for multi-line boxes, which are filled with setPlainText instead.
template <class Box> std::function<QWidget*(QWidget*)> memo(const QString& text, bool readOnly = false)
{
    return [text, readOnly](QWidget* parent) {
        auto* box = new Box(parent);
        box->setPlainText(text);
        box->setReadOnly(readOnly);
        return box;
    };
}

// The whole suite runs once per entry; the empty box makes every offset from -2 to 0 answer within
// an empty text.
const BoxCase Cases[] = {
    {"read-only line (a title)", line<ReadOnlyLine>(Title, true), Title, true},
    {"read-only memo (an article)", memo<ReadOnlyMemo>(Article, true), Article, true},
    {"line box", line<TextBox>(QStringLiteral("Tian88@163.com 你好. Next one!")),
     QStringLiteral("Tian88@163.com 你好. Next one!"), false},
    {"line box with a limit", line<LimitedLineBox>(QStringLiteral("欢迎入住。")),
     QStringLiteral("欢迎入住。"), false},
    {"memo box with a limit", memo<LimitedMemoBox>(Article), Article, false},
    {"empty line box", line<TextBox>(QString()), QString(), false},
};

const QAccessible::TextBoundaryType Boundaries[] = {
    QAccessible::CharBoundary, QAccessible::WordBoundary,      QAccessible::SentenceBoundary,
    QAccessible::LineBoundary, QAccessible::ParagraphBoundary, QAccessible::NoBoundary,
};

class AccessibleTextBoxTest : public ::testing::TestWithParam<BoxCase>
{
protected:
    // install runs before any interface is queried for the box.
    void SetUp() override
    {
        AccessibleTextBox::install();
        window.resize(400, 300);
        box = GetParam().make(&window);
        // Narrow enough that the article wraps into several lines.
        box->setGeometry(10, 10, 160, 200);
        window.show();
        // Exposure first, so characterRect and offsetAtPoint work on shown geometry.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The interface belongs to Qt's accessibility cache, so the fixture never deletes it.
        iface = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(iface, nullptr);
        text = iface->textInterface();
        ASSERT_NE(text, nullptr);
    }

    QWidget window;
    QWidget* box = nullptr;
    QAccessibleInterface* iface = nullptr;
    QAccessibleTextInterface* text = nullptr;
};

} // namespace

TEST_P(AccessibleTextBoxTest, EveryBoundaryAtEveryOffsetIsAnsweredWithinTheText)
{
    const QString& full = GetParam().text;
    const int length = static_cast<int>(full.size());
    ASSERT_EQ(text->characterCount(), length);
    ASSERT_EQ(text->text(0, length), full);
    // Should a question never return, the run fails naming it.
    HangGuard guard;
    using Ask = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;
    const std::pair<const char*, Ask> questions[] = {
        {"before", &QAccessibleTextInterface::textBeforeOffset},
        {"at", &QAccessibleTextInterface::textAtOffset},
        {"after", &QAccessibleTextInterface::textAfterOffset},
    };
    for (const QAccessible::TextBoundaryType boundary : Boundaries) {
        // -2 is the caret, -1 the end of the text.
        for (int offset = -2; offset <= length; ++offset) {
            for (const auto& [name, ask] : questions) {
                const std::string what = std::string(GetParam().kind) + ": " + name + " offset " +
                                         std::to_string(offset) + " boundary " + std::to_string(boundary);
                // Records the question before it is asked, so a hang is reported with its name.
                guard.asking(what);
                // -9 lies outside every valid range, so an answer that never writes start fails
                // the first bound check.
                int start = -9;
                int end = -9;
                const QString answer = (text->*ask)(offset, boundary, &start, &end);
                ASSERT_LE(0, start) << what;
                ASSERT_LE(start, end) << what;
                ASSERT_LE(end, length) << what;
                ASSERT_EQ(answer, full.mid(start, end - start)) << what;
                // Only "at" on a real character must span that character; before, after and the -2
                // and -1 offsets need only stay within the text.
                if (std::string(name) == "at" && offset >= 0 && offset < length) {
                    EXPECT_LE(start, offset) << what;
                    EXPECT_LT(offset, end) << what;
                }
            }
        }
    }
}

TEST_P(AccessibleTextBoxTest, TheWholeTextIsOneRunOfAttributes)
{
    // Offsets run through length itself, the position just past the last character.
    const int length = static_cast<int>(GetParam().text.size());
    for (int offset = 0; offset <= length; ++offset) {
        int start = -9;
        int end = -9;
        const QString attributes = text->attributes(offset, &start, &end);
        EXPECT_EQ(start, 0) << offset;
        EXPECT_EQ(end, length) << offset;
        // The bridges read "name:value;" pairs and take an empty value badly.
        const QStringList pairs = attributes.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        ASSERT_FALSE(pairs.isEmpty());
        for (const QString& pair : pairs) {
            // Empty parts are skipped, so "size:12pt" gives two parts while "color:" gives one and
            // fails.
            const QStringList parts = pair.split(QLatin1Char(':'), Qt::SkipEmptyParts);
            EXPECT_EQ(parts.size(), 2) << pair.toStdString();
        }
    }
}

TEST_P(AccessibleTextBoxTest, ABoxSaysWhetherItCanBeTypedIn)
{
    // Read-only boxes keep the EditableText role; only the readOnly and editable flags and the
    // editable interface tell the two apart.
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    EXPECT_EQ(iface->state().readOnly, GetParam().readOnly);
    EXPECT_EQ(iface->state().editable, !GetParam().readOnly);
    EXPECT_EQ(iface->text(QAccessible::Value), GetParam().text);
    EXPECT_EQ(iface->editableTextInterface() == nullptr, GetParam().readOnly);
    // The character at the caret (the one the box shows, however it
    // scrolls) lies in the box, on the screen, and is found there.
    const int length = static_cast<int>(GetParam().text.size());
    // An empty box has no character to place, so the geometry check is skipped.
    if (length > 0) {
        // The caret may sit just past the last character; in a five-character text a caret at 5 is
        // checked at offset 4.
        const int offset = std::min(text->cursorPosition(), length - 1);
        const QRect place = text->characterRect(offset);
        const QRect shown(box->mapToGlobal(QPoint(0, 0)), box->size());
        EXPECT_TRUE(shown.contains(place.center()))
            << place.x() << "," << place.y() << " in " << shown.x() << "," << shown.y();
        EXPECT_GT(place.width(), 0);
        const int found = text->offsetAtPoint(place.center());
        // The rect's centre may round onto either side of the character's trailing edge, so the
        // next offset is accepted too.
        EXPECT_TRUE(found == offset || found == offset + 1) << found << " for " << offset;
    }
}

// Test names allow only letters, digits and underscores, so "line box" becomes "line_box".
INSTANTIATE_TEST_SUITE_P(Boxes, AccessibleTextBoxTest, ::testing::ValuesIn(Cases), [](const auto& test) {
    std::string name = test.param.kind;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

TEST(AccessibleTextBox, ClientsTypeThroughTheBoxsOwnLimits)
{
    AccessibleTextBox::install();
    QWidget window;
    auto* box = new LimitedLineBox(&window);
    box->setLimit(6);
    box->setText(QStringLiteral("欢迎"));
    window.show();
    QAccessibleEditableTextInterface* edit =
        QAccessible::queryAccessibleInterface(box)->editableTextInterface();
    ASSERT_NE(edit, nullptr);
    // Four characters fit a limit of 6; the next insert would reach eight and is refused whole
    // rather than cut to fit.
    edit->insertText(2, QStringLiteral("入住"));
    EXPECT_EQ(box->text(), QStringLiteral("欢迎入住"));
    // Past the limit: refused whole, as from the keyboard.
    edit->insertText(4, QStringLiteral("丽江古城"));
    EXPECT_EQ(box->text(), QStringLiteral("欢迎入住"));
    // Replacing two characters with two keeps the length at four.
    edit->replaceText(0, 2, QStringLiteral("您好"));
    EXPECT_EQ(box->text(), QStringLiteral("您好入住"));
    edit->deleteText(2, 4);
    EXPECT_EQ(box->text(), QStringLiteral("您好"));

    auto* memo = new LimitedMemoBox(&window);
    memo->setMaxLength(5);
    memo->setPlainText(QStringLiteral("一二三"));
    QAccessibleEditableTextInterface* memoEdit =
        QAccessible::queryAccessibleInterface(memo)->editableTextInterface();
    ASSERT_NE(memoEdit, nullptr);
    // Six characters exceed 5 and are refused; exactly five are accepted, so the limit is
    // inclusive.
    memoEdit->insertText(3, QStringLiteral("四五六"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("一二三"));
    memoEdit->insertText(3, QStringLiteral("四五"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("一二三四五"));
}
