#include "resources/button_pictures.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace resources;

namespace {

int opaque_pixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 64;
    return n;
}

} // namespace

TEST(ButtonPictures, EveryPictureIsDrawnAtOneAndTwoPixelsAUnit)
{
    const std::vector<std::string> names = button_picture_names();
    ASSERT_FALSE(names.empty());
    std::set<std::string> distinct;
    std::set<qint64> looks;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const QIcon icon = button_picture(name);
        ASSERT_FALSE(icon.isNull());
        struct Case {
            qreal ratio;
            QSize pixels;
        };
        for (const Case c : {Case{1.0, QSize(20, 20)}, Case{2.0, QSize(40, 40)}}) {
            // Drawn at the device size itself, not scaled from another size.
            const QPixmap pm = icon.pixmap(button_picture_size, c.ratio);
            EXPECT_EQ(pm.size(), c.pixels) << c.ratio;
            EXPECT_EQ(pm.devicePixelRatio(), c.ratio);
            EXPECT_GT(opaque_pixels(pm.toImage()), c.pixels.width() * c.pixels.height() / 40) << c.ratio;
        }
        distinct.insert(name);
        const QImage img = icon.pixmap(button_picture_size, 1.0).toImage();
        looks.insert(qint64(qHashBits(img.constBits(), img.sizeInBytes())));
    }
    EXPECT_EQ(distinct.size(), names.size());
    EXPECT_EQ(looks.size(), names.size()); // no two pictures alike
}

TEST(ButtonPictures, DisabledPicturesAreGreyAndUnknownNamesHaveNone)
{
    const QIcon icon = button_picture("area");
    const QImage normal = icon.pixmap(button_picture_size, 1.0, QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(button_picture_size, 1.0, QIcon::Disabled).toImage();
    ASSERT_EQ(disabled.size(), normal.size());
    bool coloured = false;
    for (int y = 0; y < disabled.height(); ++y)
        for (int x = 0; x < disabled.width(); ++x) {
            const QRgb d = disabled.pixel(x, y), n = normal.pixel(x, y);
            EXPECT_TRUE(qRed(d) == qGreen(d) && qGreen(d) == qBlue(d)) << x << "," << y;
            EXPECT_LE(qAlpha(d), qAlpha(n));
            coloured = coloured || qRed(n) != qBlue(n);
        }
    EXPECT_TRUE(coloured);
    EXPECT_GT(opaque_pixels(disabled), 0);

    EXPECT_TRUE(button_picture("no such picture").isNull());
    EXPECT_TRUE(button_picture("").isNull());
}

TEST(ButtonPictures, ChalkStrokesTakeTheirColour)
{
    struct Case {
        QColor colour;
    };
    for (const Case c : {Case{QColor(255, 0, 0)}, Case{QColor(0, 128, 0)}, Case{QColor(0, 0, 255)}}) {
        const QImage img = chalk_picture(c.colour).pixmap(QSize(16, 16), 1.0).toImage();
        int exact = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                exact += img.pixel(x, y) == c.colour.rgba();
        EXPECT_GT(exact, 8) << c.colour.name().toStdString();
    }
}
