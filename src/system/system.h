// The few things the program asks of the operating system whose calls differ between POSIX and
// Windows: the step store's memory, files written under the rules of the reports and the export,
// the standard streams and the display. The rules themselves are written once (shared.cpp) over a
// few calls that each system implements (posix.cpp and posixdisplay.cpp, windows.cpp); the layers
// above include nothing of either.
//
// File names are UTF-8 and have no directory part: every file lies in the current directory.
// WriteFileReplacing alone takes a path.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace knight {

// The system's refusal of the step store's memory (a limit on the address space, `ulimit -v`): a
// std::bad_alloc whose what() is a sentence for the user, in Russian.
class PagesRefused : public std::bad_alloc {
public:
    const char* what() const noexcept override;
};

// How memory from ReservePages is going to be written, which decides how the system is best
// asked to back it.
enum class PageUse : std::uint8_t {
    FrontToBack, // most of it, in order: large pages make fewer first-touch faults
    Scattered,   // a few records far apart: each should back no more than a small page
};

// Reserves `bytes` of zeroed memory that costs nothing until it is written. Throws PagesRefused
// when the system refuses.
void* ReservePages(std::size_t bytes, PageUse use = PageUse::FrontToBack);
// Gives back what ReservePages returned for the same `bytes`.
void ReleasePages(void* pages, std::size_t bytes) noexcept;

// A failed open, write or close. Carries the file's name and the system's reason, and reads as
// a complete sentence for the user.
class IoError : public std::runtime_error {
public:
    // `action` completes "Не удалось ... файл": "создать", "записать", ...; errnum is the
    // system's error code: errno on POSIX, GetLastError() on Windows.
    IoError(std::string fileName, std::string_view action, int errnum);
    // A failure the system gives no code for; `reason` ends the sentence after the colon.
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

// One file open for writing. Every call is checked and throws IoError. The system's own calls
// are used because their exact semantics matter: appending never creates a file, creating
// exclusively never replaces one, and a failed close is an error like a failed write. Bytes go
// out exactly as given, with no line-end conversion.
//
// Files that other programs or other copies of this one may also reach are held with a lock that
// belongs to the opening of the file, not to the process: it lasts while any handle of that
// opening is open, opening the same file again elsewhere in the process neither drops it nor
// shares it, and a process that dies lets go of it. On POSIX that is flock(2) (a POSIX record
// lock would be dropped by the first close of any descriptor of the file in the process); on
// Windows LockFileEx on one byte far beyond any file's end, because Windows locks are mandatory
// and a lock over the contents would refuse the writes of the file's other openings.
//
// On Windows every opening lets others read, write, rename and delete the file meanwhile, as
// POSIX does: a report may be moved away while its run holds it, and a finished temporary file
// is given its name while its lock is still held.
class OutputFile {
public:
    // Opens `name` for one writer alone, to be written from the start: created if missing, an
    // existing regular file emptied, and held locked until the file is closed. The file is
    // emptied only once the lock is held, so a second writer that finds it locked changes
    // nothing. Anything but a regular file under the name (a symlink or other reparse point,
    // even a dangling one, a named pipe, a device, a directory) is refused without being
    // followed or waited on.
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
        explicit LockHold(std::intptr_t handle) : handle_(handle) {}
        std::intptr_t handle_;
    };
    LockHold HoldLock() const;

    // Another opening of the existing regular file `name` taking the writers' lock, as a second
    // writer would try it: the lock, held while the result lives, or nothing when some opening
    // holds it already. Reads nothing and changes nothing. Throws IoError when the file cannot
    // be opened or keeps no locks.
    static std::optional<LockHold> TakeLockOf(const std::string& name);

    const std::string& Name() const { return name_; }

private:
    friend void WriteFileReplacing(const std::string& path, std::string_view bytes);

    enum class Opening {
        CreateOrOpen, // create if missing, else open as it is
        Append,       // open an existing file, every write at its end
        CreateNew,    // create, failing if anything stands under the name
    };

    OutputFile(std::string name, Opening how, std::string_view action);
    OutputFile(std::string name, std::intptr_t handle); // takes over a handle already open

    // -1 is both POSIX's "no descriptor" and Windows' INVALID_HANDLE_VALUE.
    static constexpr std::intptr_t NoHandle = -1;

    std::string name_;
    std::intptr_t handle_;
};

// Removes from the current directory every regular file named `prefix` plus six letters and
// digits, as CreateUnique names them, that no open file holds locked: what writers that died
// left behind. A file still being written is left alone, and so is every entry of another name
// or of another kind; symlinks are not followed. Whatever cannot be looked at or removed stays,
// silently: tidying up must not stop the work it comes before.
void RemoveAbandoned(const std::string& prefix);

// Gives the finished file `temporary` the name `name` unless the name is taken; false if it is.
// The check and the naming are one step of the file system, so an entry that appears meanwhile
// is never replaced. Failures are told of `name`.
bool PublishNoReplace(const std::string& temporary, const std::string& name);

// Forces the entries of the current directory to the disk, so that a name just given to a file
// survives a power cut. Failures are told of `fileName`, the file that was named.
void SyncCurrentDirectory(const std::string& fileName);

// Whether anything at all stands under `name`, a dangling symlink included: the link itself is
// looked at, never followed.
bool EntryExists(const std::string& name);

