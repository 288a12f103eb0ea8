// The scatter window: statistics, the table, point files and the hand-over
// of the points to the main window.
#include "app/main_window_fixture.h"
#include "app/startup.h"
#include "mathlib/number_format.h"
#include "platform/fonts.h"
#include "scatter/point_file.h"
#include "scatter/scatter_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<extended, extended>>;

// Builds two parallel Trealdata columns from a point list, x values in one and y values in the
// other, in list order. scatter_statistics can then take them with arrays.x.size as the count, the
// way the window passes its own columns.
struct Arrays {
    Trealdata x{0, 0, 16, 16, true};
    Trealdata y{0, 0, 16, 16, true};

    explicit Arrays(const Points& points)
    {
        for (const auto& [a, b] : points) {
            x.add(a);
            y.add(b);
        }
    }
};

// Puts the thirteen fields of Tscatter_stats in the order of Case::shown, so one EXPECT_EQ
// compares every shown text at once and a failure prints both whole vectors.
std::vector<QString> texts(const Tscatter_stats& s)
{
    return {s.n,     s.sum_x,  s.mean_x, s.sum_xx, s.var_x, s.dev_x, s.sum_y,
            s.mean_y, s.sum_yy, s.var_y,  s.dev_y,  s.cov,   s.r};
}

// The variances divide by n, not n - 1. Worked for the line through the origin: x = 1, 2, 3 gives
// the sum 6, mean 2 and sum of squares 14, so the variance is 14/3 - 2² = 0.666667 and the
// deviation its root 0.816497. The products xy are 2, 8 and 18, so cov = 28/3 - 2·4 = 1.33333.
TEST(ScatterStatistics, PopulationFormsWithSixDigits)
{
    struct Case {
        const char* name;
        Points points;
        std::vector<QString> shown; // n, x: sum, mean, sum of squares, variance, deviation; y the same; cov, r
    };
    // Edge cases: no points leaves the sums at 0 and every mean, spread and r as "N/A". One point
    // has a variance of 0 but no r. In the equal-x case both x spreads show "0", not a negative or
    // tiny number, and r is "N/A".
    const std::vector<Case> cases = {
        {"a line through the origin",
         {{1, 2}, {2, 4}, {3, 6}},
         {"3", "6", "2", "14", "0.666667", "0.816497", "12", "4", "56", "2.66667", "1.63299", "1.33333", "1"}},
        {"no points", {}, {"0", "0", "N/A", "0", "N/A", "N/A", "0", "N/A", "0", "N/A", "N/A", "N/A", "N/A"}},
        {"one point", {{5, -7}}, {"1", "5", "5", "25", "0", "0", "-7", "-7", "49", "0", "0", "0", "N/A"}},
        {"equal values whose variance rounds below 0",
         {{0.7L, 1}, {0.7L, 2}, {0.7L, 3}, {0.7L, 4}, {0.7L, 5}},
         {"5", "3.5", "0.7", "2.45", "0", "0", "15", "3", "55", "2", "1.41421", "0", "N/A"}},
        {"falling", {{1, 3}, {2, 2}, {3, 1}},
         {"3", "6", "2", "14", "0.666667", "0.816497", "6", "2", "14", "0.666667", "0.816497", "-0.666667", "-1"}},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case name to any failure inside this iteration.
        SCOPED_TRACE(c.name);
        const Arrays arrays(c.points);
        EXPECT_EQ(texts(scatter_statistics(arrays.x, arrays.y, arrays.x.size)), c.shown);
    }
}

