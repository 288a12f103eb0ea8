#pragma once

// One plotted graph: its formula, pen, points with their status and link
// codes, parametric partner and the variable values it was plotted with.

#include "app/collection.h"
#include "app/point_arrays.h"
#include "mathlib/extended.h"
#include "platform/canvas.h"

#include <cstdint>
#include <memory>
#include <vector>

class TForm2;
class Tlabel_picture;
class TForm3;
class Tformula;
class Tpapercanvas;
class TextReader;
class TextWriter;
class Tvariables;
struct Tymxc;

// Pen status codes of the points of a graph.
namespace point_status {
constexpr int drawn = 1;     // joined to its neighbours
constexpr int pen_up = 6;    // first point; off-screen point not after a drawn one
constexpr int left_view = 7; // first off-screen point after a drawn one
constexpr int brk = 8;       // no line reaches it
} // namespace point_status

// Link codes of the points of a graph.
namespace point_link {
constexpr int ordinary = -1;
constexpr int first = -2;
constexpr int last = -3;
} // namespace point_link

class tpointset : public TCollectionItem {
public:
    // A graph with empty point arrays appended to the collection: x with the
    // given capacity, increment and auto_expand, the others with auto_expand
    // on, all tagged 1; a copy of the pen; it owns its formula (set by the
    // caller, as is the snapshot).
    static tpointset& Create(Tcollection<tpointset>& collection, std::int32_t capacity, std::int32_t increment,
                             const platform::Pen& pen, bool auto_expand);
    // The y half of a parametric pair: no arrays, a copy of the pen; the
    // caller links the pair and sets the formula.
    static tpointset& CreatePartner(Tcollection<tpointset>& collection, const platform::Pen& pen);

    // Graph record of the current document file.
    void saveb(TextWriter& file) const;
    // Reads a graph record into a new graph, whose index is the count of
    // graphs; the graph joins graphs, and the first graph of its pair is
    // linked to it, only once the record is whole. A partner or link to a
    // graph not read so far, sizes beyond the array limits or a damaged
    // formula record fail the read, leaving graphs as they were, and the
    // error is passed on. The index of the graph owning a shared formula is
    // only kept (it may name a graph read later): the document reader checks
    // it when it joins them.
    static tpointset& loadb(TextReader& file, Tcollection<tpointset>& graphs, TForm2& form, Tvariables& variables);
    // The older file's variant, with the short formula record; read only.
    static tpointset& load(TextReader& file, Tcollection<tpointset>& graphs, TForm2& form, Tvariables& variables);

    tpointset();
    // Frees what the graph owns and clears every reference that the other
    // graphs of its collection hold to it.
    ~tpointset() override;

    // Puts the snapshot into the formula's value pool (and the partner's).
    void restore_variables();
    // The polyline through the mapping of the main window's axes.
    void draw(TForm2& form, Tpapercanvas& canvas);

    // Walking along the samples in curve order (plotting/walking.cpp). The
    // sample count is that of x_values. next_index follows a join only
    // backwards, prev_index every join; both give -1 for none.
    std::int32_t next_index(std::int32_t i) const;
    std::int32_t prev_index(std::int32_t i) const;
    // The sample n steps on (n > 0) or back (n < 0); err 1 and -1 when the
    // walk runs off the graph or |n| exceeds the sample count.
    std::int32_t step_index(std::int32_t i, std::int32_t n, int& err) const;
    // The graph's point at fraction t from sample a towards its successor,
    // computed from the formula with the variable snapshot. err 1 for an
    // evaluation error or no successor (box 130), 2 for a successor behind a
    // (box 131), 3 when a differential-equation step runs off the graph.
    void eval_between(extended& wx, extended& wy, std::int32_t a, extended t, int& err);
    // When the graph turns by a sine of at most 0.2 across t +- 1e-5, line
    // becomes the secant there (ok false if an evaluation failed); otherwise
    // ok is false and line is left alone.
    void smooth_secant(Tymxc& line, std::int32_t a, extended t, bool& ok);
    // Moves (x, y) onto the implicit curve with step h; err 1 on failure.
    void refine_onto_implicit_curve(extended& x, extended& y, extended h, int& err);

    // Nearest point (plotting/nearest_point.cpp). Pixel distance from (px, py)
    // to segment i (sample i to step_index(i, 1)); 99999999 for a segment
    // that cannot be measured or ends in a pen-up or break.
    extended segment_distance(std::int32_t i, std::int32_t px, std::int32_t py, const TForm3& form) const;
    // segment_distance(i, px, py, form) <= limit, told without measuring where
    // the segment is clearly nearer or farther.
    bool segment_within(std::int32_t i, std::int32_t px, std::int32_t py, const TForm3& form, extended limit) const;
    // The nearest segment by the main window's scanning interval; -1 and
    // 9999 for a graph that cannot be picked.
    void nearest_segment(std::int32_t& seg, extended& dist, std::int32_t px, std::int32_t py,
                         const TForm2& form) const;
    // Whether j follows i along the curve (status 0), re-pointing one of them
    // through a join; 1 when j lies further on, 2 when it does not follow.
    void check_consecutive(std::int32_t& i, std::int32_t& j, int& status) const;
    // Golden-section search for the point of segment start nearest to the
    // world point (x, y) in pixels: its fraction, pixel distance and point.
    void golden_refine(extended& frac, extended& dist, extended& cx, extended& cy, std::int32_t start,
                       extended x, extended y, const TForm3& form);
    // The nearest point of the curve to the world point (x, y), refined on
    // the segments either side of the nearest sample; dist 1e200 for none.
    // err is set to 0 or 1 by the consecutiveness checks only.
    void extended_close_point(std::int32_t& seg, extended& frac, extended& dist, extended& cx, extended& cy,
                              extended x, extended y, const TForm2& form, std::int32_t& err);

