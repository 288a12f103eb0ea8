#pragma once

#include "platform/canvas.h"

#include <QGlyphRun>
#include <QList>
#include <QString>

#include <memory>
#include <string>

namespace platform {

// A text laid out once in a font: its glyph runs and its measures, so that it
// is drawn again (Canvas::textout) without being shaped again. Copies, and
// runs made of the same text in the same font, share the layout.
class TextRun {
public:
    TextRun() = default;
    TextRun(const Font& font, const QString& text);

    // Whether this is the text laid out in the font (the font's colour aside).
    bool is_for(const Font& font, const QString& text) const;
    // The text as given; empty for a run made by the default constructor.
    QString text() const;
    // As Canvas::text_width and text_height in the font.
    int width() const;
    int height() const;

private:
    friend class Canvas;
    struct Laid {
        std::string name;
        int font_height = 0;
        unsigned style = 0;
        QString text;
        QList<QGlyphRun> glyphs;
        QPointF origin;  // where the runs go for a cell whose top-left corner is (0, 0)
        int width = 0;
        int height = 0;
    };
    static std::shared_ptr<const Laid> laid_out(const Font& font, const QString& text);
    std::shared_ptr<const Laid> laid_;
};

} // namespace platform
