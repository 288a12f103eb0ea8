#pragma once

// The SVG export window: the SVG text of the text boxes and chalk marks, for copying.

#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TForm2;

// A text as a single-quoted JavaScript string literal that is also safe as XML
// character data: backslash and both quotes escaped, line ends as \n and \r,
// "<", ">" and "&" as \x3C, \x3E, \x26, U+2028, U+2029 and the other control
// characters as \u or \x escapes; everything else as it is.
QString svg_string_literal(const QString& text);

// The doclinks of the SVG text: when on, a box's link is pre, its first line and post.
struct Tsvg_links {
    bool on = false;
    QString pre;
    QString post = QStringLiteral(".html");
};

// The SVG text of the window's text boxes and chalk marks in client pixels,
// one string a line: the header with the bounding rectangle (with a 10-pixel
// margin; 0 x 0 when there is nothing), one SVG_textbox call a box and one
// SVG_line call a mark in collection order inside the script.
QStringList svg_text(TForm2& form, const Tsvg_links& links);

class TSVGForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 806;
    static constexpr int designed_height = 675;
    static constexpr int memo_width = 633;

    explicit TSVGForm(QWidget* parent = nullptr);

    // "Create SVG": the memo emptied and filled with the SVG text of the main window.
    void Button1Click();
    // "Add doclinks": the panel of the two link texts follows the tick.
    void CheckBox1Click();

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr;
};
