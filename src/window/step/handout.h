// A handout of one search step for a lesson: a single A4 page with the board as the step window
// draws it, the step in words, the code with the step's line marked when given, the stack of
// calls at that step and the start square, ready to print or to hand out as a PDF.
#pragma once

#include "printpage.h"
#include "run/callstack.h"
#include "stepscene.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// The page as a PDF document, portrait A4 at print resolution. `picture` shows a step of a
// finished run whose start square is `startSquare`, `words` tell that step as the screen does,
// `stack` is the stack of calls at that step, and `code` the code in the class's language (none:
// no code on the page); an empty picture makes no document.
QByteArray HandoutPdf(const StepPicture& picture, const QString& startSquare, const QString& words,
                      const knight::CallStack& stack, const print::Code& code = {});
