// What Linux gives the POSIX layer beyond POSIX itself: naming a file without replacing another in
// one step of the file system.
#include "system.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace knight {

bool PublishNoReplace(const std::string& temporary, const std::string& name) {
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    if (errno != EINVAL && errno != ENOSYS)
        throw IoError(name, "создать", errno);
    // A file system without RENAME_NOREPLACE: a hard link refuses an existing name just the same.
    if (::link(temporary.c_str(), name.c_str()) != 0) {
        if (errno == EEXIST)
            return false;
        throw IoError(name, "создать", errno);
    }
    // The file is complete under its name now; should this fail, the temporary name is only a
    // second name of the same file, not worth failing the export for.
    ::unlink(temporary.c_str());
    return true;
}

} // namespace knight
