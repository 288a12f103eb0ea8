/*
 * Drives the main window's dialogs through scripted modal answers and checks the form's state
 * afterwards. The dialogs covered are the axes dialog's fields, layout and range rules, and the
 * range-of-t window's checks, spin and on-screen marker. The about box's licence text and length
 * cap, and the quick help pages' text and fit, are covered too. Each test arms a ScriptedDialogs
 * before triggering a menu action, so the modal that action opens is answered by the queued
 * callback, and raised information boxes are recorded by number. The Dialogs helpers enter a
 * parametric pair through two formula-entry modals that later fixtures build on.
 */
#include "app/about_box.h"
#include "app/axes_dialog.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "app/quick_help.h"
#include "app/range_of_t_window.h"
#include "app/startup.h"
#include "main_window_fixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <cmath>
#include <initializer_list>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class Dialogs : public support::MainWindowTest {
protected:
    tpointset& graph(int i) { return form->pointsets[i]; }

    void enter_pair(const std::string& x, const std::string& y)
    {
        // Both Tedit_form modals are queued before the trigger. The first is answered with x's
        // text and the second with y's, so one Formula1 action enters a whole pair. Any
        // information box on the way is allowed rather than failing the test.
        support::ScriptedDialogs script;
        script.allow_information_boxes();
        script.expect_modal("Tedit_form", support::enter(x));
        script.expect_modal("Tedit_form", support::enter(y));
        form->Formula1->trigger();
    }
};

// ---- axes ------------------------------------------------------------------------

class AxesDialog : public Dialogs {
protected:
    // The modal callback receives a plain QWidget, and the cast holds because the script expects
    // the class name "TAxesForm".
    static TAxesForm& axes(QWidget& w) { return static_cast<TAxesForm&>(w); }

    // Change Scale with the eight fields typed (an empty text keeps the
    // field as the dialog showed it), then OK.
    void change_scale(std::vector<std::pair<int, QString>> typed, bool tick = true)
    {
        support::ScriptedDialogs script;
        script.allow_information_boxes();
        script.expect_modal("TAxesForm", [&](QWidget& w) {
            // Fields are numbered 1 to 8 in typed, so field n writes edits[n - 1]. The numbers
            // must stay in that range.
            QLineEdit* edits[] = {axes(w).Edit1, axes(w).Edit2, axes(w).Edit3, axes(w).Edit4,
                                  axes(w).Edit5, axes(w).Edit6, axes(w).Edit7, axes(w).Edit8};
            for (const auto& [field, text] : typed)
                edits[field - 1]->setText(text);
            axes(w).CheckBox1->setChecked(tick);
            axes(w).OKbutton->click();
        });
        form->Changescale1->trigger();
        // Replaced on every call, so it holds only the box numbers raised by the latest change.
        boxes = script.information_box_numbers();
    }
    std::vector<int> boxes;
};

TEST_F(AxesDialog, ShowsTheRangesWithSixDigits)
{
    // Six significant digits: -1.23456789 shows as -1.23457 and 123456789 as 1.23457E8.
    form->x_min = -1.23456789L;
    form->x_max = 123456789;
    // 6.283185307179586 shows as 6.28319, and angle_in_degrees makes the polar caption name
    // degrees.
    form->theta_max = 6.283185307179586L;
    form->angle_in_degrees = true;
    support::ScriptedDialogs script;
    script.expect_modal(
        "TAxesForm",
        [](QWidget& w) {
            EXPECT_EQ(axes(w).Edit1->text(), "-1.23457");
            EXPECT_EQ(axes(w).Edit2->text(), "1.23457E8");
            EXPECT_EQ(axes(w).Edit6->text(), "6.28319");
            EXPECT_EQ(axes(w).Label9->text(), "Polar coordinates (degrees)");
            EXPECT_TRUE(axes(w).CheckBox1->isChecked());
            axes(w).cancelbutton->click();
        },
        platform::mrOk);
    form->Changescale1->trigger();
    script.verify();
    // Cancel leaves the form's range as it was set.
    EXPECT_EQ(form->x_max, 123456789);
}

