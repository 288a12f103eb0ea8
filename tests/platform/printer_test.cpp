/*
 * The object that printer() returns is sent to a PDF file. begin_doc and end_doc bracket the page.
 * Its canvas is an image of the printable area, and Tpapercanvas draws on it with pens, an XOR pen
 * and text. The first two cases point the printer back at an empty output file when they finish,
 * because each leaves it set on the object printer() returns. The last case uses a Printer of its
 * own and checks when its device is made.
 */
#include "platform/printer.h"

#include "plotwindow/papercanvas.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

TEST(Printer, PictureDrawnOnThePageReachesAPdfFile)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("page.pdf");
    Printer& p = printer();
    p.set_output_file(pdf);
    p.set_resolution(150);
    p.title = "Kurvex";
    // printing() is true only between begin_doc and end_doc, or until abort_doc.
    ASSERT_TRUE(p.begin_doc());
    EXPECT_TRUE(p.printing());
    // The page image has the printable area at the printer's resolution.
    EXPECT_GT(p.page_width(), 1000);
    // The page width is over 1000 pixels at 150 per inch, and the page is taller than it is wide.
    EXPECT_GT(p.page_height(), p.page_width());
    EXPECT_EQ(p.canvas().pixel(p.page_width() / 2, p.page_height() / 2), clWhite);

    Tpapercanvas paper(p.canvas(), false, 2.0L, 2.0L);
    paper.set_pen(clBlue, pmCopy, psSolid, 3);
    paper.moveto(10, 10);
    paper.lineto(300, 200);
    paper.set_pen(clRed, pmXor, psSolid, 1);
    paper.moveto(10, 200);
    paper.lineto(300, 10);
    paper.set_font("times new roman", -14, 0, clBlack);
    paper.textout(20, 300, QString("y = sin x"));
    // The drawing is on the page image before end_doc writes it out.
    EXPECT_EQ(p.canvas().pixel(20, 20), clBlue);
    p.end_doc();
    EXPECT_FALSE(p.printing());
    p.set_output_file(QString());

    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(5);
    EXPECT_EQ(head, "%PDF-");
    // A file over 1000 bytes holds more than the header, so the page reached it.
    EXPECT_GT(f.size(), 1000);
}

TEST(Printer, AbortedDocumentStopsPrinting)
{
    QTemporaryDir dir;
    Printer& p = printer();
    p.set_output_file(dir.filePath("aborted.pdf"));
    ASSERT_TRUE(p.begin_doc());
    p.abort_doc();
    EXPECT_FALSE(p.printing());
    p.set_output_file(QString());
}

TEST(Printer, PrintSystemIsOpenedOnlyWhenFirstNeeded)
{
    Printer p;
    EXPECT_FALSE(p.device_made());
    EXPECT_FALSE(p.printing());
    p.canvas().moveto(0, 0);
    p.canvas().lineto(10, 10);
    // Drawing on the canvas and asking for the page width both leave the device unmade, and the
    // width reads 0.
    EXPECT_EQ(p.page_width(), 0);
    EXPECT_FALSE(p.device_made());
    // resolution() makes the device, and it reads 300 unless set.
    EXPECT_EQ(p.resolution(), 300);
    EXPECT_TRUE(p.device_made());
}
