/*
 * Tests of the slide steps and frame pictures. The forward and backward buttons write the current
 * document as a numbered page in a pages folder under the test home, then read the neighbouring
 * page. The frame button writes a JPEG of the picture into a dirN folder for the current page. The
 * Slides fixture builds these paths and drives the main window through its buttons, with scripted
 * dialogs that expect information box 152 for a refused page step and 352 for a refused frame.
 * Most cases then check that the page number, the document, the frame counter and any file outside
 * the folder are as they were. The JpegWriter tests check the encoder's markers and its failures.
 */
#include "app/main_window_fixture.h"
#include "app/pointset.h"
#include "files/disk_helpers.h"
#include "files/document_file.h"
#include "files/picture_render.h"
#include "mathlib/whole_files.h"
#include "platform/bitmap.h"
#include "platform/jpeg.h"
#include "shapes/chalk.h"
#include "support/before_replace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// A file that cannot be opened records a test failure but still returns, with empty bytes, so the
// caller's comparison fails as well instead of stopping the test.
QByteArray contents(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// stat follows links. The mask keeps the permission bits together with setuid, setgid and sticky,
// so a folder whose st_mode is 041777 gives 01777, the value the cases compare with.
int mode_of(const QString& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return static_cast<int>(info.st_mode & 07777);
}

// lstat does not follow the link, so a link is seen as itself. A missing path gives false.
bool is_link(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The target comes first and need not exist, which is how the dangling-link case is built.
void make_link(const QString& target, const QString& name)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(name).constData()), 0)
        << name.toStdString();
}

using support::BeforeReplace;

// Closes the more-info of page failures that come from opening, sizing or writing a file. The
// expected texts append it after a newline.
const QString save_advice = QStringLiteral(
    "Make sure the directory you are saving to exists and you are not trying to save to a write protected file.");

// Page n lives at Tallix95_pages/pageN.tl2 under the test home.
class Slides : public support::MainWindowTest {
protected:
    QString pages() const { return home.path() + "/Tallix95_pages"; }
    QString page(int n) const { return pages() + "/page" + QString::number(n) + ".tl2"; }

    void make_pages_folder() { ASSERT_TRUE(QDir().mkpath(pages())); }
    // The current document written as page n.
    void write_page(int n)
    {
        // Writes straight to disk without the buttons, so the page number and the window title
        // stay as they are.
        make_pages_folder();
        write_document_file(page(n), *form);
    }
    void add_chalk()
    {
        // A chalk mark with two points. A forward step onto a missing page drops chalk, so its
        // count tells whether the document was carried or read.
        Tchalk& mark = Tchalk::Create(form->chalks, 400, 317, form->chalk_pen, *form);
        mark.add_point(1, 1);
        mark.add_point(2, 1.5L);
    }
    // The serialized form of what is on the paper, used to compare the document before and after a
    // step.
    QByteArray document() const { return QByteArray::fromStdString(document_text(*form)); }
    // The current document saved as a lesson file and opened; its name.
    QString open_lesson()
    {
        // Kept outside the pages folder so that no step can overwrite it, and opened through File
        // > Open so that file_name is set and a step must clear it.
        const QString lesson = home.path() + "/lesson.tl2";
        write_document_file(lesson, *form);
        support::ScriptedDialogs script;
        script.expect_open_file(lesson);
        form->Open1->trigger();
        script.verify();
        EXPECT_EQ(form->file_name, lesson);
        return lesson;
    }
    // The box shown by a step or a frame with its more-info; the page
    // number, the document and the frame counter stay.
    void expect_refused(QToolButton* button, int box, const QString& more_info)
    {
        // Takes the page number and the document before the click. Exactly one box must appear,
        // and its more-info is compared as std::string so that a failure prints readable text. A
        // frame counter of "0" means no frame was counted.
        const int page_before = form->page_number;
        const QByteArray before = document();
        support::ScriptedDialogs script;
        script.expect_information_box(box);
        button->click();
        script.verify();
        ASSERT_EQ(script.information_boxes().size(), 1u);
        EXPECT_EQ(script.information_boxes()[0].more_info.toStdString(), more_info.toStdString());
        EXPECT_EQ(form->page_number, page_before);
        EXPECT_EQ(document(), before);
        EXPECT_EQ(form->frameBtn->text(), "0");
    }
};

