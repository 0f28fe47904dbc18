/*
 * Builds a menu of checkable choices and turns each pick into a signal, leaving the work to the
 * receiver. The Show methods go the other way and tick the entries that match what is shown;
 * setChecked does not emit triggered, so marking an entry never sends the choice out again. start_
 * and strategy_ keep what ShowLesson and ShowStrategy were last given and are read when a later
 * entry is picked. A typed order of jumps takes a longer path: AskOrder gets it from the injected
 * asker or from a dialog, and TakeOrder announces it or puts the old mark back.
 */
#include "lessonmenu.h"

#include "lesson/lessonboards.h"
#include "stepwords.h"

#include <QAction>
#include <QActionGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QSize>
#include <QVBoxLayout>

#include <utility>

// Each addMenu, addAction and addSeparator appends, so the order of the calls is the order of the
// entries from top to bottom.
LessonMenu::LessonMenu(QWidget* parent)
    : QMenu(parent), boards_(new QActionGroup(this)), quizModes_(new QActionGroup(this)),
      languages_(new QActionGroup(this)),
      worksheet_(new QAction(QStringLiteral("Лист для ученика…"), this)) {
    setObjectName(QStringLiteral("StepLessonMenu"));
    QMenu* boards = addMenu(QStringLiteral("Доска"));
    boards->setObjectName(QStringLiteral("StepBoardMenu"));
    boards_->setExclusive(true);
    // This entry must join the group first: ShowMainRun ticks the group's first action, and
    // ShowLesson skips it.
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
        // Columns are the width and rows the height; ShowLesson finds the entry by building the
        // same QSize.
        choice->setData(QSize(board.cols, board.rows));
        boards_->addAction(choice);
        // The board is copied into the lambda, but start_ is read when the entry is picked, so the
        // signal carries the square last given to ShowLesson, or {1, 1} before its first call.
        connect(choice, &QAction::triggered, this,
                [this, board] { emit lessonChosen(board, start_); });
    }
    // The 5x5 board as a lesson: a run of the window's own from any square, with any strategy.
    auto* full = boards->addAction(QStringLiteral("Урок: доска 5x5"));
    full->setCheckable(true);
    full->setData(QSize(knight::BoardSize, knight::BoardSize));
    full->setObjectName(QStringLiteral("StepFullLesson"));
    boards_->addAction(full);
    connect(full, &QAction::triggered, this,
            [this] { emit lessonChosen(knight::FullBoard, start_); });
    starts_ = addMenu(QStringLiteral("Начальное поле урока"));
    starts_->setObjectName(QStringLiteral("StepStartMenu"));
    // The list of squares is still empty; ShowLesson fills it and enables the menu.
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
        // The mode travels as an int in the action's data, where ShowQuizMode looks for it.
        choice->setData(static_cast<int>(mode));
        quizModes_->addAction(choice);
        connect(choice, &QAction::triggered, this,
                [this, mode = mode] { emit quizModeChosen(mode); });
    }
    addSeparator();
    QMenu* languages = addMenu(QStringLiteral("Язык кода"));
    languages->setObjectName(QStringLiteral("StepLanguageMenu"));
    languages_->setExclusive(true);
    // The entries must follow the order of SearchCodeLanguages, because ShowLanguage uses an
    // entry's position in the group as an index into it.
    for (const knight::SearchCodeLanguage* language : knight::SearchCodeLanguages) {
        // The length is passed along with the pointer, so the name needs no terminating zero.
        auto* choice = languages->addAction(QString::fromUtf8(
            language->name.data(), static_cast<qsizetype>(language->name.size())));
        choice->setCheckable(true);
        choice->setChecked(language == knight::SearchCodeLanguages[0]);
        languages_->addAction(choice);
        connect(choice, &QAction::triggered, this,
                [this, language] { emit languageChosen(language); });
    }

    addSeparator();
    // Called here, not at the start, so that the strategies' submenu lands between the separator
    // and the worksheet.
    AddStrategies();
    addAction(worksheet_);
    connect(worksheet_, &QAction::triggered, this, &LessonMenu::worksheetAsked);
    QAction* compare = addAction(QStringLiteral("Сравнить стратегии…"));
    compare->setObjectName(QStringLiteral("StepCompare"));
    connect(compare, &QAction::triggered, this, &LessonMenu::compareAsked);

    // «Дерево поиска» is the window's own F4 action, which opens the tree from every window of
    // the program and is given to the window once it is made: the menu lists that very action,
    // so that the entry and the key can never differ.
    connect(this, &QMenu::aboutToShow, this, [this] {
        // The search runs at each opening, so it also finds an action that the window got after
        // this menu was built. Once the action is listed, the contains test keeps later openings
        // from adding it and its separator again.
        if (QWidget* window = parentWidget())
            for (QAction* action : window->actions())
                if (action->shortcut() == QKeySequence(Qt::Key_F4) && !actions().contains(action)) {
                    addSeparator();
                    addAction(action);
                }
    });
}

