// The tool buttons' pictures. Each is a routine that draws on a 20 x 20 grid;
// an icon engine scales it to the pixels asked for and keeps what it drew.
// One style throughout: dark outlines one grid unit wide on half units, so
// that they fall on whole pixels at one and two pixels a unit; curves in
// blue, lines found by a tool in red, shapes in green with their images in
// orange, chalk on a patch of board, and badges for adding (green +) and
// deleting (red x).
#include "resources/button_pictures.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>

namespace resources {
namespace {

using Draw = std::function<void(QPainter&)>;

// Every picture is drawn in these units. pixmap scales the painter by the requested size divided
// by grid on each axis, so at 20 pixels one unit is one pixel and at 40 pixels it is two. A
// non-square size stretches the picture.
constexpr double grid = 20;

const QColor ink(40, 40, 40);
const QColor curve_blue(30, 90, 200);
const QColor found_red(210, 40, 40);
const QColor shape_green(30, 140, 60);
const QColor shape_fill(190, 235, 195);
const QColor image_orange(225, 115, 20);
const QColor image_fill(252, 215, 170);
const QColor paper_cyan(70, 170, 190);
const QColor board_frame(150, 100, 50);
const QColor chalk_white(240, 240, 225);
const QColor chalk_dust(150, 180, 160);
const QColor chalk_yellow(250, 220, 90);
const QColor sheet(255, 255, 255);
const QColor region_green(140, 220, 140);
const QColor folder_yellow(232, 190, 80);
const QColor disk_blue(60, 110, 190);

// ---- the icon engine -------------------------------------------------------------------

class PictureEngine : public QIconEngine {
public:
    // The drawing routine is stored. clone hands the same routine to a new engine, which starts
    // with an empty cache.
    explicit PictureEngine(Draw draw) : draw_(std::move(draw)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The pixmap is asked for in device pixels: a 16 x 16 rect at a ratio of 2 draws a 32 x 32
        // pixmap into it, so the picture stays sharp. A painter with no device falls back to a
        // ratio of 1.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pm = pixmap(rect.size() * ratio, mode, state);
        painter->drawPixmap(rect, pm);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        // An empty size gives a null pixmap and adds nothing to the cache.
        if (size.isEmpty())
            return {};
        const bool disabled = mode == QIcon::Disabled;
        // The cache is keyed on size and on whether the mode is Disabled only. The Active and
        // Selected modes share the normal picture, and state is ignored. Entries are never
        // removed.
        for (const Drawn& d : drawn_)
            if (d.size == size && d.disabled == disabled)
                return d.pixmap;
        // grey_out relies on this premultiplied 32-bit format. The transparent fill leaves undrawn
        // parts see-through.
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The painter lives in its own block, so painting has ended before grey_out edits the
            // pixels and the pixmap is made.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.scale(size.width() / grid, size.height() / grid);
            draw_(p);
        }
        if (disabled)
            grey_out(image);
        // The pixmap stored in the cache is the one that is returned, so later requests of the
        // same size and mode get the same picture.
        drawn_.push_back({size, disabled, QPixmap::fromImage(image)});
        return drawn_.back().pixmap;
    }

    // Any requested size can be drawn, so every size is reported as available.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new PictureEngine(draw_); }
    QString key() const override { return QStringLiteral("kurvex.picture"); }
    // Reporting false makes QIcon treat the icon as having content even before anything is drawn.
    bool isNull() override { return false; }

private:
    // A disabled button's picture: grey and faint.
    static void grey_out(QImage& image)
    {
        for (int y = 0; y < image.height(); ++y) {
            // Reading a scan line as QRgb values is valid because the image is 32-bit ARGB.
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = row[x];
                const int a = qAlpha(c);
                // Fully transparent pixels are skipped and stay transparent.
                if (a == 0)
                    continue;
                // Premultiplied: the grey of the colour keeps its alpha.
                const int g = (qRed(c) * 11 + qGreen(c) * 16 + qBlue(c) * 5) / 32;
                // The alpha becomes 2/5 of its value, and the grey is first moved halfway toward
                // the alpha (toward white in premultiplied terms) and then scaled by 2/5 as well.
                // The weights sum to 32, so g is at most a and ng is at most na, keeping the pixel
                // valid. Example: opaque black (a = 255, g = 0) gives ng = 50 and na = 102, a mid
                // grey at about 40% opacity.
                const int na = a * 2 / 5;
                const int ng = (g + (a - g) / 2) * 2 / 5;
                row[x] = qRgba(ng, ng, ng, na);
            }
        }
    }

    // One cached picture: the size it was drawn at, whether it was greyed, and the result.
    struct Drawn {
        QSize size;
        bool disabled;
        QPixmap pixmap;
    };
    Draw draw_;
    std::vector<Drawn> drawn_;
};

// ---- drawing helpers ----------------------------------------------------------------------

