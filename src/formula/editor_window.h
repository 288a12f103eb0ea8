#pragma once

#include "formula/formula_editor.h"
#include "platform/bitmap.h"
#include "plotwindow/tform1.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QMenuBar;
class QScrollArea;
class QToolButton;
class Tpapercanvas;

// The picture the formula is drawn on: a fixed-size bitmap, of which the
// control shows its own width and height. It starts all in the face colour
// and is drawn on only through its canvas, which reports what it changes.
class Tedit_image : public QWidget {
    Q_OBJECT
public:
    Tedit_image(int width, int height, platform::Colour face, QWidget* parent);
    platform::Bitmap bitmap;
    platform::Canvas& canvas() { return bitmap.canvas(); }

    // The rectangle from (left, top) to (right, bottom), as the canvas's
    // fill_rect takes it, in the face colour. Only the part that anything
    // was drawn on since it was last in the face colour is filled: the
    // picture comes out as a fill of the whole rectangle leaves it.
    void clear(int left, int top, int right, int bottom);
    // Set: every clear fills its whole rectangle (the reference the
    // cheaper clear is checked against).
    bool clear_whole = false;
    // Holds every pixel that may differ from the face colour.
    const QRect& drawn() const { return drawn_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::Colour face_;
    QRect drawn_;
};

// The formula entry window: builds a formula glyph by glyph with buttons and
// keys, shows it typeset as it grows, and on Enter classifies and compiles it.
//
// The main window binds it to a formula and shows it modally:
//     edit_form->setup_form(main, formula, 0, main);
//     edit_form->set_entry_purpose(Tentry_purpose::new_equation);  // or second_parametric, edit
//     platform::show_modal(*edit_form);
//     formula->formula_kind, formula->relation  // 0: nothing was entered
//     edit_form->set_caption(Tedit_form::default_caption);          // after a pair or an edit
// It closes only through Enter (an empty formula, or one that classified and
// compiled without error); Escape and the window manager's close do nothing.
class Tedit_form : public Tform1, public Tformula_editor {
    Q_OBJECT
public:
    // The glyph index of the editing cursor, not the mouse cursor.
    using Tformula_editor::cursor;

    static const QString default_caption;           // "Formula entry window"
    static const QString second_parametric_caption; // "Parametric equation: y="
    static const QString edit_caption;              // "Formula entry window (formula must be of same type as original)"

    explicit Tedit_form(QWidget* parent = nullptr);
    ~Tedit_form() override;

    // Binds the window to the formula: the window becomes its display window,
    // the cursor goes after its last glyph and it is laid out. The colour is
    // not used.
    void setup_form(Tform1* main_window, Tformula* formula, int colour, Tform1* main_form);
    // Which equation is being entered; the second half of a pair and an edit
    // also set their captions.
    void set_entry_purpose(Tentry_purpose purpose);
    void set_caption(const QString& caption);
    QString caption() const { return windowTitle(); }

    // Menu "File" (no mnemonics: Alt with a letter gives a Greek letter).
    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* Open1 = nullptr;   // "Open..."
    QAction* Saveas1 = nullptr; // "Save as..."
    QAction* Save1 = nullptr;   // "Save"

    QScrollArea* ScrollBox1 = nullptr;
    QWidget* scroll_contents = nullptr;
    Tedit_image* Image1 = nullptr;
    QWidget* Shape1 = nullptr;

    // Speed buttons.
    QToolButton *n0, *n1, *n2, *n3, *n4, *n5, *n6, *n7, *n8, *n9, *decimal;
    QToolButton *plus, *minus, *times, *divide, *power, *root, *log, *ln;
    QToolButton *sin, *cos, *tan, *sinh, *cosh, *tanh, *arcsin, *arccos, *arctan, *arcsinh, *arccosh, *arctanh;
    QToolButton *hyp, *inv, *pie, *e, *modulus, *ncr, *npr, *int_button, *factorial;
    QToolButton *openbracket, *closebracket, *sigma, *cappie;
    QToolButton *lessthan, *greaterthan, *lessthanorequal, *greaterthanorequal, *equals;
    QToolButton *dybydx, *d2ybydx2, *var_x, *var_y, *var_R, *var_theta, *var_t;
    QToolButton *dummy1, *dummy2, *dummy3, *dummy4, *dummy5, *dummy6, *dummy7, *dummy8;
    QToolButton *backward, *forwards, *del, *SpeedButton1, *back55, *jump, *enter, *domain_enter;
    QWidget *Panel1, *Panel2, *Panel3, *Panel4;

    bool hyperbolic = false;
    bool inverse = false;
    // The cursor bar.
    int cursor_left = 0;
    int cursor_top = 0;
    int cursor_width = 1;
    int cursor_height = 0;
    // The drawing surface on Image1.
    std::unique_ptr<Tpapercanvas> image_surface;
    // The equation file last saved or opened; empty for none.
    QString equation_file_name;
    // Counts the formulas bound by setup_form, the same one bound again too.
    std::uint64_t binding = 0;
    // The binding whose formula was last opened from or saved to the
    // equation file: Save writes the file only for it.
    std::optional<std::uint64_t> equation_file_binding;
    // The caption that names the equation file, while the window shows it.
    QString equation_file_caption;
    // The z-order number that the box of the equation file opened for the
    // bound formula holds: the formula keeps the document's own, and saving
    // writes the file's back. None until a file is opened.
    std::optional<std::int32_t> file_box_tag;

    // Menu "File" (equation_files.cpp): "Save as...", "Save" and "Open...".
    // Save writes the remembered file only while the formula in the window
    // is the one last opened from or saved to it; for any other it acts as
    // Save as, the dialog offering the remembered name.
    void File1Click();
    void Save1Click();
    void Open1Click();
    // Whether Save writes to the remembered file without asking.
    bool equation_file_applies() const;
    // The bound formula's short record, laid out without the cursor, written
    // to the file at path.
    void write_bound_formula(const QString& path);

    void after_button() override;
    void enterClick();
    void settrig_buttons();
    void hypClick();
    void invClick();
    void setjumpover();
    void setback55();
    // The sine, cosine or tangent (0, 1, 2) of the kind the flags select.
    void trig_function(int which);

    void FormCreate() override;
    void FormPaint() override;
    void FormResize() override;
    void FormKeyDown(int& key, platform::ShiftState shift) override;

protected:
    void erase_formula(int extra_width, int extra_height) override;
    void erase_all() override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QToolButton* button(QWidget* parent, int left, int top, int width, const QString& face, const QString& hint);
    void build_controls();
    void key_action(int key, platform::ShiftState shift);
    void draw_cursor();
    void clear_image(int left, int top, int right, int bottom);
    // "Save as...": the dialog offers start_name (none: an empty name).
    void save_equation_as(const QString& start_name);
    // The bound formula is now that of the file name; caption names it.
    void take_equation_file(const QString& name, const QString& caption);
};
