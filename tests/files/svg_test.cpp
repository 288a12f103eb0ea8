/*
 * Checks the SVG export from both ends: svg_text turns the form's text boxes and chalk marks into
 * an <svg> element whose <script> holds one SVG_textbox or SVG_line call per item, and TSVGForm
 * wraps that in a window with a memo, a Create SVG button and doclink fields. Positions are
 * measured from the rectangle that holds every box and every added chalk point, less a 10-pixel
 * margin, so the element is that rectangle plus 20 each way. Texts and links are written as
 * JavaScript literals, and literals decodes them again so tests compare the real strings rather
 * than their escaped form.
 */
#include "app/main_window.h"
#include "files/svg_window.h"
#include "mathlib/colours.h"
#include "shapes/chalk.h"
#include "support/record_form.h"
#include "tools/textbox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The values of the single-quoted JavaScript string literals of a line, decoded.
std::vector<QString> literals(const QString& line)
{
    std::vector<QString> values;
    // Each opening quote starts a literal; the inner loop stops on the closing quote, so this
    // loop's ++i steps past it and anything between literals, such as commas and numbers, is
    // skipped by the continue.
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != u'\'')
            continue;
        QString value;
        for (++i; i < line.size() && line[i] != u'\''; ++i) {
            if (line[i] != u'\\') {
                value += line[i];
                continue;
            }
            // The character after a backslash picks the escape: n and r give line breaks, x and u
            // take the next 2 or 4 hex digits as one UTF-16 unit, and any other, such as a quote
            // or a backslash, stands for itself. Example: \x3C reads "3C" as 0x3C, appends '<',
            // and moves i past both digits.
            const QChar c = line[++i];
            if (c == u'n')
                value += u'\n';
            else if (c == u'r')
                value += u'\r';
            else if (c == u'x' || c == u'u') {
                const int digits = c == u'x' ? 2 : 4;
                value += QChar(char16_t(line.mid(i + 1, digits).toUInt(nullptr, 16)));
                i += digits;
            } else
                value += c;
        }
        // An empty literal still adds an entry, so positions in the result follow the order of the
        // literals in the line.
        values.push_back(value);
    }
    return values;
}

// Each test fills the form supplied by RecordFormTest and renders it afresh with svg_text, reading
// the generated lines back.
class SvgText : public support::RecordFormTest {
protected:
    Tbox_textbox& add_box(int left, int top, int width, int height, const std::vector<std::string>& lines,
                          Ttextbox_style style = {})
    {
        // Create takes only the left and top; the width and height are set on the created box
        // afterwards.
        Tbox_textbox& box = Tbox_textbox::Create(form.textboxes, left, top, lines, style, form, form.next_tag);
        box.box.width = width;
        box.box.height = height;
        return box;
    }
    QStringList text(const Tsvg_links& links = {}) { return svg_text(form, links); }
    // Doclinks ticked with the window's default texts.
    static Tsvg_links doclinks()
    {
        // Only on is set, so the pre and post texts keep their defaults, which the tests show
        // produce the first line followed by .html.
        Tsvg_links links;
        links.on = true;
        return links;
    }
};

// Width 100 is the box's 80 plus a 10-pixel margin on each side and height 40 is 20 plus 20; the
// rectangle starts at the box itself, so 100,50 is written as 10,10. Font height 14 is written as
// 9.
TEST_F(SvgText, WorkedExampleOfOneTextBox)
{
    Ttextbox_style style;
    style.font_height = 14;
    add_box(100, 50, 80, 20, {"Hi"}, style);
    // With doclinks off the second literal repeats the text; the default style writes white back,
    // black text and frame, frame width 1.
    EXPECT_EQ(text(), (QStringList{"<svg width=\"100\" height=\"40\">", "<script>",
                                   "SVG_textbox(10,10,80,20,'Hi','Hi', \"#FFFFFF\", \"#000000\", \"#000000\", 1, 9);",
                                   "</script>", "</svg>"}));
}

