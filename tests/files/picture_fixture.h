#pragma once

// The started main window holding y = sin x, the inequality y < x, a text box
// and a chalk mark, each in a colour of its own, for the tests of exported and
// printed pictures.

#include "app/main_window.h"
#include "app/main_window_fixture.h"
#include "app/pointset.h"
#include "shapes/chalk.h"
#include "support/recording_canvas.h"
#include "tools/textbox.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cstdlib>

namespace support {

class PictureDocumentTest : public MainWindowTest {
protected:
    static constexpr platform::Colour curve_colour = 0x0000FF;
    static constexpr platform::Colour region_colour = 0x00A000;
    static constexpr platform::Colour chalk_colour = 0xA000A0;
    static constexpr platform::Colour back_colour = 0xC0F0FF;

    // The document, drawn on the window; the client area as given.
    void make_document(int width, int height)
    {
        form->set_client_size(width, height);
        QCoreApplication::processEvents();
        new_equation("y={sin}x");
        new_equation("y<x");
        ASSERT_EQ(form->pointsets.count(), 2);
        form->pointsets[0].pen.colour = curve_colour;
        form->pointsets[1].pen.colour = region_colour;
        Ttextbox_style style;
        style.back_colour = back_colour;
        Tbox_textbox::Create(form->textboxes, width - 200, 40, {"Note"}, style, *form, form->next_tag);
        Tchalk& mark = Tchalk::Create(form->chalks, 60, 60, form->chalk_pen, *form);
        mark.pen.colour = chalk_colour;
        mark.pen.width = 3;
        mark.add_pixel_point(100, 60);
        mark.add_pixel_point(140, 90);
        form->refresh_calc(false);
        idle_until_done();
    }

    QPoint pixel(extended x, extended y) const
    {
        int out = 0;
        return {form->screenx(x, out), form->screeny(y, out)};
    }

    // A pixel of the colour within radius of p, each coordinate times scale.
    static bool colour_near(const QImage& image, QPoint p, platform::Colour c, int radius, int scale = 1)
    {
        const QRect area(p.x() * scale - radius, p.y() * scale - radius, 2 * radius + 1, 2 * radius + 1);
        return count_colour(image, c, area) > 0;
    }

    // Where shading dots of y < x lie: above the line, away from both curves.
    QRect region_area(int scale = 1) const
    {
        const QPoint p = pixel(-2.5L, 2.5L);
        return QRect((p.x() - 15) * scale, (p.y() - 15) * scale, 30 * scale, 30 * scale);
    }
};

} // namespace support
