#include "stepwindow.h"

#include "announcer.h"
#include "codepanel.h"
#include "engine/runstate.h"
#include "handout.h"
#include "picturefile.h"
#include "replaycontrol.h"
#include "replaystops.h"
#include "run/callstack.h"
#include "run/searchcode.h"
#include "run/searchrun.h"
#include "run/stepexplain.h"
#include "stackpanel.h"
#include "stepboard.h"
#include "stepwords.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

const QString Title = QStringLiteral("Шаг поиска");
const QString SaveText = QStringLiteral("Сохранить рисунок…");

// The share of the time the window may spend drawing while it follows the replay: one
// millisecond in 25, so that the replay's own ticks keep their pace.
constexpr int DrawingShare = 25;

// The refresh period of the screen the window is on, in whole milliseconds.
int FrameMs(const QWidget& widget) {
    const QScreen* screen = widget.screen();
    const qreal rate = screen != nullptr && screen->refreshRate() > 1 ? screen->refreshRate() : 60;
    return std::max(1, static_cast<int>(std::lround(1000 / rate)));
}

QString OneLine(QString words) {
    return words.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// The zoom's steps in percent, as a browser's; 100 is the size the window's size gives.
constexpr int ZoomSteps[] = {50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};
const QString ZoomKey = QStringLiteral("StepWindow/Zoom");

int NearestZoom(int percent) {
    int nearest = 100;
    for (const int z : ZoomSteps)
        if (std::abs(z - percent) < std::abs(nearest - percent))
            nearest = z;
    return nearest;
}

// Pixel sizes of the window's texts.
struct TextSizes {
    int sentence; // the words
    int banner;   // a tour found
    int panel;    // the code and the stack
    int controls; // buttons, titles and the speed

    friend bool operator==(const TextSizes&, const TextSizes&) = default;
};

// The texts grow with the window, so that a full screen on a projector is read from the back of
// a room: on a 1366x768 screen the words are 30 px high and the panels 20 px, the most that
// leaves the squares their size beside the code's longest line. A tall window is
// measured against the same screen turned upright. Never below what a desk reads.
TextSizes SizesFor(QSize window, bool wide, int zoom) {
    const qreal across = wide ? 1366 : 768;
    const qreal down = wide ? 768 : 1366;
    const qreal scale = std::min(window.width() / across, window.height() / down);
    const auto px = [scale, zoom](qreal full, int least) {
        return static_cast<int>(std::lround(std::max<qreal>(least, full * scale) * zoom / 100));
    };
    return {px(30, 13), px(38, 16), px(20, 12), px(18, 12)};
}

// The height of the 25 squares that a class reads from the back of a room, and that a full
// screen of 1366x768, a common projector's, can give them.
constexpr qreal ClassSquares = 560;

// A window is wide when a board as high as the window leaves the words and panels room beside it.
bool IsWideSize(QSize size) {
    return size.width() * 5 >= size.height() * 6;
}

void SetPixelSize(QWidget* widget, int pixels, bool bold = false) {
    QFont font = widget->font();
    if (font.pixelSize() == pixels && font.bold() == bold)
        return;
    font.setPixelSize(pixels);
    font.setBold(bold);
    widget->setFont(font);
}

// Words as long as any step's: a retreat at the last step of the run after five jumps were
// tried, to a square that has no jump left either.
knight::StepExplanation LongWordsSample(std::int32_t step) {
    knight::StepExplanation e;
    e.step = step;
    e.kind = knight::StepExplanation::Kind::Retreat;
    e.move = 20;
    e.square = {3, 2};
    e.previous = {1, 1};
    e.jumps = {knight::JumpState::Tried,    knight::JumpState::Tried,    knight::JumpState::Tried,
               knight::JumpState::OffBoard, knight::JumpState::OffBoard, knight::JumpState::OnPath,
               knight::JumpState::Tried,    knight::JumpState::Tried};
    e.returnNextJump = 0; // "no jumps left, back again" is the longer ending
    e.returnJumps = {knight::JumpState::OffBoard, knight::JumpState::Tried,
                     knight::JumpState::OnPath,   knight::JumpState::OffBoard,
                     knight::JumpState::OffBoard, knight::JumpState::OffBoard,
                     knight::JumpState::Tried,    knight::JumpState::OnPath};
    return e;
}

// The words under a tour's banner.
knight::StepExplanation TourSample(std::int32_t step) {
    knight::StepExplanation e;
    e.step = step;
    e.move = knight::SquareCount;
    e.square = {1, 5};
    e.previous = {3, 4};
    e.entryJump = 7;
    e.tour = 9999;
    return e;
}

} // namespace

