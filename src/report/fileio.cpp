#include "fileio.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>
#include <utility>

namespace knight {

IoError::IoError(std::string fileName, std::string_view action, int errnum)
    : std::runtime_error("Не удалось " + std::string(action) + " файл " + fileName + ": " +
                         std::strerror(errnum)),
      fileName_(std::move(fileName)), action_(action), reason_(std::strerror(errnum)),
      errnum_(errnum) {
}

OutputFile::OutputFile(std::string name, int flags, std::string_view action)
    : name_(std::move(name)), fd_(-1) {
    do {
        fd_ = ::open(name_.c_str(), flags | O_WRONLY | O_CLOEXEC, 0666);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0)
        throw IoError(name_, action, errno);
}

OutputFile::OutputFile(std::string name, int fd) : name_(std::move(name)), fd_(fd) {
}

OutputFile OutputFile::Create(const std::string& name) {
    return OutputFile(name, O_CREAT | O_TRUNC, "создать");
}

OutputFile OutputFile::OpenForAppend(const std::string& name) {
    return OutputFile(name, O_APPEND, "открыть для дописывания");
}

OutputFile OutputFile::CreateExclusive(const std::string& name) {
    return OutputFile(name, O_CREAT | O_EXCL, "создать");
}

OutputFile OutputFile::CreateUnique(const std::string& prefix) {
    static constexpr char Alphabet[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Only a leftover of a crashed writer can hold one of these names, so a clash is rare and
    // a few fresh draws settle it.
    constexpr int Attempts = 100;
    std::minstd_rand draw(std::random_device{}());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Alphabet - 2);
    int err = EEXIST;
    for (int attempt = 0; attempt < Attempts && err == EEXIST; ++attempt) {
        std::string name = prefix;
        for (int i = 0; i < 6; ++i)
            name += Alphabet[pick(draw)];
        int fd;
        do {
            fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0)
            return OutputFile(std::move(name), fd);
        err = errno;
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

} // namespace knight
