#include "app/graph_editor.h"

TGraphColourForm::TGraphColourForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("GraphColourForm");
    setWindowTitle("Graph Editor");
    resize(designed_width, designed_height);
}
