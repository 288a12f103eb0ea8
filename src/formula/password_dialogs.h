#pragma once

// The view-password dialogs of a formula label: asking for the password, and
// setting it. Both are shown modally; only their OK button hands a result
// to the caller, and the typed text never leaves them in the clear.

#include <QWidget>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

// "View formula access": the caller sets expected (the formula's stored
// password line) and reads granted after the dialog has closed.
class Tpasswordform : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 300;
    static constexpr int designed_height = 130;

    explicit Tpasswordform(QWidget* parent = nullptr);

    QLabel* Label1;       // "To view this formula you must enter the password"
    QLineEdit* Edit1;     // masked with "*"
    QPushButton* BitBtn1; // OK

    std::string expected; // protected form (formula/formula_records.h)
    bool granted = false; // false at every showing until OK finds a match

    // Empties the edit and gives it the focus; access is not granted.
    void FormActivate();
    // Checks the typed text (information box 1000 when wrong), empties the
    // edit and closes the dialog either way.
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
};

// "Set password": after OK, confirmed is true and password holds the
// protected form of the typed text (empty for an empty password). Closed in
// any other way, confirmed stays false.
class Tsetpassform : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 300;
    static constexpr int designed_height = 130;

    explicit Tsetpassform(QWidget* parent = nullptr);

    QLabel* Label1;       // "Enter the password that will be required to view this equation"
    QLineEdit* Edit1;     // masked with "*"
    QPushButton* BitBtn1; // OK

    std::string password;
    bool confirmed = false;

    // Empties the edit and gives it the focus; nothing is confirmed.
    void FormShow();
    // Hands the protected password over, empties the edit and closes.
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
};
