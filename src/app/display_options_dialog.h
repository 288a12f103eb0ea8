#pragma once

// The display options dialog: pens, colours, fonts, digits, axes, paper,
// scatter, chalk and shading. It keeps no copy of the settings: every
// activation loads the main window's fields and OK writes them back, each
// number clamped into its range.

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class Tradio_group;
namespace platform {
class ColourGrid;
}

class TDisplayOptionsForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 440;
    static constexpr int designed_height = 330;

    // Pages in their order.
    enum Page : int { graphs_page, tangents_page, tangent_field_page, text_page, axes_page, paper_page,
                      polygons_page, scatter_page, chalk_page, shading_page };

    explicit TDisplayOptionsForm(QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    platform::ColourGrid* ColorGrid1; // graphs
    platform::ColourGrid* ColorGrid2; // tangents
    platform::ColourGrid* ColorGrid3; // tangent field
    platform::ColourGrid* ColorGrid4; // axes
    platform::ColourGrid* ColorGrid5; // paper: the dot or the squares colour
    platform::ColourGrid* ColorGrid6; // polygons
    platform::ColourGrid* ColorGrid7; // scatter
    platform::ColourGrid* ColorGrid8; // chalk
    // Line widths: graphs, tangents, tangent field, axes, polygons, chalk.
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit8, *Edit10, *Edit11;
    QLineEdit* Edit4;  // tangent field spacing
    QLineEdit* Edit9;  // minimum label distance
    QLineEdit* Edit12; // point spacing in shading
    // Font heights: formulas, variables, coordinates, areas, angles, lengths.
    QLineEdit *Edit5, *Edit6, *Edit7, *Edit15, *Edit16, *Edit17;
    // Significant figures: variables, coordinates, areas, angles, lengths.
    QLineEdit *Edit13, *Edit14, *Edit18, *Edit19, *Edit20;
    QCheckBox* CheckBox1; // "Do not display" (the tangent field)
    QCheckBox* CheckBox2; // x-axis pi scale
    QCheckBox* CheckBox3; // y-axis pi scale
    QLabel* Label12;      // what the paper grid edits
    Tradio_group* RadioGroup1; // "Paper Style"
    Tradio_group* RadioGroup2; // scatter style: cross, circle
    Tradio_group* Region;      // shade false or true region

    QPushButton* BitBtn1; // OK
    QPushButton* BitBtn2; // Cancel
    QPushButton* BitBtn3; // "Reset defaults"

    // Loads every field from the main window and clears its settings flag;
    // information box 701 on failure.
    void FormActivate();
    // Writes the numbers clamped into their ranges, then the colours, the
    // pi scales, the tangent field, the scatter style and the region, and
    // closes. A number that is not an integer stops the writing with
    // information box 702; the fields before it keep their new values.
    void BitBtn1Click();
    // Resets the display settings at once and loads them again; the graphs
    // are to be computed again.
    void BitBtn3Click();
    // Chooses which paper colour the paper grid edits; box 700 on failure.
    void RadioGroup1Click();
    void ColorGrid5Change();
    void CheckBox2Click();
    void CheckBox3Click();

    // Makes page the one shown at the next showing (and until another is chosen).
    void select_page(Page page);

    // The grid indices of the dot and the squares colour being edited.
    int dot_index() const { return dot_index_; }
    int squares_index() const { return squares_index_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    int dot_index_ = 0;
    int squares_index_ = 0;
};
