#include "platform/canvas.h"

#include "platform/fonts.h"
#include "platform/text_run.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace platform {

QRgb to_rgb(Colour c)
{
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

Colour from_rgb(QRgb rgb)
{
    return qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16);
}

namespace {

// a * b / c rounded half away from zero.
int mul_div(int a, int b, int c)
{
    const long long p = static_cast<long long>(a) * b;
    const long long q = (std::llabs(p) * 2 + c) / (2LL * c);
    return static_cast<int>(p < 0 ? -q : q);
}

long long clamp_ll(long long v, long long lo, long long hi) { return std::min(std::max(v, lo), hi); }

// Dash patterns (on, off, on, off ...) in pixels.
const std::vector<int>& dash_pattern(PenStyle s)
{
    static const std::vector<int> none;
    static const std::vector<int> dash = {18, 6};
    static const std::vector<int> dot = {3, 3};
    static const std::vector<int> dashdot = {9, 6, 3, 6};
    static const std::vector<int> dashdotdot = {9, 3, 3, 3, 3, 3};
    switch (s) {
    case psDash: return dash;
    case psDot: return dot;
    case psDashDot: return dashdot;
    case psDashDotDot: return dashdotdot;
    default: return none;
    }
}

// True when position p of a dash pattern is drawn (false: a gap).
bool dash_on(const std::vector<int>& pattern, long long p)
{
    int period = 0;
    for (int v : pattern)
        period += v;
    long long r = p % period;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (r < pattern[i])
            return i % 2 == 0;
        r -= pattern[i];
    }
    return true;
}

} // namespace

int Font::size() const { return -mul_div(height, 72, 96); }
void Font::set_size(int points) { height = -mul_div(points, 96, 72); }

struct Canvas::MaskStore {
    std::vector<uint8_t> bits;
    std::vector<int> lo, hi; // per row: the columns between which pixels were set
};

// The pixels one drawing call touches, over a rectangle of the image. The storage comes from
// the canvas and goes back to it cleared, so a call allocates nothing once the canvas has
// drawn a shape of that size.
class Canvas::Mask {
public:
    Mask(Canvas& owner, const QRect& area) : owner_(owner), area_(area.isEmpty() ? QRect() : area)
    {
        if (area_.isEmpty())
            return;
        if (owner_.spare_masks_.empty()) {
            store_ = std::make_unique<MaskStore>();
        } else {
            store_ = std::move(owner_.spare_masks_.back());
            owner_.spare_masks_.pop_back();
        }
        const std::size_t n = std::size_t(area_.width()) * area_.height();
        if (store_->bits.size() < n)
            store_->bits.resize(n, 0);
        store_->lo.assign(std::size_t(area_.height()), INT_MAX);
        store_->hi.assign(std::size_t(area_.height()), INT_MIN);
    }
    ~Mask()
    {
        if (!store_)
            return;
        for (int y = area_.top(); y <= area_.bottom(); ++y) {
            const int lo = row_lo(y), hi = row_hi(y);
            if (lo <= hi)
                std::memset(store_->bits.data() + index(lo, y), 0, std::size_t(hi - lo + 1));
        }
        owner_.spare_masks_.push_back(std::move(store_));
    }
    Mask(const Mask&) = delete;
    Mask& operator=(const Mask&) = delete;

    const QRect& area() const { return area_; }
    bool empty() const { return area_.isEmpty(); }
    void set(long long x, long long y)
    {
        if (x >= area_.left() && x <= area_.right() && y >= area_.top() && y <= area_.bottom()) {
            store_->bits[index(int(x), int(y))] = 1;
            const std::size_t row = std::size_t(y - area_.top());
            store_->lo[row] = std::min(store_->lo[row], int(x));
            store_->hi[row] = std::max(store_->hi[row], int(x));
        }
    }
    void clear(int x, int y)
    {
        if (area_.contains(x, y))
            store_->bits[index(x, y)] = 0;
    }
    bool test(int x, int y) const { return area_.contains(x, y) && store_->bits[index(x, y)]; }
    // The span of row y (within the area) holding every set pixel of the row; empty when lo > hi.
    int row_lo(int y) const { return store_->lo[std::size_t(y - area_.top())]; }
    int row_hi(int y) const { return store_->hi[std::size_t(y - area_.top())]; }
    bool bit(int x, int y) const { return store_->bits[index(x, y)]; }

private:
    std::size_t index(int x, int y) const { return std::size_t(y - area_.top()) * area_.width() + (x - area_.left()); }
    Canvas& owner_;
    QRect area_;
    std::unique_ptr<MaskStore> store_;
};

struct Canvas::TextCache {
    std::string name;
    int height = 0;
    unsigned style = 0;
    QFont qt_font;
    QFontMetrics metrics{qt_font};
    bool measured = false;
    QString text;  // the text last measured, as given
    QString shown; // as drawn in the font
    int width = 0;

    explicit TextCache(const Font& f) : name(f.name), height(f.height), style(f.style), qt_font(qfont(f)) {}
    bool is_for(const Font& f) const { return f.height == height && f.style == style && f.name == name; }
};

Canvas::Canvas(QImage& image) : image_(image) {}

Canvas::TextCache& Canvas::font_cache() const
{
    // Freed with the application, before the font system goes.
    static TextCache* cache = nullptr;
    if (!cache || !cache->is_for(font)) {
        if (!cache)
            qAddPostRoutine([] {
                delete cache;
                cache = nullptr;
            });
        delete cache;
        cache = new TextCache(font);
    }
    return *cache;
}