TEST_F(AxesDialog, ThetaFollowsItsCaptionAfterOneBlank)
{
    // "Minimum " and "Maximum", each with theta after it and the edit beside.
    TAxesForm* const dialog = AxesForm;
    ASSERT_NE(dialog, nullptr);
    // The theta labels and captions are searched for only in Edit5's parent, which must also hold
    // Edit6.
    QWidget* polar = dialog->Edit5->parentWidget();
    ASSERT_EQ(dialog->Edit6->parentWidget(), polar);
    const QString theta = QString::fromUtf8("\u03B8");
    QLabel* thetas[2] = {nullptr, nullptr};
    QLabel* captions[2] = {nullptr, nullptr};
    for (QLabel* label : polar->findChildren<QLabel*>()) {
        if (label->text() == theta)
            thetas[label->x() < dialog->Edit5->x() ? 0 : 1] = label;
        else if (label->text() == "Minimum ")
            captions[0] = label;
        else if (label->text() == "Maximum")
            captions[1] = label;
    }
    QLineEdit* const edits[2] = {dialog->Edit5, dialog->Edit6};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(captions[i], nullptr);
        ASSERT_NE(thetas[i], nullptr);
        const QFontMetrics metrics = captions[i]->fontMetrics();
        // The caption is measured without its trailing blank, so "Minimum " and "Maximum" are both
        // compared by the word alone.
        const int word = metrics.horizontalAdvance(captions[i]->text().trimmed());
        EXPECT_GE(captions[i]->width(), word) << "the word is not cut";
        // The gap from the word's end to theta must be at least one blank's advance in the
        // caption's font.
        EXPECT_GE(thetas[i]->x() - (captions[i]->x() + word), metrics.horizontalAdvance(' '));
        EXPECT_EQ(thetas[i]->y(), captions[i]->y());
        // Theta's drawn text must end at or before the edit's left edge.
        EXPECT_LE(thetas[i]->x() + thetas[i]->fontMetrics().horizontalAdvance(theta), edits[i]->x());
    }
}

TEST_F(AxesDialog, OkPutsTheRangesInOrder)
{
    // Each pair is typed reversed. x 5 and -5 come back as -5..5, y 4 and -2 as -2..4, and t 3 and
    // -3 as -3..3. Theta 1 and 1 are equal, so the maximum is widened to 1 + least_theta_width.
    change_scale({{1, "5"}, {2, "-5"}, {3, "4"}, {4, "-2"}, {5, "1"}, {6, "1"}, {7, "3"}, {8, "-3"}});
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(form->x_min, -5);
    EXPECT_EQ(form->x_max, 5);
    EXPECT_EQ(form->y_min, -2);
    EXPECT_EQ(form->y_max, 4);
    EXPECT_EQ(form->theta_min, 1);
    EXPECT_EQ(form->theta_max, 1 + TAxesForm::least_theta_width);
    EXPECT_EQ(form->t_min, -3);
    EXPECT_EQ(form->t_max, 3);
    // The visible x range at least covers the stored x range.
    EXPECT_LE(form->x_left, -5);
    EXPECT_GE(form->x_right, 5);
}

TEST_F(AxesDialog, TheTickGivesParametricGraphsTheTRange)
{
    // Graph 0 is the parametric pair and graph 1 is y=x, so the tick is checked on both kinds.
    enter_pair("x=t", "y=t");
    new_equation("y=x");
    for (bool tick : {false, true}) {
        SCOPED_TRACE(tick);
        // Each graph's own t range is read afresh on every pass; unticked, the graphs must keep
        // it.
        const extended before[2][2] = {{graph(0).t_min, graph(0).t_max}, {graph(1).t_min, graph(1).t_max}};
        // t_min is typed as 2 unticked and 1 ticked, so each pass really changes the form's t
        // range.
        change_scale({{7, tick ? "1" : "2"}, {8, "4"}}, tick);
        EXPECT_EQ(form->t_min, tick ? 1 : 2);
        EXPECT_EQ(form->t_max, 4);
        for (int i : {0, 1}) {
            EXPECT_EQ(graph(i).t_min, tick ? 1 : before[i][0]);
            EXPECT_EQ(graph(i).t_max, tick ? 4 : before[i][1]);
        }
        // The recalculation traced the pair over its own range.
        EXPECT_EQ((*graph(0).t_values)[0], graph(0).t_min);
    }
}

