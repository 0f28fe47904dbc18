// The file calls below the reports and the export, on whichever system they run: UTF-8 names,
// bytes written as given, the writers' lock between the openings of one process, and a
// temporary file that is published without replacing anything.
#include "support/workdir.h"
#include "system/system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace knight {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::ScopedWorkDir;
using testing::Utf8Path;

void WriteNew(const std::string& name, const std::string& bytes) {
    OutputFile file = OutputFile::CreateExclusive(name);
    file.Write(bytes);
    file.Close();
}

// On Windows a name that reached the system through the ANSI code page would stand on the disk
// as something else, and a current directory of such a name could not be written in at all.
TEST(SystemFiles, CyrillicNamesInACyrillicDirectoryAreTheNamesOnDisk) {
    const ScopedWorkDir dir("обход-конём");
    const std::string report = "отчёт.htm";
    const std::string prefix = ".ходы.";
    WriteNew(report, "отчёт\r\n");
    EXPECT_TRUE(EntryExists(report));
    EXPECT_FALSE(EntryExists("отчёт.txt"));

    OutputFile temporary = OutputFile::CreateUnique(prefix);
    EXPECT_TRUE(fs::exists(Utf8Path(temporary.Name())));
    temporary.Write("ходы\r\n");
    temporary.Close();
    ASSERT_TRUE(PublishNoReplace(temporary.Name(), "ходы"));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{report, "ходы"}));
    EXPECT_EQ(ReadFile(Utf8Path("ходы")), "ходы\r\n");

    OutputFile appended = OutputFile::OpenForAppend(report);
    appended.Write("ещё\r\n");
    appended.Close();
    EXPECT_EQ(ReadFile(Utf8Path(report)), "отчёт\r\nещё\r\n");
}

// Text mode would write "\r\n" as "\r\r\n" and a lone "\n" as "\r\n".
TEST(SystemFiles, BytesAreWrittenExactlyAsGiven) {
    const ScopedWorkDir dir;
    const std::string bytes("a1 \r\n\r\n\n\r\x1a\0\xff", 12);
    WriteNew("exact", bytes);
    OutputFile more = OutputFile::OpenForAppend("exact");
    more.Write(bytes);
    more.Close();
    EXPECT_EQ(ReadFile("exact"), bytes + bytes);
}

TEST(SystemFiles, TheWritersLockRefusesASecondWriterAndLetsOthersAppend) {
    const ScopedWorkDir dir;
    OutputFile first = OutputFile::CreateLocked("report");
    first.Write("header\r\n");
    EXPECT_FALSE(OutputFile::TakeLockOf("report").has_value());
    try {
        OutputFile::CreateLocked("report");
        FAIL() << "a second writer was let in";
    } catch (const IoError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Не удалось создать файл report: в него сейчас пишет другое окно программы");
    }
    // The lock covers no byte of the file: another opening still appends, as the report's
    // blocks are written while its run holds it.
    OutputFile block = OutputFile::OpenForAppend("report");
    block.Write("block\r\n");
    block.Close();
    first.Close();
    EXPECT_EQ(ReadFile("report"), "header\r\nblock\r\n");
    EXPECT_TRUE(OutputFile::TakeLockOf("report").has_value());
}

TEST(SystemFiles, AClosedTemporaryFileStaysWhileItsLockIsHeld) {
    const ScopedWorkDir dir;
    const std::string prefix = ".export.";
    OutputFile temporary = OutputFile::CreateUnique(prefix);
    const std::string name = temporary.Name();
    std::optional<OutputFile::LockHold> hold = temporary.HoldLock();
    temporary.Write("a1 \r\n");
    temporary.Close();

    RemoveAbandoned(prefix);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{name});
    EXPECT_FALSE(OutputFile::TakeLockOf(name).has_value());

    hold.reset(); // as when the writer dies
    RemoveAbandoned(prefix);
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(SystemFiles, PublishingNeverReplacesAnEntry) {
    const ScopedWorkDir dir;
    WriteNew("taken", "earlier\r\n");
    fs::create_directory("folder");
    OutputFile temporary = OutputFile::CreateUnique(".new.");
    temporary.Write("new\r\n");
    temporary.Close();

    EXPECT_FALSE(PublishNoReplace(temporary.Name(), "taken"));
    EXPECT_FALSE(PublishNoReplace(temporary.Name(), "folder"));
    EXPECT_EQ(ReadFile("taken"), "earlier\r\n");
    EXPECT_TRUE(fs::is_empty("folder"));
    EXPECT_EQ(ReadFile(temporary.Name()), "new\r\n");

    EXPECT_TRUE(PublishNoReplace(temporary.Name(), "free"));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"folder", "free", "taken"}));
    EXPECT_EQ(ReadFile("free"), "new\r\n");
}

} // namespace
} // namespace knight
