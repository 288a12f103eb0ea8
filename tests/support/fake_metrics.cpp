/*
 * Stands in for text measurement while alive, then reinstalls the measurer that
 * install_text_measure returned; width calls are logged before measuring.
 */
#include "support/fake_metrics.h"

#include <cstdlib>
#include <stdexcept>

namespace support {

namespace {

// Zero height means 16; otherwise its magnitude is used, so 12 and -12 both give 12.
int size_of(const platform::Font& font) { return font.height == 0 ? 16 : std::abs(font.height); }

} // namespace

FakeMetrics::FakeMetrics() : previous_(install_text_measure(this)) {}

FakeMetrics::~FakeMetrics() { install_text_measure(previous_); }

int FakeMetrics::text_width(const platform::Font& font, const QString& text) const
{
    if (fail)
        throw std::runtime_error("no metrics");
    measured.push_back({font, text});
    // Three characters at size 12 give 3 * 12 / 2 = 18; integer division drops halves.
    return static_cast<int>(text.size()) * size_of(font) / 2;
}

int FakeMetrics::text_height(const platform::Font& font, const QString&) const
{
    if (fail)
        throw std::runtime_error("no metrics");
    return size_of(font);
}

} // namespace support
