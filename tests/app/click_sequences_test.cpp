// Replacing the document (Open, the command line, a slide step, File >
// Clear) ends every tool's half-done clicks: the clicks made after it in the
// new document do what they do there after a fresh start.

#include "main_window_fixture.h"

#include "app/pointset.h"
#include "files/document_file.h"
#include "formula/formula.h"
#include "shapes/chalk.h"
#include "shapes/transformation_window.h"
#include "shapes/wire.h"
#include "support/mouse.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using support::mouse_click;
using support::mouse_drag;

// Every field of the click state, in declaration order. A field added to
// Tclick_sequence and not here fails to compile.
auto click_fields(Tclick_sequence& s)
{
    auto& [drag_kind, drag_index, drag_dx, drag_dy, drag_left, drag_top, drag_width, drag_height, band_x, band_y,
           moving_scatter, tool_sequence_objects, click_line1, click_seg1, click_line2, click_seg2, click_line3,
           click_seg3, click_line4, click_seg4, meet_seg1, meet_seg2, meet_seg3, meet_seg4, area_prev_side,
           area_prev_corner_seg, area_prev_click_seg, area_first_line1, area_first_line2, green_x, green_y,
           green_links, green_shown, green_rubout_armed, angle_click1_x,
           angle_click1_y, angle_click2_x, angle_click2_y, length_start_x, length_start_y, length_end_x,
           length_end_y, length_target_seg, de_point_x, de_point_y, de_gradient, dir_x, dir_y, current_wire,
           vertex_x, vertex_y, first_vertex_px, first_vertex_py, first_vertex_x, first_vertex_y, transform_type,
           rotate_centre_x, rotate_centre_y, enlarge_centre_x, enlarge_centre_y, invariant_x1, invariant_y1,
           invariant_x2, invariant_y2, preview_x1, preview_y1, preview_x2, preview_y2, invariant_shown,
           centre_shown, marked_centre_kind, current_chalk, moving_chalk, copying_chalk] = s;
    return std::tie(drag_kind, drag_index, drag_dx, drag_dy, drag_left, drag_top, drag_width, drag_height, band_x,
                    band_y, moving_scatter, tool_sequence_objects, click_line1, click_seg1, click_line2, click_seg2,
                    click_line3, click_seg3, click_line4, click_seg4, meet_seg1, meet_seg2, meet_seg3, meet_seg4,
                    area_prev_side, area_prev_corner_seg, area_prev_click_seg, area_first_line1, area_first_line2,
                    green_x, green_y, green_links, green_shown, green_rubout_armed, angle_click1_x, angle_click1_y, angle_click2_x, angle_click2_y, length_start_x, length_start_y,
                    length_end_x, length_end_y, length_target_seg, de_point_x, de_point_y, de_gradient, dir_x,
                    dir_y, current_wire, vertex_x, vertex_y, first_vertex_px, first_vertex_py, first_vertex_x,
                    first_vertex_y, transform_type, rotate_centre_x, rotate_centre_y, enlarge_centre_x,
                    enlarge_centre_y, invariant_x1, invariant_y1, invariant_x2, invariant_y2, preview_x1,
                    preview_y1, preview_x2, preview_y2, invariant_shown, centre_shown, marked_centre_kind,
                    current_chalk, moving_chalk, copying_chalk);
}

constexpr std::size_t click_field_count = std::tuple_size_v<decltype(click_fields(std::declval<Tclick_sequence&>()))>;

// Field i of s given a value other than its default; pointers name the
// objects given.
void mark_field(Tclick_sequence& s, std::size_t i, Twire* wire, Tchalk* chalk)
{
    std::size_t k = 0;
    std::apply(
        [&](auto&... field) {
            const auto mark = [&](auto& f) {
                if (k++ != i)
                    return;
                using T = std::remove_reference_t<decltype(f)>;
                if constexpr (std::is_same_v<T, bool>)
                    f = !f;
                else if constexpr (std::is_same_v<T, Twire*>)
                    f = wire;
                else if constexpr (std::is_same_v<T, Tchalk*>)
                    f = chalk;
                else if constexpr (std::is_same_v<T, std::vector<const void*>>)
                    f.push_back(wire);
                else if constexpr (requires { f.get(); })
                    f->add(7);  // a point of the boundary path
                else
                    f = f + 7;
            };
            (mark(field), ...);
        },
        click_fields(s));
}

