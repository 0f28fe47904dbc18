// system.h over the Win32 API. Names are converted from UTF-8 and passed to the wide calls, so
// that names outside the ANSI code page, and a current directory of any name, work.
#include "system.h"

#include "shared.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace knight {

using systemdetail::EntryKind;
using systemdetail::LastError;
using systemdetail::Lock;
using systemdetail::NotRegularReason;
using systemdetail::TryLock;

namespace {

struct ErrorErrno {
    DWORD error;
    int errnum;
};
// Windows' codes for the failures that ErrnoReason tells in Russian, so that the user reads the
// same reason on both systems. Any other is told in the system's own words.
constexpr ErrorErrno ErrorErrnos[] = {
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_FILE_TOO_LARGE, EFBIG},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
    {ERROR_CRC, EIO},
    {ERROR_READ_FAULT, EIO},
    {ERROR_WRITE_FAULT, EIO},
    {ERROR_IO_DEVICE, EIO},
    {ERROR_INVALID_HANDLE, EBADF},
    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},
    {ERROR_SHARING_VIOLATION, EBUSY},
    {ERROR_LOCK_VIOLATION, EBUSY},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},
    {ERROR_BROKEN_PIPE, EPIPE},
    {ERROR_NO_DATA, EPIPE},
    {ERROR_INVALID_PARAMETER, EINVAL},
    {ERROR_NOT_SUPPORTED, ENOTSUP},
};

} // namespace

std::string systemdetail::SystemReason(int errnum) {
    const DWORD code = static_cast<DWORD>(errnum);
    for (const ErrorErrno& e : ErrorErrnos)
        if (e.error == code)
            return ErrnoReason(e.errnum);
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason;
    if (length > 0) {
        DWORD n = length;
        // The system's texts end in a line break, and some in a full stop before it.
        while (n > 0 && (text[n - 1] == L'\r' || text[n - 1] == L'\n' || text[n - 1] == L' ' ||
                         text[n - 1] == L'.'))
            --n;
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), nullptr, 0,
                                              nullptr, nullptr);
        reason.resize(static_cast<std::size_t>(bytes > 0 ? bytes : 0));
        if (bytes > 0)
            WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), reason.data(), bytes,
                                nullptr, nullptr);
        LocalFree(text);
    }
    if (reason.empty())
        reason = "ошибка системы " + std::to_string(code);
    return reason;
}

// The whole store is committed at once rather than reserved and committed as a run reaches it:
// committing a page only counts it against the system's commit limit, and Windows backs it with
// memory when it is first written, as Linux does. 160 MB of commit charge is nothing to a
// desktop, a failure to get it shows as a run starts rather than in the middle of it, and the
// search keeps writing its steps with a plain store, with no check and no fault handler. Pages
// are small whatever the use: large ones need a privilege a classroom's account does not have.
void* ReservePages(std::size_t bytes, PageUse) {
    void* p = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (p == nullptr)
        throw PagesRefused();
    return p;
}

void ReleasePages(void* pages, std::size_t) noexcept {
    VirtualFree(pages, 0, MEM_RELEASE);
}

namespace {

// Every opening lets others read, write, rename and delete the file, as a POSIX file is open to
// all of that: a report can be moved away mid-run, a finished temporary file renamed while its
// lock is held, a given-up one removed before its handle is closed.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The writers' lock: one byte at 2^62, far beyond the end of any file a disk can hold, so that
// it never covers bytes that the file's other openings write.
constexpr DWORD LockOffsetHigh = 0x40000000;

HANDLE Handle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

std::intptr_t Raw(HANDLE handle) {
    return reinterpret_cast<std::intptr_t>(handle);
}

// `name` as UTF-16, or nothing when it is not valid UTF-8.
std::optional<std::wstring> ToWide(const std::string& name) {
    if (name.empty())
        return std::wstring();
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(),
                                      static_cast<int>(name.size()), nullptr, 0);
    if (n <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), static_cast<int>(name.size()),
                        wide.data(), n);
    return wide;
}