// The common rectangle runs from left 30 to right 180 and top 50 to bottom 210, so 150+20 by
// 160+20. Box a lands at 100-30+10 = 80 and 50-50+10 = 10, box b at 10 and 200-50+10 = 160.
TEST_F(SvgText, BoxesAreMeasuredFromTheirCommonRectangle)
{
    Ttextbox_style style;
    // Colours hold red in the low byte and are written as #RRGGBB: 255 becomes #FF0000 and
    // 0x123456 becomes #563412.
    style.back_colour = 255;
    style.text_colour = 0x00FF00;
    style.frame_colour = 0x123456;
    style.frame_width = 3;
    add_box(100, 50, 80, 20, {"a"});
    add_box(30, 200, 10, 10, {"b"}, style);
    const QStringList lines = text();
    // The svg and script tags, one call per box, and the two closing tags.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "<svg width=\"170\" height=\"180\">");
    EXPECT_EQ(lines[2], "SVG_textbox(80,10,80,20,'a','a', \"#FFFFFF\", \"#000000\", \"#000000\", 1, 11);");
    EXPECT_EQ(lines[3], "SVG_textbox(10,160,10,10,'b','b', \"#FF0000\", \"#00FF00\", \"#563412\", 3, 11);");
}

TEST_F(SvgText, FontHeightIsScaledAndCutOff)
{
    // Every pair fits height times 11/16 with the fraction dropped: 33 gives 22.6875, written 22,
    // and 14 gives 9.625, written 9.
    const std::pair<int, int> cases[] = {{14, 9}, {16, 11}, {6, 4}, {33, 22}, {256, 176}};
    for (const auto& [height, written] : cases) {
        form.textboxes.clear();
        Ttextbox_style style;
        style.font_height = height;
        add_box(0, 0, 5, 5, {"x"}, style);
        EXPECT_TRUE(text()[2].endsWith(QStringLiteral(", 1, %1);").arg(written))) << height;
    }
}

TEST_F(SvgText, MultiLineBoxJoinsItsLinesInOneLiteral)
{
    add_box(0, 0, 5, 5, {"A", "B"});
    // Lines are joined with <br>, whose angle brackets are written as \x3C and \x3E; the link is
    // built from the first line only.
    EXPECT_TRUE(text()[2].contains(",'A\\x3Cbr\\x3EB','A', ")) << text()[2].toStdString();
    EXPECT_TRUE(text(doclinks()).at(2).contains(",'A\\x3Cbr\\x3EB','A.html', ")) << text(doclinks())[2].toStdString();
    EXPECT_EQ(literals(text()[2]), (std::vector<QString>{"A<br>B", "A"}));
    // A link with its own texts is pre, then the first line, then post.
    EXPECT_EQ(literals(text({true, "../pages/", ".htm"})[2]), (std::vector<QString>{"A<br>B", "../pages/A.htm"}));
}

TEST_F(SvgText, OneChalkMarkSpansItsPointsWhicheverWayDrawn)
{
    // Downwards, upwards and zigzag; the start point lies far outside the points.
    const std::vector<std::vector<std::pair<extended, extended>>> strokes = {
        {{0, 3}, {1, 2}, {2, 0}}, {{2, -1}, {1, 1}, {0, 4}}, {{0, 0}, {1, 3}, {2, -2}, {3, 1}}};
    for (const auto& stroke : strokes) {
        form.chalks.clear();
        Tchalk& mark = Tchalk::Create(form.chalks, 5, 5, form.chalk_pen, form);
        // Sentinels far outside any screen coordinate, so the first point sets both ends.
        int top = 1 << 30, bottom = -(1 << 30), out = 0;
        for (const auto& [x, y] : stroke) {
            mark.add_point(x, y);
            // The expected span is taken in pixels, as screeny gives them.
            top = std::min(top, form.screeny(y, out));
            bottom = std::max(bottom, form.screeny(y, out));
        }
        const QStringList lines = text();
        ASSERT_EQ(lines.size(), 5);
        // The element's height is the pixel span of the points plus the 10-pixel margin above and
        // below.
        const int height = bottom - top + 20;
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" height=\"%1\">").arg(height))) << lines[0].toStdString();
        ASSERT_TRUE(lines[2].startsWith("SVG_line(\""));
        // The point list is the text between the first pair of double quotes, pairs separated by
        // spaces with a trailing space, hence SkipEmptyParts.
        const QString points = lines[2].section('"', 1, 1);
        const QStringList pairs = points.split(' ', Qt::SkipEmptyParts);
        // One pair for the mark's start point and one per added point.
        ASSERT_EQ(pairs.size(), int(stroke.size()) + 1);
        int low = 1 << 30, high = -(1 << 30);
        // Starting at 1 leaves out the start point, which lies outside the rectangle.
        for (int i = 1; i < pairs.size(); ++i) {
            const int y = pairs[i].section(',', 1, 1).toInt();
            low = std::min(low, y);
            high = std::max(high, y);
        }
        // The highest point sits on the top margin and the lowest on the bottom margin, whatever
        // order the points were added in.
        EXPECT_EQ(low, 10);
        EXPECT_EQ(high, height - 10);
        // The start point comes first, outside the margin.
        EXPECT_LT(pairs[0].section(',', 0, 0).toInt(), 0);
        // A mark created with the form's chalk pen writes that pen's colour and width.
        EXPECT_TRUE(lines[2].endsWith(QStringLiteral("\", \"#%1\", %2);")
                                          .arg(colour_hex(form.chalk_pen.colour))
                                          .arg(form.chalk_pen.width)));
    }
}

