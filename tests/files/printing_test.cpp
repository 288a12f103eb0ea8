#include "picture_fixture.h"
#include "platform/printer.h"
#include "plotwindow/papercanvas.h"

#include <QAction>
#include <QDate>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <utility>
#include <vector>
#include <cmath>

namespace {

using support::count_colour;

// The printer writes a PDF of one page of the given size in pixels (72 an inch, no margins).
class Printing : public support::PictureDocumentTest {
protected:
    void SetUp() override
    {
        PictureDocumentTest::SetUp();
        make_document(400, 300);
        set_page(800, 900);
    }

    void set_page(int width, int height)
    {
        platform::Printer& p = platform::printer();
        p.set_output_file(home.filePath("print.pdf"));
        p.set_resolution(72);
        p.qprinter().setFullPage(true);
        p.qprinter().setPageLayout(QPageLayout(QPageSize(QSizeF(width, height), QPageSize::Point, QString(),
                                                         QPageSize::ExactMatch),
                                               QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    }

    // Prints through the File menu; the information boxes shown.
    std::vector<int> print()
    {
        support::ScriptedDialogs script;
        script.allow_information_boxes();
        form->Print1->trigger();
        return script.information_box_numbers();
    }

    const QImage& page() { return platform::printer().canvas().image(); }

    // The rows and columns of page pixels that are not white within rows top .. bottom.
    QRect ink(int top, int bottom)
    {
        QRect found;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < page().width(); ++x)
                if ((page().pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    found |= QRect(x, y, 1, 1);
        return found;
    }
};

TEST_F(Printing, PageTwiceAsWideThriceAsHighPrintsAtScale2)
{
    EXPECT_TRUE(print().empty());
    ASSERT_EQ(page().size(), QSize(800, 900));
    EXPECT_EQ(form->printer_canvas->x_scale, 2);
    EXPECT_EQ(form->printer_canvas->y_scale, 2);
    EXPECT_FALSE(platform::printer().printing());
    EXPECT_GT(QFileInfo(home.filePath("print.pdf")).size(), 0);

    // The picture at twice its size from the top left corner.
    EXPECT_TRUE(colour_near(page(), pixel(0, 2.5L), form->axes_pen.colour, 2, 2));
    for (const extended x : {-2.0L, 1.0L})
        EXPECT_TRUE(colour_near(page(), pixel(x, std::sin(x)), curve_colour, 4, 2)) << double(x);
    EXPECT_TRUE(colour_near(page(), {100, 60}, chalk_colour, 2, 2));
    EXPECT_TRUE(colour_near(page(), {203, 43}, back_colour, 2, 2));
    // Shading is printed.
    EXPECT_GT(count_colour(page(), region_colour, region_area(2)), 0);

    // Below the picture the page is blank down to the footer, which ends at
    // the bottom edge, centred.
    platform::Canvas& c = platform::printer().canvas();
    const QString footer = form->print_footer();
    const int footer_height = c.text_height(footer);
    ASSERT_GT(footer_height, 0);
    EXPECT_TRUE(ink(600, 900 - footer_height).isEmpty());
    const QRect text = ink(900 - footer_height, 900);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_LE(text.bottom(), 899);
    EXPECT_LE(std::abs(text.left() - (799 - text.right())), 6) << text.left() << " " << text.right();
    EXPECT_NEAR(text.width(), c.text_width(footer), 6);
}

TEST_F(Printing, ToolBarButtonPrintsAtOnce)
{
    support::ScriptedDialogs script;
    form->SpeedButton38->click();
    EXPECT_TRUE(script.log().isEmpty()) << script.log().join("; ").toStdString();
    EXPECT_GT(QFileInfo(home.filePath("print.pdf")).size(), 0);
}

TEST_F(Printing, EachCommandErasesThePendingAreaPathFirst)
{
    const auto cancel_save = [](support::ScriptedDialogs& s) { s.expect_save_file(""); };
    const auto cancel_setup = [](support::ScriptedDialogs& s) { s.expect_printer_setup(false); };
    const auto close_svg = [](support::ScriptedDialogs& s) { s.expect_modal("SVGForm", platform::mrCancel); };
    const auto nothing = [](support::ScriptedDialogs&) {};
    const std::vector<std::pair<std::function<void()>, std::function<void(support::ScriptedDialogs&)>>> commands = {
        {[&] { form->Saveasbmp1->trigger(); }, cancel_save},
        {[&] { form->Saveasjpg1->trigger(); }, cancel_save},
        {[&] { form->Print1->trigger(); }, nothing},
        {[&] { form->PrinterSetup1->trigger(); }, cancel_setup},
        {[&] { form->SVG_write_btn->click(); }, close_svg}};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        form->green_shown = true;
        support::ScriptedDialogs script;
        commands[i].second(script);
        commands[i].first();
        EXPECT_FALSE(form->green_shown) << "command " << i;
    }
}

TEST_F(Printing, FooterNamesTheProgramTheDocumentAndTheDate)
{
    const QString date = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(form->print_footer(), "Kurvex   " + date);
    form->file_name = home.filePath("lessons/circle.tl2");
    EXPECT_EQ(form->print_footer(), "Kurvex   circle.tl2   " + date);
}

TEST_F(Printing, ScaleFollowsTheTighterDirection)
{
    set_page(1200, 450);
    EXPECT_TRUE(print().empty());
    EXPECT_EQ(form->printer_canvas->x_scale, 1.5L);
    EXPECT_EQ(form->printer_canvas->y_scale, 1.5L);
}

TEST_F(Printing, NoClientAreaGives146)
{
    for (const QSize size : {QSize(0, 300), QSize(400, 0)}) {
        form->client()->resize(size);
        ASSERT_EQ(QSize(form->client_width(), form->client_height()), size);
        EXPECT_EQ(print(), std::vector<int>{146});
        EXPECT_FALSE(platform::printer().printing());
        EXPECT_FALSE(QFileInfo::exists(home.filePath("print.pdf")));
    }
}

TEST_F(Printing, PrinterSetupGoesThroughTheDialogService)
{
    support::ScriptedDialogs script;
    script.expect_printer_setup(false);
    form->PrinterSetup1->trigger();
}

// Whether the colours differ by at most tolerance in each of red, green and blue.
bool close_colours(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Pixels of the image within area whose colour lies within tolerance of c.
int count_near(const QImage& image, platform::Colour c, QRect area, int tolerance)
{
    const QRgb want = platform::to_rgb(c);
    area &= image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += close_colours(image.pixel(x, y), want, tolerance);
    return n;
}

// Pixels within area tinted towards the colour c, whose channels are each
// high or 0: every high channel of c at least 40 above every other one, as a
// thin line of c keeps its hue in a JPEG picture when not its colour.
int count_tinted(const QImage& image, platform::Colour c, QRect area)
{
    const QRgb want = platform::to_rgb(c);
    const int wanted[] = {qRed(want), qGreen(want), qBlue(want)};
    area &= image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int got[] = {qRed(p), qGreen(p), qBlue(p)};
            int high = 255, low = 0;
            for (int i = 0; i < 3; ++i) {
                if (wanted[i] >= 128)
                    high = std::min(high, got[i]);
                else
                    low = std::max(low, got[i]);
            }
            n += high >= low + 40;
        }
    return n;
}

TEST_F(Printing, APdfFileChosenInPrinterSetupReceivesThePictureAndTheFooter)
{
    // No file chosen yet, as at start-up; the user picks "Print to File
    // (PDF)" in the dialog and names the file.
    const QString chosen = home.filePath("chosen.pdf");
    platform::printer().set_output_file(QString());
    {
        support::ScriptedDialogs script;
        script.expect_printer_setup([&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(chosen);
        });
        form->PrinterSetup1->trigger();
    }
    EXPECT_TRUE(print().empty());
    ASSERT_TRUE(QFileInfo::exists(chosen));
    EXPECT_FALSE(QFileInfo::exists(home.filePath("print.pdf")));

    // The PDF's page as a viewer shows it, one pixel a point.
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    ASSERT_FALSE(pdftoppm.isEmpty()) << "pdftoppm (poppler-utils, installed by scripts/setup) is needed";
    const QString base = home.filePath("shown");
    QProcess render;
    render.start(pdftoppm, {"-r", "72", "-png", "-singlefile", chosen, base});
    ASSERT_TRUE(render.waitForFinished(60000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    const QImage shown(base + ".png");
    ASSERT_EQ(shown.size(), QSize(800, 900));

    // The page goes into the PDF as a JPEG picture: flat colours come back
    // close, thin lines keep their hue. The picture at twice its size: curve,
    // chalk, text box and shading.
    for (const extended x : {-2.0L, 1.0L}) {
        const QPoint p = pixel(x, std::sin(x)) * 2;
        EXPECT_GT(count_tinted(shown, curve_colour, QRect(p - QPoint(4, 4), QSize(9, 9))), 0) << double(x);
    }
    EXPECT_GT(count_tinted(shown, chalk_colour, QRect(198, 118, 5, 5)), 0);
    EXPECT_GT(count_near(shown, back_colour, QRect(404, 84, 5, 5), 16), 0);
    EXPECT_GT(count_tinted(shown, region_colour, region_area(2)), 0);
    // The footer's text along the bottom edge, below a blank band.
    const int footer_height = platform::printer().canvas().text_height(form->print_footer());
    ASSERT_GT(footer_height, 0);
    const QRect band(0, 600, 800, 900 - footer_height - 8 - 600);
    EXPECT_EQ(count_near(shown, platform::clWhite, band, 16), band.width() * band.height());
    EXPECT_GT(count_near(shown, platform::clBlack, QRect(0, 900 - footer_height, 800, footer_height), 90), 20);
    // On the whole the page the printer drew.
    long long difference = 0;
    for (int y = 0; y < 900; ++y)
        for (int x = 0; x < 800; ++x) {
            const QRgb a = shown.pixel(x, y), b = page().pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    EXPECT_LT(double(difference) / (3.0 * 800 * 900), 4.0) << "mean difference a channel";
}

// Last: a drawing that fails halfway through the page drops the job.
TEST_F(Printing, FailureMidJobAbortsTheJobAndGives146)
{
    ASSERT_TRUE(print().empty());
    const qint64 whole = QFileInfo(home.filePath("print.pdf")).size();
    form->textboxes[0].box.left = INT_MAX / 2;
    support::ScriptedDialogs script;
    script.allow_information_boxes();
    form->Print1->trigger();
    ASSERT_EQ(script.information_box_numbers(), std::vector<int>{146});
    EXPECT_EQ(script.information_boxes()[0].message, "Error occured during print operation");
    EXPECT_EQ(script.information_boxes()[0].more_info, "Is your printer switched on, on line etc.");
    EXPECT_FALSE(platform::printer().printing());
    // The page is dropped: what a PDF printer leaves holds no picture.
    const qint64 dropped = QFileInfo(home.filePath("print.pdf")).size();
    EXPECT_LT(dropped, whole / 2) << dropped << " of " << whole;
}

} // namespace
