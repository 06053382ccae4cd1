/*
 * Checks that pressing a HotButton's hot widget first commits whatever an input method is still
 * composing into the focused box, and only then runs onRun. Each case types "ab", then leaves a
 * composition open, committed, given up or absent, and presses the button. The text onRun saw and
 * the text left in the box must both equal the expected result, for a one-line and a several-line
 * box.
 */
#include "core/ui/HotButton.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Sends an input method event with the given preedit and commit text synchronously; an empty
// preedit with no commit ends a composition without adding anything.
void send(QWidget* box, const QString& preedit, const QString& commit = QString())
{
    QInputMethodEvent e(preedit, {});
    e.setCommitString(commit);
    QApplication::sendEvent(box, &e);
}

} // namespace

TEST(OpenComposition, APictureButtonPutsWhatIsBeingComposedIntoTheBoxBeforeItRuns)
{
    struct Case
    {
        const char* what;
        std::function<void(QWidget*)> typing;
        QString seen; // the box's text when the button runs
    } const cases[] = {
        {"composition open", [](QWidget* b) { send(b, QStringLiteral("ni hao")); },
         QStringLiteral("ab") + QStringLiteral("ni hao")},
        {"composition committed already",
         [](QWidget* b) {
             send(b, QStringLiteral("ni hao"));
             send(b, QString(), QStringLiteral("你好"));
         },
         QStringLiteral("ab你好")},
        {"composition given up",
         [](QWidget* b) {
             send(b, QStringLiteral("ni"));
             send(b, QString());
         },
         QStringLiteral("ab")},
        {"nothing composed", [](QWidget*) {}, QStringLiteral("ab")},
    };
    for (const bool several : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (several ? ", several-line box" : ", one-line box"));
            QWidget window;
            window.resize(200, 100);
            HotButton button(&window, QStringLiteral("hot"), QStringLiteral("lit"));
            // The button sits to the right of the box, which ends at x 140, so the press never
            // lands in the box.
            button.place(QRect(150, 10, 20, 20), [] { return QPixmap(); });
            QWidget* box = several ? static_cast<QWidget*>(new QPlainTextEdit(&window))
                                   : static_cast<QWidget*>(new QLineEdit(&window));
            const auto text = [&] {
                return several ? static_cast<QPlainTextEdit*>(box)->toPlainText()
                               : static_cast<QLineEdit*>(box)->text();
            };
            QString seen;
            button.onRun = [&] { seen = text(); };
            box->setGeometry(0, 0, 140, 40);
            window.show();
            // Focus and key clicks only reach the box once the window is active.
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            box->setFocus();
            QTest::keyClicks(box, QStringLiteral("ab"));
            c.typing(box);
            QTest::mousePress(button.hot(), Qt::LeftButton, {}, QPoint(3, 3));
            EXPECT_EQ(seen, c.seen);
            EXPECT_EQ(text(), c.seen);
        }
    }
}