TEST_F(AxesDialog, AFaultyFieldKeepsWhatWasReadAndAUsableView)
{
    // Fields are read in order. Fields 1 to 3 are taken, field 4's "abc" raises box 900, and
    // nothing after it is stored, so y_max and field 7's t_min keep these values.
    const extended y_max = form->y_max, t_min = form->t_min;
    // x_min = x_max is read before the fault: it must still be widened.
    change_scale({{1, "2"}, {2, "2"}, {3, "-3"}, {4, "abc"}, {7, "9"}});
    EXPECT_EQ(boxes, std::vector<int>{900});
    EXPECT_EQ(form->y_min, -3);
    EXPECT_EQ(form->y_max, y_max);
    EXPECT_EQ(form->t_min, t_min);
    // x_min and x_max were both read as 2, and the range is widened around 2 rather than left
    // empty.
    EXPECT_LT(form->x_min, form->x_max);
    EXPECT_LE(form->x_min, 2);
    EXPECT_GE(form->x_max, 2);
    EXPECT_LT(form->x_left, form->x_right);
    // The view is computable: a curve traces over it.
    new_equation("y=x");
    ASSERT_EQ(form->pointsets.count(), 1);
    EXPECT_GT(graph(0).x_values->size, 0);
}

// ---- range of t -------------------------------------------------------------------

class RangeOfT : public Dialogs {
protected:
    void SetUp() override
    {
        Dialogs::SetUp();
        form->check_loops = false;
        enter_pair("x={cos}t", "y={sin}t");
        // Entering the pair makes graph 0 the form's param_pointset, the graph this window acts
        // on.
        ASSERT_EQ(form->param_pointset, &graph(0));
        window = Param_form;
        // Shown so the tests can see whether OK closes it.
        window->show();
    }
    void TearDown() override
    {
        window->hide();
        Dialogs::TearDown();
    }

    void type_t(const QString& text)
    {
        window->Edit3->setText(text);
        // The change handler is called right after setText, so window->t and the marker follow the
        // new text.
        window->Edit3Change();
    }
    // The marker's pixels at (px, py), in stroke order.
    static std::vector<QPoint> marker_pixels(int px, int py)
    {
        // The marker is 16 pixels. Seven run diagonally from (px+7, py-7) down to (px+1, py-1),
        // four run up from (px, py) to (px, py-3), and five form the head near the point. For
        // px=10, py=20 the diagonal starts at (17,13) and ends at (11,19).
        std::vector<QPoint> p;
        for (int k = 7; k >= 1; --k)
            p.emplace_back(px + k, py - k);
        for (int j = 0; j <= 3; ++j)
            p.emplace_back(px, py - j);
        for (QPoint q : {QPoint(px + 1, py - 2), QPoint(px + 2, py - 1), QPoint(px + 3, py), QPoint(px + 2, py),
                         QPoint(px + 1, py)})
            p.push_back(q);
        return p;
    }
    // The canvas pixel as an int, so it compares directly with colour constants and pen colours.
    int colour_at(QPoint p) { return form->canvas().pixel(p.x(), p.y()); }
    std::vector<int> colours_at(const std::vector<QPoint>& points)
    {
        std::vector<int> colours;
        for (QPoint p : points)
            colours.push_back(colour_at(p));
        return colours;
    }

    TParam_form* window = nullptr;
};

TEST_F(RangeOfT, OkStoresTheRangeOrStaysOpen)
{
    {
        // Scoped so this script is finished before the second one is armed. Equal ends 3 and 3
        // raise box 922 and keep the window open, yet both ends are stored as 3.
        support::ScriptedDialogs script;
        script.expect_information_box(922);
        window->Edit1->setText("3");
        window->Edit2->setText("3");
        window->BitBtn1->click();
        script.verify();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(graph(0).t_min, 3);
        EXPECT_EQ(graph(0).t_max, 3);
    }
    support::ScriptedDialogs script;
    // Reversed ends 5 and -5 raise box 923, are stored in order as -5..5, and close the window.
    script.expect_information_box(923);
    window->Edit1->setText("5");
    window->Edit2->setText("-5");
    window->BitBtn1->click();
    script.verify();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(graph(0).t_min, -5);
    EXPECT_EQ(graph(0).t_max, 5);
    // Replotted over the new range.
    EXPECT_EQ((*graph(0).t_values)[0], -5);
}

