#include "shared.h"

#include "system.h"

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

} // namespace

std::string NotRegularReason(EntryKind kind) {
    for (const KindName& k : KindNames)
        if (k.kind == kind)
            return std::string("это ") + k.name + ", а не обычный файл";
    return "это не обычный файл";
}

} // namespace systemdetail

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
