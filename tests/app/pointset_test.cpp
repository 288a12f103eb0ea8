/*
 * Tests how a graph's points are recorded, drawn, linked and stored, using a main window whose
 * home directory is a fresh temporary one. put_line turns each world point into a pixel, appends
 * it to the x, y, pen-status and link arrays, and picks a status code. draw turns the stored codes
 * into move and line calls on a recording canvas, clipped to the plot area. Graphs refer to one
 * another through partner, first of pair, differential-equation link and a borrowed formula, and
 * freeing one must clear those pointers. saveb and loadb carry the references as collection
 * indices; a damaged record must throw and remove only the half-read graph.
 */
#include "app/pointset.h"

#include "app/main_window.h"
#include "formula/formula.h"
#include "formula/formula_records.h"
#include "mathlib/errors.h"
#include "mathlib/text_values.h"
#include "plotwindow/papercanvas.h"
#include "support/glyph_notation.h"
#include "support/recording_canvas.h"
#include "support/scripted_dialogs.h"
#include "support/text_record.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A main window of client size 800 x 600 with the default view: the plot
// area is 780 x 507 from (10, 64); world (0, 0) is pixel (400, 317).
class Graphs : public ::testing::Test {
protected:
    Graphs()
    {
        // HOME is pointed at the temporary directory before the window is created, so each test
        // starts from an empty home directory.
        qputenv("HOME", home.path().toUtf8());
        form.create();
        form.set_client_size(800, 600);
        form.compute_plot_size();
    }

    // Returns a heap formula held by no graph yet; tests store it in a graph's formula field. The
    // freeing test shows it is released with the graph whose owns_formula is set.
    Tformula* compiled(const std::string& notation, int kind = formula_kind::y_of_x)
    {
        auto* f = new Tformula(0, 0, 27, &form, &form, &form.variables, &form);
        set_formula(*f, notation);
        f->formula_kind = static_cast<std::uint8_t>(kind);
        int err = -1;
        f->compile(err);
        EXPECT_EQ(err, 0) << notation;
        return f;
    }

    tpointset& graph(std::int32_t capacity = 1600, std::int32_t increment = 1000)
    {
        // Each graph lives in the window's pointsets collection, and the returned reference stays
        // usable until that collection frees it.
        return tpointset::Create(form.pointsets, capacity, increment, form.graph_pen, true);
    }

    // Points straight into the arrays, with the given status codes.
    tpointset& graph_of(const std::vector<std::pair<extended, extended>>& points, const std::vector<int>& status)
    {
        // Fills the four arrays in step without put_line, so drawing can be checked against chosen
        // status codes; status must have at least as many entries as points.
        tpointset& g = graph();
        for (std::size_t i = 0; i < points.size(); ++i) {
            g.x_values->add(points[i].first);
            g.y_values->add(points[i].second);
            g.pen_status->add(status[i]);
            g.links->add(point_link::ordinary);
        }
        return g;
    }

    // The move and line calls, without the brush.
    static std::vector<std::string> path(const support::RecordingCanvas& c)
    {
        std::vector<std::string> out;
        for (const std::string& call : c.calls) {
            if (call.rfind("moveto", 0) != 0 && call.rfind("lineto", 0) != 0)
                continue;
            // Cuts off the brush and everything after the first comma, so only the target pixel
            // and pen colour are compared.
            std::string s = call.substr(0, call.find(" brush="));
            const std::size_t comma = s.find(',');
            if (comma != std::string::npos)
                s = s.substr(0, comma);  // "lineto x y pen=RRGGBB"
            out.push_back(s);
        }
        return out;
    }

    QTemporaryDir home;
    TForm2 form;
};

// --- put_line -------------------------------------------------------------------