QPen pen(const QColor& c, double width = 1)
{
    // Round caps make a line's ends extend beyond its end points by half the pen width.
    QPen p(c, width);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

QPen dashed(const QColor& c, double width = 1)
{
    // Qt measures dash patterns in pen widths: 2 widths on, 1.5 off. Flat caps keep the dashes at
    // exactly that length.
    QPen p(c, width, Qt::CustomDashLine, Qt::FlatCap);
    p.setDashPattern({2, 1.5});
    return p;
}

void outline(QPainter& p, const QColor& c = ink, double width = 1)
{
    p.setPen(pen(c, width));
    p.setBrush(Qt::NoBrush);
}

void filled(QPainter& p, const QColor& line, const QColor& fill, double width = 1)
{
    p.setPen(pen(line, width));
    p.setBrush(fill);
}

void polyline(QPainter& p, std::initializer_list<QPointF> points)
{
    // The initializer list's contiguous storage is passed to Qt directly.
    p.drawPolyline(points.begin(), static_cast<int>(points.size()));
}

void polygon(QPainter& p, std::initializer_list<QPointF> points)
{
    p.drawPolygon(points.begin(), static_cast<int>(points.size()));
}

// A solid arrowhead at tip pointing away from from.
void arrowhead(QPainter& p, QPointF from, QPointF tip, const QColor& c, double length = 4, double half = 2.2)
{
    // u is the unit direction toward the tip and v is perpendicular to it. From (0, 0) to a tip at
    // (10, 0) with the defaults, the corners are (10, 0), (6, 2.2) and (6, -2.2). The function
    // leaves the pen off and the brush set to c, so callers set a pen again before their next
    // line.
    const QPointF d = tip - from;
    const double n = std::hypot(d.x(), d.y());
    if (n <= 0)
        return;
    const QPointF u = d / n, v(-u.y(), u.x());
    const QPointF base = tip - u * length;
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    polygon(p, {tip, base + v * half, base - v * half});
}

// A straight arrow with its head at to.
void arrow(QPainter& p, QPointF from, QPointF to, const QColor& c = ink, double width = 1.5)
{
    const QPointF d = to - from;
    const double n = std::hypot(d.x(), d.y());
    // The shaft stops 3 units short, inside the 4-unit head, so its round cap is hidden under the
    // head.
    const QPointF shaft_end = to - d / n * 3;
    p.setPen(pen(c, width));
    p.drawLine(from, shaft_end);
    arrowhead(p, from, to, c);
}

// A circular arrow about centre, from angle a to angle b (degrees,
// anticlockwise on screen for b > a), its head at b.
void turning_arrow(QPainter& p, QPointF centre, double radius, double a, double b, const QColor& c = ink,
                   double width = 1.5)
{
    const auto at = [&](double deg) {
        const double r = deg * M_PI / 180;
        // The sine is negated because screen y grows downward, so rising angles run anticlockwise
        // on screen.
        return centre + QPointF(std::cos(r), -std::sin(r)) * radius;
    };
    QPainterPath path;
    // 3 units of arc are taken off the end for the head: 3/radius radians, turned into degrees. At
    // radius 10 this is about 17.2 degrees, so an arc from 12 to 78 has its shaft end near 60.8
    // degrees.
    const double shaft_b = b - (b > a ? 1 : -1) * (3.0 / radius) * 180 / M_PI;
    path.moveTo(at(a));
    // The arc is drawn as 24 straight steps. Angles are not wrapped, so a sweep past 360 degrees
    // also works.
    const int steps = 24;
    for (int i = 1; i <= steps; ++i)
        path.lineTo(at(a + (shaft_b - a) * i / steps));
    p.setPen(pen(c, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // The head's direction comes from the point 8 degrees back along the arc, which roughly
    // follows the arc's tangent at b.
    const double step = b > a ? -8 : 8;
    arrowhead(p, at(b + step), at(b), c);
}

// A quadratic curve, for the curve pictures.
struct Bow {
    QPointF p0, p1, p2;
    // The quadratic Bezier through p0 and p2 with p1 as its control point, for t from 0 to 1.
    QPointF at(double t) const { return p0 * (1 - t) * (1 - t) + p1 * 2 * t * (1 - t) + p2 * t * t; }
    // The derivative of at, which gives the curve's direction at t for tangent lines.
    QPointF slope(double t) const { return (p1 - p0) * 2 * (1 - t) + (p2 - p1) * 2 * t; }
    QPainterPath path(double from = 0, double to = 1) const
    {
        // Samples the parameter range from..to in 32 steps, so a part of the curve can be drawn or
        // filled.
        QPainterPath path(at(from));
        const int steps = 32;
        for (int i = 1; i <= steps; ++i)
            path.lineTo(at(from + (to - from) * i / steps));
        return path;
    }
};

// Its height works out to y = 4 + 36 t (1 - t) and its x to 2 + 16 t, so the lowest point, at t =
// 0.5, is (10, 13).
const Bow bowl{{2, 4}, {10, 22}, {18, 4}};

void curve(QPainter& p, const QPainterPath& path, const QColor& c = curve_blue, double width = 1.5)
{
    p.setPen(pen(c, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// The dot has no outline, and the pen is left off afterwards.
void dot(QPainter& p, QPointF at, double radius = 1.6, const QColor& c = ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(at, radius, radius);
}

// A scatter point: a small upright cross.
void cross(QPainter& p, QPointF at, const QColor& c = curve_blue, double arm = 1.8)
{
    p.setPen(pen(c, 1.2));
    p.drawLine(at + QPointF(-arm, 0), at + QPointF(arm, 0));
    p.drawLine(at + QPointF(0, -arm), at + QPointF(0, arm));
}

void scattered_points(QPainter& p, const QColor& c = curve_blue)
{
    for (QPointF at : {QPointF(3.5, 15), QPointF(7, 12.5), QPointF(9.5, 13.5), QPointF(12, 8.5), QPointF(15.5, 6)})
        cross(p, at, c);
}

// The badges in the lower right corner.
void badge(QPainter& p, const QColor& c)
{
    // The white edge separates the badge from the picture under it. The disc spans 10.5 to 19.5 on
    // each axis.
    p.setPen(pen(Qt::white, 1));
    p.setBrush(c);
    p.drawEllipse(QPointF(15, 15), 4.5, 4.5);
}

void delete_badge(QPainter& p)
{
    badge(p, found_red);
    p.setPen(pen(Qt::white, 1.5));
    p.drawLine(QPointF(13.2, 13.2), QPointF(16.8, 16.8));
    p.drawLine(QPointF(16.8, 13.2), QPointF(13.2, 16.8));
}

void add_badge(QPainter& p)
{
    badge(p, shape_green);
    p.setPen(pen(Qt::white, 1.5));
    p.drawLine(QPointF(12.5, 15), QPointF(17.5, 15));
    p.drawLine(QPointF(15, 12.5), QPointF(15, 17.5));
}

// A sheet of paper with a folded corner.
void page(QPainter& p, QRectF r, const QColor& fill = sheet)
{
    // The top-right corner is cut 4 units in. The fill polygon leaves it out, and the fold lines
    // are drawn over it afterwards.
    const double fold = 4;
    filled(p, ink, fill);
    polygon(p, {r.topLeft(), QPointF(r.right() - fold, r.top()), QPointF(r.right(), r.top() + fold), r.bottomRight(),
                r.bottomLeft()});
    outline(p);
    polyline(p, {QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                 QPointF(r.right(), r.top() + fold)});
}

// x and y axes crossing at the centre, with ticks every 3 units.
void axes(QPainter& p, const QColor& c = curve_blue, bool ticks = true)
{
    p.setPen(pen(c, 1));
    // Both axes lie on half units so that 1-unit lines fall on whole pixels. The ticks sit 3 and 6
    // units either side of each axis: x at 3.5 to 15.5, y at 4.5 to 16.5.
    p.drawLine(QPointF(2, 10.5), QPointF(18, 10.5));
    p.drawLine(QPointF(9.5, 2), QPointF(9.5, 18));
    if (!ticks)
        return;
    for (double t : {3.5, 6.5, 12.5, 15.5}) {
        p.drawLine(QPointF(t, 9.5), QPointF(t, 11.5));
        p.drawLine(QPointF(8.5, t + 1), QPointF(10.5, t + 1));
    }
}

// Letters drawn as strokes (no font to load), in a box from top left at
// the given height.
void letter_y(QPainter& p, QPointF at, double h, const QColor& c = ink, double width = 1.4)
{
    // at is the top left and h the height. The short arm meets the tail near mid-height, and the
    // tail curls below the box to 1.1 h.
    p.setPen(pen(c, width));
    p.setBrush(Qt::NoBrush);
    p.drawLine(at + QPointF(0.1 * h, 0), at + QPointF(0.35 * h, 0.6 * h));
    QPainterPath tail(at + QPointF(0.75 * h, 0));
    tail.lineTo(at + QPointF(0.3 * h, 0.95 * h));
    tail.quadTo(at + QPointF(0.2 * h, 1.1 * h), at + QPointF(0, 1.0 * h));
    p.drawPath(tail);
}

void letter_x(QPainter& p, QPointF at, double h, const QColor& c = ink, double width = 1.4)
{
    // The x is 0.7 h wide.
    p.setPen(pen(c, width));
    p.drawLine(at, at + QPointF(0.7 * h, h));
    p.drawLine(at + QPointF(0.7 * h, 0), at + QPointF(0, h));
}

void letter_t(QPainter& p, QPointF at, double h, const QColor& c = ink, double width = 1.4)
{
    // A slanted stem with a hooked foot, crossed at 0.3 h.
    p.setPen(pen(c, width));
    p.setBrush(Qt::NoBrush);
    QPainterPath stem(at + QPointF(0.45 * h, 0));
    stem.lineTo(at + QPointF(0.3 * h, 0.8 * h));
    stem.quadTo(at + QPointF(0.28 * h, 1.0 * h), at + QPointF(0.65 * h, 0.9 * h));
    p.drawPath(stem);
    p.drawLine(at + QPointF(0.05 * h, 0.3 * h), at + QPointF(0.7 * h, 0.3 * h));
}

// The shape pictures' triangle and its image under a transformation.
const QPointF triangle_points[] = {{4, 16}, {10, 16}, {4, 11}};

// Each corner is mapped through t, so one triangle serves as both the object and its image under
// any transformation.
void triangle(QPainter& p, const QTransform& t, const QColor& line, const QColor& fill)
{
    filled(p, line, fill);
    QPolygonF poly;
    for (QPointF q : triangle_points)
        poly << t.map(q);
    p.drawPolygon(poly);
}

void object_triangle(QPainter& p, const QTransform& t = QTransform()) { triangle(p, t, shape_green, shape_fill); }
void image_triangle(QPainter& p, const QTransform& t) { triangle(p, t, image_orange, image_fill); }

// A thick chalk line along the points.
void chalk_line(QPainter& p, const QPainterPath& path, const QColor& c = chalk_white, double width = 2.5)
{
    // Round caps give the chalk line soft ends.
    p.setPen(pen(c, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

QPainterPath squiggle(QPointF start, double length = 12, double height = 3)
{
    // Controls above and then below the line make one S-shaped wave that ends level with its
    // start, length units to the right.
    QPainterPath path(start);
    path.cubicTo(start + QPointF(length / 3, -2 * height), start + QPointF(2 * length / 3, 2 * height),
                 start + QPointF(length, 0));
    return path;
}

// A small table of three rows and two columns.
void table(QPainter& p, QRectF r)
{
    filled(p, ink, sheet);
    p.drawRect(r);
    p.setPen(pen(ink, 1));
    // Lines are snapped to floor + 0.5 so they land on whole pixels. For the rect at (1.5, 2.5)
    // with size 7 x 9, the column falls at x = 5.5 and the rows at y = 5.5 and 8.5.
    const double mid = std::floor(r.center().x()) + 0.5;
    p.drawLine(QPointF(mid, r.top()), QPointF(mid, r.bottom()));
    for (int i = 1; i < 3; ++i) {
        const double y = std::floor(r.top() + r.height() * i / 3) + 0.5;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
}

void floppy(QPainter& p, QRectF r)
{
    // The body has its top-right corner cut by 2.5 units. The shutter covers the middle half of
    // the top 35%, and the label fills the lower 42% inside a 2-unit margin.
    filled(p, ink, disk_blue);
    QPainterPath body;
    body.moveTo(r.topLeft());
    body.lineTo(r.right() - 2.5, r.top());
    body.lineTo(r.right(), r.top() + 2.5);
    body.lineTo(r.bottomRight());
    body.lineTo(r.bottomLeft());
    body.closeSubpath();
    p.drawPath(body);
    const double w = r.width();
    filled(p, ink, QColor(215, 215, 215));
    p.drawRect(QRectF(r.left() + w * 0.25, r.top(), w * 0.5, r.height() * 0.35));
    filled(p, ink, sheet);
    p.drawRect(QRectF(r.left() + 2, r.bottom() - r.height() * 0.42, w - 4, r.height() * 0.42));
}

// A four-headed arrow about the centre.
void four_arrows(QPainter& p, QPointF c, double reach, const QColor& colour = ink)
{
    for (QPointF d : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)})
        arrow(p, c, c + d * reach, colour, 1.3);
}

// ---- the pictures -----------------------------------------------------------------------

void open_file(QPainter& p)
{
    // The back of the folder is drawn first, so the lighter front flap covers it.
    filled(p, ink, folder_yellow);
    polygon(p, {{2.5, 4.5}, {7.5, 4.5}, {9, 6.5}, {16.5, 6.5}, {16.5, 15.5}, {2.5, 15.5}});
    filled(p, ink, QColor(248, 218, 120));
    polygon(p, {{5, 9.5}, {19, 9.5}, {16.5, 15.5}, {2.5, 15.5}});
}

void save_file(QPainter& p) { floppy(p, QRectF(3.5, 3.5, 13, 13)); }

void save_file_as(QPainter& p)
{
    floppy(p, QRectF(2.5, 2.5, 12, 12));
    // A pencil writing a new name.
    p.setPen(pen(ink, 4));
    // A thick dark stroke is drawn first and a thinner orange one over it, leaving dark edges as
    // the pencil's outline. The triangle is the point.
    p.drawLine(QPointF(11, 17), QPointF(17, 11));
    p.setPen(pen(image_orange, 2.2));
    p.drawLine(QPointF(11.6, 16.4), QPointF(17, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    polygon(p, {{9.3, 18.7}, {10.2, 15.6}, {12.4, 17.8}});
}

void print_picture(QPainter& p)
{
    // The paper going in, the printer body over it, and the printed sheet with a small curve.
    filled(p, ink, sheet);
    p.drawRect(QRectF(5.5, 2.5, 9, 6));
    filled(p, ink, QColor(190, 190, 190));
    p.drawRoundedRect(QRectF(2.5, 7.5, 15, 7), 1.5, 1.5);
    filled(p, ink, sheet);
    p.drawRect(QRectF(5.5, 11.5, 9, 6));
    curve(p, Bow{{6.5, 16.5}, {10, 10}, {13.5, 16}}.path(), curve_blue, 1);
    dot(p, QPointF(15.5, 9.5), 0.8, shape_green);
}

void new_equation(QPainter& p)
{
    // A stroked y with an equals sign and a red text cursor.
    filled(p, ink, sheet);
    p.drawRect(QRectF(1.5, 3.5, 17, 13));
    const QColor navy(20, 20, 110);
    letter_y(p, QPointF(3.5, 7), 7, navy, 1.3);
    p.setPen(pen(navy, 1.2));
    p.drawLine(QPointF(10, 9.5), QPointF(13.5, 9.5));
    p.drawLine(QPointF(10, 12), QPointF(13.5, 12));
    p.setPen(pen(found_red, 1));
    p.drawLine(QPointF(15.5, 6.5), QPointF(15.5, 14.5));
}

void select_mode(QPainter& p)
{
    // The pointer arrow's outline.
    filled(p, ink, sheet);
    polygon(p, {{5.5, 2.5}, {5.5, 16}, {8.8, 12.8}, {11.2, 18}, {13.4, 17}, {11, 11.8}, {15.5, 11.8}});
}

void tangent(QPainter& p)
{
    // One curve and one straight line that touches it at the marked point.
    const Bow hill{{1.5, 18}, {10, -4}, {18.5, 18}};
    curve(p, hill.path());
    // t = 0.3 is on the rising side, so the red line is visibly slanted. It reaches 6.5 units back
    // and 9.5 forward along the unit tangent.
    const double t = 0.3;
    const QPointF at = hill.at(t), d = hill.slope(t);
    const QPointF u = d / std::hypot(d.x(), d.y());
    p.setPen(pen(found_red, 1.5));
    p.drawLine(at - u * 6.5, at + u * 9.5);
    dot(p, at, 1.7);
}

void normal(QPainter& p)
{
    curve(p, bowl.path());
    // At the foot of the curve: the tangent faint, the normal square to it.
    const QPointF at = bowl.at(0.5);
    // The bowl is symmetric, so its tangent at the bottom point (10, 13) is horizontal and the
    // normal is vertical.
    p.setPen(dashed(QColor(120, 120, 120), 1));
    p.drawLine(at - QPointF(7, 0), at + QPointF(7, 0));
    p.setPen(pen(found_red, 1.5));
    p.drawLine(at + QPointF(0, 5), at - QPointF(0, 12));
    p.setPen(pen(ink, 1));
    p.setBrush(Qt::NoBrush);
    // The small square marks the right angle.
    polyline(p, {at + QPointF(3, 0), at + QPointF(3, -3), at + QPointF(0, -3)});
    dot(p, at, 1.3);
}

void solve(QPainter& p)
{
    // Two curves crossing, the crossing ringed.
    const Bow rising{{1.5, 16}, {8, 16}, {18.5, 2}}, falling{{1.5, 4}, {8, 4}, {18.5, 17}};
    curve(p, rising.path());
    curve(p, falling.path());
    // Where they cross: the nearest of their sampled points.
    QPointF at;
    // grid is larger than any distance between the sampled points, so it serves as the starting
    // bound.
    double nearest = grid;
    // All 101 x 101 pairs of samples are compared, and the midpoint of the closest pair stands for
    // the crossing.
    for (int i = 0; i <= 100; ++i)
        for (int j = 0; j <= 100; ++j) {
            const QPointF a = rising.at(i / 100.0), b = falling.at(j / 100.0);
            const double d = std::hypot(a.x() - b.x(), a.y() - b.y());
            if (d < nearest) {
                nearest = d;
                at = (a + b) / 2;
            }
        }
    outline(p, found_red, 1.3);
    p.drawEllipse(at, 2.8, 2.8);
    dot(p, at, 1.1, found_red);
}

void area(QPainter& p)
{
    // t where the bowl crosses y = 8: 4 + 36 t (1 - t) = 8.
    const double t0 = (1 - std::sqrt(1 - 16.0 / 36)) / 2, t1 = 1 - t0;
    // The part of the bowl from t0 (about 0.127) to t1 (about 0.873) runs from x = 4.04 to x =
    // 15.96 on y = 8. Closing the path adds the straight edge along that line.
    QPainterPath region = bowl.path(t0, t1);
    region.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(region_green);
    // The fill comes first, so the curve and the line lie on top of it.
    p.drawPath(region);
    curve(p, bowl.path());
    p.setPen(pen(found_red, 1.5));
    p.drawLine(QPointF(1.5, 8), QPointF(18.5, 8));
}

void angle(QPainter& p)
{
    const QPointF o(3, 16);
    p.setPen(pen(curve_blue, 1.5));
    p.drawLine(o, QPointF(18.5, 16));
    p.setPen(pen(found_red, 1.5));
    // The red arm is at pi / 3.2 radians, which is 56.25 degrees.
    p.drawLine(o, o + QPointF(std::cos(M_PI / 3.2), -std::sin(M_PI / 3.2)) * 15);
    p.setPen(pen(ink, 1.2));
    p.setBrush(Qt::NoBrush);
    // drawArc takes sixteenths of a degree, so 180 / 3.2 * 16 = 900 is the same 56.25 degrees,
    // measured anticlockwise from the base line.
    p.drawArc(QRectF(o.x() - 8, o.y() - 8, 16, 16), 0, static_cast<int>(180.0 / 3.2 * 16));
}

void length(QPainter& p)
{
    const QPointF a(3.5, 14), b(16.5, 6);
    p.setPen(pen(found_red, 1.5));
    p.drawLine(a, b);
    dot(p, a);
    dot(p, b);
    // The measure beside it, with its two heads.
    const QPointF d = (b - a) / std::hypot((b - a).x(), (b - a).y()), off(d.y() * 3.5, -d.x() * 3.5);
    // off is 3.5 units perpendicular to the segment, which puts the measure above and to the left
    // of it.
    const QPointF r0 = a + off, r1 = b + off;
    p.setPen(pen(ink, 1));
    // The line is trimmed 2.8 units at each end so that it ends under the 3-unit heads.
    p.drawLine(r0 + d * 2.8, r1 - d * 2.8);
    arrowhead(p, r1, r0, ink, 3, 1.6);
    arrowhead(p, r0, r1, ink, 3, 1.6);
}

void initial_conditions(QPainter& p)
{
    // Slopes of dy/dx = x - 10 (in grid units), then the solution from the
    // starting point.
    p.setPen(pen(QColor(120, 120, 120), 1));
    for (double x : {4.0, 10.0, 16.0})
        for (double y : {4.0, 10.0, 16.0}) {
            // The slope is scaled by 1/8 so the marks stay readable: -0.75 at x = 4, 0 at x = 10
            // and 0.75 at x = 16. Each mark is 3.6 units long. Screen y points down, so a positive
            // slope slants down to the right.
            const double s = (x - 10) / 8;
            const QPointF d = QPointF(1, s) / std::hypot(1.0, s) * 1.8;
            p.drawLine(QPointF(x, y) - d, QPointF(x, y) + d);
        }
    const Bow solution{{2, 6}, {10, 22}, {18, 6}};
    const double start = 0.2;
    curve(p, solution.path(start, 1));
    // The starting point is at(0.2) = (5.2, 11.12), since x = 2 + 16 t and y = 6 + 32 t (1 - t).
    dot(p, solution.at(start), 2, found_red);
}

void drag_paper(QPainter& p)
{
    filled(p, QColor(150, 150, 150), sheet);
    p.drawRect(QRectF(1.5, 1.5, 17, 17));
    p.setPen(pen(QColor(170, 215, 225), 1));
    for (double v : {5.5, 9.5, 13.5}) {
        // Faint grid lines at 6, 10 and 14 on each axis.
        p.drawLine(QPointF(2, v + 0.5), QPointF(18, v + 0.5));
        p.drawLine(QPointF(v + 0.5, 2), QPointF(v + 0.5, 18));
    }
    four_arrows(p, QPointF(10, 10), 7.5);
}

void magnifier(QPainter& p)
{
    // The handle is drawn first so that the lens covers its inner end.
    p.setPen(pen(ink, 3));
    p.drawLine(QPointF(12.5, 12.5), QPointF(17.5, 17.5));
    filled(p, ink, QColor(225, 240, 255), 1.5);
    p.drawEllipse(QPointF(8.5, 8.5), 5.8, 5.8);
    p.setPen(pen(ink, 1.6));
    p.drawLine(QPointF(5.5, 8.5), QPointF(11.5, 8.5));
}

void zoom_in(QPainter& p)
{
    magnifier(p);
    // No pen is set here: the vertical bar uses the 1.6-wide ink pen that magnifier leaves behind,
    // turning the minus into a plus.
    p.drawLine(QPointF(8.5, 5.5), QPointF(8.5, 11.5));
}

// The magnifier already carries the minus bar.
void zoom_out(QPainter& p) { magnifier(p); }

void equal_scales(QPainter& p)
{
    // Axes along two sides with the same steps, and a square that looks
    // square only when both scales are equal.
    p.setPen(pen(curve_blue, 1));
    p.drawLine(QPointF(2.5, 17.5), QPointF(18.5, 17.5));
    p.drawLine(QPointF(2.5, 1.5), QPointF(2.5, 17.5));
    // The ticks are 4 units apart on both axes from the corner (2.5, 17.5): x at 6.5, 10.5 and
    // 14.5, and y at 13.5, 9.5 and 5.5. The 8 x 8 square's corners fall on ticks.
    for (double t : {6.5, 10.5, 14.5}) {
        p.drawLine(QPointF(t, 16), QPointF(t, 19));
        p.drawLine(QPointF(1, 17.5 - (t - 2.5)), QPointF(4, 17.5 - (t - 2.5)));
    }
    outline(p, found_red, 1.5);
    p.drawRect(QRectF(6.5, 5.5, 8, 8));
}

void plain_axes(QPainter& p)
{
    axes(p, curve_blue);
    // The heads sit past the ends of the axes, at x = 19 and y = 1.
    arrowhead(p, QPointF(15, 10.5), QPointF(19, 10.5), curve_blue, 2.5, 1.5);
    arrowhead(p, QPointF(9.5, 5), QPointF(9.5, 1), curve_blue, 2.5, 1.5);
}

void dotted_paper(QPainter& p)
{
    // Twenty-five dots, 3 units apart, in line with the axes at x = 9.5 and y = 10.5.
    for (double x = 3.5; x < 18; x += 3)
        for (double y = 4.5; y < 18; y += 3)
            dot(p, QPointF(x, y), 0.75, paper_cyan);
    axes(p, curve_blue, false);
}

void squared_paper(QPainter& p)
{
    p.setPen(pen(QColor(140, 205, 220), 1));
    // The vertical lines fall at v and the horizontal ones at v + 1, so both grids pass through
    // the axes at x = 9.5 and y = 10.5.
    for (double v = 3.5; v < 18; v += 3) {
        p.drawLine(QPointF(1.5, v + 1), QPointF(18.5, v + 1));
        p.drawLine(QPointF(v, 1.5), QPointF(v, 18.5));
    }
    axes(p, curve_blue, false);
}

void range_of_t(QPainter& p)
{
    // A curve traced as t runs, and the t line with its two ends.
    QPainterPath loop;
    loop.moveTo(3, 8);
    loop.cubicTo(3, 0, 17, 0, 17, 6);
    curve(p, loop);
    // The head points down at the end of the loop, showing the direction in which t runs.
    arrowhead(p, QPointF(16.8, 3), QPointF(17, 8), curve_blue, 3.5, 2);
    p.setPen(pen(ink, 1));
    p.drawLine(QPointF(1.5, 16.5), QPointF(18.5, 16.5));
    p.setPen(pen(found_red, 1.5));
    // Red brackets mark the two ends of the t range on its line.
    polyline(p, {{4.5, 14}, {3.5, 14}, {3.5, 19}, {4.5, 19}});
    polyline(p, {{15.5, 14}, {16.5, 14}, {16.5, 19}, {15.5, 19}});
    letter_t(p, QPointF(7, 7), 7.5);
}

void text_box(QPainter& p)
{
    filled(p, ink, sheet);
    p.drawRect(QRectF(1.5, 3.5, 17, 13));
    p.setPen(pen(ink, 1.6));
    // A stroked A, followed by three lines of text.
    polyline(p, {{3, 14.5}, {6, 5.5}, {9, 14.5}});
    p.drawLine(QPointF(4.2, 11.5), QPointF(7.8, 11.5));
    p.setPen(pen(ink, 1));
    for (double y : {7.5, 10.5, 13.5})
        p.drawLine(QPointF(10.5, y), QPointF(16, y));
}

void memo_pad(QPainter& p)
{
    filled(p, ink, QColor(255, 245, 170));
    p.drawRect(QRectF(3.5, 3.5, 13, 15));
    p.setPen(pen(QColor(120, 150, 200), 1));
    for (double y : {8.5, 11.5, 14.5})
        p.drawLine(QPointF(5.5, y), QPointF(14.5, y));
    p.setPen(pen(ink, 1.2));
    // The binding rings cross the pad's top edge.
    for (double x : {6.5, 10.0, 13.5})
        p.drawLine(QPointF(x, 1.8), QPointF(x, 5));
}

void svg_text(QPainter& p)
{
    // A page of drawing: a curve with its control handles.
    page(p, QRectF(2.5, 1.5, 15, 17));
    // A cubic from a to b. Its control points are shown as square handles, joined to their end
    // points.
    const QPointF a(5, 15), b(15, 6), ca(6, 5), cb(11, 14);
    QPainterPath path(a);
    path.cubicTo(ca, cb, b);
    curve(p, path, curve_blue, 1.4);
    p.setPen(pen(QColor(120, 120, 120), 0.8));
    p.drawLine(a, ca);
    p.drawLine(b, cb);
    p.setPen(pen(ink, 0.8));
    p.setBrush(sheet);
    for (QPointF q : {ca, cb})
        p.drawRect(QRectF(q.x() - 1.3, q.y() - 1.3, 2.6, 2.6));
    dot(p, a, 1.3, image_orange);
    dot(p, b, 1.3, image_orange);
}

void help(QPainter& p)
{
    filled(p, QColor(20, 70, 160), curve_blue, 1);
    p.drawEllipse(QPointF(10, 10), 8, 8);
    p.setPen(pen(Qt::white, 2.2));
    p.setBrush(Qt::NoBrush);
    QPainterPath mark(QPointF(7, 7.5));
    // The question mark's hook is two cubics, and its point is a separate dot.
    mark.cubicTo(QPointF(7, 3.5), QPointF(13.5, 3.5), QPointF(13, 7.5));
    mark.cubicTo(QPointF(12.7, 9.5), QPointF(10, 9.5), QPointF(10, 12));
    p.drawPath(mark);
    dot(p, QPointF(10, 15), 1.4, Qt::white);
}

// ---- shapes and transformations -------------------------------------------------------

void enter_shape(QPainter& p)
{
    filled(p, shape_green, shape_fill, 1.5);
    const QPointF v[] = {{3, 16}, {17, 15}, {8, 4}};
    p.drawPolygon(v, 3);
    // Each corner is marked as a point that was entered.
    for (QPointF q : v)
        dot(p, q, 1.7);
}

void rotate(QPainter& p)
{
    // A quarter turn anticlockwise about the centre.
    const QPointF c(7.5, 16.5);
    filled(p, shape_green, shape_fill);
    // The image is the object turned a quarter turn about c = (7.5, 16.5). The corner (10, 16.5),
    // at offset (2.5, 0), goes to offset (0, -2.5), which is (7.5, 14).
    polygon(p, {{10, 16.5}, {18, 16.5}, {10, 11}});
    filled(p, image_orange, image_fill);
    polygon(p, {{7.5, 14}, {7.5, 6}, {2, 14}});
    turning_arrow(p, c, 10, 12, 78, ink, 1.3);
    dot(p, c, 1.5);
}

void reflect(QPainter& p)
{
    p.setPen(dashed(ink, 1));
    // The mirror is x = 10.5: the object's x = 2 maps to 19 and x = 8.5 maps to 12.5.
    p.drawLine(QPointF(10.5, 1), QPointF(10.5, 19));
    filled(p, shape_green, shape_fill);
    polygon(p, {{2, 16}, {8.5, 16}, {8.5, 5}});
    filled(p, image_orange, image_fill);
    polygon(p, {{19, 16}, {12.5, 16}, {12.5, 5}});
}

void enlarge(QPainter& p)
{
    const QPointF c(2, 18);
    const QTransform small = QTransform().translate(2, 0);
    // Qt applies the left transform first, so big shifts by 2 and then scales by 1.9 about c. The
    // corner (4, 16) becomes (6, 16) and then (9.6, 14.2).
    const QTransform big = small * QTransform().translate(c.x(), c.y()).scale(1.9, 1.9).translate(-c.x(), -c.y());
    p.setPen(dashed(QColor(130, 130, 130), 1));
    for (QPointF q : triangle_points)
        p.drawLine(c, big.map(q));
    // The image is drawn first so that the object lies on top of it.
    image_triangle(p, big);
    object_triangle(p, small);
    dot(p, c, 1.5);
}

void stretch(QPainter& p)
{
    p.setPen(dashed(ink, 1));
    p.drawLine(QPointF(1, 17.5), QPointF(19, 17.5));
    const QTransform lift = QTransform().translate(3, 1.5);
    // After the lift the base lies on y = 17.5, the fixed line, so it stays put. The apex (4, 11)
    // goes to (7, 12.5) and then to (7, 4.5).
    image_triangle(p, lift * QTransform().translate(0, 17.5).scale(1, 2.6).translate(0, -17.5));
    object_triangle(p, lift);
    arrow(p, QPointF(15.5, 14), QPointF(15.5, 4), ink, 1.3);
}

void shear(QPainter& p)
{
    p.setPen(dashed(ink, 1));
    p.drawLine(QPointF(1, 17.5), QPointF(19, 17.5));
    filled(p, image_orange, image_fill);
    // The object's base lies on the fixed line, and its top edge slides 7 units to the right.
    polygon(p, {{3, 17.5}, {10, 17.5}, {17, 6.5}, {10, 6.5}});
    filled(p, shape_green, shape_fill);
    p.drawRect(QRectF(3, 6.5, 7, 11));
    arrow(p, QPointF(9, 3.5), QPointF(17, 3.5), ink, 1.3);
}

void translate(QPainter& p)
{
    // The image is 9 units right and 9 up from the object. The arrow shows that direction.
    object_triangle(p, QTransform().translate(-1, 1));
    image_triangle(p, QTransform().translate(8, -8));
    arrow(p, QPointF(7, 13), QPointF(14, 6), ink, 1.3);
}

// Matrix brackets with four entries, in the rectangle.
void matrix_in(QPainter& p, QRectF r)
{
    p.setPen(pen(ink, 1.3));
    p.setBrush(Qt::NoBrush);
    const double arm = 2;
    // The brackets open inward with 2-unit arms at the top and bottom.
    polyline(p, {r.topLeft() + QPointF(arm, 0), r.topLeft(), r.bottomLeft(), r.bottomLeft() + QPointF(arm, 0)});
    polyline(p, {r.topRight() - QPointF(arm, 0), r.topRight(), r.bottomRight(), r.bottomRight() - QPointF(arm, 0)});
    const double w = r.width(), h = r.height();
    for (double fx : {0.3, 0.7})
        for (double fy : {0.28, 0.72})
            dot(p, QPointF(r.left() + w * fx, r.top() + h * fy), 1.4, fx == fy ? curve_blue : ink);
}

void matrix(QPainter& p) { matrix_in(p, QRectF(3, 3, 14, 14)); }

void matrix_apply(QPainter& p)
{
    matrix_in(p, QRectF(1.5, 4, 10, 12));
    arrow(p, QPointF(13, 10), QPointF(19, 10), shape_green, 1.5);
}

void matrix_inverse(QPainter& p)
{
    matrix_in(p, QRectF(1.5, 6, 10, 11));
    p.setPen(pen(ink, 1.2));
    // A short bar and a stroked 1 at the top right form the superscript minus one. The orange
    // arrow points back to the left.
    p.drawLine(QPointF(12.5, 3.5), QPointF(15, 3.5));
    polyline(p, {{16.3, 2.2}, {17.5, 1}, {17.5, 6}});
    arrow(p, QPointF(19, 12), QPointF(13, 12), image_orange, 1.5);
}

void handles(QPainter& p, const QTransform& t)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // Small squares on the mapped corners mark the shape as selected.
    for (QPointF q : triangle_points) {
        const QPointF m = t.map(q);
        p.drawRect(QRectF(m.x() - 1.2, m.y() - 1.2, 2.4, 2.4));
    }
}

void delete_selected_shapes(QPainter& p)
{
    // Points are scaled by 1.4 and then shifted by (-1, -9), so the corner (4, 16) lands at (4.6,
    // 13.4).
    const QTransform t = QTransform().translate(-1, -9).scale(1.4, 1.4);
    object_triangle(p, t);
    handles(p, t);
    delete_badge(p);
}

void delete_unselected_shapes(QPainter& p)
{
    const QTransform kept = QTransform().translate(-1.5, -10);
    object_triangle(p, kept);
    handles(p, kept);
    filled(p, QColor(90, 90, 90), QColor(205, 205, 205));
    // The grey triangle is the other, unselected shape.
    polygon(p, {{9.5, 13}, {18, 13}, {9.5, 5.5}});
    delete_badge(p);
}

void shape_colours(QPainter& p)
{
    object_triangle(p, QTransform().translate(-1, -10).scale(1.5, 1.5));
    const QColor swatches[] = {found_red, curve_blue, shape_green, QColor(240, 200, 0)};
    for (int i = 0; i < 4; ++i) {
        filled(p, ink, swatches[i]);
        // Four swatches, 4.5 units apart.
        p.drawRect(QRectF(1.5 + 4.5 * i, 14.5, 3.5, 3.5));
    }
}

void enter_value(QPainter& p)
{
    p.setPen(pen(ink, 1.6));
    p.setBrush(Qt::NoBrush);
    // The return-key arrow.
    polyline(p, {{16, 4}, {16, 12}, {7, 12}});
    arrowhead(p, QPointF(8, 12), QPointF(3, 12), ink, 4.5, 3);
}

// ---- scatter points --------------------------------------------------------------------

void scatter_add(QPainter& p)
{
    for (QPointF at : {QPointF(3.5, 11), QPointF(7, 7), QPointF(11, 4.5), QPointF(6, 15)})
        cross(p, at);
    add_badge(p);
}

void scatter_delete(QPainter& p)
{
    for (QPointF at : {QPointF(3.5, 11), QPointF(7, 7), QPointF(11, 4.5), QPointF(6, 15)})
        cross(p, at);
    delete_badge(p);
}

void scatter_move(QPainter& p)
{
    // The grey cross is the point's old place and the blue cross its new one.
    cross(p, QPointF(4, 15), QColor(170, 170, 170), 2.2);
    p.setPen(dashed(ink, 1));
    p.drawLine(QPointF(5.5, 13.5), QPointF(12, 7));
    arrowhead(p, QPointF(11, 8), QPointF(13.2, 5.8), ink, 3, 1.8);
    cross(p, QPointF(15.5, 4), curve_blue, 2.4);
}

void scatter_window(QPainter& p)
{
    filled(p, ink, sheet);
    p.drawRect(QRectF(1.5, 2.5, 17, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(curve_blue);
    // A blue title bar, then x and y column headings over two rows.
    p.drawRect(QRectF(2, 3, 16, 3));
    letter_x(p, QPointF(4.5, 7.5), 3, ink, 1);
    letter_y(p, QPointF(12.5, 7.5), 3, ink, 1);
    p.setPen(pen(ink, 1));
    p.drawLine(QPointF(10, 6), QPointF(10, 17.5));
    p.setPen(pen(QColor(150, 150, 150), 1));
    for (double y : {12.5, 15.5}) {
        p.drawLine(QPointF(3.5, y), QPointF(8, y));
        p.drawLine(QPointF(11.5, y), QPointF(16.5, y));
    }
}

void fit_graph(QPainter& p)
{
    scattered_points(p);
    // The red curve is fitted to the points.
    curve(p, Bow{{1.5, 17}, {10, 12}, {18.5, 3}}.path(), found_red, 1.5);
}

void fit_screen(QPainter& p)
{
    for (QPointF at : {QPointF(6, 13), QPointF(9, 8.5), QPointF(13.5, 11), QPointF(12, 6)})
        cross(p, at);
    p.setPen(pen(ink, 1.5));
    p.setBrush(Qt::NoBrush);
    const double a = 1.5, b = 18.5, arm = 4;
    // Corner brackets at 1.5 and 18.5 frame the points.
    polyline(p, {{a, a + arm}, {a, a}, {a + arm, a}});
    polyline(p, {{b - arm, a}, {b, a}, {b, a + arm}});
    polyline(p, {{a, b - arm}, {a, b}, {a + arm, b}});
    polyline(p, {{b - arm, b}, {b, b}, {b, b - arm}});
}

void flip_xy(QPainter& p)
{
    letter_x(p, QPointF(2, 2.5), 6);
    letter_y(p, QPointF(12, 11), 6);
    // Each takes the other's place.
    arrow(p, QPointF(9, 3.5), QPointF(16.5, 8.5), found_red, 1.3);
    arrow(p, QPointF(11, 16.5), QPointF(3.5, 11.5), found_red, 1.3);
}

void style_points(QPainter& p) { scattered_points(p); }

void style_bars(QPainter& p)
{
    filled(p, curve_blue, QColor(150, 185, 240));
    const double tops[] = {11, 5, 8, 13};
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(2.5 + 4 * i, tops[i] + 0.5, 3, 17.5 - tops[i] - 0.5));
    p.setPen(pen(ink, 1));
    p.drawLine(QPointF(1, 18), QPointF(19, 18));
}

void style_line(QPainter& p)
{
    const QPointF v[] = {{2, 14}, {6, 7}, {10, 11}, {14, 4}, {18, 9}};
    p.setPen(pen(curve_blue, 1.5));
    p.drawPolyline(v, 5);
    for (QPointF q : v)
        dot(p, q, 1.4, ink);
}

void style_cumulative(QPainter& p)
{
    // The values only ever rise on screen, as a running total does.
    const QPointF v[] = {{2, 17}, {6, 14}, {10, 8}, {14, 5}, {18, 4}};
    p.setPen(pen(ink, 1));
    p.drawLine(QPointF(1, 18.5), QPointF(19, 18.5));
    p.setPen(pen(curve_blue, 1.5));
    p.drawPolyline(v, 5);
    for (QPointF q : v)
        dot(p, q, 1.4, ink);
}

// A slide (a small page of the picture) with a large arrow across its side.
void slide(QPainter& p, bool forward)
{
    // The slide is pushed away from the side where the arrow goes, so the arrow has room.
    const double x = forward ? 1.5 : 5.5;
    filled(p, ink, sheet);
    p.drawRect(QRectF(x, 3.5, 13, 11));
    curve(p, Bow{{x + 1.5, 12}, {x + 6.5, 0}, {x + 11.5, 12}}.path(), curve_blue, 1.2);
    filled(p, QColor(20, 90, 40), QColor(40, 160, 70));
    if (forward)
        polygon(p, {{10.5, 12}, {15, 12}, {15, 9}, {19.5, 14}, {15, 19}, {15, 16}, {10.5, 16}});
    else
        polygon(p, {{9.5, 12}, {5, 12}, {5, 9}, {0.5, 14}, {5, 19}, {5, 16}, {9.5, 16}});
}

void slide_back(QPainter& p) { slide(p, false); }
void slide_forward(QPainter& p) { slide(p, true); }

// ---- dummy variables and exact coordinates ----------------------------------------------

void operation(QPainter& p, int which)
{
    p.setPen(pen(ink, 2.2));
    // 0 draws a plus, 1 a minus, 2 a times sign, and any other value a divide sign.
    switch (which) {
    case 0:
        p.drawLine(QPointF(4, 10), QPointF(16, 10));
        p.drawLine(QPointF(10, 4), QPointF(10, 16));
        break;
    case 1:
        p.drawLine(QPointF(4, 10), QPointF(16, 10));
        break;
    case 2:
        p.drawLine(QPointF(5.5, 5.5), QPointF(14.5, 14.5));
        p.drawLine(QPointF(14.5, 5.5), QPointF(5.5, 14.5));
        break;
    default:
        p.drawLine(QPointF(4, 10), QPointF(16, 10));
        dot(p, QPointF(10, 5.5), 1.7);
        dot(p, QPointF(10, 14.5), 1.7);
        break;
    }
}

void exact_point(QPainter& p)
{
    outline(p, found_red, 1.3);
    p.drawEllipse(QPointF(10, 10), 5.5, 5.5);
    p.setPen(pen(ink, 1));
    // The cross hairs stop short of the ring, leaving the red centre dot clear.
    p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 7.5));
    p.drawLine(QPointF(10.5, 12.5), QPointF(10.5, 18.5));
    p.drawLine(QPointF(1.5, 10.5), QPointF(7.5, 10.5));
    p.drawLine(QPointF(12.5, 10.5), QPointF(18.5, 10.5));
    dot(p, QPointF(10.5, 10.5), 1.2, found_red);
}

// ---- chalk ------------------------------------------------------------------------------
//
// Chalk is drawn on a patch of board in its wooden frame: marks in white
// chalk, the colour buttons' marks and sticks in their colour, and the
// tools' arrows in yellow chalk.

void board(QPainter& p, QRectF r = QRectF(1.5, 1.5, 17, 17), double frame = 1)
{
    // Draws the dark board inside its wooden frame.
    filled(p, board_frame, chalk_board, frame);
    p.drawRoundedRect(r, 1.5, 1.5);
}

// A mark of chalk on the board; a faded one has been wiped or copied from.
void chalk_mark(QPainter& p, const QPainterPath& path, bool faded = false, double width = 2)
{
    chalk_line(p, path, faded ? chalk_dust : chalk_white, width);
}

// The colour buttons: a stroke in the colour across the board and a stick
// of it at the foot, both edged with chalk dust so that dark colours show.
// They are shown at 16 pixels: the frame lies on whole pixels there.
void chalk_stroke(QPainter& p, const QColor& c)
{
    // At 16 pixels one unit is 0.8 pixels: the 1.25-unit frame is 1 pixel wide, and 0.625 becomes
    // 0.5, a pixel centre. The stick's rectangle comes to (3.5, 10.5) with size 9 x 3 pixels.
    board(p, QRectF(0.625, 0.625, 18.75, 18.75), 1.25);
    QPainterPath path(QPointF(4, 8));
    path.cubicTo(QPointF(5.5, 2), QPointF(8.5, 2.5), QPointF(10, 5.5));
    path.cubicTo(QPointF(11.5, 8.5), QPointF(14.5, 8), QPointF(16, 3.5));
    // The wider dust stroke is drawn first, so 0.7 units of it show on each side of the colour.
    chalk_line(p, path, chalk_dust, 4.4);
    chalk_line(p, path, c, 3);
    filled(p, chalk_dust, c, 1.25);
    p.drawRoundedRect(QRectF(4.375, 13.125, 11.25, 3.75), 1.2, 1.2);
}

// An undo arrow: over the top from the right, its head down at the left.
void undo_arrow(QPainter& p, QPointF centre, double radius, const QColor& c)
{
    QPainterPath path;
    const int steps = 20;
    for (int i = 0; i <= steps; ++i) {
        // The arc runs from 0.05 pi to 0.85 pi (9 to 153 degrees) in 20 steps over the top of the
        // centre.
        const double a = M_PI * (0.05 + 0.8 * i / steps);
        const QPointF q = centre + QPointF(std::cos(a), -std::sin(a)) * radius;
        if (i == 0)
            path.moveTo(q);
        else
            path.lineTo(q);
    }
    curve(p, path, c, 1.5);
    // The tip sits 1.8 units below the centre at the arc's far left, and the head comes down onto
    // it from 4 units above.
    const QPointF tip = centre + QPointF(-radius, 1.8);
    arrowhead(p, tip + QPointF(0.3, -4), tip, c, 4, 2.5);
}

void wipe_last(QPainter& p)
{
    board(p);
    // The earlier mark stays; the last one is wiped.
    chalk_mark(p, squiggle(QPointF(3.5, 14), 5, 1.5));
    // The faded mark is the one that was wiped.
    chalk_mark(p, squiggle(QPointF(9.5, 14.5), 7, 1.5), true);
    undo_arrow(p, QPointF(11, 9.5), 5, chalk_yellow);
}

// A board wiper: a wooden back on grey felt.
void wiper(QPainter& p)
{
    // save and restore keep the rotation and shift from reaching later drawing.
    p.save();
    p.translate(12, 12.5);
    p.rotate(-30);
    filled(p, ink, QColor(190, 135, 70));
    p.drawRect(QRectF(-5.5, -3.5, 11, 3.5));
    filled(p, ink, QColor(150, 150, 150));
    p.drawRect(QRectF(-5.5, 0, 11, 2.2));
    p.restore();
}

void wipe_all(QPainter& p)
{
    board(p);
    // Both marks are faded, as if wiped.
    chalk_mark(p, squiggle(QPointF(3.5, 5.5), 12, 1.5), true, 2.4);
    chalk_mark(p, squiggle(QPointF(3.5, 10), 6, 1.5), true, 2.4);
    wiper(p);
}

void clear_all(QPainter& p)
{
    page(p, QRectF(2.5, 1.5, 13, 16));
    curve(p, Bow{{4, 5}, {9, 15}, {14, 4}}.path(), curve_blue, 1.2);
    object_triangle(p, QTransform().translate(0.5, -2).scale(0.8, 0.8));
    delete_badge(p);
}

void connect_chalk(QPainter& p)
{
    board(p);
    // Two marks that touch, the contact ringed in red.
    chalk_mark(p, squiggle(QPointF(3.5, 7), 7.5, 2));
    QPainterPath second(QPointF(16.5, 16));
    second.cubicTo(QPointF(13.5, 14.5), QPointF(14, 9), QPointF(11, 7));
    chalk_mark(p, second);
    outline(p, found_red, 1.3);
    p.drawEllipse(QPointF(11, 7), 2.8, 2.8);
}

void inside_chalk(QPainter& p)
{
    board(p);
    // A small mark inside a larger one's box.
    p.setPen(pen(chalk_white, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10, 10), 6, 5.5);
    chalk_mark(p, squiggle(QPointF(7.5, 10), 5, 1.5), false, 1.6);
    // The dashed yellow box is the large mark's box.
    p.setPen(dashed(chalk_yellow, 1));
    p.drawRect(QRectF(3, 3.5, 14, 13));
}

void delete_chalk(QPainter& p)
{
    board(p);
    chalk_mark(p, squiggle(QPointF(3.5, 7), 11, 2.5));
    delete_badge(p);
}

void move_chalk(QPainter& p)
{
    board(p);
    chalk_mark(p, squiggle(QPointF(3.5, 5.5), 6, 1.5));
    const QPointF c(12, 12);
    for (QPointF d : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)}) {
        p.setPen(pen(chalk_yellow, 1.2));
        // The shaft reaches 3.5 units; the 2.6-unit head, tipped at 5.8, begins at 3.2, so the
        // shaft ends under it.
        p.drawLine(c, c + d * 3.5);
        arrowhead(p, c, c + d * 5.8, chalk_yellow, 2.6, 1.8);
    }
}

void copy_chalk(QPainter& p)
{
    board(p);
    // The faded mark is the original and the bright one the copy.
    chalk_mark(p, squiggle(QPointF(3.5, 6), 9, 2), true);
    chalk_mark(p, squiggle(QPointF(3.5, 11.5), 8, 2));
    add_badge(p);
}

void rotate_chalk(QPainter& p)
{
    board(p);
    chalk_mark(p, squiggle(QPointF(5.5, 11), 9, 1.5), false, 1.8);
    // The sweep runs from 215 to 505 degrees, 290 degrees in all.
    turning_arrow(p, QPointF(10, 10.5), 5.5, 215, 505, chalk_yellow, 1.2);
}

void resize_chalk(QPainter& p, bool grow)
{
    board(p);
    chalk_mark(p, squiggle(QPointF(7.5, 10), 5, 1.2), false, 1.6);
    const QPointF c(10, 10);
    for (QPointF d : {QPointF(1, 1), QPointF(-1, 1), QPointF(1, -1), QPointF(-1, -1)}) {
        const QPointF near = c + d * 2.8, far = c + d * 6.8;
        // Growing points the arrows outward from 2.8 to 6.8 units along each diagonal, and
        // shrinking points them inward. For (1, 1), growing draws the shaft from (12.8, 12.8) to
        // (15.2, 15.2) and puts the head's tip at (16.8, 16.8).
        const QPointF from = grow ? near : far, to = grow ? far : near;
        p.setPen(pen(chalk_yellow, 1.2));
        p.drawLine(from, to - (to - from) * 0.4);
        arrowhead(p, from, to, chalk_yellow, 2.8, 1.7);
    }
}

// ---- the scatter window's and memo pad's strips ------------------------------------------

void cut(QPainter& p)
{
    p.setPen(pen(ink, 1.4));
    // Crossed blades over two finger rings.
    p.drawLine(QPointF(6.5, 13), QPointF(13.5, 2));
    p.drawLine(QPointF(13.5, 13), QPointF(6.5, 2));
    filled(p, ink, QColor(230, 120, 120), 1.3);
    p.drawEllipse(QPointF(5.5, 15.5), 2.6, 2.6);
    p.drawEllipse(QPointF(14.5, 15.5), 2.6, 2.6);
}

void copy(QPainter& p)
{
    page(p, QRectF(2.5, 1.5, 10, 12));
    // The second page is drawn last, so it overlaps the first.
    page(p, QRectF(7.5, 6.5, 10, 12));
}

void paste(QPainter& p)
{
    filled(p, ink, QColor(190, 140, 80));
    p.drawRoundedRect(QRectF(2.5, 3.5, 12, 15), 1.5, 1.5);
    filled(p, ink, QColor(200, 200, 200));
    // The clip sits on top of the board, and the page lies over the board.
    p.drawRect(QRectF(5.5, 1.5, 6, 3));
    page(p, QRectF(8.5, 7.5, 9, 11));
}

void send_points(QPainter& p)
{
    table(p, QRectF(1.5, 2.5, 7, 9));
    p.setPen(pen(ink, 1));
    p.drawLine(QPointF(11, 17.5), QPointF(19, 17.5));
    p.drawLine(QPointF(11.5, 9), QPointF(11.5, 18));
    cross(p, QPointF(14, 14.5));
    cross(p, QPointF(17, 11.5));
    // The red arrow carries values from the table to the graph.
    arrow(p, QPointF(5, 13), QPointF(10, 16), found_red, 1.4);
}

void clear_points(QPainter& p)
{
    table(p, QRectF(2.5, 2.5, 12, 12));
    delete_badge(p);
}

void statistics(QPainter& p)
{
    QPen sigma = pen(ink, 2);
    // Mitre joins keep the sigma's corners sharp, where the round joins of pen would soften them.
    sigma.setJoinStyle(Qt::MiterJoin);
    p.setPen(sigma);
    p.setBrush(Qt::NoBrush);
    polyline(p, {{15, 5}, {15, 3}, {5, 3}, {11, 10}, {5, 17}, {15, 17}, {15, 15}});
}

void redraw_table(QPainter& p)
{
    table(p, QRectF(1.5, 1.5, 12, 12));
    // The white disc clears a corner of the table for the 300-degree green arrow.
    filled(p, Qt::white, Qt::white, 1);
    p.drawEllipse(QPointF(14.5, 14.5), 5, 5);
    turning_arrow(p, QPointF(14.5, 14.5), 3.6, 100, 400, shape_green, 1.4);
}

// ---- the entry window's formatting buttons ----------------------------------------------

// A dotted slot of a structure (numerator, power, ...) at the left.
void slot(QPainter& p)
{
    p.setPen(dashed(ink, 1));
    p.setBrush(QColor(230, 235, 250));
    // The dotted slot at the left, which push_back and jump_over draw beside.
    p.drawRect(QRectF(2.5, 5.5, 7, 8));
}

void push_back(QPainter& p)
{
    slot(p);
    p.setPen(pen(found_red, 1.3));
    // The red cursor sits inside the slot, and the curved arrow comes back into the slot from the
    // right.
    p.drawLine(QPointF(7.5, 7.5), QPointF(7.5, 11.5));
    QPainterPath hop(QPointF(17, 15));
    hop.cubicTo(QPointF(17.5, 1), QPointF(8, 0.5), QPointF(6.5, 3.5));
    curve(p, hop, ink, 1.4);
    arrowhead(p, QPointF(6.8, 1.5), QPointF(6, 6.5), ink, 4, 2.4);
}

void jump_over(QPainter& p)
{
    slot(p);
    p.setPen(pen(found_red, 1.3));
    // The red cursor stands past the slot, and the arrow jumps over the slot to reach it.
    p.drawLine(QPointF(16.5, 10), QPointF(16.5, 15));
    QPainterPath hop(QPointF(6, 9));
    hop.cubicTo(QPointF(6.5, 0.5), QPointF(15.5, 0.5), QPointF(16.3, 5));
    curve(p, hop, ink, 1.4);
    arrowhead(p, QPointF(16.2, 3.5), QPointF(16.5, 9), ink, 4, 2.4);
}

// ---- the row's scroll arrows -------------------------------------------------------------

void scroll_arrow(QPainter& p, bool right)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    if (right)
        polygon(p, {{6, 4}, {15, 10}, {6, 16}});
    else
        polygon(p, {{14, 4}, {5, 10}, {14, 16}});
}

// A plain function pointer is enough, because the table's lambdas capture nothing and convert to
// one.
struct Named {
    const char* name;
    void (*draw)(QPainter&);
};

// The names here are the keys button_picture looks up, and this order is the order
// button_picture_names lists.
const Named pictures[] = {
    {"open", open_file},
    {"save", save_file},
    {"save_as", save_file_as},
    {"print", print_picture},
    {"new_equation", new_equation},
    {"select", select_mode},
    {"tangent", tangent},
    {"normal", normal},
    {"solve", solve},
    {"area", area},
    {"angle", angle},
    {"length", length},
    {"initial_conditions", initial_conditions},
    {"drag_paper", drag_paper},
    {"zoom_in", zoom_in},
    {"zoom_out", zoom_out},
    {"equal_scales", equal_scales},
    {"plain_axes", plain_axes},
    {"dotted_paper", dotted_paper},
    {"squared_paper", squared_paper},
    {"range_of_t", range_of_t},
    {"text_box", text_box},
    {"memo_pad", memo_pad},
    {"svg", svg_text},
    {"help", help},
    {"shape", enter_shape},
    {"rotate", rotate},
    {"reflect", reflect},
    {"enlarge", enlarge},
    {"stretch", stretch},
    {"shear", shear},
    {"translate", translate},
    {"matrix", matrix},
    {"matrix_apply", matrix_apply},
    {"matrix_inverse", matrix_inverse},
    {"delete_selected_shapes", delete_selected_shapes},
    {"delete_unselected_shapes", delete_unselected_shapes},
    {"shape_colours", shape_colours},
    {"enter_value", enter_value},
    {"scatter_add", scatter_add},
    {"scatter_delete", scatter_delete},
    {"scatter_move", scatter_move},
    {"scatter_window", scatter_window},
    {"fit_graph", fit_graph},
    {"fit_screen", fit_screen},
    {"flip_xy", flip_xy},
    {"style_points", style_points},
    {"style_bars", style_bars},
    {"style_line", style_line},
    {"style_cumulative", style_cumulative},
    {"slide_back", slide_back},
    {"slide_forward", slide_forward},
    {"dummy_add", [](QPainter& p) { operation(p, 0); }},
    {"dummy_subtract", [](QPainter& p) { operation(p, 1); }},
    {"dummy_multiply", [](QPainter& p) { operation(p, 2); }},
    {"dummy_divide", [](QPainter& p) { operation(p, 3); }},
    {"exact_point", exact_point},
    {"wipe_last", wipe_last},
    {"wipe_all", wipe_all},
    {"clear_all", clear_all},
    {"connect_chalk", connect_chalk},
    {"inside_chalk", inside_chalk},
    {"delete_chalk", delete_chalk},
    {"move_chalk", move_chalk},
    {"copy_chalk", copy_chalk},
    {"rotate_chalk", rotate_chalk},
    {"grow_chalk", [](QPainter& p) { resize_chalk(p, true); }},
    {"shrink_chalk", [](QPainter& p) { resize_chalk(p, false); }},
    {"cut", cut},
    {"copy", copy},
    {"paste", paste},
    {"send_points", send_points},
    {"clear_points", clear_points},
    {"statistics", statistics},
    {"redraw_table", redraw_table},
    {"push_back", push_back},
    {"jump_over", jump_over},
    {"scroll_left", [](QPainter& p) { scroll_arrow(p, false); }},
    {"scroll_right", [](QPainter& p) { scroll_arrow(p, true); }},
};

} // namespace

QIcon button_picture(const std::string& name)
{
    // The first exact name match wins. An unknown name gives a null QIcon. QIcon takes ownership
    // of the new engine.
    for (const Named& n : pictures)
        if (name == n.name)
            return QIcon(new PictureEngine(n.draw));
    return {};
}

QIcon chalk_picture(QColor colour)
{
    // The colour is captured by value. Each call makes a new engine with its own cache.
    return QIcon(new PictureEngine([colour](QPainter& p) { chalk_stroke(p, colour); }));
}

std::vector<std::string> button_picture_names()
{
    // The names come out in the table's order.
    std::vector<std::string> names;
    for (const Named& n : pictures)
        names.emplace_back(n.name);
    return names;
}

} // namespace resources
