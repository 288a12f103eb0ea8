// The chalk panel on the tool bar: colours, width, the wipe commands, the
// grouping toggles, the stencils and the chalk editing tools.
#include "shapes/chalk_panel.h"

#include "app/main_window.h"
#include "mathlib/error_unit.h"
#include "mathlib/maths95.h"
#include "plotwindow/papercanvas.h"
#include "platform/tool_row.h"
#include "resources/button_pictures.h"
#include "shapes/chalk.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include <cmath>

namespace {

// Trunc(v + 0.5) of the stencils' computed points.
int rounded_pixel(extended v) { return static_cast<int>(std::trunc(v + 0.5L)); }

// Builds one stroke from (100, 100): down to (100, 140), out to (80, 160) and back, out to (120,
// 160) and back, up to (100, 120), out to (80, 120) and (120, 120), back to (100, 120), then up to
// (100, 100). The stroke retraces its own lines, so every branch comes from a single polyline.
std::vector<QPoint> person()
{
    std::vector<QPoint> body = {{100, 100}, {100, 140}, {80, 160},  {100, 140}, {120, 160}, {100, 140},
                                {100, 120}, {80, 120},  {120, 120}, {100, 120}, {100, 100}};
    const extended two_pi = 2 * extended_pi;
    // Ten points on a circle of radius 15 about (100, 85), rounded by rounded_pixel. For i = 1 the
    // angle is 36°, giving (108.8, 97.1), which rounds to (109, 97). For i = 10 the angle is 2π,
    // giving (100, 100), where the body ended, so the circle closes there.
    for (int i = 1; i <= 10; ++i) {
        const extended angle = two_pi * i / 10;
        body.emplace_back(rounded_pixel(15 * std::sin(angle) + 100), rounded_pixel(15 * std::cos(angle) + 85));
    }
    return body;
}

// Line i (1 ... 5) of the document's text: a wave of 26 points.
std::vector<QPoint> text_line(int i)
{
    std::vector<QPoint> wave = {{110, 20 * i + 90}};
    for (int j = 0; j <= 25; ++j)
        wave.emplace_back(110 + 2 * j, static_cast<int>(std::trunc(2 * std::sin(static_cast<extended>(j)) +
                                                                   20 * i + 90.5L)));
    return wave;
}

} // namespace

// Each case lists the pieces in drawing order: the first point of a piece is where its mark
// starts, and the rest are joined to it. Item 9 is a single piece with no points, so
// ComboBox1Change starts a mark at (100, 100) and draws nothing further. The default case gives
// ComboBox1Change nothing to draw.
std::vector<std::vector<QPoint>> chalk_stencil(int item)
{
    switch (item) {
    case 0:
        return {person()};
    case 1:
        return {{{100, 100}, {170, 100}, {170, 200}, {100, 200}, {100, 100}},
                text_line(1),
                text_line(2),
                text_line(3),
                text_line(4),
                text_line(5)};
    case 2:
        return {{{100, 100}, {180, 100}, {190, 110}, {190, 190}, {90, 190}, {90, 110}, {100, 100}},
                {{120, 190}, {120, 160}, {138, 160}, {138, 190}},
                {{157, 125}, {175, 125}, {175, 143}, {157, 143}, {157, 125}},
                {{105, 125}, {123, 125}, {123, 143}, {105, 143}, {105, 125}}};
    case 3:
        return {{{100, 100}, {120, 120}, {120, 100}, {140, 120}, {140, 100}, {160, 120}, {160, 100}, {180, 120},
                 {180, 100}, {200, 120}, {200, 170}, {100, 170}, {100, 100}}};
    case 4:
        return {{{100, 100}, {112, 90}, {121, 80}, {127, 70}},
                {{100, 100}, {112, 110}, {121, 120}, {127, 130}},
                {{121, 80}, {125, 93}, {125, 107}, {121, 120}},
                {{125, 93}, {123, 97}, {123, 103}, {125, 107}}};
    case 5:
        return {{{100, 100}, {180, 100}, {200, 110}, {180, 120}, {100, 120}, {100, 100}}, {{190, 105}, {190, 115}}};
    case 6:
        return {{{100, 100}, {200, 100}, {180, 80}, {200, 100}, {180, 120}}};
    case 7:
        return {{{100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}}};
    case 8:
        return {{{100, 100}, {200, 100}, {200, 170}, {100, 170}, {100, 100}},
                {{147, 117}, {140, 110}, {120, 110}, {113, 117}, {113, 127}, {120, 134}, {120, 154}, {113, 161},
                 {147, 161}},
                {{115, 140}, {130, 140}},
                {{115, 147}, {130, 147}}};
    case 9:
        return {{{100, 100}}};
    default:
        return {};
    }
}

