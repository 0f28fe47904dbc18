#include "shared.h"

#include "system.h"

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
// The reasons a user of this program meets in practice. The rest are rare enough that the C
// library's English text serves, and it is at least exact.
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
};

} // namespace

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
    return std::strerror(errnum);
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

} // namespace knight