// Documents written to files by a window of their own, and the clicks made
// in them.
class ClickSequences : public support::MainWindowTest {
public:
    using MainWindowTest::form;

    QString pages() const { return home.path() + "/Tallix95_pages"; }
    QString file(const char* name) const { return home.path() + "/" + name; }

    QPoint pixel(extended x, extended y) const
    {
        int out = 0;
        return {form->screenx(x, out), form->screeny(y, out)};
    }

    // Two crossing lines, a current differential equation of the order
    // given, a selected triangle and a chalk mark, placed by shift so that
    // two documents differ everywhere.
    void make_document(const char* name, bool second_order, extended shift)
    {
        form->Clear1Click();
        const std::string s = std::to_string(int(shift));
        new_equation("y=x+" + s);
        new_equation("y=" + s + "-x");
        new_equation(second_order ? "{d2ydx2}=-y" : "{dydx}=x");
        form->de_pointset = &form->pointsets[form->pointsets.count() - 1];
        form->SpeedButton23Click();
        for (const QPoint p : {pixel(-4, -3 + shift / 2), pixel(-2, -3 + shift / 2), pixel(-3, -2 + shift / 2),
                               pixel(-4, -3 + shift / 2)})
            mouse_click(*form, p);
        form->reset_arrow();
        const QPoint at = pixel(3, -3 + shift / 2);
        Tchalk& mark = Tchalk::Create(form->chalks, at.x(), at.y(), form->chalk_pen, *form);
        mark.add_point(3.5L, -3 + shift / 2);
        mark.add_point(3.5L, -2.7L + shift / 2);
        write_document_file(file(name), *form);
    }

    // Every document the cases use, those replaced first made first: the
    // documents clicked in last hold the higher box numbers, as a fresh
    // program reading them would give them.
    void make_documents()
    {
        make_document("a1.tl2", false, 0);
        make_document("a2.tl2", true, 0);
        make_document("b1.tl2", false, 2);
        make_document("b2.tl2", true, 2);
        form->Clear1Click();
    }

    // The program ended and started again, HOME kept.
    void restart_program()
    {
        destroy_windows();
        free_splash_window();
        create_windows();
        form = Form2;
        form->set_client_size(client_width, client_height);
        form->show();
        QCoreApplication::processEvents();
        form->repaint_now();
        idle_until_done();
    }

    void open(const QString& name)
    {
        support::ScriptedDialogs script;
        script.expect_open_file(name);
        form->Open1->trigger();
        script.verify();
    }

    enum class Path { open, command_line, slide_step, clear };
    static constexpr std::pair<Path, const char*> paths[] = {
        {Path::open, "Open"}, {Path::command_line, "command line"}, {Path::slide_step, "slide step"},
        {Path::clear, "Clear"}};

    // The document replaced by name along path (Clear: by an empty one).
    void replace(Path path, const QString& name)
    {
        switch (path) {
        case Path::open:
            open(name);
            break;
        case Path::command_line:
            ASSERT_TRUE(load_command_line_document(*form, name));
            break;
        case Path::slide_step: {
            ASSERT_TRUE(QDir().mkpath(pages()));
            const QString next = TForm2::page_file_name(form->page_number + 1);
            QFile::remove(next);
            ASSERT_TRUE(QFile::copy(name, next));
            form->forward_btn->click();
            break;
        }
        case Path::clear:
            form->Clear1Click();
            break;
        }
        idle_until_done();
    }

    void move_slider(int position)
    {
        Form12->TrackBar1->setValue(position);
        idle_until_done();
    }

    // What the clicks left: the document as Save writes it, the tool and
    // the transformation window's set-up.
    struct Outcome {
        std::string document;
        int tool_mode = 0;
        int transform_type = 0;
        std::vector<bool> mode_buttons;
        bool slider_panel = false;
        bool invariant_shown = false, centre_shown = false;  // the markers
        std::vector<int> boxes;  // information boxes shown
    };