// After every kind of step the document has no name: Save asks for one,
// and the lesson that was opened keeps its bytes.
TEST_F(Slides, EveryStepLeavesTheDocumentWithoutAName)
{
    // A positive step clicks forward, a negative one backward. next_page_on_disk writes page 2
    // before the chalk is added, so that page holds no chalk.
    struct Case {
        const char* name;
        int step;
        bool next_page_on_disk;
        int page_after;
    } cases[] = {{"forward onto a new page", 1, false, 2},
                 {"forward onto a page on disk", 1, true, 2},
                 {"backward", -1, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->Clear1Click();
        // Clears pages left by the previous case, so page 2 exists only when this case writes it.
        ASSERT_TRUE(QDir(pages()).removeRecursively());
        make_pages_folder();
        form->page_number = 1;
        new_equation("y=x");
        if (c.next_page_on_disk)
            write_page(2);
        add_chalk();
        const QString lesson = open_lesson();
        const QByteArray lesson_bytes = contents(lesson);
        ASSERT_EQ(form->chalks.count(), 1);
        if (c.step > 0)
            form->forward_btn->click();
        else
            form->backward_btn->click();
        EXPECT_EQ(form->page_number, c.page_after);
        EXPECT_EQ(form->file_name, "");
        EXPECT_EQ(form->windowTitle(), "Kurvex page " + QString::number(c.page_after));

        // Save has to ask for a name through the file dialog, which shows that the step forgot the
        // lesson's name.
        support::ScriptedDialogs script;
        script.expect_save_file("");
        form->Save1->trigger();
        script.verify();
        ASSERT_EQ(script.file_requests().size(), 1u);
        EXPECT_EQ(script.file_requests()[0].filter, "Full Kurvex files|*.tl2");
        EXPECT_EQ(contents(lesson), lesson_bytes);
    }
}

// A link or a file of another user in the place of a page or a frame is
// neither written through nor read: the box names it and says why.
TEST_F(Slides, LinksAndFilesOfOtherUsersAreRefused)
{
    // Only root can give a copy to another user. Without root the other-user cases are passed over
    // and the test is marked skipped at the end, after the link cases have run.
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* name;
        bool link;      // else a file of another user
        int which;      // 0 the page written, 1 the page read, 2 the frame
    } cases[] = {{"link as the page written", true, 0},  {"link as the page read", true, 1},
                 {"link as the frame", true, 2},         {"other user's page written", false, 0},
                 {"other user's page read", false, 1},   {"other user's frame", false, 2}};
    // The target holds one graph. The second equation added after it is written makes the paper
    // differ from it, so a write through a link would change its bytes.
    const QString target = home.path() + "/target.tl2";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.link && !root)
            continue;
        form->Clear1Click();
        ASSERT_TRUE(QDir(pages()).removeRecursively());
        make_pages_folder();
        ASSERT_TRUE(QDir().mkpath(pages() + "/dir1"));
        form->page_number = 1;
        new_equation("y=x");
        write_document_file(target, *form);
        new_equation("y=2x");
        const QByteArray target_bytes = contents(target);
        // page(1) is what a forward step from page 1 writes, page(2) is what it reads, and
        // dir1/frame0.jpg is the first frame of page 1.
        const QString place = c.which == 0   ? page(1)
                              : c.which == 1 ? page(2)
                                             : pages() + "/dir1/frame0.jpg";
        if (c.link) {
            ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(place).constData()), 0);
        } else {
            ASSERT_TRUE(QFile::copy(target, place));
            // The copy is given to user and group 65534, which are not the tester's.
            ASSERT_EQ(::chown(QFile::encodeName(place).constData(), 65534, 65534), 0);
        }
        const QString reason = c.link ? " is a symbolic link." : " belongs to another user.";
        expect_refused(c.which == 2 ? form->frameBtn : form->forward_btn, c.which == 2 ? 352 : 152,
                       "The file " + place + reason);
        EXPECT_EQ(contents(target), target_bytes);
        if (!c.link) {
            EXPECT_EQ(contents(place), target_bytes);
        }
        // Two pointsets mean that y=x and y=2x are still on the paper; a read of the one-graph
        // target would have left one.
        EXPECT_EQ(form->pointsets.count(), 2);
    }
    if (!root)
        GTEST_SKIP() << "only root can give a file to another user";
}

