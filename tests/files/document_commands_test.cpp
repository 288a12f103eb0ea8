/*
 * Exercises the main window's Open, Save, Save as and Clear commands against real files in the
 * fixture's home folder. Each expected file request, question and information box is queued in a
 * ScriptedDialogs before the command fires, and verify checks that they were consumed. Written
 * bytes are compared with document(), the text Save produces for the current state. The file name
 * and window caption are checked after each command. Failures are produced with a ReadOnlyFolder
 * and with a replaced document write function.
 */
#include "app/main_window_fixture.h"
#include "app/pointset.h"
#include "files/disk_helpers.h"
#include "files/document_file.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QToolButton>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

using support::contents;
using support::put;

QString data_file(const char* name)
{
    // Fixture files come from the folder named by the KURVEX_TEST_DATA environment variable.
    return qEnvironmentVariable("KURVEX_TEST_DATA") + "/" + name;
}

QString replace_question(const QString& path)
{
    // The text is handed to expect_question as the exact question expected, space before the
    // question mark included.
    return QStringLiteral("The file %1 already exists. Replace it ?").arg(path);
}

class DocumentCommands : public support::MainWindowTest {
protected:
    QString path(const QString& name) const { return home.path() + "/" + name; }

    // An empty name stands for a cancelled open dialog, as CancelledOpenChangesNothing uses it.
    void open(support::ScriptedDialogs& script, const QString& name)
    {
        script.expect_open_file(name);
        form->Open1->trigger();
    }

    // The text of the current document, as Save writes it.
    QByteArray document() const { return QByteArray::fromStdString(document_text(*form)); }
};

TEST_F(DocumentCommands, ReaderFollowsTheExtension)
{
    // The older fixture holds two graphs; the current document one.
    new_equation("y=x");
    const QByteArray current = document();
    const QByteArray older = contents(data_file("older_document.tl1"));
    // Only a lowercase .tl1 ending selects the older reader, and trailing spaces still count;
    // x.TL1, .txt and .tl2 all go to the current reader.
    struct Case {
        const char* name;
        bool older_reader;
    } cases[] = {{"x.tl1", true}, {"x.tl1  ", true}, {"x.TL1", false}, {"x.txt", false}, {"x.tl2", false}};
    for (const Case& c : cases) {
        for (const bool older_file : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (older_file ? " older file" : " current file"));
            form->Clear1Click();
            const QString name = path(c.name);
            put(name, older_file ? older : current);
            // A file reads only when its format matches the reader its name picks. For example, an
            // older file named x.txt goes to the current reader and fails with box 151.
            const bool readable = older_file == c.older_reader;
            support::ScriptedDialogs script;
            script.expect_open_file(name);
            if (!readable)
                script.expect_information_box(151);
            form->Open1->trigger();
            script.verify();
            // Readable older files give two graphs and current files one. A failed read leaves the
            // cleared document with none, name and caption reset.
            EXPECT_EQ(form->pointsets.count(), readable ? (older_file ? 2 : 1) : 0);
            EXPECT_EQ(form->file_name, readable ? name : QString());
            EXPECT_EQ(form->windowTitle(), readable ? "Kurvex " + name : QString("Kurvex"));
        }
    }
}

TEST_F(DocumentCommands, OpenOffersTheDocumentFiltersAndLeavesTheDummyToolsOff)
{
    new_equation("y=ax");
    write_document_file(path("a.tl2"), *form);
    // The selected variable and dummy tools are set first, so the test sees Open reset them to -1
    // and disabled.
    form->selected_var = 7;
    form->dummy_enabled(true);
    support::ScriptedDialogs script;
    open(script, path("a.tl2"));
    ASSERT_EQ(script.file_requests().size(), 1u);
    EXPECT_EQ(script.file_requests()[0].filter,
              "Kurvex files|*.tl2|Tallix 98 files|*.tl1|Text files|*.txt|All files|*.*");
    EXPECT_EQ(script.file_requests()[0].default_ext, ".tl2");
    EXPECT_EQ(form->selected_var, -1);
    EXPECT_FALSE(form->addbutton->isEnabled());
    EXPECT_EQ(form->pointsets.count(), 1);
}

TEST_F(DocumentCommands, CancelledOpenChangesNothing)
{
    new_equation("y=x");
    support::ScriptedDialogs script;
    open(script, QString());
    EXPECT_EQ(form->pointsets.count(), 1);
    EXPECT_EQ(form->windowTitle(), "Kurvex");
}

