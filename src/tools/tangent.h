#pragma once

// A straight line of the main window's lines collection: an axis line, a
// tangent or normal, or a shape edge (a bounded segment).

#include "app/collection.h"
#include "mathlib/extended.h"
#include "platform/canvas.h"
#include "plotwindow/lines.h"

#include <cstdint>
#include <memory>

class TForm2;
class Tpapercanvas;
class TextReader;
class TextWriter;
class Twire;
class tpointset;

class Ttangent : public TCollectionItem {
public:
    // The unbounded line through (x1, y1) and (x2, y2), clipped to the view's
    // outer bounds (the clipping's error goes to the main window's
    // maths_error); appended to the collection.
    static Ttangent& CreateAxis(Tcollection<Ttangent>& collection, extended x1, extended y1, extended x2,
                                extended y2, const platform::Pen& pen, TForm2& form);
    // The segment from (x1, y1) to (x2, y2) of the shape (or of none),
    // appended to the collection.
    static Ttangent& CreateEdge(Tcollection<Ttangent>& collection, Twire* shape, extended x1, extended y1,
                                extended x2, extended y2, const platform::Pen& pen, TForm2& form);
    // The same segment in no collection: the temporary leg that clipped
    // drawing makes and frees at once.
    static std::unique_ptr<Ttangent> make_edge(Twire* shape, extended x1, extended y1, extended x2, extended y2,
                                               const platform::Pen& pen, TForm2& form);

    // The tangent (normal, with is_normal) of the graph at the curve position
    // (segment, fraction), clipped to the view's outer bounds, reported in
    // the status bar; appended to the collection. Failed evaluations or
    // clipping are not reported: such a line is simply not drawn.
    static Ttangent& CreateAtPoint(Tcollection<Ttangent>& collection, tpointset& graph, std::int32_t segment,
                                   extended fraction, bool is_normal, const platform::Pen& pen, TForm2& form);

    explicit Ttangent(TForm2& form);
    // The main window no longer names the line as its current tangent, and
    // no other line of its collection keeps it as base line.
    ~Ttangent() override;

    // Makes this line the tangent or normal at the position anew, in place
    // (the work of CreateAtPoint): graph, segment, fraction, flag and a copy
    // of the pen replace the old ones; no shape.
    void set_at_point(tpointset& graph, std::int32_t segment, extended fraction, bool normal,
                      const platform::Pen& pen);

    // The visible part in the line's pen, always in copy mode; the canvas
    // pen is put back.
    void draw(Tpapercanvas& canvas);
    // The visible part in the white stock pen of the line's width, copy
    // mode; the canvas pen is left so.
    void erase(Tpapercanvas& canvas);
    // An unbounded line clipped again to the current outer bounds; shape
    // edges keep their ends.
    void reclip();
    // Distance in pixels from (px, py) to the visible line (to the visible
    // segment, for an edge) and the foot point (fx, fy); 9999 when nothing is
    // visible or the arithmetic fails.
    void pixel_distance(int& fx, int& fy, extended& dist, int px, int py);
    static constexpr extended no_distance = 9999;
    // The equation and " at (touch_x,touch_y)" in status panel 2.
    void report();
    // The end handles of a selected edge on the window's canvas: black
    // squares 4 pixels wide, or white ones to hide them. Nothing for other
    // lines.
    void show_handles();
    void hide_handles();

    // Line record: the normal flag, the graph's index in form.pointsets (-1
    // none), the segment, the pen record, the line-equation record, "x1 y1 x2
    // y2", "touch_x touch_y", the selected flag, the shape's index in
    // form.wires and the base line's index in form.tangents (-1 none); one
    // item a line.
    void save(TextWriter& file, const TForm2& form) const;
    // Reads a line record and appends the line to lines. The graph and shape
    // indices must name items of form.pointsets and form.wires (read
    // before), the base line an earlier item of lines; otherwise, or when the
    // pen or line-equation record is refused, the read fails (EInOutError)
    // and appends nothing. The contact fraction and line error are 0.
    static Ttangent& load(TextReader& file, Tcollection<Ttangent>& lines, TForm2& form);
    // The same with the graphs and shapes named explicitly (a document read
    // into collections that are not yet the window's own).
    static Ttangent& load(TextReader& file, Tcollection<Ttangent>& lines, const Tcollection<tpointset>& graphs,
                          const Tcollection<Twire>& shapes, TForm2& form);

    // Integer pixel ends of the visible part, in the order of the world ends;
    // false when nothing of the line (of the segment, for an edge) is visible
    // or it cannot be clipped.
    bool screen_ends(int& sx1, int& sy1, int& sx2, int& sy2);

    bool is_normal = false;
    tpointset* pointset = nullptr;
    std::int32_t segment = 0;
    extended contact_fraction = 0;
    platform::Pen pen;
    Tymxc line;
    extended x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    extended touch_x = 0, touch_y = 0;
    TForm2* form = nullptr;
    bool selected = false;
    Twire* wire = nullptr;
    Ttangent* base_line = nullptr;
    std::int32_t line_error = 0;

private:
    // screen_ends, false for an unbounded line that is degenerate.
    bool visible_ends(int& sx1, int& sy1, int& sx2, int& sy2);
    void paint_handles(const platform::Pen& square_pen, const platform::Brush& brush);
    // The crossings of the line through (x1, y1) towards (x2, y2) with the
    // outer bounds, ordered along the direction of increasing x; for a line
    // held as vertical, in the order that screen_ends meets them going from
    // end 1 to end 2. False when there are none.
    bool clip_crossings(extended& ax, extended& ay, extended& bx, extended& by);
};
