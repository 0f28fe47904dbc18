#include "shared.h"

#include "system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace knight {

namespace systemdetail {

namespace {

struct KindName {
    EntryKind kind;
    const char* name;
};
constexpr KindName KindNames[] = {
    {EntryKind::Symlink, "символическая ссылка"},
    {EntryKind::Directory, "каталог"},
    {EntryKind::NamedPipe, "именованный канал"},
    {EntryKind::CharDevice, "символьное устройство"},
    {EntryKind::BlockDevice, "блочное устройство"},
    {EntryKind::Socket, "сокет"},
};

struct ErrnoText {
    int errnum;
    const char* text;
};
// Every reason the program tells its user, on either system (the Windows implementation maps its
// codes onto these), in the words it uses everywhere: a file, standard output, a display. One
// the table lacks is told by its number and the C library's text for it.
constexpr ErrnoText ErrnoTexts[] = {
    {ENOSPC, "на диске нет места"},
    {EACCES, "нет прав доступа"},
    {EPERM, "нет прав доступа"},
    {EROFS, "файловая система доступна только для чтения"},
    {ENOENT, "нет такого файла или каталога"},
    {EFBIG, "файл слишком велик"},
#ifdef EDQUOT // the C library of Windows has no quotas
    {EDQUOT, "превышена дисковая квота"},
#endif
    {EIO, "ошибка ввода-вывода"},
    {ENAMETOOLONG, "слишком длинное имя файла"},
    {EMFILE, "открыто слишком много файлов"},
    {ENFILE, "открыто слишком много файлов"},
    {EBADF, "он не открыт"},
    {EEXIST, "файл уже существует"},
    {EISDIR, "это каталог"},
    {ENOTDIR, "часть пути — не каталог"},
    {ELOOP, "слишком много символических ссылок"},
    {ETXTBSY, "файл занят: он выполняется"},
    {EBUSY, "устройство или файл заняты"},
    {ENXIO, "нет такого устройства"},
    {ENODEV, "нет такого устройства"},
    {EINVAL, "система отвергла операцию как недопустимую"},
    {ENOMEM, "не хватает памяти"},
    {EAGAIN, "ресурс временно недоступен"},
    {EPIPE, "читатель канала закрыл его"},
#ifdef ESTALE
    {ESTALE, "файл на сетевом диске больше не доступен"},
#endif
    {ETIMEDOUT, "нет ответа"},
    {ECONNREFUSED, "в соединении отказано"},
    {ECONNRESET, "соединение разорвано"},
    {ENETUNREACH, "сеть недоступна"},
    {EHOSTUNREACH, "узел недоступен"},
    {EXDEV, "файлы на разных файловых системах"},
    {ENOTSUP, "операция не поддерживается"},
    {ENOSYS, "операция не поддерживается системой"},
};

} // namespace

std::string OpenFailureReason(const std::string& name, int err) {
    if (name.find_first_of(PathSeparators) == std::string::npos && CurrentDirectoryRemoved(err))
        return "текущий каталог удалён";
    return SystemReason(err);
}

std::string NotRegularReason(EntryKind kind) {
    for (const KindName& k : KindNames)
        if (k.kind == kind)
            return std::string("это ") + k.name + ", а не обычный файл";
    return "это не обычный файл";
}

} // namespace systemdetail

std::string ErrnoReason(int errnum) {
    for (const systemdetail::ErrnoText& e : systemdetail::ErrnoTexts)
        if (e.errnum == errnum)
            return e.text;
    return "ошибка системы " + std::to_string(errnum) + " (" + std::strerror(errnum) + ")";
}

const char* PagesRefused::what() const noexcept {
    return "Не хватает памяти: система не дала памяти для записи шагов поиска";
}

IoError::IoError(std::string fileName, std::string_view action, std::string reason, int errnum)
    : std::runtime_error("Не удалось " + std::string(action) + " файл " + fileName + ": " + reason),
      fileName_(std::move(fileName)), action_(action), reason_(std::move(reason)), errnum_(errnum) {
}

IoError::IoError(std::string fileName, std::string_view action, int errnum)
    : IoError(std::move(fileName), action, systemdetail::SystemReason(errnum), errnum) {
}

IoError::IoError(std::string fileName, std::string_view action, std::string reason)
    : IoError(std::move(fileName), action, std::move(reason), 0) {
}

IoError IoError::OfFile(std::string fileName) const {
    return IoError(std::move(fileName), action_, reason_, errnum_);
}

