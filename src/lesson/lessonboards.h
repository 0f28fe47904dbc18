// The boards a lesson offers, columns x rows, in the order a teacher meets them: from a board
// whose whole search fits one lesson, through boards where it finds no tour at all, to one just
// short of 5x5. A board added here is offered everywhere lessons are chosen.
#pragma once

#include "run/recordedrun.h"

#include <array>

namespace knight {

inline constexpr std::array<BoardShape, 7> LessonBoards = {{
    {3, 4},
    {4, 3},
    {3, 5},
    {5, 3},
    {4, 4},
    {4, 5},
    {5, 4},
}};

} // namespace knight
