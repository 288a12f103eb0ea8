#pragma once

// The graph editor: the pen of one graph (TForm2::near_graph) and its deletion.

#include <QWidget>

class QLineEdit;
class QPushButton;
class TForm2;
class tpointset;

namespace platform {
class ColourGrid;
}

class TGraphColourForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 300;
    static constexpr int designed_height = 240;
    static constexpr int min_width = 1, max_width = 10;

    explicit TGraphColourForm(QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr;                // line thickness
    platform::ColourGrid* ColorGrid1 = nullptr; // line colour
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr;

    // Shows the graph's pen: its width, and its colour's grid index when the
    // colour is one of the grid's (else the grid keeps its index; box 912).
    void FormShow();
    // OK: the width clamped to 1 .. 10 and the grid's colour go into the
    // graph's pen and the editor closes; text that is no whole number gives
    // box 910 and the editor stays open.
    void BitBtn1Click();
    // Delete (box 911), closing with No. A graph holding its own formula goes
    // after a question, with its kept copies, its lines and the other graph of
    // its pair (and their kept copies); a kept copy goes alone with its lines
    // and its kept partner, without a question.
    void BitBtn3Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The edited graph, or nullptr when near_graph names none.
    tpointset* edited_graph() const;
    void delete_live_graph(TForm2& form, tpointset& graph);
    void delete_kept_copy(TForm2& form, tpointset& graph);
};
