#include "platform/printer.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>

namespace platform {

Printer::Printer()
    : printer_(std::make_unique<QPrinter>(QPrinter::PrinterResolution)), page_(0, 0, QImage::Format_RGB32),
      canvas_(page_)
{
    printer_->setResolution(300);
}

Printer::~Printer()
{
    abort_doc();
}

void Printer::set_output_file(const QString& pdf_path)
{
    if (!pdf_path.isEmpty())
        printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(pdf_path);
}

void Printer::set_resolution(int dpi)
{
    printer_->setResolution(dpi);
}

int Printer::resolution() const
{
    return printer_->resolution();
}

bool Printer::begin_doc()
{
    if (painter_)
        return true;
    printer_->setDocName(title);
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer_.get()))
        return false;
    painter_ = std::move(painter);
    const QRect area = printer_->pageLayout().paintRectPixels(printer_->resolution());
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