// Another user who puts a link at the page's or the frame's name after it
// was checked, the moment before it is written, gets nothing: the link is
// replaced by the new file and the file it names keeps its bytes. Pages
// folders of every mode that is used.
TEST_F(Slides, ALinkPutAtTheNameAfterItsCheckIsReplaced)
{
    // Stands for a file of the user's that a planted link would name. It is rewritten each round.
    const QString precious = home.path() + "/precious.tl2";
    for (const int mode : {0700, 0750, 0775, 01777}) {
        for (const bool frame : {false, true}) {
            SCOPED_TRACE(std::to_string(mode) + (frame ? " frame" : " page"));
            support::put(precious, "the teacher's lesson\n");
            make_pages_folder();
            // Includes the sticky 01777, where another user could create names in the folder.
            ASSERT_EQ(::chmod(QFile::encodeName(pages()).constData(), static_cast<mode_t>(mode)), 0);
            form->page_number = 1;
            // Resets the frame counter, so the frame written is frame0.jpg.
            form->ReZerocaption1->trigger();
            const QString name = frame ? pages() + "/dir1/frame0.jpg" : page(1);
            std::vector<QString> planted;
            {
                // The hook runs with the final name just before the write replaces it, and plants
                // a link there. It stays active only within this block.
                const BeforeReplace plant([&](const QString& target) {
                    planted.push_back(target);
                    make_link(precious, target);
                });
                support::ScriptedDialogs script;
                if (frame)
                    form->frameBtn->click();
                else
                    form->forward_btn->click();
                script.verify();
            }
            // The hook ran once, on this name. The precious file kept its bytes, and the name now
            // holds a regular file instead of the link.
            EXPECT_EQ(planted, std::vector<QString>{name});
            EXPECT_EQ(contents(precious), "the teacher's lesson\n");
            EXPECT_FALSE(is_link(name));
            if (frame) {
                EXPECT_FALSE(QImage(name, "JPG").isNull());
                EXPECT_EQ(form->frameBtn->text(), "1");
            } else {
                EXPECT_EQ(contents(name), document());
                EXPECT_EQ(form->page_number, 2);
            }
            // Gives the folder back its private mode before it is removed, so the next round
            // starts without a pages folder.
            ASSERT_EQ(::chmod(QFile::encodeName(pages()).constData(), 0700), 0);
            ASSERT_TRUE(QDir(pages()).removeRecursively());
        }
    }
}

// A frame folder that is a link, to a folder of the user's own too, is
// refused: nothing is written where it leads.
TEST_F(Slides, AFrameFolderThatIsALinkIsRefused)
{
    make_pages_folder();
    // A folder of the same user. The link dir1 points into it, holding a file that must not be
    // overwritten.
    const QString documents = home.path() + "/Documents";
    ASSERT_TRUE(QDir().mkpath(documents));
    support::put(documents + "/frame0.jpg", "a photograph");
    make_link(documents, pages() + "/dir1");
    expect_refused(form->frameBtn, 352, "The folder " + pages() + "/dir1 is a symbolic link.");
    EXPECT_EQ(contents(documents + "/frame0.jpg"), "a photograph");
    // No new entry, hidden or not, appeared in the linked folder.
    EXPECT_EQ(QDir(documents).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"frame0.jpg"});
    if (::geteuid() == 0) {
        // A frame folder of another user.
        ASSERT_TRUE(QFile::remove(pages() + "/dir1"));
        // Replaces the link with a real folder owned by user 65534, which must stay empty.
        ASSERT_TRUE(QDir().mkdir(pages() + "/dir1"));
        ASSERT_EQ(::chown(QFile::encodeName(pages() + "/dir1").constData(), 65534, 65534), 0);
        expect_refused(form->frameBtn, 352, "The folder " + pages() + "/dir1 belongs to another user.");
        EXPECT_TRUE(QDir(pages() + "/dir1").isEmpty());
    }
}