Canvas::TextCache& Canvas::text_cache(const QString& text) const
{
    TextCache& cache = font_cache();
    if (!cache.measured || text != cache.text) {
        cache.shown = font_text(font, text);
        cache.text = text;
        cache.width = cache.metrics.horizontalAdvance(cache.shown);
        cache.measured = true;
    }
    return cache;
}

Canvas::~Canvas() = default;

namespace {

std::string hex6(Colour c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06X", unsigned(c) & 0xFFFFFFu);
    return buf;
}

const char* style_name(PenStyle s)
{
    static const char* names[] = {"solid", "dash", "dot", "dashdot", "dashdotdot", "clear", "insideframe"};
    return (s >= psSolid && s <= psInsideFrame) ? names[s] : "?";
}

const char* mode_name(PenMode m)
{
    return m == pmXor ? "xor" : m == pmNotXor ? "notxor" : m == pmNotCopy ? "notcopy" : "copy";
}

} // namespace

namespace {

std::string polyline_text(const char* name, const std::vector<QPoint>& pts)
{
    std::string s = name;
    for (const QPoint& p : pts) {
        s += ' ';
        s += std::to_string(p.x());
        s += ',';
        s += std::to_string(p.y());
    }
    return s;
}

} // namespace

void Canvas::log(const std::string& call, bool with_pen, bool with_brush, bool with_font)
{
    std::string s = call;
    if (with_pen)
        s += " pen=" + hex6(pen.colour) + "," + std::to_string(pen.width) + "," + style_name(pen.style) + "," +
             mode_name(pen.mode);
    if (with_brush)
        s += " brush=" + hex6(brush.colour) + "," + (brush.style == bsClear ? "clear" : "solid");
    if (with_font)
        s += " font=" + font.name + "," + std::to_string(font.height) + "," + std::to_string(font.style) + "," +
             hex6(font.colour);
    record->push_back(s);
}

void Canvas::first_use() const
{
    const std::function<void()> prepare = std::move(before_first_use);
    before_first_use = nullptr;
    prepare();
}

void Canvas::changed(const QRect& r)
{
    if (!on_change || r.isEmpty())
        return;
    const int x1 = std::max(r.left(), 0), y1 = std::max(r.top(), 0);
    const int x2 = std::min(r.right(), image_.width() - 1), y2 = std::min(r.bottom(), image_.height() - 1);
    if (x1 <= x2 && y1 <= y2)
        on_change(QRect(QPoint(x1, y1), QPoint(x2, y2)));
}

namespace {

// One pixel changed by the pen mode; value is the colour's RGB without alpha.
inline void put(QRgb& p, QRgb value, PenMode mode)
{
    switch (mode) {
    case pmCopy: p = 0xFF000000u | value; break;
    case pmXor: p = 0xFF000000u | ((p ^ value) & 0xFFFFFF); break;
    case pmNotXor: p = 0xFF000000u | (~(p ^ value) & 0xFFFFFF); break;
    case pmNotCopy: p = 0xFF000000u | (~value & 0xFFFFFF); break;
    }
}

// floor and ceil of a finite value below 2^63 in magnitude, as whole numbers.
inline long long floor_ll(double v)
{
    const long long t = static_cast<long long>(v);
    return t > v ? t - 1 : t;
}
inline long long ceil_ll(double v)
{
    const long long t = static_cast<long long>(v);
    return t < v ? t + 1 : t;
}

inline void include(QRect& r, int x, int y)
{
    if (r.isNull()) {
        r = QRect(x, y, 1, 1);
        return;
    }
    if (x < r.left())
        r.setLeft(x);
    else if (x > r.right())
        r.setRight(x);
    if (y < r.top())
        r.setTop(y);
    else if (y > r.bottom())
        r.setBottom(y);
}

} // namespace

void Canvas::apply(const Mask& mask, Colour colour, PenMode mode)
{
    const QRect a = mask.area().intersected(image_.rect());
    if (a.isEmpty())
        return;
    const QRgb value = to_rgb(colour) & 0xFFFFFF;
    uchar* const base = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    QRect touched;
    for (int y = a.top(); y <= a.bottom(); ++y) {
        const int lo = std::max(a.left(), mask.row_lo(y)), hi = std::min(a.right(), mask.row_hi(y));
        if (lo > hi)
            continue;
        auto* line = reinterpret_cast<QRgb*>(base + y * stride);
        for (int x = lo; x <= hi; ++x) {
            if (!mask.bit(x, y))
                continue;
            put(line[x], value, mode);
            include(touched, x, y);
        }
    }
    changed(touched);
}

