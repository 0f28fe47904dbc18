// "Шаг поиска": a window of its own beside the main window that shows the replay's step on a
// large board and says in words what the search did at that step and why. It follows the
// replay, and its buttons and keys move the replay exactly as the lower grid's keys do.
//
// At the replay's fastest, a step comes every millisecond: the window then notes only the
// newest step and draws it at most once per screen frame, and less often where drawing costs
// more than a small share of the time, so that the replay keeps its pace.
#pragma once

#include "stepscene.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class Announcer;
class QAction;
class QLabel;
class QPushButton;
class ReplayControl;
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

    StepBoard* Board() const { return board_; }
    ReplayStops* Stops() const { return stops_; }
    // The step drawn now, 0 for none; and its words, as the label and screen readers get them.
    std::int32_t ShownStep() const { return shownStep_; }
    QString Words() const;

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

private:
    void FollowStep(int step); // the replay has shown `step`
    void DrawPending();        // once a frame: the newest step the replay has shown
    void ShowStep(std::int32_t step);
    void ShowNothing(const QString& words);
    void ResultsChanged();
    void ShowReplayState(); // the pause button's caption and the speed
    void
    TellWords(bool now); // to screen readers: at once, or when the last telling is not too recent
    QPushButton* AddControl(QAction* action, const QString& name, const QString& text,
                            const QString& what);

    ReplayControl& replay_;
    StepBoard* board_;
    QLabel* words_;
    QLabel* speed_;
    QPushButton* toggle_;
    QPushButton* save_;
    QAction* saveAction_;
    ReplayStops* stops_;
    std::array<Announcer*, 2> voices_{}; // the window's and the board's descriptions
    QTimer frame_;
    int frameMs_;
    std::int32_t pendingStep_ = 0;
    std::int32_t shownStep_ = 0;
    FileChooser chooseFile_;
    ErrorReport errorReport_;
};
