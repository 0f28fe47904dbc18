#include "lessonmenu.h"

#include "lesson/lessonboards.h"
#include "stepwords.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QSize>

#include <utility>

LessonMenu::LessonMenu(QWidget* parent)
    : QMenu(parent), boards_(new QActionGroup(this)), quizModes_(new QActionGroup(this)),
      languages_(new QActionGroup(this)),
      worksheet_(new QAction(QStringLiteral("Лист для ученика…"), this)) {
    setObjectName(QStringLiteral("StepLessonMenu"));
    QMenu* boards = addMenu(QStringLiteral("Доска"));
    boards->setObjectName(QStringLiteral("StepBoardMenu"));
    boards_->setExclusive(true);
    auto* mainRun = boards->addAction(QStringLiteral("Последний поиск главного окна, 5x5"));
    mainRun->setCheckable(true);
    mainRun->setChecked(true);
    mainRun->setData(QSize(knight::BoardSize, knight::BoardSize));
    boards_->addAction(mainRun);
    connect(mainRun, &QAction::triggered, this, &LessonMenu::mainRunChosen);
    boards->addSeparator();
    for (const knight::BoardShape board : knight::LessonBoards) {
        auto* choice =
            boards->addAction(QStringLiteral("Урок: доска %1x%2").arg(board.cols).arg(board.rows));
        choice->setCheckable(true);
        choice->setData(QSize(board.cols, board.rows));
        boards_->addAction(choice);
        connect(choice, &QAction::triggered, this,
                [this, board] { emit lessonChosen(board, start_); });
    }
    starts_ = addMenu(QStringLiteral("Начальное поле урока"));
    starts_->setObjectName(QStringLiteral("StepStartMenu"));
    starts_->setEnabled(false);

    addSeparator();
    quizModes_->setExclusive(true);
    const std::pair<knight::quiz::Mode, QString> modes[] = {
        {knight::quiz::Mode::Off, QStringLiteral("Без вопросов")},
        {knight::quiz::Mode::EveryStep, QStringLiteral("Угадай шаг: каждый шаг")},
        {knight::quiz::Mode::Retreats, QStringLiteral("Угадай шаг: только после возвратов")},
    };
    for (const auto& [mode, text] : modes) {
        auto* choice = addAction(text);
        choice->setCheckable(true);
        choice->setChecked(mode == knight::quiz::Mode::Off);
        choice->setData(static_cast<int>(mode));
        quizModes_->addAction(choice);
        connect(choice, &QAction::triggered, this,
                [this, mode = mode] { emit quizModeChosen(mode); });
    }
    addSeparator();
    QMenu* languages = addMenu(QStringLiteral("Язык кода"));
    languages->setObjectName(QStringLiteral("StepLanguageMenu"));
    languages_->setExclusive(true);
    for (const knight::SearchCodeLanguage* language : knight::SearchCodeLanguages) {
        auto* choice = languages->addAction(QString::fromUtf8(
            language->name.data(), static_cast<qsizetype>(language->name.size())));
        choice->setCheckable(true);
        choice->setChecked(language == knight::SearchCodeLanguages[0]);
        languages_->addAction(choice);
        connect(choice, &QAction::triggered, this,
                [this, language] { emit languageChosen(language); });
    }

    addSeparator();
    addAction(worksheet_);
    connect(worksheet_, &QAction::triggered, this, &LessonMenu::worksheetAsked);
    QAction* compare = addAction(QStringLiteral("Сравнить стратегии…"));
    compare->setObjectName(QStringLiteral("StepCompare"));
    connect(compare, &QAction::triggered, this, &LessonMenu::compareAsked);

    // «Дерево поиска» is the window's own F4 action, which opens the tree from every window of
    // the program and is given to the window once it is made: the menu lists that very action,
    // so that the entry and the key can never differ.
    connect(this, &QMenu::aboutToShow, this, [this] {
        if (QWidget* window = parentWidget())
            for (QAction* action : window->actions())
                if (action->shortcut() == QKeySequence(Qt::Key_F4) && !actions().contains(action)) {
                    addSeparator();
                    addAction(action);
                }
    });
}

void LessonMenu::ShowMainRun() {
    boards_->actions().first()->setChecked(true);
    starts_->setEnabled(false);
}

void LessonMenu::ShowLesson(knight::BoardShape board, knight::Square start) {
    start_ = start;
    for (QAction* choice : boards_->actions())
        if (choice->data().toSize() == QSize(board.cols, board.rows))
            choice->setChecked(true);
    ListStartSquares(board, start);
    starts_->setEnabled(true);
}

void LessonMenu::ShowQuizMode(knight::quiz::Mode mode) {
    for (QAction* choice : quizModes_->actions())
        if (choice->data().toInt() == static_cast<int>(mode))
            choice->setChecked(true);
}

void LessonMenu::ShowLanguage(const knight::SearchCodeLanguage& language) {
    const QList<QAction*> choices = languages_->actions();
    for (qsizetype i = 0; i < choices.size(); ++i)
        if (knight::SearchCodeLanguages[i] == &language)
            choices[i]->setChecked(true);
}

void LessonMenu::ListStartSquares(knight::BoardShape board, knight::Square start) {
    // The old choices may be the very one being triggered: they leave the menu now and are
    // deleted once its signal is over.
    if (startChoices_ != nullptr) {
        for (QAction* old : startChoices_->actions())
            starts_->removeAction(old);
        startChoices_->deleteLater();
    }
    startChoices_ = new QActionGroup(starts_);
    for (int row = board.rows; row >= 1; --row)
        for (int col = 1; col <= board.cols; ++col) {
            const knight::Square square{static_cast<std::uint8_t>(col),
                                        static_cast<std::uint8_t>(row)};
            auto* choice = new QAction(SquareName(square), startChoices_);
            choice->setCheckable(true);
            choice->setChecked(square == start);
            starts_->addAction(choice);
            connect(choice, &QAction::triggered, this,
                    [this, board, square] { emit lessonChosen(board, square); });
        }
}
