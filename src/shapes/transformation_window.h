#pragma once

// The transformation window: the kind of a shape transformation, the slider
// of its parameter, the matrix and the translation vector, and the commands
// that delete or recolour shapes. It keeps no state beyond its controls; the
// shapes, kind and markers live in the main window.

#include "mathlib/extended.h"

#include <QString>
#include <QWidget>

#include <functional>

class QCloseEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QSlider;
class QSpinBox;
class QToolButton;

namespace platform {
class ColourGrid;
}

// The slider settings that a transformation set-up puts on the window.
enum class Tslider_preset { rotate, enlarge, stretch, shear, translate };

class TForm12 : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 241;
    // Heights: after creation, with the slider panel hidden and shown, with
    // the colour panel, with the matrix or the translation vector.
    static constexpr int created_height = 123;
    static constexpr int bare_height = 54;
    static constexpr int slider_height = 120;
    static constexpr int colour_height = 167;
    static constexpr int matrix_height = 210;
    // The slider's limits stay inside this range, so that a limit +-1 is
    // always a valid limit.
    static constexpr int limit_bound = 1000000;

    explicit TForm12(QWidget* parent = nullptr);

    // Mode buttons "Rotate" ... "Translate": markers erased, tool mode,
    // kind and panels; boxes 500 ... 506.
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    // Apply the matrix (box 510) and its inverse (box 511) to the current
    // ends of every selected shape edge.
    void SpeedButton9Click();
    void SpeedButton8Click();
    // Delete selected (box 512) and unselected (box 514) shapes.
    void SpeedButton10Click();
    void SpeedButton12Click();
    // The colour panel alone.
    void SpeedButton11Click();
    // "Enter value": box 516 for a value that is no number, 517 when the
    // transformation fails.
    void SpeedButton13Click();
    // The slider moved by the user (box 507), the limits changed (508, 509).
    void TrackBar1Change();
    void SpinEdit1Change();
    void SpinEdit2Change();
    // "Update": the grid's colour and the pen width into every selected
    // shape edge; box 513.
    void Button1Click();

    void FormCreate();
    void FormShow();
    // Both markers erased, the main window back in select mode.
    void FormClose();
    // No transformation pending, as after the window was first shown: every
    // mode button up; the slider, matrix and vector panels hidden. The
    // limits, the value and the matrix entries stay.
    void end_setup();

    // The slider panel shown (height 120; the panels in its place hidden)
    // or hidden (height 54).
    void show_panel3();
    void rubout_panel3();
    // The neutral value of the kind whose mode button is down on the slider.
    void reset_trackbar();
    // v on the slider: limits widened to whole numbers that hold it, the
    // position at or below it, Edit1 showing it; box 515. No transformation.
    bool set_trackbar(extended v);
    // The limits, Edit1 and the slider of a transformation set-up, without
    // transforming; the slider panel is left as it is (show_panel3 shows it).
    void set_preset(Tslider_preset preset);
    // show_panel3 and then set_preset: what the centre and line clicks use.
    void show_preset(Tslider_preset preset);
    // Runs a program change of the slider, the limits or Edit1 with the
    // change handlers skipped.
    void quiet_change(const std::function<void()>& change);
    // While set, the slider's and the limits' change handlers do nothing.
    bool suppress_change = false;

    // The parameter at slider position p: min + p * (max - min) / 100.
    extended slider_value(int position) const;

    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr,
                *SpeedButton4 = nullptr, *SpeedButton5 = nullptr, *SpeedButton6 = nullptr,
                *SpeedButton7 = nullptr;
    QToolButton *SpeedButton10 = nullptr, *SpeedButton12 = nullptr, *SpeedButton11 = nullptr;
    // The slider panel.
    QFrame* Panel3 = nullptr;
    QSlider* TrackBar1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr; // captions of the two limits
    QSpinBox* SpinEdit1 = nullptr;               // minimum
    QLineEdit* Edit1 = nullptr;                  // current value
    QToolButton* SpeedButton13 = nullptr;        // enter value
    QSpinBox* SpinEdit2 = nullptr;               // maximum
    // The matrix (a b; c d).
    QFrame* Panel1 = nullptr;
    QLineEdit *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr;
    // The translation vector (a, b), read by every translation step.
    QFrame* Panel2 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLineEdit* Edit7 = nullptr;
    // Apply and inverse.
    QFrame* Panel4 = nullptr;
    QToolButton *SpeedButton9 = nullptr, *SpeedButton8 = nullptr;
    // Colour and pen width of the selected edges.
    QFrame* Panel5 = nullptr;
    platform::ColourGrid* ColorGrid1 = nullptr;
    QLineEdit* Edit9 = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void set_height(int height);
    void hide_tool_panels();
    // Slider at the position of v within the limits, Edit1 showing v.
    void place_value(extended v);
    // Matrix or inverse applied to the current ends of the selected edges.
    void apply_matrix(bool inverse);
    void delete_shapes(bool selected);
    void limit_changed(bool minimum_changed);
    // The mode buttons' shared set-up of a slider-driven kind or a line kind.
    void setup_mode(int mode, int kind, const QString& status);
};
