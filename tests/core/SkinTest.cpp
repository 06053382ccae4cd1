#include "core/ui/Skin.h"

#include "core/ui/ControlStyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// The pictures are checked on a desktop scaled to 150 %: the scale factor
// has to be in place before the application object exists.
const bool scaled = qputenv("QT_SCALE_FACTOR", "1.5");

constexpr qreal kRatio = 1.5;

struct Expected
{
    const char* name;
    int width;
    int height;
};

const Expected kPictures[] = {
    {"main", 426, 287},
    {"main_help", 303, 255},
    {"title_editor", 1000, 283},
    {"article_editor", 988, 686},
    {"article_test_panel", 318, 357},
    {"article_help", 299, 266},
    {"splash", 238, 200},
    {"splash_track", 238, 5},
    {"splash_bar", 238, 5},
    {"notice", 180, 66},
    {"ok", 23, 15},
    {"clippings", 192, 430},
    {"clippings_list", 173, 1417},
    {"clippings_help", 150, 105},
    {"clippings_editor", 318, 357},
    {"clippings_style_bar", 297, 20},
    {"clippings_tip", 109, 19},
    {"info", 413, 128},
    {"info_edit", 400, 105},
    {"info_help", 298, 129},
    {"info_lamp", 5, 34},
    {"links", 192, 430},
    {"links_list", 173, 1417},
    {"links_edit", 212, 94},
    {"links_help", 150, 130},
    {"search", 192, 430},
    {"search_list", 173, 1417},
    {"search_edit", 212, 76},
    {"search_help", 173, 85},
};

const QRgb kKey = qRgb(0xFF, 0x00, 0xFF);

bool isKey(QRgb c)
{
    return (c & 0xFFFFFF) == (kKey & 0xFFFFFF) && qAlpha(c) == 255;
}

// A pixel that is neither the key colour nor free of it: the pink fringe an
// antialiased edge leaves where it borders the key colour.
bool isFringe(QRgb c)
{
    return !isKey(c) && qRed(c) - qGreen(c) > 40 && qBlue(c) - qGreen(c) > 40;
}

// A picture drawn at exactly `ratio` screen pixels per window pixel.
QImage pictureAt(const QString& name, qreal ratio)
{
    QSvgRenderer renderer(QStringLiteral(":/skins/%1.svg").arg(name));
    const QSizeF size = QSizeF(renderer.defaultSize()) * ratio;
    QImage image(QSize(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))),
                 QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    renderer.render(&p, QRectF(QPointF(0, 0), size));
    p.end();
    return image;
}

QImage mainAt(qreal ratio)
{
    return pictureAt(QStringLiteral("main"), ratio);
}

// The pixel under window point (x, y) of a picture rendered at `ratio`.
QRgb at(const QImage& image, qreal ratio, double x, double y)
{
    return image.pixel(static_cast<int>(std::floor(x * ratio)), static_cast<int>(std::floor(y * ratio)));
}

class Skins : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ControlStyle::installFontSubstitutes(); }
};

} // namespace

TEST_F(Skins, EveryPictureLoadsAtItsOwnSizeAndTheScreensRatio)
{
    ASSERT_TRUE(scaled);
    ASSERT_DOUBLE_EQ(qApp->devicePixelRatio(), kRatio);
    for (const Expected& e : kPictures) {
        SCOPED_TRACE(e.name);
        const QString name = QString::fromLatin1(e.name);
        QSvgRenderer renderer(QStringLiteral(":/skins/%1.svg").arg(name));
        ASSERT_TRUE(renderer.isValid());
        EXPECT_EQ(renderer.defaultSize(), QSize(e.width, e.height));

        const QPixmap picture = Skin::picture(name);
        EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), kRatio);
        EXPECT_EQ(picture.size(), QSize(static_cast<int>(std::ceil(e.width * kRatio)),
                                        static_cast<int>(std::ceil(e.height * kRatio))));
        EXPECT_EQ(picture.deviceIndependentSize().toSize(), QSize(e.width, e.height));

        // A real picture, not the plain grey stand-in: more than one colour,
        // and nothing left transparent (in the whole screen pixels it covers).
        const QImage image = picture.toImage();
        const QRgb first = image.pixel(0, 0);
        bool varied = false;
        bool opaque = true;
        for (int y = 0; y < static_cast<int>(std::floor(e.height * kRatio)); ++y)
            for (int x = 0; x < static_cast<int>(std::floor(e.width * kRatio)); ++x) {
                varied = varied || image.pixel(x, y) != first;
                opaque = opaque && qAlpha(image.pixel(x, y)) == 255;
            }
        EXPECT_TRUE(varied);
        EXPECT_TRUE(opaque);
    }
}

