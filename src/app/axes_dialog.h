#pragma once

// The axes dialog: the view ranges and the default polar and parameter ranges.

#include "mathlib/extended.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TForm2;
class TForm3;

class TAxesForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 330;
    static constexpr int designed_height = 300;
    // The narrowest polar range OK stores.
    static constexpr extended least_theta_width = 1e-5L;

    explicit TAxesForm(QWidget* parent = nullptr);

    // Minimum and maximum x, y, theta and t.
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr,
              *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr;
    QLabel* Label9 = nullptr; // the polar group's caption
    QCheckBox* CheckBox1 = nullptr;
    QPushButton *OKbutton = nullptr, *cancelbutton = nullptr;

    // The polar group's caption for the angle unit.
    void set_polar_caption(bool degrees);

    // The eight fields from the main window, 6 significant digits (box 901).
    void FormActivate();
    // Reads the fields in order into the main window (box 900 for one that
    // is not a number: those read before it stay); every range is then put
    // in order and held within its widths, the ticked box gives the t range
    // to every parametric graph, the outer bounds are recomputed and the
    // dialog closes.
    void OKbuttonClick();
    void cancelbuttonClick();

    // The view ranges that OK sets: a reversed pair is exchanged, both pairs
    // are held within their widths (TForm3::check_overflow), and the view takes
    // them and recomputes its outer bounds. Ranges that would not be usable as
    // a document writes them (only ends that are not finite numbers) leave the
    // view as it was; returns whether the view took them.
    static bool set_view_ranges(TForm3& view, extended x_min, extended x_max, extended y_min, extended y_max);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Orders and guards the ranges stored in the main window.
    static void settle_view(TForm2& form);
    static void settle_theta(TForm2& form);
    static void settle_t(TForm2& form);
};
