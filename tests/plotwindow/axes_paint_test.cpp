#include "plotwindow/axes_test_window.h"

#include "mathlib/maths95.h"
#include "mathlib/number_format.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "plotwindow/papercanvas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using axes_test::make_window;
using axes_test::paint;
using Pixels = std::set<std::pair<int, int>>;

constexpr platform::Colour blue = platform::clBlue;
constexpr platform::Colour aqua = platform::clAqua;

Pixels pixels_not_white(const QImage& image)
{
    Pixels found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                found.insert({x, y});
    return found;
}

Pixels pixels_of(const QImage& image, platform::Colour colour)
{
    Pixels found;
    const QRgb rgb = platform::to_rgb(colour);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF))
                found.insert({x, y});
    return found;
}

void add_row(Pixels& p, int y, int x_from, int x_to)
{
    for (int x = x_from; x <= x_to; ++x)
        p.insert({x, y});
}

void add_column(Pixels& p, int x, int y_from, int y_to)
{
    for (int y = y_from; y <= y_to; ++y)
        p.insert({x, y});
}

// Rows of the world values -4 .. 4 and columns of -6 .. 6 in the default view.
int row_of(const TForm3& form, extended y)
{
    int out = 0;
    return form.screeny(y, out);
}

int column_of(const TForm3& form, extended x)
{
    int out = 0;
    return form.screenx(x, out);
}

// --- axes and ticks -------------------------------------------------------------

TEST(AxesPaint, AxesLinesAtTheOriginPixels)
{
    const auto form = make_window(800, 600, TForm3::draw_x_axis | TForm3::draw_y_axis);
    paint(*form);
    Pixels expected;
    add_row(expected, 317, 10, 789);     // row 317.5 truncated; the end pixel is left out
    add_column(expected, 400, 64, 570);
    EXPECT_EQ(pixels_of(form->image(), blue), expected);
}

TEST(AxesPaint, AxisAtTheTickAboveTheLowerEndWhenZeroIsNotVisible)
{
    struct Case {
        const char* name;
        extended x_min, x_max, y_min, y_max;
        int column, row;
    };
    // Steps are 1 in every case: x ranges of 12 on 780 pixels, y ranges of 8 on 507.
    const std::vector<Case> cases = {
        {"y 2 .. 10: x axis at y = 3", -6, 6, 2, 10, 400, 507},     // 64 + 443.625
        {"y -9.5 .. -1.5: at y = -8, the second tick", -6, 6, -9.5L, -1.5L, 400, 475},
        {"x 2 .. 14: y axis at x = 3", 2, 14, -4, 4, 75, 317},
        {"x -13.5 .. -1.5: at x = -12", -13.5L, -1.5L, -4, 4, 107, 317},  // 10 + 97.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto form = make_window(800, 600, TForm3::draw_x_axis | TForm3::draw_y_axis);
        form->setup_axes(10, 64, c.x_min, c.x_max, c.y_min, c.y_max, -10, -29, 0,
                         TForm3::draw_x_axis | TForm3::draw_y_axis);
        paint(*form);
        Pixels expected;
        add_row(expected, c.row, 10, 789);
        add_column(expected, c.column, 64, 570);
        EXPECT_EQ(pixels_of(form->image(), blue), expected);
    }
}

TEST(AxesPaint, ScaledSurfaceScalesTheWindowPixels)
{
    // A picture twice the window's size: every position of the window doubles.
    const auto form = make_window(800, 600, TForm3::draw_x_axis | TForm3::draw_y_axis);
    platform::Bitmap picture(1600, 1200);
    Tpapercanvas surface(picture.canvas(), false, 2, 2);
    form->where_paint(surface);
    Pixels expected;
    add_row(expected, 635, 20, 1579);      // row 317.5 * 2, columns 10 * 2 .. 790 * 2
    add_column(expected, 800, 128, 1141);  // rows 64 * 2 .. 571 * 2
    EXPECT_EQ(pixels_of(picture.image(), blue), expected);
}

// --- tick labels ------------------------------------------------------------------

struct Label {
    std::string text;
    int x, y;
};