TEST_F(SvgText, ChalkPointsArePixelsLessTheMinimum)
{
    // The box puts the rectangle's corner at 400,100, so every chalk coordinate is written less
    // 390 and 90.
    add_box(400, 100, 10, 10, {"t"});
    Tchalk& mark = Tchalk::Create(form.chalks, 410, 317, form.chalk_pen, form);
    // The mark's own pen is written rather than the form's: 0x0000FF has FF in its low byte and is
    // written #FF0000.
    mark.pen.colour = 0x0000FF;
    mark.pen.width = 4;
    int out = 0;
    mark.add_point(0, 0);
    // getx and gety turn pixel 420,330 into world coordinates; bit_x(1) and bit_y(1) read that
    // point back for the expected pixels.
    mark.add_point(form.getx(420), form.gety(330));
    const int x1 = form.screenx(mark.bit_x(1), out), y1 = form.screeny(mark.bit_y(1), out);
    const QStringList lines = text();
    ASSERT_EQ(lines.size(), 6);
    // Left 390 from the box, top 90 from the box.
    EXPECT_EQ(lines[3], QStringLiteral("SVG_line(\"%1,%2 10,227 %3,%4 \", \"#FF0000\", 4);")
                            .arg(form.screenx(mark.x, out) - 390)
                            .arg(form.screeny(mark.y, out) - 90)
                            .arg(x1 - 390)
                            .arg(y1 - 90));
}

TEST_F(SvgText, DegenerateDocuments)
{
    // With nothing on the form the element is 0 by 0 and the script is empty.
    EXPECT_EQ(text(), (QStringList{"<svg width=\"0\" height=\"0\">", "<script>", "</script>", "</svg>"}));

    // A mark without points does not count; a box without lines writes empty texts.
    Tchalk::Create(form.chalks, 700, 500, form.chalk_pen, form);
    Ttextbox_style style;
    // -1 has every byte set and is written #FFFFFF; -256 clears only the low byte and is written
    // #00FFFF.
    style.back_colour = -1;
    style.frame_colour = -256;
    add_box(100, 50, 80, 20, {}, style);
    const QStringList lines = text();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "<svg width=\"100\" height=\"40\">");
    EXPECT_EQ(lines[2], "SVG_textbox(10,10,80,20,'','', \"#FFFFFF\", \"#000000\", \"#00FFFF\", 1, 11);");
    // The pointless mark is still written after the box, with only its start point.
    EXPECT_TRUE(lines[3].startsWith("SVG_line(\"610,460 \""));
    // No lines give an empty text, and the default link is then only the post text.
    EXPECT_EQ(literals(text(doclinks())[2]), (std::vector<QString>{"", ".html"}));
}

TEST_F(SvgText, EmbeddedTextCannotBreakOutOfTheScript)
{
    // Each line tries to end the script, break out of a quote, start an escape, open markup or
    // close a CDATA section.
    const std::vector<std::string> box_lines = {"</script>", "say \"hi\" it's", "a\\b", "& <b>x</b>", "]]>"};
    add_box(10, 10, 50, 50, box_lines);
    // The link's pre and post texts carry quotes, an ampersand and a closing tag as well.
    const Tsvg_links links{true, "<a href='", "'>&\"</a>"};
    const QStringList lines = text(links);
    const QString svg = lines.join('\n');

    // The only </script> left is the real closing tag, and no ]]> survives.
    EXPECT_EQ(svg.count("</script>"), 1);
    EXPECT_FALSE(svg.contains("]]>"));
    // Reading the output as XML checks it stays well-formed and that exactly two elements start,
    // svg and script, so no embedded text turned into markup.
    QXmlStreamReader xml(svg);
    QString script;
    int elements = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement())
            ++elements;
        if (xml.isCharacters() && xml.name().isEmpty())
            script += xml.text();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(elements, 2);

    QString joined;
    for (const std::string& line : box_lines)
        joined += (joined.isEmpty() ? "" : "<br>") + QString::fromStdString(line);
    // Decoding recovers every line joined with <br>, and the link built from the first line,
    // </script>, between the unchanged pre and post texts.
    EXPECT_EQ(literals(lines[2]), (std::vector<QString>{joined, links.pre + "</script>" + links.post}));
}

