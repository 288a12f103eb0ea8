// The solve, tangent and normal tools' presses, and the Solve button.
#include "app/main_window.h"
#include "app/pointset.h"
#include "mathlib/error_unit.h"
#include "tools/label_boxes.h"
#include "tools/tangent.h"

#include <QToolButton>

namespace {

constexpr int solve_first_mode = 6;
constexpr int solve_second_mode = 21;

} // namespace

// The dispatch has picked the nearest graph and line of the press point.
bool TForm2::meet_clicked_lines(extended& x, extended& y, std::int32_t& end1, std::int32_t& end2)
{
    bool ok = false;
    double_find_solution(x, y, end1, end2, click_line1, click_line2, click_seg1, click_seg2, ok);
    if (!ok)
        reset_arrow();
    return ok;
}

void TForm2::solve_press(int, int)
{
    std::int32_t ref = -1, seg = 0;
    // Neither a graph nor a line to take: the press is ignored.
    if (!nearest_object(ref, seg))
        return;
    if (tool_mode == solve_first_mode) {
        click_line1 = ref;
        click_seg1 = seg;
        set_cursor(solve_second_mode);
        return;
    }
    click_line2 = ref;
    click_seg2 = seg;
    extended x = 0, y = 0;
    std::int32_t end1 = 0, end2 = 0;
    if (!meet_clicked_lines(x, y, end1, end2))
        return;
    Tbox_coord& label = Tbox_coord::Create(coords, x, y, *this, next_tag);
    label.draw(*screen_canvas);
    set_cursor(solve_first_mode);
}

void TForm2::tangent_or_normal_click(bool normal)
{
    if (near_graph < 0 || near_graph >= pointsets.count())
        return;
    place_tangent(pointsets[near_graph], near_segment, near_fraction, normal);
}

void TForm2::tangent_click(int, int) { tangent_or_normal_click(false); }

void TForm2::normal_click(int, int) { tangent_or_normal_click(true); }

void TForm2::SpeedButton12Click()
{
    guarded(
        137, "-", "Error occured setting up solve routine",
        [this] {
            if (green_shown)
                rubout_green();
            set_cursor(solve_first_mode);
            delete_empty_wires();
            delete_duplicate_wires();
        },
        [this] { reset_arrow(); });
}