// Calls plot(x, y) for each pixel within area of a round-ended stroke of diameter pen.width
// from `from` to `to`; even widths sample at pixel corners.
//
// A pixel is inside when its sample point lies nearer than half the width to the segment.
// The direct paths test fewer pixels with the same test. With coordinates below 2^20 the
// test's rounding stays far below a hundredth of a pixel, so (1) a sample point more than a
// quarter pixel beyond half the width from the segment, by row or by column, is outside and
// need not be tested, and (2) along a row the squared distance, convex, cannot be split by
// the rounding: its inside pixels form one run, found by bisection from the pixel nearest the
// segment when the row is long.
template <class Plot>
void Canvas::wide_stroke(const QRect& area, QPoint from, QPoint to, Plot&& plot) const
{
    if (direct_paths && (from.x() == to.x() || from.y() == to.y())) {
        axis_stroke(area, from, to, plot);
        return;
    }
    const double r = pen.width / 2.0;
    const double off = pen.width % 2 == 0 ? 0.5 : 0.0;
    const double ax = from.x(), ay = from.y(), bx = to.x(), by = to.y();
    const double vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
    const long long rr = pen.width / 2 + 2;
    const long long ylo = std::max<long long>(area.top(), std::min(from.y(), to.y()) - rr);
    const long long yhi = std::min<long long>(area.bottom(), std::max(from.y(), to.y()) + rr);
    constexpr int moderate = 1 << 20;
    const bool fewer = direct_paths && vy != 0 && std::abs(from.x()) < moderate && std::abs(from.y()) < moderate &&
                       std::abs(to.x()) < moderate && std::abs(to.y()) < moderate;
    const double reach = r + 0.25;
    for (long long y = ylo; y <= yhi; ++y) {
        const double py = y + off;
        if (fewer && (py <= std::min(ay, by) - reach || py >= std::max(ay, by) + reach))
            continue;
        // The part of the segment within r of this row bounds the row's pixels.
        double t0 = 0, t1 = 1;
        if (vy != 0) {
            double ta = (py - r - ay) / vy, tb = (py + r - ay) / vy;
            if (ta > tb)
                std::swap(ta, tb);
            t0 = std::max(0.0, ta);
            t1 = std::min(1.0, tb);
            if (t0 > t1)
                continue;
        } else if (std::abs(py - ay) > r) {
            continue;
        }
        const double xa = ax + t0 * vx, xb = ax + t1 * vx;
        long long xlo = std::max<long long>(area.left(), floor_ll(std::min(xa, xb) - r - 1));
        long long xhi = std::min<long long>(area.right(), ceil_ll(std::max(xa, xb) + r + 1));
        auto inside = [&](long long x) {
            const double px = x + off;
            double t = len2 > 0 ? ((px - ax) * vx + (py - ay) * vy) / len2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            const double ex = px - (ax + t * vx), ey = py - (ay + t * vy);
            return ex * ex + ey * ey < r * r;
        };
        if (fewer) {
            xlo = std::max(xlo, ceil_ll(std::min(xa, xb) - reach - off));
            xhi = std::min(xhi, floor_ll(std::max(xa, xb) + reach - off));
        }
        if (fewer && xhi - xlo > 8) {
            // The row's nearest point to the segment: where it crosses, else below or above
            // the nearer end; the pixel of least distance is one of the two around it.
            const double nearest = ax + std::clamp((py - ay) / vy, 0.0, 1.0) * vx - off;
            const long long g = std::clamp(floor_ll(nearest), xlo, xhi);
            const long long seed = inside(g) ? g : g < xhi && inside(g + 1) ? g + 1 : LLONG_MIN;
            if (seed != LLONG_MIN) {
                long long lo = xlo, hi = seed; // first inside pixel in lo .. hi
                while (lo < hi) {
                    const long long mid = lo + (hi - lo) / 2;
                    if (inside(mid))
                        hi = mid;
                    else
                        lo = mid + 1;
                }
                const long long first = lo;
                lo = seed;
                hi = xhi; // last inside pixel in lo .. hi
                while (lo < hi) {
                    const long long mid = hi - (hi - lo) / 2;
                    if (inside(mid))
                        lo = mid;
                    else
                        hi = mid - 1;
                }
                for (long long x = first; x <= lo; ++x)
                    plot(x, y);
                continue;
            }
        }
        for (long long x = xlo; x <= xhi; ++x)
            if (inside(x))
                plot(x, y);
    }
}

// The pixels of wide_stroke's general test for a stroke along a row or a column, in whole
// numbers: with doubled coordinates (a pixel's sample point 2x + e, e = 1 for even widths) a
// pixel is inside when E^2 + D^2 < width^2, D its distance across the stroke and E its distance
// beyond the nearer end (0 between the ends). Equality cannot occur (for odd widths E and D are
// even; for even widths D is odd and E odd or 0), so the general test's rounding, far smaller
// than the margin, never decides a pixel. Each row or column of the stroke is one run.
template <class Plot>
void Canvas::axis_stroke(const QRect& area, QPoint from, QPoint to, Plot&& plot) const
{
    const long long w = pen.width, e = pen.width % 2 == 0 ? 1 : 0, w2 = w * w;
    const bool along_x = from.y() == to.y();
    const long long lo = along_x ? std::min(from.x(), to.x()) : std::min(from.y(), to.y());
    const long long hi = along_x ? std::max(from.x(), to.x()) : std::max(from.y(), to.y());
    const long long across = along_x ? from.y() : from.x();
    const long long along_first = along_x ? area.left() : area.top(), along_last = along_x ? area.right() : area.bottom();
    const long long across_first = std::max<long long>(along_x ? area.top() : area.left(), across - w);
    const long long across_last = std::min<long long>(along_x ? area.bottom() : area.right(), across + w);
    auto inside = [&](long long a, long long d2) {
        const long long p = 2 * a + e;
        const long long beyond = p < 2 * lo ? p - 2 * lo : p > 2 * hi ? p - 2 * hi : 0;
        return beyond * beyond + d2 < w2;
    };
    for (long long m = across_first; m <= across_last; ++m) {
        const long long d = 2 * m + e - 2 * across, d2 = d * d;
        if (d2 >= w2)
            continue;
        long long first = lo - w - 1, last = hi + w + 1;
        while (!inside(first, d2))
            ++first;
        while (!inside(last, d2))
            --last;
        first = std::max(first, along_first);
        last = std::min(last, along_last);
        for (long long a = first; a <= last; ++a) {
            if (along_x)
                plot(a, m);
            else
                plot(m, a);
        }
    }
}

