// The tool buttons' pictures in every window, and the main window's tool rows
// reachable at a narrow and a wide window.
#include "app/main_window_fixture.h"
#include "app/quick_help.h"
#include "formula/editor_window.h"
#include "platform/canvas.h"
#include "platform/tool_row.h"
#include "resources/button_pictures.h"
#include "scatter/scatter_window.h"
#include "shapes/transformation_window.h"
#include "tools/memo_pad.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace {

using support::MainWindowTest;

// The picture a button shows, as drawn for its icon size: empty when it has
// none or draws nothing.
int picture_pixels(const QToolButton& b)
{
    if (b.icon().isNull())
        return 0;
    const QImage img = b.icon().pixmap(b.iconSize(), 1.0).toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qAlpha(img.pixel(x, y)) > 64;
    return n;
}

// The button has a picture that draws something and is shown at the size
// it was drawn for, not shrunk into the button.
void expect_picture(const QToolButton& b)
{
    SCOPED_TRACE(b.objectName().toStdString() + " " + b.toolTip().toStdString());
    EXPECT_GT(picture_pixels(b), 20);
    EXPECT_NE(b.toolButtonStyle(), Qt::ToolButtonTextOnly);
    EXPECT_LE(b.iconSize().height(), b.height() - 2);
    EXPECT_LE(b.iconSize().width(), b.width() - 2);
}

// Every tool button under the widget has a picture; the named buttons show
// their value as text instead.
void expect_pictures(QWidget& window, const char* what, std::set<QString> showing_values = {})
{
    SCOPED_TRACE(what);
    const QList<QToolButton*> buttons = window.findChildren<QToolButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    for (QToolButton* b : buttons) {
        if (b->inherits("QToolBarExtension"))
            continue; // the style's own, for a tool bar too short for its buttons
        if (showing_values.erase(b->objectName())) {
            EXPECT_TRUE(b->icon().isNull());
            EXPECT_FALSE(b->text().isEmpty());
            continue;
        }
        expect_picture(*b);
    }
    EXPECT_TRUE(showing_values.empty());
}

QImage picture_of(const QToolButton& b) { return b.icon().pixmap(b.iconSize(), 1.0).toImage(); }

int pixels_in(const QImage& img, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == colour;
    return n;
}

class ToolButtons : public MainWindowTest {
protected:
    // Each control of each row, reached as a user would: with the row's
    // arrows when it is not in view. It then lies inside the window, clear
    // of the arrows, and a click at its centre lands on it.
    void expect_every_control_reachable(int width)
    {
        SCOPED_TRACE(width);
        form->set_client_size(width, client_height);
        QApplication::processEvents();
        ASSERT_EQ(form->client_width(), width);
        QWidget* client = form->client();
        int controls = 0;
        for (platform::ToolRow* row : form->tool_rows) {
            ASSERT_NE(row, nullptr);
            SCOPED_TRACE(row->objectName().toStdString());
            EXPECT_EQ(row->width(), width);
            for (int clicks = 0; row->offset() > 0 && clicks < 20; ++clicks)
                QTest::mouseClick(row->left_arrow(), Qt::LeftButton);
            ASSERT_EQ(row->offset(), 0);
            const QRect shown(row->mapTo(client, row->shown_rect().topLeft()), row->shown_rect().size());
            for (QWidget* c : row->strip()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (c->isHidden())
                    continue;
                SCOPED_TRACE(c->objectName().toStdString());
                const auto place = [&] { return QRect(c->mapTo(client, QPoint(0, 0)), c->size()); };
                for (int clicks = 0; !shown.contains(place()) && clicks < 20; ++clicks)
                    QTest::mouseClick(row->right_arrow(), Qt::LeftButton);
                EXPECT_TRUE(shown.contains(place()));
                EXPECT_TRUE(client->rect().contains(place()));
                EXPECT_LE(place().bottom(), form->plot_top);
                QWidget* hit = client->childAt(place().center());
                EXPECT_TRUE(hit == c || c->isAncestorOf(hit)) << (hit ? hit->objectName().toStdString() : "none");
                ++controls;
            }
        }
        // Both rows with the chalk panel, the dummy-variable tools and the exact coordinates.
        EXPECT_GE(controls, 70);
    }
};

TEST_F(ToolButtons, EveryToolButtonOfEveryWindowHasAPicture)
{
    expect_pictures(*form->ToolPanel, "main window", {"frameBtn"});
    EXPECT_EQ(form->frameBtn->text(), "0");
    expect_pictures(*Form12, "transformation window");
    expect_pictures(*Scatter2Form->Panel1, "scatter window");
    expect_pictures(*LogForm, "memo pad");
    // The quick help's pages but the last, whose buttons are the entry
    // window's keys showing their glyphs (below).
    const int pages = quickhelp->PageControl1->count();
    ASSERT_EQ(quickhelp->PageControl1->tabText(pages - 1), "Variables");
    for (int i = 0; i < pages - 1; ++i)
        expect_pictures(*quickhelp->PageControl1->widget(i), "quick help");
    // The entry window's two formatting buttons.
    expect_picture(*edit_form->back55);
    expect_picture(*edit_form->jump);
}

