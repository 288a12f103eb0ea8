#pragma once

// The measuring tools' labels on the paper: coordinates of a point, an area or
// a length, and an angle between two lines. Each label owns the box that is
// its clickable screen rectangle; the box's tag is its z-order number.
//
// The creating functions take the z-order counter from the caller (the main
// window's next_tag) and move it on; the readers take the stored tag and
// leave every counter alone. A reader fails (EInOutError) on a number that
// does not parse or a record that the file ends inside, and then appends
// nothing.

#include "app/collection.h"
#include "mathlib/extended.h"
#include "platform/canvas.h"
#include "plotwindow/lines.h"

#include <QString>

#include <cstdint>

class TForm2;
class Tpapercanvas;
class TextReader;
class TextWriter;

// Every label's text: "ms sans serif", bold, black, at the font height of its
// kind, on a white brush inside a frame of the black pen.
inline constexpr const char* label_font_name = "ms sans serif";
// Longest text of a coordinate label, and of an area, length or angle label.
inline constexpr int coordinate_text_limit = 40;
inline constexpr int value_text_limit = 20;

class Tbox_coord : public TCollectionItem {
public:
    // Appends a label of the world point (x, y). Its box starts at the point's
    // pixel with no size (the first draw fits it) and takes the z-order number
    // next_tag, which is then incremented.
    static Tbox_coord& Create(Tcollection<Tbox_coord>& collection, extended x, extended y, TForm2& form,
                              std::int32_t& next_tag);

    // Box record; "x y"; "spare1 spare2".
    void save(TextWriter& file) const;
    // Reads that record and appends the label, whose box is active with the
    // stored tag; polar is false. A failed read appends nothing.
    static Tbox_coord& load(Tcollection<Tbox_coord>& collection, TForm2& form, TextReader& file);

    Tbox_coord(TForm2& form, extended x, extended y);

    // Draws the label with its leader line, its box fitted to the text at its
    // left and top. A point outside the view makes the box inactive (neither
    // drawn nor hit) until a draw finds it in view again.
    void draw(Tpapercanvas& surface);
    // The line from the box's nearest point to the point's pixel, in pen;
    // nothing when the pixel lies in the box (edges included) or the box's
    // nearest point lies beyond the client area.
    void draw_leader(const platform::Pen& pen, Tpapercanvas& surface);
    // "(x , y)", or in polar display "(r=r , a=a)" ("(r , N/A)" at the
    // origin), cut to coordinate_text_limit.
    QString text() const;

    Tbox box;
    extended x = 0, y = 0;
    TForm2* form = nullptr;
    std::int32_t spare1 = 0, spare2 = 0;
    bool polar = false;  // not stored
};

// An area label, or with is_length a length label; centred on its anchor.
class Tbox_area : public TCollectionItem {
public:
    // Appends an area label of value anchored at the world point (x, y); the
    // box as for a coordinate label.
    static Tbox_area& Create(Tcollection<Tbox_area>& collection, extended value, extended x, extended y,
                             TForm2& form, std::int32_t& next_tag);
    // The same as a length label.
    static Tbox_area& CreateLength(Tcollection<Tbox_area>& collection, extended value, extended x, extended y,
                                   TForm2& form, std::int32_t& next_tag);

    // Box record; "value x y"; is_length.
    void save(TextWriter& file) const;
    // Reads that record and appends the label. A failed read appends nothing.
    static Tbox_area& load(Tcollection<Tbox_area>& collection, TForm2& form, TextReader& file);

    Tbox_area(TForm2& form, extended value, extended x, extended y, bool is_length);

    // Draws the label centred on its anchor. An anchor outside the view puts
    // the box off the paper at (-10, 0), 1 x 1, and draws nothing.
    void draw(Tpapercanvas& surface);
    // The value, cut to value_text_limit.
    QString text() const;

    Tbox box;
    extended value = 0;
    extended x = 0, y = 0;
    TForm2* form = nullptr;
    bool is_length = false;
};

// An angle between two rays from a vertex, with its arc.
class Tbox_angle : public TCollectionItem {
public:
    // Appends an angle label (radians; directions anticlockwise from the x
    // axis); the box starts at the vertex's pixel as for a coordinate label.
    // degrees follows the main window's angle unit.
    static Tbox_angle& Create(Tcollection<Tbox_angle>& collection, extended angle, extended theta1,
                              extended theta2, extended vertex_x, extended vertex_y, TForm2& form,
                              std::int32_t& next_tag);

    // Box record; "angle theta1 theta2 vertex_x vertex_y"; degrees.
    void save(TextWriter& file) const;
    // Reads that record and appends the label, its directions as stored
    // (drawing brings them into one turn). A failed read appends nothing.
    static Tbox_angle& load(Tcollection<Tbox_angle>& collection, TForm2& form, TextReader& file);

    Tbox_angle(TForm2& form, extended angle, extended theta1, extended theta2, extended vertex_x,
               extended vertex_y);

    // theta reduced to a direction in 0 .. 2 pi; a value already there stays.
    static extended direction_in_turn(extended theta);

    // Draws the arc from the first ray anticlockwise to the second (radius 20
    // pixels) with a 40-pixel stroke along each ray, in navy or, with erase,
    // in white; then the label with its leader line to the point inside the
    // angle (label_x, label_y). A leader end outside the view makes the box
    // inactive and draws no label.
    void draw(Tpapercanvas& surface, bool erase);
    // The line from the box's nearest point to the leader end, in pen;
    // nothing when the end lies in the box (edges included).
    void draw_leader(const platform::Pen& pen, Tpapercanvas& surface);
    // The angle in radians, or in degrees with the label's degrees flag, cut
    // to value_text_limit.
    QString text() const;

    // The arc's directions grow from the first ray's in steps of arc_step.
    static constexpr extended arc_step = 0.05L;
    static constexpr int arc_points_limit = 126;  // 2 pi / arc_step, rounded up

    Tbox box;
    extended angle = 0;
    extended vertex_x = 0, vertex_y = 0;
    extended label_x = 0, label_y = 0;  // leader end, set by every draw; not stored
    TForm2* form = nullptr;
    bool degrees = false;
    extended theta1 = 0, theta2 = 0;
};