// Shifting both coordinates by the same offset must move only the sums and means. At 1e12 the
// squares are near 1e24, and the test demands that the six shown digits of every spread statistic
// still match the unshifted ones.
TEST(ScatterStatistics, AnOffsetChangesNeitherSpreadNorCorrelation)
{
    // x = 1 .. 6 with a nearly straight y, shifted together: the sums and
    // means move, the variances, deviations, covariance and r do not.
    const extended xs[] = {1, 2, 3, 4, 5, 6};
    const extended ys[] = {2.1L, 3.9L, 6.2L, 7.8L, 10.1L, 12.2L};
    // Returns only the six statistics that an offset must leave unchanged, in a fixed order, so
    // two calls compare as vectors.
    const auto spread = [&](extended offset) {
        Points points;
        for (int i = 0; i < 6; ++i)
            points.emplace_back(offset + xs[i], offset + ys[i]);
        const Arrays arrays(points);
        const Tscatter_stats s = scatter_statistics(arrays.x, arrays.y, arrays.x.size);
        return std::vector<QString>{s.var_x, s.dev_x, s.var_y, s.dev_y, s.cov, s.r};
    };
    const std::vector<QString> plain = spread(0);
    // Worked: x = 1 .. 6 has the mean 3.5 and the mean square 91/6, so the variance is 15.1667 -
    // 12.25 = 2.91667. ASSERT stops here, so the offsets are never compared against a wrong base.
    ASSERT_EQ(plain[0], "2.91667");
    for (const extended offset : {1e4L, 1e8L, 1e9L, -1e9L, 1e12L}) {
        // The offset is cast to double only so the trace can print it.
        SCOPED_TRACE(static_cast<double>(offset));
        EXPECT_EQ(spread(offset), plain);
    }
}

// Each test gets the main window from MainWindowTest and the scatter window Scatter2Form. The
// points are written straight into the main window's scatter columns.
class ScatterWindow : public support::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        window = Scatter2Form;
        ASSERT_NE(window, nullptr);
        // The axes are set the same way before every test, so that screenx and screeny in
        // marker_shown map a world point to the same pixel each time.
        form->setup_axes(0, 0, 0, 100, 0, 100, 0, 0, 0, form->axes_flags);
    }

    // Replaces the points by clearing both columns first and then adding each pair to both, which
    // keeps the x and y columns the same length.
    void points(const Points& list)
    {
        form->scatter_x->clear();
        form->scatter_y->clear();
        for (const auto& [x, y] : list) {
            form->scatter_x->add(x);
            form->scatter_y->add(y);
        }
    }

    // Reads the points back pairwise up to scatter_count, so a test can compare what a call left
    // behind with a plain list.
    Points stored() const
    {
        Points list;
        for (int i = 0; i < form->scatter_count(); ++i)
            list.emplace_back((*form->scatter_x)[i], (*form->scatter_y)[i]);
        return list;
    }

    // Writes the bytes into the test's home folder and returns the path. A failed open is recorded
    // by EXPECT_TRUE, but the path is still returned.
    QString file(const char* name, const QByteArray& bytes) const
    {
        const QString path = home.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // Whether the main window's picture shows a point's marker at world (x, y).
    bool marker_shown(extended x, extended y) const
    {
        // out is passed by reference to both screenx and screeny; its value is not checked here.
        int out = 0;
        const int px = form->screenx(x, out), py = form->screeny(y, out);
        // The alpha byte is masked off and only the one pixel at the point's screen position is
        // compared with pure blue.
        return (form->image().pixel(px, py) & 0xFFFFFF) == 0x0000FFu;
    }

    // Fills the whole picture first, so a marker found afterwards comes from the call under test
    // and not from an earlier paint.
    void blank_main_window() { form->canvas().fill_rect(form->image().rect()); }

    TScatter2Form* window = nullptr;
};

// Pins the layout as built: the statistics panel sits just under the toolbar panel, Panel1, which
// holds all ten buttons. Label14, the rule under the table, is forty underscores.
TEST_F(ScatterWindow, StartsHiddenWithAnEmptyCaptionAndItsStatisticsHidden)
{
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "");
    EXPECT_EQ(window->size(), QSize(341, 480));
    EXPECT_TRUE(window->Panel2->isHidden());
    EXPECT_EQ(window->Panel2->pos(), QPoint(0, 24));
    EXPECT_EQ(window->Panel2->height(), 209);
    EXPECT_GE(window->Panel2->width(), 241);
    EXPECT_EQ(window->Label14->text(), QString(40, '_'));
    const std::vector<QToolButton*> buttons = {
        window->OpenButton, window->SaveButton, window->SendButton, window->ClearButton,
        window->CutButton,  window->CopyButton, window->PasteButton, window->SaveasButton,
        window->SpeedButton1, window->SpeedButton2};
    for (QToolButton* b : buttons)
        EXPECT_EQ(b->parentWidget(), window->Panel1);
    EXPECT_LT(window->OpenButton->x(), window->SaveButton->x());
    EXPECT_LT(window->ClearButton->x(), window->SpeedButton1->x());
    // The x values beside their captions, the y values in a column of their own.
    EXPECT_EQ(window->Label13->y(), 184);
    // Each x value label starts one pixel right of its caption picture, and each y value one pixel
    // right of the second picture.
    EXPECT_EQ(window->Label13->x(), window->Image1->geometry().right() + 1);
    EXPECT_EQ(window->Label10->y(), 144);
    EXPECT_EQ(window->Label10->x(), window->Image2->geometry().right() + 1);
    EXPECT_GT(window->Image2->x(), window->Label13->geometry().right());
}