    static void expect_same(const Outcome& a, const Outcome& b)
    {
        EXPECT_EQ(a.tool_mode, b.tool_mode);
        EXPECT_EQ(a.transform_type, b.transform_type);
        EXPECT_EQ(a.mode_buttons, b.mode_buttons);
        EXPECT_EQ(a.slider_panel, b.slider_panel);
        EXPECT_EQ(a.invariant_shown, b.invariant_shown);
        EXPECT_EQ(a.centre_shown, b.centre_shown);
        EXPECT_EQ(a.boxes, b.boxes);
        // The first line that differs, not two whole documents.
        std::istringstream in_a(a.document), in_b(b.document);
        std::string line_a, line_b;
        int line = 1;
        while (std::getline(in_a, line_a) && std::getline(in_b, line_b) && line_a == line_b)
            ++line;
        EXPECT_EQ(a.document == b.document ? "" : "line " + std::to_string(line) + ": " + line_a + " | " + line_b,
                  "");
    }

    Outcome outcome() const
    {
        Outcome o;
        o.document = document_text(*form);
        o.tool_mode = form->tool_mode;
        o.transform_type = form->transform_type;
        for (QToolButton* b : {Form12->SpeedButton1, Form12->SpeedButton2, Form12->SpeedButton3,
                               Form12->SpeedButton4, Form12->SpeedButton5, Form12->SpeedButton6,
                               Form12->SpeedButton7})
            o.mode_buttons.push_back(b->isChecked());
        o.slider_panel = Form12->Panel3->isVisible();
        o.invariant_shown = form->invariant_shown;
        o.centre_shown = form->centre_shown;
        return o;
    }
};

using Work = std::function<void(ClickSequences&)>;

struct ToolCase {
    const char* name;
    const char* first;   // the document of the first clicks
    const char* second;  // the document that replaces it
    Work tool;           // puts the tool down
    Work first_clicks;   // in the first document
    Work second_clicks;  // in the second
    // The tool stays after the document is replaced (starting again at its
    // first click); a transformation's set-up ends with it instead.
    bool tool_stays;
};

