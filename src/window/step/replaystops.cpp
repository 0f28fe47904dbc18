#include "replaystops.h"

#include "replaycontrol.h"
#include "run/browse.h"
#include "stepwords.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QWidget>

#include <algorithm>

namespace {

QCheckBox* NewBox(QWidget& window, const char* name, const QString& text) {
    auto* box = new QCheckBox(text, &window);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(text);
    // Tab reaches it; a click leaves the focus where it was, on the board, where the keys act.
    box->setFocusPolicy(Qt::TabFocus);
    return box;
}

// The square's choice as large as its text now: QComboBox keeps the least size it first
// worked out through changes of font, and the window's text grows and shrinks with the window.
class SquareCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// A choice beside its box: Tab reaches it, and a screen reader names it by what it sets.
template <class Field> Field* NewChoice(QWidget& window, const char* name, const QString& what) {
    auto* field = new Field(&window);
    field->setObjectName(QLatin1String(name));
    field->setAccessibleName(what);
    field->setToolTip(what);
    return field;
}

QAction* NewSpeedAction(QWidget& window, const char* name, const QString& text, Qt::Key key) {
    auto* action = new QAction(text, &window);
    action->setObjectName(QLatin1String(name));
    // Qt tells a keypad key by its modifier, so it needs a key sequence of its own.
    action->setShortcuts({QKeySequence(key), QKeySequence(Qt::KeypadModifier | key)});
    action->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only once its action belongs to a widget; being the window's child is not
    // enough.
    window.addAction(action);
    return action;
}

} // namespace

ReplayStops::ReplayStops(QWidget& window, ReplayControl& replay)
    : QObject(&window), window_(window), replay_(&replay),
      retreats_(NewBox(window, "StopAtRetreats", QStringLiteral("Останавливаться на возвратах"))),
      tours_(NewBox(window, "StopAtTours", QStringLiteral("Останавливаться на решениях"))),
      atSquare_(
          NewBox(window, "StopAtSquare", QStringLiteral("Останавливаться, когда конь на поле"))),
      square_(NewChoice<SquareCombo>(window, "StopSquare",
                                     QStringLiteral("Поле, на котором повтор встанет"))),
      atMove_(NewBox(window, "StopAtMove", QStringLiteral("…когда номер хода не меньше"))),
      move_(NewChoice<QSpinBox>(window, "StopMove",
                                QStringLiteral("Номер хода, с которого повтор встанет"))),
      faster_(
          NewSpeedAction(window, "ReplayFaster", QStringLiteral("Повтор быстрее"), Qt::Key_Plus)),
      slower_(NewSpeedAction(window, "ReplaySlower", QStringLiteral("Повтор медленнее"),
                             Qt::Key_Minus)) {
    retreats_->setToolTip(QStringLiteral("Повтор встанет на паузу на следующем шаге назад"));
    tours_->setToolTip(QStringLiteral("Повтор встанет на паузу на следующем найденном решении"));
    atSquare_->setToolTip(QStringLiteral("Повтор встанет на паузу на следующем шаге, после "
                                         "которого конь стоит на выбранном поле"));
    atMove_->setAccessibleName(QStringLiteral("Останавливаться, когда номер хода не меньше"));
    atMove_->setToolTip(QStringLiteral("Повтор встанет на паузу на следующем шаге, после "
                                       "которого номер хода коня не меньше выбранного"));
    ListBoard();
    connect(&replay, &ReplayControl::stepShown, this, &ReplayStops::StepShown);
    connect(&replay, &ReplayControl::resultsChanged, this, &ReplayStops::ListBoard);
    connect(faster_, &QAction::triggered, this, [this] { ChangeSpeed(true); });
    connect(slower_, &QAction::triggered, this, [this] { ChangeSpeed(false); });
}

bool ReplayStops::IsRetreat(const knight::RecordedRun& run, std::int32_t s) {
    return run.IsRetreat(s);
}

// The path of a tour covers the whole board, so on 8 by 8 the step that brings its length to 64
// completes one.
bool ReplayStops::IsTour(const knight::RecordedRun& run, std::int32_t s) {
    return run.PathLength(s) == run.Shape().Squares();
}

bool ReplayStops::IsOnSquare(const knight::RecordedRun& run, std::int32_t s,
                             knight::Square square) {
    const int length = run.PathLength(s);
    return length > 0 && run.At(s, length) == square;
}

bool ReplayStops::IsAtLeastMove(const knight::RecordedRun& run, std::int32_t s, int move) {
    return run.PathLength(s) >= move;
}

void ReplayStops::ListBoard() {
    // Before any run the 5x5 board's squares, so that the boxes are never empty.
    const knight::RecordedRun* run = replay_->Run();
    const knight::BoardShape board = run != nullptr ? run->Shape() : knight::FullBoard;
    if (board == listed_)
        return;
    // The square chosen stays where the new board has it, and the number within the new range.
    const int chosen = square_->currentData().isValid() ? square_->currentData().toInt() : -1;
    const knight::Square middle{static_cast<std::uint8_t>((board.cols + 1) / 2),
                                static_cast<std::uint8_t>((board.rows + 1) / 2)};
    int keep = -1;
    square_->clear();
    // In the order of their names, a1 a2 … b1 …, where a square is looked for.
    for (std::uint8_t col = 1; col <= board.cols; ++col)
        for (std::uint8_t row = 1; row <= board.rows; ++row) {
            const knight::Square square{col, row};
            const int code = knight::SquareNumber(square);
            if (code == chosen || (chosen < 0 && square == middle))
                keep = square_->count();
            square_->addItem(SquareName(square), code);
        }
    square_->setCurrentIndex(std::max(keep, 0));
    const bool first = listed_.cols == 0;
    move_->setRange(2, board.Squares());
    if (first)
        move_->setValue(board.Squares() * 4 / 5);
    listed_ = board;
}

void ReplayStops::StepShown(int step) {
    // Only a running replay stops: a step the user moved to by hand is paused already. Only
    // while the boxes can be seen: a closed window must not stop the replay unseen.
    const knight::RecordedRun* run = replay_->Run();
    if (!replay_->IsRunning() || !window_.isVisible() || run == nullptr || step < 1 ||
        step > run->StepCount())
        return;
    if ((retreats_->isChecked() && IsRetreat(*run, step)) ||
        (tours_->isChecked() && IsTour(*run, step)) ||
        (atSquare_->isChecked() &&
         IsOnSquare(*run, step,
                    knight::PackedPath::SquareOfCode(square_->currentData().toUInt()))) ||
        (atMove_->isChecked() && IsAtLeastMove(*run, step, move_->value()))) {
        replay_->SetRunning(false);
        emit stopped(step);
    }
}

void ReplayStops::ChangeSpeed(bool faster) {
    // Along the ladder of round speeds, so that a few presses each way come back exactly to
    // where they began.
    const int now = replay_->Interval();
    const int next = faster ? knight::FasterReplayInterval(now) : knight::SlowerReplayInterval(now);
    replay_->SetInterval(std::clamp(next, replay_->MinimumInterval(), replay_->MaximumInterval()));
}