// A next page that cannot be read is refused with box 152, whose more-info
// names the reason; the page just written stays and the step goes no
// further. A dangling link counts as a page that stands there.
TEST_F(Slides, ANextPageThatCannotBeReadSaysWhy)
{
    // make builds the obstacle at page 2's path. more_info gives the text that the box's more-info
    // must begin with.
    struct Case {
        const char* name;
        std::function<void(const QString& next)> make;
        std::function<QString(const QString& next)> more_info;
    };
    // nothing.tl2 is never created; the link is refused even though it leads nowhere.
    const std::vector<Case> cases = {
        {"dangling link", [&](const QString& next) { make_link(home.path() + "/nothing.tl2", next); },
         [](const QString& next) { return "The file " + next + " is a symbolic link."; }},
        {"link to a page", [&](const QString& next) {
             support::put(home.path() + "/other.tl2", document());
             make_link(home.path() + "/other.tl2", next);
         },
         [](const QString& next) { return "The file " + next + " is a symbolic link."; }},
        {"folder", [](const QString& next) { ASSERT_TRUE(QDir().mkdir(next)); },
         [](const QString& next) { return next + " is not a file."; }},
        {"fifo", [](const QString& next) { ASSERT_EQ(::mkfifo(QFile::encodeName(next).constData(), 0600), 0); },
         [](const QString& next) { return next + " is not a file."; }},
        {"too large",
         [](const QString& next) {
             // One byte over the limit, so the size check fails before any parsing is attempted.
             QFile big(next);
             ASSERT_TRUE(big.open(QIODevice::WriteOnly));
             ASSERT_TRUE(big.resize(document_file_size_limit + 1));
         },
         [](const QString& next) {
             return "Cannot read the page file " + next + ": Document file too large\n" + save_advice;
         }},
        {"damaged",
         [](const QString& next) {
             // The damaged file comes from the folder named by KURVEX_TEST_DATA.
             ASSERT_TRUE(QFile::copy(qEnvironmentVariable("KURVEX_TEST_DATA") + "/damaged_document.tl2", next));
         },
         [](const QString& next) { return "Cannot read the page file " + next + ": Invalid numeric format"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->Clear1Click();
        ASSERT_TRUE(QDir(pages()).removeRecursively());
        make_pages_folder();
        form->page_number = 1;
        new_equation("y=x");
        c.make(page(2));
        const QByteArray before = document();
        support::ScriptedDialogs script;
        script.expect_information_box(152);
        form->forward_btn->click();
        script.verify();
        ASSERT_EQ(script.information_boxes().size(), 1u);
        // Only the start is compared, since the message may go on after it.
        EXPECT_TRUE(script.information_boxes()[0].more_info.startsWith(c.more_info(page(2))))
            << script.information_boxes()[0].more_info.toStdString();
        EXPECT_EQ(form->page_number, 1);
        EXPECT_EQ(document(), before);
        // Page 1 was written before the read of page 2 failed, and it holds the document as it
        // was.
        EXPECT_EQ(contents(page(1)), before);
    }
    // Root reads a file of mode 0 anyway, so this case runs only for other users. The message
    // carries the system text for EACCES.
    if (::geteuid() != 0) {
        // No permission to read it.
        support::put(page(2), document());
        ASSERT_EQ(::chmod(QFile::encodeName(page(2)).constData(), 0), 0);
        expect_refused(form->forward_btn, 152,
                       "Cannot open the page file " + page(2) + ": " + QString::fromLocal8Bit(std::strerror(EACCES)) +
                           "\n" + save_advice);
    }
}

// A page that the system refuses to write gives its reason: a pages folder
// on a disk that is full.
TEST_F(Slides, APageThatCannotBeWrittenSaysWhy)
{
    make_pages_folder();
    const QByteArray folder = QFile::encodeName(pages());
    // A 16 KiB private tmpfs mounted over the pages folder. Mounting needs privileges, so the test
    // is skipped where that fails.
    if (::mount("tmpfs", folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16k,mode=0700") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    {
        QFile filler(pages() + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'x');
        // Fills the tmpfs until a write or a flush fails, so the page write that follows meets
        // ENOSPC.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    new_equation("y=x");
    expect_refused(form->forward_btn, 152,
                   "Cannot write the document file: " + QString::fromLocal8Bit(std::strerror(ENOSPC)) + "\n" +
                       save_advice);
    // Nothing of the write is left beside the filler.
    EXPECT_EQ(QDir(pages()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"filler"});
    // A lazy unmount, which succeeds even if a handle on the folder is still open.
    ASSERT_EQ(::umount2(folder.constData(), MNT_DETACH), 0);
}

// With pages 1, 2 and 4 on disk, the first missing one is 3.
TEST_F(Slides, PageNumberIsTheFirstMissingPage)
{
    EXPECT_EQ(form->page_number, 1);
    write_page(1);
    write_page(2);
    write_page(4);
    form->reset_next_index_file();
    EXPECT_EQ(form->page_number, 3);
}

TEST_F(Slides, ForwardToAMissingPageKeepsAllButTheChalk)
{
    // Pages 1 and 2 exist, so the step starts from page 3. It writes page 3, finds no page 4, and
    // keeps the document except its chalk.
    write_page(1);
    write_page(2);
    form->reset_next_index_file();
    new_equation("y=x");
    add_chalk();
    const QByteArray before = document();
    form->forward_btn->click();
    EXPECT_EQ(contents(page(3)), before);
    EXPECT_FALSE(QFileInfo::exists(page(4)));
    EXPECT_EQ(form->page_number, 4);
    EXPECT_EQ(form->windowTitle(), "Kurvex page 4");
    EXPECT_EQ(form->chalks.count(), 0);
    EXPECT_EQ(form->pointsets.count(), 1);
}

// From page 1 there is no earlier page: page 1 is written and read back, leaving one graph.
TEST_F(Slides, BackwardAtPageOneSavesAndReadsItAgain)
{
    new_equation("y=x");
    ASSERT_EQ(form->page_number, 1);
    const QByteArray before = document();
    form->backward_btn->click();
    EXPECT_EQ(contents(page(1)), before);
    EXPECT_EQ(form->page_number, 1);
    EXPECT_EQ(form->windowTitle(), "Kurvex page 1");
    EXPECT_EQ(form->pointsets.count(), 1);
}

TEST_F(Slides, StepsReadTheNextPageAndKeepTheChalkColour)
{
    // Page 2 holds two graphs and a teal chalk pen.
    new_equation("y=x");
    new_equation("y=2x");
    // Page 2 is saved with a teal pen while red is current; neither step changes the current pen.
    form->chalk_pen.colour = platform::clTeal;
    write_page(2);
    form->Clear1Click();
    new_equation("y=3x");
    form->chalk_pen.colour = platform::clRed;
    form->page_number = 1;
    for (const int step : {1, -1}) {
        SCOPED_TRACE(step);
        if (step > 0)
            form->forward_btn->click();
        else
            form->backward_btn->click();
        EXPECT_EQ(form->chalk_pen.colour, platform::clRed);
    }
    // Forward read page 2; backward saved it and read page 1 again.
    EXPECT_TRUE(QFileInfo::exists(page(1)));
    EXPECT_EQ(form->page_number, 1);
    EXPECT_EQ(form->pointsets.count(), 1);
    // Page 2 is read into a separate form to count its graphs without touching the window.
    TForm2 page_two;
    page_two.create();
    read_document_file(page(2), page_two, false);
    EXPECT_EQ(page_two.pointsets.count(), 2);
}

TEST_F(Slides, FoldersAreMadePrivate)
{
    // Forward from page 3 makes the pages folder, writes page 3 and moves to page 4, so the frame
    // lands in dir4.
    form->page_number = 3;
    form->forward_btn->click();
    EXPECT_EQ(mode_of(pages()), 0700);
    form->frameBtn->click();
    EXPECT_EQ(mode_of(pages() + "/dir4"), 0700);
}

// A folder of this user is used whatever its group may do; one that every
// user may write to without the sticky bit is refused, and the box says why.
TEST_F(Slides, PagesFolderModes)
{
    // A folder is refused only when every user may write to it without the sticky bit, as with
    // 0777 and 0707. Group write, as in 0770, is accepted.
    struct Case {
        int mode;
        bool used;
    } cases[] = {{0700, true}, {0750, true}, {0770, true}, {0775, true}, {01777, true}, {0777, false},
                 {0707, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        make_pages_folder();
        ASSERT_EQ(::chmod(QFile::encodeName(pages()).constData(), static_cast<mode_t>(c.mode)), 0);
        const int page_before = form->page_number;
        support::ScriptedDialogs script;
        if (!c.used)
            script.expect_information_box(152);
        form->forward_btn->click();
        script.verify();
        EXPECT_EQ(QFileInfo::exists(page(page_before)), c.used);
        EXPECT_EQ(form->page_number, c.used ? page_before + 1 : page_before);
        // The step leaves the mode of an existing folder as it found it.
        EXPECT_EQ(mode_of(pages()), c.mode);
        if (c.used) {
            // The page just written is read back from the same folder.
            form->backward_btn->click();
            script.verify();
            EXPECT_EQ(form->page_number, page_before);
            EXPECT_EQ(form->windowTitle(), "Kurvex page " + QString::number(page_before));
        }
        if (!c.used) {
            ASSERT_EQ(script.information_boxes().size(), 1u);
            EXPECT_EQ(script.information_boxes()[0].more_info,
                      "The folder " + pages() + " can be written to by every user.");
            // The frame pictures are refused in the same way.
            script.expect_information_box(352);
            form->frameBtn->click();
            script.verify();
            EXPECT_EQ(form->frameBtn->text(), "0");
        }
        ASSERT_TRUE(QDir(pages()).removeRecursively());
    }
}

TEST_F(Slides, FolderOfAnotherUserIsRefused)
{
    make_pages_folder();
    // Needs root both to run and for chown to succeed.
    if (::geteuid() != 0 || ::chown(QFile::encodeName(pages()).constData(), 65534, 65534) != 0)
        GTEST_SKIP() << "only root can give the folder to another user";
    support::ScriptedDialogs script;
    script.expect_information_box(152);
    form->forward_btn->click();
    script.verify();
    ASSERT_EQ(script.information_boxes().size(), 1u);
    EXPECT_EQ(script.information_boxes()[0].more_info, "The folder " + pages() + " belongs to another user.");
    EXPECT_FALSE(QFileInfo::exists(page(1)));
    EXPECT_EQ(form->page_number, 1);
}

TEST_F(Slides, DamagedNextPageStaysOnThePageJustSaved)
{
    make_pages_folder();
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("KURVEX_TEST_DATA") + "/damaged_document.tl2", page(2)));
    new_equation("y=x");
    add_chalk();
    // Opened as a lesson, so the file name is set. A refused step keeps it, unlike a step that
    // succeeds.
    const QString lesson = open_lesson();
    const QByteArray before = document();
    support::ScriptedDialogs script;
    script.expect_information_box(152);
    form->forward_btn->click();
    script.verify();
    EXPECT_EQ(contents(page(1)), before);
    EXPECT_EQ(form->page_number, 1);
    EXPECT_EQ(document(), before);
    // The document on the paper is still the lesson.
    EXPECT_EQ(form->file_name, lesson);
    EXPECT_EQ(form->windowTitle(), "Kurvex " + lesson);
    // The next step writes page 1 again, not page 2.
    script.expect_information_box(152);
    form->forward_btn->click();
    EXPECT_EQ(contents(page(1)), before);
}

// A pixel drawn dark in the rendering comes back dark; one in a white
// neighbourhood comes back white (JPEG blurs single-pixel lines a little).
void expect_like_rendering(const QImage& frame, const QImage& rendered)
{
    // Samples every fifth column and every seventh row, leaving a one-pixel border so the 3×3
    // neighbourhood fits. Counting both kinds ensures the check compared something.
    int dark = 0, white = 0;
    for (int y = 1; y + 1 < rendered.height(); y += 7)
        for (int x = 1; x + 1 < rendered.width(); x += 5) {
            const int luma = qGray(rendered.pixel(x, y));
            bool all_white = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    all_white = all_white && rendered.pixel(x + dx, y + dy) == qRgb(255, 255, 255);
            if (luma < 60) {
                ++dark;
                // The loose bound of 170 allows for the blurring.
                EXPECT_LT(qGray(frame.pixel(x, y)), 170) << x << "," << y;
            } else if (all_white) {
                ++white;
                EXPECT_GT(qGray(frame.pixel(x, y)), 235) << x << "," << y;
            }
        }
    EXPECT_GT(dark, 0);
    EXPECT_GT(white, 0);
}

TEST_F(Slides, FramesAreNumberedJpegsOfThePicture)
{
    new_equation("y=x");
    form->page_number = 3;
    ASSERT_EQ(form->frameBtn->text(), "0");
    form->frameBtn->click();
    form->frameBtn->click();
    EXPECT_EQ(form->frameBtn->text(), "2");
    const QString dir = pages() + "/dir3";
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), (QStringList{"frame0.jpg", "frame1.jpg"}));

    platform::Bitmap rendered;
    render_picture(*form, rendered);
    // Both the rendering and the frame have the client area's size.
    EXPECT_EQ(rendered.image().size(), QSize(client_width, client_height));
    QImage frame(dir + "/frame1.jpg", "JPG");
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame.size(), QSize(client_width, client_height));
    expect_like_rendering(frame, rendered.image());
    // The graph y = x crosses the origin at pixel (400, 317): red there.
    const QColor centre = frame.pixelColor(400 + 20, 317 - 20);
    EXPECT_GT(centre.red(), centre.blue() + 40);

    // Re Zero: the next frame overwrites frame0.
    const QByteArray first = contents(dir + "/frame0.jpg");
    form->ReZerocaption1->trigger();
    EXPECT_EQ(form->frameBtn->text(), "0");
    new_equation("y=-x");
    form->frameBtn->click();
    EXPECT_EQ(form->frameBtn->text(), "1");
    EXPECT_NE(contents(dir + "/frame0.jpg"), first);
    // Still two files: frame0 rewritten, and frame1 from before.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 2);
}

