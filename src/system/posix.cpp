// system.h over POSIX calls, as Linux provides them.
#include "system.h"

#include "shared.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <new>
#include <optional>
#include <signal.h>
#include <stdio.h>
#include <string_view>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace knight {

using systemdetail::EntryKind;
using systemdetail::IsUniqueName;
using systemdetail::Lock;
using systemdetail::NotRegularReason;
using systemdetail::TryLock;

void* ReservePages(std::size_t bytes, PageUse use) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        throw PagesRefused();
    // Written front to back, huge pages turn tens of thousands of first-touch faults into a few
    // hundred. Written here and there, a huge page would be zeroed whole for one record in it,
    // also where the system hands out huge pages unasked. Advice only: without it the memory
    // works the same, just slower.
    madvise(p, bytes, use == PageUse::FrontToBack ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
    return p;
}

void ReleasePages(void* pages, std::size_t bytes) noexcept {
    munmap(pages, bytes);
}

namespace {

struct ModeKind {
    mode_t type;
    EntryKind kind;
};
constexpr ModeKind ModeKinds[] = {
    {S_IFLNK, EntryKind::Symlink},     {S_IFDIR, EntryKind::Directory},
    {S_IFIFO, EntryKind::NamedPipe},   {S_IFCHR, EntryKind::CharDevice},
    {S_IFBLK, EntryKind::BlockDevice}, {S_IFSOCK, EntryKind::Socket},
};

std::string NotRegularReasonOfMode(mode_t mode) {
    for (const ModeKind& m : ModeKinds)
        if ((mode & S_IFMT) == m.type)
            return systemdetail::NotRegularReason(m.kind);
    return systemdetail::NotRegularReason(EntryKind::Other);
}

// A failed open of `name`, told by what stands there when that is not a regular file: the
// system's ELOOP or ENXIO would not tell the user that a symlink or a named pipe is in the way.
[[noreturn]] void ThrowOpenFailure(const std::string& name, std::string_view action, int err) {
    struct stat st;
    if (::fstatat(AT_FDCWD, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
        throw IoError(name, action, NotRegularReasonOfMode(st.st_mode));
    throw IoError(name, action, systemdetail::OpenFailureReason(name, err));
}

int OpenRetrying(int dirFd, const char* name, int flags) {
    int fd;
    do {
        fd = ::openat(dirFd, name, flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the open file `fd` still stands under `name` in directory `dirFd`.
bool StillNamed(int fd, int dirFd, const char* name) {
    struct stat open;
    struct stat named;
    return ::fstat(fd, &open) == 0 && open.st_nlink > 0 &&
           ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(open, named);
}

int Fd(std::intptr_t handle) {
    return static_cast<int>(handle);
}

constexpr int ModeFlags[] = {
    O_CREAT,          // Opening::CreateOrOpen
    O_APPEND,         // Opening::Append
    O_CREAT | O_EXCL, // Opening::CreateNew
};

} // namespace

std::string systemdetail::SystemReason(int errnum) {
    return ErrnoReason(errnum);
}

bool systemdetail::CurrentDirectoryRemoved(int err) {
    // A directory removed while it is some process's current one lives on with no name.
    struct stat st;
    return err == ENOENT && ::stat(".", &st) == 0 && st.st_nlink == 0;
}

int systemdetail::LastError() {
    return errno;
}

Lock systemdetail::TryLock(std::intptr_t handle) {
    while (::flock(Fd(handle), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return Lock::Held;
        if (errno != EINTR)
            return Lock::Unavailable;
    }
    return Lock::Taken;
}

bool systemdetail::StillNamed(std::intptr_t handle, const std::string& name) {
    return knight::StillNamed(Fd(handle), AT_FDCWD, name.c_str());
}

unsigned long systemdetail::LinkCount(std::intptr_t handle, const std::string& name,
                                      std::string_view action) {
    struct stat st;
    if (::fstat(Fd(handle), &st) != 0)
        throw IoError(name, action, errno);
    return st.st_nlink;
}

void systemdetail::Truncate(std::intptr_t handle, const std::string& name,
                            std::string_view action) {
    int rc;
    do {
        rc = ::ftruncate(Fd(handle), 0);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0)
        throw IoError(name, action, errno);
}

int systemdetail::RemoveName(const std::string& name) {
    return ::unlink(name.c_str()) == 0 ? 0 : errno;
}

const int systemdetail::NameTakenError = EEXIST;

std::intptr_t systemdetail::CreateNew(const std::string& name, int& err) {
    const int fd = OpenRetrying(AT_FDCWD, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC);
    err = fd < 0 ? errno : 0;
    return fd;
}

bool systemdetail::IsNameTaken(int err) {
    return err == EEXIST;
}

std::intptr_t systemdetail::OpenToLock(const std::string& name, std::string_view action) {
    // Read-only is enough to take the lock, and never changes the file.
    const int fd = OpenRetrying(AT_FDCWD, name.c_str(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        ThrowOpenFailure(name, action, errno);
    struct stat st;
    const int err = ::fstat(fd, &st) == 0 ? 0 : errno;
    if (err != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (err != 0)
            throw IoError(name, action, err);
        throw IoError(name, action, NotRegularReasonOfMode(st.st_mode));
    }
    return fd;
}

OutputFile::OutputFile(std::string name, Opening how, std::string_view action)
    : name_(std::move(name)), handle_(NoHandle) {
    // Without O_NOFOLLOW a symlink would be written through; without O_NONBLOCK a named pipe
    // nobody reads would hold the program in open() for good.
    const int fd = OpenRetrying(AT_FDCWD, name_.c_str(),
                                ModeFlags[static_cast<int>(how)] | O_WRONLY | O_NOFOLLOW |
                                    O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        ThrowOpenFailure(name_, action, errno);
    // A named pipe that someone reads, or a device, opens all the same.
    struct stat st;
    const int err = ::fstat(fd, &st) == 0 ? 0 : errno;
    if (err != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd); // a throwing constructor leaves the destructor out
        if (err != 0)
            throw IoError(name_, action, err);
        throw IoError(name_, action, NotRegularReasonOfMode(st.st_mode));
    }
    handle_ = fd;
}

OutputFile::~OutputFile() {
    if (handle_ != NoHandle)
        ::close(Fd(handle_));
}

void OutputFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(Fd(handle_), bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw IoError(name_, "записать в", errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void OutputFile::Sync() {
    if (::fsync(Fd(handle_)) != 0)
        throw IoError(name_, "сохранить на диск", errno);
}

void OutputFile::Close() {
    const int fd = Fd(std::exchange(handle_, NoHandle));
    // Linux releases the descriptor even when close reports an error, so it is never retried.
    if (::close(fd) != 0)
        throw IoError(name_, "закрыть", errno);
}

bool OutputFile::IsSameFile(const OutputFile& other) const {
    struct stat mine;
    struct stat theirs;
    if (::fstat(Fd(handle_), &mine) != 0)
        throw IoError(name_, "проверить", errno);
    if (::fstat(Fd(other.handle_), &theirs) != 0)
        throw IoError(other.name_, "проверить", errno);
    return SameFile(mine, theirs);
}

OutputFile::LockHold OutputFile::HoldLock() const {
    // A second descriptor of the same opening: the lock lasts until the last of them closes.
    const int fd = ::fcntl(Fd(handle_), F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        throw IoError(name_, "заблокировать", errno);
    return LockHold(fd);
}

OutputFile::LockHold::~LockHold() {
    if (handle_ != NoHandle)
        ::close(Fd(handle_));
}

std::vector<std::string> systemdetail::ListFiles() {
    std::vector<std::string> names;
    DIR* dir = ::opendir(".");
    if (dir == nullptr)
        return names;
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN)
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

void systemdetail::RemoveIfUnlocked(const std::string& name) {
    // Read-only is enough to take the lock, and never changes the file.
    const int fd = OpenRetrying(AT_FDCWD, name.c_str(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st;
    // Holding the lock, make sure the name still means this file before removing it.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && TryLock(fd) == Lock::Taken &&
        knight::StillNamed(fd, AT_FDCWD, name.c_str()))
        ::unlinkat(AT_FDCWD, name.c_str(), 0);
    ::close(fd);
}

const std::string_view systemdetail::PathSeparators = "/";

void systemdetail::KeepModeOf(const std::string& path, std::intptr_t handle) {
    struct stat st;
    if (::fstatat(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
        ::fchmod(Fd(handle), st.st_mode & 07777);
}

int systemdetail::RenameReplacing(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        return errno;
    // The new name is an entry of its directory, and only the directory's sync keeps it.
    const std::size_t slash = to.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : to.substr(0, slash + 1);
    const int fd = OpenRetrying(AT_FDCWD, directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0; // a directory one may write into but not list: as SyncCurrentDirectory
    const int rc = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    return rc != 0 && err != EINVAL ? err : 0;
}

void SyncCurrentDirectory(const std::string& fileName) {
    constexpr std::string_view Action = "сохранить на диск";
    const int fd = OpenRetrying(AT_FDCWD, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        // A directory one may write into but not list cannot be opened to be synced; the name
        // is given all the same, as on any system that cannot sync a directory.
        if (errno == EACCES)
            return;
        throw IoError(fileName, Action, errno);
    }
    const int rc = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    // EINVAL: a file system that has no way to sync a directory.
    if (rc != 0 && err != EINVAL)
        throw IoError(fileName, Action, err);
}

bool EntryExists(const std::string& name) {
    struct stat st;
    return ::fstatat(AT_FDCWD, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

void RemoveFile(const std::string& name) noexcept {
    ::unlink(name.c_str());
}

namespace {

constexpr int InterruptSignals[] = {SIGINT, SIGTERM, SIGHUP};

// What the signal handler needs, all prepared before it can run: a handler may call only
// async-signal-safe functions, so it cannot build a name or allocate.
struct PendingRemoval {
    int dirFd = AT_FDCWD;
    char name[PATH_MAX] = {};
    volatile sig_atomic_t armed = 0;
    struct sigaction previous[std::size(InterruptSignals)] = {};
};
PendingRemoval Removal;

extern "C" void RemoveAndEnd(int signum) {
    if (Removal.armed)
        ::unlinkat(Removal.dirFd, Removal.name, 0);
    // SA_RESETHAND has put the default action back, and SA_NODEFER lets it act at once.
    ::raise(signum);
}

} // namespace

RemovedOnInterrupt::RemovedOnInterrupt(const std::string& name) {
    if (name.size() >= sizeof Removal.name)
        return; // no such path can be opened
    name.copy(Removal.name, name.size());
    Removal.name[name.size()] = '\0';
    // The name stays the file's even if the current directory should change meanwhile.
    const int dirFd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    Removal.dirFd = dirFd >= 0 ? dirFd : AT_FDCWD;
    Removal.armed = 1;
    struct sigaction action = {};
    action.sa_handler = RemoveAndEnd;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(InterruptSignals); ++i) {
        ::sigaction(InterruptSignals[i], nullptr, &Removal.previous[i]);
        if (Removal.previous[i].sa_handler != SIG_IGN)
            ::sigaction(InterruptSignals[i], &action, nullptr);
    }
}

RemovedOnInterrupt::~RemovedOnInterrupt() {
    if (!Removal.armed)
        return;
    for (std::size_t i = 0; i < std::size(InterruptSignals); ++i)
        ::sigaction(InterruptSignals[i], &Removal.previous[i], nullptr);
    Removal.armed = 0;
    if (Removal.dirFd != AT_FDCWD)
        ::close(std::exchange(Removal.dirFd, AT_FDCWD));
}

int PrepareStandardStreams() {
    int outputError = 0;
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open() takes the lowest free number, which is this one: the lower ones are open.
        const int null = ::open("/dev/null", O_RDWR | O_NOCTTY);
        if (null != fd && null >= 0)
            ::close(null);
        if (fd == 1)
            outputError = EBADF;
    }
    // The write to a pipe whose reader is gone then fails with EPIPE, which the caller handles
    // once its files are complete.
    ::signal(SIGPIPE, SIG_IGN);
    ReportFileSizeLimitAsError();
    return outputError;
}

void ReportFileSizeLimitAsError() {
    // Ignored, SIGXFSZ leaves the write to fail with EFBIG.
    ::signal(SIGXFSZ, SIG_IGN);
}

bool StandardOutputIs(const std::string& name) {
    struct stat output;
    struct stat named;
    return ::fstat(STDOUT_FILENO, &output) == 0 && S_ISREG(output.st_mode) &&
           ::fstatat(AT_FDCWD, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           SameFile(output, named);
}

void EndAsBrokenPipe() {
    ::signal(SIGPIPE, SIG_DFL);
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    ::sigprocmask(SIG_UNBLOCK, &pipe, nullptr);
    ::raise(SIGPIPE);
    std::_Exit(128 + SIGPIPE); // not reached: SIGPIPE is neither ignored nor blocked now
}

} // namespace knight
