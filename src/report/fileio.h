// Checked output files over POSIX calls, and the one error type they raise.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace knight {

// A failed open, write or close. Carries the file's name and the system's reason, and reads as
// a complete sentence for the user.
class IoError : public std::runtime_error {
public:
    // `action` completes "Не удалось ... файл": "создать", "записать", ...; errnum is an errno
    // value.
    IoError(std::string fileName, std::string_view action, int errnum);
    // A failure the system gives no errno for; `reason` ends the sentence after the colon.
    IoError(std::string fileName, std::string_view action, std::string reason);

    // The same failure told of another file: for a file written under a temporary name, whose
    // user knows only the name it was meant to get.
    IoError OfFile(std::string fileName) const;

    const std::string& FileName() const { return fileName_; }
    const std::string& Reason() const { return reason_; }
    const std::string& Action() const { return action_; }
    int ErrorNumber() const { return errnum_; } // 0 when the reason is not the system's

private:
    IoError(std::string fileName, std::string_view action, std::string reason, int errnum);

    std::string fileName_;
    std::string action_;
    std::string reason_;
    int errnum_;
};

// One open file descriptor for writing. Every call is checked and throws IoError. The POSIX
// calls are used directly because their exact semantics matter: appending never creates a file,
// creating exclusively never replaces one, and a failed close is an error like a failed write.
//
// Files that other programs or other copies of this one may also reach are held with flock(2)
// locks. Such a lock belongs to the open file description, not to the process: it lasts while
// any descriptor of that opening is open, opening the same file again elsewhere in the process
// neither drops it nor shares it, and a process that dies lets go of it. A POSIX record lock
// would be dropped by the first close of any descriptor of the file in the process.
class OutputFile {
public:
    // Opens `name` for one writer alone, to be written from the start: created if missing, an
    // existing regular file emptied, and held locked until the file is closed. The file is
    // emptied only once the lock is held, so a second writer that finds it locked changes
    // nothing. Anything but a regular file under the name (a symlink, even a dangling one, a
    // named pipe, a device, a directory) is refused without being followed or waited on.
    static OutputFile CreateLocked(const std::string& name);
    // Opens an existing regular file for writing at its end; a missing file is an error, not
    // created, and anything but a regular file is refused as by CreateLocked.
    static OutputFile OpenForAppend(const std::string& name);
    // Creates a new file; fails if anything of that name exists, a dangling link included.
    static OutputFile CreateExclusive(const std::string& name);
    // Creates a new file named `prefix` plus six random letters and digits, never replacing
    // anything; Name() tells which name it got. For files written under a temporary name. The
    // file is held locked while it is open, so that RemoveAbandoned can tell it from the
    // leftover of a writer that died.
    static OutputFile CreateUnique(const std::string& prefix);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    OutputFile(const OutputFile&) = delete;
    ~OutputFile(); // closes, unchecked, a file left open by an error

    // Writes all of `bytes`, retrying short writes.
    void Write(std::string_view bytes);
    // Forces the written data to the disk.
    void Sync();
    // Closes the file; any failure, delayed write errors included, throws.
    void Close();
    // Whether `other` is this very file, not merely one of the same name.
    bool IsSameFile(const OutputFile& other) const;

    // Keeps the lock of an open file past Close, as long as the returned object lives: for a
    // file that must be closed, and its close checked, before it is given its final name.
    class LockHold {
    public:
        LockHold(LockHold&& other) noexcept;
        LockHold& operator=(LockHold&&) = delete;
        LockHold(const LockHold&) = delete;
        ~LockHold();

    private:
        friend class OutputFile;
        explicit LockHold(int fd) : fd_(fd) {}
        int fd_;
    };
    LockHold HoldLock() const;

    const std::string& Name() const { return name_; }

private:
    OutputFile(std::string name, int flags, std::string_view action);
    OutputFile(std::string name, int fd); // takes over a descriptor already open

    std::string name_;
    int fd_;
};

// Removes from the current directory every regular file named `prefix` plus six letters and
// digits, as CreateUnique names them, that no open file holds locked: what writers that died
// left behind. A file still being written is left alone, and so is every entry of another name
// or of another kind; symlinks are not followed. Whatever cannot be looked at or removed stays,
// silently: tidying up must not stop the work it comes before.
void RemoveAbandoned(const std::string& prefix);

// Forces the entries of the current directory to the disk, so that a name just given to a file
// survives a power cut. Failures are told of `fileName`, the file that was named.
void SyncCurrentDirectory(const std::string& fileName);

} // namespace knight
