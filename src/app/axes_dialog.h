#pragma once

// The axes dialog: the view ranges and the default polar and parameter ranges.

#include "mathlib/extended.h"

#include <QWidget>

class TForm3;

class TAxesForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 330;
    static constexpr int designed_height = 300;

    explicit TAxesForm(QWidget* parent = nullptr);

    // The view ranges that OK sets: a reversed pair is exchanged, both pairs
    // are held within their widths (TForm3::check_overflow), and the view takes
    // them and recomputes its outer bounds. Ranges that would not be usable as
    // a document writes them (only ends that are not finite numbers) leave the
    // view as it was; returns whether the view took them.
    static bool set_view_ranges(TForm3& view, extended x_min, extended x_max, extended y_min, extended y_max);
};
