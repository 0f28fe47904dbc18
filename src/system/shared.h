// What the POSIX and the Windows implementations of system.h have in common: the rules written
// once in shared.cpp, and the small calls each system provides for them. Not for the layers
// above: they include system.h alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// Why a file cannot be written when another writer holds its lock: another window of the
// program, or a run of it from the command line.
inline constexpr std::string_view LockedByAnotherRunReason =
    "в него сейчас пишет другая копия программы";

// "это каталог, а не обычный файл" and the like: the end of an IoError's sentence.
std::string NotRegularReason(EntryKind kind);

// Why a file `name` could not be created or opened (`err`, as LastError gives it): the system's
// reason, except where the current directory has been removed meanwhile, which the system tells
// as a missing file.
std::string OpenFailureReason(const std::string& name, int err);

// Whether `err` from opening a file means that the current directory is gone: removed while the
// program was in it, as POSIX allows and Windows does not.
bool CurrentDirectoryRemoved(int err);

// The system's own text for an error code (errno, or GetLastError() on Windows), in UTF-8.
// Defined by each implementation.
std::string SystemReason(int errnum);

// The calls below are what each implementation provides so that the rules built on them
// (OutputFile::CreateLocked, CreateUnique, TakeLockOf) are written once, in shared.cpp. A handle
// is a descriptor on POSIX and a HANDLE on Windows, as OutputFile keeps it.

// The error code of the last failed call: errno, or GetLastError() on Windows.
int LastError();

enum class Lock {
    Taken,       // this opening of the file holds it now
    Held,        // another opening holds it
    Unavailable, // the file system keeps no locks
};
// Tries to take the writers' lock (see OutputFile) on the open file `handle`, without waiting.
Lock TryLock(std::intptr_t handle);

// Whether the open file `handle` still stands under `name`: not removed meanwhile, and the name
// not given to another file.
bool StillNamed(std::intptr_t handle, const std::string& name);

// How many names the open file `handle` has. Failures throw IoError told of `name`, `action`.
unsigned long LinkCount(std::intptr_t handle, const std::string& name, std::string_view action);

// Empties the open file `handle`, which stands at its start. Failures throw as LinkCount does.
void Truncate(std::intptr_t handle, const std::string& name, std::string_view action);

// Removes the entry `name` (the file's other names stay); 0, or the system's error code.
int RemoveName(const std::string& name);

// Creates the file `name` for writing, failing if anything stands under the name: its handle,
// or -1 with the system's error code in `err`.
std::intptr_t CreateNew(const std::string& name, int& err);
// Whether `err`, from CreateNew, means that the name was taken.
bool IsNameTaken(int err);
// The error code that tells of a taken name.
extern const int NameTakenError;

// Gives the closed file `from` the name `to`, replacing whatever file stands there, in one step
// of the file system, and makes the new name durable where the system can; 0, or the error code.
int RenameReplacing(const std::string& from, const std::string& to);
// The characters that end a directory in a path.
extern const std::string_view PathSeparators;

// Opens the existing regular file `name` read-only, to take its lock and change nothing; anything
// else under the name is refused, unfollowed. Failures throw IoError told of `name`, `action`.
std::intptr_t OpenToLock(const std::string& name, std::string_view action);

// The names of the current directory's entries that may be regular files: every entry but those
// a listing tells apart as directories, symlinks or other reparse points, or anything else. Empty
// when the directory cannot be listed.
std::vector<std::string> ListFiles();

// Removes the entry `name` of the current directory when it is a regular file that no opening
// holds locked, and only that very file: the lock proves that no writer has it open. Never
// follows a symlink; whatever cannot be looked at or removed stays, silently.
void RemoveIfUnlocked(const std::string& name);

// Names of temporary files: a prefix and UniqueLength letters and digits.
inline constexpr std::string_view UniqueAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
inline constexpr std::size_t UniqueLength = 6;

// The longest name of a directory entry, in bytes: NAME_MAX on Linux. Windows counts 255 UTF-16
// units, never fewer than the bytes of the same name in UTF-8.
inline constexpr std::size_t NameLimit = 255;

// The prefix of a temporary name beside the file `name` (no directory part): "." + the name +
// ".", its stem cut at a whole character where the temporary name would be longer than
// NameLimit, so that whenever the name fits, its temporary name fits too.
std::string TemporaryPrefix(std::string_view name);

// Gives the open file `handle` the permissions of the regular file at `path`, when there is one;
// a symlink there is not followed. Nothing on Windows, whose files are not kept from readers by
// mode bits. Failures are ignored: the file then has the mode any new file gets.
void KeepModeOf(const std::string& path, std::intptr_t handle);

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
