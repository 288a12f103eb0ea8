#pragma once

// The main window and owner of the graph document. Its members are defined in
// the folders of the subsystems they belong to; the sections below follow them.

#include "app/collection.h"
#include "app/point_arrays.h"
#include "formula/evaluation_settings.h"
#include "formula/variables.h"
#include "mathlib/extended.h"
#include "mathlib/wait_bound.h"
#include "platform/canvas.h"
#include "plotwindow/axes_window.h"
#include "tools/click_sequence.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QPoint;
class QRect;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolButton;
class QButtonGroup;
class QComboBox;
class QSpinBox;
class QWidget;

class Tbox_angle;
class Tbox_area;
class Tbox_coord;
class Tbox_textbox;
class Tchalk;
class Ttangent;
class Twire;
class tpointset;
class Tformula;
class Trmsopt;
// Frees the fit's minimiser where its class is complete.
struct Trmsopt_deleter {
    void operator()(Trmsopt* optimiser) const;
};
struct Tbox;
struct Tymxc;
enum class Tentry_purpose;
namespace platform {
class ToolRow;
}

// The evaluation settings (angle unit, integer rounding latitude) are the main
// window's own fields: formulas read them through its Tevaluation_settings base.
// What the tools keep between clicks is its Tclick_sequence base.
class TForm2 : public TForm3, public Tevaluation_settings, public Tclick_sequence {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // ======================================================================
    // Start-up, settings and the document (app/main_window*.cpp)
    // ======================================================================

    // Builds the window: the axes window's creation, then the state, the
    // reset routines, the idle handler, the work arrays, pens, view, tool
    // cursors, collections, variables, axis lines and the first free slide
    // page. Any failure ends the program: "Unable to set up initial window".
    void FormCreate() override;
    // Frees the splash window when the window is first shown.
    void FormShow();
    // "Close Kurvex ?" (Yes/No): true when the window may close.
    bool FormCloseQuery();

    // The environment settings and the document state they go with.
    void set_environment_defaults();
    // The display settings (after the axes window's own).
    void setdefaults9();

    // Environment settings.
    std::int32_t scan_interval = 0;
    std::int32_t implicit_scan_interval = 0;
    extended implicit_step_length = 0;
    // integer_latitude and angle_in_degrees: Tevaluation_settings
    extended de_step_length = 0;
    extended swap_parameter = 0;
    extended loop_latitude = 0;
    std::int32_t de_method = 0;           // 1 fourth-order Runge-Kutta
    std::int32_t array_initial_size = 0;
    std::int32_t array_increment = 0;
    bool check_loops = false;
    extended descent_step = 0;
    extended theta_min = 0, theta_max = 0;
    extended t_min = 0, t_max = 0;
    bool spare_range_flag = false;
    bool keep_old_graphs = false;
    bool keep_tangents = false;
    bool scatter_cross = false;           // false: circles

    // Display settings.
    std::int32_t frequency_bar_spacing = 0;
    platform::Pen graph_pen, tangent_pen, tangent_field_pen, shape_pen, chalk_pen, scatter_pen;
    std::int32_t tangent_field_spacing = 0;
    bool show_tangent_field = false;
    platform::Brush scatter_brush;
    std::int32_t scatter_style = 0;       // 0 points, 1 bars, 2 line, 3 cumulative line
    std::int32_t variable_font_height = 0, coordinate_font_height = 0, area_font_height = 0,
                 angle_font_height = 0, length_font_height = 0;
    std::int32_t variable_digits = 0, coordinate_digits = 0, area_digits = 0, angle_digits = 0,
                 length_digits = 0;

    // Set at creation only.
    platform::Pen area_pen, length_pen;
    platform::Pen saved_pen;              // scratch: saving and restoring the canvas pen
    bool shade_true_region = false;
    std::int32_t shading_spacing = 0;
    bool show_de_no_points = false, show_param_no_points = false, show_param_off_screen = false,
         show_polar_no_points = false, show_polar_off_screen = false;
    bool spare_flag = false;
    std::int32_t spare_int = 0;
    // Set by the settings dialogs when graphs must be computed again.
    bool settings_changed = false;

    // The document: nine collections, each owning its items.
    Tvariables variables;                 // Tbox_var items
    Tcollection<Tbox_coord> coords;
    Tcollection<Tbox_area> areas;
    Tcollection<Tbox_angle> angles;
    Tcollection<Tchalk> chalks;
    Tcollection<Tbox_textbox> textboxes;
    Tcollection<tpointset> pointsets;
    Tcollection<Ttangent> tangents;       // items 0 and 1: the lines x = 0 and y = 0
    Tcollection<Twire> wires;
    // Work arrays; the boundary path's are Tclick_sequence's.
    std::unique_ptr<Trealdata> scatter_x, scatter_y;

    QString file_name;                    // current document; empty when none
    std::int32_t page_number = 0;         // current slide page
    // Folder in which the open and save dialogs start.
    QString open_dialog_folder, save_dialog_folder;

    // Current objects and interaction state.
    std::int32_t next_tag = 1;            // z-order counter of the boxes
    tpointset* de_pointset = nullptr;     // differential equation awaiting initial conditions
    tpointset* fit_pointset = nullptr;    // selected graph of the fit
    tpointset* param_pointset = nullptr;  // graph whose t range the range-of-t window edits
    Ttangent* current_tangent = nullptr;
    std::int32_t selected_var = -1;
    std::int32_t changed_var = -1;
    std::int16_t tool_mode = -2;
    bool mouse_down = false;              // the left button is held in a tool
    bool force_tangent_field = false;
    bool exact_mouse = false;
    extended exact_x = 0, exact_y = 0;
    bool wires_changed = false;
    extended direction_x = 0, direction_y = 0;  // scratch direction vector
    std::int32_t maths_error = 0;         // failure code of the intersection solver and the fit

    // Shapes (shapes/shape_commands.cpp); the shape being entered and its
    // vertices are Tclick_sequence's.
    // "Enter a shape": tool mode 15 with a new empty shape; box 156.
    void SpeedButton23Click();
    // A vertex of the shape being entered at the pixel (x, y) (the typed
    // point with exact_mouse): an edge from the last vertex, the vertex mark.
    // A vertex within 2 pixels of the first closes the polygon on it.
    void shape_vertex(int x, int y);
    // Flips the shape's selection: handles shown, or hidden and the edges
    // drawn again; every base link cleared and the slider made neutral.
    void toggle_wire_selection(Twire& shape);
    void reset_base_wires();
    // Every selected shape without a base gets an image, in collection order.
    void check_base_wires();
    void setup_new_wires();
    // An image of the shape on top of it, selected and current; the shape
    // becomes unselected.
    Twire& setup_one_wire(Twire& base);
    // Frees every shape without edges, the last first.
    void delete_empty_wires();
    // Frees every shape whose edges match those of an earlier shape one to
    // one; the earlier one stays selected when either was.
    void delete_duplicate_wires();
    // Frees the shape with its edges.
    void free_wire(Twire& shape);