TEST_F(Skins, MainPictureIsSeeThroughRightOfTheCommandColumnExceptTheTabs)
{
    const QImage scaledImage = Skin::picture(QStringLiteral("main")).toImage();
    const QImage plainImage = mainAt(1.0);
    for (const auto& [image, ratio] : {std::pair{scaledImage, kRatio}, std::pair{plainImage, 1.0}}) {
        SCOPED_TRACE(ratio);
        // Key colour right of the command column: above, between and below the tabs.
        EXPECT_TRUE(isKey(at(image, ratio, 416, 30)));
        EXPECT_TRUE(isKey(at(image, ratio, 416, 101.5)));
        EXPECT_TRUE(isKey(at(image, ratio, 416, 129)));
        EXPECT_TRUE(isKey(at(image, ratio, 416, 240)));
        EXPECT_TRUE(isKey(at(image, ratio, 425.5, 286)));
        // Not in the tabs (commands 8 to 11), where they stick out of the body.
        for (int top : {78, 105, 132, 159}) {
            EXPECT_FALSE(isKey(at(image, ratio, 418, top + 10.5))) << top;
            EXPECT_FALSE(isKey(at(image, ratio, 425.5, top + 1.5))) << top;
        }
        // Not in the body: result boxes, tag caption, command column, corners.
        EXPECT_FALSE(isKey(at(image, ratio, 150, 150)));
        EXPECT_FALSE(isKey(at(image, ratio, 150, 15)));
        EXPECT_FALSE(isKey(at(image, ratio, 350, 140)));
        EXPECT_FALSE(isKey(at(image, ratio, 0.5, 0.5)));
        EXPECT_FALSE(isKey(at(image, ratio, 405.5, 286)));
    }
}

TEST_F(Skins, SeeThroughPicturesHaveNoPinkFringeAtOneOrOneAndAHalfScreenPixels)
{
    // Every edge along the key colour lies on a whole screen pixel at both
    // ratios, so no pixel mixes the key colour with the body or a tab.
    struct Case
    {
        const char* name;
        QSize size;
        // The see-through screen pixels at a ratio, in `rows` whole rows.
        std::function<int(qreal ratio, int rows)> key;
    };
    const Case cases[] = {
        // Right of the body (x >= 406) less the four tabs.
        {"main",
         {426, 287},
         [](qreal ratio, int rows) {
             return static_cast<int>(std::lround(20 * ratio)) *
                    (rows - static_cast<int>(std::lround(88 * ratio)));
         }},
        // Right of the body (x >= 408) less the lamp's socket (18 to 56).
        {"info",
         {413, 128},
         [](qreal ratio, int rows) {
             const int columns =
                 static_cast<int>(std::floor(413 * ratio)) - static_cast<int>(std::lround(408 * ratio));
             return columns * (rows - static_cast<int>(std::lround(38 * ratio)));
         }},
    };
    for (const Case& c : cases) {
        for (const qreal ratio : {1.0, kRatio}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(ratio));
            const QImage image = pictureAt(QString::fromLatin1(c.name), ratio);
            // Whole screen pixels only: at 1.5 an odd size leaves half a pixel.
            const int rows = static_cast<int>(std::floor(c.size.height() * ratio));
            const int columns = static_cast<int>(std::floor(c.size.width() * ratio));
            int fringe = 0;
            int key = 0;
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < columns; ++x) {
                    fringe += isFringe(image.pixel(x, y)) ? 1 : 0;
                    key += isKey(image.pixel(x, y)) ? 1 : 0;
                }
            EXPECT_EQ(fringe, 0);
            EXPECT_EQ(key, c.key(ratio, rows));
        }
    }
}

TEST_F(Skins, HighlightIsBrighterAndLeavesTheKeyColourSeeThrough)
{
    const QPixmap face = Skin::picture(QStringLiteral("main"));
    // An area across the gap between the first two tabs: tab, key colour, tab.
    const QRect area(392, 90, 34, 20);
    const QImage lit = Skin::lit(face, area).toImage();
    ASSERT_EQ(lit.size(), QSize(51, 30));
    const QImage plain = face.toImage().copy(QRect(QPoint(588, 135), lit.size()));
    qint64 litSum = 0;
    qint64 plainSum = 0;
    int keyPixels = 0;
    for (int y = 0; y < lit.height(); ++y)
        for (int x = 0; x < lit.width(); ++x) {
            const QRgb before = plain.pixel(x, y);
            if (isKey(before)) {
                ++keyPixels;
                EXPECT_TRUE(isKey(lit.pixel(x, y))) << x << "," << y;
                continue;
            }
            litSum += qGray(lit.pixel(x, y));
            plainSum += qGray(before);
        }
    EXPECT_GT(keyPixels, 0);
    EXPECT_GT(litSum, plainSum);
}