// The labels drawn alone on white in the tick label font, in the order of a
// paint: the x labels, then the y axis (white, over any x label it crosses),
// then the y labels.
QImage labels_image(TForm3& form, const std::vector<Label>& x_labels,
                    const std::vector<Label>& y_labels = {}, int axis_column = -1)
{
    QImage image(form.image().size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    platform::Canvas canvas(image);
    canvas.brush.style = platform::bsClear;
    canvas.font = platform::Font{"symbol", 14, 0, platform::clBlack};
    for (const Label& l : x_labels)
        canvas.textout(l.x, l.y, l.text);
    if (axis_column >= 0)
        for (int y = form.plot_top; y < form.plot_top + form.plot_height; ++y)
            canvas.set_pixel(axis_column, y, platform::clWhite);
    for (const Label& l : y_labels)
        canvas.textout(l.x, l.y, l.text);
    return image;
}

int text_width(const std::string& text)
{
    QImage image(10, 10, QImage::Format_RGB32);
    platform::Canvas canvas(image);
    canvas.font = platform::Font{"symbol", 14, 0, platform::clBlack};
    return canvas.text_width(text);
}

// x labels centred above the x axis row.
std::vector<Label> x_labels_of(const TForm3& form, const std::vector<extended>& xs, int axis_row)
{
    std::vector<Label> labels;
    for (extended x : xs) {
        const std::string text = format_general(x, 10);
        labels.push_back({text, column_of(form, x) - 2 - text_width(text) / 2, axis_row - 14});
    }
    return labels;
}

// y labels right of the y axis column, three pixels clear of the tick's end.
std::vector<Label> y_labels_of(const TForm3& form, const std::vector<extended>& ys, int axis_column)
{
    std::vector<Label> labels;
    for (extended y : ys)
        labels.push_back({format_general(y, 10), axis_column + 5, row_of(form, y) - 6});
    return labels;
}

std::vector<extended> whole_values(int from, int to, bool skip_zero)
{
    std::vector<extended> values;
    for (int k = from; k <= to; ++k)
        if (!(skip_zero && k == 0))
            values.push_back(k);
    return values;
}

TEST(AxesPaint, TicksOnBothAxes)
{
    const auto form = make_window(800, 600, 15);
    paint(*form);
    // Labels are drawn after their ticks and cover whatever lies under them.
    const Pixels x_covered = pixels_not_white(
        labels_image(*form, x_labels_of(*form, whole_values(-6, 6, false), 317)));
    const Pixels y_covered = pixels_not_white(
        labels_image(*form, {}, y_labels_of(*form, whole_values(-4, 4, true), 400)));
    Pixels x_part, expected;
    add_row(x_part, 317, 10, 789);
    for (int k = -6; k <= 6; ++k)  // x ticks from row 315.5 to 319.5
        add_column(x_part, column_of(*form, k), 315, 318);
    for (const auto& p : x_part)
        if (!x_covered.count(p))
            expected.insert(p);
    add_column(expected, 400, 64, 570);
    for (int k = -4; k <= 4; ++k)  // y ticks from column 398 to 402
        add_row(expected, row_of(*form, k), 398, 401);
    for (const auto& p : y_covered)
        expected.erase(p);
    EXPECT_FALSE(x_covered.empty());
    EXPECT_EQ(pixels_of(form->image(), blue), expected);
}

TEST(AxesPaint, LabelTextsAndPlacesInTheDefaultView)
{
    const auto form = make_window(800, 600, 15);
    form->axes_pen.colour = platform::clWhite;  // lines and ticks out of sight
    paint(*form);
    // The origin is labelled by the x axis only.
    const QImage expected =
        labels_image(*form, x_labels_of(*form, whole_values(-6, 6, false), 317),
                     y_labels_of(*form, whole_values(-4, 4, true), 400), 400);
    EXPECT_EQ(form->image(), expected);
}

TEST(AxesPaint, OneZeroLabelWithFractionalSteps)
{
    // y -0.35 .. 0.65 on 507 pixels: raw step 0.0789, step 0.1; the y ticks run
    // from -0.3 and pass 0 (where adding the step three times to -0.3 would
    // miss it by about 1e-20), which only the x axis labels.
    const auto form = make_window(800, 600, 15);
    form->setup_axes(10, 64, -6, 6, -0.35L, 0.65L, -10, -29, 0, 15);
    form->axes_pen.colour = platform::clWhite;
    paint(*form);
    const extended step = nice_step(false, 40 * (0.65L - -0.35L) / 507);
    ASSERT_NEAR(static_cast<double>(step), 0.1, 1e-18);
    std::vector<extended> ys;
    for (int k = -3; k <= 6; ++k)
        if (k != 0)
            ys.push_back(k * step);
    const int axis_row = row_of(*form, 0);
    ASSERT_EQ(axis_row, 64 + 329);  // 0.65 * 507 truncated
    const QImage expected =
        labels_image(*form, x_labels_of(*form, whole_values(-6, 6, false), axis_row),
                     y_labels_of(*form, ys, 400), 400);
    EXPECT_EQ(form->image(), expected);
}

TEST(AxesPaint, LabelTextRules)
{
    const auto form = make_window();
    struct Case {
        extended v;
        bool x_axis, pi;
        std::string text;
    };
    const std::vector<Case> cases = {
        {1, true, false, "1"},
        {-2.5L, false, false, "-2.5"},
        {0.2L, true, true, "0.2p"},
        {-0.4L, false, true, "-0.4p"},
        {123456789012.0L, true, false, "1.23456789E11"},
        {1e-17L, true, false, "0"},   // below a pixel
        {1e-17L, false, true, "0"},
        {0, true, true, "0"},
        {0.01L, true, false, "0"},    // pixel width 12 / 780 = 0.0154
        {0.016L, true, false, "0.016"},
        {0.0155L, false, false, "0"}, // pixel height 8 / 507 = 0.0158
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        form->x_pi_scale = form->y_pi_scale = c.pi;
        EXPECT_EQ(form->tick_label(c.v, c.x_axis), c.text);
    }
}

TEST(AxesPaint, SurfaceFontAfterTheLabels)
{
    // After the labels of either axis the surface keeps the axis font's name, its
    // size as the height, and its colour; without labels the font is not touched.
    struct Case {
        const char* name;
        int flags;
        bool set;
    };
    const std::vector<Case> cases = {
        {"x labels", TForm3::draw_x_axis | TForm3::x_tick_labels, true},
        {"y labels", TForm3::draw_y_axis | TForm3::y_tick_labels, true},
        {"axes without labels", TForm3::draw_x_axis | TForm3::draw_y_axis, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto form = make_window(800, 600, c.flags);
        form->axis_font.name = "arial";
        form->axis_font.colour = platform::clRed;
        const platform::Font before{"times new roman", -20, 1, platform::clGreen};
        form->screen_canvas->canvas->font = before;
        paint(*form);
        const platform::Font expected =
            c.set ? platform::Font{"arial", 14, 0, platform::clRed} : before;
        EXPECT_EQ(form->screen_canvas->canvas->font, expected);
    }
}

TEST(AxesPaint, PiUnitsOnTheXAxis)
{
    const auto form = make_window(800, 600, TForm3::draw_x_axis | TForm3::x_tick_labels);
    form->x_pi_scale = true;
    form->axes_pen.colour = platform::clWhite;
    paint(*form);

    // The ranges and bounds are those of the view again.
    EXPECT_EQ(form->x_min, -6);
    EXPECT_EQ(form->x_max, 6);
    EXPECT_EQ(form->x_left, -6);
    EXPECT_EQ(form->x_right, 6);

    // In pi units the view is -1.91 .. 1.91, the step 0.2 (raw 0.196).
    const extended left = -6 / extended_pi, right = 6 / extended_pi;
    const extended step = nice_step(false, 40 * (right - left) / 780);
    ASSERT_NEAR(static_cast<double>(step), 0.2, 1e-18);
    std::vector<Label> labels;
    for (int k = -9; k <= 9; ++k) {
        const extended v = k * step;
        const std::string text = k == 0 ? "0" : format_general(v, 10) + "p";
        const int column = 10 + float_to_int((v - left) * 780 / (right - left));
        labels.push_back({text, column - 2 - text_width(text) / 2, 317 - 14});
    }
    EXPECT_EQ(labels[10].text, "0.2p");
    EXPECT_EQ(form->image(), labels_image(*form, labels));
}

// --- paper --------------------------------------------------------------------------

TEST(AxesPaint, DottedPaperPlusesAtEveryTickCrossingOffTheAxes)
{
    const auto form = make_window(800, 600, TForm3::dotted_paper);
    paint(*form);
    Pixels expected;
    for (int ky = -4; ky <= 4; ++ky) {
        for (int kx = -6; kx <= 6; ++kx) {
            if (kx == 0 || ky == 0)
                continue;  // no plus on the axis row or column
            int err = 0;
            const int x = float_to_int(form->rscreenx(kx, err));
            const int y = float_to_int(form->rscreeny(ky, err));
            add_row(expected, y, x - 2, x + 2);
            add_column(expected, x, y - 2, y + 2);
        }
    }
    EXPECT_EQ(expected.size(), 12u * 8u * 9u);
    EXPECT_EQ(pixels_of(form->image(), aqua), expected);
    // Neighbouring pluses lie one step apart: 65 pixels across, 63 or 64 down.
    EXPECT_TRUE(expected.count({465, 254}) && expected.count({530, 254}) &&
                expected.count({465, 190}));
}

TEST(AxesPaint, SquaredPaperLinesAtEveryTickOffTheAxes)
{
    const auto form = make_window(800, 600, TForm3::squared_paper);
    paint(*form);
    Pixels expected;
    for (int ky = -4; ky <= 4; ++ky)
        if (ky != 0)
            add_row(expected, row_of(*form, ky), 10, 789);
    for (int kx = -6; kx <= 6; ++kx)
        if (kx != 0)
            add_column(expected, column_of(*form, kx), 65, 571);  // from the bottom up to the top
    EXPECT_EQ(pixels_of(form->image(), aqua), expected);
}

TEST(AxesPaint, WholeNumberStepsRaiseAHalfStep)
{
    // A plot area of 780 x 1014 pixels: raw y step 0.316 gives 0.5, or 1 with
    // whole-number y steps. Squared paper shows the steps in column 100.
    struct Case {
        int flags;
        int rows;
    };
    for (const Case& c : {Case{TForm3::squared_paper, 16}, Case{TForm3::squared_paper | TForm3::whole_y_steps, 8}}) {
        const auto form = make_window(800, 1107, c.flags);
        ASSERT_EQ(form->plot_height, 1014);
        paint(*form);
        int rows = 0;
        for (int y = 0; y < form->image().height(); ++y)
            rows += (form->image().pixel(100, y) & 0xFFFFFF) == (platform::to_rgb(aqua) & 0xFFFFFF);
        EXPECT_EQ(rows, c.rows) << "flags " << c.flags;
    }
}

// --- views that are hard to paint -----------------------------------------------------

TEST(AxesPaint, NarrowViewFarFromTheOriginEnds)
{
    const auto form = make_window(800, 600, 63);
    form->setup_axes(10, 64, 1e20L, 1e20L + 64, -4, 4, -10, -29, 0, 63);
    paint(*form);
    // The y axis lies at a tick near the left end, the x axis at 0.
    int axis_pixels_in_row_100 = 0;
    for (int x = 10; x < 790; ++x)
        axis_pixels_in_row_100 += (form->image().pixel(x, 100) & 0xFFFFFF) == (platform::to_rgb(blue) & 0xFFFFFF);
    EXPECT_EQ(axis_pixels_in_row_100, 1);
    EXPECT_EQ(form->image().pixel(500, 317) & 0xFFFFFF, platform::to_rgb(blue) & 0xFFFFFF);
}

TEST(AxesPaint, TinyStepOverAWideViewIsBounded)
{
    const auto form = make_window(800, 600, 15);
    form->setup_axes(10, 64, -1e6L, 1e6L, -1e6L, 1e6L, -10, -29, 0, 15);
    form->min_label_distance = 0;  // step 0.1 over two million
    paint(*form);
    EXPECT_EQ(form->image().pixel(500, 317) & 0xFFFFFF, platform::to_rgb(blue) & 0xFFFFFF);
}

TEST(AxesPaint, EmptyPlotAreaPaintsNothing)
{
    const auto form = make_window(800, 600, 63);
    form->set_client_size(18, 90);  // plot width -2, plot height -3
    paint(*form);
    EXPECT_EQ(form->plot_width, -2);
    EXPECT_EQ(form->plot_height, -3);
    EXPECT_TRUE(pixels_of(form->image(), blue).empty());
    EXPECT_TRUE(pixels_of(form->image(), aqua).empty());
    EXPECT_EQ(form->x_left, -6);
    EXPECT_EQ(form->y_top, 4);
}

// --- the window ------------------------------------------------------------------------

// Shows an offscreen axes window on each paper and checks what its client area
// shows. With KURVEX_SCREENSHOT_DIR set, the pictures are saved there as PNG files.
TEST(AxesWindow, ShowsAxesOnEachPaper)
{
    struct Case {
        const char* name;
        int flags;
        platform::Colour paper_colour;
    };
    const std::vector<Case> cases = {
        {"axes_plain", 15, platform::clWhite},
        {"axes_dotted", 15 | TForm3::dotted_paper, aqua},
        {"axes_squared", 15 | TForm3::squared_paper, aqua},
    };
    const char* folder = std::getenv("KURVEX_SCREENSHOT_DIR");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto form = make_window(800, 600, c.flags);
        form->show();
        form->repaint_now();
        QApplication::processEvents();
        const QImage shown = form->client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), QSize(800, 600));
        const auto colour_at = [&](int x, int y) { return shown.pixel(x, y) & 0xFFFFFF; };
        EXPECT_EQ(colour_at(100, 317), platform::to_rgb(blue) & 0xFFFFFF);  // x axis
        EXPECT_EQ(colour_at(400, 100), platform::to_rgb(blue) & 0xFFFFFF);  // y axis
        // Squared paper has a line in row 254 (y = 1); dotted paper a plus at (465, 254).
        const int probe_x = c.flags & TForm3::dotted_paper ? 465 : 300;
        EXPECT_EQ(colour_at(probe_x, 254), platform::to_rgb(c.paper_colour) & 0xFFFFFF);
        if (folder != nullptr) {
            QDir().mkpath(folder);
            EXPECT_TRUE(shown.save(QDir(folder).filePath(QString(c.name) + ".png")));
        }
        form->hide();
    }
}

}  // namespace
