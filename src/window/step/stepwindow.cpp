#include "stepwindow.h"

#include "announcer.h"
#include "codepanel.h"
#include "engine/runstate.h"
#include "handout.h"
#include "lessonreplay.h"
#include "picturefile.h"
#include "replaycontrol.h"
#include "replaystops.h"
#include "run/callstack.h"
#include "run/searchcode.h"
#include "run/searchrun.h"
#include "run/stepexplain.h"
#include "settings.h"
#include "stackpanel.h"
#include "stepboard.h"
#include "stepwords.h"
#include "worksheet.h"

#include <QAction>
#include <QActionGroup>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

const QString Title = QStringLiteral("Шаг поиска");
const QString SaveText = QStringLiteral("Сохранить рисунок…");
const QString WorksheetText = QStringLiteral("Лист для ученика…");
// As long as any verdict of the quiz: the one on a free jump asked too early.
const QString LongVerdict =
    QStringLiteral("Неверно: прыжок 8 ведёт на свободное поле e5, но поиск перебирает прыжки по "
                   "порядку: раньше него прыжок 7.");

// The lesson boards, columns x rows: from a board whose whole search fits a lesson, through
// boards where it finds nothing, to one just short of 5x5.
constexpr knight::BoardShape LessonBoards[] = {{3, 4}, {4, 3}, {3, 5}, {5, 3},
                                               {4, 4}, {4, 5}, {5, 4}};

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

// Step `step` of `run` as the board draws it.
StepPicture PictureOf(const knight::RecordedRun& run, std::int32_t step) {
    StepPicture picture;
    picture.step = knight::ExplainStep(run, step);
    picture.board = run.Shape();
    const knight::PackedPath& path = run.Packed(step);
    picture.length = path.Length();
    for (int m = 1; m <= picture.length; ++m)
        picture.path[m - 1] = path.At(m);
    picture.title = StepTitle(step, run.StepCount());
    return picture;
}

} // namespace

