// "Шаг поиска": a window of its own beside the main window that shows the replay's step on a
// large board, says in words what the search did at that step and why, and shows the search as
// a class writes it: its stack of calls and the line of its code the step carries out. It
// follows the replay, and its buttons and keys move the replay exactly as the lower grid's keys
// do.
//
// The window is a layout of panels (the board, the words, the code, the stack, the controls),
// each a class of its own that reads one view of the step shown (StepView). The window itself
// chooses which run it shows (the main run or a lesson board), lays the panels out for its size
// and zoom, goes full screen, runs the quiz's turns and saves what it shows.
//
// It is made to be shown to a class: the board stands beside the rest in a wide window and
// above it in a tall one, and the text grows with the window (F11 fills the screen) and with the
// zoom (Ctrl+Plus, Ctrl+Minus, Ctrl+0), which is remembered.
#pragma once

#include "lesson/quiz.h"
#include "lesson/strategy.h"
#include "replaycontrol.h"
#include "run/recordedrun.h"
#include "steppanel.h"
#include "stepquiz.h"
#include "stepview.h"

#include <QRect>
#include <QWidget>

#include <memory>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class Announcer;
class PacedSpeech;
class CodePanel;
class FramePacer;
class LessonMenu;
class LegendPanel;
class LessonReplay;
class PanelSection;
class QAction;
class QBoxLayout;
class ReplayStops;
class ShownReplay;
class StackPanel;
class StepBoard;
class StepControls;
class StepFiles;
class StepQuiz;
class StepPanel;
class WordsPanel;

class StepWindow : public QWidget {
    Q_OBJECT

public:
    // A window of its own owned by `parent`, hidden until it is opened, that follows `replay`.
    // Its controls are the replay's own actions.
    StepWindow(QWidget* parent, ReplayControl& replay);
    ~StepWindow() override;

    // Shows the window with the replay's current step and raises it.
    void Open();

    // What the window shows: the main window's last run (the default), or a lesson run on a
    // small board that the window searches itself. The main replay goes on following the main
    // run either way; the window's controls drive the run shown.
    void ShowMainRun();
    void ShowLesson(knight::BoardShape board, knight::Square start);
    bool ShowsLesson() const;
    // The strategy the lesson's search follows, the fixed order at first: a new one searches
    // the board shown again from its start square, the main run's board as a lesson of 5x5.
    void SetStrategy(const knight::Strategy& strategy);
    const knight::Strategy& StrategyOf() const { return strategy_; }
    LessonReplay& Lesson() const { return *lesson_; }
    // The replay of the run shown, whichever it is.
    ReplayControl& Shown() const;

    // «Угадай шаг»: what is asked, whether a question waits for its answer, and the score.
    void SetQuizMode(knight::quiz::Mode mode);
    knight::quiz::Mode QuizMode() const { return quiz_->Session().CurrentMode(); }
    bool IsAsking() const { return quiz_->Session().IsAsking(); }
    // Answers the question waiting: a jump 1..8 or quiz::Back. Then shows the step the search
    // really takes, right or wrong.
    void Answer(int answer);
    const knight::quiz::Score& Score() const { return quiz_->Session().ScoreSoFar(); }
    // The verdict on the last answer, or the question waiting; empty when the quiz is off.
    QString QuizText() const;

    // Writes a two-page worksheet of the entry step shown, or of the last entry before the step
    // shown, to `fileName`; reports a failure and returns false.
    bool SaveWorksheet(const QString& fileName);

    StepBoard* Board() const { return board_; }
    StackPanel* Stack() const { return stack_; }
    CodePanel* Code() const { return code_; }
    ReplayStops* Stops() const { return stops_; }
    // The step drawn now, 0 for none; and its words, as the label and screen readers get them.
    std::int32_t ShownStep() const { return view_.Step(); }
    QString Words() const;
    // The banner over the words while the step shown completes a tour; empty otherwise.
    QString Banner() const;