// The submenu holds the caller's own action objects, so their text, shortcut and enabled state
// stay the same in both places. Each call appends another submenu.
void LessonMenu::ListViewActions(const QList<QAction*>& actions) {
    QMenu* view = addMenu(QStringLiteral("Масштаб"));
    view->setObjectName(QStringLiteral("StepViewMenu"));
    view->addActions(actions);
}

void LessonMenu::ShowMainRun() {
    // The group is exclusive, so ticking one entry unticks the one marked before; the other Show
    // methods rely on this as well.
    boards_->actions().first()->setChecked(true);
    // The main run's start square is not chosen here. The old squares stay listed but cannot be
    // picked until the next ShowLesson.
    starts_->setEnabled(false);
}

void LessonMenu::ShowLesson(knight::BoardShape board, knight::Square start) {
    // Kept for the board entries, which send this square along when another board is picked.
    start_ = start;
    // The main run, first, is 5x5 too: a lesson is one of the others.
    for (QAction* choice : boards_->actions().mid(1))
        if (choice->data().toSize() == QSize(board.cols, board.rows))
            choice->setChecked(true);
    // The list is rebuilt on each call, as its entries carry their board and square with them and
    // one of them must be ticked.
    ListStartSquares(board, start);
    starts_->setEnabled(true);
}

void LessonMenu::ShowQuizMode(knight::quiz::Mode mode) {
    for (QAction* choice : quizModes_->actions())
        if (choice->data().toInt() == static_cast<int>(mode))
            choice->setChecked(true);
}

// The comparison is by address: `language` must be an element that SearchCodeLanguages points to.
// An equal copy would match nothing and leave the old mark.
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
        // The choices are children of their group, so they are deleted together with it.
        startChoices_->deleteLater();
    }
    startChoices_ = new QActionGroup(starts_);
    // Rows run from the highest down, as on a board seen from the first row's side: 3 columns by 4
    // rows list (1, 4), (2, 4), (3, 4), then (1, 3), and end with (3, 1).
    for (int row = board.rows; row >= 1; --row)
        for (int col = 1; col <= board.cols; ++col) {
            // Brace initialisation refuses to narrow an int, hence the casts.
            const knight::Square square{static_cast<std::uint8_t>(col),
                                        static_cast<std::uint8_t>(row)};
            // An action made with a group as its parent joins that group by itself, and a group is
            // exclusive by default, so one square is ticked at a time.
            auto* choice = new QAction(SquareName(square), startChoices_);
            choice->setCheckable(true);
            choice->setChecked(square == start);
            starts_->addAction(choice);
            connect(choice, &QAction::triggered, this,
                    [this, board, square] { emit lessonChosen(board, square); });
        }
}

// --- «Стратегия» ---