TEST_F(Graphs, PutLineClassifiesEachPoint)
{
    struct Step {
        extended x, y;
        int status_in;
        bool brk;
        int status_out;
        int px, py;
    };
    // One world x unit is 65 pixels here: x=1 lands at 465 and x=10 at 1050, past the right edge
    // at 790. Status 6 marks a pen-up point, 7 the first off-screen point after a drawn one, and 8
    // a break. Otherwise the caller's status stays.
    const Step steps[] = {
        {0, 0, 1, false, 6, 400, 317},      // first point of every graph
        {1, 1, 1, false, 1, 465, 254},      // visible: the caller's status
        {10, 0, 1, false, 7, 1050, 317},     // first off-screen point after a drawn one
        {11, 0, 1, false, 6, 1115, 317},     // off-screen after an off-screen one
        {2, 2, 1, false, 1, 530, 190},
        {20, 0, 1, true, 8, 1700, 317},     // off-screen with a break asked for
        {3, 3, 8, false, 8, 595, 127},      // visible: the caller's break stays
        {0, 30, 1, false, 6, 400, -1583},   // above the view after a break
    };
    tpointset& g = graph();
    for (const Step& s : steps) {
        SCOPED_TRACE(static_cast<double>(s.x));
        int px = 0, py = 0, status = s.status_in;
        ASSERT_TRUE(form.put_line(px, py, s.x, s.y, status, g, s.brk));
        EXPECT_EQ(status, s.status_out);
        EXPECT_EQ(px, s.px);
        EXPECT_EQ(py, s.py);
    }
    ASSERT_EQ(g.x_values->size, 8);
    EXPECT_EQ(g.y_values->size, 8);
    EXPECT_EQ(g.links->size, 8);
    EXPECT_EQ(g.t_values->size, 0);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ((*g.pen_status)[i], steps[i].status_out);
        // put_line stores -1 in links for each point and never touches t_values.
        EXPECT_EQ((*g.links)[i], -1);
        EXPECT_EQ((*g.x_values)[i], steps[i].x);
    }
}

TEST_F(Graphs, PutLineRefusedLeavesEveryArrayAsItWas)
{
    support::ScriptedDialogs script;
    script.allow_information_boxes();
    // Capacity 2 with increment 64000 makes the third point's growth pass the ceiling.
    tpointset& g = graph(2, 64000);
    int px, py, status = 1;
    EXPECT_TRUE(form.put_line(px, py, 0, 0, status, g, false));
    EXPECT_TRUE(form.put_line(px, py, 1, 0, status, g, false));
    status = 1;
    // The refusal happens before any array is written, so all four keep two values and the
    // caller's status stays 1.
    EXPECT_FALSE(form.put_line(px, py, 2, 0, status, g, false));
    EXPECT_EQ(status, 1);
    for (const Tdata* a : {static_cast<const Tdata*>(g.x_values.get()), static_cast<const Tdata*>(g.y_values.get()),
                           static_cast<const Tdata*>(g.pen_status.get()), static_cast<const Tdata*>(g.links.get())})
        EXPECT_EQ(a->size, 2);
    EXPECT_EQ(script.information_box_numbers(), std::vector<int>{121});
}

TEST_F(Graphs, PutLineReportsGrowthOfTheXArray)
{
    tpointset& g = graph(1, 1);
    // The flag is reset first. It stays 0 while no growth is needed, and becomes 1 when the second
    // point grows the x array from 1 to 2; y grows alongside.
    form.array_expanded = 0;
    int px, py, status = 1;
    ASSERT_TRUE(form.put_line(px, py, 0, 0, status, g, false));
    EXPECT_EQ(form.array_expanded, 0);
    ASSERT_TRUE(form.put_line(px, py, 1, 0, status, g, false));
    EXPECT_EQ(form.array_expanded, 1);
    EXPECT_EQ(g.y_values->capacity, 2);
}

// --- drawing --------------------------------------------------------------------

