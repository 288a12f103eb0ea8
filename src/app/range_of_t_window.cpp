/*
 * Edits the t range of the current parametric graph and probes one t value by drawing a small
 * marker at the curve's point on the main window's screen canvas. current_graph checks the main
 * window's param_pointset against the document's pointset list afresh on every use, and the
 * controls follow it through update_controls. After the first show, an event filter on the main
 * window's tool-bar button reruns update_controls whenever that button's enabled state changes.
 * Typing or spinning sets t and calls draw_t, which erases the old marker by repainting its box.
 * OK writes the edited range into the graph, hands it to the main window's update_pointset and
 * hides the window.
 */
#include "app/range_of_t_window.h"

#include "app/main_window.h"
#include "app/pointset.h"
#include "app/startup.h"
#include "formula/formula.h"
#include "formula/variables.h"
#include "mathlib/error_unit.h"
#include "mathlib/number_format.h"
#include "platform/canvas.h"
#include "plotwindow/papercanvas.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

#include <utility>

TParam_form::TParam_form(QWidget* parent) : QWidget(parent)
{
    setObjectName("Param_form");
    setWindowTitle("Range of t");
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);

    // Captions sit 2 pixels below their row, so their text lines up with the 24-pixel-high edits
    // beside them.
    const auto caption = [this](const char* text, int top) {
        auto* label = new QLabel(text, this);
        label->setGeometry(8, top + 2, 60, 20);
    };
    const auto edit = [this](QLineEdit*& e, const char* name, const char* text, int top) {
        e = new QLineEdit(text, this);
        e->setObjectName(name);
        e->setGeometry(70, top, 100, 24);
    };
    const auto button = [this](QPushButton*& b, const char* name, const char* text, QRect at) {
        b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setGeometry(at);
    };
    caption("Minimum", 8);
    edit(Edit1, "Edit1", "-10", 8);
    button(Button1, "Button1", "Set", QRect(178, 8, 60, 24));
    caption("Maximum", 38);
    edit(Edit2, "Edit2", "10", 38);
    button(Button2, "Button2", "Set", QRect(178, 38, 60, 24));
    caption("t =", 68);
    edit(Edit3, "Edit3", "0", 68);
    // The two 12-pixel arrow buttons stacked together fill the 24-pixel height of the t row.
    SpinButton1Up = new QToolButton(this);
    SpinButton1Up->setObjectName("SpinButton1Up");
    SpinButton1Up->setArrowType(Qt::UpArrow);
    SpinButton1Up->setGeometry(178, 68, 20, 12);
    SpinButton1Down = new QToolButton(this);
    SpinButton1Down->setObjectName("SpinButton1Down");
    SpinButton1Down->setArrowType(Qt::DownArrow);
    SpinButton1Down->setGeometry(178, 80, 20, 12);
    button(BitBtn1, "BitBtn1", "OK", QRect(40, 112, 84, 28));
    button(BitBtn2, "BitBtn2", "Cancel", QRect(136, 112, 84, 28));

    // textEdited fires only for typing, not for setText, so the spin handlers' setText does not
    // run Edit3Change again; they call draw_t themselves.
    connect(Edit3, &QLineEdit::textEdited, this, [this] { Edit3Change(); });
    connect(SpinButton1Up, &QToolButton::clicked, this, [this] { SpinButton1UpClick(); });
    connect(SpinButton1Down, &QToolButton::clicked, this, [this] { SpinButton1DownClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    setFixedSize(designed_width, designed_height);
}

void TParam_form::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only shows made by the program run FormShow; a spontaneous show from the window system
    // leaves t and the marker as they were.
    if (!event->spontaneous())
        FormShow();
}