namespace {

// Asks for an order of jumps until the class types one or gives up, saying what is wrong with
// anything that is not a permutation of 1–8.
class JumpOrderDialog : public QDialog {
public:
    JumpOrderDialog(QWidget* parent, const knight::JumpOrder& current)
        : QDialog(parent), edit_(new QLineEdit(this)), problem_(new QLabel(this)) {
        setObjectName(QStringLiteral("JumpOrderDialog"));
        setWindowTitle(QStringLiteral("Порядок прыжков"));
        auto* ask = new QLabel(QStringLiteral("В каком порядке пробовать прыжки с каждого поля? "
                                              "Все восемь, от 1 до 8, каждый один раз:"),
                               this);
        ask->setWordWrap(true);
        // The digits are joined without separators, so the usual order appears as 12345678 and can
        // be edited in place.
        QString text;
        for (const int j : current)
            text += QString::number(j);
        edit_->setText(text);
        edit_->setObjectName(QStringLiteral("JumpOrderEdit"));
        problem_->setObjectName(QStringLiteral("JumpOrderProblem"));
        problem_->setWordWrap(true);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        // OK leads to the override below, so an order is checked before the dialog can close with
        // it.
        connect(buttons, &QDialogButtonBox::accepted, this, &JumpOrderDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(ask);
        layout->addWidget(edit_);
        layout->addWidget(problem_);
        layout->addWidget(buttons);
    }

    // Closes the dialog only for a text in which JumpOrderProblem finds nothing wrong. Otherwise
    // the message is shown, the typed text stays, and the focus goes back to the field for another
    // try.
    void accept() override {
        const std::string text = edit_->text().toStdString();
        const std::string problem = knight::JumpOrderProblem(text);
        if (!problem.empty()) {
            problem_->setText(QString::fromStdString(problem));
            edit_->setFocus();
            return;
        }
        // The only place where the order is set: after a cancel it is still empty, and that is how
        // TakeOrder tells the two outcomes apart.
        order_ = knight::ParseJumpOrder(text);
        QDialog::accept();
    }

    std::optional<knight::JumpOrder> Order() const { return order_; }

private:
    QLineEdit* edit_;
    QLabel* problem_;
    std::optional<knight::JumpOrder> order_;
};

} // namespace

// Sets strategies_ and typedOrder_, which ShowStrategy uses without a test, so the constructor has
// to call this before anyone can show a strategy.
void LessonMenu::AddStrategies() {
    QMenu* menu = addMenu(QStringLiteral("Стратегия"));
    menu->setObjectName(QStringLiteral("StepStrategyMenu"));
    strategies_ = new QActionGroup(this);
    strategies_->setExclusive(true);
    using knight::StrategyKind;
    const std::pair<StrategyKind, QString> kinds[] = {
        {StrategyKind::FixedOrder, QStringLiteral("Порядок прыжков 1–8")},
        {StrategyKind::Order, QStringLiteral("Порядок прыжков…")},
        {StrategyKind::Warnsdorff, QStringLiteral("Правило Варнсдорфа")},
        {StrategyKind::Cut, QStringLiteral("С отсечением")},
    };
    for (const auto& [kind, text] : kinds) {
        auto* choice = menu->addAction(text);
        choice->setCheckable(true);
        choice->setChecked(kind == StrategyKind::FixedOrder);
        choice->setData(static_cast<int>(kind));
        strategies_->addAction(choice);
        // This kind needs an order before it can be announced, so its entry opens the question
        // instead of emitting at once. The action is kept because ShowStrategy rewrites its text.
        if (kind == StrategyKind::Order) {
            typedOrder_ = choice;
            connect(choice, &QAction::triggered, this, &LessonMenu::AskOrder);
        } else {
            connect(choice, &QAction::triggered, this, [this, kind = kind] {
                // The order last shown is passed along with the new kind, read at the moment of
                // the pick.
                emit strategyChosen({kind, strategy_.order});
            });
        }
    }
}

// Starts the question from the order in use, or from the fixed order when another kind of strategy
// is shown. The answer reaches TakeOrder in both branches: at once from an injected asker, later
// from the dialog.
void LessonMenu::AskOrder() {
    const knight::JumpOrder current =
        strategy_.kind == knight::StrategyKind::Order ? strategy_.order : knight::FixedJumpOrder;
    if (askOrder_) {
        TakeOrder(askOrder_(parentWidget(), current));
        return;
    }
    // The dialog answers when it closes rather than in an event loop of its own, which a web
    // page cannot give it; the whole program waits for it as for exec()'s.
    auto* dialog = new JumpOrderDialog(parentWidget(), current);
    // finished comes after OK and after a cancel alike, so one handler serves both. The dialog is
    // still emitting the signal here, so it is deleted later and its order can be read first.
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        dialog->deleteLater();
        TakeOrder(dialog->Order());
    });
    dialog->setWindowModality(Qt::ApplicationModal);
    // show returns at once, so AskOrder ends before the class has answered.
    dialog->show();
}

void LessonMenu::TakeOrder(const std::optional<knight::JumpOrder>& order) {
    if (!order) {
        // Picking the entry has already ticked it in the exclusive group. If Warnsdorff was shown
        // and the question is cancelled, this moves the tick back to Warnsdorff.
        ShowStrategy(strategy_); // nothing chosen: the menu marks what is shown
        return;
    }
    // strategy_ is left alone here; it changes when ShowStrategy is called with the strategy.
    emit strategyChosen({knight::StrategyKind::Order, *order});
}

// Remembers the strategy for later picks and questions, ticks its kind and renews the label of the
// typed order.
void LessonMenu::ShowStrategy(const knight::Strategy& strategy) {
    strategy_ = strategy;
    for (QAction* choice : strategies_->actions())
        if (choice->data().toInt() == static_cast<int>(strategy.kind))
            choice->setChecked(true);
    QString order;
    for (const int j : strategy.order)
        order += QString::number(j);
    // The order 8 to 1 gives the label «Порядок прыжков 87654321…»; with any other kind the label
    // goes back to the plain one, even though strategy_ still holds an order.
    typedOrder_->setText(strategy.kind == knight::StrategyKind::Order
                             ? QStringLiteral("Порядок прыжков %1…").arg(order)
                             : QStringLiteral("Порядок прыжков…"));
}
