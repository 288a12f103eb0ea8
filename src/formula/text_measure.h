#pragma once

#include "platform/canvas.h"

#include <QString>

// How big a text is in a font: the width of its advance and the height of
// the font's cell, as the canvas draws it. Glyph metrics measure every text
// through the one installed measure, so that layout can be checked with fixed
// metrics.
class Ttext_measure {
public:
    virtual ~Ttext_measure() = default;
    virtual int text_width(const platform::Font& font, const QString& text) const = 0;
    virtual int text_height(const platform::Font& font, const QString& text) const = 0;
};

// The platform's fonts, measured as the canvas draws them.
class Tfont_text_measure : public Ttext_measure {
public:
    int text_width(const platform::Font& font, const QString& text) const override;
    int text_height(const platform::Font& font, const QString& text) const override;
};

// The installed measure; the platform's fonts unless another one is installed.
const Ttext_measure& text_measure();
// Installs a measure (nullptr: the platform's fonts again) and returns the
// one it replaces (nullptr for the platform's fonts).
const Ttext_measure* install_text_measure(const Ttext_measure* measure);
