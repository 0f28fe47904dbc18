// An independent count of knight paths, for checking the search against figures it did not
// produce: a bitmask walk over squares 0..24 with the jumps generated, not taken from a table.
#pragma once

#include <cstdint>
#include <vector>

namespace knight::testing {

struct PathCounts {
    std::int64_t paths = 0; // paths of any length 1..25 that start on the square
    std::int64_t tours = 0; // paths of length 25
};

inline PathCounts CountPaths(int col, int row) { // 1-based, as on the board
    std::vector<std::vector<int>> next(25);
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            for (int dc = -2; dc <= 2; ++dc)
                for (int dr = -2; dr <= 2; ++dr)
                    if (dc * dc + dr * dr == 5 && c + dc >= 0 && c + dc < 5 && r + dr >= 0 &&
                        r + dr < 5)
                        next[c * 5 + r].push_back((c + dc) * 5 + r + dr);

    PathCounts counts;
    auto walk = [&](auto&& self, int sq, std::uint32_t used, int length) -> void {
        ++counts.paths;
        if (length == 25)
            ++counts.tours;
        for (int t : next[sq])
            if ((used & (1u << t)) == 0)
                self(self, t, used | (1u << t), length + 1);
    };
    const int start = (col - 1) * 5 + (row - 1);
    walk(walk, start, 1u << start, 1);
    return counts;
}

} // namespace knight::testing
