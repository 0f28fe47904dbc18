// The file calls below the reports and the export, on whichever system they run: UTF-8 names,
// bytes written as given, the writers' lock between the openings of one process, and a
// temporary file that is published without replacing anything.
#include "support/workdir.h"
#ifndef _WIN32
#include "support/filesizelimit.h"
#endif
#include "system/system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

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
                  "Не удалось создать файл report: в него сейчас пишет другая копия программы");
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

// What a picture save goes through: the old file or the whole new one, never a part, and no
// temporary file left whatever happens.
TEST(SystemFiles, AFileWrittenInFullReplacesTheOldOneOrNothing) {
    const ScopedWorkDir dir;
    fs::create_directory("pictures");
    WriteNew("pictures/board.png", "old");
    WriteFileReplacing("pictures/board.png", "new picture");
    WriteFileReplacing("fresh.svg", "<svg/>");
    EXPECT_EQ(ReadFile("pictures/board.png"), "new picture");
    EXPECT_EQ(ReadFile("fresh.svg"), "<svg/>");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"fresh.svg", "pictures"}));

    try {
        WriteFileReplacing("nodir/board.png", "x");
        FAIL() << "written into a folder that does not exist";
    } catch (const IoError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Не удалось создать файл nodir/board.png: нет такого файла или каталога");
    }
#ifndef _WIN32
    {
        const testing::FileSizeLimit limit(4);
        try {
            WriteFileReplacing("pictures/board.png", "more than four bytes");
            FAIL() << "the file size limit was not met";
        } catch (const IoError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Не удалось записать в файл pictures/board.png: файл слишком велик");
        }
    }
#endif
    EXPECT_EQ(ReadFile("pictures/board.png"), "new picture");
    EXPECT_EQ(std::distance(fs::directory_iterator("pictures"), fs::directory_iterator()), 1);
}

#ifndef _WIN32

// Sets the variables a display is chosen by for as long as it lives, and puts them back after.
class DisplayEnvironment {
public:
    DisplayEnvironment(const char* display, const char* wayland, const char* platform) {
        for (std::size_t i = 0; i < std::size(Names); ++i) {
            const char* value = std::getenv(Names[i]);
            previous_[i] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
        }
        Set(0, display);
        Set(1, wayland);
        Set(2, platform);
    }
    ~DisplayEnvironment() {
        for (std::size_t i = 0; i < std::size(Names); ++i)
            Set(i, previous_[i] ? previous_[i]->c_str() : nullptr);
    }
    DisplayEnvironment(const DisplayEnvironment&) = delete;
    DisplayEnvironment& operator=(const DisplayEnvironment&) = delete;

private:
    static constexpr const char* Names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    static void Set(std::size_t i, const char* value) {
        if (value != nullptr)
            ::setenv(Names[i], value, 1);
        else
            ::unsetenv(Names[i]);
    }
    std::optional<std::string> previous_[std::size(Names)];
};

// A listening socket that stands for a display's server: the connection is made by the system
// and never accepted, as by a server that answers.
class Listener {
public:
    // TCP on this host's loopback, on the port of a display number that is free.
    Listener() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        for (int number = 500; number < 600 && display_.empty(); ++number) {
            sockaddr_in address = {};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                ::listen(fd_, 4) == 0)
                display_ = "127.0.0.1:" + std::to_string(number) + ".0";
        }
    }
    // A local socket at `path`.
    explicit Listener(const std::string& path)
        : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(fd_, 4) == 0)
            display_ = path;
    }
    ~Listener() { ::close(fd_); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    const std::string& Display() const { return display_; } // empty: none could be set up

private:
    int fd_;
    std::string display_;
};

constexpr std::chrono::milliseconds ProbeTime{500};

struct DeadDisplay {
    const char* name;
    const char* display;
    const char* platform;
    const char* reason;
};

class DeadDisplayTest : public ::testing::TestWithParam<DeadDisplay> {};

// Qt aborted with status 134 and an English text, or waited minutes for a host that does not
// answer; the caller tells the user in Russian which display failed and how to search without one.
TEST_P(DeadDisplayTest, IsToldWithTheDisplayAndTheReason) {
    const DisplayEnvironment environment(GetParam().display, nullptr, GetParam().platform);
    const std::optional<DisplayFailure> failure = ProbeDisplay(ProbeTime);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->display, GetParam().display);
    if (GetParam().reason != nullptr)
        EXPECT_EQ(failure->reason, GetParam().reason);
    else // the network of the machine decides between no route and no answer
        EXPECT_FALSE(failure->reason.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Displays, DeadDisplayTest,
    ::testing::Values(DeadDisplay{"NoServer", ":139", nullptr,
                                  "такого дисплея нет или он не принимает соединений"},
                      DeadDisplay{"NoServerWithScreen", "unix:139.0", "xcb",
                                  "такого дисплея нет или он не принимает соединений"},
                      DeadDisplay{"NoServerOnTcp", "tcp/localhost:139", nullptr,
                                  "такого дисплея нет или он не принимает соединений"},
                      DeadDisplay{"NoSocketAtPath", "/nonexistent/.X11-unix/X0", nullptr,
                                  "такого дисплея нет или он не принимает соединений"},
                      DeadDisplay{"NotADisplay", "nonsense", nullptr,
                                  "так дисплей не задают; пример: DISPLAY=:0"},
                      // A documentation address: nothing answers there.
                      DeadDisplay{"HostThatDoesNotAnswer", "192.0.2.1:0", nullptr, nullptr}),
    [](const ::testing::TestParamInfo<DeadDisplay>& row) { return row.param.name; });

TEST(ProbeDisplay, ADisplayThatAnswersOrNoXAtAllIsNoFailure) {
    const Listener tcp;
    ASSERT_FALSE(tcp.Display().empty());
    const ScopedWorkDir dir;
    const Listener local((fs::current_path() / "X7").string());
    ASSERT_FALSE(local.Display().empty());
    for (const std::string& display : {tcp.Display(), local.Display(), local.Display() + ":7"}) {
        const DisplayEnvironment environment(display.c_str(), nullptr, nullptr);
        EXPECT_FALSE(ProbeDisplay(ProbeTime).has_value()) << display;
    }
    // The window will not use X: the dead display is not asked.
    for (const auto& [wayland, platform] :
         {std::pair<const char*, const char*>{"wayland-0", nullptr},
          {nullptr, "offscreen"},
          {nullptr, "wayland;xcb"}}) {
        const DisplayEnvironment environment(":139", wayland, platform);
        EXPECT_FALSE(ProbeDisplay(ProbeTime).has_value()) << (platform ? platform : wayland);
    }
    const DisplayEnvironment none(nullptr, nullptr, nullptr);
    EXPECT_FALSE(ProbeDisplay(ProbeTime).has_value());
}

#endif

} // namespace
} // namespace knight
