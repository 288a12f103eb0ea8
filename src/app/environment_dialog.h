#pragma once

// The environment variables dialog: how graphs are computed. It keeps no
// copy of the settings: every activation loads the main window's fields and
// OK writes them back one by one. Changes that call for the graphs to be
// computed again set the main window's settings_changed.

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class Tradio_group;

class TEnvironmentForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 420;
    static constexpr int designed_height = 303;
    static constexpr int explained_height = 404;

    explicit TEnvironmentForm(QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    // "Parameters"
    QLineEdit* Edit1;  // scanning interval for line searches
    QLineEdit* Edit3;  // implicit equation scanning interval
    QLineEdit* Edit4;  // implicit equation step length
    QLineEdit* Edit2;  // integer rounding latitude
    // "D.E.s"
    QLineEdit* Edit6;  // step length
    Tradio_group* RadioGroup2; // method
    QLineEdit* Edit5;  // swap parameter
    QLineEdit* Edit7;  // loop latitude
    // "Miscellaneous"
    Tradio_group* RadioGroup1; // angle units
    QLineEdit* Edit8;  // initial array size
    QLineEdit* Edit9;  // array increment
    QCheckBox* CheckBox1;      // "Check for loops"
    QPlainTextEdit* Memo2;     // the note under it
    // "Scatter"
    QLineEdit* Edit10; // pixel distance for frequency bars

    QPushButton* BitBtn1; // OK
    QPushButton* BitBtn2; // Cancel
    QPushButton* Explain; // "Explain..."
    QPlainTextEdit* Memo1; // the explanation, hidden until "Explain..."

    // Loads every field from the main window and clears its settings flag;
    // information box 600 on failure.
    void FormActivate();
    // Writes the angle unit (converting the polar range), then the fields in
    // order, and closes. A field that is not a number or lies outside its
    // bounds stops the writing with information box 601; the fields before
    // it keep their new values.
    void BitBtn1Click();
    // Shows or hides the explanation.
    void ExplainClick();
    // The explanation of the field entered (an edit or a radio group).
    void field_entered(QWidget* field);
    void PageControl1Change();
    void RadioGroup2Click();
    void radiogroup1Click();
    void CheckBox1Click();
    // The explanation of the method selected.
    void diff_method_explain();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_loop_note();
    void set_changed();
};