TEST_F(Slides, UnwritableFrameFolderKeepsTheCounter)
{
    make_pages_folder();
    // A plain file where the frame folder dir1 should be, so the folder cannot be made.
    QFile blocker(pages() + "/dir1");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    support::ScriptedDialogs script;
    script.expect_information_box(352);
    form->frameBtn->click();
    script.verify();
    ASSERT_EQ(script.information_boxes().size(), 1u);
    // The more-info says why.
    EXPECT_EQ(script.information_boxes()[0].more_info, pages() + "/dir1 is not a folder.");
    EXPECT_EQ(form->frameBtn->text(), "0");
}

TEST(JpegWriter, BaselineAtQualityNinety)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 0; x < 40; ++x)
        image.setPixel(x, 10, qRgb(0, 0, 255));
    const std::string bytes = platform::jpeg_bytes(image);
    ASSERT_GT(bytes.size(), 4u);
    // 0xFF 0xD8 is the JPEG start-of-image marker.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8);
    // Markers: a baseline frame (SOF0) with three components, no other frame
    // kind; the first luminance quantizer of quality 90 (16 scaled by 20 %).
    bool baseline = false, other_frame = false;
    int first_quantizer = -1;
    std::size_t i = 2;
    // Each segment is 0xFF, a marker byte, then a big-endian length that counts itself, so the
    // next segment starts 2 + length bytes on; for example, a length of 0x0011 moves i on by 19.
    while (i + 4 <= bytes.size() && static_cast<unsigned char>(bytes[i]) == 0xFF) {
        const auto marker = static_cast<unsigned char>(bytes[i + 1]);
        const std::size_t length =
            static_cast<unsigned char>(bytes[i + 2]) * 256u + static_cast<unsigned char>(bytes[i + 3]);
        if (marker == 0xC0) {
            baseline = true;
            // In SOF0 the byte at i+4 is the precision, i+5 to i+8 are height and width, and i+9
            // is the component count.
            EXPECT_EQ(static_cast<unsigned char>(bytes[i + 9]), 3);
        } else if (marker >= 0xC1 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            other_frame = true;
        } else if (marker == 0xDB && first_quantizer < 0) {
            // In a DQT segment the byte at i+4 holds the precision and table number, so i+5 is the
            // first quantizer value.
            first_quantizer = static_cast<unsigned char>(bytes[i + 5]);
        } else if (marker == 0xDA) {
            // Entropy-coded data follows the start of scan without segment lengths, so the walk
            // stops there.
            break;
        }
        i += 2 + length;
    }
    EXPECT_TRUE(baseline);
    EXPECT_FALSE(other_frame);
    // Quality 90 scales by 200 − 2·90 = 20 %, and (16·20 + 50)/100 gives 3.
    EXPECT_EQ(first_quantizer, 3);

    const QImage back = QImage::fromData(QByteArray::fromStdString(bytes), "JPG");
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), image.size());
    // Row 10 holds the blue line, dark in grey; row 25 stays white.
    EXPECT_LT(qGray(back.pixel(20, 10)), 100);
    EXPECT_GT(qGray(back.pixel(20, 25)), 235);
}

TEST(JpegWriter, FailuresKeepTheOldFile)
{
    // An empty image is refused with std::runtime_error, both when encoding and when writing over
    // an existing file.
    EXPECT_THROW(platform::jpeg_bytes(QImage()), std::runtime_error);
    QTemporaryDir dir;
    const QString path = dir.path() + "/old.jpg";
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    EXPECT_THROW(platform::write_jpeg(QImage(), path), std::runtime_error);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::black);
    // A folder that does not exist also throws, and old.jpg keeps its three bytes through both
    // failures.
    EXPECT_THROW(platform::write_jpeg(image, dir.path() + "/missing/frame0.jpg"), std::runtime_error);
    EXPECT_EQ(contents(path), "old");
}

} // namespace