    // Transformations (shapes/transformations.cpp); the kind, centres,
    // lines and markers are Tclick_sequence's.
    // "Rotate", "Reflect", "Enlarge", "Stretch", "Shear": the tool mode and
    // kind only.
    void SpeedButton24Click();
    void SpeedButton25Click();
    void SpeedButton26Click();
    void SpeedButton27Click();
    void SpeedButton28Click();
    // Moves every selected shape edge to the image of its base edge under the
    // current kind with parameter x. A translation vector that does not parse
    // throws EConvertError; the edges moved before stay moved.
    void update_transform(extended x);
    // The reflection in the mirror line P1P2 of every selected shape, which
    // first gets a fresh image; the line becomes the shown marker.
    void reflect_wires();
    // The centre marker at the world point (x, y).
    void label_centre(Tpapercanvas& canvas, extended x, extended y);
    // The centre marker erased where it stands: at the current kind's centre
    // (where a paint draws it), and at the centre its click marked when the
    // toolbar has since set the other kind.
    void rubout_centre();
    void rubout_invariant();
    // Whichever marker is shown erased: before a mode button of the
    // transformation window, a centre click or a line's first point.
    void rubout_markers();
    // The dotted XOR preview line between the preview ends; drawn again, it
    // erases itself.
    void toggle_invariant();
    // The invariant line P1P2 clipped to the view, dotted in not-copy mode.
    void show_invariant(Tpapercanvas& canvas);
    void set_invariant_shown();
    void set_centre_shown();

    // The first N >= 1 for which $HOME/Tallix95_pages/pageN.tl2 does not exist.
    static std::int32_t first_free_page_number();
    // $HOME/Tallix95_pages/page<n>.tl2
    static QString page_file_name(std::int32_t n);

    // Tool cursor names by slot (tool mode); slot 28 has none.
    static const char* tool_cursor_name(int slot);

    // ======================================================================
    // Point arrays and graphs (app/pointset.cpp)
    // ======================================================================

    // Appends the computed point (x, y) to the graph and gives back its pixel
    // position and its status: 6 for the first point, the caller's status for
    // a visible point, else 8 when the caller asks for a break, 7 after a drawn
    // point, 6 otherwise. False when the graph's arrays refused the point.
    bool put_line(int& px, int& py, extended x, extended y, int& status, tpointset& graph, bool brk);
    // Draws the visible part of the segment between two world points in the
    // canvas's current pen, in integer pixels.
    void off_screen_line(Tpapercanvas& canvas, extended x1, extended y1, extended x2, extended y2);
    // Set to 1 by an x array that grew to take a point.
    unsigned char array_expanded = 0;

    // ======================================================================
    // Plotting pipeline, shading and explicit tracers (plotting/*.cpp)
    // ======================================================================

    // Creates the graph of a newly accepted formula (graph nullptr: a new
    // graph with a copy of pen) or replots graph in place after erasing its
    // old picture and shading; either way with fresh shading offsets and a
    // fresh variable snapshot.
    void new_pointset(Tformula* formula, tpointset* graph, const platform::Pen& pen);
    // The same for the first graph of a parametric pair (its offsets stay).
    void new_parametric_pointset(tpointset& graph, bool erase_first);
    // Recomputes one graph from its formula and draws it on the screen: the
    // tracer of its kind draws it live, then its shading and the polyline of
    // its stored points. replot_flag goes on to the differential equations.
    // True when it ended by drawing those points.
    bool general_plot(tpointset& graph, int replot_flag);
    // Draws (or erases, in white) the shading dots of an inequality.
    void inequality_shade(tpointset& graph, Tpapercanvas& canvas, bool erase);

    // The bound on the wait (stopped_graphs.cpp). note_wait takes down a
    // graph whose work since before the wait stopped, or that the cap of one
    // evaluation left without points, and queues one report for all that
    // the command stopped; true when the graph was taken down.
    bool note_wait(const tpointset& graph, const wait_bound::Tevents& before);
    // Shows what was stopped since the last report (box 198) and forgets it.
    void report_stopped_graphs();
    // The graph's number as the reports give it: its place among the
    // graphs, the second of a pair counted with its first.
    int graph_number(const tpointset& graph) const;
    // Numbers of the graphs stopped by the wait, and of those the cap of one
    // evaluation left empty, not yet reported.
    std::vector<int> stopped_graphs, capped_graphs;
    bool stop_report_queued = false;
    bool show_stopped_graphs = false;
    // Tracers of y = f(x) and x = f(y): one sample per pixel column or row.
    void yfx(tpointset& graph);
    void xfy(tpointset& graph);
    // Whether the curve jumps between its last two stored points; on a jump
    // the last point is replaced by the two sides of the jump and the point
    // after it. position receives the final trial fraction.
    bool find_asymtote(tpointset& graph, extended& position);
    // Tracers of parametric pairs (the first graph of the pair, over its own
    // t range), of R = f(theta) over theta_min .. theta_max and of
    // theta = f(R) over R from -Rmax to Rmax, Rmax reaching the farthest
    // corner of the view. A pair or R = f(theta) curve that comes back onto
    // its start may be closed into a loop (after a question unless within
    // its last five steps); one that shows nothing or little is reported.
    void xyft(tpointset& graph);
    void rfq(tpointset& graph);
    void qfr(tpointset& graph);
    // The signed length of the projection of (x - x1, y - y1) on the unit
    // vector from (x1, y1) towards (x2, y2).
    static extended start_direction_projection(extended x1, extended y1, extended x2, extended y2, extended x,
                                               extended y);
    // Set before the closed-loop question: the next point drawn live first
    // moves the pen back to the previous point and selects the graph's pen.
    bool pen_reset_needed = false;
    // Implicit equations (plotting/implicit_tracer.cpp). xy traces the
    // curve over the view: a scan in cells of implicit_scan_interval pixels
    // for sign changes of the residual, each new crossing followed both ways
    // in steps of implicit_step_length pixels; a point the arrays refuse
    // ends the whole scan.
    void xy(tpointset& graph);
    // The residual (left side minus right side) at (x, y); error 1 when the
    // evaluation fails.
    extended dfxy(tpointset& graph, unsigned char& error, extended x, extended y);
    // The crossing of the curve with the circle through (x0, y0) whose
    // diameter is the step (dx, dy), preferring the one straight ahead;
    // shrinks or grows the circle until one is found. error 1 when there is
    // no circle to search, 2 when the user declined to search on.
    void backup_re_centre(extended& x, extended& y, tpointset& graph, extended x0, extended y0, extended dx,
                          extended dy, int& error);

    tpointset* plot_pointset = nullptr;   // graph being created or replotted
    std::int32_t new_pointset_index = -1; // its index in pointsets
    unsigned char eval_error = 0;         // error byte of the current sample
    unsigned char prev_eval_error = 0;    // and of the one before

    // ======================================================================
    // Differential equations and the direction field
    // (plotting/differential_equations.cpp, plotting/direction_field.cpp)
    // ======================================================================