StepWindow::StepWindow(QWidget* parent, ReplayControl& replay)
    : QWidget(parent, Qt::Window), replay_(replay), board_(new StepBoard(this)),
      wordsBox_(new QWidget(this)), banner_(new QLabel(wordsBox_)), words_(new QLabel(wordsBox_)),
      codeTitle_(new QLabel(QStringLiteral("Код поиска"), this)), code_(new CodePanel(this)),
      stackTitle_(new QLabel(QStringLiteral("Стек вызовов"), this)), stack_(new StackPanel(this)),
      speed_(new QLabel(this)), toggle_(nullptr), save_(new QPushButton(SaveText, this)),
      saveAction_(new QAction(SaveText, this)), stops_(new ReplayStops(*this, replay)) {
    setObjectName(QStringLiteral("StepWindow"));
    setWindowTitle(Title);

    words_->setObjectName(QStringLiteral("StepWords"));
    words_->setWordWrap(true);
    words_->setTextFormat(Qt::PlainText);
    words_->setAccessibleName(QStringLiteral("Что сделал поиск"));
    words_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    words_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    words_->installEventFilter(this);
    banner_->setObjectName(QStringLiteral("StepBanner"));
    banner_->setTextFormat(Qt::PlainText);
    banner_->setAutoFillBackground(true);
    QPalette bannerColours = banner_->palette();
    bannerColours.setColor(QPalette::Window, QColor(46, 125, 50));
    bannerColours.setColor(QPalette::WindowText, Qt::white);
    banner_->setPalette(bannerColours);
    banner_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    banner_->hide();
    // The words keep a fixed room, the banner taking its top while a tour is on show, so that a
    // step with more or fewer lines never moves the board or the panels.
    auto* wordsLayout = new QVBoxLayout(wordsBox_);
    wordsLayout->setContentsMargins(0, 0, 0, 0);
    wordsLayout->addWidget(banner_);
    wordsLayout->addWidget(words_, 1);

    codeTitle_->setBuddy(code_);
    stackTitle_->setBuddy(stack_);
    speed_->setObjectName(QStringLiteral("StepSpeed"));
    save_->setObjectName(QStringLiteral("StepSave"));
    save_->setAccessibleName(SaveText);
    save_->setToolTip(QStringLiteral("Сохранить доску как рисунок PNG или SVG, или лист для "
                                     "урока в PDF (Ctrl+S)"));

    // The buttons are the replay's own actions, so that a click does exactly what the key does
    // on the lower grid, and the same keys act on the board here.
    using Action = ReplayControl::Action;
    const auto action = [&replay](Action which) { return replay.ActionOf(which); };
    auto* controls = controls_ = new QHBoxLayout;
    controls->addWidget(AddControl(action(Action::PreviousTour), QStringLiteral("StepPreviousTour"),
                                   QStringLiteral("◄ Решение"),
                                   QStringLiteral("Предыдущее решение")));
    controls->addWidget(AddControl(action(Action::StepBack), QStringLiteral("StepBack"),
                                   QStringLiteral("◄ Шаг"), QStringLiteral("Шаг поиска назад")));
    toggle_ = AddControl(action(Action::Toggle), QStringLiteral("StepToggle"),
                         QStringLiteral("Пауза"), QStringLiteral("Пауза или продолжение повтора"));
    controls->addWidget(toggle_);
    controls->addWidget(AddControl(action(Action::StepForward), QStringLiteral("StepForward"),
                                   QStringLiteral("Шаг ►"), QStringLiteral("Шаг поиска вперёд")));
    controls->addWidget(AddControl(action(Action::NextTour), QStringLiteral("StepNextTour"),
                                   QStringLiteral("Решение ►"),
                                   QStringLiteral("Следующее решение")));
    // Tab goes from the board along the buttons as they stand, then to saving and the stops,
    // then to the code and the stack, which a screen reader reads row by row.
    QWidget* previous = board_;
    for (int i = 0; i < controls->count(); ++i) {
        QWidget* next = controls->itemAt(i)->widget();
        setTabOrder(previous, next);
        previous = next;
    }
    setTabOrder(previous, save_);
    setTabOrder(save_, stops_->RetreatBox());
    setTabOrder(stops_->RetreatBox(), stops_->TourBox());
    setTabOrder(stops_->TourBox(), code_);
    setTabOrder(code_, stack_);
    stopsRow_ = new QHBoxLayout;
    stopsRow_->addWidget(stops_->RetreatBox());
    stopsRow_->addWidget(stops_->TourBox());
    stopsRow_->addStretch(1);
    auto* bar = bar_ = new QHBoxLayout;
    bar->addWidget(speed_, 1);
    bar->addWidget(save_);

    auto* codeColumn = new QVBoxLayout;
    codeColumn->addWidget(codeTitle_);
    codeColumn->addWidget(code_);
    auto* stackColumn = new QVBoxLayout;
    stackColumn->addWidget(stackTitle_);
    stackColumn->addWidget(stack_, 1);
    panels_ = new QBoxLayout(QBoxLayout::TopToBottom);
    panels_->addLayout(codeColumn);
    panels_->addLayout(stackColumn, 1);

    auto* side = new QVBoxLayout;
    side->addWidget(wordsBox_);
    side->addLayout(panels_, 1);
    side->addLayout(controls);
    side->addLayout(stopsRow_);
    side->addLayout(bar);
    body_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    body_->addWidget(board_, 1);
    body_->addLayout(side, 1);
    // The window's size sets the texts' sizes, never the other way round.
    body_->setSizeConstraint(QLayout::SetNoConstraint);

    replay.ShareKeys(board_);
    saveAction_->setShortcut(QKeySequence::Save);
    saveAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(saveAction_);
    connect(saveAction_, &QAction::triggered, this, &StepWindow::SaveAs);
    connect(save_, &QPushButton::clicked, this, &StepWindow::SaveAs);

    // Ctrl+Plus also as the keys give it without Shift, and on the keypad.
    connect(AddKey({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                   QStringLiteral("Крупнее")),
            &QAction::triggered, this, [this] {
                const auto* next =
                    std::upper_bound(std::begin(ZoomSteps), std::end(ZoomSteps), zoom_);
                SetZoom(next != std::end(ZoomSteps) ? *next : zoom_);
            });
    connect(AddKey({QKeySequence::ZoomOut}, QStringLiteral("Мельче")), &QAction::triggered, this,
            [this] {
                const auto* at =
                    std::lower_bound(std::begin(ZoomSteps), std::end(ZoomSteps), zoom_);
                SetZoom(at != std::begin(ZoomSteps) ? *(at - 1) : zoom_);
            });
    connect(AddKey({QKeySequence(Qt::CTRL | Qt::Key_0)}, QStringLiteral("Обычный размер")),
            &QAction::triggered, this, [this] { SetZoom(100); });
    QList<QKeySequence> fullScreen{QKeySequence(Qt::Key_F11)};
    if (QKeySequence(QKeySequence::FullScreen) != fullScreen[0])
        fullScreen << QKeySequence::FullScreen;
    connect(AddKey(fullScreen, QStringLiteral("Во весь экран")), &QAction::triggered, this,
            &StepWindow::ToggleFullScreen);
    connect(AddKey({QKeySequence(Qt::Key_Escape)}, QStringLiteral("Выйти")), &QAction::triggered,
            this, &StepWindow::EscapePressed);

    frame_.setSingleShot(true);
    frameMs_ = FrameMs(*this);
    frame_.setInterval(frameMs_);
    connect(&frame_, &QTimer::timeout, this, &StepWindow::DrawPending);
    connect(&replay, &ReplayControl::stepShown, this, &StepWindow::FollowStep);
    // A stop shows its step at once: the lesson talks about that very step.
    connect(stops_, &ReplayStops::stopped, this, [this](int step) {
        pendingStep_ = step;
        frame_.stop();
        DrawPending();
    });
    connect(&replay, &ReplayControl::resultsChanged, this, &StepWindow::ResultsChanged);
    connect(&replay, &ReplayControl::runningChanged, this, &StepWindow::ShowReplayState);
    // Screen readers hear the words of the step drawn, a few times a second at most while the
    // replay runs, and at once when it pauses.
    const auto words = [this] { return OneLine(words_->text()); };
    voices_ = {new Announcer(this, words), new Announcer(board_, words),
               new Announcer(code_, [this] { return code_->Description(); }),
               new Announcer(stack_, [this] { return stack_->Description(); })};
    connect(&replay, &ReplayControl::runningChanged, this, [this](bool running) {
        if (running)
            return;
        if (isVisible())
            DrawPending(); // the step it stopped at, not the last one a frame drew
        TellWords(true);
    });
    connect(&replay, &ReplayControl::intervalChanged, this, &StepWindow::ShowReplayState);
    ShowReplayState();

    chooseFile_ = [this](const QString& suggested) {
        const std::unique_ptr<QFileDialog> dialog(
            NewPictureSaveDialog(this, QStringLiteral("Сохранить рисунок"), suggested, true));
        return dialog->exec() == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString();
    };
    errorReport_ = [this](const QString& message) { ShowPlainError(this, windowTitle(), message); };

    zoom_ = NearestZoom(QSettings().value(ZoomKey, 100).toInt());
    // Wide, and with its title bar and a panel of the desktop inside the screen.
    const QRect screen = this->screen()->availableGeometry();
    resize(std::min(1100, screen.width() * 3 / 4), std::min(760, screen.height() - 60));
    Arrange();
}

QAction* StepWindow::AddKey(const QList<QKeySequence>& keys, const QString& what) {
    auto* action = new QAction(what, this);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    return action;
}

void StepWindow::SetZoom(int percent) {
    if (percent == zoom_)
        return;
    zoom_ = percent;
    QSettings().setValue(ZoomKey, zoom_);
    Arrange();
}

void StepWindow::ToggleFullScreen() {
    if (isFullScreen()) {
        if (wasMaximized_)
            showMaximized();
        else
            showNormal();
    } else {
        wasMaximized_ = isMaximized();
        showFullScreen();
    }
}

void StepWindow::EscapePressed() {
    if (isFullScreen())
        ToggleFullScreen();
    else
        close();
}

void StepWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Arrange();
}