StepWindow::StepWindow(QWidget* parent, ReplayControl& replay)
    : QWidget(parent, Qt::Window), main_(replay), lesson_(new LessonReplay(*this, replay)),
      shown_(&replay), board_(new StepBoard(this)), wordsBox_(new QWidget(this)),
      banner_(new QLabel(wordsBox_)), words_(new QLabel(wordsBox_)),
      codeTitle_(new QLabel(QStringLiteral("Код поиска"), this)), code_(new CodePanel(this)),
      stackTitle_(new QLabel(QStringLiteral("Стек вызовов"), this)), stack_(new StackPanel(this)),
      speed_(new QLabel(this)), toggle_(nullptr), save_(new QPushButton(SaveText, this)),
      saveAction_(new QAction(SaveText, this)), quizLine_(new QLabel(wordsBox_)),
      lessonButton_(new QPushButton(QStringLiteral("Урок"), this)), boards_(new QActionGroup(this)),
      quizModes_(new QActionGroup(this)), starts_(nullptr),
      worksheetAction_(new QAction(WorksheetText, this)), stops_(new ReplayStops(*this, replay)) {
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
    // In the quiz the question, then the verdict on its answer, stand over the words.
    quizLine_->setObjectName(QStringLiteral("StepQuiz"));
    quizLine_->setTextFormat(Qt::PlainText);
    quizLine_->setWordWrap(true);
    quizLine_->setAutoFillBackground(true);
    QPalette quizColours = quizLine_->palette();
    quizColours.setColor(QPalette::Window, QColor(227, 242, 253));
    quizColours.setColor(QPalette::WindowText, QColor(13, 71, 161));
    quizLine_->setPalette(quizColours);
    quizLine_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    quizLine_->setToolTip(QStringLiteral("Ответ — номер прыжка: клавиша 1–8 или щелчок по его "
                                         "квадратику на доске; Backspace — назад"));
    quizLine_->hide();
    auto* wordsLayout = new QVBoxLayout(wordsBox_);
    wordsLayout->setContentsMargins(0, 0, 0, 0);
    wordsLayout->addWidget(banner_);
    wordsLayout->addWidget(quizLine_);
    wordsLayout->addWidget(words_, 1);

    codeTitle_->setObjectName(QStringLiteral("StepCodeTitle"));
    stackTitle_->setObjectName(QStringLiteral("StepStackTitle"));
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
    auto* controls = controls_ = new QHBoxLayout;
    controls->addWidget(AddControl(Action::PreviousTour, QStringLiteral("StepPreviousTour"),
                                   QStringLiteral("◄ Решение"),
                                   QStringLiteral("Предыдущее решение")));
    controls->addWidget(AddControl(Action::StepBack, QStringLiteral("StepBack"),
                                   QStringLiteral("◄ Шаг"), QStringLiteral("Шаг поиска назад")));
    toggle_ = AddControl(Action::Toggle, QStringLiteral("StepToggle"), QStringLiteral("Пауза"),
                         QStringLiteral("Пауза или продолжение повтора"));
    controls->addWidget(toggle_);
    controls->addWidget(AddControl(Action::StepForward, QStringLiteral("StepForward"),
                                   QStringLiteral("Шаг ►"), QStringLiteral("Шаг поиска вперёд")));
    controls->addWidget(AddControl(Action::NextTour, QStringLiteral("StepNextTour"),
                                   QStringLiteral("Решение ►"),
                                   QStringLiteral("Следующее решение")));
    // Tab goes from the board along the buttons as they stand, then to saving and the stops,
    // then to the code and the stack, which a screen reader reads row by row.
    // The lesson's menu ends the row: beside the speed and saving it would make the side too
    // wide for the board's squares on a projector.
    controls->addWidget(lessonButton_);
    QWidget* previous = board_;
    for (int i = 0; i < controls->count() - 1; ++i) {
        QWidget* next = controls->itemAt(i)->widget();
        setTabOrder(previous, next);
        previous = next;
    }
    setTabOrder(previous, lessonButton_);
    setTabOrder(lessonButton_, save_);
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

    // The lesson's keys are looked at first and taken while a lesson is shown, so that the
    // main replay's never move it; the quiz's answers come before both.
    replay.ShareKeys(board_);
    lesson_->ShareKeys(board_);
    board_->installEventFilter(this);
    connect(board_, &StepBoard::jumpClicked, this, [this](int jump) {
        if (asking_)
            Answer(jump);
    });
    lessonButton_->setObjectName(QStringLiteral("StepLesson"));
    lessonButton_->setAccessibleName(QStringLiteral("Урок"));
    lessonButton_->setToolTip(QStringLiteral("Доска для урока, «Угадай шаг» и лист для ученика"));
    lessonButton_->setFocusPolicy(Qt::TabFocus);
    lessonButton_->setMenu(MakeLessonMenu());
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
    for (ReplayControl* source : {&main_, static_cast<ReplayControl*>(lesson_)}) {
        // The quiz looks at every step shown, as the stops do, not only at those drawn.
        connect(source, &ReplayControl::stepShown, this, [this, source](int step) {
            if (source != shown_)
                return;
            FollowStep(step);
            QuizSeesStep(step);
        });
        connect(source, &ReplayControl::resultsChanged, this, [this, source] {
            if (source == shown_)
                ResultsChanged();
        });
        connect(source, &ReplayControl::intervalChanged, this, [this, source] {
            if (source == shown_)
                ShowReplayState();
        });
        connect(source, &ReplayControl::runningChanged, this, [this, source](bool running) {
            if (source != shown_)
                return;
            ShowReplayState();
            if (running)
                return;
            if (isVisible())
                DrawPending(); // the step it stopped at, not the last one a frame drew
            TellWords(true);
        });
    }
    // A stop shows its step at once: the lesson talks about that very step.
    connect(stops_, &ReplayStops::stopped, this, [this](int step) {
        pendingStep_ = step;
        frame_.stop();
        DrawPending();
    });
    // Screen readers hear the words of the step drawn, a few times a second at most while the
    // replay runs, and at once when it pauses.
    const auto words = [this] { return OneLine(words_->text()); };
    voices_ = {new Announcer(this, words), new Announcer(board_, words),
               new Announcer(code_, [this] { return code_->Description(); }),
               new Announcer(stack_, [this] { return stack_->Description(); }),
               new Announcer(quizLine_, [this] { return QuizText(); })};
    ShowReplayState();

    chooseFile_ = [this](const QString& suggested) {
        const std::unique_ptr<QFileDialog> dialog(NewStepSaveDialog(this, suggested));
        return dialog->exec() == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString();
    };
    errorReport_ = [this](const QString& message) { ShowPlainError(this, windowTitle(), message); };

    zoom_ = NearestZoom(
        RememberedInt(ReadSetting(ZoomKey), ZoomSteps[0], *std::rbegin(ZoomSteps), 100));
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
    WriteSetting(ZoomKey, zoom_);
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
    if (watched == board_ && event->type() == QEvent::KeyPress && quizMode_ != quiz::Mode::Off) {
        // The answers: 1..8 (the keypad's too) and Backspace. While a question waits, no other
        // key of the replay's may move the run.
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && key->key() >= Qt::Key_1 && key->key() <= Qt::Key_8) {
            if (asking_)
                Answer(key->key() - Qt::Key_0);
            return true;
        }
        if (plain && key->key() == Qt::Key_Backspace) {
            if (asking_)
                Answer(quiz::Back);
            return true;
        }
        // The window's own keys (speed, zoom, full screen, saving) are shortcuts and never
        // come here; Tab still leaves the board.
        if (asking_ && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            return true;
    }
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
    SetPixelSize(quizLine_, sizes.panel, true);
    quizLine_->setMargin(std::max(2, sizes.panel / 4));
    SetPixelSize(code_, sizes.panel);
    SetPixelSize(stack_, sizes.panel);
    SetPixelSize(codeTitle_, sizes.controls, true);
    // Menus are windows of their own, which take no font from the window: set theirs.
    if (QMenu* lesson = lessonButton_->menu()) {
        SetPixelSize(lesson, sizes.controls);
        for (QMenu* menu : lesson->findChildren<QMenu*>())
            SetPixelSize(menu, sizes.controls);
    }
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
    const knight::RecordedRun* run = shown_->Run();
    const std::int32_t steps = std::max(run != nullptr ? run->StepCount() : 0, 1);
    const auto high = [width](const QWidget* label, const QString& text) {
        return label->fontMetrics()
            .boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text)
            .height();
    };
    const int spacing = wordsBox_->layout()->spacing();
    const int banner = banner_->sizeHint().height() + spacing;
    // The quiz's line holds the verdict on the last answer and the next question.
    int quiz = 0;
    if (quizMode_ != quiz::Mode::Off) {
        const int margins = 2 * quizLine_->margin() + quizLine_->contentsMargins().top() +
                            quizLine_->contentsMargins().bottom();
        const int line =
            std::max({high(quizLine_, LongVerdict + QLatin1Char(' ') + quiz::NextQuestion()),
                      high(quizLine_, quiz::Question()), high(quizLine_, quizLine_->text())}) +
            margins;
        quizLine_->setFixedHeight(line);
        quiz = line + spacing;
    }
    const bool next = quizMode_ == quiz::Mode::Off;
    wordsRoom_ =
        quiz + std::max({high(words_, StepWords(LongWordsSample(steps), steps, next)),
                         banner + high(words_, StepWords(TourSample(steps), steps, next)),
                         (banner_->isVisible() ? banner : 0) + high(words_, words_->text())});
    wordsBox_->setFixedHeight(wordsRoom_);
}

