/*
 * Builds the splash window: a picture stored as a resource in binary pixmap form, replaced by
 * white when it cannot be read, with three notice lines painted beneath it. show_splash_window
 * makes the single global window when none exists, centres and paints it, and free_splash_window
 * deletes it.
 */
#include "app/splash.h"

#include <QGuiApplication>
#include <QPainter>
#include <QResource>
#include <QScreen>

TSplashscreen* Splashscreen = nullptr;

const char* const TSplashscreen::notice_lines[3] = {
    "Kurvex - graphs for school mathematics",
    ("Version " KURVEX_VERSION),
    "Starting, please wait ...",
};

TSplashscreen::TSplashscreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), picture_(splash_picture())
{
    setObjectName("Splashscreen");
    setFixedSize(client_width, client_height);
}

namespace {

// The stored picture: a binary portable pixmap ("P6", width, height, 255, then
// the rows of red, green and blue bytes). Null when the bytes are not one of
// width x height.
QImage read_pixmap(const QByteArray& bytes, int width, int height)
{
    // The header must match byte for byte with single separators, so any other spacing is refused.
    // For 393 x 273 the data after it must be exactly 393 * 3 * 273 = 321867 bytes.
    const QByteArray header = "P6\n" + QByteArray::number(width) + ' ' + QByteArray::number(height) + "\n255\n";
    const qsizetype row = qsizetype(width) * 3;
    if (!bytes.startsWith(header) || bytes.size() != header.size() + row * height)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    const auto* from = reinterpret_cast<const uchar*>(bytes.constData() + header.size());
    for (int y = 0; y < height; ++y, from += row) {
        // Each three bytes become one opaque 32-bit pixel.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(from[3 * x], from[3 * x + 1], from[3 * x + 2]);
    }
    return image;
}

} // namespace

QImage TSplashscreen::splash_picture()
{
    // The resources live in the core library, which the linker would leave out unasked.
    Q_INIT_RESOURCE(resources);
    const QResource stored(":/splash.ppm");
    // The picture must be exactly the window's width and picture_height high, or white is used.
    QImage image = read_pixmap(stored.uncompressedData(), client_width, picture_height);
    if (image.isNull()) {
        image = QImage(client_width, picture_height, QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    return image;
}

void TSplashscreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, picture_);
    QFont font("Liberation Sans");
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(Qt::black);
    // Rows are 18 pixels apart from picture_height + 4, so the third ends at 273 + 4 + 54 = 331,
    // inside the 333-pixel window.
    for (int i = 0; i < 3; ++i)
        p.drawText(QRect(8, picture_height + 4 + i * 18, client_width - 16, 18), Qt::AlignHCenter,
                   notice_lines[i]);
}

TSplashscreen& show_splash_window()
{
    // A second call reuses the window, only moving and showing it again.
    if (!Splashscreen)
        Splashscreen = new TSplashscreen;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // Full screen geometry is used here, unlike the available geometry used for the windows
        // centred later.
        const QRect area = screen->geometry();
        Splashscreen->move(area.center() - QPoint(TSplashscreen::client_width / 2, TSplashscreen::client_height / 2));
    }
    Splashscreen->show();
    // repaint paints at once, before the event loop runs.
    Splashscreen->repaint();
    return *Splashscreen;
}

void free_splash_window()
{
    // Deleting a null pointer does nothing, so a second call only clears the global again.
    delete Splashscreen;
    Splashscreen = nullptr;
}
