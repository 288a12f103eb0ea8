#include "app/splash.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>
#include <cmath>

TSplashscreen* Splashscreen = nullptr;

const char* const TSplashscreen::notice_lines[3] = {
    "Kurvex - graphs for school mathematics",
    "Version " KURVEX_VERSION,
    "Starting, please wait ...",
};

TSplashscreen::TSplashscreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), picture_(splash_picture())
{
    setObjectName("Splashscreen");
    setFixedSize(client_width, client_height);
}

namespace {

// Qt's raster engine hands a fill of about a hundred spans or more to worker
// threads; starting them and passing the work across costs far more than the
// small fills of this picture. Lines and bands of at most this many pixels
// stay on the calling thread (a pen of width 2 or less gives at most two
// spans a row).
constexpr int piece = 45;

// Draws a horizontal or vertical line with whole-pixel ends as the pen with
// its square caps would, clipped to the picture, in flat-capped pieces: the
// pieces meet at pixel boundaries, so the pixels are the same as one line's.
void draw_straight(QPainter& p, QPen pen, QPoint from, QPoint to)
{
    const bool across = from.y() == to.y();
    const qreal half = pen.widthF() / 2;
    const qreal limit = across ? TSplashscreen::client_width : TSplashscreen::picture_height;
    const int a = across ? from.x() : from.y(), b = across ? to.x() : to.y();
    const qreal first = std::max(std::min(a, b) - half, qreal(0));
    const qreal last = std::min(std::max(a, b) + half, limit);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    for (qreal s = first; s < last; s += piece) {
        const qreal e = std::min(s + piece, last);
        if (across)
            p.drawLine(QPointF(s, from.y()), QPointF(e, from.y()));
        else
            p.drawLine(QPointF(from.x(), s), QPointF(from.x(), e));
    }
}

} // namespace

QImage TSplashscreen::splash_picture()
{
    QImage image(client_width, picture_height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, picture_height);
    sky.setColorAt(0, QColor(16, 40, 96));
    sky.setColorAt(1, QColor(40, 110, 170));
    for (int y = 0; y < picture_height; y += piece)
        p.fillRect(QRect(0, y, client_width, std::min(piece, picture_height - y)), sky);

    // Squared paper. The lines' ends lie on the picture's edges, so the pieces
    // start and end on whole pixels.
    const QPen paper(QColor(255, 255, 255, 40), 1);
    for (int x = 0; x < client_width; x += 20)
        draw_straight(p, paper, QPoint(x, 0), QPoint(x, picture_height));
    for (int y = 0; y < picture_height; y += 20)
        draw_straight(p, paper, QPoint(0, y), QPoint(client_width, y));

    // Axes through the middle.
    const int ox = client_width / 2, oy = picture_height / 2 + 20;
    const QPen axis(QColor(255, 255, 255, 160), 2);
    draw_straight(p, axis, QPoint(10, oy), QPoint(client_width - 10, oy));
    draw_straight(p, axis, QPoint(ox, 10), QPoint(ox, picture_height - 10));

    // Two curves: a sine wave and a parabola.
    QPainterPath wave, parabola;
    for (int x = 10; x <= client_width - 10; ++x) {
        const double u = (x - ox) / 30.0;
        const double ys = oy - 40.0 * std::sin(u);
        const double yp = oy - 6.0 * (u * u) + 90.0;
        if (x == 10) {
            wave.moveTo(x, ys);
            parabola.moveTo(x, yp);
        } else {
            wave.lineTo(x, ys);
            parabola.lineTo(x, yp);
        }
    }
    p.setPen(QPen(QColor(255, 90, 70), 3));
    p.drawPath(wave);
    p.setPen(QPen(QColor(120, 230, 120), 3));
    p.drawPath(parabola);

    // The name.
    QFont title("Liberation Serif");
    title.setPixelSize(56);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRect(0, 14, client_width, 70), Qt::AlignHCenter | Qt::AlignVCenter, "Kurvex");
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
    for (int i = 0; i < 3; ++i)
        p.drawText(QRect(8, picture_height + 4 + i * 18, client_width - 16, 18), Qt::AlignHCenter,
                   notice_lines[i]);
}

TSplashscreen& show_splash_window()
{
    if (!Splashscreen)
        Splashscreen = new TSplashscreen;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        Splashscreen->move(area.center() - QPoint(TSplashscreen::client_width / 2, TSplashscreen::client_height / 2));
    }
    Splashscreen->show();
    Splashscreen->repaint();
    return *Splashscreen;
}

void free_splash_window()
{
    delete Splashscreen;
    Splashscreen = nullptr;
}