TEST_F(Graphs, DrawJoinsDrawnPointsAndLeavesOthersUnjoined)
{
    struct Case {
        const char* name;
        std::vector<std::pair<extended, extended>> points;
        std::vector<int> status;
        std::vector<std::string> path;
    };
    // In the "leaving and coming back" case, the 7 at x=10 moves back to the last drawn point
    // (465) and draws to the edge (790). The 6 at x=11 only moves, and the 1 at x=5 starts from
    // the edge at 790 and draws in to 725. A lone point yields only its move.
    const Case cases[] = {
        {"one point draws nothing", {{0, 0}}, {6}, {"moveto 400 317"}},
        {"drawn points", {{0, 0}, {1, 0}, {2, 0}}, {6, 1, 1},
         {"moveto 400 317", "lineto 465 317 pen=0000FF", "lineto 530 317 pen=0000FF"}},
        {"a break is never reached", {{0, 0}, {1, 0}, {2, 0}}, {6, 1, 8},
         {"moveto 400 317", "lineto 465 317 pen=0000FF", "moveto 530 317"}},
        // Of a run of moves only the last places the pen.
        {"pen-up points stay apart", {{0, 0}, {1, 0}, {2, 0}}, {6, 6, 6}, {"moveto 530 317"}},
        {"a line from the last of the pen-up points", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {6, 6, 1, 1},
         {"moveto 465 317", "lineto 530 317 pen=0000FF", "lineto 595 317 pen=0000FF"}},
        // Out of the view and back: to the edge, nothing outside, in from the edge.
        {"leaving and coming back", {{0, 0}, {1, 0}, {10, 0}, {11, 0}, {5, 0}}, {6, 1, 7, 6, 1},
         {"moveto 400 317", "lineto 465 317 pen=0000FF", "moveto 465 317", "lineto 790 317 pen=0000FF",
          "moveto 1115 317", "moveto 790 317", "lineto 725 317 pen=0000FF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tpointset& g = graph_of(c.points, c.status);
        support::RecordingCanvas rc(800, 600);
        Tpapercanvas surface(rc.canvas(), true, 1, 1);
        g.draw(form, surface);
        EXPECT_EQ(path(rc), c.path);
        form.pointsets.free(g);
    }
}

TEST_F(Graphs, StrictInequalitiesDrawDashedBoundaries)
{
    const std::vector<std::pair<extended, extended>> points = {{0, 0}, {0.2L, 0}, {0.4L, 0}, {0.6L, 0},
                                                               {0.8L, 0}, {1, 0}};
    const std::vector<int> status = {6, 1, 1, 1, 1, 1};
    struct Case {
        const char* notation;
        bool dashed;
    };
    // Only strict relations dash their boundary; non-strict ones and equality draw every segment
    // in the graph pen.
    for (const Case& c : {Case{"y<x", true}, Case{"y>x", true}, Case{"y<=x", false}, Case{"y>=x", false},
                          Case{"y=x", false}}) {
        SCOPED_TRACE(c.notation);
        tpointset& g = graph_of(points, status);
        g.formula = compiled(c.notation);
        support::RecordingCanvas rc(800, 600);
        Tpapercanvas surface(rc.canvas(), true, 1, 1);
        g.draw(form, surface);
        const std::vector<std::string> lines = rc.calls_starting("lineto");
        ASSERT_EQ(lines.size(), 5u);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const int i = static_cast<int>(k) + 1;
            // Segment k ends at point i = k + 1 and is white when i mod 4 is 0 or 1. Of the five
            // segments, i = 1, 4 and 5 are white and i = 2 and 3 blue.
            const bool white = c.dashed && (i % 4 == 0 || i % 4 == 1);
            EXPECT_NE(lines[k].find(white ? "pen=FFFFFF" : "pen=0000FF"), std::string::npos) << lines[k];
        }
        form.pointsets.free(g);
    }
}

TEST_F(Graphs, ScaledSurfaceDrawsUnroundedPixelsScaled)
{
    tpointset& g = graph_of({{0, 0}, {0.1L, 0}}, {6, 1});
    support::RecordingCanvas rc(1600, 1200);
    Tpapercanvas surface(rc.canvas(), false, 2, 2);
    g.draw(form, surface);
    // The first point at its integer pixel (400, 317), the next at its unrounded
    // one (406.5, 317.5), each scaled by 2.
    EXPECT_EQ(path(rc), (std::vector<std::string>{"moveto 800 634", "lineto 813 635 pen=0000FF"}));
}

TEST_F(Graphs, AYHalfDrawsAndRestoresNothing)
{
    // A partner half owns its formula slot but has no arrays and no snapshot, so draw and
    // restore_variables must make no calls at all.
    tpointset& half = tpointset::CreatePartner(form.pointsets, form.graph_pen);
    EXPECT_TRUE(half.is_partner);
    EXPECT_TRUE(half.owns_formula);
    EXPECT_EQ(half.x_values, nullptr);
    EXPECT_EQ(half.var_snapshot, nullptr);
    support::RecordingCanvas rc;
    Tpapercanvas surface(rc.canvas(), true, 1, 1);
    half.draw(form, surface);
    half.restore_variables();
    EXPECT_TRUE(rc.calls.empty());
}

TEST_F(Graphs, OffScreenLineDrawsOnlyTheVisiblePart)
{
    support::RecordingCanvas rc(800, 600);
    Tpapercanvas surface(rc.canvas(), true, 1, 1);
    // World x from -10 to 10 at y=0 clips to pixels 10 to 790 on row 317. The second segment
    // starts at x=7 (pixel 855), right of the plot area, so it adds nothing.
    form.off_screen_line(surface, -10, 0, 10, 0);
    form.off_screen_line(surface, 7, 0, 10, 0);      // beside the view
    form.off_screen_line(surface, -10, 8, 10, 8);    // above it
    EXPECT_EQ(path(rc), (std::vector<std::string>{"moveto 10 317", "lineto 790 317 pen=000000"}));
}

// --- snapshot and references ---------------------------------------------------------

TEST_F(Graphs, RestoreVariablesFillsTheFormulaAndItsPartner)
{
    tpointset& first = graph();
    first.formula = compiled("x=a t", formula_kind::parametric_x);
    tpointset& half = tpointset::CreatePartner(form.pointsets, form.graph_pen);
    half.formula = compiled("y=b t", formula_kind::parametric_y);
    first.partner = &half;
    half.first_of_pair = &first;
    // restore_variables is called only on the first graph, yet all fifteen snapshot values, k *
    // 1.5, must reach both its formula and its partner's.
    first.var_snapshot = std::make_unique<Trealdata>(0, 0, 15, 1, true);
    for (int k = 0; k < 15; ++k)
        first.var_snapshot->add(k * 1.5L);
    first.restore_variables();
    for (int k : {0, 4, 7, 8, 14}) {
        EXPECT_EQ(first.formula->variable_value(k), k * 1.5L) << k;
        EXPECT_EQ(half.formula->variable_value(k), k * 1.5L) << k;
    }
}

TEST_F(Graphs, FreeingAGraphClearsEveryReferenceToIt)
{
    tpointset& first = graph();
    first.formula = compiled("y=x");
    tpointset& kept = graph();
    kept.owns_formula = false;
    kept.formula = first.formula;
    tpointset& half = tpointset::CreatePartner(form.pointsets, form.graph_pen);
    tpointset& de = graph();
    first.partner = &half;
    half.first_of_pair = &first;
    de.de_link = &first;
    // Freeing must null every pointer into the freed graph: the partner's first_of_pair, another
    // graph's de_link, and the formula borrowed by kept.
    form.pointsets.free(first);
    EXPECT_EQ(half.first_of_pair, nullptr);
    EXPECT_EQ(de.de_link, nullptr);
    EXPECT_EQ(kept.formula, nullptr);  // the formula went with its owner
    form.pointsets.free(half);
    // Four graphs were created and two freed.
    EXPECT_EQ(form.pointsets.count(), 2);
}

// --- graph record ---------------------------------------------------------------------

using support::written;

TEST_F(Graphs, RecordOfAKeptCopyExactText)
{
    tpointset& owner = graph();
    owner.formula = compiled("y=x");
    tpointset& kept = graph(20, 5);
    kept.owns_formula = false;
    kept.formula = owner.formula;
    kept.var_snapshot = std::make_unique<Trealdata>(0, 0, 2, 1, true);
    kept.var_snapshot->add(1);
    kept.var_snapshot->add(-2);
    kept.param_start = 0.5L;
    kept.param_step = 0.25L;
    kept.t_min = -1;
    kept.t_max = 1;
    kept.x0 = 2;
    kept.y0 = 3;
    kept.gradient0 = -4;
    kept.de_link = &owner;
    // Each reference is written as the index of the graph it names in the collection, or -1 for
    // none. The owner is index 0, so both the owner index and the de_link read 0. The arrays'
    // capacity and increment, 20 and 5, follow the snapshot record.
    const std::string text = written([&](TextWriter& f) { kept.saveb(f); });
    EXPECT_EQ(text,
              "255\n1\n"          // pen
              "0\n0\n0\n0\n"      // owns formula, partner, kept solution, spare
              "0\n"               // the graph that owns the formula
              "-1\n-1\n0\n"       // partner, first of pair, differential-equation link
              "0 0 2 2 1\n1\n 1.00000000000000E+0000\n-2.00000000000000E+0000\n"
              "20\n5\n"
              " 5.00000000000000E-0001  2.50000000000000E-0001\n"
              "-1.00000000000000E+0000  1.00000000000000E+0000\n"
              " 2.00000000000000E+0000  3.00000000000000E+0000\n"
              "-4.00000000000000E+0000\n");

    // Read back behind its owner.
    std::istringstream in(written([&](TextWriter& f) { owner.var_snapshot = std::make_unique<Trealdata>(0, 0, 1, 1, true); owner.saveb(f); }) + text);
    TextReader file(in);
    Tcollection<tpointset> graphs;
    // loadb appends each graph to the collection it is given, and the owner's formula is compiled
    // against the window's variables.
    tpointset& a = tpointset::loadb(file, graphs, form, form.variables);
    tpointset& b = tpointset::loadb(file, graphs, form, form.variables);
    EXPECT_TRUE(a.owns_formula);
    ASSERT_NE(a.formula, nullptr);
    EXPECT_EQ(a.compile_error, 0);
    EXPECT_EQ(a.formula->variables, &form.variables);
    EXPECT_FALSE(b.owns_formula);
    EXPECT_EQ(b.formula, nullptr);  // joined by the document reader
    // loadb leaves a borrowed formula unresolved and keeps only the owner's index, while de_link
    // is resolved at once to a.
    EXPECT_EQ(b.formula_owner_index, 0);
    EXPECT_EQ(b.de_link, &a);
    EXPECT_EQ(b.x_values->capacity, 20);
    EXPECT_EQ(b.x_values->increment, 5);
    EXPECT_EQ(b.x_values->reserved3, 0);
    EXPECT_TRUE(b.x_values->auto_expand);
    EXPECT_EQ(b.var_snapshot->size, 2);
    EXPECT_EQ((*b.var_snapshot)[1], -2);
    EXPECT_EQ(b.gradient0, -4);
    EXPECT_EQ(b.t_max, 1);
    EXPECT_TRUE(file.eof());
}

TEST_F(Graphs, KeptCopyBeforeItsOwnerReads)
{
    // Keep Old Graphs leaves the old curve in its place and appends the replot,
    // which owns the formula: the copy's record names a graph that comes later.
    tpointset& kept = graph();
    tpointset& owner = graph();
    owner.formula = compiled("y=x");
    kept.owns_formula = false;
    kept.formula = owner.formula;
    for (tpointset* g : {&kept, &owner})
        g->var_snapshot = std::make_unique<Trealdata>(0, 0, 1, 1, true);
    const std::string text = written([&](TextWriter& f) {
        kept.saveb(f);
        owner.saveb(f);
    });
    std::istringstream in(text);
    TextReader file(in);
    Tcollection<tpointset> graphs;
    // The owner index may point forward, 1 while reading index 0. The damaged-record tests show
    // that first_of_pair and de_link must name a graph already read.
    tpointset& a = tpointset::loadb(file, graphs, form, form.variables);
    tpointset& b = tpointset::loadb(file, graphs, form, form.variables);
    EXPECT_FALSE(a.owns_formula);
    EXPECT_EQ(a.formula_owner_index, 1);
    EXPECT_TRUE(b.owns_formula);
    EXPECT_EQ(graphs.count(), 2);
    EXPECT_TRUE(file.eof());
}

TEST_F(Graphs, RecordRoundTripOfAParametricPair)
{
    tpointset& first = graph();
    first.formula = compiled("x=2t", formula_kind::parametric_x);
    first.formula->password = "secret";
    first.var_snapshot = std::make_unique<Trealdata>(0, 0, 15, 1, true);
    for (int k = 0; k < 15; ++k) first.var_snapshot->add(k);
    tpointset& half = tpointset::CreatePartner(form.pointsets, platform::Pen{platform::clGreen, 2});
    half.formula = compiled("y=t", formula_kind::parametric_y);
    first.partner = &half;
    half.first_of_pair = &first;
    const std::string text = written([&](TextWriter& f) {
        first.saveb(f);
        half.saveb(f);
    });
    EXPECT_EQ(text.find("secret"), std::string::npos);  // the password is not written in the clear

    std::istringstream in(text);
    TextReader file(in);
    Tcollection<tpointset> graphs;
    tpointset& a = tpointset::loadb(file, graphs, form, form.variables);
    tpointset& b = tpointset::loadb(file, graphs, form, form.variables);
    // The pair is rebuilt from the partner's first_of_pair index, which sets a.partner to b, as
    // the failed-record test also shows.
    EXPECT_EQ(a.partner, &b);
    EXPECT_EQ(b.first_of_pair, &a);
    EXPECT_TRUE(b.is_partner);
    EXPECT_EQ(b.x_values, nullptr);
    EXPECT_EQ(b.var_snapshot, nullptr);
    EXPECT_EQ(b.pen.colour, platform::clGreen);
    EXPECT_EQ(b.pen.width, 2);
    ASSERT_NE(a.formula, nullptr);
    EXPECT_EQ(a.formula->formula_kind, formula_kind::parametric_x);
    EXPECT_EQ(a.formula->hyglif_count, first.formula->hyglif_count);
    // Password matching is case-sensitive.
    EXPECT_TRUE(password_matches(a.formula->password, "secret"));
    EXPECT_FALSE(password_matches(a.formula->password, "Secret"));
    EXPECT_EQ(a.var_snapshot->size, 15);
    // The partner's record round-trips unchanged.
    EXPECT_EQ(written([&](TextWriter& f) { b.saveb(f); }), written([&](TextWriter& f) { half.saveb(f); }));
}

TEST_F(Graphs, OlderRecordFromAFixture)
{
    // KURVEX_TEST_DATA must name the directory holding the fixture file.
    const char* data = std::getenv("KURVEX_TEST_DATA");
    ASSERT_NE(data, nullptr);
    QFile fixture(QString(data) + "/older_graph_record.txt");
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    std::istringstream in(fixture.readAll().toStdString());
    TextReader file(in);
    Tcollection<tpointset> graphs;
    // load, not loadb, reads the older record layout.
    tpointset& g = tpointset::load(file, graphs, form, form.variables);
    ASSERT_NE(g.formula, nullptr);
    EXPECT_EQ(g.compile_error, 0);
    EXPECT_EQ(g.formula->formula_kind, formula_kind::y_of_x);
    EXPECT_EQ(g.formula->hyglif_count, 3);
    EXPECT_EQ(g.formula->relation, 0);
    EXPECT_TRUE(g.formula->shown);
    EXPECT_EQ(g.pen.colour, platform::clBlue);
    EXPECT_EQ(g.var_snapshot->size, 2);
    EXPECT_EQ(g.x_values->capacity, 1600);
    EXPECT_EQ(g.t_min, -10);
    // y = x evaluates.
    g.formula->set_variable(0, 1.5L);
    int err = 0;
    g.formula->evaluate(err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(g.formula->variable_value(1), 1.5L);
    EXPECT_TRUE(file.eof());
}

// A record's lines, one line replaced (none when the line is past the end).
struct Replaced_line {
    const char* name;
    std::size_t line;
    const char* text;
};

// An index past the last line, as in the unchanged case, replaces nothing.
std::string record_lines(const std::vector<std::string>& lines, const Replaced_line& change)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i == change.line ? std::string(change.text) : lines[i]) + "\n";
    return text;
}

