// The main window's menu bar, tool bar and status bar.
#include "app/main_window.h"

#include "platform/tool_row.h"
#include "resources/button_pictures.h"

#include <QAction>
#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

namespace {

// Picks which QButtonGroup a tool button joins; every value except no_group also makes the button
// checkable.
enum Group { no_group, tool_buttons, paper_buttons, style_buttons };

// Describes one tool button: make_button turns each entry into a QToolButton and stores it in the
// TForm2 field named by member.
struct ButtonSpec {
    // Pointer to the TForm2 field that receives the created button, so the table itself decides
    // which field each button fills.
    QToolButton* TForm2::*member;
    const char* name;
    const char* hint;
    const char* picture;
    Group group;
    // Measured in pixels and added to the running left edge, so a value of 4 opens a small gap
    // that starts a new cluster of buttons.
    int gap; // space before the button
};

// Left to right; row 0 along the top, row 1 below it.
const ButtonSpec row0[] = {
    {&TForm2::SpeedButton36, "SpeedButton36", "Open new file", "open", no_group, 0},
    {&TForm2::SpeedButton37, "SpeedButton37", "Save file", "save", no_group, 0},
    {&TForm2::SpeedButton38, "SpeedButton38", "Print screen contents", "print", no_group, 0},
    {&TForm2::SpeedButton14, "SpeedButton14", "Enter new equation", "new_equation", no_group, 4},
    {&TForm2::SpeedButton8, "SpeedButton8", "Select mode", "select", tool_buttons, 4},
    {&TForm2::SpeedButton6, "SpeedButton6", "Tangent", "tangent", tool_buttons, 0},
    {&TForm2::SpeedButton7, "SpeedButton7", "Normal", "normal", tool_buttons, 0},
    {&TForm2::SpeedButton12, "SpeedButton12", "Solve two equations", "solve", tool_buttons, 0},
    {&TForm2::SpeedButton5, "SpeedButton5", "Area between curves", "area", tool_buttons, 0},
    {&TForm2::SpeedButton18, "SpeedButton18", "Angle between two lines", "angle", tool_buttons, 0},
    {&TForm2::SpeedButton19, "SpeedButton19", "Length of line", "length", tool_buttons, 0},
    {&TForm2::x0y0btn, "x0y0btn", "Initial conditions", "initial_conditions", tool_buttons, 0},
    {&TForm2::Dragbtn, "Dragbtn", "Drag the paper", "drag_paper", tool_buttons, 0},
    {&TForm2::SpeedButton15, "SpeedButton15", "Zoom in", "zoom_in", no_group, 4},
    {&TForm2::SpeedButton16, "SpeedButton16", "Zoom out", "zoom_out", no_group, 0},
    {&TForm2::SpeedButton34, "SpeedButton34", "1:1 axes ratio", "equal_scales", no_group, 0},
    {&TForm2::SpeedButton9, "SpeedButton9", "Standard axes only", "plain_axes", paper_buttons, 4},
    {&TForm2::SpeedButton10, "SpeedButton10", "Dotted paper", "dotted_paper", paper_buttons, 0},
    {&TForm2::SpeedButton11, "SpeedButton11", "Squared paper", "squared_paper", paper_buttons, 0},
    {&TForm2::SpeedButton31, "SpeedButton31", "Range of t values for Parametric equations", "range_of_t", no_group,
     4},
    {&TForm2::SpeedButton20, "SpeedButton20", "Text box", "text_box", no_group, 4},
    {&TForm2::SpeedButton33, "SpeedButton33", "Show memo pad", "memo_pad", no_group, 0},
    {&TForm2::SVG_write_btn, "SVG_write_btn", "SVG", "svg", no_group, 0},
    {&TForm2::SpeedButton35, "SpeedButton35", "Help", "help", no_group, 0},
};

// Uses the same layout as row0, but in the second strip; frameBtn, the dummy-variable tools and
// the coordinate boxes are added after its last entry.
const ButtonSpec row1[] = {
    {&TForm2::SpeedButton23, "SpeedButton23", "Enter a shape", "shape", tool_buttons, 0},
    {&TForm2::SpeedButton24, "SpeedButton24", "Rotate", "rotate", tool_buttons, 0},
    {&TForm2::SpeedButton25, "SpeedButton25", "Reflect", "reflect", tool_buttons, 0},
    {&TForm2::SpeedButton26, "SpeedButton26", "Enlarge", "enlarge", tool_buttons, 0},
    {&TForm2::SpeedButton27, "SpeedButton27", "Stretch", "stretch", tool_buttons, 0},
    {&TForm2::SpeedButton28, "SpeedButton28", "Shear", "shear", tool_buttons, 0},
    {&TForm2::SpeedButton17, "SpeedButton17", "Enter new scatter point", "scatter_add", tool_buttons, 4},
    {&TForm2::SpeedButton39, "SpeedButton39", "Delete scatter point", "scatter_delete", tool_buttons, 0},
    {&TForm2::SpeedButton40, "SpeedButton40", "Move scatter point", "scatter_move", tool_buttons, 0},
    {&TForm2::SpeedButton41, "SpeedButton41", "Show scatter window", "scatter_window", no_group, 0},
    {&TForm2::SpeedButton43, "SpeedButton43", "Optimize (Powell's conjugate gradient method)", "fit_graph", no_group,
     0},
    {&TForm2::ScatterScaleButton, "ScatterScaleButton", "", "fit_screen", no_group, 0},
    {&TForm2::Flip_x_y_btn, "Flip_x_y_btn", "Flip x and y coordinates", "flip_xy", no_group, 0},
    {&TForm2::Scatter_button, "Scatter_button", "Revert to scatter style", "style_points", style_buttons, 4},
    {&TForm2::Freq_Button, "Freq_Button", "Frequency Bar Chart", "style_bars", style_buttons, 0},
    {&TForm2::Line_button, "Line_button", "Change to Line Graph", "style_line", style_buttons, 0},
    {&TForm2::CumLine_Button, "CumLine_Button", "Cumulative line graph", "style_cumulative", style_buttons, 0},
    {&TForm2::backward_btn, "backward_btn", "Go backward one slide", "slide_back", no_group, 4},
    {&TForm2::forward_btn, "forward_btn", "Go forward one slide", "slide_forward", no_group, 0},
};

} // namespace