    // The slope of a first-order equation at (x, y), and the second
    // derivative of a second-order one at (x, y) with slope p, from the
    // graph's formula; 0 with error set to 1 when the evaluation fails.
    extended grad_calc(tpointset& graph, int& error, extended x, extended y);
    extended grad_2nd_calc(tpointset& graph, int& error, extended x, extended y, extended p);
    // One step of de_step_length pixels along a solution (backwards in the
    // graph's backward pass), Euler or Runge-Kutta by de_method; the second
    // order updates the slope p too. error 1 when the step failed.
    void next_pos_first(extended& x, extended& y, int& error, tpointset& graph);
    void next_pos_second(extended& x, extended& y, int& error, tpointset& graph, extended& p);
    // Traces the solution through (x0, y0) (slope p0 for order 2) forwards
    // and backwards to the view's edges, or round a closed loop. replot:
    // false for a new initial condition (with a solution already there, a
    // new graph under Keep Old Graphs, else the old one erased), true for a
    // retrace from the stored initial conditions.
    void new_any_diff_soln(tpointset& graph, bool replot, extended x0, extended y0, extended p0, int order);
    void new_first_diff_soln(tpointset& graph, bool replot, extended x0, extended y0);
    void new_second_diff_soln(tpointset& graph, bool replot, extended x0, extended y0, extended p0);
    // The direction field of a first-order graph when shown and current (or
    // forced), the initial-conditions tool selected unless keep_tool, and
    // with retrace the solution traced again.
    void dydxfxy(tpointset& graph, bool retrace, bool keep_tool, Tpapercanvas& canvas);
    // The second-order initial-conditions tool, and with retrace the solution.
    void d2ydx2fxy(tpointset& graph, bool retrace);
    bool turning_point_warned = false;    // box 188 was shown in this trace
    bool de_pen_reset_needed = false;     // the next point drawn live reselects the pen

    // ======================================================================
    // Picture, redraw and idle work (app/picture.cpp, app/idle.cpp,
    // app/picture_layers.cpp)
    // ======================================================================

    bool repaint_requested = false;       // a staged repaint is pending
    std::int32_t idle_stage = 0;          // 0 .. 7
    static constexpr std::int32_t last_idle_stage = 7;
    bool axes_only_paint = false;         // a paint draws paper and axes only
    QWidget* Shape1 = nullptr;            // repaint rectangle, hidden
    static constexpr int clean_tile = 100; // "Clean" repaints tiles of this size

    // The idle handler: enables the controls that follow the tool and the
    // document, then draws one layer of a staged repaint. True while work is
    // still pending.
    bool AppIdle();

    // The window's paint: chalk, graphs, lines, scatter points, boxes in
    // z-order and the invariant line or centre, then paper and axes over
    // them; the canvas pen goes back where it was.
    void FormPaint() override;
    // Every graph on the screen: the direction field of a first-order
    // equation that is not a kept solution, the polyline, the shading.
    void draw_all_pointsets();
    // Every graph's polyline and shading (no direction field).
    void draw_graph_layer(Tpapercanvas& canvas);
    // Recalculates every graph and line and draws everything: paper and
    // axes first. drop (after fitting) frees the lines that are no edges.
    void refresh_calc(bool drop);
    // The view (x_left, y_bottom, x_right, y_top) to which the lines of a
    // document just read were clipped when it was written. The next
    // recalculation keeps their stored ends while the view is still that
    // one: ends made again from the stored equations could differ in the
    // last digit. Set by the reader, cleared by that recalculation.
    std::optional<std::array<extended, 4>> read_lines_view;
    // Repaints one rectangle of the window through the paint, clipped to it.
    void refresh_box(int left, int top, int width, int height);
    // The paint of the whole window, kept only inside the rectangle.
    void repaint_clipped(const QRect& rect);

    // Kinds of box in scanning order.
    struct box_kind {
        static constexpr int formula_label = 0, variable_value = 1, coordinate = 2, area = 3, angle = 4,
                             text_box = 5;
    };
    // One box of the shared z-order: its kind, the index of its item and its rectangle.
    struct Tz_box {
        int kind;
        int index;
        Tbox* box;
    };
    // Every box of the six kinds in scanning order: the kinds in order, each
    // in collection order (label boxes of graphs that own their formula,
    // value boxes of the variables in use from index 7 on, then the others).
    std::vector<Tz_box> z_order_boxes();
    // Paints one box with its kind's routine.
    void draw_z_box(const Tz_box& box, Tpapercanvas& canvas);
    // The z-order painter: the boxes numbered 1 .. 999999998 from the lowest
    // number up (equal numbers in scanning order), renumbered 1, 2, 3 ... in
    // painting order.
    void draw_all_boxes(Tpapercanvas& canvas);
    // The boxes that the painter paints, in painting order.
    std::vector<Tz_box> painting_order();
    // The painter's numbering without painting: the document is written with
    // the numbers that a paint after reading it gives again.
    void number_boxes();
    // A graph's label box: the formula laid out 2 pixels inside it, the box
    // fitted, filled white and framed by the graph's state (green for the
    // differential equation, red for the fitting graph, blue for the
    // parametric pair, else yellow; the later wins), the formula in the pen
    // colour of the graph (of the first graph for a y half).
    void draw_formula(tpointset& graph, Tpapercanvas& canvas);
    // On the window, a label shown as its picture that nothing has changed
    // where it shows (outside the boxes drawn after it) is left as it is.
    void draw_all_formula(Tpapercanvas& canvas);
    // Steps of draw_formula before the drawing: false when the graph shows no label.
    bool lay_out_label(tpointset& graph, platform::Colour& frame);

    // Layers drawn by the classes of their objects (app/picture_layers.cpp).
    void draw_all_chalks(Tpapercanvas& canvas);
    void draw_all_tangents(Tpapercanvas& canvas);
    void reclip_tangent(Ttangent& line);
    void draw_all_scatter_points(Tpapercanvas& canvas);
    void show_invariant_or_centre(Tpapercanvas& canvas);
    // Coordinate, area and length, angle and text boxes: appended in
    // scanning order, and painted.
    void add_label_boxes(std::vector<Tz_box>& boxes);
    void draw_label_box(const Tz_box& box, Tpapercanvas& canvas);

    // Menu "Refresh" (also when it opens) and its items.
    void Refresh1Click();
    void Refresh2Click();
    void Recalc1Click();
    void Clean1Click();
    // Makes the repaint rectangle and connects the Refresh menu.
    void create_picture_controls();

    // ======================================================================
    // Tool modes and view (app/view_commands.cpp)
    // ======================================================================

    // tool_mode := mode and the window's cursor of that slot. Putting a tool
    // button down from the program (setChecked) runs no click handler.
    void set_cursor(int mode);
    // Select mode with the Select button down.
    void reset_arrow();
    void enable_panel6(bool on);
    // The hourglass for the whole screen; stop_hourglass (only while it is
    // on) puts the tool's cursor and the screen's default back.
    void set_hourglass();
    void stop_hourglass();
    bool hourglass_on = false;
    // Range guard of the parameter range (the view's is TForm3::check_overflow);
    // false when the ends are no usable numbers.
    static bool check_T_overflow(extended& t_min, extended& t_max);

    // View effects. Each new view passes the range guard and the outer bounds
    // before the full recalculation; a view the guard cannot make usable is
    // not taken. zoom_rectangle: mode 2 (in) or 3 (out) from the press pixel
    // (px, py) to the corner (bx, by); only more than 2 pixels both ways.
    void zoom_rectangle(int mode, int px, int py, int bx, int by);
    // One wheel notch: down zooms out by 1.1 about the last mouse position,
    // up in by 0.9 about the last corner of the zoom rectangle.
    void wheel_zoom(bool up);
    // Both axes at the coarser world size per pixel (box 128).
    void equal_scales();
    // The low eight bits of axes_flags from the paper buttons.
    void update_paper(bool whole_x, bool whole_y);
    // The view shifted by the world difference between the press and the
    // release pixel; with "Move text boxes with drag" the text boxes follow.
    void drag_paper(int px, int py, int rx, int ry);