std::wstring WideName(const std::string& name, std::string_view action) {
    std::optional<std::wstring> wide = ToWide(name);
    if (!wide)
        throw IoError(name, action, static_cast<int>(ERROR_NO_UNICODE_TRANSLATION));
    return std::move(*wide);
}

std::optional<std::string> ToUtf8(const wchar_t* wide) {
    const int n =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return std::nullopt;
    std::string name(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, -1, name.data(), n, nullptr, nullptr);
    name.pop_back(); // the terminating zero
    return name;
}

// What the attributes of a directory entry say when it is not a regular file. A reparse point
// comes first: a link to a directory is a link, as lstat sees it.
std::optional<EntryKind> KindOfAttributes(DWORD attributes) {
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return EntryKind::Symlink;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return EntryKind::Directory;
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0)
        return EntryKind::CharDevice;
    return std::nullopt;
}

// What an open handle is, when not a regular file on a disk; 0 in `err` when it could be told.
std::optional<EntryKind> KindOfOpen(HANDLE h, int& err) {
    err = 0;
    switch (GetFileType(h)) {
    case FILE_TYPE_DISK:
        break;
    case FILE_TYPE_PIPE:
        return EntryKind::NamedPipe;
    case FILE_TYPE_CHAR:
        return EntryKind::CharDevice;
    default:
        return EntryKind::Other;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info)) {
        err = LastError();
        return std::nullopt;
    }
    return KindOfAttributes(info.dwFileAttributes);
}

// A failed open of `name`, told by what stands there when that is not a regular file: the
// system's "access denied" for a directory would not tell the user what is in the way.
[[noreturn]] void ThrowOpenFailure(const std::string& name, const std::wstring& wide,
                                   std::string_view action, int err) {
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        if (const std::optional<EntryKind> kind = KindOfAttributes(attributes))
            throw IoError(name, action, NotRegularReason(*kind));
    throw IoError(name, action, err);
}

// Opens `name` itself, never what a reparse point leads to, and makes sure it is a regular file.
HANDLE OpenRegular(const std::string& name, const std::wstring& wide, DWORD access,
                   DWORD disposition, std::string_view action) {
    const HANDLE h = CreateFileW(wide.c_str(), access, ShareAll, nullptr, disposition,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        ThrowOpenFailure(name, wide, action, LastError());
    int err = 0;
    const std::optional<EntryKind> kind = KindOfOpen(h, err);
    if (err != 0 || kind) {
        CloseHandle(h);
        if (err != 0)
            throw IoError(name, action, err);
        throw IoError(name, action, NotRegularReason(*kind));
    }
    return h;
}

struct FileIdentity {
    DWORD volume;
    DWORD indexHigh;
    DWORD indexLow;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The C runtime's st_ino is always 0 here: a file is known by its volume and its index on it.
std::optional<FileIdentity> IdentityOf(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info))
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// Whether the open file `h` still stands under `name`: not removed meanwhile, and the name not
// given to another file.
bool StillNamed(HANDLE h, const std::wstring& name) {
    FILE_STANDARD_INFO standard;
    if (!GetFileInformationByHandleEx(h, FileStandardInfo, &standard, sizeof standard) ||
        standard.DeletePending)
        return false;
    const HANDLE named =
        CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE)
        return false;
    const std::optional<FileIdentity> mine = IdentityOf(h);
    const std::optional<FileIdentity> theirs = IdentityOf(named);
    CloseHandle(named);
    return mine && theirs && *mine == *theirs;
}

// Removes the file open as `h`, which must have been opened with DELETE access: exactly this
// file, whatever its name has come to mean meanwhile. It goes once its last handle is closed.
bool RemoveOpen(HANDLE h) {
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition);
}

