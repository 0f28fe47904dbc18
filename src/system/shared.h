// What the POSIX and the Windows implementations of system.h have in common. Not for the layers
// above: they include system.h alone.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <utility>

namespace knight::systemdetail {

// What stands under a name when it is not a regular file, as far as the user is told.
enum class EntryKind {
    Symlink, // on Windows any reparse point: a symbolic link, a junction, a mount point
    Directory,
    NamedPipe,
    CharDevice,
    BlockDevice,
    Socket,
    Other,
};

// "это каталог, а не обычный файл" and the like: the end of an IoError's sentence.
std::string NotRegularReason(EntryKind kind);

// The system's own text for an error code (errno, or GetLastError() on Windows), in UTF-8.
// Defined by each implementation.
std::string SystemReason(int errnum);

// Names of temporary files: a prefix and UniqueLength letters and digits.
inline constexpr std::string_view UniqueAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
inline constexpr std::size_t UniqueLength = 6;

inline bool IsUniqueName(std::string_view name, std::string_view prefix) {
    return name.size() == prefix.size() + UniqueLength && name.starts_with(prefix) &&
           name.find_first_not_of(UniqueAlphabet, prefix.size()) == std::string_view::npos;
}

// Draws fresh names of the pattern, seeded from the system's entropy.
class UniqueNames {
public:
    explicit UniqueNames(std::string prefix)
        : prefix_(std::move(prefix)), draw_(std::random_device{}()),
          pick_(0, UniqueAlphabet.size() - 1) {}

    std::string Next() {
        std::string name = prefix_;
        for (std::size_t i = 0; i < UniqueLength; ++i)
            name += UniqueAlphabet[pick_(draw_)];
        return name;
    }

    // Only a leftover of a crashed writer, or a file that lost a race with RemoveAbandoned, can
    // cost a name, so a few fresh draws settle it.
    static constexpr int Attempts = 100;

private:
    std::string prefix_;
    std::minstd_rand draw_;
    std::uniform_int_distribution<std::size_t> pick_;
};

} // namespace knight::systemdetail