// Adds the pixels of one stroke from `from` to `to`; dash_pos counts pattern pixels along
// the path. Width-1 strokes leave out `to` unless last_pixel.
void Canvas::stroke(Mask& mask, Mask* gaps, QPoint from, QPoint to, int& dash_pos, bool last_pixel)
{
    const QRect area = mask.area();
    if (pen.width <= 1) {
        const std::vector<int>& pattern = dash_pattern(pen.style);
        const long long x0 = from.x(), y0 = from.y();
        const long long dx = static_cast<long long>(to.x()) - x0, dy = static_cast<long long>(to.y()) - y0;
        const long long adx = std::llabs(dx), ady = std::llabs(dy);
        const long long n = std::max(adx, ady);
        const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
        const long long count = last_pixel ? n + 1 : n;
        // Only the steps whose major coordinate lies within the area are visited.
        long long i_lo = 0, i_hi = count - 1;
        if (n > 0 && !area.isEmpty()) {
            const bool xmajor = adx >= ady;
            const long long m0 = xmajor ? x0 : y0;
            const int ms = xmajor ? sx : sy;
            const long long lo = xmajor ? area.left() : area.top(), hi = xmajor ? area.right() : area.bottom();
            long long a = (lo - m0) * ms, b = (hi - m0) * ms;
            if (a > b)
                std::swap(a, b);
            i_lo = std::max(i_lo, a);
            i_hi = std::min(i_hi, b);
        }
        for (long long i = i_lo; i <= i_hi && !area.isEmpty(); ++i) {
            long long x, y;
            if (n == 0) {
                x = x0;
                y = y0;
            } else if (adx >= ady) {
                x = x0 + i * sx;
                y = y0 + sy * static_cast<long long>((static_cast<__int128>(2) * i * ady + adx) / (2 * static_cast<__int128>(adx)));
            } else {
                y = y0 + i * sy;
                x = x0 + sx * static_cast<long long>((static_cast<__int128>(2) * i * adx + ady) / (2 * static_cast<__int128>(ady)));
            }
            if (pattern.empty() || dash_on(pattern, dash_pos + i))
                mask.set(x, y);
            else if (gaps)
                gaps->set(x, y);
        }
        // 720720 is a multiple of every pattern's period.
        dash_pos = static_cast<int>((dash_pos + n % 720720) % 720720);
        return;
    }
    wide_stroke(area, from, to, [&mask](long long x, long long y) { mask.set(x, y); });
}

// A width-1 stroke as stroke() makes it, written straight into the image: pattern pixels in
// the pen colour, gaps in the brush colour when the brush is solid, both by the pen mode.
// on and off gather the rectangles changed in either colour.
void Canvas::thin_direct(QPoint from, QPoint to, bool last_pixel, int& dash_pos, QRect& on, QRect& off)
{
    const auto inside = [this](QPoint p) {
        return unsigned(p.x()) < unsigned(image_.width()) && unsigned(p.y()) < unsigned(image_.height());
    };
    if (pen.mode == pmCopy && pen.style == psSolid && inside(from) && inside(to)) {
        // A solid pen has no dash position to carry on.
        thin_inside(from, to, last_pixel, on);
        return;
    }
    const std::vector<int>& pattern = dash_pattern(pen.style);
    const bool gaps = !pattern.empty() && brush.style == bsSolid;
    const long long x0 = from.x(), y0 = from.y();
    const long long dx = static_cast<long long>(to.x()) - x0, dy = static_cast<long long>(to.y()) - y0;
    const long long adx = std::llabs(dx), ady = std::llabs(dy);
    const long long n = std::max(adx, ady);
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const long long count = last_pixel ? n + 1 : n;
    const long long w = image_.width(), h = image_.height();
    const bool xmajor = adx >= ady;
    long long i_lo = 0, i_hi = count - 1;
    if (n > 0) {
        const long long m0 = xmajor ? x0 : y0;
        const int ms = xmajor ? sx : sy;
        long long a = -m0 * ms, b = ((xmajor ? w : h) - 1 - m0) * ms;
        if (a > b)
            std::swap(a, b);
        i_lo = std::max(i_lo, a);
        i_hi = std::min(i_hi, b);
    }
    if (i_lo <= i_hi && w > 0 && h > 0) {
        const QRgb pen_value = to_rgb(pen.colour) & 0xFFFFFF, gap_value = to_rgb(brush.colour) & 0xFFFFFF;
        const PenMode mode = pen.mode;
        uchar* const base = image_.bits();
        const qsizetype stride = image_.bytesPerLine();
        // Minor coordinate of step i: m0 + ms * floor((2 i d_minor + d_major) / (2 d_major)),
        // stepped exactly as quotient q and remainder r.
        const long long d_major = xmajor ? adx : ady, d_minor = xmajor ? ady : adx;
        const long long major0 = xmajor ? x0 : y0, minor0 = xmajor ? y0 : x0;
        const int major_step = xmajor ? sx : sy, minor_step = xmajor ? sy : sx;
        const long long minor_limit = xmajor ? h : w, major_limit = xmajor ? w : h;
        const __int128 den = 2 * static_cast<__int128>(d_major);
        long long q = 0, rr = 0;
        if (n > 0 && d_major < (1LL << 31)) {
            // 2 i_lo d_minor + d_major < 2^63 here.
            const long long num = 2 * i_lo * d_minor + d_major;
            q = num / (2 * d_major);
            rr = num % (2 * d_major);
        } else if (n > 0) {
            const __int128 num = static_cast<__int128>(2) * i_lo * d_minor + d_major;
            q = static_cast<long long>(num / den);
            rr = static_cast<long long>(num % den);
        }
        const long long rstep = 2 * d_minor, rden = static_cast<long long>(den > 0 ? den : 1);
        // The pixels of a line run monotonically in x and in y, so the bounds of those
        // drawn in either colour are the bounds of the first and the last of them.
        struct Tends {
            bool any = false;
            int first_x = 0, first_y = 0, last_x = 0, last_y = 0;
            void note(int x, int y)
            {
                if (!any) {
                    any = true;
                    first_x = x;
                    first_y = y;
                }
                last_x = x;
                last_y = y;
            }
            void add_to(QRect& r) const
            {
                if (any) {
                    include(r, first_x, first_y);
                    include(r, last_x, last_y);
                }
            }
        } on_ends, off_ends;
        const auto steps = [&](auto copy, auto dashed) {
            for (long long i = i_lo; i <= i_hi; ++i) {
                const long long major = major0 + i * major_step;
                const long long minor = minor0 + minor_step * q;
                if (n > 0) {
                    rr += rstep;
                    if (rr >= rden) {
                        rr -= rden;
                        ++q;
                    }
                }
                if (minor < 0 || minor >= minor_limit || major < 0 || major >= major_limit)
                    continue;
                const int x = int(xmajor ? major : minor), y = int(xmajor ? minor : major);
                QRgb& pixel = reinterpret_cast<QRgb*>(base + y * stride)[x];
                if (!decltype(dashed)::value || dash_on(pattern, dash_pos + i)) {
                    if constexpr (decltype(copy)::value)
                        pixel = 0xFF000000u | pen_value;
                    else
                        put(pixel, pen_value, mode);
                    on_ends.note(x, y);
                } else if (gaps) {
                    put(pixel, gap_value, mode);
                    off_ends.note(x, y);
                }
            }
        };
        // The common pens without a test of mode or pattern for every pixel; the tags say
        // whether every pixel is copied in the pen colour and whether the pattern is tested.
        if (mode == pmCopy && pattern.empty())
            steps(std::true_type{}, std::false_type{});
        else if (pattern.empty())
            steps(std::false_type{}, std::false_type{});
        else
            steps(std::false_type{}, std::true_type{});
        on_ends.add_to(on);
        off_ends.add_to(off);
    }
    dash_pos = static_cast<int>((dash_pos + n % 720720) % 720720);
}

