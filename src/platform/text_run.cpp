#include "platform/text_run.h"

#include "platform/fonts.h"

#include <QFontMetrics>
#include <QTextLayout>

#include <map>
#include <tuple>

namespace platform {

namespace {

// The layouts in use, by font and text: the same glyph in many labels is
// shaped once. A layout lasts while a run holds it (so none outlives the
// application's fonts); places of layouts gone are cleared as the table
// grows.
struct LayoutKey {
    std::string name;
    int font_height;
    unsigned style;
    QString text;
    bool operator<(const LayoutKey& o) const
    {
        return std::tie(font_height, style, name, text) < std::tie(o.font_height, o.style, o.name, o.text);
    }
};
constexpr std::size_t layouts_kept = 4096;

} // namespace

std::shared_ptr<const TextRun::Laid> TextRun::laid_out(const Font& font, const QString& text)
{
    static std::map<LayoutKey, std::weak_ptr<const Laid>> layouts;
    LayoutKey key{font.name, font.height, font.style, text};
    const auto found = layouts.find(key);
    if (found != layouts.end()) {
        if (auto laid = found->second.lock())
            return laid;
        layouts.erase(found);
    }
    auto laid = std::make_shared<Laid>();
    laid->name = font.name;
    laid->font_height = font.height;
    laid->style = font.style;
    laid->text = text;
    const QFont qt_font = qfont(font);
    const QString shown = font_text(font, text);
    const QFontMetrics metrics(qt_font);
    laid->width = metrics.horizontalAdvance(shown);
    laid->height = metrics.height();
    QTextLayout layout(shown, qt_font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (line.isValid()) {
        line.setPosition(QPointF(0, 0));
        laid->glyphs = layout.glyphRuns();
        // The baseline where Canvas::textout puts it: the font's ascent below the top.
        laid->origin = QPointF(0, metrics.ascent() - line.ascent());
    }
    if (layouts.size() >= layouts_kept)
        std::erase_if(layouts, [](const auto& entry) { return entry.second.expired(); });
    if (layouts.size() < layouts_kept)
        layouts.emplace(std::move(key), laid);
    return laid;
}

TextRun::TextRun(const Font& font, const QString& text) : laid_(laid_out(font, text)) {}

bool TextRun::is_for(const Font& font, const QString& text) const
{
    return laid_ && laid_->font_height == font.height && laid_->style == font.style && laid_->name == font.name &&
           laid_->text == text;
}

QString TextRun::text() const { return laid_ ? laid_->text : QString(); }
int TextRun::width() const { return laid_ ? laid_->width : 0; }
int TextRun::height() const { return laid_ ? laid_->height : 0; }

} // namespace platform