    // Exact coordinates: a left press at (0, 0) carrying Edit4, Edit5 as the
    // world point, in the point-taking modes (boxes 171, 172).
    void SpeedButton32Click();
    // The tool modes that take a point and so accept typed coordinates.
    static bool takes_exact_point(int mode);

    // The commands of the tool bar and the menus.
    void SpeedButton8Click();       // Select mode (box 135)
    void DragbtnClick();            // mode 30
    void Zoomin1Click();            // mode 2, Select button down
    void Zoomout1Click();           // mode 3
    void hw11Click();               // equal scales
    void Changescale1Click();       // axes dialog (box 100)
    void paper_command(QToolButton* button, bool put_down); // the paper buttons and menu items
    void EnvirementVariables1Click(); // box 136
    void Tangentslinestyle1Click();   // box 173
    void Clear1Click();               // box 143
    // What File > Clear resets besides the objects, and what every read of a
    // document resets before it takes the read one: the current objects, the
    // selected variable (the dummy-variable tools disabled) and every click
    // sequence (end_click_sequences).
    void reset_document_state();
    // Every tool's sequence ends as if none had begun: the click state back
    // to a default-made Tclick_sequence, the transformation window without a
    // pending transformation. The tool mode stays; restart_tool follows once
    // the document's current objects are in place.
    void end_click_sequences();
    // The tool mode at the first click of its tool: the initial conditions
    // of the current differential equation (select mode without one),
    // select mode after a transformation's set-up, the first click of the
    // solve, angle, length and area tools. Other modes stay.
    void restart_tool();
    void Showmemopad1Click();
    void SpeedButton31Click();        // range of t
    void About1Click();
    void QuickHelp1Click();
    void Help1Click();                // box 157
    void SVG_write_btnClick();
    // The help page shipped beside the program: help/kurvex.html in the
    // executable's folder.
    static QString help_file_path();
    // Connects the view and command controls; the wheel and Image1.
    void create_view_commands();
    void create_tool_commands();
    // The hidden picture component: kept at the client area's place and size.
    QWidget* Image1 = nullptr;

    // Picture export and printing (files/export.cpp, files/printing.cpp).
    // The picture rendered at the client size and saved, after the save
    // dialog, as a 24-bit bitmap (its name kept in picture_file_name) or as a
    // JPEG of quality 90.
    void SaveasPicture(bool bitmap, bool jpeg, QObject* Sender);
    void Saveasbmp1Click();
    void Saveasjpg1Click();
    QString picture_file_name;
    // The picture on the current printer at once, scaled to fill the page in
    // one direction, shading included, with a footer at the page's bottom
    // edge (box 146 on any failure; a started job is then aborted).
    void Print1Click();
    // The footer line: the program, the document's file name and the date.
    QString print_footer() const;
    void Printersetup1Click();

    // ======================================================================
    // Picking boxes, graphs, lines and scatter points (tools/picking.cpp)
    // ======================================================================

    // What the last picking call found; 9999 is the distance of none. The
    // segments are left alone when no graph is found.
    static constexpr extended no_pick_distance = 9999;
    std::int32_t near_graph = -1;
    extended near_graph_dist = no_pick_distance;
    std::int32_t near_segment = 0;
    // Fraction along near_segment of the nearest curve point, as the tool
    // dispatch's pick left it.
    extended near_fraction = 0;
    std::int32_t second_graph = -1;
    extended second_graph_dist = no_pick_distance;
    std::int32_t second_segment = 0;
    std::int32_t near_line = -1;
    extended near_line_dist = no_pick_distance;
    std::int32_t second_line = -1;
    extended second_line_dist = no_pick_distance;

    // The front-most box containing the client pixel (x, y): the largest
    // z-order number above 0, scanning value boxes (kind 1), formula labels
    // (0), coordinate (2), area and length (3), angle (4) and text boxes (5),
    // each collection from its last item; of equal numbers the first met.
    // kind and index -1 and false when none.
    bool find_box(int& kind, int& index, int x, int y);
    // Nearest and second-nearest graph (by the coarse segment scan) and line
    // to the client pixel.
    void find_close_lines(int px, int py);
    // Nearest graph to the world point (x, y) with the exact nearest point of
    // its curve (frac along near_segment; unchanged when no graph), and the
    // nearest and second-nearest line. The second graph is not tracked.
    void extended_find_close_line(extended& frac, extended x, extended y);
    // The scatter point within radius pixels of the client pixel, the later
    // of equal distances; -1 when none.
    int close_scatter(int px, int py, int radius);
    // Some graph's formula assigns variable k.
    bool assigned_var(int k) const;
    // The nearest object of the last pick as a line reference: graph
    // near_graph with near_segment when strictly nearer than every line,
    // else pointsets.count() + near_line with segment 0. False (ref -1) when
    // neither a graph nor a line was picked.
    bool nearest_object(std::int32_t& ref, std::int32_t& seg) const;
    // The graph or line a line reference names; nullptr for the other kind
    // and for a reference outside both collections.
    tpointset* referenced_graph(std::int32_t ref) const;
    Ttangent* referenced_line(std::int32_t ref) const;

    // ======================================================================
    // Mouse dispatch and box drags (tools/mouse_dispatch.cpp)
    // ======================================================================

    // Press, move and release on the picture, each guarded (boxes 118, 120,
    // 119). The right button opens the popup or editor of the box or curve
    // under the pointer; the left button drags a box, or else goes to the
    // current tool. The exact-coordinates command presses the left button at
    // (0, 0) with exact_mouse set; such a press never hits a box.
    void FormMouseDown(platform::MouseButton button, platform::ShiftState shift, int x, int y) override;
    void FormMouseMove(platform::ShiftState shift, int x, int y) override;
    void FormMouseUp(platform::MouseButton button, platform::ShiftState shift, int x, int y) override;

    // What a left-button drag moves (drag_kind).
    struct drag {
        static constexpr int formula_label = 0, variable_value = 1, coordinate = 2, area = 3, angle = 4,
                             chalk_stroke = 6, text_box = 7, none = 8, paper = 9;
    };
    // drag_kind, drag_index, the press and the zoom band: Tclick_sequence.
    std::int32_t mouse_x = 0, mouse_y = 0; // last pixel seen by a move

    // The point a tool click means: the typed coordinate while exact_mouse is
    // set, else the world coordinate of the pixel.
    extended key_getx(std::int32_t px) const;
    extended key_gety(std::int32_t py) const;
    // Toolbar "Initial conditions": tool mode 7 for a first-order current
    // differential equation, 8 for a second-order one, select mode for none
    // (box 139).
    void x0y0btnClick();
    // The tool mode and cursor that x0y0btnClick chooses, without its box.
    void set_de_cursor();
    // The client point at which a popup opened for a press at (x, y) appears:
    // the screen point (window left + x + 5, window top + y + 30).
    QPoint popup_point(int x, int y) const;

    // The line references of the multi-click tools: Tclick_sequence.

