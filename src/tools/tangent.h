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

    explicit Ttangent(TForm2& form);
    ~Ttangent() override;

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
    // The crossings of the line through (x1, y1) towards (x2, y2) with the
    // outer bounds, ordered along the direction of increasing x; for a line
    // held as vertical, in the order that screen_ends meets them going from
    // end 1 to end 2. False when there are none.
    bool clip_crossings(extended& ax, extended& ay, extended& bx, extended& by);
};