TEST_F(Graphs, DamagedRecordsAreRefused)
{
    tpointset& owner = graph();
    owner.formula = compiled("y=x");
    owner.var_snapshot = std::make_unique<Trealdata>(0, 0, 1, 1, true);
    const std::string good = written([&](TextWriter& f) { owner.saveb(f); });
    // The lines of a kept copy's record, with one line replaced.
    const std::vector<std::string> kept = {"255", "1", "0", "0", "0", "0", "-1", "-1", "-1", "-1",
                                           "0 0 0 1 1", "1", "1600", "1000", "0 0", "0 0", "0 0", "0"};
    // Read at index 1, the record makes 1 name itself and 3 name a graph not yet read; -1 is the
    // only negative index accepted.
    const Replaced_line cases[] = {
        {"owner index below -1", 6, "-2"},
        {"owner index naming itself", 6, "1"},
        {"first of pair not yet read", 8, "3"},
        {"first of pair naming itself", 8, "1"},
        {"negative reference", 9, "-7"},
        {"capacity above the ceiling", 12, "64001"},
        {"no increment", 13, "0"},
        {"snapshot larger than its capacity", 10, "0 0 5 1 1"},
        {"pen width", 1, "-3"},
    };
    for (const Replaced_line& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(good + record_lines(kept, c));
        TextReader file(in);
        Tcollection<tpointset> graphs;
        tpointset::loadb(file, graphs, form, form.variables);
        // Each failure throws an EError and removes the half-read graph, leaving only the owner.
        EXPECT_THROW(tpointset::loadb(file, graphs, form, form.variables), EError);
        EXPECT_EQ(graphs.count(), 1);  // the damaged graph is taken out again
    }
    // The same lines unchanged read.
    std::istringstream in(good + record_lines(kept, {"unchanged", kept.size(), ""}));
    TextReader file(in);
    Tcollection<tpointset> graphs;
    tpointset::loadb(file, graphs, form, form.variables);
    EXPECT_NO_THROW(tpointset::loadb(file, graphs, form, form.variables));
}