// The access each opening asks for. Appending asks for FILE_APPEND_DATA alone, with which every
// write goes to the end of the file as it is then.
constexpr DWORD OpeningAccess[] = {
    GENERIC_WRITE,    // Opening::CreateOrOpen
    FILE_APPEND_DATA, // Opening::Append
    GENERIC_WRITE,    // Opening::CreateNew
};
constexpr DWORD OpeningDisposition[] = {OPEN_ALWAYS, OPEN_EXISTING, CREATE_NEW};

} // namespace

int systemdetail::LastError() {
    return static_cast<int>(GetLastError());
}

Lock systemdetail::TryLock(std::intptr_t handle) {
    OVERLAPPED at = {};
    at.OffsetHigh = LockOffsetHigh;
    if (LockFileEx(Handle(handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &at))
        return Lock::Taken;
    return GetLastError() == ERROR_LOCK_VIOLATION ? Lock::Held : Lock::Unavailable;
}

bool systemdetail::StillNamed(std::intptr_t handle, const std::string& name) {
    const std::optional<std::wstring> wide = ToWide(name);
    return wide && knight::StillNamed(Handle(handle), *wide);
}

unsigned long systemdetail::LinkCount(std::intptr_t handle, const std::string& name,
                                      std::string_view action) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(Handle(handle), &info))
        throw IoError(name, action, LastError());
    return info.nNumberOfLinks;
}

void systemdetail::Truncate(std::intptr_t handle, const std::string& name,
                            std::string_view action) {
    // The opening stands at the start of the file: ending the file there empties it.
    if (!SetEndOfFile(Handle(handle)))
        throw IoError(name, action, LastError());
}

int systemdetail::RemoveName(const std::string& name) {
    const std::optional<std::wstring> wide = ToWide(name);
    if (!wide)
        return static_cast<int>(ERROR_NO_UNICODE_TRANSLATION);
    return DeleteFileW(wide->c_str()) ? 0 : LastError();
}

const int systemdetail::NameTakenError = ERROR_FILE_EXISTS;

std::intptr_t systemdetail::CreateNew(const std::string& name, int& err) {
    const std::wstring wide = WideName(name, "создать");
    const HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, ShareAll, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    err = h == INVALID_HANDLE_VALUE ? LastError() : 0;
    return Raw(h);
}

bool systemdetail::IsNameTaken(int err) {
    return err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS;
}

std::intptr_t systemdetail::OpenToLock(const std::string& name, std::string_view action) {
    // Read-only is enough to take the lock, and never changes the file.
    return Raw(OpenRegular(name, WideName(name, action), GENERIC_READ, OPEN_EXISTING, action));
}

OutputFile::OutputFile(std::string name, Opening how, std::string_view action)
    : name_(std::move(name)), handle_(NoHandle) {
    const std::wstring wide = WideName(name_, action);
    const auto i = static_cast<std::size_t>(how);
    handle_ = Raw(OpenRegular(name_, wide, OpeningAccess[i], OpeningDisposition[i], action));
}

OutputFile::~OutputFile() {
    if (handle_ != NoHandle)
        CloseHandle(Handle(handle_));
}

void OutputFile::Write(std::string_view bytes) {
    // WriteFile takes at most 4 GB at once; a whole gigabyte is already far more than a call
    // needs to be cheap.
    constexpr std::size_t MaxChunk = std::size_t{1} << 30;
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(bytes.size() < MaxChunk ? bytes.size() : MaxChunk);
        DWORD written = 0;
        if (!WriteFile(Handle(handle_), bytes.data(), chunk, &written, nullptr))
            throw IoError(name_, "записать в", LastError());
        bytes.remove_prefix(written);
    }
}

void OutputFile::Sync() {
    if (!FlushFileBuffers(Handle(handle_)))
        throw IoError(name_, "сохранить на диск", LastError());
}

void OutputFile::Close() {
    const HANDLE h = Handle(std::exchange(handle_, NoHandle));
    if (!CloseHandle(h))
        throw IoError(name_, "закрыть", LastError());
}

