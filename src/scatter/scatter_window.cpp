/*
 * Shows the main window's scatter points as a table, shows their statistics in a panel that can be
 * toggled, and reads and writes point files. The constructor builds a toolbar, a statistics panel
 * and the rule Label14, and binds each button to its handler. The panel's caption pictures are
 * drawn from Run lists by write_symbol and symbol_picture. Activation reaches FormActivate through
 * changeEvent, which recomputes the statistics with scatter_statistics, moves the rule and
 * repaints the table; deactivation sends the points back. Form2 may be null, so the methods that
 * reach it check it first or are called only after such a check.
 */
#include "scatter/scatter_window.h"

#include "app/main_window.h"
#include "mathlib/error_unit.h"
#include "mathlib/errors.h"
#include "mathlib/maths95.h"
#include "mathlib/number_format.h"
#include "platform/bitmap.h"
#include "platform/dialogs.h"
#include "plotwindow/papercanvas.h"
#include "resources/button_pictures.h"
#include "scatter/point_file.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>

namespace {

// Used for both the open and the save dialog through point_dialog, with point_ext as the default
// extension.
const QString point_filter = QStringLiteral("scatter graph points|*.crd");
const QString point_ext = QStringLiteral(".crd");
// Title prefix set after opening; Save as sets the bare name instead.
const QString open_caption_start = QStringLiteral("Scatter points ");
// Shown for statistics that cannot be computed: everything but n and the sums when there are no
// points, and r when safe_divide sets its error.
const QString not_available = QStringLiteral("N/A");

// Messages handed to guarded and information_box along with each handler's box number.
const QString message_activate = QStringLiteral("An error has occured activating scatter window");
const QString message_send = QStringLiteral("An error has occured sending scatter points to main window");
const QString message_save = QStringLiteral("Error occured saving scatter points");
const QString message_load = QStringLiteral("Error occured loading scatter points");
const QString message_display = QStringLiteral("An error has occured changing scatter window display");

// Precision settings passed to format_general_qs: statistics use stats_precision, and table cells
// use table_precision and table_exponent_digits.
constexpr int stats_precision = 6;
constexpr int table_precision = 5;
constexpr int table_exponent_digits = 2;

// Formats one statistic with stats_precision; scatter_statistics uses it for every numeric field.
QString general(extended x)
{
    return format_general_qs(x, stats_precision);
}

platform::FileDialogRequest point_dialog()
{
    platform::FileDialogRequest request;
    request.filter = point_filter; // the home folder stands for "C:\"
    request.default_ext = point_ext;
    return request;
}

// A piece of a symbol: text on the line, lowered (subscript) or raised
// (superscript).
struct Run {
    QString text;
    int level; // -1 subscript, 0 on the line, 1 superscript
};
using Symbol = std::initializer_list<Run>;

// symbol_row is the vertical step between caption lines and between value labels (16, 40, 64 and
// so on in the constructor); symbol_height is the height of each value label.
constexpr int symbol_row = 24;
constexpr int symbol_height = 16;

// Writes the symbol and its "=" from (x, top), or only measures them when
// draw is false; returns the x after the "=".
int write_symbol(platform::Canvas& c, const Symbol& symbol, int x, int top, bool draw)
{
    for (const Run& run : symbol) {
        // Runs on the line use the larger -13 size and raised or lowered runs use -9; the font is
        // set per run because the widths measured below depend on it.
        c.font = platform::Font{"times new roman", run.level == 0 ? -13 : -9, 0, platform::clBlack};
        // Subscripts sit 6 below top and superscripts 2 above, so s with x below and 2 above reads
        // as one symbol.
        const int y = top + (run.level < 0 ? 6 : run.level > 0 ? -2 : 0);
        if (draw)
            c.textout(x, y, run.text);
        x += c.text_width(run.text);
    }
    // Back to the line size, so the = and its measured width match the base text whatever the last
    // run was.
    c.font = platform::Font{"times new roman", -13, 0, platform::clBlack};
    x += 2;
    if (draw)
        c.textout(x, top, QStringLiteral("="));
    // The measuring pass returns the same x as the drawing pass, which symbol_picture relies on to
    // size its bitmap.
    return x + c.text_width(QStringLiteral("="));
}

// The symbols one under the other, each followed by "=", on a white
// picture as wide as the widest of them and a margin.
QPixmap symbol_picture(std::initializer_list<Symbol> symbols)
{
    constexpr int left = 2, margin = 6;
    // Measured on a throwaway 1x1 bitmap, so the widest symbol fixes the picture width before the
    // real bitmap exists.
    int width = 0;
    {
        platform::Bitmap scratch(1, 1);
        for (const Symbol& symbol : symbols)
            width = std::max(width, write_symbol(scratch.canvas(), symbol, left, 0, false));
    }
    // One symbol_row per symbol; eight symbols make 192 pixels, the height the constructor gives
    // Image1.
    platform::Bitmap bitmap(width + margin, symbol_row * static_cast<int>(symbols.size()));
    platform::Canvas& c = bitmap.canvas();
    // Filled white so the whole picture is white under the text.
    c.brush = platform::Brush{platform::clWhite, platform::bsSolid};
    c.fill_rect(QRect(0, 0, bitmap.width(), bitmap.height()));
    int top = 0;
    for (const Symbol& symbol : symbols) {
        write_symbol(c, symbol, left, top, true);
        top += symbol_row;
    }
    return QPixmap::fromImage(bitmap.image());
}

// The width of the widest text a statistic can take in the font: a sign,
// six digits with the decimal separator and a signed four-digit exponent.
int widest_statistic(const QFontMetrics& metrics)
{
    // Picks the widest digit in this font, so the result bounds every possible value and not just
    // one sample.
    QChar digit = u'0';
    for (char16_t d = u'1'; d <= u'9'; ++d)
        if (metrics.horizontalAdvance(QChar(d)) > metrics.horizontalAdvance(digit))
            digit = QChar(d);
    // Takes whichever decimal separator is wider, since either may appear in formatted numbers.
    const QChar separator = metrics.horizontalAdvance(u',') > metrics.horizontalAdvance(u'.') ? u',' : u'.';
    // Fourteen characters: a sign, a digit, the separator, five digits, E-, and four digits.
    const QString widest = QStringLiteral("-") + digit + separator + QString(5, digit) + QStringLiteral("E-") +
                           QString(4, digit);
    // boundingRect can reach past the advance width when glyphs overhang, so the larger of the two
    // is used.
    return std::max(metrics.horizontalAdvance(widest), metrics.boundingRect(widest).right() + 1);
}

const QString sigma = QStringLiteral("\u03A3");
const QString x_bar = QStringLiteral("x\u0304");
const QString y_bar = QStringLiteral("y\u0304");

} // namespace