TEST(SvgStringLiteral, EveryTextDecodesToItself)
{
    // Empty, tab, CR and LF, the line and paragraph separators, DEL, a C1 control, code 1,
    // non-ASCII letters, and single quote, double quote and backslash.
    const QString texts[] = {"", "Hi", "tab\there", "cr\rlf\n", QString(QChar(0x2028)) + QChar(0x2029),
                             QString(QChar(0x7F)) + QChar(0x85) + QChar(1), "Grüße π", "'\"\\"};
    // The decoding ends at the closing quote only when every quote inside is escaped.
    for (const QString& t : texts) {
        const QString literal = svg_string_literal(t);
        EXPECT_EQ(literals(literal), std::vector<QString>{t}) << literal.toStdString();
        // Between the outer quotes no raw character below space, no <, >, &, separator, DEL or C1
        // control may appear.
        for (const QChar c : literal.mid(1, literal.size() - 2)) {
            EXPECT_GE(c.unicode(), 0x20) << literal.toStdString();
            EXPECT_FALSE(c == u'<' || c == u'>' || c == u'&' || c == QChar(0x2028) ||
                         c == QChar(0x2029) || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
                << literal.toStdString();
        }
    }
    EXPECT_EQ(svg_string_literal("a<b"), "'a\\x3Cb'");
    EXPECT_EQ(svg_string_literal(QString(QChar(0x2028))), "'\\u2028'");
    EXPECT_EQ(svg_string_literal("\x1f"), "'\\x1F'");
}

class SvgWindow : public SvgText {
protected:
    // Members, window among them, are built before this body runs, so Form2 is set only after
    // TSVGForm's constructor; the destructor body clears it before window is destroyed.
    SvgWindow() { Form2 = &form; }
    ~SvgWindow() override { Form2 = nullptr; }
    TSVGForm window;
};

TEST_F(SvgWindow, StartsAsDesigned)
{
    EXPECT_EQ(window.windowTitle(), "SVGForm");
    EXPECT_EQ(window.size(), QSize(TSVGForm::designed_width, TSVGForm::designed_height));
    EXPECT_EQ(window.Memo1->width(), 633);
    EXPECT_EQ(window.Button1->text(), "Create SVG");
    EXPECT_EQ(window.CheckBox1->text(), "Add doclinks");
    EXPECT_FALSE(window.CheckBox1->isChecked());
    // Unticked, the link fields' panel starts disabled; Edit2 holds the default post text.
    EXPECT_FALSE(window.Panel1->isEnabled());
    EXPECT_EQ(window.Edit1->text(), "");
    EXPECT_EQ(window.Edit2->text(), ".html");
}

TEST_F(SvgWindow, CreateSvgWritesTheMemoWithTheLinks)
{
    add_box(100, 50, 80, 20, {"Hi"});
    window.Memo1->setPlainText("old text");
    // Ticking enables the panel; Edit1 then becomes the link's pre text and Edit2's .html its post
    // text.
    window.CheckBox1->click();
    EXPECT_TRUE(window.Panel1->isEnabled());
    window.Edit1->setText("p/");
    // Create SVG replaces the memo's old text rather than appending to it.
    window.Button1->click();
    const QStringList lines = window.Memo1->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "<svg width=\"100\" height=\"40\">");
    EXPECT_TRUE(lines[2].startsWith("SVG_textbox(10,10,80,20,'Hi','p/Hi.html', ")) << lines[2].toStdString();
    // Unticking disables the panel but keeps both the memo and Edit1's text.
    window.CheckBox1->click();
    EXPECT_FALSE(window.Panel1->isEnabled());
    // The memo stays until the next "Create SVG".
    EXPECT_EQ(window.Memo1->toPlainText().split('\n'), lines);
    EXPECT_EQ(window.Edit1->text(), "p/");
}

} // namespace
