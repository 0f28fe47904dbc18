#include "fileio.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace knight {

namespace {

// What stands under a name when it is not a regular file, as the user is told it.
struct EntryKind {
    mode_t type;
    const char* name;
};
constexpr EntryKind EntryKinds[] = {
    {S_IFLNK, "символическая ссылка"}, {S_IFDIR, "каталог"},
    {S_IFIFO, "именованный канал"},    {S_IFCHR, "символьное устройство"},
    {S_IFBLK, "блочное устройство"},   {S_IFSOCK, "сокет"},
};

std::string NotRegularReason(mode_t mode) {
    for (const EntryKind& kind : EntryKinds)
        if ((mode & S_IFMT) == kind.type)
            return std::string("это ") + kind.name + ", а не обычный файл";
    return "это не обычный файл";
}

// A failed open of `name`, told by what stands there when that is not a regular file: the
// system's ELOOP or ENXIO would not tell the user that a symlink or a named pipe is in the way.
[[noreturn]] void ThrowOpenFailure(const std::string& name, std::string_view action, int err) {
    struct stat st;
    if (::fstatat(AT_FDCWD, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
        throw IoError(name, action, NotRegularReason(st.st_mode));
    throw IoError(name, action, err);
}

int OpenRetrying(int dirFd, const char* name, int flags) {
    int fd;
    do {
        fd = ::openat(dirFd, name, flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

enum class Lock {
    Taken,       // this opening of the file holds it now
    Held,        // another opening holds it
    Unavailable, // the file system keeps no locks
};

Lock TryLock(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return Lock::Held;
        if (errno != EINTR)
            return Lock::Unavailable;
    }
    return Lock::Taken;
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

constexpr std::string_view UniqueAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t UniqueLength = 6;

bool IsUniqueName(std::string_view name, std::string_view prefix) {
    return name.size() == prefix.size() + UniqueLength && name.starts_with(prefix) &&
           name.find_first_not_of(UniqueAlphabet, prefix.size()) == std::string_view::npos;
}

} // namespace

IoError::IoError(std::string fileName, std::string_view action, std::string reason, int errnum)
    : std::runtime_error("Не удалось " + std::string(action) + " файл " + fileName + ": " + reason),
      fileName_(std::move(fileName)), action_(action), reason_(std::move(reason)), errnum_(errnum) {
}

IoError::IoError(std::string fileName, std::string_view action, int errnum)
    : IoError(std::move(fileName), action, std::strerror(errnum), errnum) {
}

IoError::IoError(std::string fileName, std::string_view action, std::string reason)
    : IoError(std::move(fileName), action, std::move(reason), 0) {
}

IoError IoError::OfFile(std::string fileName) const {
    return IoError(std::move(fileName), action_, reason_, errnum_);
}

OutputFile::OutputFile(std::string name, int flags, std::string_view action)
    : name_(std::move(name)), fd_(-1) {
    // Without O_NOFOLLOW a symlink would be written through; without O_NONBLOCK a named pipe
    // nobody reads would hold the program in open() for good.
    const int fd = OpenRetrying(AT_FDCWD, name_.c_str(),
                                flags | O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        ThrowOpenFailure(name_, action, errno);
    // A named pipe that someone reads, or a device, opens all the same.
    struct stat st;
    const int err = ::fstat(fd, &st) == 0 ? 0 : errno;
    if (err != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd); // a throwing constructor leaves the destructor out
        if (err != 0)
            throw IoError(name_, action, err);
        throw IoError(name_, action, NotRegularReason(st.st_mode));
    }
    fd_ = fd;
}

OutputFile::OutputFile(std::string name, int fd) : name_(std::move(name)), fd_(fd) {
}

OutputFile OutputFile::CreateLocked(const std::string& name) {
    constexpr std::string_view Action = "создать";
    OutputFile file(name, O_CREAT, Action);
    // Where locks are not kept at all, the file is written as it was before there were any.
    if (TryLock(file.fd_) == Lock::Held)
        throw IoError(name, Action, std::string("в него сейчас пишет другое окно программы"));
    int rc;
    do {
        rc = ::ftruncate(file.fd_, 0);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0)
        throw IoError(name, Action, errno);
    return file;
}

OutputFile OutputFile::OpenForAppend(const std::string& name) {
    return OutputFile(name, O_APPEND, "открыть для дописывания");
}

OutputFile OutputFile::CreateExclusive(const std::string& name) {
    return OutputFile(name, O_CREAT | O_EXCL, "создать");
}

OutputFile OutputFile::CreateUnique(const std::string& prefix) {
    // Only a leftover of a crashed writer, or a file that lost a race with RemoveAbandoned, can
    // cost a name, so a few fresh draws settle it.
    constexpr int Attempts = 100;
    std::minstd_rand draw(std::random_device{}());
    std::uniform_int_distribution<std::size_t> pick(0, UniqueAlphabet.size() - 1);
    int err = EEXIST;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        std::string name = prefix;
        for (std::size_t i = 0; i < UniqueLength; ++i)
            name += UniqueAlphabet[pick(draw)];
        const int fd =
            OpenRetrying(AT_FDCWD, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            err = errno;
            if (err == EEXIST)
                continue;
            break;
        }
        OutputFile file(std::move(name), fd);
        // Between the creation and the lock the file looks abandoned, and another process
        // tidying up may take it: it then holds the lock, or has already removed the file.
        // Either way the file is given up and another name drawn.
        switch (TryLock(fd)) {
        case Lock::Unavailable: // nothing can tell it from a leftover, so nothing removes it
            return file;
        case Lock::Taken:
            if (StillNamed(fd, AT_FDCWD, file.Name().c_str()))
                return file;
            break;
        case Lock::Held:
            if (StillNamed(fd, AT_FDCWD, file.Name().c_str()))
                ::unlink(file.Name().c_str());
            break;
        }
        err = EEXIST;
    }
    throw IoError(prefix + "XXXXXX", "создать", err);
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : name_(std::move(other.name_)), fd_(std::exchange(other.fd_, -1)) {
}

OutputFile::~OutputFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

void OutputFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw IoError(name_, "записать в", errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void OutputFile::Sync() {
    if (::fsync(fd_) != 0)
        throw IoError(name_, "сохранить на диск", errno);
}

void OutputFile::Close() {
    const int fd = std::exchange(fd_, -1);
    // Linux releases the descriptor even when close reports an error, so it is never retried.
    if (::close(fd) != 0)
        throw IoError(name_, "закрыть", errno);
}

bool OutputFile::IsSameFile(const OutputFile& other) const {
    struct stat mine;
    struct stat theirs;
    if (::fstat(fd_, &mine) != 0)
        throw IoError(name_, "проверить", errno);
    if (::fstat(other.fd_, &theirs) != 0)
        throw IoError(other.name_, "проверить", errno);
    return SameFile(mine, theirs);
}

OutputFile::LockHold OutputFile::HoldLock() const {
    // A second descriptor of the same opening: the lock lasts until the last of them closes.
    const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        throw IoError(name_, "заблокировать", errno);
    return LockHold(fd);
}

OutputFile::LockHold::LockHold(LockHold&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {
}

OutputFile::LockHold::~LockHold() {
    if (fd_ >= 0)
        ::close(fd_);
}

void RemoveAbandoned(const std::string& prefix) {
    DIR* dir = ::opendir(".");
    if (dir == nullptr)
        return;
    const int dirFd = ::dirfd(dir);
    // Names first, removals after: what readdir returns for a directory changing under it is
    // left open.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        if ((entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN) &&
            IsUniqueName(entry->d_name, prefix))
            names.emplace_back(entry->d_name);
    for (const std::string& name : names) {
        // Read-only is enough to take the lock, and never changes the file.
        const int fd = OpenRetrying(dirFd, name.c_str(),
                                    O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        // The lock proves that no writer has the file open. Holding it, make sure the name
        // still means this file before removing it.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && TryLock(fd) == Lock::Taken &&
            StillNamed(fd, dirFd, name.c_str()))
            ::unlinkat(dirFd, name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(dir);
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

} // namespace knight
