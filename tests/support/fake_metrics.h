#pragma once

// Fixed text metrics for layout tests, installed while the object lives: at
// font size s (the height's magnitude, either sign) a text of n characters is
// n * s / 2 pixels wide and s pixels high, whatever the face. Every text
// measured is recorded with its font.

#include "formula/text_measure.h"

#include <QString>

#include <vector>

namespace support {

class FakeMetrics final : public Ttext_measure {
public:
    FakeMetrics();
    ~FakeMetrics() override;
    FakeMetrics(const FakeMetrics&) = delete;
    FakeMetrics& operator=(const FakeMetrics&) = delete;

    int text_width(const platform::Font& font, const QString& text) const override;
    int text_height(const platform::Font& font, const QString& text) const override;

    struct Measured {
        platform::Font font;
        QString text;
    };
    // Every text whose width was asked for, in order.
    mutable std::vector<Measured> measured;
    // When set, every measurement throws.
    bool fail = false;

private:
    const Ttext_measure* previous_;
};

} // namespace support
