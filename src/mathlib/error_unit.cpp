/*
 * Builds the single modal information box and sends failures to it. prepare fills the form, which
 * is created when first needed, with a number, a message and more-info text. information_box and
 * information_box_check then show it modally, and showEvent calls FormShow to size the window and
 * collapse the extra text before the user sees it. BitBtn2Click toggles the more-info memo by
 * switching between two outer heights through set_outer_size. run_guarded reports every exception
 * except EFatalError through the box, while fatal_error shows the fatal dialog and then either
 * throws or ends the process, as fatal_ending says.
 */
#include "mathlib/error_unit.h"

#include "mathlib/errors.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Created by create_error_form and deleted and cleared by destroy_error_form when the application
// ends.
Terror_form* error_form = nullptr;

namespace {

// Outer sizes, frame included: the narrowest window, and the heights without and with the
// more-info memo.
constexpr int min_outer_width = 237;
constexpr int short_outer_height = 142;
constexpr int long_outer_height = 254;

// Frame of a fixed single-border window with a caption, used while the
// window system reports none (offscreen, or before the first show).
constexpr int nominal_frame_width = 6;
constexpr int nominal_frame_height = 25;

const QString more_caption = QStringLiteral("More Info");
const QString hide_caption = QStringLiteral("Hide Info");
// More-info text that means there is none; FormShow disables the More Info button for it.
const QString no_more_info = QStringLiteral("-");

FatalErrorEnding fatal_ending = FatalErrorEnding::exit_process;

// Fits the label to the width and height of all the lines of its text.
void size_label_to_text(QLabel& label)
{
    const QSize text = QFontMetrics(label.font()).size(0, label.text());
    label.resize(text);
}

void destroy_error_form()
{
    delete error_form;
    error_form = nullptr;
}

// Fills the window for one message, leaving the check box to the caller.
Terror_form& prepare(int number, const QString& more_info, const QString& message)
{
    Terror_form& form = create_error_form();
    // A box already on screen cannot be made modal again, so a nested report throws instead.
    if (form.isVisible())
        throw std::logic_error("Cannot make a visible window modal");
    form.number = number;
    form.Label1->setText(QStringLiteral("Information box ") + QString::number(number));
    size_label_to_text(*form.Label1);
    form.set_message(message);
    form.more_info = more_info;
    return form;
}

} // namespace

// Builds the fixed dialog with set child positions; the check box and the memo start hidden.
Terror_form::Terror_form(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("error_form"));
    setWindowTitle(QStringLiteral("Tallix 98 Information"));
    QFont form_font(platform::font_family("ms sans serif"));
    form_font.setPixelSize(11); // MS Sans Serif 8 point at 96 dots per inch
    setFont(form_font);
    setAutoFillBackground(true);
    // The window background takes the palette's button colour.
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    QFont bold = form_font;
    bold.setBold(true);
    Label1->setFont(bold);
    QPalette black = Label1->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    Label1->setPalette(black);
    Label1->move(8, 8);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->move(8, 32);
    // Width 0 until set_message sizes the label to a text.
    Label2->resize(0, QFontMetrics(form_font).height());

    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(8, 52, 213, 17);
    CheckBox1->hide();

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(8, 80, 75, 25);
    // Set as the default button, so Enter activates OK.
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &Terror_form::BitBtn1Click);

    BitBtn2 = new QPushButton(more_caption, this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(88, 80, 75, 25);
    connect(BitBtn2, &QPushButton::clicked, this, &Terror_form::BitBtn2Click);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 112, 185, 109);
    Memo1->hide();

    set_outer_size(min_outer_width, short_outer_height);
}

void Terror_form::set_message(const QString& message)
{
    Label2->setText(message);
    size_label_to_text(*Label2);
}

void Terror_form::set_outer_size(int width, int height)
{
    // Stores the requested outer size, then takes the frame off to get the client size; e.g. 237
    // by 142 with the nominal frame gives 231 by 117.
    outer_width_ = width;
    outer_height_ = height;
    int frame_width = nominal_frame_width;
    int frame_height = nominal_frame_height;
    const QSize frame = frameGeometry().size() - geometry().size();
    // The measured frame is used only when the window is visible and reports a frame of positive
    // size.
    if (isVisible() && frame.width() > 0 && frame.height() > 0) {
        frame_width = frame.width();
        frame_height = frame.height();
    }
    setFixedSize(std::max(1, width - frame_width), std::max(1, height - frame_height));
}

void Terror_form::FormShow()
{
    // The buttons' icons are looked up at the first showing, not at start-up.
    if (BitBtn1->icon().isNull()) {
        BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
        BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    }
    // The label's width plus 30, or the check box's width plus 30 when the box is shown and at
    // least as wide, and never below 237; e.g. a 250-pixel label gives 280.
    int width = Label2->width() + 30;
    if (!CheckBox1->isHidden() && CheckBox1->width() >= Label2->width())
        width = CheckBox1->width() + 30;
    width = std::max(width, min_outer_width);
    BitBtn2->setText(more_caption);
    Memo1->hide();
    // Every showing starts collapsed with an empty memo, whatever the previous box left behind.
    Memo1->clear();
    set_outer_size(width, short_outer_height);
    BitBtn2->setEnabled(more_info != no_more_info);
    BitBtn1->setFocus();
}

