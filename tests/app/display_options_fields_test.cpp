// Every number field of the display options dialog: each reaches its own
// setting, takes both ends of its range and clamps the values just outside,
// and the setting it reaches comes back from the saved document. The formula
// font height also goes into every formula and its record.

#include "app/display_options_dialog.h"
#include "app/pointset.h"
#include "files/document_file.h"
#include "formula/formula.h"
#include "main_window_fixture.h"
#include "plotwindow/records.h"
#include "support/text_record.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

struct Field {
    const char* name;
    QLineEdit* TDisplayOptionsForm::*edit;
    std::function<std::int32_t&(TForm2&)> setting;
    int low, high;
    int distinct; // inside the range, and taken by no other field
    bool stored = true; // written to the full file and read back
};

#define SETTING(member) [](TForm2& f) -> std::int32_t& { return f.member; }

// The ranges of the dialog's OK, one row for each of its number fields.
const std::vector<Field>& fields()
{
    using D = TDisplayOptionsForm;
    static const std::vector<Field> all = {
        {"graph pen width", &D::Edit1, SETTING(graph_pen.width), 1, 10, 2},
        {"tangent pen width", &D::Edit2, SETTING(tangent_pen.width), 1, 10, 3},
        {"tangent field pen width", &D::Edit3, SETTING(tangent_field_pen.width), 1, 10, 4},
        {"tangent field spacing", &D::Edit4, SETTING(tangent_field_spacing), 1, 80, 14},
        {"formula font height", &D::Edit5, SETTING(formula_font_height), 12, 80, 20},
        {"variable font height", &D::Edit6, SETTING(variable_font_height), 10, 80, 21},
        {"coordinate font height", &D::Edit7, SETTING(coordinate_font_height), 10, 80, 22},
        {"area font height", &D::Edit15, SETTING(area_font_height), 10, 80, 23},
        {"angle font height", &D::Edit16, SETTING(angle_font_height), 10, 80, 24},
        {"length font height", &D::Edit17, SETTING(length_font_height), 10, 80, 25},
        {"variable digits", &D::Edit13, SETTING(variable_digits), 1, 17, 7},
        {"coordinate digits", &D::Edit14, SETTING(coordinate_digits), 1, 17, 9},
        {"area digits", &D::Edit18, SETTING(area_digits), 1, 17, 10},
        {"angle digits", &D::Edit19, SETTING(angle_digits), 1, 17, 11},
        {"length digits", &D::Edit20, SETTING(length_digits), 1, 17, 12},
        {"axes pen width", &D::Edit8, SETTING(axes_pen.width), 1, 10, 5},
        {"minimum label distance", &D::Edit9, SETTING(min_label_distance), 5, 1000, 500},
        {"polygon pen width", &D::Edit10, SETTING(shape_pen.width), 1, 10, 6},
        {"chalk pen width", &D::Edit11, SETTING(chalk_pen.width), 1, 20, 13},
        {"shading spacing", &D::Edit12, SETTING(shading_spacing), 1, 80, 17, false},
    };
    return all;
}

#undef SETTING

class DisplayOptionsFields : public support::MainWindowTest {
protected:
    // Opens the dialog through its menu command; work ends it or it is cancelled.
    void display(const std::function<void(TDisplayOptionsForm&)>& work)
    {
        support::ScriptedDialogs script;
        script.expect_modal(
            "DisplayOptionsForm", [&](QWidget& w) { work(static_cast<TDisplayOptionsForm&>(w)); },
            platform::mrCancel);
        form->Tangentslinestyle1->trigger();
    }

    static void type(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    // Types each field's distinct value and presses OK.
    void enter_distinct_values()
    {
        display([](TDisplayOptionsForm& d) {
            for (const Field& f : fields())
                type(d.*(f.edit), QString::number(f.distinct));
            d.BitBtn1->click();
        });
    }
};

TEST_F(DisplayOptionsFields, TheTableHoldsEveryNumberFieldOfTheDialog)
{
    std::set<QLineEdit*> in_table;
    for (const Field& f : fields())
        in_table.insert(DisplayOptionsForm->*(f.edit));
    EXPECT_EQ(in_table.size(), fields().size()) << "a field twice";
    for (QLineEdit* edit : DisplayOptionsForm->findChildren<QLineEdit*>())
        EXPECT_EQ(in_table.count(edit), 1u) << edit->objectName().toStdString();
}

TEST_F(DisplayOptionsFields, EachFieldIsLoadedFromAndWrittenToItsOwnSetting)
{
    enter_distinct_values();
    std::set<int> seen;
    for (const Field& f : fields()) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(seen.insert(f.distinct).second) << "values must differ between fields";
        EXPECT_EQ(f.setting(*form), f.distinct);
    }
    // Shown again, each field holds its own setting.
    display([](TDisplayOptionsForm& d) {
        for (const Field& f : fields())
            EXPECT_EQ((d.*(f.edit))->text(), QString::number(f.distinct)) << f.name;
    });
}