    // The tools' own mouse work, called by the dispatch for their modes.
    // x, y are client pixels; the tools read the click's point through
    // key_getx and key_gety. A tool not built yet does nothing.
    void select_press(int x, int y);            // -2: shape selection
    void zoom_press(int x, int y);              // 2, 3
    void zoom_move(int x, int y);
    void zoom_release(int x, int y);
    void angle_press(int x, int y);             // 4, 23
    void normal_click(int x, int y);            // 5
    void solve_press(int x, int y);             // 6, 21
    void tangent_click(int x, int y);           // 22
    void de_press(int x, int y);                // 7, 8, 9
    void de_move(int x, int y);                 // 9: the slope stroke
    void area_press(int x, int y);              // 10, 11
    void length_press(int x, int y);            // 24 ... 27
    void scatter_press(int x, int y);           // 12, 13, 14
    void scatter_move(int x, int y);            // 14
    void scatter_release(int x, int y);         // 14
    void shape_press(int x, int y);             // 15
    void transform_press(int x, int y);         // 16 ... 20
    void transform_move(int x, int y);          // 17, 19, 20: the preview line
    void chalk_press(int x, int y);             // 29: starts a stroke (drag kind 6)
    void chalk_move(int x, int y);              // extends it
    void chalk_release(int x, int y);           // ends it
    void paper_press(int x, int y);             // 30 (drag kind 9)
    void paper_release(int x, int y);
    // The second-order initial conditions' point, gradient and slope stroke
    // direction: Tclick_sequence.
    // Draws, or drawn again erases, the XOR slope stroke: white, 40 pixels
    // centred on the first click along dir_x, dir_y.
    void grad_point();
    // Appends a scatter point to both arrays, or to neither when one refuses it.
    bool add_scatter_point(extended x, extended y);
    void chalk_edit_press(int x, int y);        // 31 ... 36
    void chalk_edit_release(int x, int y);      // 32, 33: moves or copies the picked group

    // ======================================================================
    // Chalkboard (shapes/chalk.cpp, shapes/chalk_panel.cpp)
    // ======================================================================

    // current_chalk, moving_chalk and copying_chalk: Tclick_sequence.
    // The index of the mark with a point whose pixel is nearest to the client
    // pixel (px, py) and within 5 pixels (squared distance below 25), the
    // earlier mark of equal distances; start points are not tested. -1 none.
    int close_chalk(int px, int py) const;
    // Some point of a and some point of mark j lie closer in pixels than the
    // two pens allow (squared distance below the sum of the squared widths).
    // The first such pair is shown by a red line on the window unless j is a.
    bool connected_chalk(const Tchalk& a, int j);
    // Some point of mark j lies in a's bounding box, edges included
    // (find_extent must have been called on a).
    bool inside_chalk(const Tchalk& a, int j) const;
    // Appends a copy of a shifted by the pixel difference (dx, dy) as a group
    // of its own; it becomes current_chalk.
    Tchalk& do_copy_chalk(const Tchalk& a, int dx, int dy);
    // Tool mode 29 with the chalk pen in colour, the window canvas's pen
    // (box 168, then select mode).
    void start_chalk_mode(platform::Colour colour);
    // A line on the window canvas from its pen position to (px, py), and
    // that pixel's world point appended to current_chalk.
    void auto_chalk(int px, int py);

    // What the chalk tools do at a press or release on client pixel (px, py).
    // The group is that of the mark close_chalk finds at the press; nothing
    // happens without one. Marks of a group are visited from the last.
    // 29: a new mark with the chalk pen becomes current_chalk, the window
    // canvas's pen set to the chalk pen and moved there; auto_chalk extends it.
    Tchalk& begin_chalk_mark(int px, int py);
    void delete_chalk_group(int px, int py);            // 31, repaint
    // 32 and 33 press: the mark found (or -1) in moving_chalk or copying_chalk
    // and the press pixel in drag_dx, drag_dy.
    void pick_chalk(int px, int py, bool copy);
    void move_chalk_group(int px, int py);              // 32 release, repaint and staged repaint
    void copy_chalk_group(int px, int py);              // 33 release, the same
    void rotate_chalk_group(int px, int py);            // 34: 15 degrees anticlockwise, repaint
    void scale_chalk_group(int px, int py, extended k); // 35: 1.1, 36: 1 / 1.1, repaint
    // The marks of group, from the last to the first.
    std::vector<int> chalk_group_indices(std::int32_t group) const;
    // Frees mark i (current_chalk follows).
    void free_chalk(int i);

    // The chalk editing tools: each erases a shown boundary path, then
    // selects its mode (31 ... 36).
    void delete_chalk_btnClick();
    void move_chalk_btnClick();
    void copy_chalk_btnClick();
    void rotate_chalk_btnClick();
    void SpeedButton1Click();
    void SpeedButton2Click();

    // The chalk panel (shapes/chalk_panel.cpp). The colour buttons start
    // drawing in their colour.
    void black_btnClick();
    void red_btnClick();
    void blue_btnClick();
    void green_btnClick();
    void orange_btnClick();
    void lime_btnClick();
    // The spin edit's value becomes the chalk pen's width.
    void SpinEdit1Change();
    // "Wipe Last" (box 169) and "Wipe All" (box 170).
    void Wipelast1Click();
    void Wipeall1Click();
    void wipe_last_btnClick() { Wipelast1Click(); }
    void wipe_all_btnClick() { Wipeall1Click(); }
    // File > Clear.
    void clear_btnClick();
    // Grouping (box 126): every mark its own index; with the toggle down,
    // passes over all ordered pairs join touching marks (the other toggle:
    // marks with a point in another's box) until a pass joins nothing.
    void connect_chalk_btnClick();
    void inside_chalk_btnClick();
    // Passes and pair tests of the last grouping.
    std::int32_t chalk_group_passes = 0;
    std::int64_t chalk_pair_tests = 0;
    // Adds the chosen stencil as chalk marks from pixel (100, 100).
    void ComboBox1Change();
    void create_chalk_panel();

    QToolButton *black_btn = nullptr, *red_btn = nullptr, *blue_btn = nullptr, *lime_btn = nullptr,
                *orange_btn = nullptr, *green_btn = nullptr;
    QToolButton *delete_chalk_btn = nullptr, *move_chalk_btn = nullptr, *copy_chalk_btn = nullptr,
                *rotate_chalk_btn = nullptr, *SpeedButton1 = nullptr, *SpeedButton2 = nullptr;
    QToolButton *wipe_last_btn = nullptr, *wipe_all_btn = nullptr, *clear_btn = nullptr,
                *connect_chalk_btn = nullptr, *inside_chalk_btn = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QComboBox* ComboBox1 = nullptr;

    // ======================================================================
    // Tangents and normals (tools/tangent_commands.cpp)
    // ======================================================================

    // The line's equation after prefix in status panel 2: "x=" x, or "y=" m
    // "x+" c ("x" c when c is negative), numbers in the general format with 4
    // digits.
    void status_ymxc(const Tymxc& line, const QString& prefix);
    // The tangent (normal) at (segment, fraction) of the graph: with Keep
    // Tangents off and a current tangent, that line is erased and built again
    // in place and a staged repaint requested; otherwise a new line is
    // appended and becomes the current tangent. Either way it is drawn.
    Ttangent& place_tangent(tpointset& graph, std::int32_t segment, extended fraction, bool normal);
    // Erases and frees every line from index 2 on that is no shape edge.
    void delete_tangents();
    // Buttons "Tangent" and "Normal" (boxes 132, 133) and Options "Keep
    // Tangents" (box 134).
    void SpeedButton6Click();
    void SpeedButton7Click();
    void KeepTangents1Click();
    // The tangent or normal tool's press: the tangent (normal) of the nearest
    // graph at its curve point nearest to the click, whatever its distance;
    // nothing without graphs.
    void tangent_or_normal_click(bool normal);
    // Toolbar "Solve two equations" (box 137): tool mode 6.
    void SpeedButton12Click();

