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
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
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

// The longest names a directory takes, and one byte more. (Windows also limits the whole path,
// which these long names in a temporary folder would pass.)
struct LongName {
    const char* name;
    std::string fileName;
    bool fits;
    friend void PrintTo(const LongName& n, std::ostream* os) { *os << n.name; }
};

class LongNames : public ::testing::TestWithParam<LongName> {};

TEST_P(LongNames, AFileSavesWheneverItsNameFits) {
    const ScopedWorkDir dir;
    const std::string& name = GetParam().fileName;
    if (GetParam().fits) {
        WriteFileReplacing(name, "old");
        WriteFileReplacing(name, "new"); // a temporary name beside a file of that name
        EXPECT_EQ(ReadFile(Utf8Path(name)), "new");
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{name});
    } else {
        try {
            WriteFileReplacing(name, "new");
            FAIL() << "a name longer than a directory takes was saved";
        } catch (const IoError& e) {
            EXPECT_EQ(e.Reason(), "слишком длинное имя файла");
        }
        EXPECT_TRUE(dir.Entries().empty());
    }
}

std::string Repeated(std::string_view piece, std::size_t times, std::string_view end = {}) {
    std::string s;
    for (std::size_t i = 0; i < times; ++i)
        s += piece;
    return s += end;
}

INSTANTIATE_TEST_SUITE_P(
    UpToTheLimit, LongNames,
    ::testing::Values(LongName{"Bytes248", Repeated("a", 244, ".png"), true},
                      LongName{"Bytes255", Repeated("a", 251, ".png"), true},
                      // 127 two-byte letters: the stem is cut between letters, never inside one.
                      LongName{"Cyrillic254", Repeated("ж", 125, ".png"), true},
                      LongName{"Cyrillic253", "a" + Repeated("ж", 124, ".png"), true},
                      LongName{"Bytes256", Repeated("a", 252, ".png"), false}),
    [](const auto& row) { return std::string(row.param.name); });

// What a replaced file leaves to its successor, and what an interrupt leaves of a save.
TEST(SystemFiles, AReplacedFileKeepsItsPermissions) {
    const ScopedWorkDir dir;
    const mode_t mask = ::umask(022);
    WriteNew("private.png", "old");
    ASSERT_EQ(::chmod("private.png", 0600), 0);
    WriteFileReplacing("private.png", "new");
    WriteFileReplacing("fresh.png", "new");
    ::umask(mask);
    struct stat st;
    ASSERT_EQ(::stat("private.png", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat("fresh.png", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

class InterruptedSave : public ::testing::TestWithParam<int> {};

TEST_P(InterruptedSave, LeavesNoTemporaryFile) {
    const ScopedWorkDir dir;
    WriteNew("board.png", "old");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The write that crosses the file-size limit is where the signal comes, mid-save.
        static int signum;
        signum = GetParam();
        std::signal(SIGXFSZ, [](int) { ::raise(signum); });
        const rlimit lim{4, 4};
        if (::setrlimit(RLIMIT_FSIZE, &lim) == 0) {
            try {
                WriteFileReplacing("board.png", "more than four bytes");
            } catch (...) {
            }
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), GetParam());
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"board.png"});
    EXPECT_EQ(ReadFile("board.png"), "old");
}

INSTANTIATE_TEST_SUITE_P(EachSignal, InterruptedSave, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& row) { return std::string(sigabbrev_np(row.param)); });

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
