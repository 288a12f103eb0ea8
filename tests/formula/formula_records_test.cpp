/*
 * Tests the text records a Tformula writes and reads: the short record of save and load, and the
 * full record of saveb and loadb, which is three lines longer. The fixture owns a variable
 * collection, two windows and a source formula; fill_source gives y=2x fixed glyph positions and a
 * box, so its record is the same on every run. lines_of and joined split a record into lines and
 * rebuild it, which lets a test damage one line or cut the record short. The tests check line
 * counts, round trips, CRLF input, range limits on each field, and that a failed load leaves the
 * formula as it was.
 */
#include "formula/formula.h"
#include "formula/formula_records.h"
#include "mathlib/errors.h"
#include "plotwindow/tform1.h"
#include "support/formula_builder.h"
#include "support/text_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using support::written;

// getline drops each '\n' and a final newline adds no empty entry, so a record of N lines gives N
// strings.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Every line gets end appended, the last one too, so a split record is rebuilt exactly.
std::string joined(const std::vector<std::string>& lines, const std::string& end = "\n")
{
    std::string text;
    for (const std::string& l : lines)
        text += l + end;
    return text;
}

class FormulaRecords : public ::testing::Test {
protected:
    // The body runs after every member is built, so source already holds the address of vars when
    // the standard variables are added.
    FormulaRecords() { add_standard_variables(vars); }

    // y = 2x with its kind, position and box set as a laid-out label has them.
    void fill_source()
    {
        support::build_formula(source, "y=2x");
        source.formula_kind = formula_kind::y_of_x;
        // Glyphs start at x 9 and step by their width of 11, so glyph 3 lands at 9 + 3 * 11 = 42,
        // as the round-trip test expects.
        int x = 9;
        for (int i = 0; i < source.hyglif_count; ++i) {
            Thyglif& g = source.hyglif_at(i);
            g.x = x;
            g.y = 7;
            g.width = 11;
            g.height = 27;
            x += 11;
        }
        // The third value is the box width, 48, which the round trip checks.
        source.box = Tbox(7, 5, 48, 31);
        source.box.tag = 4;
    }

    std::string short_record() const
    {
        return written([&](TextWriter& w) { source.save(w); });
    }

    std::unique_ptr<Tformula> read_short(const std::string& text)
    {
        std::istringstream in(text);
        TextReader file(in);
        // The null last argument leaves the loaded formula without a variable collection, as the
        // round-trip test shows.
        return Tformula::load(file, &main, &display, nullptr);
    }

    std::unique_ptr<Tformula> read_full(const std::string& text)
    {
        std::istringstream in(text);
        TextReader file(in);
        // loadb reads the full record, which is the short one followed by relation, shown and one
        // more line.
        return Tformula::loadb(file, &main, &display, nullptr);
    }

    Tvariables vars;
    Tform1 main;
    Tform1 display;
    // Placed at left 9 and top 7 with base size 27; these are the values a load into another
    // formula must take over.
    Tformula source{9, 7, 27, &display, &main, &vars};
};

TEST_F(FormulaRecords, LineCountsOfShortAndFullRecords)
{
    // The empty key string gives zero glyphs, so it checks the fixed parts alone: 17 short lines
    // and 20 full.
    for (const char* keys : {"", "5", "y=2x", "y=x/3", "y={sin}x^2"}) {
        SCOPED_TRACE(keys);
        Tformula f(0, 0, 20, nullptr, nullptr, &vars);
        support::build_formula(f, keys);
        const std::size_t n = static_cast<std::size_t>(f.hyglif_count);
        // Each glyph takes 8 lines, so y=2x with 4 glyphs writes 17 + 32 = 49 lines, numbered 0 to
        // 48 in the damaged-record test.
        EXPECT_EQ(lines_of(written([&](TextWriter& w) { f.save(w); })).size(), 17 + 8 * n);
        EXPECT_EQ(lines_of(written([&](TextWriter& w) { f.saveb(w); })).size(), 20 + 8 * n);
    }
}

TEST_F(FormulaRecords, EmptyFormulaWritesCountZeroAndReadsBackEmpty)
{
    Tformula empty(3, 4, 27, nullptr, nullptr, &vars);
    const std::vector<std::string> lines = lines_of(written([&](TextWriter& w) { empty.save(w); }));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "0");
    EXPECT_EQ(lines[2], "27"); // the base size follows the count at once
    const auto back = read_short(joined(lines));
    EXPECT_EQ(back->hyglif_count, 0);
    EXPECT_EQ(back->formula_kind, formula_kind::none);
    // Index 0 of an empty formula is the sentinel that ends the glyph list.
    EXPECT_EQ(back->hyglif_at(0).code, glyph::sentinel);
}

