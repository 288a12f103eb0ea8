// The main window's tangents and normals: the status-bar equation of a line,
// drawing or moving the current tangent, deleting tangents, and the Tangent,
// Normal and Keep Tangents commands.
#include "app/main_window.h"
#include "app/pointset.h"
#include "mathlib/error_unit.h"
#include "mathlib/number_format.h"
#include "plotwindow/lines.h"
#include "tools/tangent.h"

#include <QAction>

namespace {

// Values of form.tool_mode. tool_button compares the mode with them, and its second action sets
// select_mode.
constexpr int tangent_mode = 22;
constexpr int normal_mode = 5;
constexpr int select_mode = -2;

QString general4(extended v) { return format_general_qs(v, 4); }

} // namespace

void TForm2::status_ymxc(const Tymxc& line, const QString& prefix)
{
    QString text = prefix;
    // A vertical line shows only its constant. Otherwise no "+" is put before a negative c, whose
    // formatted text carries its own minus: m 2 and c -3 give "y=2x-3".
    if (line.vertical)
        text += "x=" + general4(line.x_const);
    else if (line.c >= 0)
        text += "y=" + general4(line.m) + "x+" + general4(line.c);
    else
        text += "y=" + general4(line.m) + "x" + general4(line.c);
    set_status_text(2, text);
}

Ttangent& TForm2::place_tangent(tpointset& graph, std::int32_t segment, extended fraction, bool normal)
{
    // With a current tangent and Keep Tangents off, that same line is moved. It is erased at its
    // old ends before set_at_point replaces them, since erasing afterwards would wipe the new
    // position and leave the old one on screen.
    if (!keep_tangents && current_tangent) {
        Ttangent& line = *current_tangent;
        line.erase(*screen_canvas);
        line.set_at_point(graph, segment, fraction, normal, tangent_pen);
        line.report();
        line.draw(*screen_canvas);
        repaint_requested = true;
        return line;
    }
    // In every other case a new line is appended and becomes the current tangent, so the next
    // placement moves this one.
    Ttangent& line = Ttangent::CreateAtPoint(tangents, graph, segment, fraction, normal, tangent_pen, *this);
    line.draw(*screen_canvas);
    current_tangent = &line;
    return line;
}

void TForm2::delete_tangents()
{
    // The loop walks down from the end, so freeing item i leaves the lower indices still valid.
    // Items 0 and 1 are never freed, and shape edges (a wire set) are skipped.
    for (int i = tangents.count() - 1; i >= 2; --i) {
        Ttangent& line = tangents[i];
        if (line.wire)
            continue;
        line.erase(*screen_canvas);
        // Freeing the line also clears current_tangent when it is this one.
        tangents.free(i);
        repaint_requested = true;
    }
}

namespace {

void tool_button(TForm2& form, int mode, int number, const char* more_info, const char* message)
{
    guarded(
        number, more_info, message,
        [&] {
            if (form.green_shown)
                form.rubout_green();
            // A second click on the button of the active mode turns it off. The arrow comes back,
            // every free tangent and normal is deleted and no current tangent is left. Any other
            // mode is switched on instead.
            if (form.tool_mode == mode) {
                form.reset_arrow();
                form.delete_tangents();
                form.current_tangent = nullptr;
            } else {
                form.set_cursor(mode);
            }
        },
        [&] { form.tool_mode = select_mode; });
}

} // namespace

void TForm2::SpeedButton6Click()
{
    tool_button(*this, tangent_mode, 132,
                "You may have clicked somewhere on the screen too distant from any graphs.",
                "Error occured in tangent routine");
}

void TForm2::SpeedButton7Click()
{
    tool_button(*this, normal_mode, 133, "You may have clicked somewhere on the screen too far from any graphs.",
                "Error occured in normal routine");
}

void TForm2::KeepTangents1Click()
{
    guarded(134, "-", "A problem has occured updating tangents", [this] {
        if (green_shown)
            rubout_green();
        // Turning Keep Tangents off removes the kept lines, so that later placements move a single
        // current tangent again.
        keep_tangents = !keep_tangents;
        KeepTangents1->setChecked(keep_tangents);
        if (keep_tangents)
            return;
        delete_tangents();
        current_tangent = nullptr;
    });
}