// Writes `bytes` as the whole file at `path` (UTF-8, with a directory part or without), replacing
// what stands there, so that the path holds either its old contents or all of the new, never a
// part: written under a temporary name beside it ("." + the file's name + "." + six letters and
// digits, the name shortened there as far as the longest name allows), forced to the disk, then
// given the name in one step; an interrupt meanwhile removes it (RemovedOnInterrupt). A regular
// file replaced leaves its permissions to the new one. A symlink under the name is replaced, not
// followed. Every failure throws IoError told of `path`, with the program's own
// words for its reason (ErrnoReason), and leaves no temporary file. For files the user chose a
// place for, such as the pictures: the window shows e.what() as it shows any other file error.
void WriteFileReplacing(const std::string& path, std::string_view bytes);

// Removes the file `name`, open or not, if it can; failures are ignored. For a temporary file
// given up.
void RemoveFile(const std::string& name) noexcept;

// While it lives, an interrupt, a termination request or a hangup (SIGINT, SIGTERM, SIGHUP; on
// Windows Ctrl+C, Ctrl+Break and the console closing) first removes the file `name` (in the
// current directory, or a path) and then ends the process as it would have anyway, with the
// signal's usual status. For a temporary file that must not outlive an interrupted writer. A signal
// that was ignored when it was set up stays ignored. One at a time in a process.
class RemovedOnInterrupt {
public:
    explicit RemovedOnInterrupt(const std::string& name);
    ~RemovedOnInterrupt();
    RemovedOnInterrupt(const RemovedOnInterrupt&) = delete;
    RemovedOnInterrupt& operator=(const RemovedOnInterrupt&) = delete;
};

// Readies the standard streams for the command line, before anything is written to them and
// before any file is opened: bytes go out exactly as written, the results list the same on every
// system, and a console shows the UTF-8 they are in. On Windows that means binary streams (no "\n"
// made "\r\n") and the console's output code page set to UTF-8 while the program runs.
//
// On POSIX a standard descriptor that was closed is opened on /dev/null, so that no file the
// program opens takes its number and gets the results list or a message written into it; and a
// reader of standard output that goes away makes the write fail with a broken pipe (see
// IsBrokenPipe) instead of ending the process with the files half written.
//
// Returns 0, or the errno value that writing standard output must report because it was closed
// when the program started (its writes now go to /dev/null and would seem to succeed).
int PrepareStandardStreams();

// Makes a write past the file-size limit (ulimit -f) fail like any other, with EFBIG ("файл
// слишком велик"), so that the writer removes its temporary file and says why, instead of the
// process being ended by SIGXFSZ. For the whole process: call it once at start-up, before any
// file is written, in the window's path as well as the command line's (PrepareStandardStreams
// calls it). Windows has no such limit and no such signal.
void ReportFileSizeLimitAsError();

// Whether standard output is the file that stands under `name` (the same file, not merely a file
// of the same name: a hard link of it counts, a symlink to it is not followed). For `knight5 -s
// a1 > knight5a1pr.htm`: writing the report would empty the file the results go to. False when
// nothing stands under the name or standard output is no file.
bool StandardOutputIs(const std::string& name);

// Whether `errnum`, an errno value from writing a stream, means that its reader went away.
bool IsBrokenPipe(int errnum);
// Ends the process as a write to a pipe without a reader ends a program that does not prepare
// for it: on POSIX by SIGPIPE, so that a shell sees status 141. Windows has no such signal: there
// it returns, and the caller ends with a status of its own.
void EndAsBrokenPipe();

// Whether a window could be shown at all, judged from the environment alone so that it can be
// asked before any window toolkit is started: on Linux a Qt platform chosen by name, an X display
// or a Wayland display; Windows always has its desktop.
bool DisplayAvailable();

// Why the X display that the environment names cannot be used: the display as DISPLAY gives it
// (not neutralised: it comes from the environment and may hold anything) and the reason in
// Russian, which ends a sentence ("такого дисплея нет или он не принимает соединений").
struct DisplayFailure {
    std::string display;
    std::string reason;
};

// Tries to connect to the X display that DISPLAY names, before any window toolkit starts, so that
// a display that is gone or does not answer (a stale DISPLAY over ssh or sudo) can be told to the
// user in words of the program instead of the toolkit aborting. Reads DISPLAY as X does: ":N",
// "host:N", "protocol/host:N" (unix, tcp, inet, inet6), "[v6]:N", each with an optional ".screen",
// and a socket path "/…/X0" or "/…:N". A local display is tried on its socket (Linux's abstract
// one, then /tmp/.X11-unix/XN) and then on TCP port 6000+N of this host, a remote one on TCP
// port 6000+N of its host. Gives up after `timeout` all told, host name lookup included.
//
// Returns nothing when a connection was made, or when no X display is to be used: DISPLAY unset
// or empty, WAYLAND_DISPLAY set, or QT_QPA_PLATFORM naming a platform other than xcb; and always
// on Windows. Only connects: a display that accepts the connection but then refuses the program
// (no authority to use it) is not found out here.
std::optional<DisplayFailure> ProbeDisplay(std::chrono::milliseconds timeout);

// The reason for an errno value, as the user reads it after "Не удалось ... файл NAME: ": in
// Russian, from one table for every message of the program; one the table lacks by its number
// and the C library's text.
std::string ErrnoReason(int errnum);

} // namespace knight
