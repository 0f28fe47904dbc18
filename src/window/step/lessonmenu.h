// «Урок»: the step window's menu of what it shows and asks. The board: the main window's last
// run, or a lesson board the window searches itself; the lesson's start square; the quiz's
// mode; the language the code panel writes the search in; the worksheet; and the strategies
// compared on the board shown; and the window's own «Дерево поиска», F4. The menu only says
// what was chosen; the window does it.
#pragma once

#include "engine/board.h"
#include "lesson/quiz.h"
#include "run/searchcode.h"

#include <QMenu>

class QAction;
class QActionGroup;

class LessonMenu : public QMenu {
    Q_OBJECT

public:
    explicit LessonMenu(QWidget* parent);

    // Marks what the window shows: the main run, or `board` from `start`, whose squares the
    // start menu then lists.
    void ShowMainRun();
    void ShowLesson(knight::BoardShape board, knight::Square start);
    void ShowQuizMode(knight::quiz::Mode mode);
    void ShowLanguage(const knight::SearchCodeLanguage& language);

signals:
    void mainRunChosen();
    void lessonChosen(knight::BoardShape board, knight::Square start);
    void quizModeChosen(knight::quiz::Mode mode);
    // One of knight::SearchCodeLanguages.
    void languageChosen(const knight::SearchCodeLanguage* language);
    void worksheetAsked();
    void compareAsked();

private:
    void ListStartSquares(knight::BoardShape board, knight::Square start);

    QActionGroup* boards_;
    QActionGroup* quizModes_;
    QActionGroup* languages_;
    QMenu* starts_;
    QActionGroup* startChoices_ = nullptr; // the lesson board's squares in starts_
    QAction* worksheet_;
    knight::Square start_{1, 1};
};