bool StepWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == words_ && event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        if (resize->size().width() != resize->oldSize().width())
            ReserveWordsRoom();
    }
    return QWidget::eventFilter(watched, event);
}

void StepWindow::Arrange() {
    const bool wide = IsWideSize(size());
    const TextSizes sizes = SizesFor(size(), wide, zoom_);
    SetPixelSize(this, sizes.controls);
    SetPixelSize(words_, sizes.sentence);
    SetPixelSize(banner_, sizes.banner, true);
    SetPixelSize(code_, sizes.panel);
    SetPixelSize(stack_, sizes.panel);
    SetPixelSize(codeTitle_, sizes.controls, true);
    SetPixelSize(stackTitle_, sizes.controls, true);
    const int gap = std::max(4, sizes.controls / 3);
    body_->setContentsMargins(gap, gap, gap, gap);
    body_->setSpacing(gap);
    banner_->setContentsMargins(gap, gap / 2, gap, gap / 2);

    wide_ = wide;
    body_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    body_->setStretch(1, wide ? 1 : 0); // a tall window gives the board what the side leaves
    panels_->setDirection(wide ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    const QSize code = code_->WholeSize();
    code_->setFixedHeight(code.height());
    if (wide) {
        code_->setMinimumWidth(0);
        code_->setMaximumWidth(QWIDGETSIZE_MAX);
        // The board as high as the window, and as wide as that makes it, but never so wide
        // that the code or a row of controls would not fit beside it.
        const int high = height() - 2 * gap;
        int side = code.width();
        for (QLayout* row : {static_cast<QLayout*>(controls_), static_cast<QLayout*>(stopsRow_),
                             static_cast<QLayout*>(bar_)}) {
            row->invalidate(); // the texts' sizes have just changed
            side = std::max(side, row->sizeHint().width());
        }
        const int room = width() - 3 * gap - side;
        // The legend goes under the board: beside it, it would leave the code no room. There it
        // takes a fifth of the picture's height, and full screen on a 1366x768 projector that
        // is the difference between squares the back of a room reads and squares it does not.
        // So where leaving the legend out is what gives the squares that size, it leaves the
        // picture for the board's tooltip and description; any other window keeps it.
        using Legend = StepScene::LegendPlacement;
        const auto squares = [room, high](Legend legend) {
            const QSizeF scene = StepScene::SizeFor(legend);
            return StepScene::BoardSide * std::min(room / scene.width(), high / scene.height());
        };
        const Legend legend =
            squares(Legend::Below) < ClassSquares && squares(Legend::Hidden) >= ClassSquares
                ? Legend::Hidden
                : Legend::Below;
        board_->SetLegendPlacement(legend);
        const QSizeF scene = StepScene::SizeFor(legend);
        board_->setFixedWidth(
            std::max(0, std::min(room, static_cast<int>(high * scene.width() / scene.height()))));
    } else {
        code_->setFixedWidth(code.width());
        board_->setMinimumWidth(0);
        board_->setMaximumWidth(QWIDGETSIZE_MAX);
        board_->SetLegendPlacement(std::nullopt); // whichever lets the board grow larger
    }
    ReserveWordsRoom();
}

void StepWindow::ReserveWordsRoom() {
    const int width = words_->width();
    if (width <= 0)
        return;
    const std::int32_t steps = std::max(knight::State.StepCount, 1);
    const QFontMetrics metrics(words_->font());
    const auto high = [&metrics, width](const QString& text) {
        return metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).height();
    };
    const int banner = banner_->sizeHint().height() + wordsBox_->layout()->spacing();
    wordsRoom_ = std::max({high(StepWords(LongWordsSample(steps), steps)),
                           banner + high(StepWords(TourSample(steps), steps)),
                           (banner_->isVisible() ? banner : 0) + high(words_->text())});
    wordsBox_->setFixedHeight(wordsRoom_);
}

