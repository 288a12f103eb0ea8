/*
 * Tests saving and opening equation files from the equation entry window: Save as, Save and Open,
 * the dialogs they raise, their error boxes, the window caption and the remembered file name. Most
 * tests bind one formula to an entry window in a fixture, and ScriptedDialogs objects are told
 * beforehand which file dialogs and information boxes to expect and what to answer. file_record_of
 * builds the expected bytes by laying the formula out and saving it under a chosen box tag.
 * FailingFolder makes saves fail by a tmpfs mount, a permission change or an injected write
 * function, and its destructor undoes each of them. The last fixture drives the same actions
 * through the main window's new-equation path.
 */
#include "app/main_window_fixture.h"
#include "formula/editor_window.h"
#include "formula/equation_files.h"
#include "formula/formula.h"
#include "platform/dialogs.h"
#include "support/formula_builder.h"
#include "support/scripted_dialogs.h"
#include "support/text_record.h"

#include <QAction>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <sys/mount.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

using platform::mrOk;

QByteArray contents(const QString& path)
{
    // A file that cannot be opened gives an empty array, so a missing file and an empty file
    // compare alike here.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed ASSERT returns only from this void helper; the calling test goes on running after
    // it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray record_of(const Tformula& f)
{
    // support::written captures the text that Tformula::save writes through the TextWriter, giving
    // the exact bytes of the formula's record.
    return QByteArray::fromStdString(support::written([&](TextWriter& w) { f.save(w); }));
}

// The record that an equation file holds of the formula: laid out without
// the entry window's cursor, with the box number tag.
QByteArray file_record_of(Tformula& f, Tedit_form& window, int tag)
{
    // The formula's own tag is kept so it can be put back once the record is taken; the open test
    // asks for tag 99 while the formula holds 12.
    const int own = f.box.tag;
    // Layout and update_box run before save, so the record's box comes from a fresh layout rather
    // than from whatever the last drawing left.
    f.layout();
    f.update_box();
    f.box.tag = tag;
    const QByteArray record = record_of(f);
    f.box.tag = own;
    // Called after the tag is restored, so whatever after_button does to the window sees the
    // formula's own tag.
    window.after_button();
    return record;
}

// Writes half of the record and then fails, as a full disk does.
qint64 fail_part_way(QIODevice& device, const char* data, qint64 size)
{
    // Writes size / 2 bytes, e.g. 20 of a 41-byte record by integer division, then returns -1, so
    // the saver sees a failed write after part of the file has gone out.
    device.write(data, size / 2);
    return -1;
}

// A folder in which a save fails, by the most real means this process has: a
// small tmpfs of its own (filled up, or remounted read-only), a folder
// without write permission where permissions are kept, else a write failure
// injected at the file layer. Files are put in it first; break_it makes the
// fault.
class FailingFolder {
public:
    // Selects which real failure break_it tries first; both faults fall back to injection, and
    // read_only first tries removing write permission.
    enum class Fault { read_only, full };

    explicit FailingFolder(Fault fault) : fault_(fault)
    {
        const QByteArray dir = QFile::encodeName(folder_.path());
        // Mounting needs privilege; when it fails, mounted_ stays false and break_it uses the
        // other means. With 64k, fill_up reaches ENOSPC well within its 1000 blocks of 4096 bytes.
        mounted_ = ::mount("tmpfs", dir.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0;
    }

    ~FailingFolder()
    {
        // Cleared whether or not break_it set it, so later saves in this process use the real
        // writer.
        set_equation_write(nullptr);
        // Owner write permission is given back so that QTemporaryDir can delete the folder's
        // contents.
        if (chmodded_)
            QFile::setPermissions(folder_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner);
        // MNT_DETACH detaches the mount even if something still holds a file in it, before
        // QTemporaryDir removes the folder.
        if (mounted_)
            ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
    }

    QString path(const QString& name) const { return folder_.filePath(name); }
    // Hidden files are listed too, so a hidden file left by a failed save would show when the
    // lists are compared.
    QStringList entries() const { return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden); }

    // Which means made the fault.
    std::string break_it()
    {
        // The means are tried in order: remount read-only, fill up, remove write permission,
        // inject. The test matches the returned strings exactly to choose the expected error text.
        const QByteArray dir = QFile::encodeName(folder_.path());
        // The remount repeats MS_NOSUID | MS_NODEV beside MS_RDONLY, the flags the mount was made
        // with.
        if (mounted_ && fault_ == Fault::read_only &&
            ::mount(nullptr, dir.constData(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0)
            return "read-only tmpfs";
        if (mounted_ && fault_ == Fault::full && fill_up())
            return "full tmpfs";
        if (fault_ == Fault::read_only) {
            // chmodded_ records success so the destructor restores the write bit.
            chmodded_ = QFile::setPermissions(folder_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            QFile probe(path("probe"));
            // A probe that still opens for writing, as it can for a process that bypasses
            // permission checks, shows the chmod made no fault, and the code falls through to
            // injection.
            if (chmodded_ && !probe.open(QIODevice::WriteOnly))
                return "folder without write permission";
            // The probe file is removed so that it does not appear among the folder's entries.
            probe.remove();
        }
        set_equation_write(&fail_part_way);
        return "injected write failure";
    }

private:
    // Returns true only when a write failed with ENOSPC within 1000 blocks; the filler file stays
    // in the folder, which is why the test drops "filler" from both entry lists.
    bool fill_up() const
    {
        const QByteArray filler = QFile::encodeName(path("filler"));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const std::vector<char> block(4096, 'x');
        bool full = false;
        for (int i = 0; i < 1000 && !full; ++i)
            full = ::write(fd, block.data(), block.size()) < 0 && errno == ENOSPC;
        ::close(fd);
        return full;
    }

    Fault fault_;
    QTemporaryDir folder_;
    bool mounted_ = false;
    bool chmodded_ = false;
};

class EquationFiles : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder, the standard variables and a formula of base size
    // 24 bound to the window.
    EquationFiles()
    {
        add_standard_variables(vars);
        form.create();
        main.create();
        form.setup_form(&main, &formula, 0, &main);
        // Set after binding, so the open tests can check that a file keeps the formula's own tag,
        // 12, rather than taking the file's.
        formula.box.tag = 12;
    }

    void type(const std::string& keys) { support::type_formula(form, keys); }
    QString file(const QString& name) const { return folder.filePath(name); }

    // Save as to path, answered by the scripted dialog.
    void save_as(const QString& path)
    {
        support::ScriptedDialogs script;
        script.expect_save_file(path);
        form.Saveas1->trigger();
    }

    QTemporaryDir folder;
    Tvariables vars;
    Tform1 main;
    // Declared after main and vars, which it points to; members are built in declaration order, so
    // those two exist first.
    Tformula formula{0, 0, 24, &main, &main, &vars};
    Tedit_form form;
};

TEST_F(EquationFiles, SaveAsWritesTheShortRecordAndNamesTheWindow)
{
    type("y=2x");
    const QString path = file("line.eqn");
    support::ScriptedDialogs script;
    script.expect_save_file(path);
    form.Saveas1->trigger();
    ASSERT_EQ(script.file_requests().size(), 1u);
    const platform::FileDialogRequest& request = script.file_requests()[0];
    EXPECT_EQ(request.filter, "Equations |*.eqn");
    EXPECT_EQ(request.default_ext, ".eqn");
    // With no file remembered, the dialog starts in the home folder; once a file is known it
    // starts in that file's folder.
    EXPECT_EQ(platform::dialog_folder(request), QDir::homePath());
    // Save as puts the path in parentheses; the Open test expects it without them.
    EXPECT_EQ(form.caption(), "Equation editor (" + path + ")");
    EXPECT_EQ(form.equation_file_name, path);
    EXPECT_EQ(contents(path), file_record_of(formula, form, formula.box.tag));
    EXPECT_TRUE(script.information_boxes().empty());
}

TEST_F(EquationFiles, SaveWritesToTheRememberedNameWithoutAsking)
{
    type("y=2x");
    const QString path = file("line.eqn");
    save_as(path);
    type("+1");
    {
        // Expects no dialog at all, since Save has a remembered name to write to.
        support::ScriptedDialogs no_prompts;
        form.Save1->trigger();
    }
    EXPECT_EQ(contents(path), file_record_of(formula, form, formula.box.tag));
    EXPECT_EQ(form.caption(), "Equation editor (" + path + ")");
}

TEST_F(EquationFiles, SaveWithoutANameActsAsSaveAs)
{
    type("7");
    const QString path = file("seven.eqn");
    support::ScriptedDialogs script;
    script.expect_save_file(path);
    form.Save1->trigger();
    EXPECT_EQ(script.file_requests().at(0).filter, "Equations |*.eqn");
    EXPECT_EQ(form.equation_file_name, path);
    EXPECT_EQ(contents(path), file_record_of(formula, form, formula.box.tag));
}

TEST_F(EquationFiles, CancelledDialogsChangeNothing)
{
    type("y=2x");
    support::ScriptedDialogs script;
    // An empty answer stands for a cancelled dialog; neither action may change the caption, the
    // name, the formula or the folder.
    script.expect_save_file("").expect_open_file("");
    form.Saveas1->trigger();
    form.Open1->trigger();
    EXPECT_EQ(form.caption(), Tedit_form::default_caption);
    EXPECT_TRUE(form.equation_file_name.isEmpty());
    EXPECT_EQ(support::describe_formula(formula), "y=2x");
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(EquationFiles, OpenReadsTheFileIntoTheBoundFormula)
{
    // Built without forms and with tag 99, which differs from the window formula's 12, so the test
    // can tell which tag each step keeps.
    Tformula saved(0, 0, 30, nullptr, nullptr, &vars);
    support::build_formula(saved, "y=x/3");
    saved.formula_kind = formula_kind::y_of_x;
    saved.box.tag = 99;
    const QString path = file("third.eqn");
    write_equation_file(path, saved);

    type("1+2");
    support::ScriptedDialogs script;
    script.expect_open_file(path);
    form.Open1->trigger();
    ASSERT_EQ(script.file_requests().size(), 1u);
    EXPECT_EQ(script.file_requests()[0].filter, "Equation files|*.eqn");
    EXPECT_EQ(script.file_requests()[0].default_ext, ".eqn");
    EXPECT_TRUE(script.information_boxes().empty());

    EXPECT_EQ(form.caption(), "Equation editor " + path);
    EXPECT_EQ(form.equation_file_name, path);
    EXPECT_EQ(form.formula, &formula);
    // The "|" in the description marks the cursor, here placed after the last glyph read from the
    // file.
    EXPECT_EQ(support::describe_formula(formula, form.cursor), support::describe_formula(saved) + "|");
    // The links as saved (layout has since set the structures' own counters).
    for (int i = 0; i < saved.hyglif_count; ++i) {
        const Thyglif& a = formula.hyglif_at(i);
        const Thyglif& b = saved.hyglif_at(i);
        EXPECT_EQ(std::tie(a.code, a.partner, a.owner, a.is_structure),
                  std::tie(b.code, b.partner, b.owner, b.is_structure))
            << "glyph " << i;
        // The part field is compared only for part_open and part_close glyphs.
        if (a.code == glyph::part_open || a.code == glyph::part_close) {
            EXPECT_EQ(a.part, b.part) << "glyph " << i;
        }
    }
    EXPECT_EQ(formula.formula_kind, formula_kind::y_of_x);
    EXPECT_EQ(formula.base_size, 30);
    EXPECT_EQ(formula.variables, &vars);
    EXPECT_EQ(formula.main_form, &main);
    EXPECT_EQ(formula.display_form, &form);
    EXPECT_EQ(formula.box.tag, 12); // the window's own z-order number
    EXPECT_TRUE(formula.shown);
    // Typing goes on after the last glyph, and Save writes to the opened file.
    type("+1");
    form.Save1->trigger();
    // The written record carries tag 99, the tag read from the file, while the formula itself
    // still holds 12.
    EXPECT_EQ(contents(path), file_record_of(formula, form, 99));
}

// An equation file the window wrote, opened into another formula and saved
// at once, gives the same bytes, whatever z-order number each formula had.
TEST_F(EquationFiles, OpenThenSaveWritesTheSameBytes)
{
    const char* const typed[] = {"y=2x", "x^2]+y^2]=4", "y={sin}x+{root}2]x]", "y<{abs}x-1]", "R=a{q}",
                                 "{dydx}=xy", "y={sum}n=1]5]nx^n]", "y=(x+1)/(x-1)"};
    int n = 0;
    for (const char* keys : typed) {
        SCOPED_TRACE(keys);
        // Base size 20 + 2n and tag 40 + n differ for each file, so the formula opened into, with
        // size 24 and tag 7, must still write back exactly the saved bytes.
        Tformula written_from(0, 0, 20 + 2 * n, &main, &main, &vars);
        written_from.box.tag = 40 + n;
        form.setup_form(&main, &written_from, 0, &main);
        type(keys);
        const QString path = file("eq" + QString::number(n++) + ".eqn");
        save_as(path);
        const QByteArray saved = contents(path);
        ASSERT_FALSE(saved.isEmpty());

        Tformula opened_into(0, 0, 24, &main, &main, &vars);
        opened_into.box.tag = 7;
        form.setup_form(&main, &opened_into, 0, &main);
        support::ScriptedDialogs script;
        script.expect_open_file(path);
        form.Open1->trigger();
        EXPECT_TRUE(script.information_boxes().empty());
        EXPECT_EQ(opened_into.box.tag, 7);
        form.Save1->trigger();
        EXPECT_EQ(contents(path).toStdString(), saved.toStdString());
        EXPECT_EQ(opened_into.box.tag, 7);
    }
    // written_from and opened_into die at the end of each pass, so the window is bound to the
    // fixture's formula again before the test ends.
    form.setup_form(&main, &formula, 0, &main);
}

TEST_F(EquationFiles, FailedOpenLeavesTheWindowAsItWas)
{
    struct Case {
        const char* name;
        QByteArray bytes; // empty: no file at all
    };
    // Bad counts and codes, a zero base size, a missing file and a file one byte over
    // equation_file_size_limit must each give box 224.
    const std::vector<Case> cases = {
        {"202 glyphs", "2\n202\n"},
        {"glyph code 300", "2\n3\n300\n"},
        {"base size 0", "0\n0\n0\n"},
        {"no file", QByteArray()},
        {"larger than any equation file", QByteArray(equation_file_size_limit + 1, ' ')},
    };
    type("y=2x");
    const QString kept = file("kept.eqn");
    save_as(kept);
    const QString caption = form.caption();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file("bad.eqn");
        // Removed before each case so that the "no file" case really has no file.
        QFile::remove(path);
        if (!c.bytes.isEmpty())
            put(path, c.bytes);
        support::ScriptedDialogs script;
        script.expect_open_file(path).expect_information_box(224);
        form.Open1->trigger();
        ASSERT_EQ(script.information_boxes().size(), 1u);
        EXPECT_EQ(script.information_boxes()[0].message, "Error occured loading equation file");
        EXPECT_EQ(script.information_boxes()[0].more_info, "-");
        EXPECT_EQ(support::describe_formula(formula, form.cursor), "y=2x|");
        EXPECT_EQ(form.caption(), caption);
        EXPECT_EQ(form.equation_file_name, kept);
    }
}

TEST_F(EquationFiles, SaveIntoAMissingFolderFailsWithItsBox)
{
    type("y=2x");
    const QString kept = file("line.eqn");
    save_as(kept);
    const QString caption = form.caption();
    ASSERT_EQ(caption, "Equation editor (" + kept + ")");
    // The folder does not exist, so creating the file fails with ENOENT and box 223.
    const QString path = file("no such folder/line.eqn");
    support::ScriptedDialogs script;
    script.expect_save_file(path).expect_information_box(223);
    form.Saveas1->trigger();
    EXPECT_EQ(script.information_boxes().at(0).message, "Error occured saving equation file");
    // The more-info gives the system's reason.
    EXPECT_EQ(script.information_boxes().at(0).more_info,
              "Cannot create the equation file: " + QString::fromLocal8Bit(std::strerror(ENOENT)));
    EXPECT_FALSE(QFile::exists(path));
    // The name and caption are those of the last file written.
    EXPECT_EQ(form.equation_file_name, kept);
    EXPECT_EQ(form.caption(), caption);

    // Save reports its own box.
    QFile::remove(kept);
    // A folder in place of the file makes the write fail with EISDIR, reported by Save as box 225,
    // not the Save as box 223.
    ASSERT_TRUE(QDir().mkdir(kept));
    script.expect_information_box(225);
    form.Save1->trigger();
    EXPECT_EQ(script.information_boxes().at(1).message, "Error occured saving to file");
    EXPECT_EQ(script.information_boxes().at(1).more_info,
              "Cannot write the equation file: " + QString::fromLocal8Bit(std::strerror(EISDIR)) +
                  "\nMake sure the directory you are saving to exists and you are not trying to save to a write "
                  "protected file.");
}

TEST_F(EquationFiles, FailedSaveLeavesTheOldFileByteForByte)
{
    for (const auto fault : {FailingFolder::Fault::read_only, FailingFolder::Fault::full}) {
        FailingFolder failing(fault);
        // Each pass uses a new FailingFolder, so the formula is cleared and the cursor reset
        // before typing the same short formula again.
        formula.clear_hyglifs();
        form.cursor = 0;
        type("y=2x");
        const QString path = failing.path("old.eqn");
        save_as(path);
        const QByteArray old = contents(path);
        ASSERT_FALSE(old.isEmpty());
        const QStringList before = failing.entries();
        // The fault is made only after the first save, so the old file is written normally.
        const std::string means = failing.break_it();
        SCOPED_TRACE(means);
        // The means used is recorded as a test property, so the report shows which means ran.
        RecordProperty(fault == FailingFolder::Fault::full ? "full_disk" : "read_only", means);

        // A longer formula, so that a partial write would show.
        type("+{sin}x^2+123456789");
        support::ScriptedDialogs script;
        // Save to the remembered name fails with 225, then Save as to the same path fails with
        // 223.
        script.expect_information_box(225).expect_save_file(path).expect_information_box(223);
        form.Save1->trigger();
        form.Saveas1->trigger();
        EXPECT_EQ(script.information_box_numbers(), (std::vector<int>{225, 223}));
        // Each box says what the system refused.
        const auto said = [](int error) { return QString::fromLocal8Bit(std::strerror(error)); };
        // The expected text follows the means: EROFS, ENOSPC or EACCES, else the fixed text
        // expected from the injected failure.
        const QString reason = means == "read-only tmpfs"                   ? said(EROFS)
                               : means == "full tmpfs"                      ? said(ENOSPC)
                               : means == "folder without write permission" ? said(EACCES)
                                                                            : QStringLiteral("bytes were taken");
        for (const auto& box : script.information_boxes()) {
            EXPECT_TRUE(box.more_info.contains(reason)) << box.more_info.toStdString();
        }
        EXPECT_EQ(contents(path), old);
        QStringList after = failing.entries();
        // fill_up adds the filler only after the before list was taken, so it is dropped from both
        // lists.
        after.removeAll("filler");
        QStringList expected = before;
        expected.removeAll("filler");
        EXPECT_EQ(after, expected); // no half-written file left beside it
    }
}

// A formula bound to the window again, or another formula bound after the
// file was saved, is not the file's: Save asks, offering the name, and the
// caption names no file until one is written.
TEST_F(EquationFiles, SaveOfAnotherFormulaAsksOfferingTheName)
{
    type("y=x^2]");
    const QString parabola = file("parabola.eqn");
    save_as(parabola);
    const QByteArray saved = contents(parabola);
    Tformula other(0, 0, 24, &main, &main, &vars);
    // The other formula comes first, then the original bound again; neither counts as the saved
    // file's formula.
    for (Tformula* bound : {&other, &formula}) {
        SCOPED_TRACE(bound == &other ? "another formula" : "the same formula bound again");
        form.setup_form(&main, bound, 0, &main);
        EXPECT_FALSE(form.equation_file_applies());
        EXPECT_EQ(form.caption(), Tedit_form::default_caption);
        type("y=x");
        support::ScriptedDialogs script;
        script.expect_save_file("");
        form.Save1->trigger();
        script.verify();
        ASSERT_EQ(script.file_requests().size(), 1u);
        // The last file written is offered as the name, and the dialog starts in that file's
        // folder.
        EXPECT_EQ(script.file_requests()[0].file_name, parabola);
        EXPECT_EQ(script.file_requests()[0].filter, "Equations |*.eqn");
        EXPECT_EQ(platform::dialog_folder(script.file_requests()[0]), folder.path());
        EXPECT_EQ(contents(parabola), saved);
        EXPECT_EQ(form.caption(), Tedit_form::default_caption);
    }
    // A name chosen there is the file of the formula from then on.
    const QString line = file("line.eqn");
    {
        support::ScriptedDialogs script;
        script.expect_save_file(line);
        // A name chosen in Save's own dialog becomes the formula's file, so the next Save writes
        // there without asking.
        form.Save1->trigger();
    }
    EXPECT_EQ(form.caption(), "Equation editor (" + line + ")");
    type("+1");
    {
        support::ScriptedDialogs no_prompts;
        form.Save1->trigger();
    }
    EXPECT_EQ(contents(line), file_record_of(formula, form, formula.box.tag));
    EXPECT_EQ(contents(parabola), saved);
}

// A name as long as the folder takes: Save as, a change, and Save writes
// the change without a box.
TEST_F(EquationFiles, TheLongestNameCanBeSavedAgain)
{
    // pathconf gives the longest file name this folder's file system takes, e.g. 255 gives 251
    // 'e's plus ".eqn".
    const long longest = ::pathconf(QFile::encodeName(folder.path()).constData(), _PC_NAME_MAX);
    const QString path = file(QString(int(longest) - 4, QLatin1Char('e')) + ".eqn");
    type("y=2x");
    save_as(path);
    ASSERT_EQ(contents(path), file_record_of(formula, form, formula.box.tag));
    type("+1");
    support::ScriptedDialogs no_prompts;
    form.Save1->trigger();
    EXPECT_EQ(contents(path), file_record_of(formula, form, formula.box.tag));
    // The folder holds only that one file, so the second save left no other file beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
}

// The lesson's own path: the entry window shown by "Enter new equation".
class EquationFilesInTheLesson : public support::MainWindowTest {
protected:
    // Enters an equation, working the entry window first.
    void new_equation_with(support::ScriptedDialogs& script, const std::function<void(Tedit_form&)>& work,
                           const std::string& keys)
    {
        // The callback runs when the entry window is shown modally: it types the keys, runs work,
        // then presses Enter.
        script.expect_modal("Tedit_form", [work, keys](QWidget& window) {
            auto& entry = static_cast<Tedit_form&>(window);
            support::type_formula(entry, keys);
            work(entry);
            entry.enterClick();
        });
        // The Formula1 action is what shows the entry window.
        form->Formula1->trigger();
    }
};

TEST_F(EquationFilesInTheLesson, SaveOfANewEquationKeepsTheFileSavedBefore)
{
    const QString parabola = home.path() + "/parabola.eqn";
    {
        support::ScriptedDialogs script;
        script.allow_information_boxes();
        new_equation_with(
            script,
            [&](Tedit_form& entry) {
                script.expect_save_file(parabola);
                entry.Saveas1->trigger();
                EXPECT_EQ(entry.caption(), "Equation editor (" + parabola + ")");
            },
            "y=x^2]");
        script.verify();
    }
    const QByteArray saved = contents(parabola);
    ASSERT_FALSE(saved.isEmpty());
    {
        // Save of the next equation asks; cancelled, it writes nothing.
        support::ScriptedDialogs script;
        script.allow_information_boxes();
        new_equation_with(
            script,
            [&](Tedit_form& entry) {
                EXPECT_EQ(entry.caption(), Tedit_form::default_caption);
                script.expect_save_file("");
                entry.Save1->trigger();
            },
            "y=x");
        script.verify();
        ASSERT_EQ(script.file_requests().size(), 1u);
        EXPECT_EQ(script.file_requests()[0].file_name, parabola);
    }
    EXPECT_EQ(contents(parabola), saved);
    // Both equations entered so far are counted here, the second one despite its cancelled save.
    EXPECT_EQ(form->pointsets.count(), 2);
    {
        // A formula opened from the file is the file's: Save writes it.
        support::ScriptedDialogs script;
        script.allow_information_boxes();
        new_equation_with(
            script,
            [&](Tedit_form& entry) {
                script.expect_open_file(parabola);
                entry.Open1->trigger();
                support::type_formula(entry, "+1");
                entry.Save1->trigger();
                EXPECT_EQ(entry.caption(), "Equation editor " + parabola);
            },
            "");
        script.verify();
        // The only file request is Open's, so Save wrote without asking.
        EXPECT_EQ(script.file_requests().size(), 1u);
    }
    EXPECT_NE(contents(parabola), saved);
    // Read back with no forms and no variables; the variables are set before describe_formula is
    // called.
    std::unique_ptr<Tformula> back = read_equation_file(parabola, nullptr, nullptr, nullptr);
    back->variables = &form->variables;
    // "^[2]" is describe_formula's form for the power typed as "^2]".
    EXPECT_EQ(support::describe_formula(*back), "y=x^[2]+1");
}

} // namespace
