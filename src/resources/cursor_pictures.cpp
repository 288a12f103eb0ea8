/*
 * Draws the tool cursors as 32 x 32 transparent images when asked for them, from a table that
 * gives each tool name a base shape and a short label. cursor_picture looks the name up and draws
 * the base shape. Most shapes are drawn twice, white and then black, so they show on any paper. It
 * then draws the label in a box and returns the image with the hot spot that belongs to that base.
 * A name missing from the table gives a default CursorPicture, whose image is null.
 */
#include "resources/cursor_pictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <map>

namespace resources {

namespace {

enum class Base { cross, magnifier, arrow, pen };

struct Design {
    Base base;
    const char* label; // a few characters beside the hot spot
};

// The table is a function-local static, so it is built once, on the first call, and every later
// lookup shares it.
const std::map<std::string, Design>& designs()
{
    static const std::map<std::string, Design> table = {
        {"zoomin", {Base::magnifier, "+"}},      {"zoomout", {Base::magnifier, "-"}},
        {"angle_1", {Base::cross, "A1"}},        {"angle_2", {Base::cross, "A2"}},
        {"normal", {Base::cross, "N"}},          {"tangent", {Base::cross, "T"}},
        {"solve_1", {Base::cross, "S1"}},        {"solve_2", {Base::cross, "S2"}},
        {"diff_equation", {Base::cross, "y'"}},  {"diff2_equation", {Base::cross, "y\""}},
        {"diff_grad0", {Base::cross, "y'0"}},    {"area_1", {Base::cross, "a1"}},
        {"area_2", {Base::cross, "a2"}},         {"scatter", {Base::cross, "::"}},
        {"delete", {Base::arrow, "X"}},          {"move", {Base::arrow, "M"}},
        {"wire", {Base::cross, "W"}},            {"rotate", {Base::cross, "R"}},
        {"reflect", {Base::cross, "|"}},         {"enlarge", {Base::cross, "E"}},
        {"stretch", {Base::cross, "St"}},        {"shear", {Base::cross, "Sh"}},
        {"length_1", {Base::cross, "L1"}},       {"length_2", {Base::cross, "L2"}},
        {"length_3", {Base::cross, "L3"}},       {"length_4", {Base::cross, "L4"}},
        {"chalk", {Base::pen, ""}},
    };
    return table;
}

// Draws a shape twice: a white halo, then black, so that it shows on any paper.
template <class F> void haloed(QPainter& p, F draw)
{
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    draw();
    p.setPen(QPen(Qt::black, 1));
    draw();
}

} // namespace

CursorPicture cursor_picture(const std::string& name)
{
    const auto it = designs().find(name);
    if (it == designs().end())
        return {};
    const Design& d = it->second;
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPoint hot;
    // For the cross, arrow and pen bases the label sits below and right of the hot spot; the
    // magnifier case moves the box inside the lens.
    QRect label_box(14, 16, 18, 13);
    {
        QPainter p(&img);
        switch (d.base) {
        case Base::cross:
            hot = QPoint(8, 8);
            haloed(p, [&] {
                p.drawLine(8, 1, 8, 15);
                p.drawLine(1, 8, 15, 8);
            });
            break;
        case Base::magnifier:
            hot = QPoint(10, 10);
            label_box = QRect(4, 4, 13, 13);
            haloed(p, [&] {
                p.drawEllipse(QPoint(10, 10), 7, 7);
                p.drawLine(15, 15, 24, 24);
            });
            break;
        // The arrow is not haloed: it is filled white and then outlined in black, which gives the
        // same contrast.
        case Base::arrow: {
            hot = QPoint(1, 1);
            QPainterPath arrow;
            arrow.moveTo(1, 1);
            arrow.lineTo(1, 17);
            arrow.lineTo(5, 13);
            arrow.lineTo(9, 20);
            arrow.lineTo(11, 19);
            arrow.lineTo(8, 12);
            arrow.lineTo(13, 12);
            arrow.closeSubpath();
            p.fillPath(arrow, Qt::white);
            p.setPen(Qt::black);
            p.drawPath(arrow);
            break;
        }
        case Base::pen:
            // The hot spot is the pen's tip, at the lower left where both strokes start.
            hot = QPoint(1, 30);
            haloed(p, [&] {
                p.drawLine(1, 30, 20, 11);
                p.drawLine(4, 30, 22, 12);
                p.drawLine(20, 11, 22, 12);
            });
            break;
        }
        // An empty label, as for "chalk", draws no text and no box.
        if (*d.label) {
            QFont f("DejaVu Sans");
            f.setPixelSize(10);
            f.setBold(true);
            p.setFont(f);
            // The other bases get a white box so the text stays readable over the shape and the
            // paper.
            if (d.base != Base::magnifier)
                p.fillRect(label_box, Qt::white);
            p.setPen(Qt::black);
            p.drawText(label_box, Qt::AlignCenter, QString::fromUtf8(d.label));
        }
    }
    // The painter's scope has closed by this point, so painting on the image has ended before the
    // image is returned.
    return {img, hot};
}

} // namespace resources
