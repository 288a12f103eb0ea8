/*
 * Builds the about box as three tabs, a drawn title picture, a contact text and a read-only
 * licence view, with an OK button that ends the modal run with mrOk. read_licence reads at most
 * licence_cap bytes of the file, cuts a long file at its last line break and marks the cut with a
 * final notice line. FormCreate stores those lines and shows them joined; it runs from the
 * constructor and again at each show the program itself asks for, so a changed file appears the
 * next time the box opens.
 */
#include "app/about_box.h"

#include "platform/dialogs.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

#include <cmath>

namespace {

// Axes, a parabola and a sine curve under the program's name.
QImage title_picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The origin sits at mid-width and two thirds down, and 30 pixels stand for one unit on both
    // axes.
    const int cx = width / 2, cy = height * 2 / 3;
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(10, cy, width - 10, cy);
    p.drawLine(cx, 10, cx, height - 10);
    const auto curve = [&](const QColor& colour, auto f) {
        QPainterPath path;
        for (int px = 10; px <= width - 10; ++px) {
            // Example: width 360 gives cx 180, so the first column, px 10, maps to x = -170 / 30,
            // about -5.67.
            const double x = (px - cx) / 30.0;
            const double py = cy - 30.0 * f(x);
            // The first column starts the path and each later one adds a straight piece, giving a
            // polyline of one point per pixel column.
            if (px == 10)
                path.moveTo(px, py);
            else
                path.lineTo(px, py);
        }
        p.setPen(QPen(colour, 2));
        p.drawPath(path);
    };
    curve(Qt::blue, [](double x) { return x * x / 4 - 1; });
    curve(Qt::red, [](double x) { return std::sin(x); });
    QFont font("Liberation Serif");
    font.setPixelSize(30);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRect(0, 8, width, 40), Qt::AlignHCenter, "Kurvex");
    return image;
}

} // namespace

TAboutbox::TAboutbox(QWidget* parent) : QWidget(parent)
{
    setObjectName("Aboutbox");
    setWindowTitle("About Kurvex");

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->setGeometry(4, 4, designed_width - 8, designed_height - 48);

    Image1 = new QLabel;
    Image1->setObjectName("Image1");
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(QPixmap::fromImage(title_picture(picture_width, picture_height)));
    PageControl1->addTab(Image1, "Kurvex");

    ContactLabel = new QLabel;
    ContactLabel->setObjectName("ContactLabel");
    ContactLabel->setTextFormat(Qt::PlainText);
    ContactLabel->setWordWrap(true);
    ContactLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ContactLabel->setMargin(8);
    ContactLabel->setText("Kurvex - a graph plotter for teaching school mathematics.\n\n"
                          "Questions, suggestions and reports of faults are welcome: please pass them "
                          "to the person who looks after Kurvex at your school, or to the Kurvex "
                          "developers through the project's issue tracker.");
    PageControl1->addTab(ContactLabel, "Contact");

    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    PageControl1->addTab(Memo1, "Licence");

    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setGeometry(designed_width / 2 - 42, designed_height - 38, 84, 28);
    connect(OKButton, &QPushButton::clicked, this, [this] { platform::end_modal(*this, platform::mrOk); });

    resize(designed_width, designed_height);
    FormCreate();
}

QString TAboutbox::cut_notice()
{
    return QStringLiteral("(The licence is longer than %1 KB; the rest is not shown.)").arg(licence_cap / 1024);
}

QStringList TAboutbox::read_licence(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Asking for one byte past the cap tells a file longer than the cap from one exactly at it.
    QByteArray bytes = file.read(licence_cap + 1);
    const bool cut = bytes.size() > licence_cap;
    if (cut) {
        bytes.truncate(licence_cap);
        // Cut at the last line break, so no line is shown half.
        const qsizetype end = bytes.lastIndexOf('\n');
        if (end >= 0)
            bytes.truncate(end);
    }
    QString text = QString::fromUtf8(bytes);
    // Windows line ends become single breaks before the split, so no line keeps a trailing
    // carriage return.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines;
    if (!text.isEmpty()) {
        // One trailing break is dropped so the split yields no empty last line; an empty file
        // gives no lines, and a file that cannot be opened has already returned none.
        if (text.endsWith('\n'))
            text.chop(1);
        lines = text.split('\n');
    }
    // Added after the split, so the notice is always a line of its own, after the last kept line.
    if (cut)
        lines << cut_notice();
    return lines;
}

void TAboutbox::FormCreate()
{
    licence_lines_ = read_licence(QStringLiteral("license.txt"));
    Memo1->setPlainText(licence_lines_.join('\n'));
}

void TAboutbox::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window; only
    // shows asked for by the program reread the licence.
    if (!event->spontaneous())
        FormCreate();
}
