/*
 * Checks the button pictures and chalk pictures drawn by resources. Every listed name must give an
 * icon rendered at 20 by 20 pixels at ratio 1 and 40 by 40 at ratio 2, with enough opaque pixels,
 * and no two pictures may have the same bytes. A disabled icon must be grey, and an unknown or
 * empty name gives a null icon. Chalk pictures must show their colour exactly and edge it with
 * pixels lighter than the board.
 */
#include "resources/button_pictures.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace resources;

namespace {

// Counts pixels with alpha above 64, so faint antialiasing does not count as drawn.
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
            // More than a fortieth of the pixels must be opaque: over 10 of 400 at ratio 1, over
            // 40 of 1600 at ratio 2.
            EXPECT_GT(opaque_pixels(pm.toImage()), c.pixels.width() * c.pixels.height() / 40) << c.ratio;
        }
        distinct.insert(name);
        const QImage img = icon.pixmap(button_picture_size, 1.0).toImage();
        // The hash of the ratio-1 bytes stands for the picture; two equal pictures would collapse
        // to one entry and fail the count below.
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
            // Each disabled pixel must have equal red, green and blue and be no more opaque than
            // the normal pixel.
            EXPECT_TRUE(qRed(d) == qGreen(d) && qGreen(d) == qBlue(d)) << x << "," << y;
            EXPECT_LE(qAlpha(d), qAlpha(n));
            // Requiring colour in the normal picture keeps the grey check from passing on a
            // picture that was grey all along.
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
        // At 16 by 16 pixels, more than 8 pixels must carry exactly the chalk colour, so it is not
        // blended away.
        const QImage img = chalk_picture(c.colour).pixmap(QSize(16, 16), 1.0).toImage();
        int exact = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                exact += img.pixel(x, y) == c.colour.rgba();
        EXPECT_GT(exact, 8) << c.colour.name().toStdString();
    }
}

TEST(ButtonPictures, ChalkColoursShowOnTheBoardHoweverDark)
{
    // Each colour of the chalk panel lies on the board, edged by chalk dust
    // so that black, blue, red and green stand out from the dark board: most
    // pixels beside the colour are clearly lighter than the board.
    const auto luma = [](QRgb c) { return (qRed(c) * 2126 + qGreen(c) * 7152 + qBlue(c) * 722) / 10000; };
    const QRgb board = chalk_board.rgba();
    for (const QColor colour : {QColor(0, 0, 0), QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 128, 0),
                                QColor(255, 128, 0), QColor(0, 255, 0)}) {
        SCOPED_TRACE(colour.name().toStdString());
        // As the chalk panel shows them, at one and two pixels a unit.
        for (const qreal ratio : {1.0, 2.0}) {
            const QImage img = chalk_picture(colour).pixmap(QSize(16, 16), ratio).toImage();
            // True when the pixel or one of its eight neighbours that lies inside the image has
            // exactly the chalk colour.
            const auto beside_colour = [&](int x, int y) {
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (img.valid(x + dx, y + dy) && img.pixel(x + dx, y + dy) == colour.rgba())
                            return true;
                return false;
            };
            int boards = 0, chalk = 0, edge = 0, lighter = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QRgb c = img.pixel(x, y);
                    boards += c == board;
                    if (c == colour.rgba()) {
                        ++chalk;
                    } else if (beside_colour(x, y)) {
                        ++edge;
                        // An edge pixel counts as lighter when its luma exceeds the board's by
                        // more than 30.
                        lighter += luma(c) > luma(board) + 30;
                    }
                }
            // In a pixmap of whatever size is produced, more than a sixth must be board, more than
            // a tenth exact chalk, and more than half of the edge pixels lighter.
            EXPECT_GT(boards, img.width() * img.height() / 6) << ratio;
            EXPECT_GT(chalk, img.width() * img.height() / 10) << ratio;
            EXPECT_GT(lighter, edge / 2) << ratio;
        }
    }
}
