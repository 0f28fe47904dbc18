// A search step in words, for the step window, its picture and screen readers: what the step
// did, then why or what comes next. "Шаг поиска" always counts the steps of the search, "ход"
// the knight's moves on the board, so that the two are never mixed up.
#pragma once

#include "run/callstack.h"
#include "run/stepexplain.h"

#include <QString>

#include <cstdint>

// One or two lines, separated by a line feed. `stepCount` is the number of steps of the run.
// Without `next`, the words keep what the search does next to themselves: the quiz asks it.
QString StepWords(const knight::StepExplanation& e, std::int32_t stepCount, bool next = true);

// The banner of a step that completes a tour, "Найдено решение 12 из 304", `tourCount` being
// the run's number of tours; empty for any other step.
QString TourBanner(const knight::StepExplanation& e, int tourCount);

// The first part of the first line, "Шаг поиска 31 из 3 470 158": the title of the picture.
QString StepTitle(std::int32_t step, std::int32_t stepCount);

// A number as the window writes it, its digits in groups of three: "3 470 158".
QString GroupedNumber(qint64 n);

// A square as it is written, "c3".
QString SquareName(knight::Square s);

// "3 · c5 · прыжок 3 из 8": the level's move number, its square and the jump its loop is on;
// the innermost level with no jump left reads "назад", one whose jump is not to be told (a
// negative jump) "прыжок ? из 8".
QString StackRowText(const knight::CallFrame& frame);
