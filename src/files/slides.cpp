// Slide pages and frame pictures: whole documents and JPEG snapshots kept in
// the user's pages folder, $HOME/Tallix95_pages.
#include "app/main_window.h"

#include "files/document_file.h"
#include "files/picture_render.h"
#include "mathlib/error_unit.h"
#include "mathlib/errors.h"
#include "mathlib/whole_files.h"
#include "platform/bitmap.h"
#include "platform/jpeg.h"

#include <QDir>
#include <QFile>
#include <QToolButton>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>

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

// Whether a folder that is a link is refused: the frame folders are, as
// the page files; the pages folder in the user's home may be his own link.
enum class Tfolder_links { followed, refused };

// Why the folder at path cannot hold pages and frames, or nothing when it
// can; a missing one is made private. A folder of this user is used
// whatever its group may do; one of another user, or one that every user
// may write to without the sticky bit, is refused.
QString folder_problem(const QString& path, Tfolder_links links)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("The folder %1 cannot be created: %2.").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info {};
    const int found = links == Tfolder_links::refused ? ::lstat(native.constData(), &info)
                                                      : ::stat(native.constData(), &info);
    if (found != 0)
        return QStringLiteral("The folder %1 cannot be used: %2.").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("The folder %1 is a symbolic link.").arg(path);
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a folder.").arg(path);
    if (info.st_uid != ::geteuid())
        return QStringLiteral("The folder %1 belongs to another user.").arg(path);
    if ((info.st_mode & S_IWOTH) != 0 && (info.st_mode & S_ISVTX) == 0)
        return QStringLiteral("The folder %1 can be written to by every user.").arg(path);
    return {};
}

// Whether the folder can be used; if not, information box number says why.
bool usable_folder(const QString& path, int number, Tfolder_links links)
{
    const QString problem = folder_problem(path, links);
    if (problem.isEmpty())
        return true;
    information_box(number, problem, save_failed);
    return false;
}

QString pages_folder()
{
    return QDir::homePath() + QStringLiteral("/Tallix95_pages");
}

// A page or frame file that may not be used, with the reason.
struct Trefused_file {
    QString reason;
};

// A symbolic link would send the write or the read elsewhere; a file of
// another user is not this user's page, and only a plain file is one.
void refuse_unless_own(const QString& path, const struct stat& info)
{
    if (S_ISLNK(info.st_mode))
        throw Trefused_file{QStringLiteral("The file %1 is a symbolic link.").arg(path)};
    if (info.st_uid != ::geteuid())
        throw Trefused_file{QStringLiteral("The file %1 belongs to another user.").arg(path)};
    if (!S_ISREG(info.st_mode))
        throw Trefused_file{QStringLiteral("%1 is not a file.").arg(path)};
}

// Whether anything, a dangling link too, stands at path.
bool present(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// Before a page or frame is written at path: what stands there must be a
// plain file of this user; a missing one is made. The write itself never
// goes through the name: a new file takes its place (Tlinks::replace), so
// that a link put there after this check is replaced, not written through.
void check_for_writing(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0)
        refuse_unless_own(path, info);
}

// Reads the page file at path into the form as its document; the file is
// checked on the handle it is read through, never through a link.
void read_page(const QString& path, TForm2& form)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP)
            throw Trefused_file{QStringLiteral("The file %1 is a symbolic link.").arg(path)};
        throw EInOutError("Cannot open the page file " + path.toStdString() + ": " + std::strerror(error));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw EInOutError(file_failure("Cannot open the page file", file));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw EInOutError("Cannot open the page file " + path.toStdString() + ": " + std::strerror(errno));
    refuse_unless_own(path, info);
    try {
        read_open_document_file(file, form, false);
    } catch (const EError& failure) {
        // Whatever the reader found, the box names it.
        throw EInOutError("Cannot read the page file " + path.toStdString() + ": " + failure.what());
    }
}

// Runs action guarded by box number; a file that it refuses is reported
// with its name and the reason as the more-info, a file that fails with the
// system's reason before more_info.
bool guarded_files(int number, const QString& more_info, const std::function<void()>& action)
{
    QString refusal;
    const bool done = guarded_file(number, more_info, save_failed, [&] {
        try {
            action();
        } catch (const Trefused_file& refused) {
            refusal = refused.reason;
        }
    });
    if (refusal.isEmpty())
        return done;
    information_box(number, refusal, save_failed);
    return false;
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
    if (!usable_folder(pages_folder(), 152, Tfolder_links::followed))
        return;
    guarded_files(152, save_more_info, [&] {
        const QString this_file = page_file_name(page_number);
        check_for_writing(this_file);
        write_document_file(this_file, *this, Tlinks::replace);
        const std::int32_t next = delta < 0 ? std::max(1, page_number - 1)
                                            : (page_number < INT32_MAX ? page_number + 1 : page_number);
        const QString next_file = page_file_name(next);
        // Whatever the step shows, the document has no name any more, so
        // that a later Save asks for one and never writes a page over the
        // file that was opened.
        const auto show_page = [&] {
            page_number = next;
            file_name.clear();
            setWindowTitle(QStringLiteral("Kurvex page ") + QString::number(page_number));
        };
        if (present(next_file)) {
            // The chalk colour chosen before the step stays, whatever the page
            // holds. A page that cannot be read leaves the document, its name
            // and the page number as they were.
            const platform::Colour chalk_colour = chalk_pen.colour;
            read_page(next_file, *this);
            chalk_pen.colour = chalk_colour;
            show_page();
            refresh_calc(false);
        } else {
            // The new page starts as a copy of this one without its chalk,
            // every tool at its first click.
            show_page();
            end_click_sequences();
            restart_tool();
            Wipeall1Click();
        }
    });
}

void TForm2::frameBtnClick()
{
    green_first(*this);
    const QString folder = pages_folder() + QStringLiteral("/dir") + QString::number(page_number);
    if (!usable_folder(pages_folder(), 352, Tfolder_links::followed) ||
        !usable_folder(folder, 352, Tfolder_links::refused))
        return;
    guarded_files(352, jpeg_more_info, [&] {
        bool number = false;
        const int counter = frameBtn->text().toInt(&number);
        if (!number || counter < 0 || counter == INT_MAX)
            throw EInOutError("The frame counter is not a number: " + frameBtn->text().toStdString());
        const QString frame = folder + QStringLiteral("/frame") + QString::number(counter) + QStringLiteral(".jpg");
        check_for_writing(frame);
        platform::Bitmap picture;
        render_picture(*this, picture);
        write_whole_file(frame, platform::jpeg_bytes(picture.image()), "JPEG", &device_write, Tlinks::replace);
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