TEST_F(ToolButtons, QuickHelpShowsTheToolBarsOwnPictures)
{
    // Each picture of the quick help is the picture of the button with that hint.
    std::map<QString, QImage> by_hint;
    const auto take = [&](QWidget& window) {
        for (QToolButton* b : window.findChildren<QToolButton*>())
            if (!b->icon().isNull())
                by_hint[b->toolTip()] = b->icon().pixmap(b->iconSize(), 1.0).toImage();
    };
    take(*form->ToolPanel);
    take(*edit_form);
    int pictures = 0;
    for (int i = 0; i < quickhelp->PageControl1->count(); ++i)
        for (QToolButton* b : quickhelp->PageControl1->widget(i)->findChildren<QToolButton*>()) {
            SCOPED_TRACE(b->toolTip().toStdString());
            if (b->icon().isNull()) {
                // A key of the entry window, with its glyph and hint.
                const QList<QToolButton*> keys = edit_form->findChildren<QToolButton*>();
                const bool same = std::any_of(keys.begin(), keys.end(), [&](QToolButton* k) {
                    return k->text() == b->text() && k->toolTip() == b->toolTip();
                });
                EXPECT_TRUE(same) << b->text().toStdString();
                continue;
            }
            ASSERT_EQ(by_hint.count(b->toolTip()), 1u);
            EXPECT_EQ(b->icon().pixmap(b->iconSize(), 1.0).toImage(), by_hint[b->toolTip()]);
            ++pictures;
        }
    EXPECT_EQ(pictures, 19);
}

TEST_F(ToolButtons, ChalkButtonsAndNoOthersShowTheBoard)
{
    // What works on chalk is told from the graph commands at a glance: each
    // button whose hint speaks of chalk shows the board over a sixth of its
    // picture, and no other button shows it at all.
    std::set<QString> chalk;
    for (QToolButton* b : form->ToolPanel->findChildren<QToolButton*>()) {
        if (b->icon().isNull())
            continue;
        SCOPED_TRACE(b->objectName().toStdString() + " " + b->toolTip().toStdString());
        const QImage img = picture_of(*b);
        const int board = pixels_in(img, resources::chalk_board.rgba());
        if (b->toolTip().contains("chalk", Qt::CaseInsensitive)) {
            EXPECT_GT(board, img.width() * img.height() / 6);
            chalk.insert(b->objectName());
        } else {
            EXPECT_EQ(board, 0);
        }
    }
    for (QToolButton* b : {form->black_btn, form->wipe_last_btn, form->wipe_all_btn, form->connect_chalk_btn,
                           form->inside_chalk_btn, form->delete_chalk_btn, form->SpeedButton1, form->SpeedButton2})
        EXPECT_TRUE(chalk.count(b->objectName())) << b->objectName().toStdString();
}

TEST_F(ToolButtons, EachChalkColourButtonShowsTheColourItDrawsIn)
{
    // The colour a click gives the chalk pen is the colour on the board,
    // and no other colour button's.
    std::vector<std::pair<QToolButton*, QRgb>> buttons;
    for (QToolButton* b : form->ToolPanel->findChildren<QToolButton*>())
        if (b->toolTip() == "Chalk board") {
            b->click();
            ASSERT_EQ(form->tool_mode, 29);
            buttons.emplace_back(b, platform::to_rgb(form->chalk_pen.colour));
        }
    ASSERT_EQ(buttons.size(), 6u);
    std::set<QRgb> colours;
    for (const auto& [b, colour] : buttons) {
        SCOPED_TRACE(b->objectName().toStdString());
        colours.insert(colour);
        const QImage img = picture_of(*b);
        EXPECT_GT(pixels_in(img, colour), img.width() * img.height() / 10);
        EXPECT_GT(pixels_in(img, resources::chalk_board.rgba()), img.width() * img.height() / 6);
        for (const auto& [other, other_colour] : buttons) {
            if (other != b) {
                EXPECT_EQ(pixels_in(img, other_colour), 0) << other->objectName().toStdString();
            }
        }
    }
    EXPECT_EQ(colours.size(), 6u);
}

TEST_F(ToolButtons, EveryControlOfTheToolRowsCanBeReachedAndClicked)
{
    expect_every_control_reachable(800);
    expect_every_control_reachable(1280);
    // Wide enough for both rows: no arrows.
    for (platform::ToolRow* row : form->tool_rows) {
        EXPECT_FALSE(row->right_arrow()->isVisible());
        EXPECT_EQ(row->overflow(), 0);
    }
    expect_every_control_reachable(800);
    EXPECT_TRUE(form->tool_rows[1]->right_arrow()->isVisible());
}

TEST_F(ToolButtons, TheRowsKeepTheirPlaceAboveThePlotArea)
{
    for (int width : {800, 1280}) {
        form->set_client_size(width, client_height);
        QApplication::processEvents();
        EXPECT_EQ(form->plot_top, 64);
        EXPECT_EQ(form->tool_rows[0]->geometry(), QRect(0, 2, width, 24));
        EXPECT_EQ(form->tool_rows[1]->geometry(), QRect(0, 26, width, 24));
        EXPECT_LE(form->ToolPanel->geometry().bottom(), form->plot_top);
    }
    // The rows' order: the chalk panel follows the help button, the chalk
    // editing tools follow the exact coordinates.
    const auto left_of = [](QWidget* a, QWidget* b) { return a->geometry().right() < b->geometry().left(); };
    EXPECT_EQ(form->SpeedButton35->parentWidget(), form->black_btn->parentWidget());
    EXPECT_TRUE(left_of(form->SpeedButton35, form->black_btn));
    EXPECT_TRUE(left_of(form->black_btn, form->ComboBox1));
    EXPECT_EQ(form->Edit5->parentWidget(), form->delete_chalk_btn->parentWidget());
    EXPECT_TRUE(left_of(form->Edit5, form->delete_chalk_btn));
    EXPECT_TRUE(left_of(form->frameBtn, form->addbutton));
}

} // namespace