    // ======================================================================
    // Intersection solver (tools/solver.cpp)
    // ======================================================================

    // The crossing (x, y) of the objects named by two line references (a
    // graph below pointsets.count(), else pointsets.count() + a line index),
    // seg1 and seg2 the clicked segments (0 for a line). end1 and end2 are
    // the segments where it lies (0 for a line; on failure each graph's
    // segment of best approach). Every output keeps the order of ref1, ref2.
    // The fast search, then the fallback from the fast search's ends with its
    // code in maths_error; a tangent or normal and its own graph give the
    // contact point; a failure shows its code's box, an approximate success
    // box 186. The hourglass is shown while it searches.
    void double_find_solution(extended& x, extended& y, std::int32_t& end1, std::int32_t& end2, std::int32_t ref1,
                              std::int32_t ref2, std::int32_t seg1, std::int32_t seg2, bool& ok);
    // double_find_solution on the two clicked lines (click_line1/2,
    // click_seg1/2); on failure the arrow cursor is back and false is returned.
    bool meet_clicked_lines(extended& x, extended& y, std::int32_t& end1, std::int32_t& end2);
    // The same for the angle tool: the code is this call's own, the fallback
    // starts from seg1 and seg2, no contact rule; line1 and line2 are copies of
    // each object's final line (a graph's last secant), frac1 and frac2 the
    // fractions of the point along end1 and end2.
    void double_find_solution_with_ymxc(extended& x, extended& y, std::int32_t& end1, std::int32_t& end2,
                                        Tymxc& line1, Tymxc& line2, extended& frac1, extended& frac2,
                                        std::int32_t ref1, std::int32_t ref2, std::int32_t seg1, std::int32_t seg2,
                                        bool& ok);
    // The fast search (strict acceptance) and the fallback search (damped
    // steps, its failure or approximation in code); neither shows a box.
    void find_solution_with_ymxc(extended& x, extended& y, std::int32_t& end1, std::int32_t& end2, Tymxc& line1,
                                 Tymxc& line2, extended& frac1, extended& frac2, std::int32_t ref1,
                                 std::int32_t ref2, std::int32_t seg1, std::int32_t seg2, bool& ok);
    void safe_find_solution_with_ymxc(extended& x, extended& y, std::int32_t& end1, std::int32_t& end2,
                                      Tymxc& line1, Tymxc& line2, extended& frac1, extended& frac2,
                                      std::int32_t ref1, std::int32_t ref2, std::int32_t seg1, std::int32_t seg2,
                                      bool& ok, std::int32_t& code);
    // The information box of a solver code; nothing for other codes.
    void show_solve_error(std::int32_t code);

    // ======================================================================
    // Dummy variables (app/dummy_variables.cpp)
    // ======================================================================

    void dummy_enabled(bool on);
    // The formula uses a dummy variable in error (for an assignment, right
    // of "=" only).
    bool check_formula_error(const Tformula& formula) const;

    // The tool buttons: the selected variable plus or minus its step, times
    // or divided by its factor, then solved and replotted (boxes 124 ... 127).
    void addbuttonClick();
    void takebuttonClick();
    void timesButtonClick();
    void dividebuttonClick();
    // The step and factor edits: a number in the user's locale becomes the
    // selected variable's step or factor; other text is ignored.
    void Edit2Change();
    void Edit3Change();
    // The "q=" panel's button: the edit's number becomes the selected
    // variable's value (box 158).
    void BitBtn1Click();
    // Options "Keep Old Graphs": toggles the tick; switched off, the kept
    // copies and kept solutions go (box 129).
    void Keepoldgraphs1Click();
    // Passes the last run of update_dummy made over the assignments.
    std::int32_t dummy_passes = 0;

    // Value boxes, z-order numbers and freeing graphs (app/value_boxes.cpp).
    // The boxes of the variables in use; a selected variable no longer in
    // use is deselected, and with none selected the tools are disabled.
    void show_all_variables(Tpapercanvas& canvas);
    // The selected variable in Label1, its step and factor, its box redrawn.
    void show_variable();
    // Selects dummy variable k and opens the "q=" panel on its value box,
    // the panel's edit holding the value.
    void open_value_panel(int k);
    // The variables from index 7 on that the formula uses come to the front.
    void put_new_vars_on_top(const Tformula& formula);
    // The dummy variable the graph's own assignment sets, -1 for none.
    int assigned_variable_of(const tpointset& graph) const;
    // Clears the current objects that name the graph, then frees it; the
    // variable of its own failing assignment takes back its earlier value.
    void free_pointset(tpointset& graph);
    // Frees the kept older copies of the graph's formula, their lines first.
    void delete_non_current_pointsets(tpointset& graph);
    // Solves the assignments again and replots; false for a repeated or
    // circular assignment.
    bool update_dummy();
    // Marks every graph that owns its formula, is no assignment and uses variable k.
    void mark_pointsets(int k);
    // Replots one marked graph (keeping the old curve with Keep Old Graphs).
    void update_pointset(tpointset& graph);
    // The graph's snapshot: the current value of every variable.
    void refill_snapshot(tpointset& graph);
    // The current objects (differential equation, fit, range of t) that
    // name from name to instead.
    void move_current_graphs(const tpointset& from, tpointset& to);

    // ======================================================================
    // Formula commands (app/formula_commands.cpp)
    // ======================================================================

    std::unique_ptr<Tformula> new_formula;  // the formula being entered
    // 0 no pair under way; 1 the x equation of a pair is entered; 2 the y
    // equation is being entered.
    std::uint8_t param_entry_state = 0;
    std::int32_t popup_graph = -1;        // graph whose label box was right-clicked
    QMenu* PopupMenu5 = nullptr;          // the label boxes' popup menu
    QAction *EditFormula1 = nullptr, *HideEquation1 = nullptr, *Delete1 = nullptr;

    // Menu "Formula" and the tool bar's "Enter new equation" (boxes 154, 138).
    void Formula1Click();
    void SpeedButton14Click();
    // The label-box popup's items, for popup_graph.
    void EditFormula1Click();
    void HideEquation1Click();
    void Delete1Click();          // box 1001
    // Sets the popup's items for the graph's formula and opens it there.
    void open_formula_popup(int graph_index, int x, int y);

    // A new equation through the entry window; its label box is placed
    // and the formula accepted.
    void Cartesian1Click();
    // Turns new_formula into a graph, an assignment or a step of a pair.
    void return_formula();
    void second_parametric();
    void finish_parametric();
    // Re-edits a graph's formula until its kind is the same again or it is
    // emptied (which deletes its graphs).
    void edit_formula(Tformula& formula, tpointset& graph);

    // Label box placement: 60 + 30 for every graph owning its formula from
    // the top, at most 80 above the bottom; its right edge 5 pixels inside
    // the window's outer width.
    void place_label_box(Tformula& formula);
    // The formula laid out with its box's top-left corner at (left, top).
    void move_label_box(Tformula& formula, std::int32_t left, std::int32_t top);
    std::unique_ptr<Tformula> create_entry_formula();
    void show_entry_window(Tformula& formula, Tentry_purpose purpose);
    tpointset& adopt_new_formula(tpointset& graph);
    // Frees every graph that holds the formula, but keep, each with its lines
    // and the other graph of its pair.
    void delete_graphs_of(Tformula& formula, const tpointset* keep);
    void report_dummy_circle();
    void create_formula_commands();

