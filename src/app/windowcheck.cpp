#include "windowcheck.h"

#include "system/system.h"

#include <cstdio>

namespace knight {

bool WindowCanOpen() {
    if (DisplayAvailable())
        return true;
    std::fprintf(stderr, "knight5: окну программы нужен дисплей, а его нет (не заданы DISPLAY и "
                         "WAYLAND_DISPLAY). Без окна поиск запускается так: knight5 --square SQ, "
                         "например knight5 --square a1.\n");
    return false;
}

} // namespace knight
