// What the window tells of the changes of its picture, and the picture as
// the screen shows it.
#include "platform/window.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// The first pixel where the shown picture differs from the window's, offset
// by its place in the shown one ("" when none).
std::string first_difference(const QImage& shown, const QImage& image, const QRect& part, QPoint at = {})
{
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            if (shown.pixel(x - part.left() + at.x(), y - part.top() + at.y()) !=
                (image.pixel(x, y) | 0xFF000000u))
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

// A picture of every colour in each row, some pixels written without alpha.
void draw_pattern(Window& w)
{
    Canvas& c = w.canvas();
    for (int y = 0; y < c.height(); y += 7) {
        c.pen = Pen{Colour((y * 2654435761u) & 0xFFFFFF), 1, psSolid, pmCopy};
        c.moveto(0, y);
        c.lineto(c.width(), c.height() - y);
    }
    QImage& image = w.image();
    for (int x = 0; x < image.width(); x += 5)
        reinterpret_cast<QRgb*>(image.scanLine(x % image.height()))[x] = 0x00123456u;
}

} // namespace

TEST(WindowPicture, ShownAsDrawnPixelForPixel)
{
    Window w;
    auto* bar = new QMenuBar;
    bar->addMenu("File");
    w.set_menu_bar(bar);
    w.set_client_size(230, 170);
    w.show();
    QApplication::processEvents();
    draw_pattern(w);
    w.flush();
    const QImage& image = static_cast<const Canvas&>(w.canvas()).image();
    const QRect all = image.rect();
    // The client area alone, a part of it away from the corner, and the
    // whole window with the client area under the menu bar.
    EXPECT_EQ(first_difference(w.client()->grab().toImage(), image, all), "");
    const QRect part(37, 21, 101, 77);
    EXPECT_EQ(first_difference(w.client()->grab(part).toImage(), image, part), "");
    const QImage window = w.grab().toImage();
    EXPECT_EQ(first_difference(window, image, all, w.client()->pos()), "");
    EXPECT_GT(w.client()->pos().y(), 0);
    // Rendered onto images: one with alpha, and one the rows cannot be
    // copied to.
    QImage with_alpha(all.size(), QImage::Format_ARGB32_Premultiplied);
    with_alpha.fill(Qt::transparent);
    w.client()->render(&with_alpha);
    EXPECT_EQ(first_difference(with_alpha, image, all), "");
    QImage narrow(all.size(), QImage::Format_RGB16);
    w.client()->render(&narrow);
    EXPECT_EQ(first_difference(narrow, image.convertToFormat(QImage::Format_RGB16), all), "");
}

TEST(WindowPicture, ChildControlsStayOverThePicture)
{
    Window w;
    w.set_client_size(200, 120);
    auto* label = new QLabel("Label", w.client());
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(0, 200, 0));
    label->setPalette(palette);
    label->setGeometry(20, 30, 60, 20);
    w.show();
    QApplication::processEvents();
    w.canvas().brush = Brush{clRed, bsSolid};
    w.canvas().fill_rect(0, 0, 200, 120);
    w.flush();
    const QImage shown = w.client()->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(22, 32)), QColor(0, 200, 0));
    EXPECT_EQ(QColor(shown.pixel(10, 10)), QColor(Qt::red));
}

// What a flush leaves in the screen's buffer is the picture, also where only
// a few scattered pixels were drawn since the last flush.
TEST(WindowPicture, FlushLeavesThePictureInTheScreenBuffer)
{
    Window w;
    w.set_client_size(230, 170);
    w.show();
    QApplication::processEvents();
    w.canvas().brush = Brush{clWhite, bsSolid};
    w.canvas().fill_rect(0, 0, 230, 170);
    w.flush();
    QBackingStore* store = w.backingStore();
    ASSERT_NE(store, nullptr);
    QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        GTEST_SKIP() << "the screen buffer is not an image";
    const QImage& buffer = *static_cast<QImage*>(device);
    const QImage& image = static_cast<const Canvas&>(w.canvas()).image();
    // Pixels at the edges of the parts a flush shows, the last ones cut by
    // the picture's edge, and short lines.
    const QPoint marks[] = {{0, 0}, {63, 7}, {64, 8}, {127, 15}, {128, 16}, {229, 169}, {192, 168}, {5, 100}};
    for (const QPoint& m : marks)
        w.canvas().set_pixel(m.x(), m.y(), clRed);
    w.canvas().pen = Pen{clBlue, 1, psSolid, pmCopy};
    w.canvas().moveto(60, 40);
    w.canvas().lineto(70, 60);
    w.flush();
    EXPECT_EQ(first_difference(buffer, image, image.rect(), w.client()->mapTo(&w, QPoint(0, 0))), "");
    // Drawn on all over: every piece of it shown.
    draw_pattern(w);
    w.flush();
    EXPECT_EQ(first_difference(buffer, image, image.rect(), w.client()->mapTo(&w, QPoint(0, 0))), "");
}

