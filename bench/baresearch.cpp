// The start-up benchmark's baselines for the command line's --square, with no Qt at all:
//   knight_bare_search SQUARE          the search alone, counting its steps and keeping nothing;
//   knight_bare_search --whole SQUARE  the whole run as the command line makes it, the tours
//                                      recorded and the report written, into a window that shows
//                                      nothing.
#include "benchsupport.h"
#include "engine/runstate.h"
#include "engine/search.h"
#include "run/searchrun.h"

#include <cstdio>
#include <string_view>

namespace {

// Records nothing: the search's path is empty, handed down at no cost.
struct NoRecorder {
    struct Path {};
    static Path Before(std::uint8_t) { return {}; }
    static Path Enter(Path, int, knight::Square) { return {}; }
    static void Record(Path) {}
};

} // namespace

int main(int argc, char* argv[]) {
    const bool whole = argc == 3 && std::string_view(argv[1]) == "--whole";
    const char* square = argv[argc - 1];
    if (argc != 2 + (whole ? 1 : 0) || !knight::ParseStartSquare(square)) {
        std::fprintf(stderr, "usage: %s [--whole] SQUARE\n", argv[0]);
        return 1;
    }
    if (whole) {
        knight::bench::NullWindow window(square);
        knight::RunSearch(window, knight::StepsKept::Tours);
    } else {
        knight::SetUpSearch(square);
        knight::detail::Search<NoRecorder>(1, NoRecorder::Before(1));
    }
    std::printf("%d steps, %d tours\n", static_cast<int>(knight::State.StepCount),
                static_cast<int>(knight::State.SolutionCount));
    return 0;
}
