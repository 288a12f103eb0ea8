/*
 * Turns the main window's text boxes and chalk marks into SVG text: a script that calls
 * SVG_textbox once per box and SVG_line once per mark. svg_text first finds the boxes' and marks'
 * bounding rectangle, adds a margin, and sizes the svg from it. It then shifts every coordinate so
 * the rectangle's corner becomes the origin. TSVGForm lays out a memo and controls, and its button
 * writes svg_text's lines into the memo, optionally wrapping each box's first line in a link
 * prefix and suffix.
 */
#include "files/svg_window.h"

#include "app/main_window.h"
#include "mathlib/colours.h"
#include "shapes/chalk.h"
#include "tools/textbox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdint>

// Quotes text as a single-quoted script literal that cannot close the literal or the script
// element. For example, a<b'c becomes 'a\x3Cb\'c'.
QString svg_string_literal(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('\'');
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\'': out += QStringLiteral("\\'"); break;
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'<': out += QStringLiteral("\\x3C"); break;
        case u'>': out += QStringLiteral("\\x3E"); break;
        case u'&': out += QStringLiteral("\\x26"); break;
        default:
            // C0 controls, DEL and C1 controls become two uppercase hex digits; for example 0x07
            // gives \x07 and 0x9F gives \x9F.
            if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
                out += QStringLiteral("\\x") + QString::number(unsigned(u), 16).toUpper().rightJustified(2, u'0');
            else if (u == 0x2028 || u == 0x2029)
                out += QStringLiteral("\\u%1").arg(unsigned(u), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('\'');
    return out;
}

namespace {

QString hex_colour(std::int32_t colour)
{
    // Only the low 24 bits are kept, so the top byte of the colour is dropped before colour_hex
    // sees it; the result is wrapped in double quotes.
    return QStringLiteral("\"#") + colour_hex(static_cast<int>(static_cast<std::uint32_t>(colour) & 0xFFFFFFu)) +
           QLatin1Char('"');
}

// The bounding rectangle of the picture's boxes and marks in client pixels.
struct Bounds {
    // The sentinel values are never read as a result; empty records whether take has run at least
    // once.
    std::int64_t min_x = 999999, min_y = 999999, max_x = -999999, max_y = -999999;
    bool empty = true;

    void take(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
    {
        min_x = std::min(min_x, left);
        min_y = std::min(min_y, top);
        max_x = std::max(max_x, right);
        max_y = std::max(max_y, bottom);
        empty = false;
    }
};

} // namespace

QStringList svg_text(TForm2& form, const Tsvg_links& links)
{
    Bounds b;
    for (int i = 0; i < form.textboxes.count(); ++i) {
        const Tbox& box = form.textboxes[i].box;
        // The right and bottom edges are summed in 64 bits, so a large left plus width cannot
        // overflow int.
        b.take(box.left, box.top, std::int64_t(box.left) + box.width, std::int64_t(box.top) + box.height);
    }
    int out = 0;
    for (int i = 0; i < form.chalks.count(); ++i) {
        Tchalk& mark = form.chalks[i];
        // A mark with no bits adds nothing to the bounds, yet it is still written below as a
        // one-point line.
        if (mark.bit_count() == 0)
            continue;
        // The extent is computed here, before its minimum and maximum are read.
        mark.find_extent();
        // The mark's max_y gives the rectangle's top and its min_y the bottom.
        b.take(form.screenx(mark.min_x, out), form.screeny(mark.max_y, out), form.screenx(mark.max_x, out),
               form.screeny(mark.min_y, out));
    }
    std::int64_t width = 0, height = 0;
    // A 10-pixel margin surrounds the content: boxes spanning x 100..300 give min_x 90 and width
    // 220. With no content the size is 0×0 and the offset 0, so coordinates are left unshifted.
    if (!b.empty) {
        b.min_x -= 10;
        b.min_y -= 10;
        b.max_x += 10;
        b.max_y += 10;
        width = b.max_x - b.min_x;
        height = b.max_y - b.min_y;
    } else {
        b.min_x = b.min_y = 0;
    }

    const auto num = [](std::int64_t v) { return QString::number(v); };
    QStringList lines;
    lines << QStringLiteral("<svg width=\"") + num(width) + QStringLiteral("\" height=\"") + num(height) +
                 QStringLiteral("\">");
    lines << QStringLiteral("<script>");
    for (int i = 0; i < form.textboxes.count(); ++i) {
        const Tbox_textbox& t = form.textboxes[i];
        QStringList parts;
        for (const std::string& line : t.lines)
            parts << QString::fromStdString(line);
        // Only the box's first line is used for the link. For example, first line "intro" with
        // post text ".html" and empty pre text gives "intro.html".
        const QString first = parts.isEmpty() ? QString() : parts.front();
        const QString link = links.on ? links.pre + first + links.post : first;
        lines << QStringLiteral("SVG_textbox(") + num(t.box.left - b.min_x) + QLatin1Char(',') +
                     num(t.box.top - b.min_y) + QLatin1Char(',') + num(t.box.width) + QLatin1Char(',') +
                     num(t.box.height) + QLatin1Char(',') + svg_string_literal(parts.join(QStringLiteral("<br>"))) +
                     QLatin1Char(',') + svg_string_literal(link) + QStringLiteral(", ") + hex_colour(t.back_colour) +
                     QStringLiteral(", ") + hex_colour(t.text_colour) + QStringLiteral(", ") +
                     hex_colour(t.frame_colour) + QStringLiteral(", ") + num(t.frame_width) +
                     QStringLiteral(", ") + num(std::int64_t(t.font_height) * 22 / 32) + QStringLiteral(");");
    }
    for (int i = 0; i < form.chalks.count(); ++i) {
        const Tchalk& mark = form.chalks[i];
        QString points;
        const auto point = [&](extended x, extended y) {
            points += num(form.screenx(x, out) - b.min_x) + QLatin1Char(',') + num(form.screeny(y, out) - b.min_y) +
                      QLatin1Char(' ');
        };
        // The mark's start point comes first, then each bit's point. Each pair is written as x,y
        // followed by a space, so the list ends with a space.
        point(mark.x, mark.y);
        for (int k = 0; k < mark.bit_count(); ++k)
            point(mark.bit_x(k), mark.bit_y(k));
        lines << QStringLiteral("SVG_line(\"") + points + QStringLiteral("\", ") + hex_colour(mark.pen.colour) +
                     QStringLiteral(", ") + num(mark.pen.width) + QStringLiteral(");");
    }
    lines << QStringLiteral("</script>");
    lines << QStringLiteral("</svg>");
    return lines;
}

// The memo fills the left side at full height. The controls stand in a column 16 pixels right of
// it, and the link panel stays disabled until the check box is ticked.
TSVGForm::TSVGForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("SVGForm");
    setWindowTitle("SVGForm");
    resize(designed_width, designed_height);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setGeometry(0, 0, memo_width, designed_height);

    const int right = memo_width + 16;
    Button1 = new QPushButton(QStringLiteral("Create SVG"), this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(right, 16, 130, 28);

    CheckBox1 = new QCheckBox(QStringLiteral("Add doclinks"), this);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setGeometry(right, 64, 130, 24);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(right, 96, 140, 120);
    Label1 = new QLabel(QStringLiteral("pre text"), Panel1);
    Label1->setObjectName("Label1");
    Label1->setGeometry(4, 4, 130, 18);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(4, 24, 130, 24);
    Label2 = new QLabel(QStringLiteral("post text"), Panel1);
    Label2->setObjectName("Label2");
    Label2->setGeometry(4, 56, 130, 18);
    Edit2 = new QLineEdit(QStringLiteral(".html"), Panel1);
    Edit2->setObjectName("Edit2");
    Edit2->setGeometry(4, 76, 130, 24);
    Panel1->setEnabled(false);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
}

void TSVGForm::CheckBox1Click() { Panel1->setEnabled(CheckBox1->isChecked()); }

void TSVGForm::Button1Click()
{
    // The memo is cleared first, so without a main form it stays empty.
    Memo1->clear();
    if (!Form2)
        return;
    // The link settings are read at the moment of the click, so edits to the fields take effect on
    // the next Create SVG.
    const Tsvg_links links{CheckBox1->isChecked(), Edit1->text(), Edit2->text()};
    Memo1->setPlainText(svg_text(*Form2, links).join(QLatin1Char('\n')));
}
