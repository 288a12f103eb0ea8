#pragma once

#include "platform/canvas.h"

#include <QImage>
#include <QString>

#include <memory>

class QPrinter;
class QPainter;

namespace platform {

// The printer surface: each page is drawn through a Canvas on an image at the printer's
// resolution (so XOR pens print as on the screen) and handed to QPrinter as a picture.
// The QPrinter, whose making loads the print system, is made when first needed.
class Printer {
public:
    Printer();
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    QPrinter& qprinter() { return device(); }
    // Whether the QPrinter has been made yet.
    bool device_made() const { return printer_ != nullptr; }
    // Print to a PDF file instead of the chosen printer (empty: the printer).
    void set_output_file(const QString& pdf_path);
    // Pixels an inch of the page image (300 unless set).
    void set_resolution(int dpi);
    int resolution() const;

    QString title;
    // Starts a document with a white page the size of the printable area; false when the
    // printer cannot be opened.
    bool begin_doc();
    // Sends the page and starts a white one.
    void new_page();
    // Sends the last page and closes the document.
    void end_doc();
    // Drops the document.
    void abort_doc();
    bool printing() const { return painter_ != nullptr; }

    // The page's canvas (also usable, on an empty page, while not printing).
    Canvas& canvas() { return canvas_; }
    int page_width() const { return page_.width(); }
    int page_height() const { return page_.height(); }

private:
    QPrinter& device() const;
    void send_page();

    mutable std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    QImage page_;
    Canvas canvas_;
};

// The program's one printer.
Printer& printer();

} // namespace platform