// Population statistics, dividing by n, over the first n entries of xs and ys. For xs 1,2,3 and ys
// 2,4,6: the sums are 6 and 12, the means 2 and 4, var_x 2/3, dev_x 0.8165, var_y 8/3, dev_y
// 1.633, cov 4/3, and r = 1.333 / (0.8165 * 1.633) = 1.
Tscatter_stats scatter_statistics(const Trealdata& xs, const Trealdata& ys, std::int32_t n)
{
    Tscatter_stats s;
    s.n = QString::number(n);
    // An n of zero or below gives zero sums and N/A for everything else, so nothing is divided by
    // zero.
    if (n <= 0) {
        s.sum_x = s.sum_xx = s.sum_y = s.sum_yy = QStringLiteral("0");
        s.mean_x = s.var_x = s.dev_x = s.mean_y = s.var_y = s.dev_y = s.cov = s.r = not_available;
        return s;
    }
    extended sx = 0, sxx = 0, sy = 0, syy = 0;
    // These raw sums feed only the sum and sum-of-squares fields; the variances below are not
    // derived from them.
    for (std::int32_t i = 0; i < n; ++i) {
        sx += xs[i];
        sxx += xs[i] * xs[i];
        sy += ys[i];
        syy += ys[i] * ys[i];
    }
    // The means corrected by the mean deviation from them, so that equal
    // values deviate by exactly 0.
    extended mean_x = sx / n, mean_y = sy / n;
    extended off_x = 0, off_y = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        off_x += xs[i] - mean_x;
        off_y += ys[i] - mean_y;
    }
    mean_x += off_x / n;
    mean_y += off_y / n;
    // Deviations from the means, so that data far from 0 keep their digits.
    extended var_x = 0, var_y = 0, sxy = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        const extended dx = xs[i] - mean_x, dy = ys[i] - mean_y;
        var_x += dx * dx;
        var_y += dy * dy;
        sxy += dx * dy;
    }
    // Dividing by n, not n - 1, gives population variance and covariance; a single point gives
    // variances of 0.
    var_x /= n;
    var_y /= n;
    sxy /= n;
    const extended dev_x = std::sqrt(var_x), dev_y = std::sqrt(var_y);
    int err = 0;
    // r is the covariance over the product of the deviations; when every x or every y is equal,
    // that product is 0.
    const extended r = safe_divide(err, sxy, dev_x * dev_y);
    s.sum_x = general(sx);
    s.mean_x = general(mean_x);
    s.sum_xx = general(sxx);
    s.var_x = general(var_x);
    s.dev_x = general(dev_x);
    s.sum_y = general(sy);
    s.mean_y = general(mean_y);
    s.sum_yy = general(syy);
    s.var_y = general(var_y);
    s.dev_y = general(dev_y);
    s.cov = general(sxy);
    // If safe_divide flagged an error, r shows N/A instead of a number.
    s.r = err != 0 ? not_available : general(r);
    return s;
}