QPushButton* StepWindow::AddControl(ReplayControl::Action action, const QString& name,
                                    const QString& text, const QString& what) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setAccessibleName(what);
    // Both replays have the same keys for their actions.
    button->setToolTip(what + QStringLiteral(" (") +
                       main_.ActionOf(action)->shortcut().toString(QKeySequence::NativeText) +
                       QStringLiteral(")"));
    // Tab reaches the buttons; a click leaves the focus on the board, where the keys act.
    button->setFocusPolicy(Qt::TabFocus);
    connect(button, &QPushButton::clicked, this, [this, action] {
        if (!asking_)
            shown_->ActionOf(action)->trigger();
    });
    for (ReplayControl* source : {&main_, static_cast<ReplayControl*>(lesson_)})
        connect(source->ActionOf(action), &QAction::changed, this, &StepWindow::RefreshControls);
    buttons_.push_back({button, action});
    return button;
}

void StepWindow::RefreshControls() {
    // A question waiting holds the run where it is: nothing moves it but the answer.
    for (const auto& [button, action] : buttons_)
        button->setEnabled(!asking_ && shown_->ActionOf(action)->isEnabled());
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
    pendingStep_ = shown_->Step();
    const knight::RecordedRun* run = shown_->Run();
    const knight::BoardShape board = run != nullptr ? run->Shape() : knight::FullBoard;
    code_->SetBoard(board);
    if (run == nullptr)
        setWindowTitle(Title);
    else if (ShowsLesson())
        setWindowTitle(Title + QStringLiteral(" — урок, доска %1x%2, %3")
                                   .arg(board.cols)
                                   .arg(board.rows)
                                   .arg(shown_->StartSquare()));
    else
        setWindowTitle(Title + QStringLiteral(" — ") + shown_->StartSquare());
    // A new run, board or start square is a new quiz.
    asking_ = false;
    score_ = {};
    if (run == nullptr)
        ShowNothing(QStringLiteral("Результатов поиска нет. Введите начальное поле в главном "
                                   "окне и нажмите Enter."));
    else if (pendingStep_ == 0)
        ShowNothing(QStringLiteral("Повтор поиска ещё не показал ни одного шага."));
    else
        ShowStep(pendingStep_);
    ReserveWordsRoom(); // for the new run's number of steps
    RefreshControls();
    ShowReplayState();
    if (run != nullptr && pendingStep_ > 0)
        QuizSeesStep(pendingStep_);
}