// FormActivate both fills the statistics labels and draws the table. Label1 is the sum of x: 1 +
// 0.0000123456 + 3 shown to six digits gives "4.00001".
TEST_F(ScatterWindow, ActivationShowsTheStatisticsAndTheTableWithTheLineBelowIt)
{
    points({{1, 2}, {1.23456e-5L, -250000}, {3, 6}});
    std::vector<std::string> calls;
    // Drawing is recorded only around the activation, and the pointer is cleared again because
    // calls is local to this test.
    window->canvas().record = &calls;
    window->FormActivate();
    window->canvas().record = nullptr;
    EXPECT_EQ(window->Label12->text(), "3");
    EXPECT_EQ(window->Label1->text(), "4.00001");
    // Table rows are 20 pixels apart starting at y 50, and the rule goes one row below the last:
    // 20 · 3 + 50 = 110.
    EXPECT_EQ(window->Label14->y(), 20 * 3 + 50);
    std::vector<std::string> texts;
    // Each recorded call is cut before its brush or font part, whichever comes first. When a call
    // has neither, find gives npos and substr keeps the whole text.
    for (const std::string& call : calls)
        if (call.rfind("textout", 0) == 0)
            texts.push_back(call.substr(0, std::min(call.find(" brush="), call.find(" font="))));
    // The header sits at y 30 with the columns at 120 and 200. Table values use five significant
    // digits and a two-digit exponent, so 1.23456e-5 becomes 1.2346E-05 and -250000 becomes
    // -2.5E05.
    EXPECT_EQ(texts, (std::vector<std::string>{"textout 0 30 labels", "textout 120 30 x coords",
                                               "textout 200 30 y coords", "textout 120 50 1", "textout 200 50 2",
                                               "textout 120 70 1.2346E-05", "textout 200 70 -2.5E05",
                                               "textout 120 90 3", "textout 200 90 6"}));
}

TEST_F(ScatterWindow, TheStatisticsButtonShowsAndHidesThePanel)
{
    points({{1, 2}, {2, 4}, {3, 6}});
    window->SpeedButton1->click();
    EXPECT_FALSE(window->Panel2->isHidden());
    // The table's rule lies under the panel, not across it.
    QWidget* top = window->Label14->parentWidget()->childAt(QPoint(10, window->Label14->y() + 2));
    EXPECT_TRUE(top == window->Panel2 || window->Panel2->isAncestorOf(top));
    // Label4 shows the x variance and Label13 shows r, here for the line y = 2x.
    EXPECT_EQ(window->Label4->text(), "0.666667");
    EXPECT_EQ(window->Label13->text(), "1");
    window->SpeedButton1->click();
    EXPECT_TRUE(window->Panel2->isHidden());
}

// The ink of each caption of a statistics picture, one rectangle a row in
// the panel's coordinates; a caption is whole when its ink keeps off the
// picture's right edge and ends in the two strokes of its "=".
struct Caption {
    // The bounding box of the dark pixels in the row, in panel coordinates; it is empty when the
    // row has no ink.
    QRect ink;
    bool whole;
};

