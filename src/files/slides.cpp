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

// Why the folder at path cannot hold pages and frames, or nothing when it
// can; a missing one is made private. A folder of this user is used
// whatever its group may do; one of another user, or one that every user
// may write to without the sticky bit, is refused.
QString folder_problem(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("The folder %1 cannot be created: %2.").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info {};
    if (::stat(native.constData(), &info) != 0)
        return QStringLiteral("The folder %1 cannot be used: %2.").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a folder.").arg(path);
    if (info.st_uid != ::geteuid())
        return QStringLiteral("The folder %1 belongs to another user.").arg(path);
    if ((info.st_mode & S_IWOTH) != 0 && (info.st_mode & S_ISVTX) == 0)
        return QStringLiteral("The folder %1 can be written to by every user.").arg(path);
    return {};
}

// Whether the folder can be used; if not, information box number says why.
bool usable_folder(const QString& path, int number)
{
    const QString problem = folder_problem(path);
    if (problem.isEmpty())
        return true;
    information_box(number, problem, save_failed);
    return false;
}

QString pages_folder()
{
    return QDir::homePath() + QStringLiteral("/Tallix95_pages");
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
    if (!usable_folder(pages_folder(), 152))
        return;
    guarded(152, save_more_info, save_failed, [&] {
        write_document_file(page_file_name(page_number), *this);
        const std::int32_t next = delta < 0 ? std::max(1, page_number - 1)
                                            : (page_number < INT32_MAX ? page_number + 1 : page_number);
        const QString next_file = page_file_name(next);
        if (QFileInfo::exists(next_file)) {
            // The page replaces the document as after File > Clear: without a
            // name, so that a later Save asks for one. A page that cannot be
            // read leaves the document and the page number as they were.
            file_name.clear();
            setWindowTitle(QStringLiteral("Kurvex"));
            // The chalk colour chosen before the step stays, whatever the page holds.
            const platform::Colour chalk_colour = chalk_pen.colour;
            read_document_file(next_file, *this, false);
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
    const QString folder = pages_folder() + QStringLiteral("/dir") + QString::number(page_number);
    if (!usable_folder(pages_folder(), 352) || !usable_folder(folder, 352))
        return;
    guarded(352, jpeg_more_info, save_failed, [&] {
        bool number = false;
        const int counter = frameBtn->text().toInt(&number);
        if (!number || counter < 0 || counter == INT_MAX)
            throw EInOutError("The frame counter is not a number: " + frameBtn->text().toStdString());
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