void StepWindow::ShowStep(std::int32_t step) {
    const knight::RecordedRun* run = shown_->Run();
    if (run == nullptr || step < 1 || step > run->StepCount()) {
        ShowNothing(QString());
        return;
    }
    StepPicture picture = PictureOf(*run, step);
    const knight::StepExplanation e = *picture.step;
    // While the quiz asks what comes next, nothing on the screen may tell it.
    if (asking_)
        picture.step = quiz::Concealed(e);
    board_->SetPicture(picture);
    const QString words = StepWords(e, run->StepCount(), quizMode_ == quiz::Mode::Off);
    const QString banner = TourBanner(e, run->TourCount());
    if (!banner.isEmpty()) {
        banner_->setText(banner);
        banner_->setAccessibleName(banner);
    }
    banner_->setVisible(!banner.isEmpty());
    words_->setText(words);
    knight::CodeStep line = knight::CodeAt(e);
    knight::CallStack stack = knight::CallStackAt(*run, e);
    if (asking_) {
        line.jump = -1;
        if (stack.highlighted >= 0)
            stack.frames[static_cast<std::size_t>(stack.highlighted)].jump = -1;
    }
    code_->Show(line);
    stack_->Show(stack);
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
    const bool running = shown_->IsRunning();
    toggle_->setText(running ? QStringLiteral("Пауза") : QStringLiteral("Продолжить"));
    const QString pace = QStringLiteral("шаг поиска за %1 мс%2")
                             .arg(shown_->Interval())
                             .arg(running ? QString() : QStringLiteral(", пауза"));
    speed_->setText(quizMode_ != quiz::Mode::Off
                        ? score_.Text() + QStringLiteral(" · %1 мс").arg(shown_->Interval())
                        : (ShowsLesson() ? QStringLiteral("Урок: ") : QStringLiteral("Повтор: ")) +
                              pace);
}

