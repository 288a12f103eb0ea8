#include "formula/text_measure.h"

#include <QImage>

#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace {

const Ttext_measure* installed = nullptr;

// A canvas used only for measuring, so that measuring changes no window's font.
platform::Canvas& measuring_canvas()
{
    static QImage image(1, 1, QImage::Format_RGB32);
    static platform::Canvas canvas(image);
    return canvas;
}

// The width and height of each text measured so far in each font: a formula
// measures the same few texts in the same few fonts at every layout, and
// measuring one again would shape it again. Emptied when it reaches the bound.
constexpr std::size_t measured_bound = 4096;

std::pair<int, int> measured(const platform::Font& font, const QString& text)
{
    static std::map<std::tuple<std::string, int, unsigned, QString>, std::pair<int, int>> sizes;
    auto key = std::make_tuple(font.name, font.height, font.style, text);
    if (const auto found = sizes.find(key); found != sizes.end())
        return found->second;
    platform::Canvas& canvas = measuring_canvas();
    canvas.font = font;
    const std::pair<int, int> size{canvas.text_width(text), canvas.text_height(text)};
    if (sizes.size() >= measured_bound)
        sizes.clear();
    sizes.emplace(std::move(key), size);
    return size;
}

} // namespace

int Tfont_text_measure::text_width(const platform::Font& font, const QString& text) const
{
    return measured(font, text).first;
}

int Tfont_text_measure::text_height(const platform::Font& font, const QString& text) const
{
    return measured(font, text).second;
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