QPushButton* StepWindow::AddControl(QAction* action, const QString& name, const QString& text,
                                    const QString& what) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setAccessibleName(what);
    button->setToolTip(what + QStringLiteral(" (") +
                       action->shortcut().toString(QKeySequence::NativeText) + QStringLiteral(")"));
    // Tab reaches the buttons; a click leaves the focus on the board, where the keys act.
    button->setFocusPolicy(Qt::TabFocus);
    button->setEnabled(action->isEnabled());
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::changed, button,
            [button, action] { button->setEnabled(action->isEnabled()); });
    return button;
}

void StepWindow::Open() {
    show();
    ResultsChanged(); // the replay's step as it stands now
    raise();
    activateWindow();
    board_->setFocus();
}

QString StepWindow::Words() const {
    return words_->text();
}

QString StepWindow::Banner() const {
    return banner_->isVisibleTo(wordsBox_) ? banner_->text() : QString();
}

void StepWindow::FollowStep(int step) {
    pendingStep_ = step;
    if (isVisible() && !frame_.isActive())
        frame_.start();
}

void StepWindow::DrawPending() {
    if (pendingStep_ == shownStep_)
        return;
    // The step is drawn now, not at the next paint event, so that its whole cost is measured
    // and the next one waits long enough to keep the drawing to its share.
    QElapsedTimer clock;
    clock.start();
    ShowStep(pendingStep_);
    // Painting the board now paints whatever else of the window the step changed as well: the
    // words and the rows of the panels that changed.
    board_->repaint();
    const double costMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    frame_.setInterval(std::max(frameMs_, static_cast<int>(std::ceil(costMs * DrawingShare))));
}

