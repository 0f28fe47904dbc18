// "Шаг поиска": a window of its own beside the main window that shows the replay's step on a
// large board, says in words what the search did at that step and why, and shows the search as
// a class writes it: its stack of calls and the line of its code the step carries out. It
// follows the replay, and its buttons and keys move the replay exactly as the lower grid's keys
// do.
//
// It is made to be shown to a class: the board, the words and the panels stand side by side in a
// wide window and one above the other in a tall one, and the text grows with the window (F11
// fills the screen) and with the zoom (Ctrl+Plus, Ctrl+Minus, Ctrl+0), which is remembered.
//
// At the replay's fastest, a step comes every millisecond: the window then notes only the
// newest step and draws it at most once per screen frame, and less often where drawing costs
// more than a small share of the time, so that the replay keeps its pace.
#pragma once

#include "quiz.h"
#include "replaycontrol.h"
#include "run/recordedrun.h"
#include "stepscene.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class Announcer;
class CodePanel;
class LessonReplay;
class QAction;
class QActionGroup;
class QMenu;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class StackPanel;
class ReplayStops;
class StepBoard;

class StepWindow : public QWidget {
    Q_OBJECT

public:
    // A window of its own owned by `parent`, hidden until it is opened, that follows `replay`.
    // Its controls are the replay's own actions.
    StepWindow(QWidget* parent, ReplayControl& replay);

    // Shows the window with the replay's current step and raises it.
    void Open();

    // What the window shows: the main window's last run (the default), or a lesson run on a
    // small board that the window searches itself. The main replay goes on following the main
    // run either way; the window's controls drive the run shown.
    void ShowMainRun();
    void ShowLesson(knight::BoardShape board, knight::Square start);
    bool ShowsLesson() const;
    LessonReplay& Lesson() const { return *lesson_; }
    ReplayControl& Shown() const { return *shown_; }

    // «Угадай шаг»: what is asked, whether a question waits for its answer, and the score.
    void SetQuizMode(quiz::Mode mode);
    quiz::Mode QuizMode() const { return quizMode_; }
    bool IsAsking() const { return asking_; }
    // Answers the question waiting: a jump 1..8 or quiz::Back. Then shows the step the search
    // really takes, right or wrong.
    void Answer(int answer);
    const quiz::Score& Score() const { return score_; }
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
    std::int32_t ShownStep() const { return shownStep_; }
    QString Words() const;
    // The banner over the words while the step shown completes a tour; empty otherwise.
    QString Banner() const;

    // Whether the board stands beside the words and panels (a wide window) or above them.
    bool IsWide() const { return wide_; }
    // The text's zoom in percent, 100 for the size the window's size gives.
    int Zoom() const { return zoom_; }
    // Sets the zoom, a step of the zoom keys', and remembers it for the next run.
    void SetZoom(int percent);

    // Asks for the file to save the picture in (an empty text when the user gave up), and shows
    // why saving failed. Dialogs unless a test puts its own here.
    using FileChooser = std::function<QString(const QString& suggested)>;
    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    using ErrorReport = std::function<void(const QString& message)>;
    void SetErrorReport(ErrorReport report) { errorReport_ = std::move(report); }

    // Writes the board as on screen to `fileName`: SVG when the name ends in ".svg", a one-page
    // handout when it ends in ".pdf", otherwise PNG at twice the screen's pixel ratio. Replaces
    // the file whole or not at all; reports a failure and returns false.
    bool SavePicture(const QString& fileName);

public slots:
    void SaveAs();
    void SaveWorksheetAs();
    void ToggleFullScreen();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowStep(int step); // the replay has shown `step`
    void DrawPending();        // once a frame: the newest step the replay has shown
    void ShowStep(std::int32_t step);
    void ShowNothing(const QString& words);
    void ResultsChanged();
    void ShowReplayState(); // the pause button's caption and the speed
    void
    TellWords(bool now); // to screen readers: at once, or when the last telling is not too recent
    QPushButton* AddControl(ReplayControl::Action action, const QString& name, const QString& text,
                            const QString& what);
    QAction* AddKey(const QList<QKeySequence>& keys, const QString& what);
    void Arrange();          // the layout and the text sizes for the window's size and zoom
    void ReserveWordsRoom(); // a fixed room for the words, so that steps do not move the rest
    void EscapePressed();
    void Switch(ReplayControl& replay); // shows another replay's run
    void QuizSeesStep(int step);        // asks there, or runs on to where it asks
    std::int32_t WorksheetStep() const; // 0 when there is none
    QMenu* MakeLessonMenu();
    void UpdateStartSquares();
    void RefreshControls();    // the buttons work as the shown replay's actions do, unless asked
    QString LessonTag() const; // in file names: "lesson4x5" while a lesson is shown

    ReplayControl& main_;
    LessonReplay* lesson_;
    ReplayControl* shown_;
    StepBoard* board_;
    QWidget* wordsBox_;
    QLabel* banner_;
    QLabel* words_;
    QLabel* codeTitle_;
    CodePanel* code_;
    QLabel* stackTitle_;
    StackPanel* stack_;
    QLabel* speed_;
    QPushButton* toggle_;
    QPushButton* save_;
    QAction* saveAction_;
    std::vector<std::pair<QPushButton*, ReplayControl::Action>> buttons_;
    QLabel* quizLine_;          // the question waiting, or the verdict on the last answer
    QPushButton* lessonButton_; // «Урок»: the board, the start square, the quiz, the worksheet
    QActionGroup* boards_;
    QActionGroup* quizModes_;
    QMenu* starts_;
    QActionGroup* startChoices_ = nullptr; // the lesson board's squares in starts_
    QAction* worksheetAction_;
    quiz::Mode quizMode_ = quiz::Mode::Off;
    bool asking_ = false;
    quiz::Score score_;
    QString verdict_; // on the last answer, until the next question shows it
    knight::Square lessonStart_{1, 1};
    QBoxLayout* body_;      // the board, then the side with the words, panels and controls
    QBoxLayout* panels_;    // the code and the stack
    QHBoxLayout* controls_; // the buttons
    QHBoxLayout* stopsRow_; // the replay's stops
    QHBoxLayout* bar_;      // the speed and saving
    ReplayStops* stops_;
    // The descriptions of the window, the board, the code, the stack and the quiz's line.
    std::array<Announcer*, 5> voices_{};
    QTimer frame_;
    int frameMs_;
    std::int32_t pendingStep_ = 0;
    std::int32_t shownStep_ = 0;
    bool wide_ = true;
    int zoom_ = 100;
    int wordsRoom_ = 0;
    bool wasMaximized_ = false; // before full screen
    FileChooser chooseFile_;
    ErrorReport errorReport_;
};
