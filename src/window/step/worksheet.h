// A worksheet of one search step for a student: the knight has just come to a square, and the
// student works out how each of the eight jumps from it stands. The first page shows the board
// with the jump marks blank, the question and a key of the colours to fill them in with; the
// second the same board with the marks in their states, and each jump in words.
#pragma once

#include "printpage.h"
#include "stepscene.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// What the worksheet says, apart from how its pages are laid out.
struct Worksheet {
    QString title;        // the first page's heading
    StepPicture question; // the step with its jump marks blank
    QString ask;          // the question under it
    StepPicture answer;   // the same step with its marks in their states
    QStringList answers;  // one line for each jump, in the order tried, told by its place 1 to 8
};

// The worksheet of the step `picture` shows, headed `title`. The step must be an entry, the
// step that brought the knight to the square in question; any other picture makes none.
std::optional<Worksheet> MakeWorksheet(const StepPicture& picture, const QString& title);

// The worksheet as a PDF document of two portrait A4 pages at print resolution, the question
// and the answers, the question with `code` under it when given: the search in the class's
// language, to reason with. Empty unless `picture.step` is an entry. Saving it is the caller's.
QByteArray WorksheetPdf(const StepPicture& picture, const QString& title,
                        const print::Code& code = {});