TEST_F(Graphs, AFailedRecordLeavesTheEarlierGraphsAlone)
{
    // A parametric pair, then a record that names the pair's first graph as
    // its own first of pair and fails further on.
    tpointset& first = graph();
    first.formula = compiled("x=2t", formula_kind::parametric_x);
    first.var_snapshot = std::make_unique<Trealdata>(0, 0, 1, 1, true);
    tpointset& half = tpointset::CreatePartner(form.pointsets, form.graph_pen);
    half.formula = compiled("y=t", formula_kind::parametric_y);
    first.partner = &half;
    half.first_of_pair = &first;
    const std::string pair = written([&](TextWriter& f) {
        first.saveb(f);
        half.saveb(f);
    });
    // Owner index 0 and first_of_pair 0 both name the pair's first graph; this record is read
    // third, at index 2.
    const std::vector<std::string> claim = {"255", "1", "0", "0", "0", "0", "0", "-1", "0", "-1",
                                            "0 0 0 1 1", "1", "1600", "1000", "0 0", "0 0", "0 0", "0"};
    const Replaced_line cases[] = {
        {"differential-equation link not yet read", 9, "5"},
        {"capacity above the ceiling", 12, "64001"},
        {"no increment", 13, "0"},
        {"malformed parameter start", 14, "x 0"},
    };
    for (const Replaced_line& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(pair + record_lines(claim, c));
        TextReader file(in);
        Tcollection<tpointset> graphs;
        tpointset& a = tpointset::loadb(file, graphs, form, form.variables);
        tpointset& b = tpointset::loadb(file, graphs, form, form.variables);
        // Every failure comes after first_of_pair is read. Even so, the first graph must keep b as
        // its partner and b must gain none, so no link from the failing record may remain.
        EXPECT_THROW(tpointset::loadb(file, graphs, form, form.variables), EError);
        EXPECT_EQ(graphs.count(), 2);
        EXPECT_EQ(a.partner, &b);
        EXPECT_EQ(b.first_of_pair, &a);
        EXPECT_EQ(a.first_of_pair, nullptr);
        EXPECT_EQ(b.partner, nullptr);
    }
    // Whole, the same record links the pair's first graph to itself.
    std::string text;
    for (const std::string& l : claim) text += l + "\n";
    std::istringstream in(pair + text);
    TextReader file(in);
    Tcollection<tpointset> graphs;
    tpointset& a = tpointset::loadb(file, graphs, form, form.variables);
    tpointset::loadb(file, graphs, form, form.variables);
    tpointset& c = tpointset::loadb(file, graphs, form, form.variables);
    EXPECT_EQ(a.partner, &c);
    EXPECT_EQ(c.first_of_pair, &a);
}