TEST_F(ClickSequences, ClicksAfterAReplacedDocumentActAsAfterAFreshStart)
{
    const auto click = [](extended x, extended y) {
        return [x, y](ClickSequences& t) { mouse_click(*t.form, t.pixel(x, y)); };
    };
    const auto clicks = [](std::vector<Work> all) {
        return [all](ClickSequences& t) {
            for (const Work& w : all)
                w(t);
        };
    };
    const auto slider = [](int position) { return [position](ClickSequences& t) { t.move_slider(position); }; };
    const auto drag = [](extended x1, extended y1, extended x2, extended y2) {
        return [x1, y1, x2, y2](ClickSequences& t) { mouse_drag(*t.form, t.pixel(x1, y1), t.pixel(x2, y2)); };
    };
    const auto button = [](std::function<void(TForm2&)> handler) {
        return [handler](ClickSequences& t) { handler(*t.form); };
    };
    const Work initial_conditions = button([](TForm2& f) { f.x0y0btnClick(); });

    // The first document's lines y = x and y = -x, the second's y = x + 2
    // and y = 2 - x; their triangles lie near (-3, -3) and (-3, -2), their
    // chalk marks' points at (3.5, -3) and (3.5, -2).
    const ToolCase cases[] = {
        {"initial conditions, second order then first", "a2.tl2", "b1.tl2", initial_conditions, click(-1, -1),
         click(0.5L, -1.5L), true},
        {"initial conditions, first order then second", "a1.tl2", "b2.tl2", initial_conditions, click(-1, -1),
         clicks({click(0.5L, -1.5L), click(1.5L, -1)}), true},
        {"solve", "a1.tl2", "b1.tl2", button([](TForm2& f) { f.SpeedButton12Click(); }), click(2, 2),
         clicks({click(-3, -1), click(3, -1)}), true},
        // A side and the other line, away from the equation's curve through
        // (2, 2): the first corner, at the origin, in the path.
        {"area", "a1.tl2", "b1.tl2", button([](TForm2& f) { f.SpeedButton5Click(); }),
         clicks({click(3, 3), click(-3, 3)}), clicks({click(-3, -1), click(3, -1), click(0, 3)}), true},
        // Around the triangle of the second document's lines and the x axis,
        // corner by corner back to the first: its area label.
        {"area closed", "a1.tl2", "b1.tl2", button([](TForm2& f) { f.SpeedButton5Click(); }),
         clicks({click(3, 3), click(-3, 3)}),
         clicks({click(-1, 1), click(1, 1), click(1.5L, 0.5L), click(1, 0), click(-1, 0), click(-1.5L, 0.5L),
                 click(-0.5L, 1.5L), click(0.5L, 1.5L)}),
         true},
        {"angle", "a1.tl2", "b1.tl2", button([](TForm2& f) { f.SpeedButton18Click(); }), click(2, 2),
         clicks({click(-3, -1), click(3, -1)}), true},
        {"length", "a1.tl2", "b1.tl2", button([](TForm2& f) { f.SpeedButton19Click(); }), click(2, 2),
         clicks({click(-3, -1), click(3, -1), click(-2, 0), click(2, 0)}), true},
        {"shape entry", "a1.tl2", "b1.tl2", button([](TForm2& f) { f.SpeedButton23Click(); }),
         clicks({click(1, 3), click(2, 3)}), clicks({click(-1, 3), click(0, 2.5L)}), true},
        {"reflect", "a1.tl2", "b1.tl2", button([](TForm2& f) { f.SpeedButton25Click(); }), click(-5, -3.5L),
         clicks({click(-5, 0), click(-1, 0)}), false},
        {"rotate", "a1.tl2", "b1.tl2", button([](TForm2& f) { f.SpeedButton24Click(); }), click(-5, -3.5L),
         clicks({slider(70), click(-1, 0)}), false},
        {"enlarge", "a1.tl2", "b1.tl2", button([](TForm2& f) { f.SpeedButton26Click(); }), click(-5, -3.5L),
         slider(70), false},
        {"stretch", "a1.tl2", "b1.tl2", button([](TForm2& f) { f.SpeedButton27Click(); }), click(-5, -3.5L),
         clicks({click(-1, 0), slider(70)}), false},
        {"shear", "a1.tl2", "b1.tl2", button([](TForm2& f) { f.SpeedButton28Click(); }), click(-5, -3.5L),
         clicks({click(-1, 0), slider(70)}), false},
        // Waiting for the first point: the next document's first click is
        // not a second point after an origin.
        {"shear before its first point", "a1.tl2", "b1.tl2", button([](TForm2& f) { f.SpeedButton28Click(); }),
         clicks({}), clicks({click(-1, 0), slider(70)}), false},
        {"stretch before its first point", "a1.tl2", "b1.tl2", button([](TForm2& f) { f.SpeedButton27Click(); }),
         clicks({}), clicks({click(-1, 0), slider(70)}), false},
        {"reflect before its first point", "a1.tl2", "b1.tl2", button([](TForm2& f) { f.SpeedButton25Click(); }),
         clicks({}), click(-1, 0), false},
        {"chalk move", "a1.tl2", "b1.tl2", button([](TForm2& f) { f.move_chalk_btnClick(); }),
         drag(3.5L, -3, 1, -3), drag(3.5L, -2, 1, 1), true},
        {"chalk copy", "a1.tl2", "b1.tl2", button([](TForm2& f) { f.copy_chalk_btnClick(); }),
         drag(3.5L, -3, 1, -3), drag(3.5L, -2, 1, 1), true},
        {"chalk rotate", "a1.tl2", "b1.tl2", button([](TForm2& f) { f.rotate_chalk_btnClick(); }),
         click(3.5L, -3), click(3.5L, -2), true},
    };
    make_documents();
    // The program started afresh with the first document; with the first
    // clicks or without them (then the tool is put down after the document
    // was replaced, when it stays); the second clicks after the document
    // was replaced along path.
    const auto run = [this](const ToolCase& c, Path path, bool first_clicks) {
        restart_program();
        open(file(c.first));
        support::ScriptedDialogs boxes;
        boxes.allow_information_boxes();
        if (first_clicks) {
            c.tool(*this);
            c.first_clicks(*this);
        }
        replace(path, file(c.second));
        if (!first_clicks && c.tool_stays)
            c.tool(*this);
        c.second_clicks(*this);
        Outcome o = outcome();
        o.boxes = boxes.information_box_numbers();
        return o;
    };
    for (const ToolCase& c : cases) {
        for (const auto& [path, path_name] : paths) {
            SCOPED_TRACE(std::string(c.name) + " after " + path_name);
            const Outcome fresh = run(c, path, false);
            const Outcome carried = run(c, path, true);
            expect_same(carried, fresh);
        }
    }
}

