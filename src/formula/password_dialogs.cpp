/*
 * Builds the two modal password dialogs of a formula: one checks typed text against a stored
 * protected password, the other turns typed text into that protected form. Both share one layout
 * builder. A show the program asks for resets each dialog's result and empties the edit. OK, or
 * Return in the edit, computes the result, clears the edit and ends the modal loop with mrOk.
 */
#include "formula/password_dialogs.h"

#include "formula/formula_records.h"
#include "mathlib/error_unit.h"
#include "platform/dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

namespace {

// CustomizeWindowHint with only the title and close hints leaves the window without minimize or
// maximize buttons.
constexpr Qt::WindowFlags dialog_flags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// The label, the masked edit and the OK button, in the dialog's designed places.
void build(QWidget& dialog, const QString& prompt, QLabel*& label, QLineEdit*& edit, QPushButton*& ok)
{
    label = new QLabel(prompt, &dialog);
    label->setObjectName(QStringLiteral("Label1"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setGeometry(8, 8, 284, 30);

    edit = new QLineEdit(&dialog);
    edit->setObjectName(QStringLiteral("Edit1"));
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    edit->setGeometry(8, 44, 284, 21);

    ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setIcon(dialog.style()->standardIcon(QStyle::SP_DialogOkButton));
    ok->setGeometry(112, 76, 75, 25);
    ok->setDefault(true);
    // Return in the edit acts like clicking OK, so keyboard entry takes the same path as the
    // button.
    QObject::connect(edit, &QLineEdit::returnPressed, ok, &QPushButton::click);
}

void empty_and_focus(QLineEdit& edit)
{
    edit.clear();
    edit.setFocus();
}

} // namespace

Tpasswordform::Tpasswordform(QWidget* parent) : QWidget(parent, dialog_flags)
{
    setObjectName("passwordform");
    setWindowTitle("View formula access");
    build(*this, QStringLiteral("To view this formula you must enter the password"), Label1, Edit1, BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, &Tpasswordform::BitBtn1Click);
    resize(designed_width, designed_height);
}

void Tpasswordform::FormActivate()
{
    granted = false;
    empty_and_focus(*Edit1);
}

void Tpasswordform::BitBtn1Click()
{
    // The match is taken from the edit before it is cleared, so the typed text is not left in the
    // widget afterwards.
    granted = password_matches(expected, Edit1->text().toStdString());
    Edit1->clear();
    if (!granted)
        information_box(1000, QStringLiteral("You have typed the wrong password."), QStringLiteral("Access denied"));
    // The modal result is mrOk whether or not the password matched, so callers must read granted
    // rather than the result code.
    platform::end_modal(*this, platform::mrOk);
}

void Tpasswordform::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored; skipping them keeps such a restore from resetting the dialog.
    if (!event->spontaneous())
        FormActivate();
}

Tsetpassform::Tsetpassform(QWidget* parent) : QWidget(parent, dialog_flags)
{
    setObjectName("setpassform");
    setWindowTitle("Set password");
    build(*this, QStringLiteral("Enter the password that will be required to view this equation"), Label1, Edit1,
          BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, &Tsetpassform::BitBtn1Click);
    resize(designed_width, designed_height);
}

void Tsetpassform::FormShow()
{
    confirmed = false;
    password.clear();
    empty_and_focus(*Edit1);
}

void Tsetpassform::BitBtn1Click()
{
    password = protect_password(Edit1->text().toStdString());
    confirmed = true;
    Edit1->clear();
    platform::end_modal(*this, platform::mrOk);
}

void Tsetpassform::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}
