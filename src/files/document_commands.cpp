// The File menu's document commands: Open, Save and Save as on the full
// document file.
#include "app/main_window.h"

#include "app/startup.h"
#include "files/document_file.h"
#include "mathlib/error_unit.h"
#include "platform/dialogs.h"

#include <QAction>
#include <QFileInfo>
#include <QToolButton>

namespace {

const QString open_failed = QStringLiteral("Error occured opening file");
const QString open_more_info = QStringLiteral("Make sure you have entered the name of the file correctly.");
const QString save_failed = QStringLiteral("Error occured saving to file");
const QString save_more_info = QStringLiteral(
    "Make sure the directory you are saving to exists and you are not trying to save to a write protected file.");

const QString open_filter = QStringLiteral("Kurvex files|*.tl2|Tallix 98 files|*.tl1|Text files|*.txt|All files|*.*");
const QString save_as_filter = QStringLiteral("Full Kurvex files|*.tl2|Text files|*.txt|");
const QString save_new_filter = QStringLiteral("Full Kurvex files|*.tl2");
const QString document_ext = QStringLiteral(".tl2");

void green_first(TForm2& form)
{
    if (form.green_shown)
        form.rubout_green();
}

// Writes the document to the full-file form of name, guarded by box. When
// that is another name than the one chosen (an older-format name) and a file
// already holds it, the user is asked first; No writes nothing. Returns the
// name written, or an empty string.
QString save_document(TForm2& form, const QString& name, int box)
{
    QString target = name;
    TForm2::make_full_file_name(target);
    if (target != name && QFileInfo::exists(target) &&
        platform::dialogs().question(QStringLiteral("The file %1 already exists. Replace it ?").arg(target)) !=
            platform::mrYes)
        return {};
    const bool written = guarded_file(box, save_more_info, save_failed, [&] { write_document_file(target, form); });
    return written ? target : QString();
}

// The save dialog with filter; on OK the document is written and the name
// written becomes the document's name and the caption.
void save_as(TForm2& form, const QString& filter, int box)
{
    platform::FileDialogRequest request;
    request.initial_folder = form.save_dialog_folder;
    request.filter = filter;
    request.default_ext = document_ext;
    const QString chosen = platform::dialogs().save_file(request);
    if (chosen.isEmpty())
        return;
    const QString written = save_document(form, chosen, box);
    if (written.isEmpty())
        return;
    form.file_name = written;
    form.setWindowTitle(written);
}

} // namespace

void TForm2::make_full_file_name(QString& name)
{
    QString trimmed = name;
    while (trimmed.endsWith(' '))
        trimmed.chop(1);
    if (trimmed.endsWith(QStringLiteral(".tl1"))) {
        trimmed.chop(1);
        name = trimmed + '2';
    }
}

void TForm2::Open1Click()
{
    green_first(*this);
    platform::FileDialogRequest request;
    request.initial_folder = open_dialog_folder;
    request.filter = open_filter;
    request.default_ext = document_ext;
    const QString name = platform::dialogs().open_file(request);
    if (name.isEmpty())
        return;
    const bool older = document_reader_for(name) == DocumentReader::older;
    if (!guarded(151, open_more_info, open_failed, [&] { read_document_file(name, *this, older); }))
        return;
    file_name = name;
    setWindowTitle(QStringLiteral("Kurvex ") + name);
    refresh_calc(false);
}

void TForm2::Save1Click()
{
    green_first(*this);
    if (file_name.isEmpty()) {
        Everything2Click();
        return;
    }
    const QString written = save_document(*this, file_name, 152);
    if (!written.isEmpty())
        file_name = written;
}

void TForm2::Everything2Click()
{
    save_as(*this, save_new_filter, 148);
}

void TForm2::Saveas1Click()
{
    green_first(*this);
    save_as(*this, save_as_filter, 153);
}

void TForm2::create_document_commands()
{
    const auto on = [this](QAction* action, void (TForm2::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    const auto on_button = [this](QToolButton* button, void (TForm2::*handler)()) {
        connect(button, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    on(Open1, &TForm2::Open1Click);
    on(Save1, &TForm2::Save1Click);
    on(Saveas1, &TForm2::Saveas1Click);
    on(ReZerocaption1, &TForm2::ReZerocaption1Click);
    on(SetKurvextoRodeza1, &TForm2::SetKurvextoRodeza1Click);
    on_button(forward_btn, &TForm2::forward_btnClick);
    on_button(backward_btn, &TForm2::backward_btnClick);
    on_button(frameBtn, &TForm2::frameBtnClick);
}