namespace {

class ChangeWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.set_client_size(200, 100);
        // The first question: everything so far counts as changed.
        EXPECT_TRUE(w.changed_since(w.change_number(), QRect(0, 0, 1, 1)));
        mark = w.change_number();
    }
    void fill(const QRect& r)
    {
        w.canvas().brush = Brush{clBlue, bsSolid};
        w.canvas().fill_rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    }

    Window w;
    std::uint64_t mark = 0;
};

} // namespace

TEST_F(ChangeWindow, AChangeIsFoundByRowAndBlockOfColumns)
{
    constexpr int b = Window::change_column;
    struct Case {
        QRect drawn, asked;
        bool found;
    };
    const Case cases[] = {
        {QRect(b, 10, 1, 1), QRect(b, 10, 1, 1), true},
        {QRect(b, 10, 1, 1), QRect(2 * b - 1, 10, 1, 1), true},   // the same block
        {QRect(b, 10, 1, 1), QRect(b - 1, 10, 1, 1), false},      // the block before
        {QRect(b, 10, 1, 1), QRect(2 * b, 10, 1, 1), false},      // the block after
        {QRect(b - 1, 10, 1, 1), QRect(b - 1, 10, 1, 1), true},
        {QRect(b - 1, 10, 1, 1), QRect(b, 10, 1, 1), false},
        {QRect(b, 10, 1, 1), QRect(b, 11, 1, 1), false},          // rows exactly
        {QRect(b, 10, 1, 1), QRect(b, 9, 1, 1), false},
        {QRect(b, 10, 1, 1), QRect(0, 0, 200, 10), false},
        {QRect(b, 10, 1, 1), QRect(0, 0, 200, 11), true},
        {QRect(5, 20, 3 * b, 4), QRect(3 * b + 4, 23, 1, 1), true}, // the last block of a wide change
        {QRect(5, 20, 3 * b, 4), QRect(3 * b + 4, 24, 1, 1), false},
        {QRect(5, 20, 3 * b, 4), QRect(4 * b, 20, 1, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.drawn.x()) + "," + std::to_string(c.drawn.y()) + " asked " +
                     std::to_string(c.asked.x()) + "," + std::to_string(c.asked.y()));
        const std::uint64_t before = w.change_number();
        fill(c.drawn);
        EXPECT_GT(w.change_number(), before);
        EXPECT_EQ(w.changed_since(before, c.asked), c.found);
        // Changes numbered before the asked number do not count.
        EXPECT_FALSE(w.changed_since(w.change_number(), c.asked));
    }
}

TEST_F(ChangeWindow, DrawingKeptAccountOfElsewhereIsLeftOut)
{
    QRect reached;
    {
        const Window::Unmapped own(w);
        fill(QRect(10, 10, 20, 5));
        fill(QRect(50, 40, 3, 3));
        reached = own.bounds();
    }
    EXPECT_EQ(reached, QRect(QPoint(10, 10), QPoint(52, 42)));
    EXPECT_FALSE(w.changed_since(mark, QRect(0, 0, 200, 100)));
    EXPECT_GT(w.change_number(), mark);
    // Handed back, it counts from then on.
    w.mark_changed(QRect(50, 40, 3, 3));
    EXPECT_TRUE(w.changed_since(mark, QRect(50, 42, 1, 1)));
    EXPECT_FALSE(w.changed_since(mark, QRect(10, 10, 20, 5)));
    // Drawing after the scope ends is found again.
    fill(QRect(10, 10, 1, 1));
    EXPECT_TRUE(w.changed_since(mark, QRect(10, 10, 1, 1)));
}

TEST_F(ChangeWindow, WholePictureChanges)
{
    // A write past the canvas.
    w.image().setPixel(0, 0, 0xFFFFFFFFu);
    EXPECT_TRUE(w.changed_since(mark, QRect(150, 90, 1, 1)));
    mark = w.change_number();
    // A fill of all of it.
    fill(QRect(0, 0, 200, 100));
    EXPECT_TRUE(w.changed_since(mark, QRect(150, 90, 1, 1)));
    mark = w.change_number();
    EXPECT_FALSE(w.changed_since(mark, QRect(150, 90, 1, 1)));
    // A new size.
    w.set_client_size(260, 100);
    EXPECT_TRUE(w.changed_since(mark, QRect(5, 5, 1, 1)));
    mark = w.change_number();
    fill(QRect(250, 50, 1, 1));
    EXPECT_TRUE(w.changed_since(mark, QRect(250, 50, 1, 1)));
    EXPECT_FALSE(w.changed_since(mark, QRect(5, 5, 1, 1)));
}