// Every path that replaces the document, and a step onto a new page, resets
// every field of the click state, each one marked alone.
TEST_F(ClickSequences, ReplacingTheDocumentResetsEveryFieldOfTheClickState)
{
    make_documents();
    // A slide step onto a page not written yet ends the sequences too.
    const auto forward_to_new_page = [this] {
        QFile::remove(TForm2::page_file_name(form->page_number + 1));
        form->forward_btn->click();
    };
    for (std::size_t i = 0; i < click_field_count; ++i) {
        for (std::size_t p = 0; p <= std::size(paths); ++p) {
            SCOPED_TRACE("field " + std::to_string(i) + " after " +
                         (p < std::size(paths) ? paths[p].second : "a step onto a new page"));
            open(file("a2.tl2"));
            Tclick_sequence marked;
            mark_field(marked, i, &form->wires[0], &form->chalks[0]);
            ASSERT_FALSE(marked == Tclick_sequence{});
            static_cast<Tclick_sequence&>(*form) = marked;
            if (p < std::size(paths))
                replace(paths[p].first, file("b1.tl2"));
            else
                forward_to_new_page();
            EXPECT_TRUE(static_cast<const Tclick_sequence&>(*form) == Tclick_sequence{});
        }
    }
}

// Every mode button of the transformation window comes up with the document
// it set up a transformation in, along every path.
TEST_F(ClickSequences, EveryModeButtonOfTheTransformationWindowComesUp)
{
    make_documents();
    Form12->show();
    std::vector<QToolButton*> modes;
    for (QToolButton* b : Form12->findChildren<QToolButton*>())
        if (b->isCheckable())
            modes.push_back(b);
    ASSERT_EQ(modes.size(), 7u);
    for (QToolButton* pressed : modes) {
        for (const auto& [path, path_name] : paths) {
            SCOPED_TRACE(pressed->toolTip().toStdString() + " before " + path_name);
            open(file("a1.tl2"));
            pressed->click();
            ASSERT_TRUE(pressed->isChecked());
            replace(path, file("b1.tl2"));
            for (QToolButton* b : modes)
                EXPECT_FALSE(b->isChecked()) << b->toolTip().toStdString();
            EXPECT_FALSE(Form12->Panel3->isVisibleTo(Form12));
            EXPECT_EQ(form->transform_type, 0);
            EXPECT_EQ(form->tool_mode, -2);
        }
    }
}

// The initial-conditions tool starts again for the equation that the new
// document makes current, select mode without one; a transformation's
// set-up ends in select mode with no mode button down.
TEST_F(ClickSequences, TheToolStartsAgainForTheNewDocument)
{
    make_documents();
    struct Case {
        const char* first;
        const char* second;
        Path path;
        int mode;
    } cases[] = {{"a2.tl2", "b1.tl2", Path::open, 7},       {"a1.tl2", "b2.tl2", Path::command_line, 8},
                 {"a2.tl2", "b1.tl2", Path::slide_step, 7}, {"a2.tl2", "b1.tl2", Path::clear, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        open(file(c.first));
        form->x0y0btnClick();
        mouse_click(*form, pixel(-2, 1));
        replace(c.path, file(c.second));
        EXPECT_EQ(form->tool_mode, c.mode);
    }
    open(file("a1.tl2"));
    Form12->show();
    Form12->SpeedButton4->click();
    ASSERT_EQ(form->tool_mode, 19);
    mouse_click(*form, pixel(-5, -4));
    mouse_click(*form, pixel(-1, -4));
    ASSERT_TRUE(Form12->Panel3->isVisibleTo(Form12));
    ASSERT_TRUE(form->invariant_shown);
    open(file("b1.tl2"));
    EXPECT_EQ(form->tool_mode, -2);
    EXPECT_EQ(form->transform_type, 0);
    EXPECT_FALSE(form->invariant_shown);
    EXPECT_FALSE(Form12->SpeedButton4->isChecked());
    EXPECT_FALSE(Form12->Panel3->isVisibleTo(Form12));
    EXPECT_TRUE(Form12->isVisible());
}

} // namespace