// thin_direct's pixels for a solid copy-mode pen between two points of the image: every
// step lies inside, and the first step's remainder needs no division.
void Canvas::thin_inside(QPoint from, QPoint to, bool last_pixel, QRect& on)
{
    const int dx = to.x() - from.x(), dy = to.y() - from.y();
    const int adx = std::abs(dx), ady = std::abs(dy);
    const bool xmajor = adx >= ady;
    const int n = xmajor ? adx : ady;
    const int count = last_pixel ? n + 1 : n;
    if (count <= 0)
        return;
    const QRgb value = 0xFF000000u | to_rgb(pen.colour);
    uchar* const base = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    // Steps along the major axis; the minor coordinate of step i is
    // floor((2 i d_minor + d_major) / (2 d_major)), kept as quotient and remainder.
    const int d_major = n, d_minor = xmajor ? ady : adx;
    const qsizetype major_step = xmajor ? (dx < 0 ? -1 : 1) : (dy < 0 ? -stride / 4 : stride / 4);
    const qsizetype minor_step = xmajor ? (dy < 0 ? -stride / 4 : stride / 4) : (dx < 0 ? -1 : 1);
    QRgb* p = reinterpret_cast<QRgb*>(base + from.y() * stride) + from.x();
    const long long den = 2LL * (d_major > 0 ? d_major : 1), rstep = 2LL * d_minor;
    long long r = d_major;
    // The minor steps taken: at the end, those of the last pixel drawn (step count - 1).
    int q_last = 0;
    for (int i = 1;; ++i) {
        *p = value;
        if (i == count)
            break;
        p += major_step;
        r += rstep;
        if (r >= den) {
            r -= den;
            p += minor_step;
            ++q_last;
        }
    }
    const int last = count - 1;
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const int lx = from.x() + (xmajor ? sx * last : sx * int(q_last));
    const int ly = from.y() + (xmajor ? sy * int(q_last) : sy * last);
    include(on, from.x(), from.y());
    include(on, lx, ly);
}

namespace {

// The image area a set of points can touch with a pen of the given width.
QRect reach(const QImage& image, const QPoint* pts, std::size_t count, int width)
{
    if (count == 0)
        return {};
    long long x1 = pts[0].x(), x2 = x1, y1 = pts[0].y(), y2 = y1;
    for (std::size_t i = 0; i < count; ++i) {
        const QPoint& p = pts[i];
        x1 = std::min<long long>(x1, p.x());
        x2 = std::max<long long>(x2, p.x());
        y1 = std::min<long long>(y1, p.y());
        y2 = std::max<long long>(y2, p.y());
    }
    const long long m = std::max(1, width) / 2 + 2;
    const long long w = image.width(), h = image.height();
    x1 = clamp_ll(x1 - m, 0, w);
    x2 = clamp_ll(x2 + m, -1, w - 1);
    y1 = clamp_ll(y1 - m, 0, h);
    y2 = clamp_ll(y2 + m, -1, h - 1);
    if (x1 > x2 || y1 > y2)
        return {};
    return QRect(QPoint(int(x1), int(y1)), QPoint(int(x2), int(y2)));
}

QRect reach(const QImage& image, const std::vector<QPoint>& pts, int width)
{
    return reach(image, pts.data(), pts.size(), width);
}

} // namespace