// Splits the picture into equal horizontal bands, one per caption, and scans each band for dark
// pixels. Then it counts the runs of ink down the rightmost inked column, which for a caption
// ending in "=" is its two strokes.
std::vector<Caption> captions(const QLabel& picture, int rows)
{
    const QImage image = picture.pixmap().toImage();
    // A pixel is ink when its grey level is under 192, so antialiased edges lighter than that do
    // not count.
    const auto ink = [&](int x, int y) { return qGray(image.pixel(x, y)) < 192; };
    // A raised index reaches a little above its row, a lowered one well below.
    const int row = image.height() / rows, raised = 3;
    std::vector<Caption> list;
    for (int r = 0; r < rows; ++r) {
        const int top = std::max(0, r * row - raised), bottom = std::min(image.height(), (r + 1) * row - raised);
        QRect box;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (ink(x, y))
                    box |= QRect(x, y, 1, 1);
        int strokes = 0;
        bool in_stroke = false;
        // A stroke is counted at each change from no ink to ink while walking down the column, so
        // a single long glyph gives 1 and "=" gives 2. The loop is skipped when the box is empty.
        for (int y = top; !box.isEmpty() && y < bottom; ++y) {
            const bool on = ink(box.right(), y);
            strokes += on && !in_stroke;
            in_stroke = on;
        }
        // A row is whole only if it has ink, stays off the last pixel column where clipped text
        // would end, and shows exactly the two strokes.
        list.push_back({box.translated(picture.pos()),
                        !box.isEmpty() && box.right() < image.width() - 1 && strokes == 2});
    }
    return list;
}

// First, every caption must be whole and inside the panel. Then, for each case, every statistic's
// text must fit its label, stay in the panel and keep a blank from all 13 captions: 8 in the first
// picture and 5 in the second.
TEST_F(ScatterWindow, EveryStatisticStandsWholeApartFromTheCaptions)
{
    const extended xs[] = {1, 2, 3, 4, 5};
    const extended ys[] = {2.5L, 4, 5.25L, 4, 5.5L};
    struct Case {
        const char* name;
        extended offset, scale;
    };
    // The last scale is below the range of a double, so those values and their four-digit
    // exponents exist only in the extended type.
    const Case cases[] = {
        {"near 0", 0, 1},           {"near 10^6", 1e6L, 1},  {"near 10^12", 1e12L, 1},
        {"near -10^12", -1e12L, 1}, {"tiny and negative", 0, -1.23456789e-300L},
        {"beyond the range of a double", 0, -1.23456789e-4000L},
    };
    window->SpeedButton1->click();
    ASSERT_FALSE(window->Panel2->isHidden());
    std::vector<Caption> all = captions(*window->Image1, 8);
    for (const Caption& c : captions(*window->Image2, 5))
        all.push_back(c);
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE("caption " + std::to_string(i));
        EXPECT_TRUE(all[i].whole);
        EXPECT_TRUE(window->Panel2->rect().contains(all[i].ink));
    }
    EXPECT_TRUE(window->client()->rect().contains(window->Panel2->geometry()));

    const QLabel* values[] = {window->Label12, window->Label1, window->Label2,  window->Label3, window->Label4,
                              window->Label5,  window->Label11, window->Label13, window->Label6, window->Label7,
                              window->Label8,  window->Label9,  window->Label10};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Points list;
        for (int i = 0; i < 5; ++i)
            list.emplace_back(c.offset + c.scale * xs[i], c.offset + c.scale * ys[i]);
        points(list);
        // calc_stats refills the labels directly, without an activation.
        window->calc_stats();
        for (const QLabel* label : values) {
            const QString text = label->text();
            SCOPED_TRACE(label->objectName().toStdString() + " " + text.toStdString());
            const QFontMetrics metrics = label->fontMetrics();
            // The width is the larger of the advance and the ink's right edge, so a glyph whose
            // ink overhangs its advance still counts in full.
            const int width = std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
            EXPECT_LE(width, label->contentsRect().width());
            const QRect drawn(label->pos() + label->contentsRect().topLeft(), QSize(width, label->height()));
            EXPECT_TRUE(window->Panel2->rect().contains(drawn));
            // At least a blank between a value and any caption.
            const int blank = metrics.horizontalAdvance(QLatin1Char(' '));
            // The value's rectangle is widened by one blank on each side before the overlap test,
            // so text touching a caption also fails.
            for (std::size_t i = 0; i < all.size(); ++i)
                EXPECT_FALSE(drawn.adjusted(-blank, 0, blank, 0).intersects(all[i].ink)) << "caption " << i;
        }
    }
}