TEST_F(FormulaRecords, ShortRecordRoundTripKeepsEveryGlyphField)
{
    fill_source();
    const std::string text = short_record();
    const auto back = read_short(text);
    EXPECT_EQ(back->variables, nullptr);
    // vars is attached before the formula is described and its links are compared.
    back->variables = &vars;
    EXPECT_EQ(support::describe_formula(*back), "y=2x");
    EXPECT_EQ(support::link_difference(*back, "y=2x"), "");
    EXPECT_EQ(back->formula_kind, formula_kind::y_of_x);
    EXPECT_EQ(back->hyglif_at(3).x, 42);
    EXPECT_EQ(back->box.width, 48);
    EXPECT_EQ(back->main_form, &main);
    EXPECT_EQ(back->display_form, &display);
    // Writing the loaded formula again gives the same text, character for character.
    EXPECT_EQ(written([&](TextWriter& w) { back->save(w); }), text);
}

TEST_F(FormulaRecords, ShortRecordReadIntoAnExistingFormulaReplacesItsPlaceAndSize)
{
    fill_source();
    const std::string text = short_record();
    Tform1 other;
    Tformula existing(100, 200, 40, &other, &other, &vars);
    support::build_formula(existing, "1+2+3");
    existing.relation = glyph::less;
    existing.shown = false;
    existing.font.name = "arial";
    std::istringstream in(text);
    TextReader file(in);
    // The record replaces the glyphs, place, size and font; relation and shown are not in a short
    // record, so they return to 0 and true.
    existing.load(file, &main, &display);

    EXPECT_EQ(support::describe_formula(existing), "y=2x");
    EXPECT_EQ(existing.left, 9);
    EXPECT_EQ(existing.top, 7);
    EXPECT_EQ(existing.base_size, 27);
    // The height is the negative of the record's base size, 27, not anything kept from the
    // formula's own font.
    EXPECT_EQ(existing.font.name, "times new roman");
    EXPECT_EQ(existing.font.height, -27);
    EXPECT_EQ(existing.box.left, 7);
    EXPECT_EQ(existing.relation, 0);
    EXPECT_TRUE(existing.shown);
    EXPECT_EQ(existing.main_form, &main);
    EXPECT_EQ(existing.display_form, &display);
    EXPECT_EQ(existing.variables, &vars); // its own collection stays
}

TEST_F(FormulaRecords, CrlfFileReadsTheSame)
{
    fill_source();
    const std::string text = short_record();
    // Each line now ends in "\r\n" and must load to the same formula.
    const auto back = read_short(joined(lines_of(text), "\r\n"));
    EXPECT_EQ(written([&](TextWriter& w) { back->save(w); }), text);
}

TEST_F(FormulaRecords, FullRecordRelationAndShownLines)
{
    fill_source();
    const std::string record = short_record();
    struct Case {
        const char* relation;
        const char* shown;
        bool ok;
        int relation_read;
        bool shown_read;
    };
    // Relation accepts 0 and 50 to 53 and rejects 1, 49 and 54; shown reads any nonzero number, 2
    // or -1 included, as true.
    const Case cases[] = {
        {"0", "1", true, 0, true},   {"53", "0", true, 53, false}, {"50", "2", true, 50, true},
        {"0", "-1", true, 0, true},  {"49", "1", false, 0, false}, {"54", "1", false, 0, false},
        {"1", "1", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.relation) + " " + c.shown);
        // The third added line is empty, and the password is expected to read back empty.
        const std::string text = record + c.relation + "\n" + c.shown + "\n\n";
        if (!c.ok) {
            EXPECT_THROW(read_full(text), EInOutError);
            continue;
        }
        const auto back = read_full(text);
        EXPECT_EQ(back->relation, c.relation_read);
        EXPECT_EQ(back->shown, c.shown_read);
        EXPECT_EQ(back->password, "");
    }
}

TEST_F(FormulaRecords, SentinelIsReadButNotTakenOver)
{
    fill_source();
    std::vector<std::string> lines = lines_of(short_record());
    const std::size_t sentinel = 2 + 8 * 4 + 5; // after the glyphs, base size, font and position
    ASSERT_EQ(lines[sentinel], "255");
    lines[sentinel] = "7";
    // Offset 2 from the sentinel's code is its height, width, x and y line, so this overwrites its
    // size and position.
    lines[sentinel + 2] = "1 1 1 1";
    const auto back = read_short(joined(lines));
    // Indices before the list and at the count both return the sentinel.
    EXPECT_EQ(back->hyglif_at(-1).code, glyph::sentinel);
    EXPECT_EQ(back->hyglif_at(4).code, glyph::sentinel);
    // x stays at the fixed sentinel value -7, not the 1 read from the record.
    EXPECT_EQ(back->hyglif_at(4).x, -7);
    // The fixed sentinel is written again.
    EXPECT_EQ(written([&](TextWriter& w) { back->save(w); }), short_record());
}

