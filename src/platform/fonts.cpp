/*
 * Maps the program's font descriptions to Qt fonts and to the text drawn in them. font_family
 * swaps known names for installed families. qfont builds a QFont from name, style bits and height;
 * for a positive height it searches for the pixel size whose ascent plus descent fills that cell,
 * caching the result per family, weight, slant and cell. font_text rewrites text for the "symbol"
 * and "wingdings" names through 224-entry tables covering codes 32 to 255, so the substitute
 * family shows them as Unicode signs.
 */
#include "platform/fonts.h"

#include <QFontMetrics>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <tuple>
#include <utility>

namespace platform {

namespace {

// Lower-cases byte by byte; each char reaches tolower as unsigned char, since a negative char
// value is not a valid argument to it.
std::string lower(const std::string& s)
{
    std::string r = s;
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return r;
}

enum class Translation { none, symbol, wingdings };

// Chooses a table by the program's own font name, not the substituted family, so "Symbol" and
// "SYMBOL" both translate while any other name is left alone.
Translation translation_of(const std::string& name)
{
    const std::string n = lower(name);
    if (n == "symbol")
        return Translation::symbol;
    if (n == "wingdings")
        return Translation::wingdings;
    return Translation::none;
}

// The Symbol layout from code 32 to 255; 0 leaves the code point unchanged.
constexpr std::array<char32_t, 224> symbol_table = {
    // 0x20 .. 0x3F
    0, 0, U'\u2200', 0, U'\u2203', 0, 0, U'\u220B', 0, 0, U'\u2217', 0, 0, U'\u2212', 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0x40 .. 0x5F
    U'\u2245', U'\u0391', U'\u0392', U'\u03A7', U'\u0394', U'\u0395', U'\u03A6', U'\u0393',
    U'\u0397', U'\u0399', U'\u03D1', U'\u039A', U'\u039B', U'\u039C', U'\u039D', U'\u039F',
    U'\u03A0', U'\u0398', U'\u03A1', U'\u03A3', U'\u03A4', U'\u03A5', U'\u03C2', U'\u03A9',
    U'\u039E', U'\u03A8', U'\u0396', 0, U'\u2234', 0, U'\u22A5', 0,
    // 0x60 .. 0x7F
    U'\u203E', U'\u03B1', U'\u03B2', U'\u03C7', U'\u03B4', U'\u03B5', U'\u03C6', U'\u03B3',
    U'\u03B7', U'\u03B9', U'\u03D5', U'\u03BA', U'\u03BB', U'\u03BC', U'\u03BD', U'\u03BF',
    U'\u03C0', U'\u03B8', U'\u03C1', U'\u03C3', U'\u03C4', U'\u03C5', U'\u03D6', U'\u03C9',
    U'\u03BE', U'\u03C8', U'\u03B6', 0, 0, 0, U'\u223C', 0,
    // 0x80 .. 0x9F
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0 .. 0xBF
    U'\u20AC', U'\u03D2', U'\u2032', U'\u2264', U'\u2044', U'\u221E', U'\u0192', U'\u2663',
    U'\u2666', U'\u2665', U'\u2660', U'\u2194', U'\u2190', U'\u2191', U'\u2192', U'\u2193',
    U'\u00B0', U'\u00B1', U'\u2033', U'\u2265', U'\u00D7', U'\u221D', U'\u2202', U'\u2022',
    U'\u00F7', U'\u2260', U'\u2261', U'\u2248', U'\u2026', U'\u23D0', U'\u23AF', U'\u21B5',
    // 0xC0 .. 0xDF
    U'\u2135', U'\u2111', U'\u211C', U'\u2118', U'\u2297', U'\u2295', U'\u2205', U'\u2229',
    U'\u222A', U'\u2283', U'\u2287', U'\u2284', U'\u2282', U'\u2286', U'\u2208', U'\u2209',
    U'\u2220', U'\u2207', U'\u00AE', U'\u00A9', U'\u2122', U'\u220F', U'\u221A', U'\u22C5',
    U'\u00AC', U'\u2227', U'\u2228', U'\u21D4', U'\u21D0', U'\u21D1', U'\u21D2', U'\u21D3',
    // 0xE0 .. 0xFF
    U'\u25CA', U'\u2329', U'\u00AE', U'\u00A9', U'\u2122', U'\u2211', U'\u239B', U'\u239C',
    U'\u239D', U'\u23A1', U'\u23A2', U'\u23A3', U'\u23A7', U'\u23A8', U'\u23A9', U'\u23AA',
    0, U'\u232A', U'\u222B', U'\u2320', U'\u23AE', U'\u2321', U'\u239E', U'\u239F',
    U'\u23A0', U'\u23A4', U'\u23A5', U'\u23A6', U'\u23AB', U'\u23AC', U'\u23AD', 0,
};

// The Wingdings layout, for the codes whose sign Unicode has; 0 leaves the code point.
constexpr std::array<char32_t, 224> wingdings_table = {
    // 0x20 .. 0x3F
    0, U'\u270F', U'\u2702', U'\u2701', U'\U0001F453', U'\U0001F56D', U'\U0001F56E', U'\U0001F56F',
    U'\u260E', U'\u2706', U'\U0001F582', U'\U0001F583', U'\U0001F4EA', U'\U0001F4EB', U'\U0001F4EC', U'\U0001F4ED',
    U'\U0001F4C1', U'\U0001F4C2', U'\U0001F4C4', U'\U0001F5CF', U'\U0001F5D0', U'\U0001F5C4', U'\u231B', U'\U0001F5AE',
    U'\U0001F5B0', U'\U0001F5B2', U'\U0001F5B3', U'\U0001F5B4', U'\U0001F5AB', U'\U0001F5AC', U'\u2707', U'\u270D',
    // 0x40 .. 0x5F
    U'\U0001F58E', U'\u270C', U'\U0001F44C', U'\U0001F44D', U'\U0001F44E', U'\u261C', U'\u261E', U'\u261D',
    U'\u261F', U'\U0001F590', U'\u263A', U'\U0001F610', U'\u2639', U'\U0001F4A3', U'\u2620', U'\U0001F3F3',
    U'\U0001F3F1', U'\u2708', U'\u263C', U'\U0001F4A7', U'\u2744', U'\U0001F546', U'\u271E', U'\U0001F548',
    U'\u2720', U'\u2721', U'\u262A', U'\u262F', U'\u0950', U'\u2638', U'\u2648', U'\u2649',
    // 0x60 .. 0x7F
    U'\u264A', U'\u264B', U'\u264C', U'\u264D', U'\u264E', U'\u264F', U'\u2650', U'\u2651',
    U'\u2652', U'\u2653', U'\U0001F670', U'\U0001F675', U'\u25CF', U'\U0001F53E', U'\u25A0', U'\u25A1',
    U'\U0001F790', U'\u2751', U'\u2752', U'\u2B27', U'\u29EB', U'\u25C6', U'\u2756', U'\u2B25',
    U'\u2327', U'\u2BB9', U'\u2318', U'\U0001F3F5', U'\U0001F3F6', U'\U0001F676', U'\U0001F677', 0,
    // 0x80 .. 0x9F
    U'\u24EA', U'\u2460', U'\u2461', U'\u2462', U'\u2463', U'\u2464', U'\u2465', U'\u2466',
    U'\u2467', U'\u2468', U'\u2469', U'\u24FF', U'\u2776', U'\u2777', U'\u2778', U'\u2779',
    U'\u277A', U'\u277B', U'\u277C', U'\u277D', U'\u277E', U'\u277F', 0, 0,
    0, 0, 0, 0, 0, 0, U'\u00B7', U'\u2022',
    // 0xA0 .. 0xBF
    U'\u25AA', U'\u25CB', U'\u2B55', U'\U0001F53E', U'\u25C9', U'\u25CE', U'\U0001F53F', U'\u25AA',
    U'\u25FB', U'\U0001F7C2', U'\u2726', U'\u2605', U'\u2736', U'\u2734', U'\u2739', U'\u2735',
    0, U'\u2316', U'\u27E1', U'\u2311', 0, U'\u272A', U'\u2730', U'\U0001F550',
    U'\U0001F551', U'\U0001F552', U'\U0001F553', U'\U0001F554', U'\U0001F555', U'\U0001F556', U'\U0001F557', U'\U0001F558',
    // 0xC0 .. 0xDF
    U'\U0001F559', U'\U0001F55A', U'\U0001F55B', 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, U'\u232B', U'\u2326', 0,
    U'\u27A2', 0, 0, 0, 0, 0, 0, U'\U0001F850',
    // 0xE0 .. 0xFF
    U'\U0001F852', U'\U0001F851', U'\U0001F853', 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, U'\u21E6',
    U'\u21E8', U'\u21E7', U'\u21E9', U'\u2B04', U'\u21F3', U'\u2B00', U'\u2B01', U'\u2B03',
    U'\u2B02', U'\u25AD', U'\u25AB', U'\u2717', U'\u2713', U'\u2612', U'\u2611', 0,
};

// Works on whole code points from toUcs4, so a surrogate pair in the input is one code point and
// falls outside 32..255. A table entry beyond U+FFFF comes back as two UTF-16 units, so the output
// may be longer than the input and the reserve is only a first guess.
QString translate(const QString& text, const std::array<char32_t, 224>& table)
{
    QString out;
    out.reserve(text.size());
    for (char32_t c : text.toUcs4()) {
        // Example: code 0x41 reads entry 0x21; a code of 10 or 300 lies outside the table, so t
        // stays 0 and the code is copied unchanged.
        char32_t t = (c >= 32 && c <= 255) ? table[c - 32] : 0;
        char32_t u = t ? t : c;
        out += QString::fromUcs4(&u, 1);
    }
    return out;
}

// Pixel size whose ascent + descent comes nearest to a cell height, not above it.
int pixel_size_for_cell(const QFont& base, int cell)
{
    using Key = std::tuple<QString, bool, bool, int>;
    // Lives for the whole process and is keyed on family, bold, italic and cell only, so fonts
    // that differ in other settings share one entry.
    static std::map<Key, int> cache;
    const Key key{base.family(), base.bold(), base.italic(), cell};
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    auto cell_of = [&](int px) {
        QFont f = base;
        f.setPixelSize(px);
        QFontMetrics m(f);
        return m.ascent() + m.descent();
    };
    // First guess by proportion from the height at 100 pixels: if that is 115 and the cell is 23,
    // px = 2300 / 115 = 20; the max calls keep both the divisor and the guess at least 1.
    int px = std::max(1, cell * 100 / std::max(1, cell_of(100)));
    // Steps down while the font is too tall, but never below 1 pixel, so a cell smaller than the
    // 1-pixel font's height still yields 1.
    while (px > 1 && cell_of(px) > cell)
        --px;
    // Then steps up while one pixel more still fits, leaving the largest size that does not exceed
    // the cell.
    while (cell_of(px + 1) <= cell)
        ++px;
    cache.emplace(key, px);
    return px;
}

} // namespace

// Looked up lower-cased; a name not in the table is returned with its case as given.
QString font_family(const std::string& name)
{
    static const std::map<std::string, QString> table = {
        {"times new roman", "Liberation Serif"},
        {"arial", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"},
        {"comic sans ms", "Comic Neue"},
        {"script", "Z003"},
        {"symbol", "Liberation Serif"},
        {"wingdings", "DejaVu Sans"},
    };
    if (auto it = table.find(lower(name)); it != table.end())
        return it->second;
    return QString::fromStdString(name);
}

QString symbol_to_unicode(const QString& text) { return translate(text, symbol_table); }
QString wingdings_to_unicode(const QString& text) { return translate(text, wingdings_table); }

QString font_text(const Font& font, const QString& text)
{
    switch (translation_of(font.name)) {
    case Translation::symbol: return symbol_to_unicode(text);
    case Translation::wingdings: return wingdings_to_unicode(text);
    case Translation::none: break;
    }
    return text;
}

QFont qfont(const Font& font)
{
    QFont f(font_family(font.name));
    // Style bits are set before the size is fitted, because pixel_size_for_cell measures copies of
    // this font and bold or italic can change ascent and descent.
    f.setBold(font.style & fsBold);
    f.setItalic(font.style & fsItalic);
    f.setUnderline(font.style & fsUnderline);
    f.setStrikeOut(font.style & fsStrikeOut);
    f.setStyleStrategy(QFont::PreferDefault);
    f.setHintingPreference(QFont::PreferFullHinting);
    // Negative height means that many pixels, at least 1, so -12 gives 12; positive is fitted as a
    // cell height; zero is fitted to a 16-pixel cell.
    if (font.height < 0)
        f.setPixelSize(std::max(1, -font.height));
    else if (font.height > 0)
        f.setPixelSize(pixel_size_for_cell(f, font.height));
    else
        f.setPixelSize(pixel_size_for_cell(f, 16)); // height 0: the face's default size
    return f;
}

} // namespace platform
