#include "accounts/AccountWindow.h"
#include "article/ArticleEditor.h"
#include "assist/InfoAssistant.h"
#include "clippings/ClippingsWindow.h"
#include "core/ui/ControlStyle.h"
#include "links/LinkWindow.h"
#include "main/MainWindow.h"
#include "search/SearchWindow.h"
#include "support/FakeDesktop.h"
#include "support/TempDataDir.h"
#include "title/TitleEditor.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>

// Every one-line box and every label showing a value, in every window, with
// the windows' own faces and sizes ("宋体" and "黑体" as the program maps
// them): a line of text keeps the descenders of g, j, p, q and y whole.
// Runs unscaled and at 150 % (the scaled run maps the faces differently).

namespace {

// How far a pixel is from the colour the image has where nothing is drawn
// (its top right corner), 0 to 1.
struct Ink
{
    explicit Ink(const QImage& picture)
        : image(picture.convertToFormat(QImage::Format_ARGB32)), ground(image.pixel(image.width() - 1, 0))
    {}
    double at(int x, int y) const
    {
        const QRgb c = image.pixel(x, y);
        return (std::abs(qRed(c) - qRed(ground)) + std::abs(qGreen(c) - qGreen(ground)) +
                std::abs(qBlue(c) - qBlue(ground)) + std::abs(qAlpha(c) - qAlpha(ground))) /
               (4.0 * 255);
    }
    // The rows with a pixel clearly drawn.
    std::set<int> rows() const
    {
        std::set<int> inked;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (at(x, y) > 0.16) {
                    inked.insert(y);
                    break;
                }
        return inked;
    }
    // All the ink there is.
    double total() const
    {
        double sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += at(x, y);
        return sum;
    }
    QImage image;
    QRgb ground;
};

// A line of letters that reach below it, and one of letters that do not.
const QString Tails = QStringLiteral("gjpqy");
const QString Plain = QStringLiteral("xxxxx");

// What the control shows of the descenders: how many rows below the foot of
// letters without any, and all the ink of the letters with them.
struct Descenders
{
    int rows;
    double ink;
};

template <class Control> Descenders descenders(Control* control)
{
    // No text cursor in the picture.
    control->clearFocus();
    const QString before = control->text();
    control->setText(Plain);
    const std::set<int> plain = Ink(control->grab().toImage()).rows();
    control->setText(Tails);
    const Ink tails(control->grab().toImage());
    control->setText(before);
    const int foot = plain.empty() ? 0 : *plain.rbegin();
    const std::set<int> inked = tails.rows();
    return {static_cast<int>(std::count_if(inked.begin(), inked.end(), [foot](int y) { return y > foot; })),
            tails.total()};
}

// The same in a copy of the control tall enough for any line, laid out as Qt
// does by itself (in the same window, so drawn at the same scale).
template <class Control> Descenders wholeDescenders(const Control* control)
{
    Control tall(control->window());
    tall.hide();
    tall.setFont(control->font());
    tall.setPalette(control->palette());
    tall.setAutoFillBackground(true);
    if constexpr (std::is_same_v<Control, QLineEdit>)
        tall.setFrame(false);
    tall.resize(control->width(), 4 * QFontMetrics(control->font()).height());
    return descenders(&tall);
}

// On an unscaled screen every row of the descenders shows; on a scaled one,
// where a line may sit between device pixels, all their ink does.
template <class Control> void expectWhole(Control* control, const QString& where)
{
    const Descenders shown = descenders(control);
    const Descenders whole = wholeDescenders(control);
    const QString trace = QStringLiteral("%1 %2 px, %3")
                              .arg(where)
                              .arg(control->height())
                              .arg(QFontInfo(control->font()).family());
    if (control->devicePixelRatio() == 1.0) {
        EXPECT_EQ(shown.rows, whole.rows) << qPrintable(trace);
    }
    EXPECT_GE(shown.ink, 0.97 * whole.ink) << qPrintable(trace);
}

class OneLineText : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ControlStyle::installFontSubstitutes(); }
    void SetUp() override
    {
        MainWindow::StartOptions options;
        options.dataDir = dir.path();
        options.isOnlyCopy = [] { return true; };
        options.endProgram = [] {};
        main = new MainWindow(options);
        main->TimKs->setEnabled(false);
        for (int i = 0; i < 11; ++i)
            main->startupTick();
    }
    void TearDown() override
    {
        while (!QApplication::topLevelWidgets().isEmpty())
            delete QApplication::topLevelWidgets().constFirst();
    }

    // Every one-line box and value label the window shows.
    void expectWholeDescenders(QWidget* window)
    {
        window->show();
        if (window->isWindow()) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        int checked = 0;
        for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
            if (!box->isVisibleTo(window))
                continue;
            ++checked;
            expectWhole(box, window->objectName() + QLatin1Char(' ') + box->objectName());
        }
        // Labels that show a value: a row's keyword, name or label, a tag's name or test title.
        static const QRegularExpression values(QStringLiteral("^(LB[0-9]+|Lian[0-9]+|LBq|LBTxs)$"));
        for (QLabel* label : window->findChildren<QLabel*>(values)) {
            if (!label->isVisibleTo(window))
                continue;
            ++checked;
            expectWhole(label, window->objectName() + QLatin1Char(' ') + label->objectName());
        }
        EXPECT_GT(checked, 0) << qPrintable(window->objectName());
    }

    TempDataDir dir;
    FakeDesktop desktop;
    MainWindow* main = nullptr;
};

} // namespace

TEST_F(OneLineText, DescendersShowWholeInEveryWindow)
{
    expectWholeDescenders(main);
    for (QWidget* window : std::initializer_list<QWidget*>{
             main->infoAssistant(), main->linkWindow(), main->searchWindow(), main->accountWindow(),
             main->clippingsWindow(), main->titleEditor(), main->articleEditor()}) {
        SCOPED_TRACE(window->objectName().toStdString());
        expectWholeDescenders(window);
        window->hide();
    }
    // The edit panels' boxes.
    main->linkWindow()->show();
    QTest::mousePress(main->linkWindow()->list().An1(3), Qt::LeftButton, {}, QPoint(3, 3));
    expectWholeDescenders(main->linkWindow()->PicEdit);
    main->accountWindow()->show();
    QTest::mousePress(main->accountWindow()->list().An1(3), Qt::LeftButton, {}, QPoint(3, 3));
    expectWholeDescenders(main->accountWindow()->PicEdit);
    main->infoAssistant()->show();
    main->infoAssistant()->commandPressed(InfoAssistant::Edit);
    expectWholeDescenders(main->infoAssistant()->PicEdit);
}