bool TParam_form::eventFilter(QObject* watched, QEvent* event)
{
    // The idle handler enables the tool-bar button exactly while there is a
    // current parametric graph; the window follows it, once more after the
    // change has settled (a tracer enables the button before it names its graph).
    if (watched == watched_button_ && event->type() == QEvent::EnabledChange) {
        update_controls();
        QMetaObject::invokeMethod(this, [this] { update_controls(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

tpointset* TParam_form::current_graph() const
{
    if (!Form2 || !Form2->param_pointset)
        return nullptr;
    tpointset* graph = Form2->param_pointset;
    // The graph counts only while it is still in the document's list and both its own formula (x)
    // and its partner's formula (y) exist, because draw_t dereferences both without checking.
    if (Form2->pointsets.index_of_item(graph) < 0 || !graph->formula || !graph->partner ||
        !graph->partner->formula)
        return nullptr;
    return graph;
}

void TParam_form::update_controls()
{
    const bool on = current_graph() != nullptr;
    // BitBtn2 (Cancel) is not in the list, so the window can still be closed while there is no
    // graph.
    for (QWidget* control : std::initializer_list<QWidget*>{Edit1, Edit2, Edit3, Button1, Button2, SpinButton1Up,
                                                            SpinButton1Down, BitBtn1})
        control->setEnabled(on);
}

void TParam_form::FormShow()
{
    // The filter moves only when the tool-bar button differs from the one watched, so repeated
    // shows do not install it twice; the QPointer is null if the old button is gone, and then
    // nothing is removed.
    if (Form2 && Form2->SpeedButton31 && watched_button_ != Form2->SpeedButton31) {
        if (watched_button_)
            watched_button_->removeEventFilter(this);
        watched_button_ = Form2->SpeedButton31;
        watched_button_->installEventFilter(this);
    }
    update_controls();
    // With both places reset, draw_t repaints no box for a marker from an earlier showing.
    marker_x = no_marker;
    marker_y = no_marker;
    extended value = 0;
    // Text that cannot be read gives t = 0; the edit keeps its text.
    if (!try_edit_to_real(Edit3->text(), value))
        value = 0;
    t = value;
    draw_t();
}

void TParam_form::draw_marker(int px, int py, int colour)
{
    Tpapercanvas& canvas = *Form2->screen_canvas;
    canvas.set_pen(colour, platform::pmCopy, platform::psSolid, 1);
    // The mark is a diagonal rising 7 pixels up and right from the tip plus a 3-pixel triangle at
    // the tip. For a tip at (100, 50) draw_t's erase box covers x 99 to 108 and y 42 to 51,
    // enclosing it with a pixel to spare.
    canvas.moveto(px + 7, py - 7);
    canvas.lineto(px, py);
    canvas.lineto(px, py - 3);
    canvas.lineto(px + 3, py);
    canvas.lineto(px, py);
}

void TParam_form::draw_t()
{
    tpointset* graph = current_graph();
    // Without a graph or a canvas nothing is drawn or erased, and the recorded place is kept.
    if (!graph || !Form2->screen_canvas)
        return;
    TForm2& form = *Form2;
    // The old marker goes by repainting the picture under it, so the curves it
    // lay on come back whole.
    if (marker_x != no_marker || marker_y != no_marker)
        form.refresh_box(marker_x - 1, marker_y - 8, 10, 10);
    // The curve's point with the variables as they were when it was plotted.
    graph->restore_variables();
    Tformula& fx = *graph->formula;
    Tformula& fy = *graph->partner->formula;
    // Both formulas get the same t; the point's x is read back from the graph's formula and its y
    // from the partner's.
    fx.set_variable(variable_index::t, t);
    fy.set_variable(variable_index::t, t);
    int err = 0;
    fx.evaluate(err);
    // On an evaluation error the old marker is already erased but its place is still recorded, so
    // the next draw repaints that box again.
    if (err != 0)
        return;
    fy.evaluate(err);
    if (err != 0)
        return;
    // out is filled by screenx and screeny but not read here.
    int out = 0;
    const int px = form.screenx(fx.variable_value(variable_index::x), out);
    const int py = form.screeny(fy.variable_value(variable_index::y), out);
    marker_x = px;
    marker_y = py;
    draw_marker(px, py, platform::clBlack);
}

void TParam_form::set_t(extended value)
{
    t = value;
    draw_t();
}

void TParam_form::Edit3Change()
{
    if (!current_graph())
        return;
    extended value = 0;
    // Unreadable text, such as a lone "-" while a number is being typed, leaves t and the marker
    // unchanged until the text can be read.
    if (try_edit_to_real(Edit3->text(), value))
        set_t(value);
}

void TParam_form::SpinButton1UpClick()
{
    // Each spin steps t by exactly 1 whatever the range (0.5 becomes 1.5) and writes it back to
    // the edit with spin_digits digits.
    guarded(921, "Error occured updating the value of t", [this] {
        if (!current_graph())
            return;
        t = t + 1;
        Edit3->setText(format_general_qs(t, spin_digits));
        draw_t();
    });
}

void TParam_form::SpinButton1DownClick()
{
    guarded(920, "Error occured updating the value of t", [this] {
        if (!current_graph())
            return;
        t = t - 1;
        Edit3->setText(format_general_qs(t, spin_digits));
        draw_t();
    });
}

void TParam_form::Button1Click()
{
    // Set copies the t edit's text as typed into the minimum edit; the graph is not touched until
    // OK.
    if (current_graph())
        Edit1->setText(Edit3->text());
}

void TParam_form::Button2Click()
{
    if (current_graph())
        Edit2->setText(Edit3->text());
}

void TParam_form::BitBtn1Click()
{
    guarded(924, "Error in minimum or maximum value", [this] {
        tpointset* graph = current_graph();
        if (!graph)
            return;
        // A minimum of 5 and a maximum of -5 are stored, swapped to -5 and 5 with notice 923, and
        // only then checked for overflow and handed on.
        graph->t_min = edit_to_real(Edit1->text());
        graph->t_max = edit_to_real(Edit2->text());
        if (graph->t_min == graph->t_max) {
            information_box(922, "-", "minimum and maximum cannot be the same");
            return;
        }
        if (graph->t_max < graph->t_min) {
            std::swap(graph->t_min, graph->t_max);
            information_box(923, "-", "Minimum > maximum : automatically swapped");
        }
        TForm2::check_T_overflow(graph->t_min, graph->t_max);
        Form2->update_pointset(*graph);
        hide();
    });
}

void TParam_form::BitBtn2Click()
{
    // Cancel only hides; the edits keep their text for the next show.
    hide();
}