// Draws the outline straight into the image when that sets each pixel as the mask would:
// in copy mode a pixel drawn twice in the same colour is unchanged, and a single width-1
// segment never meets a pixel twice. False when the mask path is needed.
bool Canvas::outline_direct(const QPoint* path, std::size_t count, bool last_pixel)
{
    if (pen.width <= 1) {
        const bool gaps = brush.style == bsSolid && !dash_pattern(pen.style).empty();
        if (count != 2 && (pen.mode != pmCopy || gaps))
            return false;
        QRect on, off;
        int dash = 0;
        for (std::size_t i = 0; i + 1 < count; ++i)
            thin_direct(path[i], path[i + 1], last_pixel && i + 2 == count, dash, on, off);
        changed(on);
        changed(off);
        return true;
    }
    if (pen.mode != pmCopy)
        return false;
    const QRect area = reach(image_, path, count, pen.width);
    if (area.isEmpty())
        return true;
    const QRgb value = 0xFF000000u | to_rgb(pen.colour);
    uchar* const base = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    QRect touched;
    for (std::size_t i = 0; i + 1 < count; ++i)
        wide_stroke(area, path[i], path[i + 1], [&](long long x, long long y) {
            reinterpret_cast<QRgb*>(base + y * stride)[x] = value;
            include(touched, int(x), int(y));
        });
    changed(touched);
    return true;
}

void Canvas::outline(const QPoint* path, std::size_t count, bool last_pixel)
{
    if (pen.style == psClear || count < 2)
        return;
    if (direct_paths && outline_direct(path, count, last_pixel))
        return;
    const QRect area = reach(image_, path, count, pen.width);
    Mask mask(*this, area);
    Mask gaps(*this, pen.width <= 1 && brush.style == bsSolid && !dash_pattern(pen.style).empty() ? area : QRect());
    int dash = 0;
    for (std::size_t i = 0; i + 1 < count; ++i)
        stroke(mask, &gaps, path[i], path[i + 1], dash, last_pixel && i + 2 == count);
    apply(mask, pen.colour, pen.mode);
    if (!gaps.empty())
        apply(gaps, brush.colour, pen.mode);
}

void Canvas::fill_rows(const QRect& area, Colour colour, PenMode mode)
{
    const QRect r = area.intersected(image_.rect());
    if (r.isEmpty())
        return;
    const QRgb value = to_rgb(colour) & 0xFFFFFF;
    uchar* const base = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(base + y * stride);
        if (mode == pmCopy) {
            std::fill(line + r.left(), line + r.right() + 1, 0xFF000000u | value);
        } else {
            for (int x = r.left(); x <= r.right(); ++x)
                put(line[x], value, mode);
        }
    }
    changed(r);
}

void Canvas::moveto(int x, int y)
{
    if (record)
        log("moveto " + std::to_string(x) + " " + std::to_string(y), false, false, false);
    pos_ = QPoint(x, y);
}

void Canvas::lineto(int x, int y)
{
    ready();
    if (record)
        log("lineto " + std::to_string(x) + " " + std::to_string(y), true, true, false);
    if (!drop_drawing) {
        const QPoint segment[2] = {pos_, QPoint(x, y)};
        outline(segment, 2, false);
    }
    pos_ = QPoint(x, y);
}

void Canvas::polyline(const std::vector<QPoint>& points)
{
    ready();
    if (record)
        log(polyline_text("polyline", points), true, true, false);
    if (drop_drawing)
        return;
    outline(points, false);
}

void Canvas::rectangle(int x1, int y1, int x2, int y2)
{
    ready();
    if (record)
        log("rectangle " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " + std::to_string(y2), true, true, false);
    if (drop_drawing)
        return;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (x2 <= x1 || y2 <= y1)
        return;
    const bool has_pen = pen.style != psClear;
    QPoint path[5];
    std::size_t count = 0;
    if (has_pen) {
        const int r = x2 - 1, b = y2 - 1;
        if (r == x1 || b == y1) {
            // One pixel wide or high: a line, end included.
            path[0] = QPoint(x1, y1);
            path[1] = QPoint(r, b);
            count = 2;
        } else {
            path[0] = QPoint(x1, y1);
            path[1] = QPoint(r, y1);
            path[2] = QPoint(r, b);
            path[3] = QPoint(x1, b);
            path[4] = QPoint(x1, y1);
            count = 5;
        }
    }
    if (brush.style != bsClear) {
        QRect inner = has_pen ? QRect(QPoint(x1 + 1, y1 + 1), QPoint(x2 - 2, y2 - 2))
                              : QRect(QPoint(x1, y1), QPoint(x2 - 2, y2 - 2));
        inner = inner.intersected(image_.rect());
        if (!inner.isEmpty()) {
            if (direct_paths && (!has_pen || pen.width <= 1 || pen.mode == pmCopy)) {
                // A thin outline lies outside the inside; a thick one in copy mode covers it.
                fill_rows(inner, brush.colour, pen.mode);
            } else {
                Mask fill(*this, inner);
                for (int y = inner.top(); y <= inner.bottom(); ++y)
                    for (int x = inner.left(); x <= inner.right(); ++x)
                        fill.set(x, y);
                if (has_pen && pen.width > 1) {
                    // The fill stops where a thick outline begins.
                    Mask edge(*this, reach(image_, path, count, pen.width));
                    int dash = 0;
                    for (std::size_t i = 0; i + 1 < count; ++i)
                        stroke(edge, nullptr, path[i], path[i + 1], dash, false);
                    for (int y = inner.top(); y <= inner.bottom(); ++y)
                        for (int x = inner.left(); x <= inner.right(); ++x)
                            if (edge.test(x, y))
                                fill.clear(x, y);
                }
                apply(fill, brush.colour, pen.mode);
            }
        }
    }
    if (has_pen)
        outline(path, count, count == 2);
}

void Canvas::ellipse(int x1, int y1, int x2, int y2)
{
    ready();
    if (record)
        log("ellipse " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " + std::to_string(y2), true, true, false);
    if (drop_drawing)
        return;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (x2 <= x1 || y2 <= y1)
        return;
    const QRect area = QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)).intersected(image_.rect());
    if (area.isEmpty())
        return;
    const double cx = (double(x1) + x2) / 2, cy = (double(y1) + y2) / 2;
    const double A = (double(x2) - x1) / 2, B = (double(y2) - y1) / 2;
    auto inside = [&](int x, int y, double a, double b) {
        if (a <= 0 || b <= 0)
            return false;
        const double u = (x + 0.5 - cx) / a, v = (y + 0.5 - cy) / b;
        return u * u + v * v <= 1.0 + 1e-9;
    };
    const bool has_pen = pen.style != psClear;
    const int w = std::max(1, pen.width);
    Mask edge(*this, area), fill(*this, area);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!inside(x, y, A, B))
                continue;
            const bool rim = !inside(x - 1, y, A, B) || !inside(x + 1, y, A, B) || !inside(x, y - 1, A, B) ||
                             !inside(x, y + 1, A, B) || (w > 1 && !inside(x, y, A - (w - 1), B - (w - 1)));
            if (has_pen && rim)
                edge.set(x, y);
            else
                fill.set(x, y);
        }
    }
    if (brush.style != bsClear)
        apply(fill, brush.colour, pen.mode);
    if (has_pen)
        apply(edge, pen.colour, pen.mode);
}