TEST_F(FormulaRecords, DamagedRecordsFailAndLeaveTheFormulaAsItWas)
{
    fill_source();
    const std::vector<std::string> good = lines_of(short_record());
    // Line numbers of the record of y = 2x: 0 kind, 1 count, 2 .. 33 glyphs,
    // 34 base size, 35 .. 37 font, 38 "top left", 39 .. 46 sentinel, 47 and 48 box.
    struct Case {
        const char* name;
        std::size_t line;
        const char* text;
        bool ok;
    };
    // Each case replaces one line of the good record; together they set the limits: coordinates up
    // to 10000000 in size, levels as signed bytes from -128 to 127, codes, indices, owners and
    // parts below 256, base size from 1 to 1000, and a font name that is not empty.
    const Case cases[] = {
        {"kind 256", 0, "256", false},
        {"negative count", 1, "-1", false},
        {"code 256", 2, "256", false},
        {"level 128", 3, "128", false},
        {"level -128", 3, "-128", true},
        {"glyph height beyond the limit", 4, "10000001 11 9 7", false},
        {"glyph x at the limit", 4, "27 11 -10000000 7", true},
        {"glyph y beyond the limit", 4, "27 11 9 -10000001", false},
        {"box width beyond the limit", 5, "0 10000001 0 0", false},
        {"after index 256", 6, "256", false},
        {"partner -2", 7, "-2 0", false},
        {"owner 256", 7, "-1 256", false},
        {"part 256", 8, "256", false},
        {"base size 0", 34, "0", false},
        {"base size 1", 34, "1", true},
        {"base size 1000", 34, "1000", true},
        {"base size 1001", 34, "1001", false},
        {"empty font name", 35, "", false},
        {"font height beyond its limit", 36, "-1001", false},
        {"top beyond the limit", 38, "10000001 9", false},
        {"left beyond the limit", 38, "7 -10000001", false},
        {"sentinel code 300", 39, "300", false},
        {"sentinel level", 40, "200", false},
        {"negative box width", 47, "7 5 -1 31", false},
        {"malformed number", 34, "2x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = good;
        lines[c.line] = c.text;
        Tformula existing(100, 200, 40, nullptr, nullptr, &vars);
        support::build_formula(existing, "1+2");
        std::istringstream in(joined(lines));
        TextReader file(in);
        if (c.ok) {
            EXPECT_NO_THROW(existing.load(file, &main, &display));
            continue;
        }
        EXPECT_THROW(existing.load(file, &main, &display), EError);
        EXPECT_EQ(support::describe_formula(existing), "1+2");
        EXPECT_EQ(existing.top, 200);
        EXPECT_EQ(existing.base_size, 40);
        EXPECT_EQ(existing.main_form, nullptr);
    }
}

TEST_F(FormulaRecords, CountAboveCapacityIsARangeError)
{
    // The record stops right after the count, so the count alone must fail the load, with
    // ERangeError, before any glyph is read.
    for (const char* count : {"202", "2147483647"}) {
        SCOPED_TRACE(count);
        Tformula existing(0, 0, 20, nullptr, nullptr, &vars);
        support::build_formula(existing, "7");
        std::istringstream in(std::string("2\n") + count + "\n");
        TextReader file(in);
        EXPECT_THROW(existing.load(file, &main, &display), ERangeError);
        EXPECT_EQ(existing.hyglif_count, 1);
    }
    // A full list of 201 glyphs is accepted.
    Tformula full(0, 0, 20, nullptr, nullptr, &vars);
    // The slots are filled directly, so the list holds exactly capacity glyphs, which must still
    // load.
    for (int i = 0; i < Tformula::capacity; ++i)
        full.hyglifs[static_cast<std::size_t>(i)] = make_hyglif(1);
    full.hyglif_count = Tformula::capacity;
    const auto back = read_short(written([&](TextWriter& w) { full.save(w); }));
    EXPECT_EQ(back->hyglif_count, Tformula::capacity);
}

TEST_F(FormulaRecords, RecordCutShortFails)
{
    fill_source();
    const std::vector<std::string> lines = lines_of(short_record());
    // A record ending inside the font (its name read as empty) or earlier.
    for (std::size_t keep : {std::size_t(0), std::size_t(2), std::size_t(20), std::size_t(35)}) {
        SCOPED_TRACE(keep);
        const std::vector<std::string> part(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(keep));
        EXPECT_THROW(read_short(joined(part)), EError);
    }
}

} // namespace
