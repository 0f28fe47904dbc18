#include "windowcheck.h"

#include "run/showntext.h"

#include <chrono>
#include <cstdio>

namespace knight {

namespace {

// As much of the display's name as a message shows.
constexpr std::size_t ShownDisplayLimit = 40;

} // namespace

bool WindowCanOpen() {
    if (!DisplayAvailable()) {
        std::fprintf(stderr,
                     "knight5: окну программы нужен дисплей, а его нет (не заданы DISPLAY и "
                     "WAYLAND_DISPLAY). Без окна поиск запускается так: knight5 --square SQ, "
                     "например knight5 --square a1.\n");
        return false;
    }
    // A display that does not answer would leave Qt to abort with a message of its own, and a
    // host that does not answer would keep the user waiting far longer than this.
    if (const std::optional<DisplayFailure> failure = ProbeDisplay(std::chrono::seconds(5))) {
        std::fprintf(stderr, "knight5: %s\n", DisplayFailureMessage(*failure).c_str());
        return false;
    }
    return true;
}

std::string DisplayFailureMessage(const DisplayFailure& failure) {
    return "не удаётся открыть окно программы на дисплее «" +
           ShownText(failure.display, ShownDisplayLimit, Coding::Invisible) +
           "» (переменная DISPLAY): " + failure.reason +
           ". Без окна поиск запускается так: knight5 --square SQ, например knight5 --square a1.";
}

} // namespace knight
