#include "formula/text_measure.h"

#include <QImage>

namespace {

const Ttext_measure* installed = nullptr;

// A canvas used only for measuring, so that measuring changes no window's font.
platform::Canvas& measuring_canvas()
{
    static QImage image(1, 1, QImage::Format_RGB32);
    static platform::Canvas canvas(image);
    return canvas;
}

} // namespace

int Tfont_text_measure::text_width(const platform::Font& font, const QString& text) const
{
    platform::Canvas& canvas = measuring_canvas();
    canvas.font = font;
    return canvas.text_width(text);
}

int Tfont_text_measure::text_height(const platform::Font& font, const QString& text) const
{
    platform::Canvas& canvas = measuring_canvas();
    canvas.font = font;
    return canvas.text_height(text);
}

const Ttext_measure& text_measure()
{
    static const Tfont_text_measure fonts;
    return installed ? *installed : fonts;
}

const Ttext_measure* install_text_measure(const Ttext_measure* measure)
{
    const Ttext_measure* previous = installed;
    installed = measure;
    return previous;
}