void group_chalks(TForm2& form, bool join, bool inside)
{
    Tcollection<Tchalk>& marks = form.chalks;
    const int n = marks.count();
    // Group numbers start out as the indexes. Joins keep the smaller number, so every group ends
    // up numbered by its lowest index.
    for (int i = 0; i < n; ++i)
        marks[i].group = i;
    // The counters are reset even without join, so they never show an earlier run's figures.
    form.chalk_group_passes = 0;
    form.chalk_pair_tests = 0;
    if (!join)
        return;

    // The view does not change while grouping: pixels and extents are
    // computed once.
    std::vector<Tchalk_pixels> pixels;
    // Only one of the two inputs is computed. pixels stays empty on the inside path, and test
    // reads it only when inside is false.
    if (inside) {
        for (int i = 0; i < n; ++i)
            marks[i].find_extent();
    } else {
        pixels.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            pixels.emplace_back(marks[i]);
    }
    const auto test = [&](int i, int j) {
        if (inside) {
            // A point of j in i's box needs j's box to meet it.
            const Tchalk& a = marks[i];
            const Tchalk& b = marks[j];
            // This is an overlap test on the boxes. If a spans x 0 … 10 and b spans x 12 … 20,
            // then 12 <= 10 fails and inside_chalk is skipped. A mark with no points keeps min
            // 1e10 and max -1e10, so its box never meets another.
            const bool boxes_meet =
                b.min_x <= a.max_x && b.max_x >= a.min_x && b.min_y <= a.max_y && b.max_y >= a.min_y;
            return boxes_meet && form.inside_chalk(a, j);
        }
        int ia = 0, ib = 0;
        if (!chalk_contact(pixels[i], pixels[j], ia, ib))
            return false;
        // The test runs before the group check, so a contact is drawn in red and counted in every
        // pass, even between marks already in one group.
        show_chalk_contact(form, pixels[i].points[ia], pixels[j].points[ib]);
        return true;
    };

    // A join renumbers only the two marks of the pair, not their group mates, so more passes are
    // needed. Take four marks with contacts 0-3, 1-2 and 2-3. Pass 1 gives groups 0, 1, 0, 0. Pass
    // 2 joins 1 to 2, giving all zeros. Pass 3 joins nothing, so the loop ends after 3 passes and
    // 36 pair tests (n(n − 1) = 12 per pass).
    bool joined = true;
    while (joined) {
        joined = false;
        ++form.chalk_group_passes;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                if (i == j)
                    continue;
                ++form.chalk_pair_tests;
                if (test(i, j) && marks[i].group != marks[j].group) {
                    const std::int32_t group = std::min(marks[i].group, marks[j].group);
                    marks[i].group = group;
                    marks[j].group = group;
                    joined = true;
                }
            }
    }
}

// ---- the panel's commands ----------------------------------------------------------------

void TForm2::black_btnClick() { start_chalk_mode(0x000000); }
// The colour values keep red in the low byte: red is 0x0000FF and blue is 0xFF0000. The same
// values are used for the buttons' pictures.
void TForm2::red_btnClick() { start_chalk_mode(0x0000FF); }
void TForm2::blue_btnClick() { start_chalk_mode(0xFF0000); }
void TForm2::green_btnClick() { start_chalk_mode(0x008000); }
void TForm2::orange_btnClick() { start_chalk_mode(0x0080FF); }
void TForm2::lime_btnClick() { start_chalk_mode(0x00FF00); }

// chalk_move also reads the box, so the width takes effect on the next movement even without this
// signal.
void TForm2::SpinEdit1Change() { chalk_pen.width = SpinEdit1->value(); }

void TForm2::Wipelast1Click()
{
    guarded(169, QStringLiteral("-"), QStringLiteral("Error occured wiping chalk"), [this] {
        if (green_shown)
            rubout_green();
        // With no marks, only the green rub-out happens.
        if (chalks.count() > 0) {
            free_chalk(chalks.count() - 1);
            repaint_now();
        }
    });
}