void StepWindow::ResultsChanged() {
    frame_.stop();
    pendingStep_ = replay_.Step();
    const bool finished = knight::HasFinishedRun();
    setWindowTitle(finished ? Title + QStringLiteral(" — ") + replay_.StartSquare() : Title);
    if (!finished)
        ShowNothing(QStringLiteral("Результатов поиска нет. Введите начальное поле в главном "
                                   "окне и нажмите Enter."));
    else if (pendingStep_ == 0)
        ShowNothing(QStringLiteral("Повтор поиска ещё не показал ни одного шага."));
    else
        ShowStep(pendingStep_);
    ReserveWordsRoom(); // for the new run's number of steps
}

void StepWindow::ShowStep(std::int32_t step) {
    if (step < 1 || step > knight::State.StepCount) {
        ShowNothing(QString());
        return;
    }
    StepPicture picture;
    picture.step = knight::ExplainStep(step);
    const knight::PackedPath& path = knight::State.StepHistory.Packed(step);
    picture.length = path.Length();
    for (int m = 1; m <= picture.length; ++m)
        picture.path[m - 1] = path.At(m);
    picture.title = StepTitle(step, knight::State.StepCount);
    board_->SetPicture(picture);
    const QString words = StepWords(*picture.step, knight::State.StepCount);
    const QString banner = TourBanner(*picture.step, knight::State.SolutionCount);
    if (!banner.isEmpty()) {
        banner_->setText(banner);
        banner_->setAccessibleName(banner);
    }
    banner_->setVisible(!banner.isEmpty());
    words_->setText(words);
    code_->Show(knight::CodeAt(*picture.step));
    stack_->Show(knight::CallStackAt(*picture.step));
    // Words longer than their room (none are known) take more room; the rest then moves once.
    if (words_->width() > 0 &&
        words_->fontMetrics()
                .boundingRect(QRect(0, 0, words_->width(), 1 << 20), Qt::TextWordWrap, words)
                .height() > words_->height())
        ReserveWordsRoom();
    TellWords(false);
    shownStep_ = step;
    save_->setEnabled(true);
    saveAction_->setEnabled(true);
}

