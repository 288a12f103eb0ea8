#include "platform/text_run.h"

#include "platform/fonts.h"

#include <QFontMetrics>
#include <QTextLayout>

namespace platform {

TextRun::TextRun(const Font& font, const QString& text)
{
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
    laid_ = std::move(laid);
}

bool TextRun::is_for(const Font& font, const QString& text) const
{
    return laid_ && laid_->font_height == font.height && laid_->style == font.style && laid_->name == font.name &&
           laid_->text == text;
}

QString TextRun::text() const { return laid_ ? laid_->text : QString(); }
int TextRun::width() const { return laid_ ? laid_->width : 0; }
int TextRun::height() const { return laid_ ? laid_->height : 0; }

} // namespace platform
