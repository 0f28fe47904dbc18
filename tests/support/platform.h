// What a test can stage on the system it runs on, and why it skips what it cannot.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace knight::testing {

// Why tests are skipped on Windows.
inline constexpr char NoFork[] =
    "needs a second copy of the program as a forked child process, which Windows does not have";
inline constexpr char NoFileSizeLimit[] =
    "needs a file size limit (RLIMIT_FSIZE) to make a write fail, which Windows does not have";
inline constexpr char CurrentDirectoryStays[] =
    "removes the current directory, which Windows keeps open and so cannot remove";

#ifdef _WIN32
inline constexpr bool CurrentDirectoryCanBeRemoved = false;
// Windows drops the dots and spaces that end a name.
inline constexpr bool TrailingDotsKept = false;
// The read-only attribute leaves a file readable to its owner: it is the readable case again.
inline constexpr const char* NoUnreadableFile =
    "Windows has no mode bits that make a file unreadable";
#else
inline constexpr bool CurrentDirectoryCanBeRemoved = true;
inline constexpr bool TrailingDotsKept = true;
inline constexpr const char* NoUnreadableFile = nullptr;
#endif

// Why an entry of `type` cannot be made here, or nullptr when it can.
inline const char* CannotMake(std::filesystem::file_type type) {
#ifdef _WIN32
    if (type == std::filesystem::file_type::symlink)
        return "symbolic links take a privilege (or developer mode) on Windows, and Wine makes "
               "none";
    if (type == std::filesystem::file_type::fifo)
        return "Windows has no named pipes among the entries of a directory";
#else
    (void)type;
#endif
    return nullptr;
}

// A named pipe under `name`; where CannotMake says there are none, the test has skipped already.
inline void MakeFifo(const std::string& name) {
#ifdef _WIN32
    throw std::logic_error("no named pipe can be made here: " + name);
#else
    if (mkfifo(name.c_str(), 0666) != 0)
        throw std::runtime_error("mkfifo failed: " + name);
#endif
}

} // namespace knight::testing