OutputFile::OutputFile(std::string name, std::intptr_t handle)
    : name_(std::move(name)), handle_(handle) {
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : name_(std::move(other.name_)), handle_(std::exchange(other.handle_, NoHandle)) {
}

OutputFile OutputFile::OpenForAppend(const std::string& name) {
    return OutputFile(name, Opening::Append, "открыть для дописывания");
}

OutputFile OutputFile::CreateExclusive(const std::string& name) {
    return OutputFile(name, Opening::CreateNew, "создать");
}

OutputFile OutputFile::CreateLocked(const std::string& name) {
    using namespace systemdetail;
    constexpr std::string_view Action = "создать";
    // A file that has other names belongs to them as well: writing it would change a file
    // elsewhere that the user never named. Its name here is taken from it, and the report gets a
    // file of its own. Another writer may do the same meanwhile, so the new file is checked and
    // locked like any other; after a few rounds of that, the name is left to the other writer.
    for (int attempt = 0;; ++attempt) {
        OutputFile file(name, Opening::CreateOrOpen, Action);
        // Where locks are not kept at all, the file is written as it was before there were any.
        if (TryLock(file.handle_) == Lock::Held)
            throw IoError(name, Action, std::string(LockedByAnotherRunReason));
        if (LinkCount(file.handle_, name, Action) > 1) {
            if (attempt == 3)
                throw IoError(name, Action, std::string("у файла есть другие имена"));
            // Only while the name still means the file that was looked at. Every opening on
            // Windows shares deletion, so there too the name goes while the file is open.
            if (StillNamed(file.handle_, name))
                if (const int err = RemoveName(name); err != 0)
                    throw IoError(name, Action, err);
            continue;
        }
        // Emptied only now that the lock is held: a writer refused above changed nothing.
        Truncate(file.handle_, name, Action);
        return file;
    }
}

OutputFile OutputFile::CreateUnique(const std::string& prefix) {
    using namespace systemdetail;
    UniqueNames names(prefix);
    int err = NameTakenError;
    for (int attempt = 0; attempt < UniqueNames::Attempts; ++attempt) {
        std::string name = names.Next();
        const std::intptr_t handle = CreateNew(name, err);
        if (handle == NoHandle) {
            if (IsNameTaken(err))
                continue;
            break;
        }
        OutputFile file(std::move(name), handle);
        // Between the creation and the lock the file looks abandoned, and another process
        // tidying up may take it: it then holds the lock, or has already removed the file.
        // Either way the file is given up and another name drawn.
        switch (TryLock(handle)) {
        case Lock::Unavailable: // nothing can tell it from a leftover, so nothing removes it
            return file;
        case Lock::Taken:
            if (StillNamed(handle, file.Name()))
                return file;
            break;
        case Lock::Held:
            if (StillNamed(handle, file.Name()))
                RemoveName(file.Name());
            break;
        }
        err = NameTakenError;
    }
    throw IoError(prefix + "XXXXXX", "создать", OpenFailureReason(prefix, err));
}

std::optional<OutputFile::LockHold> OutputFile::TakeLockOf(const std::string& name) {
    using namespace systemdetail;
    constexpr std::string_view Action = "заблокировать";
    LockHold hold(OpenToLock(name, Action));
    switch (TryLock(hold.handle_)) {
    case Lock::Taken:
        return hold;
    case Lock::Held:
        return std::nullopt;
    case Lock::Unavailable:
        break;
    }
    throw IoError(name, Action, LastError());
}

std::string systemdetail::TemporaryPrefix(std::string_view name) {
    // "." + stem + "." + the unique letters, within the longest name an entry may have.
    constexpr std::size_t Room = NameLimit - UniqueLength - 2;
    std::size_t kept = std::min(name.size(), Room);
    // Never part of a character: UTF-8's continuation bytes are 10xxxxxx.
    while (kept > 0 && kept < name.size() &&
           (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80)
        --kept;
    // Appended piece by piece: GCC 12 for MinGW at -O3 takes "." + std::string(...) for an
    // overlapping copy (-Wrestrict), which it is not.
    std::string prefix;
    prefix.reserve(kept + 2);
    prefix += '.';
    prefix.append(name.substr(0, kept));
    prefix += '.';
    return prefix;
}

void WriteFileReplacing(const std::string& path, std::string_view bytes) {
    const std::size_t slash = path.find_last_of(systemdetail::PathSeparators);
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    // Beside the file, so that the last step is a rename within one directory.
    const std::string prefix =
        path.substr(0, start) + systemdetail::TemporaryPrefix(std::string_view(path).substr(start));
    std::string temporary;
    try {
        OutputFile file = OutputFile::CreateUnique(prefix);
        temporary = file.Name();
        const RemovedOnInterrupt interrupted(temporary);
        // A file replaced keeps who may read it: a picture kept private stays private.
        systemdetail::KeepModeOf(path, file.handle_);
        file.Write(bytes);
        file.Sync();
        file.Close();
        if (const int err = systemdetail::RenameReplacing(temporary, path); err != 0)
            throw IoError(path, "записать", err);
    } catch (const IoError& e) {
        if (!temporary.empty())
            RemoveFile(temporary);
        // The user chose `path`; the temporary name means nothing to them.
        throw e.OfFile(path);
    }
}

void RemoveAbandoned(const std::string& prefix) {
    // Names first, removals after: what a listing returns for a directory changing under it is
    // left open.
    for (const std::string& name : systemdetail::ListFiles())
        if (systemdetail::IsUniqueName(name, prefix))
            systemdetail::RemoveIfUnlocked(name);
}

OutputFile::LockHold::LockHold(LockHold&& other) noexcept
    : handle_(std::exchange(other.handle_, NoHandle)) {
}

bool IsBrokenPipe(int errnum) {
    return errnum == EPIPE;
}

} // namespace knight
