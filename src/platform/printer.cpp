/*
 * Prints by drawing each page into an RGB32 image through a Canvas and painting that image onto a
 * QPrinter. begin_doc opens the painter and sizes a white page to the printable area; new_page and
 * end_doc paint the image out, and abort_doc drops the job. printer() keeps one instance, deleted
 * by a Qt post routine.
 */
#include "platform/printer.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>

namespace platform {

Printer::Printer() : page_(0, 0, QImage::Format_RGB32), canvas_(page_) {}

Printer::~Printer()
{
    // A document still open when the Printer is destroyed is aborted, not printed.
    abort_doc();
}

QPrinter& Printer::device() const
{
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::PrinterResolution);
        printer_->setResolution(300);
    }
    return *printer_;
}

void Printer::set_output_file(const QString& pdf_path)
{
    // An empty path leaves the output format as it was and only clears the file name.
    if (!pdf_path.isEmpty())
        device().setOutputFormat(QPrinter::PdfFormat);
    device().setOutputFileName(pdf_path);
}

void Printer::set_resolution(int dpi)
{
    device().setResolution(dpi);
}

int Printer::resolution() const
{
    return device().resolution();
}

bool Printer::begin_doc()
{
    // Already printing: true, and the current page is kept.
    if (painter_)
        return true;
    QPrinter& printer = device();
    printer.setDocName(title);
    auto painter = std::make_unique<QPainter>();
    // On failure painter_ stays empty, so printing() is false and the page calls do nothing.
    if (!painter->begin(&printer))
        return false;
    painter_ = std::move(painter);
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    page_ = QImage(area.size(), QImage::Format_RGB32);
    page_.fill(Qt::white);
    canvas_.moveto(0, 0);
    return true;
}

void Printer::send_page()
{
    painter_->drawImage(0, 0, page_);
}

void Printer::new_page()
{
    if (!painter_)
        return;
    send_page();
    printer_->newPage();
    page_.fill(Qt::white);
}

void Printer::end_doc()
{
    if (!painter_)
        return;
    send_page();
    painter_->end();
    painter_.reset();
}

void Printer::abort_doc()
{
    if (!painter_)
        return;
    printer_->abort();
    painter_->end();
    painter_.reset();
}

namespace {
Printer* the_printer = nullptr;
}

Printer& printer()
{
    if (!the_printer) {
        the_printer = new Printer;
        // Freed with the application, while the print system still stands.
        qAddPostRoutine([] {
            delete the_printer;
            the_printer = nullptr;
        });
    }
    return *the_printer;
}

} // namespace platform