TEST_F(Graphs, FormulaRecordWithTooManyGlyphsFailsWithARangeError)
{
    // A glyph count of 202 raises ERangeError, while -1 raises EInOutError instead.
    std::istringstream in("2\n202\n");
    TextReader file(in);
    EXPECT_THROW(Tformula::load(file, &form, &form, &form), ERangeError);
    std::istringstream negative("2\n-1\n");
    TextReader file2(negative);
    EXPECT_THROW(Tformula::load(file2, &form, &form, &form), EInOutError);
}

TEST_F(Graphs, EmptyFormulaFullRecordExactText)
{
    // Left 5 and top 7 are written as "7 5". The size 27 is written with the face name and reads
    // back as font height -27.
    Tformula f(5, 7, 27, &form, &form, &form.variables, &form);
    f.box = Tbox(1, 2, 3, 4);
    f.box.tag = 9;
    f.relation = 50;
    f.shown = false;
    const std::string text = written([&](TextWriter& w) { f.saveb(w); });
    // This fixed block between the position and the box is compared verbatim.
    const std::string sentinel = "255\n-7\n-7 -7 -7 -7\n-7 -7 -7 -7\n255\n255 255\n0\n1\n";
    EXPECT_EQ(text, "0\n0\n27\ntimes new roman\n-27\n0\n7 5\n" + sentinel + "1 2 3 4\n9\n50\n0\n\n");
    std::istringstream in(text);
    TextReader file(in);
    auto back = Tformula::loadb(file, &form, &form, &form);
    EXPECT_EQ(back->hyglif_count, 0);
    EXPECT_EQ(back->top, 7);
    EXPECT_EQ(back->left, 5);
    EXPECT_EQ(back->relation, 50);
    EXPECT_FALSE(back->shown);
    EXPECT_EQ(back->box.tag, 9);
    EXPECT_EQ(back->font.height, -27);
    EXPECT_EQ(back->password, "");
}

} // namespace