bool OutputFile::IsSameFile(const OutputFile& other) const {
    const std::optional<FileIdentity> mine = IdentityOf(Handle(handle_));
    if (!mine)
        throw IoError(name_, "проверить", LastError());
    const std::optional<FileIdentity> theirs = IdentityOf(Handle(other.handle_));
    if (!theirs)
        throw IoError(other.name_, "проверить", LastError());
    return *mine == *theirs;
}

OutputFile::LockHold OutputFile::HoldLock() const {
    // A second handle of the same opening: the lock lasts until the last of them closes.
    HANDLE copy = nullptr;
    const HANDLE self = GetCurrentProcess();
    if (!DuplicateHandle(self, Handle(handle_), self, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
        throw IoError(name_, "заблокировать", LastError());
    return LockHold(Raw(copy));
}

OutputFile::LockHold::~LockHold() {
    if (handle_ != NoHandle)
        CloseHandle(Handle(handle_));
}

std::vector<std::string> systemdetail::ListFiles() {
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry;
    const HANDLE find =
        FindFirstFileExW(L"*", FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (KindOfAttributes(entry.dwFileAttributes))
            continue; // directories and reparse points are never removed
        if (std::optional<std::string> name = ToUtf8(entry.cFileName))
            names.push_back(std::move(*name));
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return names;
}

void systemdetail::RemoveIfUnlocked(const std::string& name) {
    const std::optional<std::wstring> wide = ToWide(name);
    if (!wide)
        return;
    // Read access takes the lock; DELETE removes the file through this very handle, so the file
    // removed is the one found unlocked whatever the name means by then.
    const HANDLE h =
        CreateFileW(wide->c_str(), GENERIC_READ | DELETE, ShareAll, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    int err = 0;
    if (!KindOfOpen(h, err) && err == 0 && TryLock(Raw(h)) == Lock::Taken)
        RemoveOpen(h);
    CloseHandle(h);
}

bool PublishNoReplace(const std::string& temporary, const std::string& name) {
    constexpr std::string_view Action = "создать";
    const std::wstring from = WideName(temporary, Action);
    const std::wstring to = WideName(name, Action);
    // Without MOVEFILE_REPLACE_EXISTING the rename refuses an existing name in the same step of
    // the file system; MOVEFILE_WRITE_THROUGH returns only once the new name is on the disk.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        return true;
    const int err = LastError();
    if (err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS)
        return false;
    // Some entries under the name (a directory) are refused with another code.
    if (EntryExists(name))
        return false;
    throw IoError(name, Action, err);
}

const std::string_view systemdetail::PathSeparators = "/\\";

void systemdetail::KeepModeOf(const std::string&, std::intptr_t) {
}

bool systemdetail::CurrentDirectoryRemoved(int) {
    return false; // a directory in use as a current one cannot be removed
}

int systemdetail::RenameReplacing(const std::string& from, const std::string& to) {
    const std::optional<std::wstring> wideFrom = ToWide(from);
    const std::optional<std::wstring> wideTo = ToWide(to);
    if (!wideFrom || !wideTo)
        return static_cast<int>(ERROR_NO_UNICODE_TRANSLATION);
    // MOVEFILE_WRITE_THROUGH returns only once the new name is on the disk.
    return MoveFileExW(wideFrom->c_str(), wideTo->c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : LastError();
}

// Windows offers no way to force a directory's entries to the disk short of flushing the whole
// volume, which takes an administrator. The only name the program gives is given by
// PublishNoReplace with MOVEFILE_WRITE_THROUGH, and that is as far as Windows goes.
void SyncCurrentDirectory(const std::string&) {
}

bool EntryExists(const std::string& name) {
    const std::optional<std::wstring> wide = ToWide(name);
    if (!wide)
        return false; // no name of the file system can be spelt so
    // The attributes of the entry itself: a reparse point is not followed.
    if (GetFileAttributesW(wide->c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    // An entry that the system will not describe (one in use by the system) is there all the
    // same; only "not found" means that nothing is.
    const DWORD err = GetLastError();
    return err != ERROR_FILE_NOT_FOUND && err != ERROR_PATH_NOT_FOUND;
}

void RemoveFile(const std::string& name) noexcept {
    if (const std::optional<std::wstring> wide = ToWide(name))
        DeleteFileW(wide->c_str());
}

namespace {

// The console's output code page before the program set it to UTF-8; 0 when it did not.
UINT SavedConsoleCodePage = 0;

void RestoreConsoleCodePage() {
    if (SavedConsoleCodePage != 0)
        SetConsoleOutputCP(SavedConsoleCodePage);
}

// Ctrl+C and the like end the process without the exit handlers; the console it shares with
// its shell gets its code page back all the same. FALSE lets the default handling go on.
BOOL WINAPI RestoreOnInterrupt(DWORD) {
    RestoreConsoleCodePage();
    return FALSE;
}

} // namespace

namespace {

// What the console control handler needs, prepared before it can run. Windows runs the handler
// on a thread of its own while the program goes on, so the name is given out only once complete.
wchar_t PendingRemovalName[32768] = {};
std::atomic<bool> RemovalArmed{false};

BOOL WINAPI RemoveOnControl(DWORD) {
    // Every opening of the file shares deletion: it goes when the process ends its handles.
    if (RemovalArmed.load())
        DeleteFileW(PendingRemovalName);
    return FALSE; // the default handling goes on and ends the process
}

} // namespace

RemovedOnInterrupt::RemovedOnInterrupt(const std::string& name) {
    const std::optional<std::wstring> wide = ToWide(name);
    if (!wide)
        return;
    // A full path: the handler must not depend on the current directory of the moment.
    const DWORD length =
        GetFullPathNameW(wide->c_str(), static_cast<DWORD>(std::size(PendingRemovalName)),
                         PendingRemovalName, nullptr);
    if (length == 0 || length >= std::size(PendingRemovalName))
        return;
    RemovalArmed.store(true);
    SetConsoleCtrlHandler(RemoveOnControl, TRUE);
}

RemovedOnInterrupt::~RemovedOnInterrupt() {
    if (!RemovalArmed.exchange(false))
        return;
    SetConsoleCtrlHandler(RemoveOnControl, FALSE);
}

int PrepareStandardStreams() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // Only a console has a code page; output that goes to a file or a pipe stays UTF-8 bytes.
    const UINT codePage = GetConsoleOutputCP();
    if (codePage != 0 && codePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
        SavedConsoleCodePage = codePage;
        std::atexit(RestoreConsoleCodePage);
        SetConsoleCtrlHandler(RestoreOnInterrupt, TRUE);
    }
    // A closed standard handle is no descriptor 0, 1 or 2 here: no file the program opens can
    // take its place, and writing to it fails by itself.
    return 0;
}

bool DisplayAvailable() {
    return true;
}

std::optional<DisplayFailure> ProbeDisplay(std::chrono::milliseconds) {
    return std::nullopt;
}

void ReportFileSizeLimitAsError() {
}

bool StandardOutputIs(const std::string& name) {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    const std::optional<std::wstring> wide = ToWide(name);
    if (output == nullptr || output == INVALID_HANDLE_VALUE ||
        GetFileType(output) != FILE_TYPE_DISK || !wide)
        return false;
    const HANDLE named =
        CreateFileW(wide->c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE)
        return false;
    // The same volume and the same index on it: the same file, under whatever name.
    const std::optional<FileIdentity> mine = IdentityOf(output);
    const std::optional<FileIdentity> theirs = IdentityOf(named);
    CloseHandle(named);
    return mine && theirs && *mine == *theirs;
}

void EndAsBrokenPipe() {
}

} // namespace knight