// The windows made with a 20-pixel application font in a face whose digits
// differ in width (Comic Neue: "0" the widest, "1" the narrowest).
class ScatterWindowInALargeFont : public ScatterWindow {
protected:
    // The old font is saved and the large one set before the base SetUp, so the windows are built
    // with it.
    void SetUp() override
    {
        old_font = QApplication::font();
        QFont large(platform::font_family("comic sans MS"));
        large.setPixelSize(20);
        QApplication::setFont(large);
        ScatterWindow::SetUp();
    }
    // The windows are torn down first and the font restored after, so later tests build their
    // windows with the old font.
    void TearDown() override
    {
        ScatterWindow::TearDown();
        QApplication::setFont(old_font);
    }

    QFont old_font;
};

// The panel needs more than the designed width in this font, so showing the window must widen it
// to hold every value. The height stays at the designed height.
TEST_F(ScatterWindowInALargeFont, TheShownWindowIsWidenedToItsStatistics)
{
    ASSERT_GT(window->Panel2->width(), TScatter2Form::designed_width) << "the panel needs more than the designed width";
    form->SpeedButton41Click();
    // processEvents lets the show requested through the main window's button take effect before
    // the size is read.
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->isVisible());
    window->SpeedButton1->click();
    ASSERT_FALSE(window->Panel2->isHidden());
    // What the user sees: the window as shown, its statistics inside it.
    EXPECT_GE(window->width(), window->Panel2->width());
    EXPECT_GE(window->client()->width(), window->Panel2->geometry().right() + 1);
    const QLabel* const values[] = {window->Label12, window->Label1,  window->Label2, window->Label3, window->Label4,
                                    window->Label5,  window->Label11, window->Label13, window->Label6, window->Label7,
                                    window->Label8,  window->Label9,  window->Label10};
    for (const QLabel* label : values) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_TRUE(window->Panel2->rect().contains(label->geometry()));
        // The label's top-right corner is mapped into window coordinates and must fall inside the
        // window's width.
        EXPECT_LE(window->Panel2->mapTo(window, label->geometry().topRight()).x(), window->width() - 1);
    }
    EXPECT_EQ(window->height(), TScatter2Form::designed_height);
}

// Every place holds the widest text a statistic can take, whichever digit
// it is made of and whichever the decimal separator.
TEST_F(ScatterWindowInALargeFont, EveryPlaceHoldsAStatisticOfItsWidestDigits)
{
    // If all digits had the same width the test would prove nothing, hence the ASSERT on the
    // narrowest and widest digit.
    const QFontMetrics panel = window->Panel2->fontMetrics();
    int narrowest = 1000, widest = 0;
    for (char16_t d = u'0'; d <= u'9'; ++d) {
        narrowest = std::min(narrowest, panel.horizontalAdvance(QChar(d)));
        widest = std::max(widest, panel.horizontalAdvance(QChar(d)));
    }
    ASSERT_LT(narrowest, widest) << "the face's digits must differ in width";
    const QLabel* const values[] = {window->Label12, window->Label1,  window->Label2, window->Label3, window->Label4,
                                    window->Label5,  window->Label11, window->Label13, window->Label6, window->Label7,
                                    window->Label8,  window->Label9,  window->Label10};
    for (char16_t d = u'0'; d <= u'9'; ++d) {
        for (const QChar separator : {QChar(u'.'), QChar(u',')}) {
            const QString digit(QChar{d});
            // Builds the longest form a statistic can take from one digit: a sign, a digit, a
            // separator, five digits, "E-" and four digits. For '0' and '.' this is
            // "-0.00000E-0000", 14 characters.
            const QString text = "-" + digit + separator + digit.repeated(5) + "E-" + digit.repeated(4);
            SCOPED_TRACE(text.toStdString());
            for (const QLabel* label : values) {
                const QFontMetrics metrics = label->fontMetrics();
                const int width = std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
                EXPECT_LE(width, label->contentsRect().width()) << label->objectName().toStdString();
            }
        }
    }
}