TScatter2Form::TScatter2Form(QWidget* parent) : platform::Window(parent)
{
    // Every child widget sits at a fixed pixel position: the toolbar at the top, the statistics
    // panel under it at 24, and the table rule at table_top.
    setObjectName("Scatter2Form");
    setWindowTitle("");
    setWindowFlag(Qt::Tool);
    resize(designed_width, designed_height);

    Panel1 = new QFrame(client());
    Panel1->setObjectName("Panel1");
    Panel1->setAutoFillBackground(true);
    Panel1->setGeometry(0, 0, designed_width, 24);
    int left = 2;
    // Each call places a 24-wide button at left and advances left, so the extra 4 added between
    // calls separates the button groups.
    const auto button = [this, &left](QToolButton*& b, const char* name, const char* picture, const char* hint) {
        b = new QToolButton(Panel1);
        b->setObjectName(name);
        b->setIcon(resources::button_picture(picture));
        b->setIconSize(resources::button_picture_size);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        b->setGeometry(left, 1, 24, 22);
        left += 24;
    };
    button(OpenButton, "OpenButton", "open", "Open point file");
    button(SaveButton, "SaveButton", "save", "Save point file");
    button(SaveasButton, "SaveasButton", "save_as", "Save point file as");
    left += 4;
    button(CutButton, "CutButton", "cut", "Cut");
    button(CopyButton, "CopyButton", "copy", "Copy");
    button(PasteButton, "PasteButton", "paste", "Paste");
    left += 4;
    button(SendButton, "SendButton", "send_points", "Send points to the main window");
    button(ClearButton, "ClearButton", "clear_points", "Clear points");
    button(SpeedButton1, "SpeedButton1", "statistics", "Statistics");
    button(SpeedButton2, "SpeedButton2", "redraw_table", "Redraw the table");

    Panel2 = new QFrame(client());
    Panel2->setObjectName("Panel2");
    Panel2->setAutoFillBackground(true);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Image1 = new QLabel(Panel2);
    Image1->setObjectName("Image1");
    // Left column captions, one per row, in the order of Label12, Label1 to Label5, Label11 and
    // Label13 below.
    Image1->setPixmap(symbol_picture({
        {{"n", 0}},
        {{sigma + "x", 0}},
        {{x_bar, 0}},
        {{sigma + "x", 0}, {"2", 1}},
        {{"s", 0}, {"x", -1}, {"2", 1}},
        {{"s", 0}, {"x", -1}},
        {{"s", 0}, {"xy", -1}},
        {{"s", 0}, {"xy", -1}, {"/(s", 0}, {"x", -1}, {"s", 0}, {"y", -1}, {")", 0}},
    }));
    Image2 = new QLabel(Panel2);
    Image2->setObjectName("Image2");
    // Right column captions for Label6 to Label10, whose rows start at y 48.
    Image2->setPixmap(symbol_picture({
        {{sigma + "y", 0}},
        {{y_bar, 0}},
        {{sigma + "y", 0}, {"2", 1}},
        {{"s", 0}, {"y", -1}, {"2", 1}},
        {{"s", 0}, {"y", -1}},
    }));
    // Each column of values beside its captions, every place as wide as the
    // widest value and kept apart from the captions to its right.
    constexpr int column_gap = 8;
    // Example layout: with Image1 120 wide and values 80 wide, the right captions go at 208; with
    // Image2 60 wide, the right values go at 268 and the panel is 356 wide, so the window widens
    // from 341.
    const int value_width = widest_statistic(Panel2->fontMetrics());
    const int left_values = Image1->pixmap().width();
    const int right_captions = left_values + value_width + column_gap;
    const int right_values = right_captions + Image2->pixmap().width();
    // 241 is the narrowest the panel gets when the measured layout is smaller.
    const int panel_width = std::max(241, right_values + value_width + column_gap);
    Panel2->setGeometry(0, 24, panel_width, 209);
    if (panel_width > width())
        resize(panel_width, height());
    // Image1 starts at the first left value row, 16, and Image2 at the first right row, 48, so
    // each caption line faces its label.
    Image1->setGeometry(0, 16, Image1->pixmap().width(), 8 * symbol_row);
    Image2->setGeometry(right_captions, 48, Image2->pixmap().width(), 5 * symbol_row);
    struct Place {
        // Pointer to the member that receives the label, so one loop fills thirteen different
        // fields.
        QLabel* TScatter2Form::*label;
        const char* name;
        bool right;
        int top;
    };
    const Place places[] = {
        {&TScatter2Form::Label12, "Label12", false, 16}, {&TScatter2Form::Label1, "Label1", false, 40},
        {&TScatter2Form::Label2, "Label2", false, 64},   {&TScatter2Form::Label3, "Label3", false, 88},
        {&TScatter2Form::Label4, "Label4", false, 112},  {&TScatter2Form::Label5, "Label5", false, 136},
        {&TScatter2Form::Label11, "Label11", false, 160}, {&TScatter2Form::Label13, "Label13", false, 184},
        {&TScatter2Form::Label6, "Label6", true, 48},    {&TScatter2Form::Label7, "Label7", true, 72},
        {&TScatter2Form::Label8, "Label8", true, 96},    {&TScatter2Form::Label9, "Label9", true, 120},
        {&TScatter2Form::Label10, "Label10", true, 144},
    };
    for (const Place& p : places) {
        auto* label = new QLabel(Panel2);
        label->setObjectName(p.name);
        // Every value label gets the same width, which widest_statistic makes enough for any
        // formatted statistic.
        label->setGeometry(p.right ? right_values : left_values, p.top, value_width, symbol_height);
        this->*p.label = label;
    }
    // Hidden until the Statistics button shows it, so the table is what shows first.
    Panel2->hide();

    // The rule starts at table_top, and show_points moves it below the last row.
    Label14 = new QLabel(QString(40, QChar('_')), client());
    Label14->setObjectName("Label14");
    Label14->setGeometry(0, table_top, designed_width, symbol_height);
    // The statistics panel, when shown, covers the table and its rule.
    Label14->stackUnder(Panel2);

    // Binds each button through a member-function pointer, keeping the list below to one line per
    // button.
    const auto on = [this](QToolButton* b, void (TScatter2Form::*handler)()) {
        connect(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    on(OpenButton, &TScatter2Form::OpenButtonClick);
    on(SaveButton, &TScatter2Form::SaveButtonClick);
    on(SaveasButton, &TScatter2Form::SaveasButtonClick);
    on(CutButton, &TScatter2Form::CutButtonClick);
    on(CopyButton, &TScatter2Form::CopyButtonClick);
    on(PasteButton, &TScatter2Form::PasteButtonClick);
    on(SendButton, &TScatter2Form::SendButtonClick);
    on(ClearButton, &TScatter2Form::ClearButtonClick);
    on(SpeedButton1, &TScatter2Form::SpeedButton1Click);
    on(SpeedButton2, &TScatter2Form::SpeedButton2Click);
}

void TScatter2Form::changeEvent(QEvent* event)
{
    // The base class sees every change first; only activation changes go further.
    platform::Window::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow())
        FormActivate();
    else
        FormDeactivate();
}

// Recomputes from the main window's current arrays on each call.
void TScatter2Form::calc_stats()
{
    if (!Form2)
        return;
    const Tscatter_stats s = scatter_statistics(*Form2->scatter_x, *Form2->scatter_y, Form2->scatter_count());
    // Pairs each label with its field; this order must match the caption order in the two
    // pictures.
    const std::pair<QLabel*, const QString*> texts[] = {
        {Label12, &s.n},     {Label1, &s.sum_x},  {Label2, &s.mean_x},  {Label3, &s.sum_xx}, {Label4, &s.var_x},
        {Label5, &s.dev_x},  {Label6, &s.sum_y},  {Label7, &s.mean_y},  {Label8, &s.sum_yy}, {Label9, &s.var_y},
        {Label10, &s.dev_y}, {Label11, &s.cov},   {Label13, &s.r},
    };
    for (const auto& [label, text] : texts)
        label->setText(*text);
}

void TScatter2Form::paintdata()
{
    // The headings and rows are written after repaint_now, over a fresh painting of the window.
    repaint_now();
    platform::Canvas& c = canvas();
    c.textout(0, 30, QStringLiteral("labels"));
    c.textout(120, 30, QStringLiteral("x coords"));
    c.textout(200, 30, QStringLiteral("y coords"));
    if (!Form2)
        return;
    const std::int32_t n = Form2->scatter_count();
    for (std::int32_t i = 0; i < n; ++i) {
        // Row i sits at table_top + row_height * i, so the third point lands at y 90.
        const int y = row_height * i + table_top;
        c.textout(120, y, format_general_qs((*Form2->scatter_x)[i], table_precision, table_exponent_digits));
        c.textout(200, y, format_general_qs((*Form2->scatter_y)[i], table_precision, table_exponent_digits));
    }
}

void TScatter2Form::show_points()
{
    calc_stats();
    // A null Form2 counts as no points, so the rule goes back to table_top.
    const std::int32_t n = Form2 ? Form2->scatter_count() : 0;
    // With 3 points the rule moves to y 110, just below the row at 90.
    Label14->move(Label14->x(), row_height * n + table_top);
    paintdata();
}

void TScatter2Form::FormActivate()
{
    erase_green();
    guarded(403, message_activate, [this] { show_points(); });
}

void TScatter2Form::send_points()
{
    if (!Form2)
        return;
    // Draws every scatter point onto the main window's screen canvas, then repaints the main
    // window.
    Form2->draw_all_scatter_points(*Form2->screen_canvas);
    Form2->repaint_now();
}

void TScatter2Form::erase_green()
{
    // Erases only when the main window reports the green marking as shown.
    if (Form2 && Form2->green_shown)
        Form2->rubout_green();
}

void TScatter2Form::FormDeactivate()
{
    erase_green();
    send_points();
}

void TScatter2Form::SendButtonClick()
{
    erase_green();
    guarded(405, message_send, [this] { send_points(); });
}

void TScatter2Form::ClearButtonClick()
{
    if (!Form2)
        return;
    erase_green();
    // Both arrays are cleared together so x and y stay paired; the table and statistics change
    // only at the next activation or redraw.
    Form2->scatter_x->clear();
    Form2->scatter_y->clear();
}

void TScatter2Form::SpeedButton1Click()
{
    erase_green();
    guarded(410, message_display, [this] {
        // Hiding redraws the table the panel covered; showing recomputes the statistics first so
        // the labels are current.
        if (!Panel2->isHidden()) {
            Panel2->hide();
            paintdata();
        } else {
            calc_stats();
            Panel2->show();
        }
    });
}

void TScatter2Form::SpeedButton2Click()
{
    erase_green();
    paintdata();
}

void TScatter2Form::CutButtonClick() {}
void TScatter2Form::CopyButtonClick() {}
void TScatter2Form::PasteButtonClick() {}

void TScatter2Form::OpenButtonClick()
{
    if (!Form2)
        return;
    erase_green();
    guarded(409, message_load, [this] {
        // An empty name returns with the points unchanged.
        const QString name = platform::dialogs().open_file(point_dialog());
        if (name.isEmpty())
            return;
        Tpoint_list points;
        try {
            points = read_point_file(name);
        } catch (const EInOutError& e) {
            // The old points stay.
            information_box(409, QString::fromStdString(e.what()), message_load);
            return;
        }
        // Fresh arrays of the document's kind, swapped in whole.
        const auto count = static_cast<std::int32_t>(points.x.size());
        // Each fresh array copies its model's settings, with the capacity raised to the point
        // count when it is smaller: 250 points and a capacity of 100 give 250.
        const auto fresh = [count](const Trealdata& like) {
            return std::make_unique<Trealdata>(like.reserved3, like.reserved4, std::max(like.capacity, count),
                                               like.increment, like.auto_expand);
        };
        std::unique_ptr<Trealdata> xs = fresh(*Form2->scatter_x), ys = fresh(*Form2->scatter_y);
        // A failing add throws out of the lambda before the swap, so the main window keeps its old
        // arrays.
        for (std::size_t i = 0; i < points.x.size(); ++i)
            if (!xs->add(points.x[i]) || !ys->add(points.y[i]))
                throw EInOutError("The scatter arrays cannot take every point");
        // Only now are the main window's arrays replaced, and the old ones are released.
        Form2->scatter_x = std::move(xs);
        Form2->scatter_y = std::move(ys);
        // The title gets the open prefix; file_name keeps the path for Save.
        setWindowTitle(open_caption_start + name);
        file_name = name;
        // The file dialog's closing need not activate the window again.
        show_points();
        send_points();
    });
}

// Callers check Form2 before calling, since it is dereferenced here.
bool TScatter2Form::write_file(const QString& name, int box, const QString& message)
{
    try {
        // Writes the first scatter_count entries of each array.
        write_point_file(name, *Form2->scatter_x, *Form2->scatter_y, Form2->scatter_count());
        return true;
    } catch (const EInOutError& e) {
        // The old file stays whole.
        information_box(box, QString::fromStdString(e.what()), message);
        return false;
    }
}

void TScatter2Form::SaveButtonClick()
{
    if (!Form2)
        return;
    erase_green();
    // With no remembered file, Save behaves as Save as, which asks for a name.
    if (file_name.isEmpty()) {
        SaveasButtonClick();
        return;
    }
    // write_file reports its own file errors; its result goes unused because nothing else changes
    // on success.
    guarded(408, message_save, [this] { write_file(file_name, 408, message_save); });
}

void TScatter2Form::SaveasButtonClick()
{
    if (!Form2)
        return;
    erase_green();
    guarded(407, message_save, [this] {
        // An empty name leaves both the name and the title as they were.
        const QString name = platform::dialogs().save_file(point_dialog());
        if (name.isEmpty())
            return;
        // The name and caption change only once the file is written.
        if (!write_file(name, 407, message_save))
            return;
        file_name = name;
        // The title here is the bare path, without the open prefix.
        setWindowTitle(name);
    });
}
