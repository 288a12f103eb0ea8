// The platform's measure keeps the size of each text measured in each font:
// a text measured again in a font that differs in any field that changes its
// size (face, height, style) is measured as a canvas measures it afresh.
#include "formula/text_measure.h"

#include "platform/canvas.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

std::pair<int, int> measured_afresh(const platform::Font& font, const QString& text)
{
    QImage image(1, 1, QImage::Format_RGB32);
    platform::Canvas canvas(image);
    canvas.font = font;
    return {canvas.text_width(text), canvas.text_height(text)};
}

TEST(TextMeasure, EveryFieldOfTheFontThatChangesTheSizeKeepsItsOwn)
{
    const Tfont_text_measure measure;
    const QString text = "Wide text 0123 mmm";
    platform::Font plain;
    plain.name = "DejaVu Sans";
    plain.height = -13;
    const auto with = [&](auto change) {
        platform::Font f = plain;
        change(f);
        return f;
    };
    const platform::Font variants[] = {
        with([](platform::Font& f) { f.name = "Liberation Mono"; }),
        with([](platform::Font& f) { f.height = -20; }),
        with([](platform::Font& f) { f.style = platform::fsBold; }),
        with([](platform::Font& f) { f.style = platform::fsItalic | platform::fsBold; }),
    };
    for (const platform::Font& font : variants) {
        SCOPED_TRACE(font.name + " " + std::to_string(font.height) + " style " + std::to_string(font.style));
        // The plain font first, so that its size is kept.
        EXPECT_EQ(measure.text_width(plain, text), measured_afresh(plain, text).first);
        const std::pair<int, int> afresh = measured_afresh(font, text);
        ASSERT_NE(afresh, measured_afresh(plain, text)) << "the variant must change the size";
        EXPECT_EQ(measure.text_width(font, text), afresh.first);
        EXPECT_EQ(measure.text_height(font, text), afresh.second);
    }
}

} // namespace
