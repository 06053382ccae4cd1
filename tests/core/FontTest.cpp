#include "core/ui/ControlStyle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <cstdlib>
#include <gtest/gtest.h>

// Runs twice: at one device pixel per window pixel, and on a desktop scaled
// to 150 % (QT_SCALE_FACTOR set by the test's environment).

namespace {

// What the windows draw: a title hint, a count line with digits, tag names.
const char* const kTexts[] = {
    "空白，请添加标题，选择标题造句。",
    "已搜藏30个网址，剩余70个",
    "示列：丽江阳光客栈 添加-100",
};

// 9 pt and 10 pt at 96 dpi, and 15 pixels.
const int kPixels[] = {12, 13, 15};

// The title red, the article blue, the editors' dark blue, the list's dark red.
const QRgb kColors[] = {qRgb(0xC0, 0x00, 0x00), qRgb(0x00, 0x00, 0xFF), qRgb(0x00, 0x00, 0x80),
                        qRgb(0x80, 0x00, 0x00)};

// The darkest pixel: where a stroke covers a whole pixel it is the text colour.
QRgb darkest(const QImage& image)
{
    QRgb best = qRgb(0xFF, 0xFF, 0xFF);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) + qGreen(c) + qBlue(c) < qRed(best) + qGreen(best) + qBlue(best))
                best = c;
        }
    return best;
}

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 0x10 && std::abs(qGreen(a) - qGreen(b)) <= 0x10 &&
           std::abs(qBlue(a) - qBlue(b)) <= 0x10;
}

QString hex(QRgb c)
{
    return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

// Every text at every size and colour in a one-line box as the windows set
// it up, on white: the darkest pixel is the text colour.
void expectSolid(const QString& family)
{
    for (const int pixels : kPixels) {
        const QFont font = ControlStyle::font(family, pixels * 72.0 / 96.0);
        ASSERT_EQ(font.pixelSize(), pixels);
        const QFontInfo info(font);
        for (const char* text : kTexts) {
            const QString line = QString::fromUtf8(text);
            // Every character, the digits too, comes from the face itself, not
            // patched in from another beside it.
            for (const QChar c : line)
                EXPECT_TRUE(QFontMetrics(font).inFont(c))
                    << qPrintable(family) << " (" << qPrintable(info.family()) << ") lacks "
                    << qPrintable(QString(c));
            for (const QRgb color : kColors) {
                QLineEdit box;
                ControlStyle::plainBox(&box, font, QColor(color), Qt::white);
                box.setText(line);
                box.resize(QFontMetrics(font).horizontalAdvance(line) + 8, pixels + 6);
                const QRgb got = darkest(box.grab().toImage());
                EXPECT_TRUE(near(got, color))
                    << qPrintable(family) << " (" << qPrintable(info.family()) << ") " << pixels << " px, "
                    << qPrintable(hex(color)) << ": darkest " << qPrintable(hex(got)) << " in \"" << text
                    << "\"";
            }
        }
    }
}

class Fonts : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ControlStyle::installFontSubstitutes(); }
};

} // namespace

TEST_F(Fonts, TheWindowsFacesDrawChineseInFullColour)
{
    for (const char* family : {"宋体", "黑体", "SimSun", "SimHei"}) {
        SCOPED_TRACE(family);
        expectSolid(QString::fromUtf8(family));
    }
}

TEST_F(Fonts, EveryInstalledFallbackDrawsInFullColourToo)
{
    QStringList faces = QFont::substitutes(QStringLiteral("宋体"));
    for (const QString& face : QFont::substitutes(QStringLiteral("黑体")))
        if (!faces.contains(face))
            faces.append(face);
    for (const QString& face : faces) {
        if (!QFontDatabase::hasFamily(face))
            continue;
        SCOPED_TRACE(qPrintable(face));
        expectSolid(face);
    }
}

TEST_F(Fonts, SongIsTheBitmapFaceOnlyWhereNothingIsScaled)
{
    const QFontInfo song(ControlStyle::font(QStringLiteral("宋体"), 9));
    if (qApp->devicePixelRatio() > 1.0) {
        // A bitmap face would keep its own pixel size inside places made for
        // larger glyphs.
        EXPECT_TRUE(QFontDatabase::isSmoothlyScalable(song.family())) << qPrintable(song.family());
    } else {
        EXPECT_EQ(song.family(), QStringLiteral("WenQuanYi Bitmap Song"));
    }
    // The Latin names are the same faces.
    EXPECT_EQ(QFontInfo(ControlStyle::font(QStringLiteral("SimSun"), 9)).family(), song.family());
    EXPECT_EQ(QFontInfo(ControlStyle::font(QStringLiteral("SimHei"), 9)).family(),
              QFontInfo(ControlStyle::font(QStringLiteral("黑体"), 9)).family());
}