TEST_F(DocumentCommands, SaveAfterAnOlderFileWritesTheCurrentName)
{
    const QString older = path("x.tl1");
    put(older, contents(data_file("older_document.tl1")));
    support::ScriptedDialogs script;
    open(script, older);
    // The older file's bytes are captured to show Save writes x.tl2 beside x.tl1 rather than over
    // it; the caption keeps the opened name.
    const QByteArray before = contents(older);
    form->Save1->trigger();
    EXPECT_EQ(contents(path("x.tl2")), document());
    EXPECT_EQ(contents(older), before);
    EXPECT_EQ(form->file_name, path("x.tl2"));
    // Save leaves the caption.
    EXPECT_EQ(form->windowTitle(), "Kurvex " + older);
}

TEST_F(DocumentCommands, SaveAfterAnOlderFileAsksBeforeReplacingAnother)
{
    for (const int answer : {platform::mrYes, platform::mrNo}) {
        SCOPED_TRACE(answer);
        const QString older = path("x.tl1");
        const QString full = path("x.tl2");
        put(older, contents(data_file("older_document.tl1")));
        put(full, "another document\n");
        support::ScriptedDialogs script;
        open(script, older);
        // The question comes only because x.tl2 already exists. Yes writes over it and takes that
        // name; No leaves both files and the older name.
        script.expect_question(replace_question(full), answer);
        form->Save1->trigger();
        script.verify();
        if (answer == platform::mrYes) {
            EXPECT_EQ(contents(full), document());
            EXPECT_EQ(form->file_name, full);
        } else {
            EXPECT_EQ(contents(full), "another document\n");
            EXPECT_EQ(contents(older), contents(data_file("older_document.tl1")));
            EXPECT_EQ(form->file_name, older);
        }
    }
}

TEST_F(DocumentCommands, SaveAfterAnUpperCaseNameWritesThatName)
{
    new_equation("y=x");
    // Since only the lowercase ending counts as older, x.TL1 is rewritten under its own name and
    // no x.tl2 appears.
    const QString name = path("x.TL1");
    write_document_file(name, *form);
    support::ScriptedDialogs script;
    open(script, name);
    new_equation("y=2x");
    form->Save1->trigger();
    EXPECT_EQ(contents(name), document());
    EXPECT_FALSE(QFileInfo::exists(path("x.tl2")));
}

TEST_F(DocumentCommands, SaveAsAnOlderNameWritesTheCurrentName)
{
    new_equation("y=x");
    support::ScriptedDialogs script;
    // Save as to a .tl1 name writes the .tl2 name instead, and the caption becomes the bare path
    // without the Kurvex prefix that Open shows.
    script.expect_save_file(path("y.tl1"));
    form->Saveas1->trigger();
    ASSERT_EQ(script.file_requests().size(), 1u);
    EXPECT_EQ(script.file_requests()[0].filter, "Full Kurvex files|*.tl2|Text files|*.txt|");
    EXPECT_EQ(script.file_requests()[0].default_ext, ".tl2");
    EXPECT_FALSE(QFileInfo::exists(path("y.tl1")));
    EXPECT_EQ(contents(path("y.tl2")), document());
    EXPECT_EQ(form->file_name, path("y.tl2"));
    EXPECT_EQ(form->windowTitle(), path("y.tl2"));

    // Over an existing current file the same question; No writes nothing.
    put(path("y.tl2"), "kept\n");
    // The expect calls chain, queueing the file reply and then the replace question answered No.
    script.expect_save_file(path("y.tl1")).expect_question(replace_question(path("y.tl2")), platform::mrNo);
    form->Saveas1->trigger();
    EXPECT_EQ(contents(path("y.tl2")), "kept\n");
}

TEST_F(DocumentCommands, SaveWithoutANameOffersTheSingleFilter)
{
    new_equation("y=x");
    support::ScriptedDialogs script;
    // An empty reply cancels the save: no name is kept and the caption stays Kurvex.
    script.expect_save_file(QString());
    form->Save1->trigger();
    EXPECT_TRUE(form->file_name.isEmpty());
    EXPECT_EQ(form->windowTitle(), "Kurvex");

    script.expect_save_file(path("new.tl2"));
    // With still no name set, the button asks for a file just as Save did; both requests must
    // offer only the .tl2 filter.
    form->SpeedButton37->click();
    ASSERT_EQ(script.file_requests().size(), 2u);
    for (const auto& request : script.file_requests()) {
        EXPECT_EQ(request.filter, "Full Kurvex files|*.tl2");
        EXPECT_EQ(request.default_ext, ".tl2");
    }
    EXPECT_EQ(contents(path("new.tl2")), document());
    EXPECT_EQ(form->windowTitle(), path("new.tl2"));

    // Clear forgets the name and the caption.
    form->Clear1Click();
    EXPECT_TRUE(form->file_name.isEmpty());
    EXPECT_EQ(form->windowTitle(), "Kurvex");
}