    std::unique_ptr<Trealdata> x_values, y_values, t_values;
    std::unique_ptr<Tintdata> pen_status;
    std::unique_ptr<Tintdata> links;
    platform::Pen pen;
    bool owns_formula = true;
    bool is_partner = false;
    bool is_kept_solution = false;
    bool spare_flag = false;
    std::int32_t formula_owner_index = -1;  // only while a file is read
    Tformula* formula = nullptr;            // owned while owns_formula
    tpointset* partner = nullptr;
    tpointset* first_of_pair = nullptr;
    tpointset* de_link = nullptr;
    std::unique_ptr<Trealdata> var_snapshot;
    // The formula's label as last drawn on the screen (made by the first draw).
    std::unique_ptr<Tlabel_picture> label_picture;
    extended param_start = 0, param_step = 0;
    extended t_min = 0, t_max = 0;
    extended x0 = 0, y0 = 0, gradient0 = 0;
    std::uint8_t compile_error = 0;
    bool backward_pass = false;
    extended prev_dx = 0, prev_dy = 0;
    // A differential-equation graph whose x0, y0, gradient0 are initial
    // conditions to retrace from (set by a trace and by the graph record's
    // reader, cleared when its solution is emptied). Not saved.
    bool has_initial_conditions = false;
    bool needs_update = false;
    bool to_delete = false;
    std::int32_t shade_dx = 0, shade_dy = 0;
    // A shading or direction field that the bound on the wait cut short:
    // what its lattice gave before the cut, in lattice order, which later
    // paints draw instead of evaluating it again, until the graph is plotted
    // again. Not saved.
    struct Tfield_stroke {
        std::int32_t x1, y1, x2, y2;
        bool drawn;
    };
    // The lattice points reached, and the points (in lattice order) where
    // the shading turns on or off, starting off.
    struct Tcut_shading {
        std::size_t size = 0;
        std::vector<std::size_t> turns;
    };
    std::unique_ptr<Tcut_shading> cut_shading;
    std::unique_ptr<std::vector<Tfield_stroke>> cut_field;

    // The index of a graph of the collection this one belongs to (-1 for none).
    std::int32_t index_in_graphs(const tpointset* graph) const;

private:
    static tpointset& read_record(TextReader& file, Tcollection<tpointset>& graphs, TForm2& form,
                                  Tvariables& variables, bool full_formula);
    // eval_between's computation once the successor b of a is known good and
    // the snapshot is in the value pool.
    void point_between(extended& wx, extended& wy, std::int32_t a, std::int32_t b, extended t, int& err);
    void create_point_arrays(std::int32_t capacity, std::int32_t increment, bool x_auto_expand,
                             std::int32_t tag);
};

// While it lasts, the pixel that TForm2::put_line gives each point it stores for the graph is
// kept, index for index with its stored points, so that drawing the graph on the screen
// meanwhile need not work them out again. A stored point taken back takes its pixel with it
// (drop_last); should the points and the pixels no longer match in number, they are not used.
// Only the innermost of nested ones keeps pixels.
class Tstored_pixels {
public:
    explicit Tstored_pixels(const tpointset& graph, std::size_t expected = 0) : graph_(graph), outer_(innermost_)
    {
        pixels_.reserve(expected);
        innermost_ = this;
    }
    ~Tstored_pixels() { innermost_ = outer_; }
    Tstored_pixels(const Tstored_pixels&) = delete;
    Tstored_pixels& operator=(const Tstored_pixels&) = delete;

    // The pixels of the graph's points, or none.
    static const std::vector<QPoint>* of(const tpointset& graph)
    {
        return innermost_ && &innermost_->graph_ == &graph ? &innermost_->pixels_ : nullptr;
    }
    static void add(const tpointset& graph, QPoint pixel)
    {
        if (innermost_ && &innermost_->graph_ == &graph)
            innermost_->pixels_.push_back(pixel);
    }
    static void drop_last(const tpointset& graph)
    {
        if (innermost_ && &innermost_->graph_ == &graph && !innermost_->pixels_.empty())
            innermost_->pixels_.pop_back();
    }

private:
    static inline Tstored_pixels* innermost_ = nullptr;
    const tpointset& graph_;
    std::vector<QPoint> pixels_;
    Tstored_pixels* outer_;
};
