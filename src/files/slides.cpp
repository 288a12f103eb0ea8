// Slide pages and frame pictures: whole documents and JPEG snapshots kept in
// the user's pages folder, $HOME/Tallix95_pages.
#include "app/main_window.h"

#include "files/document_file.h"
#include "files/picture_render.h"
#include "mathlib/error_unit.h"
#include "mathlib/errors.h"
#include "platform/bitmap.h"
#include "platform/jpeg.h"

#include <QDir>
#include <QFileInfo>
#include <QToolButton>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {

const QString save_failed = QStringLiteral("Error occured saving to file");
const QString save_more_info = QStringLiteral(
    "Make sure the directory you are saving to exists and you are not trying to save to a write protected file.");
const QString jpeg_more_info = QStringLiteral("Problem has occured saving jpeg.");

void green_first(TForm2& form)
{
    if (form.green_shown)
        form.rubout_green();
}

// The folder at path, made with private permissions when missing. One that
// is not a folder of this user, or that others may write to, is refused.
void private_folder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        throw EInOutError("Cannot create the folder " + path.toStdString() + ": " + std::strerror(errno));
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        throw EInOutError("Cannot use the folder " + path.toStdString() + ": " + std::strerror(errno));
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        throw EInOutError("The folder " + path.toStdString() + " is not a private folder of this user");
}

QString pages_folder()
{
    return QDir::homePath() + QStringLiteral("/Tallix95_pages");
}

// The frame folder of page n, made (with the pages folder) when missing.
QString frame_folder(std::int32_t n)
{
    private_folder(pages_folder());
    const QString folder = pages_folder() + QStringLiteral("/dir") + QString::number(n);
    private_folder(folder);
    return folder;
}

} // namespace

void TForm2::reset_next_index_file()
{
    page_number = first_free_page_number();
}

void TForm2::forward_btnClick()
{
    slide_step(1);
}

void TForm2::backward_btnClick()
{
    slide_step(-1);
}

void TForm2::slide_step(int delta)
{
    green_first(*this);
    guarded(152, save_more_info, save_failed, [&] {
        private_folder(pages_folder());
        write_document_file(page_file_name(page_number), *this);
        const std::int32_t next = delta < 0 ? std::max(1, page_number - 1)
                                            : (page_number < INT32_MAX ? page_number + 1 : page_number);
        const QString next_file = page_file_name(next);
        if (QFileInfo::exists(next_file)) {
            // The chalk colour chosen before the step stays, whatever the page holds.
            const platform::Colour chalk_colour = chalk_pen.colour;
            read_document_fresh(next_file, false);
            chalk_pen.colour = chalk_colour;
            page_number = next;
            setWindowTitle(QStringLiteral("Kurvex page ") + QString::number(page_number));
            refresh_calc(false);
        } else {
            page_number = next;
            setWindowTitle(QStringLiteral("Kurvex page ") + QString::number(page_number));
            Wipeall1Click();
        }
    });
}

void TForm2::frameBtnClick()
{
    green_first(*this);
    guarded(352, jpeg_more_info, save_failed, [&] {
        bool number = false;
        const int counter = frameBtn->text().toInt(&number);
        if (!number || counter < 0 || counter == INT_MAX)
            throw EInOutError("The frame counter is not a number: " + frameBtn->text().toStdString());
        const QString folder = frame_folder(page_number);
        platform::Bitmap picture;
        render_picture(*this, picture);
        platform::write_jpeg(picture.image(), folder + QStringLiteral("/frame") + QString::number(counter) +
                                                  QStringLiteral(".jpg"));
        frameBtn->setText(QString::number(counter + 1));
    });
}

void TForm2::ReZerocaption1Click()
{
    frameBtn->setText(QStringLiteral("0"));
}

void TForm2::SetKurvextoRodeza1Click()
{
    set_bounds(395, 100, 810, 725);
}
