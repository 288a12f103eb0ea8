#pragma once

// The scatter window: the table of the document's scatter points, their
// statistics and point files. It keeps no copy of the points; it works on the
// main window's arrays.

#include "mathlib/extended.h"
#include "platform/window.h"

#include <QString>

#include <cstdint>

class QEvent;
class QFrame;
class QLabel;
class QToolButton;
class Trealdata;

// The statistics of a set of points as the window shows them, each text
// ready for its label: n; sums, means, sums of squares, population variances
// and deviations of x and y; covariance and correlation coefficient.
struct Tscatter_stats {
    QString n, sum_x, mean_x, sum_xx, var_x, dev_x, sum_y, mean_y, sum_yy, var_y, dev_y, cov, r;
};
Tscatter_stats scatter_statistics(const Trealdata& xs, const Trealdata& ys, std::int32_t count);

class TScatter2Form : public platform::Window {
    Q_OBJECT
public:
    static constexpr int designed_width = 341;
    static constexpr int designed_height = 480;
    static constexpr int row_height = 20;   // table rows from y = 50
    static constexpr int table_top = 50;

    explicit TScatter2Form(QWidget* parent = nullptr);

    // The current point file; empty until one is opened or saved as.
    QString file_name;

    QFrame* Panel1 = nullptr; // toolbar
    QToolButton *OpenButton = nullptr, *SaveButton = nullptr, *SaveasButton = nullptr, *CutButton = nullptr,
                *CopyButton = nullptr, *PasteButton = nullptr, *SendButton = nullptr, *ClearButton = nullptr,
                *SpeedButton1 = nullptr, *SpeedButton2 = nullptr;
    QFrame* Panel2 = nullptr; // statistics, hidden at start
    QLabel *Image1 = nullptr, *Image2 = nullptr;
    // Label12 n; Label1 ... Label5 of x; Label6 ... Label10 of y; Label11
    // covariance; Label13 correlation coefficient.
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr,
           *Label11 = nullptr, *Label12 = nullptr, *Label13 = nullptr;
    QLabel* Label14 = nullptr; // the line below the table

    // Statistics, Label14 under the table, the table; box 403.
    void FormActivate();
    // Hands the points to the main window as Send does, unguarded.
    void FormDeactivate();
    // Box 409 on failure, the old points staying; otherwise the new points
    // are shown at once, as an activation shows them, and sent.
    void OpenButtonClick();
    // Box 408; with no file name as Save as.
    void SaveButtonClick();
    // Box 407.
    void SaveasButtonClick();
    void CutButtonClick();
    void CopyButtonClick();
    void PasteButtonClick();
    // The main window draws its scatter layer and repaints; box 405.
    void SendButtonClick();
    // Empties the points; nothing is redrawn.
    void ClearButtonClick();
    // Statistics panel on or off; box 410.
    void SpeedButton1Click();
    // Draws the table again.
    void SpeedButton2Click();

    // The statistics into the labels.
    void calc_stats();
    // The window repainted, then the column heads and one row a point.
    void paintdata();

protected:
    void changeEvent(QEvent* event) override;

private:
    // The statistics, Label14 under the table and the table of the points now.
    void show_points();
    void send_points();
    void erase_green();
    // The points written to the point file name; a failure is reported in
    // box with the reason and gives false.
    bool write_file(const QString& name, int box, const QString& message);
};