    // Whether the board stands beside the words and panels (a wide window) or above them.
    bool IsWide() const { return wide_; }
    // The text's zoom in percent, 100 for the size the window's size gives: as asked for and
    // remembered, and as shown, which is less where the panels would not fit otherwise.
    int Zoom() const { return zoom_; }
    int ShownZoom() const { return shownZoom_; }
    // Sets the zoom, a step of the zoom keys', and remembers it for the next run.
    void SetZoom(int percent);

    // Asks for the file to save the picture in (an empty text when the user gave up), and shows
    // why saving failed. Dialogs unless a test puts its own here.
    using FileChooser = std::function<QString(const QString& suggested)>;
    void SetFileChooser(FileChooser chooser);
    using ErrorReport = std::function<void(const QString& message)>;
    void SetErrorReport(ErrorReport report);

    // Writes the board as on screen to `fileName`: SVG when the name ends in ".svg", a one-page
    // handout when it ends in ".pdf", otherwise PNG at twice the screen's pixel ratio. Replaces
    // the file whole or not at all; reports a failure and returns false.
    bool SavePicture(const QString& fileName);

public slots:
    void SaveAs();
    void SaveWorksheetAs();
    void ToggleFullScreen();
    // «Сравнить»: the strategies on the board and start square shown, in a window of their own.
    void Compare();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildKeys();
    void FollowReplays();
    void ShowStep(std::int32_t step);
    void ShowNothing(const QString& words);
    void ShowView(StepView view);
    void ResultsChanged();
    void ShowReplayState(); // the pause button's caption and the speed
    void
    TellWords(bool now); // to screen readers: at once, or when the last telling is not too recent
    QAction* AddKey(const QList<QKeySequence>& keys, const QString& what);
    void Arrange(); // the layout and the text sizes for the window's size and zoom
    struct Fit {
        bool fits = false;
        int board = 0; // the board's width in a wide window
        int side = 0;  // the width of the words, the panels and the controls
        int stack = 0; // the stack's least height
    };
    Fit Measure(bool wide); // whether the panels fit in the texts' sizes set now
    void ApplySizes(const TextSizes& sizes);
    void EscapePressed();
    void Switch(ReplayControl& replay); // shows another replay's run
    void RefreshControls(); // the buttons work as the shown replay's actions do, unless asked
    // In file names: "lesson4x5" while a lesson is shown, "lesson4x5warnsdorff" with a strategy.
    QString LessonTag() const;
    Telling HowToTell() const;

    ReplayControl& main_;
    LessonReplay* lesson_;
    knight::Strategy strategy_;
    ShownReplay* shown_; // the main replay or the lesson's, as the window shows
    ReplayStops* stops_;
    LessonMenu* lessonMenu_;
    StepBoard* board_;
    WordsPanel* words_;
    CodePanel* code_;
    // The language chosen in the menu, and the program the code panel shows for it: the
    // language's own, or its program with the strategies written for the lesson's strategy.
    const knight::SearchCodeLanguage* language_ = knight::SearchCodeLanguages[0];
    std::unique_ptr<knight::StrategyProgram> program_;
    void ShowCode(bool lesson);
    StackPanel* stack_;
    PanelSection* codeSection_;
    PanelSection* stackSection_;
    LegendPanel* legend_;
    StepControls* controls_;
    // Every panel, each shown every step drawn, sized at every change of size or zoom.
    std::vector<StepPanel*> panels_;
    QAction* saveAction_;
    QBoxLayout* body_;      // the board, then the side with the words, panels and controls
    QBoxLayout* panelsBox_; // the code and the stack
    QBoxLayout* side_;      // the words, the panels, the legend and the controls
    StepFiles* files_;      // what the window saves
    FramePacer* pacer_;
    Announcer* voice_;    // the window's own description: the words
    PacedSpeech* speech_; // the words said aloud, when the user's key or the board asks
    StepView view_;       // the step drawn now
    StepQuiz* quiz_;      // «Угадай шаг» over the replay shown
    bool wide_ = true;
    int zoom_ = 100;
    int shownZoom_ = 100;
    QString zoomNote_;     // said for a while after a zoom key that could not make the text larger
    QRect normalGeometry_; // before full screen
    bool wasMaximized_ = false;
};