void Canvas::polygon(const std::vector<QPoint>& points)
{
    ready();
    if (record)
        log(polyline_text("polygon", points), true, true, false);
    if (drop_drawing)
        return;
    if (points.size() < 2)
        return;
    if (brush.style != bsClear && points.size() >= 3) {
        QRect area = reach(image_, points, 1);
        Mask fill(*this, area);
        std::vector<double> xs;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            xs.clear();
            for (std::size_t i = 0; i < points.size(); ++i) {
                const QPoint a = points[i], b = points[(i + 1) % points.size()];
                if (a.y() == b.y())
                    continue;
                const QPoint lo = a.y() < b.y() ? a : b, hi = a.y() < b.y() ? b : a;
                if (y < lo.y() || y >= hi.y())
                    continue;
                xs.push_back(lo.x() + (double(y) - lo.y()) * (double(hi.x()) - lo.x()) / (double(hi.y()) - lo.y()));
            }
            std::sort(xs.begin(), xs.end());
            for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
                const long long xa = std::max<long long>(area.left(), static_cast<long long>(std::ceil(xs[k])));
                const long long xb = std::min<long long>(area.right(), static_cast<long long>(std::ceil(xs[k + 1])) - 1);
                for (long long x = xa; x <= xb; ++x)
                    fill.set(x, y);
            }
        }
        if (pen.style != psClear) {
            std::vector<QPoint> path = points;
            path.push_back(points.front());
            Mask edge(*this, reach(image_, path, pen.width));
            int dash = 0;
            for (std::size_t i = 0; i + 1 < path.size(); ++i)
                stroke(edge, nullptr, path[i], path[i + 1], dash, false);
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (edge.test(x, y))
                        fill.clear(x, y);
        }
        apply(fill, brush.colour, pen.mode);
    }
    std::vector<QPoint> path = points;
    path.push_back(points.front());
    outline(path, false);
}

void Canvas::fill_rect(int x1, int y1, int x2, int y2)
{
    ready();
    if (record)
        log("fill_rect " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " + std::to_string(y2), false, true, false);
    if (drop_drawing)
        return;
    const QRect r = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1))
                        .intersected(image_.rect());
    if (r.isEmpty() || x1 == x2 || y1 == y2)
        return;
    const QRgb v = 0xFF000000u | to_rgb(brush.colour);
    uchar* const base = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    const std::size_t row_bytes = std::size_t(r.width()) * sizeof(QRgb);
    if (v == 0xFFFFFFFFu && qsizetype(row_bytes) == stride) {
        // White over whole rows: one block of equal bytes.
        std::memset(base + r.top() * stride, 0xFF, row_bytes * std::size_t(r.height()));
    } else {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(base + y * stride);
            std::fill(line + r.left(), line + r.right() + 1, v);
        }
    }
    changed(r);
}

template <class Draw>
void Canvas::text_cell(int x, int y, int width, int height, Draw&& draw)
{
    if (drop_drawing) {
        pos_ = QPoint(x + width, y);
        return;
    }
    const QRect cell(x, y, width, height);
    {
        QPainter p(&image_);
        if (brush.style == bsSolid)
            p.fillRect(cell, QColor(to_rgb(brush.colour)));
        p.setPen(QColor(to_rgb(font.colour)));
        draw(p);
    }
    // Italic overhang may reach past the advance.
    changed(cell.adjusted(-2, 0, height / 2 + 2, 0));
    pos_ = QPoint(x + width, y);
}

void Canvas::textout(int x, int y, const QString& text)
{
    ready();
    if (record)
        log("textout " + std::to_string(x) + " " + std::to_string(y) + " " + text.toStdString(), false, true, true);
    const TextCache& cache = text_cache(text);
    const QFontMetrics& m = cache.metrics;
    text_cell(x, y, cache.width, m.height(), [&](QPainter& p) {
        p.setFont(cache.qt_font);
        p.drawText(x, y + m.ascent(), cache.shown);
    });
}