void StepWindow::ShowNothing(const QString& words) {
    board_->SetPicture({});
    banner_->hide();
    words_->setText(words);
    code_->ShowNothing();
    stack_->ShowNothing();
    TellWords(true);
    shownStep_ = 0;
    save_->setEnabled(false);
    saveAction_->setEnabled(false);
}

void StepWindow::TellWords(bool now) {
    for (Announcer* voice : voices_)
        if (voice != nullptr)
            now ? voice->TellNow() : voice->Changed();
}

void StepWindow::ShowReplayState() {
    const bool running = replay_.IsRunning();
    toggle_->setText(running ? QStringLiteral("Пауза") : QStringLiteral("Продолжить"));
    speed_->setText(QStringLiteral("Повтор: шаг поиска за %1 мс%2")
                        .arg(replay_.Interval())
                        .arg(running ? QString() : QStringLiteral(", пауза")));
}

void StepWindow::SaveAs() {
    if (shownStep_ == 0)
        return;
    const QString suggested = QDir::current().filePath(
        QStringLiteral("knight5%1step%2.png").arg(replay_.StartSquare()).arg(shownStep_));
    const QString fileName = chooseFile_(suggested);
    if (!fileName.isEmpty())
        SavePicture(fileName);
}

bool StepWindow::SavePicture(const QString& fileName) {
    const qreal scale = board_->Scale();
    // A picture on its own needs its legend, even where the screen shows it as a tooltip.
    std::optional<StepScene> withLegend;
    if (board_->Legend() == StepScene::LegendPlacement::Hidden)
        withLegend.emplace(board_->Picture(), StepScene::LegendPlacement::Below);
    const StepScene& scene = withLegend ? *withLegend : board_->Scene();
    QByteArray bytes;
    if (IsSvgFileName(fileName)) {
        bytes = scene.Svg(scale, board_->Picture().title);
    } else if (IsPdfFileName(fileName)) {
        const StepPicture& picture = board_->Picture();
        if (picture.step.has_value())
            bytes = HandoutPdf(picture, replay_.StartSquare(), knight::State.StepCount,
                               knight::CallStackAt(*picture.step));
    } else {
        // Twice as many pixels as the screen shows, sharp enough for a slide or a print; viewers
        // learn the size it was on screen from the stated resolution.
        const qreal ratio = 2 * board_->devicePixelRatioF();
        const QSize size = (scene.Size() * scale).toSize();
        QImage image(size * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        const int dotsPerMetre = static_cast<int>(std::lround(ratio * 96 / 0.0254));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        image.fill(Qt::white);
        QPainter painter(&image);
        scene.Paint(painter, scale);
        painter.end();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    const QString reason = WriteWholeFile(fileName, bytes);
    if (reason.isEmpty())
        return true;
    errorReport_(SaveFailureMessage(fileName, reason));
    return false;
}