// A point file holds one number a line, x then y, so the four lines here become two points and
// replace (90, 90). The caption adds the path after "Scatter points ".
TEST_F(ScatterWindow, OpenReplacesThePointsSetsTheCaptionAndDrawsThem)
{
    points({{90, 90}});
    const QString path = file("four.crd", "10\n20\n30\n40\n");
    support::ScriptedDialogs script;
    script.expect_open_file(path);
    // The main picture is blanked before the click, so the marker found afterwards shows that Open
    // itself drew the points.
    blank_main_window();
    window->OpenButton->click();
    EXPECT_EQ(stored(), (Points{{10, 20}, {30, 40}}));
    EXPECT_EQ(window->windowTitle(), "Scatter points " + path);
    EXPECT_EQ(window->file_name, path);
    EXPECT_TRUE(marker_shown(10, 20));
    ASSERT_EQ(script.file_requests().size(), 1u);
    EXPECT_EQ(script.file_requests()[0].filter, "scatter graph points|*.crd");
    EXPECT_EQ(script.file_requests()[0].default_ext, ".crd");
    // The scatter file's name is kept on the scatter window, apart from the main window's own
    // file_name.
    EXPECT_NE(form->file_name, path) << "the document's own name is apart";
}

// The file dialog's closing need not activate the window: Open itself
// shows the statistics, the rule under the table and the table of the
// points it read, whatever was shown before.
TEST_F(ScatterWindow, OpenShowsTheNewPointsStatisticsAndTableWithoutAnActivation)
{
    // Writes each coordinate with 17 significant digits as a double, so the values read back equal
    // the listed ones exactly.
    const auto lines = [](const Points& list) {
        QByteArray bytes;
        for (const auto& [x, y] : list)
            bytes += QByteArray::number(static_cast<double>(x), 'g', 17) + "\n" +
                     QByteArray::number(static_cast<double>(y), 'g', 17) + "\n";
        return bytes;
    };
    const Points large = {{999998, 3}, {999999, 1}, {1000000, 4}, {1000001, 1}, {1000002, 5}};
    const Points small = {{1, 2}, {2, 4.5L}, {3, 5.75L}};
    const QString first = file("large.crd", lines(large)), second = file("small.crd", lines(small));
    window->SpeedButton1->click();
    ASSERT_FALSE(window->Panel2->isHidden());
    // The window is not active, so any change to the panel and table must come from Open itself.
    ASSERT_FALSE(window->isActiveWindow());

    // Ordered to match expected: Label6 to Label10 hold the y sum, mean, sum of squares, variance
    // and deviation, Label11 the covariance and Label13 r.
    const QLabel* const values[] = {window->Label12, window->Label1, window->Label2,  window->Label3, window->Label4,
                                    window->Label5,  window->Label6, window->Label7,  window->Label8, window->Label9,
                                    window->Label10, window->Label11, window->Label13};
    const auto shown = [&] {
        std::vector<QString> list;
        for (const QLabel* label : values)
            list.push_back(label->text());
        return list;
    };
    const auto expected = [](const Points& list) {
        const Arrays arrays(list);
        const Tscatter_stats s = scatter_statistics(arrays.x, arrays.y, arrays.x.size);
        return std::vector<QString>{s.n,     s.sum_x,  s.mean_x, s.sum_xx, s.var_x, s.dev_x, s.sum_y,
                                    s.mean_y, s.sum_yy, s.var_y,  s.dev_y,  s.cov,   s.r};
    };
    std::vector<QString> before = shown();
    for (const auto& [path, list] : {std::pair{first, large}, std::pair{second, small}}) {
        SCOPED_TRACE(path.toStdString());
        support::ScriptedDialogs script;
        script.expect_open_file(path);
        std::vector<std::string> calls;
        window->canvas().record = &calls;
        window->OpenButton->click();
        window->canvas().record = nullptr;
        script.verify();
        ASSERT_EQ(stored(), list);
        // The two files give different statistics, so a panel left over from the previous state
        // fails here.
        EXPECT_NE(shown(), before);
        EXPECT_EQ(shown(), expected(list));
        EXPECT_EQ(window->Label14->y(), 20 * static_cast<int>(list.size()) + 50);
        std::vector<std::string> table;
        for (const std::string& call : calls)
            if (call.rfind("textout", 0) == 0)
                table.push_back(call.substr(0, std::min(call.find(" brush="), call.find(" font="))));
        std::vector<std::string> rows = {"textout 0 30 labels", "textout 120 30 x coords", "textout 200 30 y coords"};
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string y = std::to_string(20 * i + 50);
            // The table rows are built with format_general(value, 5, 2), the same form as the
            // hand-written rows in the activation test.
            rows.push_back("textout 120 " + y + " " + format_general(list[i].first, 5, 2));
            rows.push_back("textout 200 " + y + " " + format_general(list[i].second, 5, 2));
        }
        EXPECT_EQ(table, rows);
        before = shown();
    }
    // The sum of x for the last file, 1 + 2 + 3 = 6, shows that the panel holds the small set's
    // statistics.
    ASSERT_EQ(window->Label1->text(), "6");
}