void Canvas::textout(int x, int y, const TextRun& run)
{
    if (!run.laid_ || !run.is_for(font, run.laid_->text)) {
        textout(x, y, run.text());
        return;
    }
    ready();
    const TextRun::Laid& laid = *run.laid_;
    if (record)
        log("textout " + std::to_string(x) + " " + std::to_string(y) + " " + laid.text.toStdString(), false, true, true);
    text_cell(x, y, laid.width, laid.height, [&](QPainter& p) {
        const QPointF at = laid.origin + QPointF(x, y);
        for (const QGlyphRun& glyphs : laid.glyphs)
            p.drawGlyphRun(at, glyphs);
    });
}

int Canvas::text_width(const QString& text) const
{
    return text_cache(text).width;
}

int Canvas::text_height(const QString&) const
{
    return font_cache().metrics.height();
}

Colour Canvas::pixel(int x, int y) const
{
    ready();
    if (!image_.rect().contains(x, y))
        return -1;
    return from_rgb(reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x]);
}

void Canvas::set_pixel(int x, int y, Colour c)
{
    ready();
    if (record)
        log("set_pixel " + std::to_string(x) + " " + std::to_string(y) + " " + hex6(c), false, false, false);
    if (drop_drawing || !image_.rect().contains(x, y))
        return;
    reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = 0xFF000000u | to_rgb(c);
    changed(QRect(x, y, 1, 1));
}

namespace {

// The holds in force, the oldest first.
std::vector<HeldDrawing*>& holds()
{
    static std::vector<HeldDrawing*> list;
    return list;
}

} // namespace

HeldDrawing::HeldDrawing(Canvas& canvas, std::function<void()> catch_up)
    : canvas_(canvas), catch_up_(std::move(catch_up))
{
    if (!canvas_.hold_allowed)
        return;
    holding_ = true;
    was_dropping_ = canvas_.drop_drawing;
    canvas_.drop_drawing = true;
    holds().push_back(this);
}

HeldDrawing::~HeldDrawing()
{
    end();
}

void HeldDrawing::end()
{
    if (!holding_)
        return;
    holding_ = false;
    canvas_.drop_drawing = was_dropping_;
    std::vector<HeldDrawing*>& list = holds();
    list.erase(std::find(list.begin(), list.end(), this));
}

void HeldDrawing::show_all()
{
    std::vector<HeldDrawing*> ended = holds();
    for (auto it = ended.rbegin(); it != ended.rend(); ++it)
        (*it)->end();
    for (HeldDrawing* hold : ended) {
        if (!hold->catch_up_)
            continue;
        try {
            hold->catch_up_();
        } catch (...) {
            // The owner's own drawing in full meets the same fault and reports it.
        }
    }
}

void DotRun::next_dot(int x, int y, Colour c)
{
    if (right_ >= left_ && (y != y_ || x <= right_))
        end();
    canvas_.ready();
    if (canvas_.record)
        canvas_.log("set_pixel " + std::to_string(x) + " " + std::to_string(y) + " " + hex6(c), false, false, false);
    if (canvas_.drop_drawing || !canvas_.image_.rect().contains(x, y))
        return;
    if (c != colour_) {
        colour_ = c;
        rgb_ = 0xFF000000u | to_rgb(c);
    }
    if (right_ < left_) {
        row_ = reinterpret_cast<QRgb*>(canvas_.image_.scanLine(y));
        y_ = y;
        left_ = x;
        width_ = canvas_.image_.width();
    }
    row_[x] = rgb_;
    right_ = x;
}

void DotRun::end()
{
    if (right_ < left_)
        return;
    canvas_.changed(QRect(QPoint(left_, y_), QPoint(right_, y_)));
    left_ = 0;
    right_ = -1;
    row_ = nullptr;
    width_ = 0;
}

void Canvas::copy_rect(const QRect& dest_rect, const Canvas& source, const QRect& src_rect)
{
    ready();
    source.ready();
    if (record)
        log("copy_rect " + std::to_string(dest_rect.x()) + " " + std::to_string(dest_rect.y()) + " " + std::to_string(dest_rect.width()) + " " + std::to_string(dest_rect.height()), false, false, false);
    if (drop_drawing)
        return;
    if (dest_rect.isEmpty() || src_rect.isEmpty())
        return;
    if (&source != this && dest_rect.size() == src_rect.size() && source.image_.rect().contains(src_rect) &&
        image_.format() == QImage::Format_RGB32 && source.image_.format() == QImage::Format_RGB32) {
        // A block of the same size: its rows copied as they are.
        const QRect to = dest_rect.intersected(image_.rect());
        if (!to.isEmpty()) {
            const QPoint from = src_rect.topLeft() + (to.topLeft() - dest_rect.topLeft());
            for (int y = 0; y < to.height(); ++y)
                std::memcpy(reinterpret_cast<QRgb*>(image_.scanLine(to.top() + y)) + to.left(),
                            reinterpret_cast<const QRgb*>(source.image_.constScanLine(from.y() + y)) + from.x(),
                            std::size_t(to.width()) * sizeof(QRgb));
        }
        changed(dest_rect);
        return;
    }
    {
        QPainter p(&image_);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        if (&source == this) {
            const QImage copy = image_.copy(src_rect);
            p.drawImage(dest_rect, copy);
        } else {
            p.drawImage(dest_rect, source.image_, src_rect);
        }
    }
    changed(dest_rect);
}

void Canvas::draw(int x, int y, const QImage& picture)
{
    ready();
    if (record)
        log("draw " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(picture.width()) + " " + std::to_string(picture.height()), false, false, false);
    if (drop_drawing)
        return;
    {
        QPainter p(&image_);
        p.drawImage(x, y, picture);
    }
    changed(QRect(x, y, picture.width(), picture.height()));
}

} // namespace platform
