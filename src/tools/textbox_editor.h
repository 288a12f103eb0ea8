#pragma once

// The text-box editor: a memo that previews the working style, the style's
// controls and the buttons that make, change or delete text boxes. Created
// once at start-up and reused; shown modally.

#include "platform/canvas.h"
#include "tools/textbox.h"

#include <QWidget>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TForm2;

namespace platform {
class ColourGrid;
}

class Ttextbox : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 470;
    static constexpr int designed_height = 330;
    // New boxes are placed at this client pixel.
    static constexpr int new_box_left = 100, new_box_top = 100;
    // The memo fills the window below the controls.
    static constexpr int memo_left = 4, memo_top = 127;
    static constexpr int memo_height_allowance = 131, memo_width_allowance = 9;

    explicit Ttextbox(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton *BitBtn1 = nullptr, *Multiple_Boxes_btn = nullptr, *BitBtn2 = nullptr, *BitBtn4 = nullptr,
                *BitBtn3 = nullptr;
    platform::ColourGrid *ColorGrid1 = nullptr, *ColorGrid2 = nullptr;
    QSpinBox *SpinEdit1 = nullptr, *SpinEdit2 = nullptr, *SpinEdit3 = nullptr, *SpinEdit4 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr;

    // The working style while the editor is open.
    Ttextbox_style style;
    // The box the editor was opened on; nullptr for a new box.
    Tbox_textbox* edited_box = nullptr;

    // Opens the editor on form for a new box: 30 pixels right of and below
    // the main window's top-left corner, memo empty, "Replace Old Box" and
    // "Delete" disabled, no edited box. Returns the modal result.
    int open_new(TForm2& form);
    // Opens the editor at its current place on an existing box: the memo
    // holds the box's lines, "Replace Old Box" and "Delete" are enabled.
    int open_on(TForm2& form, Tbox_textbox& box);

    // The memo's text, one string per line; empty text gives no lines and a
    // final line break ends the last line without starting another.
    std::vector<std::string> memo_lines() const;
    void set_memo_lines(const std::vector<std::string>& lines);
    // The memo's preview font and colours.
    const platform::Font& memo_font() const { return memo_font_; }
    platform::Colour memo_text_colour() const;
    platform::Colour memo_back_colour() const;

    // The window's events.
    void FormShow();
    void FormResize();
    void BitBtn1Click();
    void Multiple_Boxes_btnClick();
    void BitBtn2Click();
    void BitBtn4Click();
    void BitBtn3Click();
    // A user's pick in the first grid: the foreground gives the text colour,
    // the background the background colour; each only when picked.
    void ColorGrid1Change(bool foreground);
    void ColorGrid2Change();
    void SpinEdit1Change();
    void SpinEdit2Change();
    void SpinEdit3Change();
    void SpinEdit4Change();
    void ComboBox1Change();
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    // The memo's font style from the three check boxes.
    void form_update_font();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TForm2& main_form() const;
    // The edited box when it is still one of the main window's text boxes.
    Tbox_textbox* edited() const;
    void show_memo_style();
    void close_editor();

    TForm2* form_ = nullptr;
    platform::Font memo_font_;
};