void TForm2::Wipeall1Click()
{
    guarded(170, QStringLiteral("-"), QStringLiteral("Error occured wiping chalk"), [this] {
        if (green_shown)
            rubout_green();
        // Marks are freed from the last index down, so each index is still in range after the
        // marks above it have been freed.
        for (int i = chalks.count() - 1; i >= 0; --i)
            free_chalk(i);
        repaint_now();
    });
}

void TForm2::clear_btnClick() { Clear1->trigger(); }

// Unchecking the toggle passes join = false, which only resets every mark to a group of its own.
void TForm2::connect_chalk_btnClick()
{
    guarded(126, QStringLiteral("Something has gone wrong connecting the chalk marks"),
            QStringLiteral("chalk problem"),
            [this] { group_chalks(*this, connect_chalk_btn->isChecked(), false); });
}

void TForm2::inside_chalk_btnClick()
{
    guarded(126, QStringLiteral("Something has gone wrong connecting the chalk marks"),
            QStringLiteral("chalk problem"), [this] { group_chalks(*this, inside_chalk_btn->isChecked(), true); });
}

void TForm2::ComboBox1Change()
{
    // The list starts with no item chosen (index −1), which gives an empty stencil and a return
    // here.
    const std::vector<std::vector<QPoint>> pieces = chalk_stencil(ComboBox1->currentIndex());
    if (pieces.empty())
        return;
    if (green_shown)
        rubout_green();
    screen_canvas->set_pen(chalk_pen.colour, chalk_pen.mode, chalk_pen.style, chalk_pen.width);
    // The first piece always starts at (100, 100), as chalk_stencil guarantees. Every later piece
    // begins its own mark but takes this group number, so the whole stencil becomes one group.
    const std::int32_t group = begin_chalk_mark(100, 100).group;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const std::vector<QPoint>& piece = pieces[k];
        if (k > 0)
            begin_chalk_mark(piece[0].x(), piece[0].y()).group = group;
        // Points start at index 1, because index 0 is the piece's start, already used by
        // begin_chalk_mark.
        for (std::size_t i = 1; i < piece.size(); ++i)
            auto_chalk(piece[i].x(), piece[i].y());
    }
}

// ---- the controls --------------------------------------------------------------------------