TEST_F(RangeOfT, UnreadableEndGivesBox924)
{
    support::ScriptedDialogs script;
    script.expect_information_box(924);
    // An end that reads as no number raises box 924 and keeps the window open.
    window->Edit2->setText("ten");
    window->BitBtn1->click();
    script.verify();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(RangeOfT, SetCopiesTAndTheSpinShowsFifteenDigits)
{
    // One spin step is 1. 0.333... steps up to 1.33333333333333, and two steps down give
    // -0.666666666666667, each shown with fifteen significant digits.
    type_t("0.333333333333333333");
    window->SpinButton1Up->click();
    EXPECT_EQ(window->Edit3->text(), "1.33333333333333");
    window->SpinButton1Down->click();
    window->SpinButton1Down->click();
    EXPECT_EQ(window->Edit3->text(), "-0.666666666666667");
    // Button1 copies Edit3's text into the minimum field, and Button2 copies it into the maximum
    // field.
    window->Button1->click();
    EXPECT_EQ(window->Edit1->text(), "-0.666666666666667");
    type_t("2");
    window->Button2->click();
    EXPECT_EQ(window->Edit2->text(), "2");
    // Text that is no number leaves t alone.
    type_t("2x");
    EXPECT_EQ(window->t, 2);
}

TEST_F(RangeOfT, TheMarkerPointsAtTheCurvesPoint)
{
    int out = 0;
    // At t = 1 the pair x = cos t, y = sin t sits at (cos 1, sin 1). out receives a value this
    // test does not check.
    const int px = form->screenx(std::cos(1.0L), out);
    const int py = form->screeny(std::sin(1.0L), out);
    // Taken before any marker is drawn, to compare with after the marker moves away.
    const std::vector<int> before = colours_at(marker_pixels(px, py));
    type_t("1");
    EXPECT_EQ(window->marker_x, px);
    EXPECT_EQ(window->marker_y, py);
    for (QPoint p : marker_pixels(px, py))
        EXPECT_EQ(colour_at(p), platform::clBlack) << p.x() << "," << p.y();
    // Moved: the picture under the old marker comes back, the curve's own
    // pixel at (px, py) included.
    type_t("2");
    // At t = 2 the marker is more than 20 pixels away, so it cannot overlap the old marker's
    // pixels.
    ASSERT_GT(std::abs(window->marker_x - px) + std::abs(window->marker_y - py), 20);
    EXPECT_EQ(colours_at(marker_pixels(px, py)), before);
    // The point under the old marker's tip gets back the curve's pen colour.
    EXPECT_EQ(colour_at(QPoint(px, py)), graph(0).pen.colour);
}

TEST_F(RangeOfT, AFailingTErasesTheMarkerAndDrawsNone)
{
    window->hide();
    // Pointsets are freed from the last to the first, leaving none before the logarithm pair is
    // entered.
    while (form->pointsets.count() > 0)
        form->free_pointset(graph(form->pointsets.count() - 1));
    enter_pair("x={ln}t", "y=t");
    ASSERT_EQ(form->param_pointset, &graph(0));
    window->show();
    int out = 0;
    // At t = 2 the pair x = ln t, y = t sits at (ln 2, 2).
    const int px = form->screenx(std::log(2.0L), out), py = form->screeny(2, out);
    const std::vector<int> before = colours_at(marker_pixels(px, py));
    type_t("2");
    ASSERT_EQ(window->marker_x, px);
    ASSERT_EQ(window->marker_y, py);
    for (QPoint p : marker_pixels(px, py))
        ASSERT_EQ(colour_at(p), platform::clBlack);
    // t = -1 has no logarithm. The old marker is erased and none is drawn, so every marker pixel
    // shows the earlier picture again.
    type_t("-1");
    EXPECT_EQ(colours_at(marker_pixels(px, py)), before);
}

TEST_F(RangeOfT, WithoutAParametricGraphNothingActs)
{
    support::ScriptedDialogs script;
    script.allow_information_boxes();
    // Clear1 removes every graph, so param_pointset becomes null.
    form->Clear1->trigger();
    idle_until_done();
    EXPECT_EQ(form->param_pointset, nullptr);
    for (QWidget* control : std::initializer_list<QWidget*>{window->Edit1, window->Edit2, window->Edit3,
                                                            window->Button1, window->BitBtn1,
                                                            window->SpinButton1Up})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    window->Edit1->setText("5");
    window->Edit2->setText("-5");
    // The handlers are called directly because click() does nothing on a disabled button. They
    // must then do nothing either: no box, and the window stays open.
    window->BitBtn1Click();
    window->SpinButton1UpClick();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(script.information_boxes().empty());
    EXPECT_EQ(window->Edit3->text(), "0");
    // A new pair brings the controls back.
    enter_pair("x=t", "y=t");
    idle_until_done();
    // Pending events are run before the button's state is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->BitBtn1->isEnabled());
}

// ---- about box --------------------------------------------------------------------

class AboutBox : public Dialogs {
protected:
    void SetUp() override
    {
        Dialogs::SetUp();
        ASSERT_TRUE(folder.isValid());
        old_folder = QDir::currentPath();
        // The working folder becomes the temporary folder, so the box reads the license.txt
        // written there.
        QDir::setCurrent(folder.path());
    }
    void TearDown() override
    {
        // The working folder is restored before the base teardown runs.
        QDir::setCurrent(old_folder);
        Dialogs::TearDown();
    }
    void write_licence(const QByteArray& bytes)
    {
        QFile file(folder.filePath("license.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed when QFile goes out of scope, before the box reads it.
        file.write(bytes);
    }
    // The licence lines as the box shows them when opened from the menu.
    QStringList shown_lines()
    {
        QStringList lines;
        support::ScriptedDialogs script;
        script.expect_modal("TAboutbox", [&](QWidget& w) {
            auto& box = static_cast<TAboutbox&>(w);
            lines = box.licence_lines();
            // The memo shows the same lines joined by newlines.
            EXPECT_EQ(box.Memo1->toPlainText(), lines.join('\n'));
            box.OKButton->click();
        });
        form->About1->trigger();
        return lines;
    }
    QTemporaryDir folder;
    QString old_folder;
};

TEST_F(AboutBox, ShowsTheLicenceLines)
{
    // Lines split at both CRLF and LF, and the blank line is kept. Angle brackets stay as plain
    // text, and the final newline adds no empty line.
    write_licence("Kurvex licence\r\n\r\nUse it <freely>.\n");
    EXPECT_EQ(shown_lines(), (QStringList{"Kurvex licence", "", "Use it <freely>."}));
}

TEST_F(AboutBox, ALongLicenceIsCutAtTheCap)
{
    // Each line is 100 bytes with its newline, so 10485760 / 100 gives 104857 lines.
    const QByteArray line = QByteArray(99, 'a') + '\n';
    write_licence(line.repeated(10 * 1024 * 1024 / line.size()));
    const QStringList lines = shown_lines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.last(), TAboutbox::cut_notice());
    // Whole lines up to licence_cap bytes are kept, followed by the cut notice as one more line.
    EXPECT_EQ(lines.size() - 1, TAboutbox::licence_cap / line.size());
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        ASSERT_EQ(lines[i], QString(99, 'a'));
}

TEST_F(AboutBox, NoLicenceFileNoLines)
{
    EXPECT_TRUE(shown_lines().isEmpty());
    // A folder of that name cannot be read as a file either.
    QDir(folder.path()).mkdir("license.txt");
    EXPECT_TRUE(shown_lines().isEmpty());
}

// ---- quick help -------------------------------------------------------------------

// Each line's text pieces, "|" where a button picture sits between two of them.
QStringList page_lines(QWidget& page)
{
    QStringList lines;
    // Only direct children named "line" count as rows, one string each.
    for (QWidget* row : page.findChildren<QWidget*>("line", Qt::FindDirectChildrenOnly)) {
        QString text;
        bool after_text = false, gap = false;
        for (QObject* child : row->children()) {
            if (auto* label = qobject_cast<QLabel*>(child)) {
                // Labels are joined with a blank, or with "|" when a tool button came between
                // them.
                if (after_text)
                    text += gap ? "|" : " ";
                text += label->text();
                after_text = true;
                gap = false;
            } else if (qobject_cast<QToolButton*>(child)) {
                // A button before any text sets no gap, so a leading picture is not marked. Label
                // "a", button, label "b" gives "a|b", and button, label "a" gives "a".
                gap = after_text;
            }
        }
        lines << text;
    }
    return lines;
}

TEST_F(Dialogs, QuickHelpPages)
{
    const std::vector<std::pair<QString, QStringList>> expected = {
        {"Equations",
         {"Press this button to bring up the formula entry window",
          "To enter in your formula you just press which ever buttons you want",
          "The only problems you may encounter are using the 'jump over' and 'push back' formatting buttons",
          "To help with this try entering in the following formula", "using these buttons"}},
        {"Solving",
         {"To find the intersection of two lines press this button", "Then click on the two lines",
          "This works for curves tangents normals axes and polygon edges."}},
        {"Areas",
         {"To find an area enclosed on a graph press this button",
          "Then select each corner of the region by clicking both lines whose intersection produces that",
          "corner. As below"}},
        {"Lengths",
         {"To find the length of a chord press this button",
          "Then select both ends of the chord by clicking both lines on each end that define that point",
          "Make sure that your second and third clicks are on the same line or you will get the distance between",
          "the two points. The example below calculates the length of the red line between the two blue lines."}},
        {"Angles",
         {"To find the angle between two lines click this button",
          "Then click both lines between which you want to measure the angle",
          "The angle will be given anti-clockwise from the first line to the second line",
          "To change from radians to degrees or visa-versa, just right click the box with the angle in it and",
          "choose from the popup menu"}},
        {"Scatter",
         {"To enter in scatter diagram points click this button", "Then click anywhere on the screen",
          "To delete a scatter point press this button|and then click on the scatter point",
          "To move a scatter point click this button|and then just drag the scatter point where you want.",
          "To bring up the scatter window press this button",
          "To optimize your currently selected (in a red box) curve to fit the scatter points press this button",
          "Your formula must include dummy variables for this to work"}},
        {"Transformations",
         {"To enter a polygon just press this button",
          "Then click on the screen where you want your vertices to be.",
          "The buttons on the transformation window allow you to do whatever transformation you want",
          "Invariant points and invariant lines are defined just by clicking on the screen",
          "The scale factor is changed by dragging the trackbar in the transformation window",
          "To select or unselect a polygon just click it with the left mouse button"}},
        {"Variables",
         {"To enter a Cartesian equation you must use the|and|buttons to enter your variables",
          "To enter Polar coordinates you need to use the|and|buttons to enter your variables",
          "To enter a Parametric equation you need to use the|button", "For first oder D.E.s use the|button",
          "For second order D.E.s use the|button",
          "Any other variables you enter will be regarded as dummy variables which can be used to view",
          "families of curves"}},
    };
    support::ScriptedDialogs script;
    script.expect_modal("Tquickhelp", [&](QWidget& w) {
        auto& help = static_cast<Tquickhelp&>(w);
        // One tab for each expected page, compared in order by title and then by lines.
        ASSERT_EQ(help.PageControl1->count(), static_cast<int>(expected.size()));
        for (int i = 0; i < help.PageControl1->count(); ++i) {
            EXPECT_EQ(help.PageControl1->tabText(i), expected[i].first);
            EXPECT_EQ(page_lines(*help.PageControl1->widget(i)), expected[i].second)
                << expected[i].first.toStdString();
        }
        help.OKButton->click();
    });
    form->QuickHelp1->trigger();
}

TEST_F(Dialogs, EveryQuickHelpLineShowsWholeOnItsPage)
{
    ASSERT_NE(quickhelp.get(), nullptr);
    Tquickhelp& help = *quickhelp;
    help.show();
    // The dialog must open at its designed size, since every fit below is measured within it.
    ASSERT_EQ(help.size(), QSize(Tquickhelp::designed_width, Tquickhelp::designed_height));
    for (int i = 0; i < help.PageControl1->count(); ++i) {
        QWidget& page = *help.PageControl1->widget(i);
        SCOPED_TRACE(help.PageControl1->tabText(i).toStdString());
        help.PageControl1->setCurrentIndex(i);
        QCoreApplication::processEvents();
        ASSERT_TRUE(page.isVisible());
        const QRect room = page.rect();
        for (QWidget* row : page.findChildren<QWidget*>("line", Qt::FindDirectChildrenOnly)) {
            // Rows are direct children of the page, so their geometry is already in page
            // coordinates.
            EXPECT_TRUE(room.contains(row->geometry()));
            for (QWidget* piece : row->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                // A piece's position is relative to its row, so it is mapped to the page before
                // the containment test.
                const QRect on_page(row->mapTo(&page, piece->pos()), piece->size());
                auto* label = qobject_cast<QLabel*>(piece);
                SCOPED_TRACE(label ? label->text().toStdString() : piece->toolTip().toStdString());
                EXPECT_TRUE(room.contains(on_page));
                if (!label)
                    continue;
                // The text in the font the label draws with, wrapped as it wraps.
                const QFontMetrics metrics = label->fontMetrics();
                // The label's alignment plus word wrap when it wraps, so the measured box is laid
                // out as the label draws it.
                const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
                const QRect text = metrics.boundingRect(label->contentsRect(), flags, label->text());
                // The wrapped text must fit the label's contents; a failure prints both sizes.
                EXPECT_TRUE(label->contentsRect().contains(text))
                    << text.width() << " x " << text.height() << " in " << label->contentsRect().width() << " x "
                    << label->contentsRect().height();
            }
        }
        // A page's "example" widget is optional, but when present it must also fit the page.
        if (QWidget* example = page.findChild<QWidget*>("example")) {
            EXPECT_TRUE(room.contains(example->geometry()));
        }
    }
    help.hide();
}

} // namespace