TEST_F(DocumentCommands, DamagedDocumentLeavesEverything)
{
    new_equation("y=x");
    support::ScriptedDialogs script;
    script.expect_save_file(path("good.tl2"));
    form->Saveas1->trigger();
    // Settings changed after saving must survive the failed open, along with the graph count, name
    // and caption.
    form->scan_interval = 7;
    form->graph_pen.colour = platform::clPurple;
    script.expect_open_file(data_file("damaged_document.tl2")).expect_information_box(151);
    form->SpeedButton36->click();
    script.verify();
    ASSERT_EQ(script.information_boxes().size(), 1u);
    EXPECT_EQ(script.information_boxes()[0].message, "Error occured opening file");
    EXPECT_EQ(script.information_boxes()[0].more_info, "Make sure you have entered the name of the file correctly.");
    EXPECT_EQ(form->pointsets.count(), 1);
    EXPECT_EQ(form->file_name, path("good.tl2"));
    EXPECT_EQ(form->windowTitle(), path("good.tl2"));
    EXPECT_EQ(form->scan_interval, 7);
    EXPECT_EQ(form->graph_pen.colour, platform::clPurple);
}

TEST_F(DocumentCommands, ReadOnlyFolderGives153AndKeepsTheOldFile)
{
    support::ReadOnlyFolder folder("the old document\n");
    // Skipped where no refusing folder can be made, for example for root without the right to
    // mount.
    if (!folder.ready())
        GTEST_SKIP() << "no read-only folder can be made here";
    new_equation("y=x");
    support::ScriptedDialogs script;
    script.expect_save_file(folder.old_path()).expect_information_box(153);
    form->Saveas1->trigger();
    script.verify();
    // The box says what the system refused, then the advice.
    const QString refused = QString::fromLocal8Bit(std::strerror(::geteuid() == 0 ? EROFS : EACCES));
    EXPECT_EQ(script.information_boxes().at(0).more_info.toStdString(),
              ("Cannot create the document file: " + refused +
               "\nMake sure the directory you are saving to exists and you are not trying to save to a write "
               "protected file.")
                  .toStdString());
    EXPECT_EQ(contents(folder.old_path()), "the old document\n");
    EXPECT_TRUE(form->file_name.isEmpty());
    EXPECT_EQ(form->windowTitle(), "Kurvex");
}

TEST_F(DocumentCommands, WriteFailingPartWayKeepsTheOldFile)
{
    new_equation("y=x");
    support::ScriptedDialogs script;
    script.expect_save_file(path("doc.tl2"));
    form->Saveas1->trigger();
    const QByteArray saved = contents(path("doc.tl2"));
    new_equation("y=2x");
    // The replacement writer writes half the bytes and then reports failure, so the save fails
    // after the file is partly written.
    const auto half = [](QIODevice& device, const char* data, qint64 size) -> qint64 {
        device.write(data, size / 2);
        return -1;
    };
    // The earlier writer is put back right after Save so later tests use it.
    const Tdocument_write previous = set_document_write(half);
    script.expect_information_box(152);
    form->Save1->trigger();
    set_document_write(previous);
    script.verify();
    // The file on disk still holds the earlier save, so the partial write never replaced it.
    EXPECT_EQ(contents(path("doc.tl2")), saved);
}

// A name as long as the folder takes: Save as, a change, and Save writes
// the change without a box; the name is not lengthened on the way.
TEST_F(DocumentCommands, TheLongestNameCanBeSavedAgain)
{
    // A name limit of 255 gives 251 d's plus .tl2, exactly the longest name the folder's file
    // system takes.
    const long longest = ::pathconf(QFile::encodeName(home.path()).constData(), _PC_NAME_MAX);
    const QString name = path(QString(int(longest) - 4, QLatin1Char('d')) + ".tl2");
    new_equation("y=x");
    support::ScriptedDialogs script;
    script.expect_save_file(name);
    form->Saveas1->trigger();
    script.verify();
    EXPECT_EQ(contents(name), document());
    new_equation("y=2x");
    form->Save1->trigger();
    script.verify();
    // No box on the second Save and an unchanged stored name show the name was not lengthened.
    EXPECT_TRUE(script.information_boxes().empty());
    EXPECT_EQ(contents(name), document());
    EXPECT_EQ(form->file_name, name);
}

TEST_F(DocumentCommands, PlacementCommand)
{
    // The command moves and resizes the main window to fixed values.
    form->SetKurvextoRodeza1->trigger();
    EXPECT_EQ(form->pos(), QPoint(395, 100));
    EXPECT_EQ(form->size(), QSize(810, 725));
}

} // namespace