// A missing file, one point more than point_file_max_points (the loop runs up to and including the
// limit), and one byte over point_file_size_limit must each give one information box naming the
// cause. The points and caption stay as they were.
TEST_F(ScatterWindow, AFailedOpenSaysWhyAndKeepsThePoints)
{
    std::string many;
    for (int i = 0; i <= point_file_max_points; ++i)
        many += "1\n2\n";
    struct Case {
        const char* name;
        QString path;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"missing", home.filePath("missing.crd"), "Cannot open"},
        {"too many points", file("many.crd", QByteArray::fromStdString(many)), "64000"},
        {"too large", file("big.crd", QByteArray(static_cast<int>(point_file_size_limit) + 1, '\n')),
         "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The points are reset in each case, so a partial load by a failed Open would show in
        // stored().
        points({{1, 2}, {3, 4}});
        support::ScriptedDialogs script;
        script.expect_open_file(c.path).expect_information_box(409);
        window->OpenButtonClick();
        script.verify();
        ASSERT_EQ(script.information_boxes().size(), 1u);
        EXPECT_EQ(script.information_boxes()[0].message, "Error occured loading scatter points");
        EXPECT_TRUE(script.information_boxes()[0].more_info.contains(c.why))
            << script.information_boxes()[0].more_info.toStdString();
        EXPECT_EQ(stored(), (Points{{1, 2}, {3, 4}}));
        EXPECT_EQ(window->windowTitle(), "");
    }
    // A cancelled dialog returns an empty path; no box is expected and the points remain.
    support::ScriptedDialogs cancelled;
    cancelled.expect_open_file("");
    window->OpenButtonClick();
    EXPECT_EQ(stored(), (Points{{1, 2}, {3, 4}}));
}

// Save with no name falls through to the save dialog, and afterwards the caption is the bare path,
// without the prefix Open uses. Each coordinate is written on its own line in a fixed form with a
// leading space, fifteen significant digits and a four-digit exponent.
TEST_F(ScatterWindow, SaveWithoutANameSavesAsAndThenUnderThatName)
{
    points({{1, 2}, {3, 4}});
    const QString path = home.filePath("saved.crd");
    {
        support::ScriptedDialogs script;
        script.expect_save_file(path);
        window->SaveButton->click();
    }
    EXPECT_EQ(window->windowTitle(), path);
    EXPECT_EQ(window->file_name, path);
    EXPECT_EQ(contents(path), " 1.00000000000000E+0000\n 2.00000000000000E+0000\n"
                              " 3.00000000000000E+0000\n 4.00000000000000E+0000\n");
    points({{5, 6}});
    {
        support::ScriptedDialogs script; // no dialog now
        window->SaveButtonClick();
    }
    EXPECT_EQ(contents(path), " 5.00000000000000E+0000\n 6.00000000000000E+0000\n");
}

// A point file the window wrote, opened and saved again at once, gives the
// same bytes: negative, tiny, huge and many-digit values included.
TEST_F(ScatterWindow, OpenThenSaveWritesTheSameBytes)
{
    // An empty set, a single point, and values beyond the range of a double are saved with Save
    // As, then read and saved under the same name.
    const Points sets[] = {
        {},
        {{1, 2}},
        {{-1.0L / 3, 2.0L / 7}, {1e-300L, -1e300L}, {123456789.123456789L, 0}, {-0.0L, 5e-4900L}},
        {{0.1L, 0.2L}, {0.3L, 0.4L}, {-6, 4}, {6, -4}, {1e4000L, -1e-4000L}},
    };
    int n = 0;
    for (const Points& set : sets) {
        SCOPED_TRACE(n);
        points(set);
        const QString path = home.filePath("points" + QString::number(n++) + ".crd");
        support::ScriptedDialogs script;
        script.expect_save_file(path);
        window->SaveasButtonClick();
        const QByteArray saved = contents(path);
        // The points are replaced before opening, so the count check proves Open read the file
        // back rather than keeping the old list.
        points({{9, 9}});
        script.expect_open_file(path);
        window->OpenButtonClick();
        EXPECT_EQ(form->scatter_count(), static_cast<int>(set.size()));
        // Save reuses the name the Open just set, so it overwrites the file saved above and the
        // bytes can be compared.
        window->SaveButtonClick();
        script.verify();
        EXPECT_EQ(contents(path).toStdString(), saved.toStdString());
    }
}

