// «Урок»: the step window's menu of what it shows and asks. The board: the main window's last
// run, or a lesson board the window searches itself; the lesson's start square; the quiz's
// mode; the language the code panel writes the search in; the strategy the lesson's search
// follows; the worksheet; the strategies compared on the board shown; and the window's own
// «Дерево поиска», F4, and its size. The menu only says what was chosen; the window does it.
#pragma once

#include "engine/board.h"
#include "lesson/quiz.h"
#include "lesson/strategy.h"
#include "run/searchcode.h"

#include <QMenu>

#include <functional>
#include <optional>

class QAction;
class QActionGroup;

class LessonMenu : public QMenu {
    Q_OBJECT

public:
    explicit LessonMenu(QWidget* parent);

    // «Стратегия»: asks the class for its order of jumps, starting from `current`; nothing when
    // the class thinks better of it. Tests put one in; without one, a dialog takes only a
    // permutation of 1–8, says what is wrong with anything else, and answers when it closes.
    using OrderAsker = std::function<std::optional<knight::JumpOrder>(
        QWidget* parent, const knight::JumpOrder& current)>;
    void SetOrderAsker(OrderAsker asker) { askOrder_ = std::move(asker); }
    void ShowStrategy(const knight::Strategy& strategy);

    // Marks what the window shows: the main run, or `board` from `start`, whose squares the
    // start menu then lists.
    void ShowMainRun();
    void ShowLesson(knight::BoardShape board, knight::Square start);
    void ShowQuizMode(knight::quiz::Mode mode);
    void ShowLanguage(const knight::SearchCodeLanguage& language);

    // «Масштаб»: the window's own actions for its size, listed with their keys, so that they are
    // within reach where the keys are not (a browser keeps Ctrl+Plus and F11 for itself).
    void ListViewActions(const QList<QAction*>& actions);

signals:
    void mainRunChosen();
    void lessonChosen(knight::BoardShape board, knight::Square start);
    void quizModeChosen(knight::quiz::Mode mode);
    // One of knight::SearchCodeLanguages.
    void languageChosen(const knight::SearchCodeLanguage* language);
    void worksheetAsked();
    void compareAsked();
    void strategyChosen(const knight::Strategy& strategy);

private:
    void ListStartSquares(knight::BoardShape board, knight::Square start);

    QActionGroup* boards_;
    QActionGroup* quizModes_;
    QActionGroup* languages_;
    QMenu* starts_;
    QActionGroup* startChoices_ = nullptr; // the lesson board's squares in starts_
    QAction* worksheet_;
    knight::Square start_{1, 1};

    // «Стратегия»
    void AddStrategies();
    void AskOrder();
    void TakeOrder(const std::optional<knight::JumpOrder>& order);
    QActionGroup* strategies_ = nullptr;
    QAction* typedOrder_ = nullptr;
    knight::Strategy strategy_;
    OrderAsker askOrder_;
};