void Terror_form::BitBtn1Click()
{
    platform::end_modal(*this, platform::mrOk);
}

void Terror_form::BitBtn2Click()
{
    // The caption holds the state: More Info expands the window, Hide Info collapses it.
    if (BitBtn2->text() == more_caption) {
        BitBtn2->setText(hide_caption);
        // The memo spans the window width less 18 pixels; at 237 that is 219.
        Memo1->setGeometry(8, 112, outer_width_ - 18, 109);
        Memo1->setPlainText(more_info);
        Memo1->show();
        set_outer_size(outer_width_, long_outer_height);
    } else {
        BitBtn2->setText(more_caption);
        Memo1->hide();
        Memo1->clear();
        set_outer_size(outer_width_, short_outer_height);
    }
}

void Terror_form::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only a show that the program triggers resets the box; one the window system sends on its own
    // does not.
    if (!event->spontaneous())
        FormShow();
}

void Terror_form::closeEvent(QCloseEvent* event)
{
    event->ignore(); // only OK closes the window
}

void Terror_form::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses More Info only when that button has focus and is enabled; otherwise it
        // presses OK.
        if (focusWidget() == BitBtn2 && BitBtn2->isEnabled())
            BitBtn2->click();
        else
            BitBtn1->click();
        return;
    case Qt::Key_Escape:
        return; // no cancel button: Esc does nothing
    default:
        QWidget::keyPressEvent(event);
    }
}

Terror_form& create_error_form()
{
    if (!error_form) {
        error_form = new Terror_form;
        // destroy_error_form runs when the application object is destroyed, so the window never
        // outlives it.
        qAddPostRoutine(destroy_error_form);
    }
    return *error_form;
}

void information_box(int number, const QString& more_info, const QString& message)
{
    Terror_form& form = prepare(number, more_info, message);
    form.CheckBox1->hide();
    // Clears a caption and a tick left over from information_box_check.
    form.CheckBox1->setText(QString());
    form.CheckBox1->setChecked(false);
    platform::show_modal(form);
}

bool information_box_check(int number, const QString& more_info, const QString& message,
                           const QString& check_caption)
{
    Terror_form& form = prepare(number, more_info, message);
    form.CheckBox1->setText(check_caption);
    form.CheckBox1->setChecked(false);
    form.CheckBox1->show();
    platform::show_modal(form);
    // Read after the modal loop returns, once OK has closed the box.
    return form.CheckBox1->isChecked();
}

// what() carries a prefix, while message keeps the bare text.
EFatalError::EFatalError(const QString& text)
    : std::runtime_error("fatal error: " + text.toStdString()), message(text)
{
}

void set_fatal_error_ending(FatalErrorEnding ending)
{
    fatal_ending = ending;
}

FatalErrorEnding fatal_error_ending()
{
    return fatal_ending;
}

void fatal_error(const QString& message)
{
    platform::dialogs().fatal(message);
    // Even with throw_exception, the dialog has already been shown before the throw.
    if (fatal_ending == FatalErrorEnding::throw_exception)
        throw EFatalError(message);
    std::fprintf(stderr, "Kurvex fatal error: %s\n", message.toLocal8Bit().constData());
    // _Exit runs no exit handlers or destructors and does not flush, so every output stream is
    // flushed here first.
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

bool guarded(int number, const QString& message, const std::function<void()>& action,
             const std::function<void()>& recovery)
{
    // Passing "-" as the more-info text leaves the More Info button disabled.
    return guarded(number, no_more_info, message, action, recovery);
}

namespace {

// Runs action; on an error other than a fatal one, shows box number and
// runs recovery. A file error's reason heads the more-info text when asked.
bool run_guarded(int number, const QString& more_info, const QString& message, const std::function<void()>& action,
                 const std::function<void()>& recovery, bool file_reason)
{
    // A copy, so that a file error's reason can be put in front of it.
    QString info = more_info;
    try {
        action();
        return true;
    } catch (const EInOutError& failure) {
        if (file_reason) {
            const QString reason = QString::fromStdString(failure.what());
            // E.g. the reason "disk full" with "-" gives "disk full"; with "path x" it gives "disk
            // full", a newline, then "path x".
            info = more_info == no_more_info ? reason : reason + QStringLiteral("\n") + more_info;
        }
    } catch (const EFatalError&) {
        // Rethrown, so a fatal error passes through every guard.
        throw;
    } catch (...) {
    }
    // Reached after any non-fatal exception, including ones the catch-all swallows; the box is
    // shown outside the handlers, and recovery runs after the user closes it.
    information_box(number, info, message);
    if (recovery)
        recovery();
    return false;
}

} // namespace

bool guarded(int number, const QString& more_info, const QString& message,
             const std::function<void()>& action, const std::function<void()>& recovery)
{
    return run_guarded(number, more_info, message, action, recovery, false);
}

bool guarded_file(int number, const QString& more_info, const QString& message,
                  const std::function<void()>& action, const std::function<void()>& recovery)
{
    return run_guarded(number, more_info, message, action, recovery, true);
}
