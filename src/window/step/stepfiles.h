// What the step window saves, and how it asks for the names: the board as a picture (PNG, SVG)
// or a one-page handout (PDF) of the step shown, and a worksheet of the step that brought the
// knight to its square. Each is written whole or not at all, and a failure is told in words.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

namespace knight {
struct SearchCodeLanguage;
}

class QWidget;
class ReplayControl;
class StepBoard;
struct StepView;

class StepFiles : public QObject {
public:
    // Saves what `window` shows: `board`'s picture of `view`, a step of `shown`'s run; the
    // picture names carry `lessonTag`, "lesson4x5" while a lesson board is shown. All of them
    // outlive this.
    StepFiles(QWidget& window, const StepBoard& board, const StepView& view,
              const ReplayControl& shown, std::function<QString()> lessonTag);

    // Asks for the file to save in (an empty text when the user gave up), and shows why saving
    // failed. Dialogs unless a test puts its own here.
    using FileChooser = std::function<QString(const QString& suggested)>;
    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    using ErrorReport = std::function<void(const QString& message)>;
    void SetErrorReport(ErrorReport report) { errorReport_ = std::move(report); }
    // The language the handout and the worksheet print the code in: the code panel's. Without
    // one they print no code.
    using CodeLanguage = std::function<const knight::SearchCodeLanguage&()>;
    void SetCodeLanguage(CodeLanguage language) { codeLanguage_ = std::move(language); }

    // Asks for a name and saves the picture of the step shown.
    void SaveAs();
    // Writes the board as on screen to `fileName`: SVG when the name ends in ".svg", a one-page
    // handout when it ends in ".pdf", otherwise PNG at twice the screen's pixel ratio. Replaces
    // the file whole or not at all; reports a failure and returns false.
    bool SavePicture(const QString& fileName);

    // The step a worksheet is of: the entry step shown, or the last entry before it; 0 for none.
    std::int32_t WorksheetStep() const;
    // Asks for a name and saves the worksheet.
    void SaveWorksheetAs();
    // Writes a two-page worksheet of WorksheetStep() to `fileName`; reports a failure and
    // returns false.
    bool SaveWorksheet(const QString& fileName);

private:
    QWidget& window_;
    const StepBoard& board_;
    const StepView& view_;
    const ReplayControl& shown_;
    std::function<QString()> lessonTag_;
    FileChooser chooseFile_;
    ErrorReport errorReport_;
    CodeLanguage codeLanguage_;
};