    // ======================================================================
    // Area tool and the green path (tools/area_tool.cpp)
    // ======================================================================

    // Toolbar "Area between curves": the path erased and emptied, tool mode
    // 10 (box 142).
    void SpeedButton5Click();
    // Repaints the rectangle around every pair of consecutive points of the
    // green path and clears green_shown; the points stay.
    void rubout_green();
    // The path with its corners and sides so far: Tclick_sequence.
    // The closed region's centroid and the mean of its path points.
    extended area_centroid_x = 0, area_centroid_y = 0, area_mean_x = 0, area_mean_y = 0;

    // ======================================================================
    // Angle and length tools (tools/angle_length_tools.cpp)
    // ======================================================================

    // The clicks' points and the measured piece: Tclick_sequence.

    // Calls into the tools that own other objects (app/picture_layers.cpp).
    void delete_ps_tangents(tpointset& graph);
    // The set-password dialog: true after its OK, with password set to the
    // protected form of what was typed; false when it was closed otherwise.
    bool ask_new_view_password(std::string& password);
    // Whether the view-password dialog, given the stored password line,
    // grants access in this showing.
    bool confirm_view_password(const std::string& password);

    // ======================================================================
    // Scatter points (scatter/scatter_points.cpp)
    // ======================================================================

    // Drawing state of the scatter layer, reset at every full draw: the line
    // styles' pen-up flag (the next visible point starts a new stroke), the
    // cumulative style's running sum of y (after a draw the sum of all y) and
    // the largest count of the last frequency-bar draw.
    bool scatter_pen_up = true;
    extended cum_max = 0;
    extended bar_max = 0;

    // Number of scatter points (both arrays hold as many).
    std::int32_t scatter_count() const;
    // Point i's marker in pen: a cross or an outlined circle with its centre
    // pixel; nothing when either conversion is off range.
    void draw_scatter_point(std::int32_t i, const platform::Pen& pen, Tpapercanvas& canvas);
    // Erases point i's marker on the window's own canvas (white square).
    void rubout_scatter_point(std::int32_t i);
    // One step of the line graph and of the cumulative line graph.
    void draw_scatter_line(std::int32_t i, const platform::Pen& pen, Tpapercanvas& canvas);
    void draw_scatter_cumyline(std::int32_t i, const platform::Pen& pen, Tpapercanvas& canvas);
    // The frequency bars: counts the points into bins and draws every bin.
    void draw_frequency_bars(Tpapercanvas& canvas);

    // Fit Screen to Points: the user ranges from the points, then a repaint.
    void ScatterScaleButtonClick();
    // Exchanges every point's x and y, then a repaint.
    void Flipxandy1Click();
    // The display styles 0 ... 3: the style, its button down, a repaint.
    void ScatterGraph1Click();
    void FrequencyBars1Click();
    void LineGraph1Click();
    void CumulativeLineGraph1Click();
    void set_scatter_style(std::int32_t style);
    // The scatter tools, modes 12, 13 and 14, each with its button down.
    void enterscatterClick();
    void deletescatterClick();
    void movescatterClick();
    // Shows the scatter window (toolbar button and menu item).
    void SpeedButton41Click();
    void Loadfromclipboard1Click();
    // Scatter menu "Clear", "Open ...", "Save as ..." and "Save": as the
    // scatter window's buttons of those names.
    void ScatterClear1Click();
    void ScatterOpen1Click();
    void ScatterSaveas1Click();
    void ScatterSave1Click();
    void create_scatter_commands();

    // ======================================================================
    // Fitting a graph to the points (scatter/fitting.cpp)
    // ======================================================================

    // One entry a variable, in collection order: 1 for a free variable of
    // the last fit (used by the selected graph's formula, a plain dummy
    // variable, no assignment's target), else 0.
    std::unique_ptr<Tintdata> fit_mask;
    // The minimiser of the last fit; its x holds the free variables' values.
    std::unique_ptr<Trmsopt, Trmsopt_deleter> optimiser;

    // The mean squared deviation of the scatter points from the graph's
    // formula: by y for y = f(x), by x for every other kind; 0 with no graph
    // or no points. A failed evaluation gives 1e1000 with error 1 and is
    // left in the graph's compile_error.
    extended calc_ms_dev(tpointset* graph, int& error);
    // Status panel 2: "r.m.s. dev = " and the root of the deviation (or
    // "error"); empty with no points. The selected graph's when none is given.
    void show_sum_R_squared(tpointset* graph);
    void show_sum_R_squared();
    // Optimize: the free variables of the selected graph moved to where its
    // deviation is least (boxes 196, 193, 155; 820 from the minimiser), every
    // graph that uses them recalculated. Toolbar and Scatter menu.
    void powellClick();
    void Powellsconjugategradientmethod1Click();
    void SpeedButton43Click();

    // ======================================================================
    // Document file (files/document_file.cpp)
    // ======================================================================

    // Writes the whole document file: its 27 sections in order.
    void saveb(TextWriter& file) const;
    // Read a document file (loadb) or an older one (load) to the end of the
    // file into a fresh document, checked whole; it replaces the current
    // document only then. Any failure throws and leaves the document, the
    // settings, the name and the caption as they were.
    void loadb(TextReader& file);
    void load(TextReader& file);
    // The index of the graph that owns graph i's formula: the last other
    // graph that owns its formula and holds the same formula; -1 for none.
    std::int32_t find_same_formula(std::int32_t i) const;

    // ======================================================================
    // Document commands, slide pages and frame pictures
    // (files/document_commands.cpp, files/slides.cpp)
    // ======================================================================

    // File > Open (box 151): a failed read keeps the document as it was.
    void Open1Click();
    // File > Save (box 152); without a name the save dialog of Everything2Click.
    void Save1Click();
    void Everything2Click();          // box 148
    void Saveas1Click();              // box 153
    // A name whose extension (trailing blanks removed) is ".tl1" gets ".tl2".
    static void make_full_file_name(QString& name);
    // page_number: the first page whose page file does not exist.
    void reset_next_index_file();
    // Slide steps (box 152): the page saved, the next or previous one read.
    void forward_btnClick();
    void backward_btnClick();
    void slide_step(int delta);
    // Frame picture (box 352) dir<page>/frame<counter>.jpg; the counter is
    // frameBtn's caption.
    void frameBtnClick();
    void ReZerocaption1Click();
    void SetKurvextoRodeza1Click();
    void create_document_commands();

    // ======================================================================
    // Coordinate, area, length and angle labels (tools/label_commands.cpp)
    // ======================================================================

    // The label whose popup menu was opened last (its collection index).
    std::int32_t popup_coord = -1, popup_area = -1, popup_angle = -1;
    QMenu *PopupMenu1 = nullptr, *PopupMenu2 = nullptr, *PopupMenu3 = nullptr, *PopupMenu4 = nullptr;
    QAction *Deletecoords1 = nullptr, *Deleteallcoords1 = nullptr, *Polar2 = nullptr, *Cartesian2 = nullptr,
            *Displayoptions1 = nullptr;
    QAction *Deletearea1 = nullptr, *Deleteallareas1 = nullptr, *Displayoptions2 = nullptr;
    QAction *deleteangle1 = nullptr, *deleteallangles1 = nullptr, *radians1 = nullptr, *degrees1 = nullptr,
            *Displayoptions3 = nullptr;
    QAction *Deletelength1 = nullptr, *Deletealllengths1 = nullptr, *Displayoptions4 = nullptr;

