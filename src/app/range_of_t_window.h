#pragma once

// The range-of-t window of the current parametric graph (TForm2::param_pointset),
// with a probe that marks the curve's point for a chosen t. It acts only while
// there is such a graph; otherwise its controls are disabled.

#include "mathlib/extended.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QToolButton;
class tpointset;

class TParam_form : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 260;
    static constexpr int designed_height = 160;
    // Digits of t shown after a spin.
    static constexpr int spin_digits = 15;
    // The marker's place while none is drawn.
    static constexpr int no_marker = -10;

    explicit TParam_form(QWidget* parent = nullptr);

    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *BitBtn1 = nullptr, *BitBtn2 = nullptr;
    // The up-down spin button's halves.
    QToolButton *SpinButton1Up = nullptr, *SpinButton1Down = nullptr;

    // The probe value and the pixel of the marker drawn last.
    extended t = 0;
    int marker_x = no_marker, marker_y = no_marker;

    void FormShow();
    void Edit3Change();
    void SpinButton1UpClick();
    void SpinButton1DownClick();
    // t becomes value and the marker is drawn again.
    void set_t(extended value);
    // Erases the old marker; draws the new one where both formulas give a point for t.
    void draw_t();
    void Button1Click();
    void Button2Click();
    void BitBtn1Click();
    void BitBtn2Click();

    // The graph the window edits: the current parametric graph while it is
    // still one of the document's, else nullptr.
    tpointset* current_graph() const;
    // Enables the controls exactly while there is a current graph.
    void update_controls();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void draw_marker(int px, int py, int colour);
    QPointer<QWidget> watched_button_;
};