// Builds the menu bar, two tool-button rows, the hidden "q=" panel and the status bar, then
// connects handlers. The order matters: buttons must exist before they are checked or connected,
// and place_controls needs every panel it positions. The other create_ functions run last, after
// all of these fields are set.
void TForm2::create_controls()
{
    // ---- menu bar --------------------------------------------------------
    MainMenu1 = new QMenuBar;
    MainMenu1->setObjectName("MainMenu1");
    // Adds one action to a menu, gives it an object name so it can be found by name, and returns
    // it so it can be stored in a field; actions are not checkable unless asked.
    const auto item = [](QMenu* menu, const char* name, const char* text, bool checkable = false) {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        a->setObjectName(name);
        a->setCheckable(checkable);
        return a;
    };
    File1 = MainMenu1->addMenu("File");
    Open1 = item(File1, "Open1", "Open...");
    Save1 = item(File1, "Save1", "Save");
    Saveas1 = item(File1, "Saveas1", "Save as...");
    Saveasbmp1 = item(File1, "Saveasbmp1", "Save as .bmp...");
    Saveasjpg1 = item(File1, "Saveasjpg1", "Save as .jpg...");
    SaveasSVG1 = item(File1, "SaveasSVG1", "Save as .SVG");
    File1->addSeparator();
    Print1 = item(File1, "Print1", "Print");
    PrinterSetup1 = item(File1, "PrinterSetup1", "Printer Setup...");
    File1->addSeparator();
    Clear1 = item(File1, "Clear1", "Clear");
    Exit2 = item(File1, "Exit2", "Exit");

    Formula1Menu = MainMenu1->addMenu("Formula");
    Formula1 = item(Formula1Menu, "Formula1", "Formula");

    Axes1 = MainMenu1->addMenu("Axes");
    Changescale1 = item(Axes1, "Changescale1", "Change Scale");
    Zoomin1 = item(Axes1, "Zoomin1", "Zoom in");
    Zoomout1 = item(Axes1, "Zoomout1", "Zoom out");
    hw11 = item(Axes1, "hw11", "h/w = 1");
    Axes1->addSeparator();
    Plainpaper1 = item(Axes1, "Plainpaper1", "Plain Paper");
    Dottedpaper1 = item(Axes1, "Dottedpaper1", "Dotted Paper");
    Squaredpaper1 = item(Axes1, "Squaredpaper1", "Squared Paper");

    Options1 = MainMenu1->addMenu("Options");
    EnvirementVariables1 = item(Options1, "EnvirementVariables1", "Environment Variables...");
    Tangentslinestyle1 = item(Options1, "Tangentslinestyle1", "Display Options...");
    Options1->addSeparator();
    Keepoldgraphs1 = item(Options1, "Keepoldgraphs1", "Keep Old Graphs", true);
    KeepTangents1 = item(Options1, "KeepTangents1", "Keep Tangents", true);
    Movetextboxeswithdrag1 = item(Options1, "Movetextboxeswithdrag1", "Move text boxes with drag", true);
    // Among the checkable options, only this one starts on; Keep Old Graphs and Keep Tangents
    // start off.
    Movetextboxeswithdrag1->setChecked(true);
    Options1->addSeparator();
    Showmemopad1 = item(Options1, "Showmemopad1", "Show Memo Pad");

    Refresh1 = MainMenu1->addMenu("Refresh");
    Refresh2 = item(Refresh1, "Refresh2", "Refresh");
    Recalc1 = item(Refresh1, "Recalc1", "Re-calc");
    Clean1 = item(Refresh1, "Clean1", "Clean");

    Scatter1 = MainMenu1->addMenu("Scatter");
    Loadfromclipboard1 = item(Scatter1, "Loadfromclipboard1", "Show Scatter Window");
    EnterPoints1 = item(Scatter1, "EnterPoints1", "Enter Points");
    DeletePoints1 = item(Scatter1, "DeletePoints1", "Delete Points");
    MovePoints1 = item(Scatter1, "MovePoints1", "Move Points");
    // A nested submenu that holds only the Powell fitting action.
    QMenu* fit = Scatter1->addMenu("Fit Graph to Points");
    Powellsconjugategradientmethod1 =
        item(fit, "Powellsconjugategradientmethod1", "Powell's conjugate gradient method");
    FitScreentoPoints1 = item(Scatter1, "FitScreentoPoints1", "Fit Screen to Points");
    Flipxandy1 = item(Scatter1, "Flipxandy1", "Flip x and y");
    Scatter1->addSeparator();
    ScatterGraph1 = item(Scatter1, "ScatterGraph1", "Scatter Graph");
    FrequencyBars1 = item(Scatter1, "FrequencyBars1", "Frequency Bars");
    LineGraph1 = item(Scatter1, "LineGraph1", "Line Graph");
    CumulativeyLineGraph1 = item(Scatter1, "CumulativeyLineGraph1", "Cumulative y Line Graph");
    Scatter1->addSeparator();
    ScatterClear1 = item(Scatter1, "ScatterClear1", "Clear");
    ScatterOpen1 = item(Scatter1, "ScatterOpen1", "Open ...");
    ScatterSaveas1 = item(Scatter1, "ScatterSaveas1", "Save as ...");
    ScatterSave1 = item(Scatter1, "ScatterSave1", "Save");

    Chalkboard1 = MainMenu1->addMenu("Chalkboard");
    Wipelast1 = item(Chalkboard1, "Wipelast1", "Wipe Last");
    Wipeall1 = item(Chalkboard1, "Wipeall1", "Wipe All");

    Frames1 = MainMenu1->addMenu("Frames");
    ReZerocaption1 = item(Frames1, "ReZerocaption1", "Re Zero caption");
    SetKurvextoRodeza1 = item(Frames1, "SetKurvextoRodeza1", "Set Kurvex to Vorade");

    Help1Menu = MainMenu1->addMenu("Help");
    Help1 = item(Help1Menu, "Help1", "Help");
    QuickHelp1 = item(Help1Menu, "QuickHelp1", "Quick Help");
    About1 = item(Help1Menu, "About1", "About");
    set_menu_bar(MainMenu1);

    // Exit is the only menu action given a handler in this block; the lambda ignores the triggered
    // flag and closes the window.
    QObject::connect(Exit2, &QAction::triggered, this, [this] { close(); });

    // ---- tool bar ----------------------------------------------------------
    ToolPanel = new QFrame(client());
    ToolPanel->setObjectName("ToolPanel");
    ToolPanel->setAutoFillBackground(true);
    // Index 0 is the top strip filled from row0 and index 1 is the lower strip filled from row1.
    for (int i = 0; i < 2; ++i) {
        tool_rows[i] = new platform::ToolRow(ToolPanel);
        tool_rows[i]->setObjectName(QString("ToolRow%1").arg(i));
    }
    // Exclusive, so selecting one mode button unchecks the previous one, and clicking the checked
    // button cannot leave every mode off.
    tool_group = new QButtonGroup(this);
    tool_group->setExclusive(true);
    // At most one paper button is down, and all may be up.
    paper_group = new QButtonGroup(this);
    // Not exclusive, so all buttons may be up; the handler below still keeps at most one down. For
    // example, with plain axes down, clicking dotted paper unchecks plain axes; clicking dotted
    // paper again leaves no paper button down.
    paper_group->setExclusive(false);
    connect(paper_group, &QButtonGroup::buttonToggled, this, [this](QAbstractButton* down, bool checked) {
        // Unchecks are ignored, including the ones the loop below causes, so the handler does not
        // recurse.
        if (!checked)
            return;
        for (QAbstractButton* other : paper_group->buttons())
            if (other != down)
                other->setChecked(false);
    });
    scatter_style_group = new QButtonGroup(this);
    scatter_style_group->setExclusive(true);

    // Creates one button from a spec at left plus its gap and returns the next free x position.
    // For example, with left 2 and gap 0 the button sits at 2 and the result is 2 +
    // tool_button_width; with gap 4 it sits at 6.
    const auto make_button = [this](const ButtonSpec& spec, QWidget* row, int left) {
        QToolButton* b = make_tool_button(row, spec.name, spec.hint, spec.picture);
        b->setAutoRaise(true);
        b->setGeometry(left + spec.gap, 0, tool_button_width, tool_button_height);
        switch (spec.group) {
        case tool_buttons: b->setCheckable(true); tool_group->addButton(b); break;
        case paper_buttons: b->setCheckable(true); paper_group->addButton(b); break;
        case style_buttons: b->setCheckable(true); scatter_style_group->addButton(b); break;
        case no_group: break;
        }
        // Fills the field named in the table; later lines such as SpeedButton8->setChecked depend
        // on this assignment having run.
        this->*spec.member = b;
        return left + spec.gap + tool_button_width;
    };
    QWidget* const top_row = tool_rows[0]->strip();
    QWidget* const second_row = tool_rows[1]->strip();
    // Both rows start 2 pixels in from the left edge of their strip.
    int left = 2;
    for (const ButtonSpec& spec : row0)
        left = make_button(spec, top_row, left);
    left = 2;
    for (const ButtonSpec& spec : row1)
        left = make_button(spec, second_row, left);
    // The frame counter shows its value.
    frameBtn = make_tool_button(second_row, "frameBtn", "Auto save jpg", nullptr);
    frameBtn->setText("0");
    frameBtn->setAutoRaise(true);
    frameBtn->setGeometry(left, 0, 32, tool_button_height);
    left += 32;
    // Sets the starting choices of select mode, plain axes and scatter style after the groups
    // exist; checking SpeedButton9 runs the paper handler, which finds no other paper button down.
    SpeedButton8->setChecked(true);
    SpeedButton9->setChecked(true);
    Scatter_button->setChecked(true);

    // Dummy-variable tools, then the exact coordinates, after the second row.
    left += 8;
    Label1 = new QLabel("_", second_row);
    Label1->setObjectName("Label1");
    Label1->setGeometry(left, 0, 40, tool_button_height);
    left += 40;
    // Places a button at the shared left position and moves left on by one button width; these
    // buttons are neither checkable nor in a group, and they are not auto-raised.
    const auto small_button = [this, &left, second_row](QToolButton*& b, const char* name, const char* hint,
                                                        const char* picture) {
        b = make_tool_button(second_row, name, hint, picture);
        b->setGeometry(left, 0, tool_button_width, tool_button_height);
        left += tool_button_width;
    };
    small_button(addbutton, "addbutton", "Add to dummy variable", "dummy_add");
    small_button(takebutton, "takebutton", "Subtract from dummy variable", "dummy_subtract");
    small_button(timesButton, "timesButton", "Multiply dummy variable by", "dummy_multiply");
    small_button(dividebutton, "dividebutton", "Divide dummy variable by", "dummy_divide");
    // Places an edit box at left and moves left on by its width plus 2 pixels of spacing.
    const auto edit = [&left, second_row](QLineEdit*& e, const char* name, const char* text, int width) {
        e = new QLineEdit(text, second_row);
        e->setObjectName(name);
        e->setGeometry(left, 0, width, tool_button_height);
        left += width + 2;
    };
    // The starting texts are set in the constructor, before the textChanged connections below, so
    // they do not call Edit2Change or Edit3Change.
    edit(Edit2, "Edit2", "1", 40);
    edit(Edit3, "Edit3", "2", 40);
    left += 6;
    small_button(exactmousebutton, "exactmousebutton", "Enter exact mouse coordinates", "exact_point");
    left += 2;
    edit(Edit4, "Edit4", "0", 46);
    edit(Edit5, "Edit5", "0", 46);

    // ---- the "q=" panel on a value box, hidden -------------------------------
    Panel4 = new QFrame(client());
    Panel4->setObjectName("Panel4");
    Panel4->setAutoFillBackground(true);
    Panel4->setGeometry(0, 0, 150, 28);
    Label4 = new QLabel(Panel4);
    Label4->setObjectName("Label4");
    Label4->setGeometry(2, 2, 40, 24);
    Edit1 = new QLineEdit(Panel4);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(42, 2, 76, 24);
    BitBtn1 = new QPushButton("OK", Panel4);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(120, 2, 28, 24);
    Panel4->hide();

    // ---- the dummy-variable commands ---------------------------------------------
    connect(addbutton, &QToolButton::clicked, this, [this] { addbuttonClick(); });
    connect(takebutton, &QToolButton::clicked, this, [this] { takebuttonClick(); });
    connect(timesButton, &QToolButton::clicked, this, [this] { timesButtonClick(); });
    connect(dividebutton, &QToolButton::clicked, this, [this] { dividebuttonClick(); });
    // Handlers fire on every edit, including edits made by program code after this point.
    connect(Edit2, &QLineEdit::textChanged, this, [this] { Edit2Change(); });
    connect(Edit3, &QLineEdit::textChanged, this, [this] { Edit3Change(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(Keepoldgraphs1, &QAction::triggered, this, [this] { Keepoldgraphs1Click(); });

    // ---- tangents and normals ------------------------------------------------
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
    connect(SpeedButton7, &QToolButton::clicked, this, [this] { SpeedButton7Click(); });
    connect(SpeedButton12, &QToolButton::clicked, this, [this] { SpeedButton12Click(); });
    connect(KeepTangents1, &QAction::triggered, this, [this] { KeepTangents1Click(); });

    // ---- shapes ----------------------------------------------------------------
    connect(SpeedButton23, &QToolButton::clicked, this, [this] { SpeedButton23Click(); });
    connect(SpeedButton24, &QToolButton::clicked, this, [this] { SpeedButton24Click(); });
    connect(SpeedButton25, &QToolButton::clicked, this, [this] { SpeedButton25Click(); });
    connect(SpeedButton26, &QToolButton::clicked, this, [this] { SpeedButton26Click(); });
    connect(SpeedButton27, &QToolButton::clicked, this, [this] { SpeedButton27Click(); });
    connect(SpeedButton28, &QToolButton::clicked, this, [this] { SpeedButton28Click(); });

    // ---- area tool -------------------------------------------------------------
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });

    // ---- initial conditions ----------------------------------------------------
    connect(x0y0btn, &QToolButton::clicked, this, [this] { x0y0btnClick(); });

    // ---- fitting a graph to the points -----------------------------------------
    connect(SpeedButton43, &QToolButton::clicked, this, [this] { SpeedButton43Click(); });
    // The toolbar button SpeedButton43 and this menu action have separate handlers.
    connect(Powellsconjugategradientmethod1, &QAction::triggered, this,
            [this] { Powellsconjugategradientmethod1Click(); });

    // ---- text boxes --------------------------------------------------------------
    connect(SpeedButton20, &QToolButton::clicked, this, [this] { SpeedButton20Click(); });

    // ---- status bar ------------------------------------------------------------
    StatusBar1 = new QFrame(client());
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setAutoFillBackground(true);
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setObjectName(QString("StatusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(3);
        status_panels[i] = panel;
    }
    // Only the first panel has starting text; the other two start empty.
    status_panels[0]->setText("Kurvex");
    // Must run after ToolPanel, both tool rows, StatusBar1 and all three status panels exist,
    // because it sets the geometry of each of them.
    place_controls();

    // These run after every control above exists, so they can use any of these fields.
    create_picture_controls();
    create_formula_commands();
    create_label_commands();
    create_view_commands();
    create_scatter_commands();
    create_chalk_panel();
    create_document_commands();
}

// Creates a button owned by row; a null picture leaves it without an icon, and a non-null one
// takes the icon and the shared icon size from the resources.
QToolButton* TForm2::make_tool_button(QWidget* row, const char* name, const char* hint, const char* picture)
{
    auto* b = new QToolButton(row);
    b->setObjectName(name);
    b->setToolTip(hint);
    if (picture) {
        b->setIcon(resources::button_picture(picture));
        b->setIconSize(resources::button_picture_size);
    }
    return b;
}

// Sizes the tool panel and status bar from the current client area. The status bar sits at the
// bottom. Its first two panels keep fixed widths of 120 and 200, and the third fills the rest.
void TForm2::place_controls()
{
    const int width = client_width();
    const int height = client_height();
    ToolPanel->setGeometry(0, 0, width, tool_panel_height);
    tool_rows[0]->setGeometry(0, 2, width, tool_button_height);
    // The second row sits directly below the first, at y = 2 + tool_button_height.
    tool_rows[1]->setGeometry(0, 2 + tool_button_height, width, tool_button_height);
    StatusBar1->setGeometry(0, height - status_bar_height, width, status_bar_height);
    const int w0 = 120, w1 = 200;
    status_panels[0]->setGeometry(0, 0, w0, status_bar_height);
    status_panels[1]->setGeometry(w0, 0, w1, status_bar_height);
    // For a width of 1000 the third panel covers 320 to 1000, 680 wide. For a width of 250 the
    // remainder would be negative, so it is clamped to 0 while the first two panels still run past
    // the edge.
    status_panels[2]->setGeometry(w0 + w1, 0, std::max(0, width - w0 - w1), status_bar_height);
}

// Panel numbers outside 0 to 2 are ignored without an error.
void TForm2::set_status_text(int panel, const QString& text)
{
    if (panel >= 0 && panel < 3)
        status_panels[panel]->setText(text);
}

QString TForm2::status_text(int panel) const
{
    // Returns an empty string for panel numbers outside 0 to 2 rather than reading past the array.
    return panel >= 0 && panel < 3 ? status_panels[panel]->text() : QString();
}
