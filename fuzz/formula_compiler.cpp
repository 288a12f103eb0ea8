// The formula compiler on any glyph list, and the evaluator on what it
// compiles, checked against the frozen evaluator of the identity tests.
//
// Input: a byte for the formula kind, a byte of settings (bit 0 degrees,
// bits 1-2 the integer latitude), then glyph codes up to a byte 255 (the
// sentinel's code, never a glyph) or the end (at most a full glyph list);
// after the 255, groups of one byte per variable, each a value from the
// table below, are the points evaluated (two default points when none).
#include "formula/formula.h"
#include "formula/reference_evaluator.h"
#include "formula/variables.h"
#include "silent_application.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr extended two63 = 9223372036854775808.0L;

// Values where results overflow, leave a domain, leave the range of the
// bitwise operations or stop being whole.
const extended special_values[] = {
    0, -0.0L, 1, -1, 2, 3, -3, 0.5L, -0.5L, 2.9L, 4, 10, 1e-1300L, 1e1300L, -1e2500L, 1e4000L,
    std::numeric_limits<extended>::max(), std::numeric_limits<extended>::denorm_min(),
    std::numeric_limits<extended>::infinity(), -std::numeric_limits<extended>::infinity(),
    std::numeric_limits<extended>::quiet_NaN(), 170, 171, 1754, 2147000000, two63, -two63, two63 - 1024, 9.3e18L,
    1e19L, 3.14159265358979323846L, 1.5707963267948966192L,
};
constexpr std::size_t special_count = sizeof special_values / sizeof special_values[0];
const extended latitudes[] = {0.3L, 0, 0.5L, 1e-12L};

bool same_bits(extended a, extended b) { return std::memcmp(&a, &b, 10) == 0; }

Tvariables& variables()
{
    static Tvariables* v = [] {
        auto* collection = new Tvariables;
        add_standard_variables(*collection);
        return collection;
    }();
    return *v;
}

// Every entry point on both evaluators: the same error byte, value,
// residual, relation mode and variables, to the last bit.
void same_runs(Tformula& f, reference::Tevaluator& r)
{
    for (int mode = 0; mode < 4; ++mode) {
        int err = -1, expected_err = -1;
        extended actual = 0, expected = 0;
        switch (mode) {
        case 0:
            f.evaluate(err);
            r.evaluate(expected_err);
            break;
        case 1:
            actual = f.evaluate_relation(err);
            expected = r.evaluate_relation(expected_err);
            break;
        case 2:
            actual = f.evaluate_residual(err);
            expected = r.evaluate_residual(expected_err);
            break;
        default:
            actual = f.run_program(err);
            expected = r.run_program(expected_err);
            break;
        }
        bool same = err == expected_err && same_bits(actual, expected) && same_bits(f.residual, r.residual) &&
                    f.relation_mode == r.relation_mode;
        for (int k = 0; k < f.variable_count; ++k)
            same = same && same_bits(f.variable_value(k), r.variable_value(k));
        if (!same)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::silent_application(); // compile failures show information boxes
    if (size < 2)
        return 0;
    Tevaluation_settings settings;
    settings.angle_in_degrees = (data[1] & 1) != 0;
    settings.integer_latitude = latitudes[(data[1] >> 1) & 3];
    Tformula f(0, 0, 20, nullptr, nullptr, &variables(), &settings);
    f.formula_kind = static_cast<std::uint8_t>(data[0] % 11);

    std::size_t i = 2;
    for (; i < size && data[i] != 255 && f.hyglif_count < Tformula::capacity; ++i) {
        f.hyglifs[static_cast<std::size_t>(f.hyglif_count)] = std::make_unique<Thyglif>(data[i]);
        ++f.hyglif_count;
    }
    while (i < size && data[i] != 255)
        ++i;
    ++i;

    int err = -1;
    f.compile(err);
    if (err != 0 && f.can_evaluate())
        std::abort(); // a failed compile leaves nothing to run
    reference::Tevaluator r(f);

    const int n = variables().count();
    std::vector<std::vector<extended>> points;
    for (; i + static_cast<std::size_t>(n) <= size && points.size() < 4; i += static_cast<std::size_t>(n)) {
        std::vector<extended> point;
        for (int k = 0; k < n; ++k)
            point.push_back(special_values[data[i + static_cast<std::size_t>(k)] % special_count]);
        points.push_back(point);
    }
    if (points.empty())
        for (int j = 0; j < 2; ++j) {
            std::vector<extended> point;
            for (int k = 0; k < n; ++k)
                point.push_back(special_values[static_cast<std::size_t>(3 * j + k) % 12]);
            points.push_back(point);
        }
    for (const std::vector<extended>& point : points) {
        for (int k = 0; k < n; ++k) {
            f.set_variable(k, point[static_cast<std::size_t>(k)]);
            r.set_variable(k, point[static_cast<std::size_t>(k)]);
        }
        same_runs(f, r);
    }
    return 0;
}