void StepWindow::SaveAs() {
    if (shownStep_ == 0)
        return;
    const QString suggested = QDir::current().filePath(QStringLiteral("knight5%1%2step%3.png")
                                                           .arg(LessonTag(), shown_->StartSquare())
                                                           .arg(shownStep_));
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
        if (const knight::RecordedRun* run = shown_->Run(); run != nullptr && picture.step)
            bytes = HandoutPdf(picture, shown_->StartSquare(), run->StepCount(),
                               knight::CallStackAt(*run, *picture.step));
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

// --- What the window shows ---

bool StepWindow::ShowsLesson() const {
    return shown_ == lesson_;
}

void StepWindow::ShowMainRun() {
    boards_->actions().first()->setChecked(true);
    Switch(main_);
}

void StepWindow::ShowLesson(knight::BoardShape board, knight::Square start) {
    if (!board.Contains(start))
        start = {1, 1};
    lessonStart_ = start;
    for (QAction* choice : boards_->actions())
        if (choice->data().toSize() == QSize(board.cols, board.rows))
            choice->setChecked(true);
    lesson_->Load(board, start);
    UpdateStartSquares();
    Switch(*lesson_);
    // A lesson opens at its first step, drawn at once, ready to be stepped through or asked
    // about.
    lesson_->JumpTo(1);
    frame_.stop();
    DrawPending();
}

void StepWindow::Switch(ReplayControl& replay) {
    // The main replay goes on as it was, unseen here; a lesson left pauses.
    shown_ = &replay;
    lesson_->SetActive(shown_ == lesson_);
    stops_->Follow(replay);
    starts_->setEnabled(ShowsLesson());
    ResultsChanged();
}

QString StepWindow::LessonTag() const {
    if (!ShowsLesson())
        return {};
    const knight::BoardShape board = lesson_->Board();
    return QStringLiteral("lesson%1x%2").arg(board.cols).arg(board.rows);
}

QMenu* StepWindow::MakeLessonMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("StepLessonMenu"));
    QMenu* boards = menu->addMenu(QStringLiteral("Доска"));
    boards->setObjectName(QStringLiteral("StepBoardMenu"));
    boards_->setExclusive(true);
    auto* mainRun = boards->addAction(QStringLiteral("Последний поиск главного окна, 5x5"));
    mainRun->setCheckable(true);
    mainRun->setChecked(true);
    mainRun->setData(QSize(knight::BoardSize, knight::BoardSize));
    boards_->addAction(mainRun);
    connect(mainRun, &QAction::triggered, this, &StepWindow::ShowMainRun);
    boards->addSeparator();
    for (const knight::BoardShape board : LessonBoards) {
        auto* choice =
            boards->addAction(QStringLiteral("Урок: доска %1x%2").arg(board.cols).arg(board.rows));
        choice->setCheckable(true);
        choice->setData(QSize(board.cols, board.rows));
        boards_->addAction(choice);
        connect(choice, &QAction::triggered, this,
                [this, board] { ShowLesson(board, lessonStart_); });
    }
    starts_ = menu->addMenu(QStringLiteral("Начальное поле урока"));
    starts_->setObjectName(QStringLiteral("StepStartMenu"));
    starts_->setEnabled(false);

    menu->addSeparator();
    quizModes_->setExclusive(true);
    const std::pair<quiz::Mode, QString> modes[] = {
        {quiz::Mode::Off, QStringLiteral("Без вопросов")},
        {quiz::Mode::EveryStep, QStringLiteral("Угадай шаг: каждый шаг")},
        {quiz::Mode::Retreats, QStringLiteral("Угадай шаг: только после возвратов")},
    };
    for (const auto& [mode, text] : modes) {
        auto* choice = menu->addAction(text);
        choice->setCheckable(true);
        choice->setChecked(mode == quiz::Mode::Off);
        choice->setData(static_cast<int>(mode));
        quizModes_->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, mode = mode] { SetQuizMode(mode); });
    }
    menu->addSeparator();
    menu->addAction(worksheetAction_);
    connect(worksheetAction_, &QAction::triggered, this, &StepWindow::SaveWorksheetAs);
    return menu;
}

void StepWindow::UpdateStartSquares() {
    // The old choices may be the very one being triggered: they leave the menu now and are
    // deleted once its signal is over.
    if (startChoices_ != nullptr) {
        for (QAction* old : startChoices_->actions())
            starts_->removeAction(old);
        startChoices_->deleteLater();
    }
    startChoices_ = new QActionGroup(starts_);
    const knight::BoardShape board = lesson_->Board();
    for (int row = board.rows; row >= 1; --row)
        for (int col = 1; col <= board.cols; ++col) {
            const knight::Square square{static_cast<std::uint8_t>(col),
                                        static_cast<std::uint8_t>(row)};
            auto* choice = new QAction(SquareName(square), startChoices_);
            choice->setCheckable(true);
            choice->setChecked(square == lessonStart_);
            starts_->addAction(choice);
            connect(choice, &QAction::triggered, this,
                    [this, square] { ShowLesson(lesson_->Board(), square); });
        }
}

// --- «Угадай шаг» ---