void TForm2::create_chalk_panel()
{
    // The first row after the help button: colours, width, wipes, toggles
    // and stencils; the editing tools end the second row.
    constexpr int height = tool_button_height;
    QWidget* row = tool_rows[0]->strip();
    // The panel begins 5 pixels past SpeedButton35. The button lambda then lays each control out
    // from left to right by advancing left.
    int left = SpeedButton35->geometry().right() + 5;
    const auto button = [&](QToolButton*& b, const char* name, const char* hint, const char* picture, bool tool,
                            int width = tool_button_width) {
        b = make_tool_button(row, name, hint, picture);
        b->setAutoRaise(true);
        b->setGeometry(left, 0, width, height);
        // Only tool buttons join tool_group and become checkable. Command buttons stay plain.
        if (tool) {
            b->setCheckable(true);
            tool_group->addButton(b);
        }
        left += width;
    };
    // Each entry pairs a member pointer with its click handler, so one loop can create, colour and
    // connect all six colour buttons.
    struct Colour_button {
        QToolButton* TForm2::*member;
        const char* name;
        platform::Colour colour;
        void (TForm2::*click)();
    };
    const Colour_button colours[] = {
        {&TForm2::black_btn, "black_btn", 0x000000, &TForm2::black_btnClick},
        {&TForm2::red_btn, "red_btn", 0x0000FF, &TForm2::red_btnClick},
        {&TForm2::blue_btn, "blue_btn", 0xFF0000, &TForm2::blue_btnClick},
        {&TForm2::green_btn, "green_btn", 0x008000, &TForm2::green_btnClick},
        {&TForm2::orange_btn, "orange_btn", 0x0080FF, &TForm2::orange_btnClick},
        {&TForm2::lime_btn, "lime_btn", 0x00FF00, &TForm2::lime_btnClick},
    };
    for (const Colour_button& c : colours) {
        QToolButton*& b = this->*c.member;
        button(b, c.name, "Chalk board", nullptr, true, 20);
        b->setIcon(resources::chalk_picture(QColor::fromRgb(platform::to_rgb(c.colour))));
        b->setIconSize(QSize(16, 16));
        // The handler's member pointer is captured by value, because c goes out of scope once the
        // loop ends.
        connect(b, &QToolButton::clicked, this, [this, click = c.click] { (this->*click)(); });
    }

    SpinEdit1 = new QSpinBox(row);
    SpinEdit1->setObjectName("SpinEdit1");
    SpinEdit1->setToolTip("Chalk Width");
    // Widths run from 1 to 10 and start at 3. The box is 36 pixels wide and sits 1 pixel in, and
    // advancing 38 leaves a pixel on each side.
    SpinEdit1->setRange(1, 10);
    SpinEdit1->setValue(3);
    SpinEdit1->setGeometry(left + 1, 0, 36, height);
    left += 38;
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { SpinEdit1Change(); });

    button(wipe_last_btn, "wipe_last_btn", "Delete last chalk mark", "wipe_last", false);
    button(wipe_all_btn, "wipe_all_btn", "Delete all chalk marks", "wipe_all", false);
    button(clear_btn, "clear_btn", "Clear everything", "clear_all", false);

    // Two toggles of their own.
    left += 2;
    button(connect_chalk_btn, "connect_chalk_btn", "Connect chalk", "connect_chalk", false);
    button(inside_chalk_btn, "inside_chalk_btn", "Join chalk marks inside one another", "inside_chalk", false);
    // The two toggles stay outside tool_group, so checking one leaves the chosen tool alone. The
    // click handlers read their checked state.
    connect_chalk_btn->setCheckable(true);
    inside_chalk_btn->setCheckable(true);

    ComboBox1 = new QComboBox(row);
    ComboBox1->setObjectName("ComboBox1");
    for (const char* name : chalk_stencil_names)
        ComboBox1->addItem(name);
    ComboBox1->setMaxVisibleItems(20);
    // No item is shown as chosen. Because the list is connected through activated, choosing any
    // item, even the same one again, draws its stencil.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setGeometry(left + 2, 0, 82, height);

    // The chalk editing tools.
    row = tool_rows[1]->strip();
    // The editing tools begin 3 pixels past Edit5 on the second row.
    left = Edit5->geometry().right() + 3;
    button(delete_chalk_btn, "delete_chalk_btn", "Delete chalk", "delete_chalk", true);
    button(move_chalk_btn, "move_chalk_btn", "Move chalk", "move_chalk", true);
    button(copy_chalk_btn, "copy_chalk_btn", "Copy chalk", "copy_chalk", true);
    button(rotate_chalk_btn, "rotate_chalk_btn", "Rotate chalk", "rotate_chalk", true);
    button(SpeedButton1, "SpeedButton1", "Expand chalk", "grow_chalk", true);
    button(SpeedButton2, "SpeedButton2", "Contract Chalk", "shrink_chalk", true);
    connect(delete_chalk_btn, &QToolButton::clicked, this, [this] { delete_chalk_btnClick(); });
    connect(move_chalk_btn, &QToolButton::clicked, this, [this] { move_chalk_btnClick(); });
    connect(copy_chalk_btn, &QToolButton::clicked, this, [this] { copy_chalk_btnClick(); });
    connect(rotate_chalk_btn, &QToolButton::clicked, this, [this] { rotate_chalk_btnClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });

    connect(wipe_last_btn, &QToolButton::clicked, this, [this] { wipe_last_btnClick(); });
    connect(wipe_all_btn, &QToolButton::clicked, this, [this] { wipe_all_btnClick(); });
    connect(clear_btn, &QToolButton::clicked, this, [this] { clear_btnClick(); });
    // The menu's wipe actions reach Wipelast1Click and Wipeall1Click directly. The buttons go
    // through handlers of their own.
    connect(Wipelast1, &QAction::triggered, this, [this] { Wipelast1Click(); });
    connect(Wipeall1, &QAction::triggered, this, [this] { Wipeall1Click(); });

    connect(connect_chalk_btn, &QToolButton::clicked, this, [this] { connect_chalk_btnClick(); });
    connect(inside_chalk_btn, &QToolButton::clicked, this, [this] { inside_chalk_btnClick(); });
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
}