TEST_F(ScatterWindow, AFailedSaveShowsItsBoxAndKeepsTheOldFile)
{
    points({{1, 2}});
    const QString kept = home.filePath("kept.crd");
    {
        support::ScriptedDialogs script;
        script.expect_save_file(kept);
        window->SaveasButtonClick();
        script.verify();
    }
    ASSERT_EQ(window->windowTitle(), kept);
    {
        support::ScriptedDialogs script;
        // A path inside a missing folder cannot be written; the box is expected, and the name from
        // the last successful save stays.
        script.expect_save_file(home.filePath("no such folder/a.crd")).expect_information_box(407);
        window->SaveasButtonClick();
        script.verify();
    }
    // The name and caption are those of the last file written.
    EXPECT_EQ(window->file_name, kept);
    EXPECT_EQ(window->windowTitle(), kept);
    // The name is a folder: the save cannot replace it.
    const QString folder = home.filePath("folder.crd");
    ASSERT_TRUE(QDir().mkdir(folder));
    // The name is set directly, so Save writes with no dialog and its failure gives the
    // information box.
    window->file_name = folder;
    {
        support::ScriptedDialogs script;
        script.expect_information_box(408);
        window->SaveButtonClick();
        EXPECT_EQ(script.information_boxes().at(0).message, "Error occured saving scatter points");
    }
    // The failed save must leave the directory in place.
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// Clear empties the points only; the main picture changes at its next repaint.
TEST_F(ScatterWindow, ClearEmptiesThePointsWithoutARepaint)
{
    points({{10, 20}, {30, 40}});
    form->repaint_now();
    ASSERT_TRUE(marker_shown(10, 20));
    window->ClearButton->click();
    EXPECT_EQ(form->scatter_count(), 0);
    EXPECT_TRUE(marker_shown(10, 20)) << "gone only at the next repaint";
    form->repaint_now();
    EXPECT_FALSE(marker_shown(10, 20));
}

TEST_F(ScatterWindow, SendAndDeactivationDrawThePointsOnTheMainWindow)
{
    points({{10, 20}});
    blank_main_window();
    // Send and deactivation each draw the points on the main window, and blanking before each one
    // keeps their effects apart.
    window->SendButton->click();
    EXPECT_TRUE(marker_shown(10, 20));
    blank_main_window();
    window->FormDeactivate();
    EXPECT_TRUE(marker_shown(10, 20));
}

// Each scatter menu item on the main window does what the matching button does. Open and Clear
// also reset the main window's green_shown flag.
TEST_F(ScatterWindow, TheScatterMenuItemsDoWhatTheButtonsDo)
{
    const QString path = file("menu.crd", "10\n20\n");
    {
        support::ScriptedDialogs script;
        script.expect_open_file(path);
        form->green_shown = true;
        form->ScatterOpen1->trigger();
        EXPECT_FALSE(form->green_shown);
    }
    EXPECT_EQ(stored(), (Points{{10, 20}}));
    EXPECT_EQ(window->windowTitle(), "Scatter points " + path);

    points({{7, 8}});
    // Save writes to the name the menu's Open just set, with no dialog.
    form->ScatterSave1->trigger();
    EXPECT_EQ(contents(path), " 7.00000000000000E+0000\n 8.00000000000000E+0000\n");

    const QString other = home.filePath("other.crd");
    {
        support::ScriptedDialogs script;
        script.expect_save_file(other);
        form->ScatterSaveas1->trigger();
    }
    EXPECT_EQ(window->windowTitle(), other);
    // Save As writes the same bytes to the new name, and the caption follows it.
    EXPECT_EQ(contents(other), contents(path));

    form->green_shown = true;
    form->ScatterClear1->trigger();
    EXPECT_FALSE(form->green_shown);
    EXPECT_EQ(form->scatter_count(), 0);
}

} // namespace