void StepWindow::SetQuizMode(quiz::Mode mode) {
    for (QAction* choice : quizModes_->actions())
        if (choice->data().toInt() == static_cast<int>(mode))
            choice->setChecked(true);
    if (mode == quizMode_)
        return;
    quizMode_ = mode;
    asking_ = false;
    quizLine_->clear();
    quizLine_->setVisible(mode != quiz::Mode::Off);
    ReserveWordsRoom();
    if (shown_->Step() > 0)
        QuizSeesStep(shown_->Step());
    RefreshControls();
    ShowReplayState();
}

void StepWindow::QuizSeesStep(int step) {
    const knight::RecordedRun* run = shown_->Run();
    const bool wasAsking = asking_;
    asking_ = false;
    if (quizMode_ == quiz::Mode::Off || run == nullptr || step < 1 || step > run->StepCount()) {
        if (wasAsking)
            RefreshControls();
        return;
    }
    if (quiz::AsksAt(quizMode_, *run, step)) {
        // The question waits with the run held still: paused, and the stops with it. Pausing
        // draws the step, so the question is up first, and the step is drawn once more in any
        // case, with what comes next concealed.
        asking_ = true;
        shown_->SetRunning(false);
        pendingStep_ = step;
        frame_.stop();
        ShowStep(step);
        quizLine_->setText(verdict_.isEmpty() ? quiz::Question()
                                              : verdict_ + QLatin1Char(' ') + quiz::NextQuestion());
        quizLine_->setAccessibleName(quizLine_->text());
        verdict_.clear();
    } else if (quizMode_ == quiz::Mode::Retreats && !shown_->IsRunning() &&
               step < run->StepCount()) {
        // Only the steps after a retreat are asked: the run goes on by itself to the next one.
        shown_->SetRunning(true);
    }
    RefreshControls();
}

void StepWindow::Answer(int answer) {
    const knight::RecordedRun* run = shown_->Run();
    if (!asking_ || run == nullptr)
        return;
    const std::int32_t step = shown_->Step();
    const quiz::Verdict verdict = quiz::Judge(knight::ExplainStep(*run, step), answer);
    score_.Count(verdict.right);
    asking_ = false;
    verdict_ = verdict.words;
    quizLine_->setText(verdict.words);
    quizLine_->setAccessibleName(verdict.words);
    ShowReplayState();
    // The step the search really takes, whatever the answer: a wrong one never moves it.
    shown_->JumpTo(step + 1);
}

QString StepWindow::QuizText() const {
    return quizMode_ == quiz::Mode::Off ? QString() : quizLine_->text();
}

// --- The worksheet ---

std::int32_t StepWindow::WorksheetStep() const {
    const knight::RecordedRun* run = shown_->Run();
    if (run == nullptr)
        return 0;
    for (std::int32_t s = std::min(shownStep_, run->StepCount()); s >= 1; --s)
        if (!run->IsRetreat(s))
            return s;
    return 0;
}

void StepWindow::SaveWorksheetAs() {
    const std::int32_t step = WorksheetStep();
    if (step == 0)
        return;
    const QString suggested = QDir::current().filePath(
        QStringLiteral("knight5%1%2sheet%3.pdf").arg(LessonTag(), shown_->StartSquare()).arg(step));
    QString fileName = chooseFile_(suggested);
    if (fileName.isEmpty())
        return;
    // A worksheet is a PDF whatever type the dialog was left at.
    if (!IsPdfFileName(fileName))
        fileName += QStringLiteral(".pdf");
    SaveWorksheet(fileName);
}

bool StepWindow::SaveWorksheet(const QString& fileName) {
    const knight::RecordedRun* run = shown_->Run();
    const std::int32_t step = WorksheetStep();
    if (run == nullptr || step == 0)
        return false;
    const StepPicture picture = PictureOf(*run, step);
    const knight::BoardShape board = run->Shape();
    const QString title = QStringLiteral("Доска %1x%2, начальное поле %3, шаг поиска %4")
                              .arg(board.cols)
                              .arg(board.rows)
                              .arg(shown_->StartSquare())
                              .arg(step);
    const QString reason = WriteWholeFile(fileName, WorksheetPdf(picture, title));
    if (reason.isEmpty())
        return true;
    errorReport_(SaveFailureMessage(fileName, reason, Saved::Worksheet));
    return false;
}