    // Opens the popup menu of the label of box_kind kind (coordinate, area or
    // angle) at collection index, at client pixel (x, y): records the label
    // in popup_coord, popup_area or popup_angle and ticks Polar or Cartesian,
    // Degrees or Radians by the label's display.
    void open_label_popup(int kind, int index, int x, int y);
    // Each erases a shown green path first; guarded (boxes 140 ... 166)
    // except radians1Click and degrees1Click.
    void Deletecoords1Click();
    void Deleteallcoords1Click();
    void Polar2Click();
    void Cartesian2Click();
    void Deletearea1Click();
    void Deleteallareas1Click();
    void deleteangle1Click();
    void deleteallangles1Click();
    void radians1Click();
    void degrees1Click();
    void Deletelength1Click();
    void Deletealllengths1Click();
    // The label popups' "Display options...": the display options dialog,
    // then a full recalculation when it changed settings, else a repaint.
    void Displaytextoptions();
    // The tool buttons "Angle between two lines" (mode 4, box 161) and
    // "Length of line" (mode 24, box 164); select mode after a failure.
    void SpeedButton18Click();
    void SpeedButton19Click();
    void create_label_commands();
    // The tool button "Text box": the text-box editor for a new box (box
    // 167, then select mode, when it cannot be set up).
    void SpeedButton20Click();

    // ======================================================================
    // Controls: menu bar, tool bar, status bar (app/main_window_controls.cpp)
    // ======================================================================

    // Status bar: panel 0 a fixed caption, 1 world coordinates or the kind of
    // box under the pointer, 2 pixel coordinates or a tool's text.
    void set_status_text(int panel, const QString& text);
    QString status_text(int panel) const;

    QMenuBar* MainMenu1 = nullptr;
    QMenu *File1 = nullptr, *Formula1Menu = nullptr, *Axes1 = nullptr, *Options1 = nullptr, *Refresh1 = nullptr,
          *Scatter1 = nullptr, *Chalkboard1 = nullptr, *Frames1 = nullptr, *Help1Menu = nullptr;
    QAction *Open1 = nullptr, *Save1 = nullptr, *Saveas1 = nullptr, *Saveasbmp1 = nullptr, *Saveasjpg1 = nullptr,
            *Print1 = nullptr, *PrinterSetup1 = nullptr, *Clear1 = nullptr, *Exit2 = nullptr;
    QAction* SaveasSVG1 = nullptr; // has no action
    QAction* Formula1 = nullptr;
    QAction *Changescale1 = nullptr, *Zoomin1 = nullptr, *Zoomout1 = nullptr, *hw11 = nullptr,
            *Plainpaper1 = nullptr, *Dottedpaper1 = nullptr, *Squaredpaper1 = nullptr;
    QAction *EnvirementVariables1 = nullptr, *Tangentslinestyle1 = nullptr, *Keepoldgraphs1 = nullptr,
            *KeepTangents1 = nullptr, *Movetextboxeswithdrag1 = nullptr, *Showmemopad1 = nullptr;
    QAction *Refresh2 = nullptr, *Recalc1 = nullptr, *Clean1 = nullptr;
    QAction *EnterPoints1 = nullptr, *DeletePoints1 = nullptr, *MovePoints1 = nullptr,
            *Powellsconjugategradientmethod1 = nullptr, *FitScreentoPoints1 = nullptr, *Flipxandy1 = nullptr,
            *ScatterGraph1 = nullptr, *FrequencyBars1 = nullptr, *LineGraph1 = nullptr,
            *CumulativeyLineGraph1 = nullptr, *ScatterClear1 = nullptr, *ScatterOpen1 = nullptr,
            *ScatterSaveas1 = nullptr, *ScatterSave1 = nullptr, *Loadfromclipboard1 = nullptr;
    QAction *Wipelast1 = nullptr, *Wipeall1 = nullptr;
    QAction *ReZerocaption1 = nullptr, *SetKurvextoRodeza1 = nullptr;
    QAction *Help1 = nullptr, *QuickHelp1 = nullptr, *About1 = nullptr;

    QWidget* ToolPanel = nullptr;         // the tool bar along the top of the client area
    platform::ToolRow* tool_rows[2] = {}; // its two rows; the controls are in their strips
    QButtonGroup* tool_group = nullptr;   // one tool down at a time
    QButtonGroup* paper_group = nullptr;  // all may be up
    QButtonGroup* scatter_style_group = nullptr;
    QToolButton *SpeedButton5 = nullptr, *SpeedButton6 = nullptr, *SpeedButton7 = nullptr,
                *SpeedButton8 = nullptr, *SpeedButton9 = nullptr, *SpeedButton10 = nullptr,
                *SpeedButton11 = nullptr, *SpeedButton12 = nullptr, *SpeedButton14 = nullptr,
                *SpeedButton15 = nullptr, *SpeedButton16 = nullptr, *SpeedButton17 = nullptr,
                *SpeedButton18 = nullptr, *SpeedButton19 = nullptr, *SpeedButton20 = nullptr,
                *SpeedButton23 = nullptr, *SpeedButton24 = nullptr, *SpeedButton25 = nullptr,
                *SpeedButton26 = nullptr, *SpeedButton27 = nullptr, *SpeedButton28 = nullptr,
                *SpeedButton31 = nullptr, *SpeedButton33 = nullptr, *SpeedButton34 = nullptr,
                *SpeedButton35 = nullptr, *SpeedButton36 = nullptr, *SpeedButton37 = nullptr,
                *SpeedButton38 = nullptr, *SpeedButton39 = nullptr, *SpeedButton40 = nullptr,
                *SpeedButton41 = nullptr, *SpeedButton43 = nullptr;
    QToolButton *x0y0btn = nullptr, *Dragbtn = nullptr, *SVG_write_btn = nullptr, *forward_btn = nullptr,
                *backward_btn = nullptr, *frameBtn = nullptr, *ScatterScaleButton = nullptr,
                *Flip_x_y_btn = nullptr, *Scatter_button = nullptr, *Freq_Button = nullptr,
                *Line_button = nullptr, *CumLine_Button = nullptr;
    // Dummy-variable tools.
    QLabel* Label1 = nullptr;
    QToolButton *addbutton = nullptr, *takebutton = nullptr, *timesButton = nullptr, *dividebutton = nullptr;
    QLineEdit *Edit2 = nullptr, *Edit3 = nullptr;
    // Exact coordinates.
    QToolButton* exactmousebutton = nullptr;
    QLineEdit *Edit4 = nullptr, *Edit5 = nullptr;
    // The "q=" panel on a value box, hidden.
    QWidget* Panel4 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    // Status bar.
    QWidget* StatusBar1 = nullptr;
    QLabel* status_panels[3] = {nullptr, nullptr, nullptr};

    static constexpr int tool_panel_height = 52;
    static constexpr int tool_button_width = 22, tool_button_height = 24;
    static constexpr int status_bar_height = 20;

    void FormResize() override;

signals:
    // The window accepted closing: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void create_controls();
    void place_controls();
    // A tool bar button in a row's strip with its hint and picture (none when null).
    QToolButton* make_tool_button(QWidget* row, const char* name, const char* hint, const char* picture);
    bool shown_once_ = false;
    bool installed_idle_ = false;
};

// The one main window; nullptr until the windows are created.
extern TForm2* Form2;
