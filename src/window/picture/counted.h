// A number and the Russian noun after it in the form the number asks for, "3 решения": what
// the picture windows' titles and tooltips count with.
#pragma once

#include <QString>

// `one` after 1, 21, 101; `few` after 2..4, 22..24; `many` after 0, 5..20, 25..30, 111..114.
// The number's digits are grouped in threes, "3 470 158 ходов".
QString Counted(qint64 n, const char* one, const char* few, const char* many);