TEST_F(DisplayOptionsFields, BothEndsOfEachRangeAreTakenAndTheValuesBeyondClamped)
{
    struct Probe {
        const char* side;
        int (*typed)(const Field&);
        int (*stored)(const Field&);
    };
    const Probe probes[] = {
        {"low end", [](const Field& f) { return f.low; }, [](const Field& f) { return f.low; }},
        {"high end", [](const Field& f) { return f.high; }, [](const Field& f) { return f.high; }},
        {"below", [](const Field& f) { return f.low - 1; }, [](const Field& f) { return f.low; }},
        {"above", [](const Field& f) { return f.high + 1; }, [](const Field& f) { return f.high; }},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.side);
        // Every field at once: a field read from another's box shows here too.
        display([&](TDisplayOptionsForm& d) {
            for (const Field& f : fields())
                type(d.*(f.edit), QString::number(p.typed(f)));
            d.BitBtn1->click();
        });
        for (const Field& f : fields())
            EXPECT_EQ(f.setting(*form), p.stored(f)) << f.name;
        // Each field on its own, the others at their distinct values.
        for (const Field& f : fields()) {
            SCOPED_TRACE(f.name);
            enter_distinct_values();
            display([&](TDisplayOptionsForm& d) {
                type(d.*(f.edit), QString::number(p.typed(f)));
                d.BitBtn1->click();
            });
            for (const Field& other : fields())
                EXPECT_EQ(other.setting(*form), &other == &f ? p.stored(f) : other.distinct) << other.name;
        }
    }
}

TEST_F(DisplayOptionsFields, EachStoredSettingComesBackFromTheSavedDocument)
{
    enter_distinct_values();
    const std::string text = document_text(*form);
    display([](TDisplayOptionsForm& d) {
        for (const Field& f : fields())
            type(d.*(f.edit), QString::number(f.low));
        d.BitBtn1->click();
    });
    read_document(*form, text, false);
    // A setting the file does not hold keeps its current value.
    for (const Field& f : fields())
        EXPECT_EQ(f.setting(*form), f.stored ? f.distinct : f.low) << f.name;
}

TEST_F(DisplayOptionsFields, TheFormulaFontHeightGoesIntoEveryFormulaAndItsRecord)
{
    new_equation("y=x");
    new_equation("y=2x");
    const int old_height = form->formula_font_height;
    for (const int height : {12, 33, 80}) {
        SCOPED_TRACE(height);
        ASSERT_NE(height, old_height);
        display([&](TDisplayOptionsForm& d) {
            type(d.Edit5, QString::number(height));
            d.BitBtn1->click();
        });
        ASSERT_EQ(form->formula_font_height, height);
        for (int i = 0; i < form->pointsets.count(); ++i) {
            SCOPED_TRACE(i);
            Tformula& formula = *form->pointsets[i].formula;
            EXPECT_EQ(formula.base_size, height);
            EXPECT_EQ(formula.font.height, -height);
            // The record: the base size, then the font at the same height.
            platform::Font font = formula.font;
            font.height = -height;
            const std::string sizes = support::written([&](TextWriter& file) {
                file.write_int(height);
                file.end_line();
                save_font(file, font);
            });
            const std::string record = support::written([&](TextWriter& file) { formula.save(file); });
            EXPECT_NE(record.find(sizes), std::string::npos) << record;
        }
    }
    // A formula read back from the document has the size it was saved with.
    read_document(*form, document_text(*form), false);
    for (int i = 0; i < form->pointsets.count(); ++i) {
        EXPECT_EQ(form->pointsets[i].formula->base_size, 80);
        EXPECT_EQ(form->pointsets[i].formula->font.height, -80);
    }
}

} // namespace
