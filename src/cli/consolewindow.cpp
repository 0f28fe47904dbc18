#include "consolewindow.h"

#include <cerrno>

namespace knight {

ConsoleWindow::ConsoleWindow(std::string startSquare, std::FILE* out)
    : startSquare_(std::move(startSquare)), out_(out) {
}

void ConsoleWindow::AddMemo2Line(std::string_view line) {
    // A failed write must not end the run halfway, with the report half written: the failure is
    // kept, and told when the run is over.
    if (writeError_ != 0)
        return;
    if (std::fwrite(line.data(), 1, line.size(), out_) != line.size() ||
        std::fputc('\n', out_) == EOF)
        writeError_ = errno != 0 ? errno : EIO;
}

} // namespace knight
