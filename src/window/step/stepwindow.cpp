#include "stepwindow.h"

#include "announcer.h"
#include "codepanel.h"
#include "comparedialog.h"
#include "fonts.h"
#include "framepacer.h"
#include "legendpanel.h"
#include "lessonmenu.h"
#include "lessonreplay.h"
#include "panelsection.h"
#include "quizkeys.h"
#include "replaystops.h"
#include "settings.h"
#include "shownreplay.h"
#include "speaker.h"
#include "stackpanel.h"
#include "stepboard.h"
#include "stepcontrols.h"
#include "stepfiles.h"
#include "steplayout.h"
#include "stepquiz.h"
#include "wordspanel.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace {

const QString Title = QStringLiteral("Шаг поиска");
const QString ZoomKey = QStringLiteral("StepWindow/Zoom");
const QString CodeLanguageKey = QStringLiteral("StepWindow/CodeLanguage");

} // namespace

StepWindow::StepWindow(QWidget* parent, ReplayControl& replay)
    : QWidget(parent, Qt::Window), main_(replay), lesson_(new LessonReplay(*this, replay)),
      shown_(new ShownReplay(this, replay)), stops_(new ReplayStops(*this, *shown_)),
      lessonMenu_(new LessonMenu(this)), board_(new StepBoard(this)), words_(new WordsPanel(this)),
      code_(new CodePanel(this)), stack_(new StackPanel(this)),
      codeSection_(
          new PanelSection(this, "StepCodeTitle", QStringLiteral("Код поиска"), code_, *code_)),
      stackSection_(new PanelSection(this, "StepStackTitle", QStringLiteral("Стек вызовов"), stack_,
                                     *stack_)),
      legend_(new LegendPanel(this)),
      controls_(new StepControls(this, replay, *stops_, lessonMenu_)),
      panels_{board_, words_, codeSection_, stackSection_, legend_, controls_},
      saveAction_(new QAction(StepControls::SaveText(), this)),
      files_(new StepFiles(*this, *board_, view_, *shown_, [this] { return LessonTag(); })),
      pacer_(new FramePacer(*this, [this](std::int32_t step, bool paced) {
          // Where a panel lies over the board, painting it paints the board too: the whole
          // window is then painted at once, as one paint.
          if (!paced || board_->Overlapped()) {
              ShowStep(step);
              // Painting the board now paints whatever else of the window the step changed as
              // well: the words and the rows of the panels that changed.
              board_->repaint();
              return;
          }
          // A frame of a running replay: the board's picture is drawn on its own thread and
          // shows once finished; the rest of what the step changed is painted now, so that
          // its cost is the pacer's to measure.
          board_->SetDrawingAside(true);
          ShowStep(step);
          board_->SetDrawingAside(false);
          QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
      })) {
    setObjectName(QStringLiteral("StepWindow"));
    setWindowTitle(Title);
    setFont(fonts::Sans()); // the code panel keeps its monospace

    panelsBox_ = new QBoxLayout(QBoxLayout::TopToBottom);
    panelsBox_->addWidget(codeSection_);
    panelsBox_->addWidget(stackSection_, 1);
    auto* side = side_ = new QVBoxLayout;
    side->addWidget(words_);
    side->addLayout(panelsBox_, 1);
    side->addWidget(legend_);
    side->addWidget(controls_);
    body_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    body_->addWidget(board_, 1);
    body_->addLayout(side, 1);
    // The window's size sets the texts' sizes, never the other way round.
    body_->setSizeConstraint(QLayout::SetNoConstraint);

    // Tab goes from the board along the controls as they stand, then to the code and the stack,
    // which a screen reader reads row by row.
    QWidget* previous = board_;
    for (QWidget* next : controls_->TabChain()) {
        setTabOrder(previous, next);
        previous = next;
    }
    setTabOrder(previous, code_);
    setTabOrder(code_, stack_);

    // The lesson's keys are looked at first and taken while a lesson is shown, so that the
    // main replay's never move it; the quiz's answers come before both.
    replay.ShareKeys(board_);
    lesson_->ShareKeys(board_);
    quiz_ = new StepQuiz(this, *shown_, *words_, *board_);
    connect(board_, &StepBoard::jumpClicked, this, [this](int jump) {
        // A mark answers with the number it shows: the jump's place in the order tried.
        if (IsAsking() && board_->Picture().step)
            Answer(knight::OnwardFrom(*board_->Picture().step).plan.Place(jump));
    });
    connect(quiz_, &StepQuiz::asking, this, [this](int step) {
        pacer_->Forget(step);
        ShowStep(step);
    });
    connect(quiz_, &StepQuiz::changed, this, [this] {
        RefreshControls();
        ShowReplayState();
    });
    // The answers wherever the focus is in the window, while a question waits.
    auto* quizKeys = new QuizKeys(
        this, [this] { return IsAsking(); }, [this](int answer) { Answer(answer); });
    connect(quiz_, &StepQuiz::changed, quizKeys, &QuizKeys::Refresh);
    connect(quiz_, &StepQuiz::asking, quizKeys, &QuizKeys::Refresh);
    connect(controls_, &StepControls::actionClicked, this, [this](ReplayControl::Action action) {
        if (!IsAsking())
            shown_->ActionOf(action)->trigger();
    });
    connect(controls_, &StepControls::saveClicked, files_, &StepFiles::SaveAs);
    connect(lessonMenu_, &LessonMenu::mainRunChosen, this, &StepWindow::ShowMainRun);
    connect(lessonMenu_, &LessonMenu::lessonChosen, this, &StepWindow::ShowLesson);
    connect(lessonMenu_, &LessonMenu::quizModeChosen, this, &StepWindow::SetQuizMode);
    connect(lessonMenu_, &LessonMenu::worksheetAsked, files_, &StepFiles::SaveWorksheetAs);
    connect(lessonMenu_, &LessonMenu::compareAsked, this, &StepWindow::Compare);
    connect(lessonMenu_, &LessonMenu::strategyChosen, this, &StepWindow::SetStrategy);
    connect(lessonMenu_, &LessonMenu::languageChosen, this,
            [this](const knight::SearchCodeLanguage* language) {
                if (language == language_)
                    return;
                language_ = language;
                WriteSetting(CodeLanguageKey,
                             QString::fromUtf8(language->key.data(), language->key.size()));
                ShowCode(ShowsLesson());
            });
    // The pages print the code as the panel shows it, a strategy's program too.
    files_->SetCodeLanguage(
        [this]() -> const knight::SearchCodeLanguage& { return code_->Language(); });
    BuildKeys();
    FollowReplays();

    voice_ = new Announcer(
        this, [this] { return words_->Words().replace(QLatin1Char('\n'), QLatin1Char(' ')); });
    speech_ = new PacedSpeech(this, [this] { return board_->hasFocus(); });
    ShowReplayState();

    // A remembered zoom out of range or not a number at all is no zoom.
    zoom_ = NearestZoom(
        RememberedInt(ReadSetting(ZoomKey), ZoomSteps[0], *std::rbegin(ZoomSteps), 100));
    // A language no longer offered, or not a name at all, is the default one.
    language_ =
        &knight::SearchCodeLanguageOf(ReadSetting(CodeLanguageKey).toString().toStdString());
    code_->SetLanguage(*language_);
    lessonMenu_->ShowLanguage(*language_);
    // Wide, and with its title bar and a panel of the desktop inside the screen.
    const QRect screen = this->screen()->availableGeometry();
    resize(std::min(1100, screen.width() * 3 / 4), std::min(760, screen.height() - 60));
    Arrange();
}

StepWindow::~StepWindow() = default;

void StepWindow::BuildKeys() {
    saveAction_->setShortcut(QKeySequence::Save);
    saveAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(saveAction_);
    connect(saveAction_, &QAction::triggered, files_, &StepFiles::SaveAs);
    // Ctrl+Plus also as the keys give it without Shift, and on the keypad.
    QAction* larger = AddKey({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                             QStringLiteral("Крупнее"));
    connect(larger, &QAction::triggered, this, [this] { SetZoom(ZoomIn(zoom_)); });
    QAction* smaller = AddKey({QKeySequence::ZoomOut}, QStringLiteral("Мельче"));
    connect(smaller, &QAction::triggered, this, [this] { SetZoom(ZoomOut(zoom_)); });
    QAction* usual = AddKey({QKeySequence(Qt::CTRL | Qt::Key_0)}, QStringLiteral("Обычный размер"));
    connect(usual, &QAction::triggered, this, [this] { SetZoom(100); });
    QList<QKeySequence> fullScreen{QKeySequence(Qt::Key_F11)};
    if (QKeySequence(QKeySequence::FullScreen) != fullScreen[0])
        fullScreen << QKeySequence::FullScreen;
    QAction* whole = AddKey(fullScreen, QStringLiteral("Во весь экран"));
    connect(whole, &QAction::triggered, this, &StepWindow::ToggleFullScreen);
    lessonMenu_->ListViewActions({larger, smaller, usual, whole});
    connect(AddKey({QKeySequence(Qt::Key_Escape)}, QStringLiteral("Выйти")), &QAction::triggered,
            this, &StepWindow::EscapePressed);
}

void StepWindow::FollowReplays() {
    // The quiz looks at every step shown, as the stops do, not only at those drawn.
    connect(shown_, &ReplayControl::stepShown, this, [this](int step) {
        pacer_->Follow(step);
        quiz_->SeeStep(step);
    });
    connect(shown_, &ReplayControl::resultsChanged, this, &StepWindow::ResultsChanged);
    connect(shown_, &ReplayControl::intervalChanged, this, [this] {
        zoomNote_.clear(); // the speed is what the user wants to read now
        ShowReplayState();
    });
    connect(shown_, &ReplayControl::runningChanged, this, [this](bool running) {
        zoomNote_.clear();
        ShowReplayState();
        if (running)
            return;
        if (isVisible())
            pacer_->DrawNow(); // the step it stopped at, not the last one a frame drew
        TellWords(true);
    });
    connect(shown_, &ShownReplay::actionsChanged, this, &StepWindow::RefreshControls);
    // A stop shows its step at once: the lesson talks about that very step.
    connect(stops_, &ReplayStops::stopped, this, [this](int step) { pacer_->DrawNow(step); });
}

QAction* StepWindow::AddKey(const QList<QKeySequence>& keys, const QString& what) {
    auto* action = new QAction(what, this);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    return action;
}

// --- Showing a step ---

Telling StepWindow::HowToTell() const {
    if (IsAsking())
        return Telling::Concealed;
    return QuizMode() == knight::quiz::Mode::Off ? Telling::WithNext : Telling::WithoutNext;
}

void StepWindow::ShowStep(std::int32_t step) {
    const knight::RecordedRun* run = shown_->Run();
    if (run == nullptr || step < 1 || step > run->StepCount()) {
        ShowNothing(QString());
        return;
    }
    ShowView(ViewOfStep(*run, step, HowToTell()));
    TellWords(false);
}

void StepWindow::ShowNothing(const QString& words) {
    const knight::RecordedRun* run = shown_->Run();
    ShowView(ViewOfNothing(words, run != nullptr ? run->Shape() : knight::FullBoard,
                           run != nullptr ? run->StepCount() : 0));
    TellWords(true);
}

void StepWindow::ShowView(StepView view) {
    view_ = std::move(view);
    for (StepPanel* panel : panels_)
        panel->Show(view_);
    pacer_->SetDrawn(view_.Step());
    saveAction_->setEnabled(view_.HasStep());
}

void StepWindow::TellWords(bool now) {
    now ? voice_->TellNow() : voice_->Changed();
    // Aloud: the step the user's key moved to, in this window; the replay's own steps only
    // while the board has the focus, now and then.
    const bool byKey = Speaker::ByKey() && isActiveWindow();
    if (byKey || board_->hasFocus())
        speech_->Changed(words_->Words().replace(QLatin1Char('\n'), QLatin1Char(' ')), byKey);
    for (StepPanel* panel : panels_)
        panel->Tell(now);
}

void StepWindow::ResultsChanged() {
    pacer_->Forget(shown_->Step());
    const std::int32_t step = shown_->Step();
    const knight::RecordedRun* run = shown_->Run();
    const knight::BoardShape board = run != nullptr ? run->Shape() : knight::FullBoard;
    if (run == nullptr)
        setWindowTitle(Title);
    else if (ShowsLesson())
        setWindowTitle(Title + QStringLiteral(" — урок, доска %1x%2, %3")
                                   .arg(board.cols)
                                   .arg(board.rows)
                                   .arg(shown_->StartSquare()));
    else
        setWindowTitle(Title + QStringLiteral(" — ") + shown_->StartSquare());
    // A new run, board or start square is a new quiz, and a verdict on the last one no longer
    // applies.
    quiz_->NewRun();
    if (run == nullptr)
        ShowNothing(QStringLiteral("Результатов поиска нет. Введите начальное поле в главном "
                                   "окне и нажмите Enter."));
    else if (step == 0)
        ShowNothing(QStringLiteral("Повтор поиска ещё не показал ни одного шага."));
    else
        ShowStep(step);
    words_->ReserveRoom(run != nullptr ? run->StepCount() : 0); // for the new run's steps
    Arrange();
    RefreshControls();
    ShowReplayState();
    if (run != nullptr && step > 0)
        quiz_->SeeStep(step);
}

void StepWindow::ShowReplayState() {
    const bool running = shown_->IsRunning();
    const QString pace = QStringLiteral("шаг поиска за %1 мс%2")
                             .arg(shown_->Interval())
                             .arg(running ? QString() : QStringLiteral(", пауза"));
    controls_->ShowState(
        running,
        !zoomNote_.isEmpty()
            ? zoomNote_
            : (ShowsLesson() ? QStringLiteral("Урок: ") : QStringLiteral("Повтор: ")) + pace);
}

void StepWindow::RefreshControls() {
    // A question waiting holds the run where it is: nothing moves it but the answer.
    controls_->Refresh(*shown_, IsAsking());
}

QString StepWindow::Words() const {
    return words_->Words();
}

QString StepWindow::Banner() const {
    return words_->Banner();
}

void StepWindow::Open() {
    show();
    ResultsChanged(); // the replay's step as it stands now
    raise();
    activateWindow();
    board_->setFocus();
}

// --- Size, zoom and full screen ---

void StepWindow::SetZoom(int percent) {
    if (percent == zoom_)
        return;
    const bool larger = percent > zoom_;
    zoom_ = percent;
    WriteSetting(ZoomKey, zoom_);
    Arrange();
    // Larger than fits: the zoom stays where the panels still fit, and says so for a while.
    if (larger && shownZoom_ < zoom_) {
        zoomNote_ = QStringLiteral("Крупнее не помещается: масштаб %1%").arg(shownZoom_);
        QTimer::singleShot(4000, this, [this] {
            zoomNote_.clear();
            ShowReplayState();
        });
        ShowReplayState();
    }
}

void StepWindow::ToggleFullScreen() {
    if (isFullScreen()) {
        if (wasMaximized_) {
            showMaximized();
        } else {
            showNormal();
            // Back where it stood and as large as it was, title bar and all.
            if (normalGeometry_.isValid())
                setGeometry(normalGeometry_);
        }
    } else {
        wasMaximized_ = isMaximized();
        normalGeometry_ = wasMaximized_ ? QRect() : geometry();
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

void StepWindow::ApplySizes(const TextSizes& sizes) {
    SetTextSize(*this, sizes.controls);
    for (StepPanel* panel : panels_)
        panel->SetSizes(sizes);
    // The panels' own layouts take the new sizes now, not at the next event: the measures
    // that follow need them.
    for (QWidget* container :
         {static_cast<QWidget*>(words_), static_cast<QWidget*>(codeSection_),
          static_cast<QWidget*>(stackSection_), static_cast<QWidget*>(controls_)})
        container->layout()->activate();
    const int gap = std::max(4, sizes.controls / 3);
    body_->setContentsMargins(gap, gap, gap, gap);
    body_->setSpacing(gap);
}

StepWindow::Fit StepWindow::Measure(bool wide) {
    // What each panel needs at the width it would get, added up as the side's layout adds them.
    // The panels' own layouts settle only at the next event, so their sizes are asked of the
    // widgets inside them, which know theirs at once.
    const int gap = body_->spacing();
    const int spacing = side_->spacing();
    const QSize code = code_->ShownSize();
    // A few levels of the stack in any window, and a full screen shows five.
    const int stack = stack_->HeightFor(height() >= 700 ? 5 : 3);
    const int codeHeight = codeSection_->TitleHeight() + code.height();
    const int stackHeight = stackSection_->TitleHeight() + stack;
    controls_->layout()->invalidate(); // the texts' sizes have just changed
    const QSize controls = controls_->layout()->sizeHint();
    const auto sideHeight = [&](int across, int panels) {
        return words_->RoomFor(across) + spacing + panels + spacing +
               legend_->heightForWidth(across) + spacing + controls.height();
    };
    Fit fit;
    if (wide) {
        const int high = height() - 2 * gap;
        const int least = std::max({code.width(), controls.width(),
                                    legend_->minimumSizeHint().width(), stack_->WidestRow()});
        const QSizeF scene = StepScene::SizeFor(StepScene::LegendPlacement::Hidden);
        fit.board = std::max(0, std::min(width() - 3 * gap - least,
                                         static_cast<int>(high * scene.width() / scene.height())));
        fit.side = width() - 3 * gap - fit.board;
        // The board stays the largest part of the window.
        fit.fits = sideHeight(fit.side, codeHeight + spacing + stackHeight) <= high &&
                   fit.board * 5 >= width() * 2;
    } else {
        fit.side = width() - 2 * gap;
        const bool across = code.width() + spacing + stack_->WidestRow() <= fit.side &&
                            controls.width() <= fit.side &&
                            legend_->minimumSizeHint().width() <= fit.side;
        const int board =
            height() - 3 * gap - sideHeight(fit.side, std::max(codeHeight, stackHeight));
        // The board never shrinks below its least size: a long program must make room for it.
        fit.fits = across && board * 5 >= height() * 2 && board >= board_->minimumHeight();
    }
    fit.stack = stack;
    return fit;
}

void StepWindow::Arrange() {
    const bool wide = IsWideSize(size());
    wide_ = wide;
    body_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    body_->setStretch(1, wide ? 1 : 0); // a tall window gives the board what the side leaves
    panelsBox_->setDirection(wide ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The legend has a panel of its own, in the panels' text size; the picture leaves it out
    // and gives the squares its room. A saved picture has it all the same.
    board_->SetLegendPlacement(StepScene::LegendPlacement::Hidden);
    code_->setMinimumWidth(0);
    code_->setMaximumWidth(QWIDGETSIZE_MAX);
    board_->setMinimumWidth(0);
    board_->setMaximumWidth(QWIDGETSIZE_MAX);

    // The zoom asked for where everything fits at it; where it does not, the largest texts that
    // do, so that no panel ever runs over another or is cut.
    const TextSizes base = SizesFor(size(), wide, 100);
    const auto tryFactor = [this, &base, wide](double factor) {
        const auto px = [factor](int size) {
            return std::max(6, static_cast<int>(std::lround(size * factor)));
        };
        ApplySizes({px(base.sentence), px(base.banner), px(base.panel), px(base.controls)});
        return Measure(wide);
    };
    // The largest texts up to the zoom that fit, found by halving the range: a larger zoom
    // never shows smaller text than a smaller one.
    double factor = zoom_ / 100.0;
    Fit fit = tryFactor(factor);
    if (!fit.fits) {
        double low = 0.25;
        double high = factor;
        for (int i = 0; i < 9; ++i) {
            const double middle = (low + high) / 2;
            (tryFactor(middle).fits ? low : high) = middle;
        }
        factor = low;
        fit = tryFactor(factor);
    }
    shownZoom_ = std::min(zoom_, static_cast<int>(std::lround(factor * 100)));

    const QSize code = code_->ShownSize();
    code_->setFixedHeight(code.height());
    stack_->setMinimumHeight(fit.stack);
    words_->setFixedHeight(words_->RoomFor(fit.side));
    legend_->setFixedHeight(legend_->heightForWidth(fit.side));
    controls_->setFixedHeight(controls_->layout()->sizeHint().height());
    if (wide) {
        board_->setFixedWidth(fit.board);
        for (PanelSection* section : {codeSection_, stackSection_}) {
            section->setMinimumHeight(0);
            section->setMaximumHeight(QWIDGETSIZE_MAX);
        }
    } else {
        code_->setFixedWidth(code.width());
        // Under the board the code and the stack stand side by side as high as the code: the
        // board takes all the rest, never less than the measure gave it.
        const int row = std::max(codeSection_->TitleHeight() + code.height(),
                                 stackSection_->TitleHeight() + fit.stack);
        codeSection_->setFixedHeight(row);
        stackSection_->setFixedHeight(row);
    }
    // Placed now, so that nothing is drawn, or read by a test, in a layout half way there.
    for (QWidget* container : {static_cast<QWidget*>(words_), static_cast<QWidget*>(codeSection_),
                               static_cast<QWidget*>(stackSection_)})
        container->layout()->activate();
    body_->activate();
}

// --- What the window shows ---

ReplayControl& StepWindow::Shown() const {
    return *shown_;
}

bool StepWindow::ShowsLesson() const {
    return &shown_->Target() == lesson_;
}

void StepWindow::ShowMainRun() {
    lessonMenu_->ShowMainRun();
    Switch(main_);
}

void StepWindow::ShowLesson(knight::BoardShape board, knight::Square start) {
    if (!board.Contains(start))
        start = {1, 1};
    lessonMenu_->ShowLesson(board, start);
    lesson_->Load(board, start, strategy_);
    Switch(*lesson_);
    // A lesson opens at its first step, drawn at once, ready to be stepped through or asked
    // about.
    lesson_->JumpTo(1);
    pacer_->DrawNow(lesson_->Step());
}

void StepWindow::SetStrategy(const knight::Strategy& strategy) {
    strategy_ = strategy;
    lessonMenu_->ShowStrategy(strategy);
    const knight::RecordedRun* run = shown_->Run();
    const knight::Square start =
        run != nullptr && run->StepCount() > 0 ? run->At(1, 1) : knight::Square{1, 1};
    if (ShowsLesson())
        ShowLesson(lesson_->Board(), start);
    else if (strategy.kind != knight::StrategyKind::FixedOrder)
        ShowLesson(knight::FullBoard, start); // the main run's board and start, as a lesson
}

void StepWindow::ShowCode(bool lesson) {
    // A lesson with a strategy reads as the language's program with the strategies.
    const knight::CodeStrategy strategy =
        lesson ? knight::CodeStrategyOf(lesson_->StrategyOf()) : knight::CodeStrategy{};
    auto program = std::make_unique<knight::StrategyProgram>(*language_, strategy);
    if (&program->Language() == &code_->Language())
        return;
    code_->SetLanguage(program->Language());
    program_ = std::move(program); // the program shown before goes once the panel has let go
    Arrange();                     // the code's width and height are the program's
}

void StepWindow::Switch(ReplayControl& replay) {
    ShowCode(&replay == lesson_);
    // The main replay goes on as it was, unseen here; a lesson left pauses.
    lesson_->SetActive(&replay == lesson_);
    shown_->Show(replay); // a change of results: the window shows the new run
}

// --- «Угадай шаг» ---

void StepWindow::SetQuizMode(knight::quiz::Mode mode) {
    lessonMenu_->ShowQuizMode(mode);
    if (!quiz_->SetMode(mode))
        return;
    // To the board, where the answers are clicked and where a screen reader says the step; once
    // the menu the mode was chosen in has closed and given the focus back to its button.
    if (mode != knight::quiz::Mode::Off)
        QMetaObject::invokeMethod(
            board_, [this] { board_->setFocus(); }, Qt::QueuedConnection);
    Arrange(); // the quiz's lines take room from the panels, or give it back
    if (view_.HasStep() && !IsAsking())
        ShowStep(view_.Step()); // with or without what comes next, as the mode tells it
}

void StepWindow::Answer(int answer) {
    quiz_->Answer(answer);
}

QString StepWindow::QuizText() const {
    return words_->QuizText();
}

// --- Saving ---

QString StepWindow::LessonTag() const {
    if (!ShowsLesson())
        return {};
    const knight::BoardShape board = lesson_->Board();
    // A strategy's pictures are named apart from the fixed order's of the same step.
    const QString rule = QString::fromStdString(knight::StrategyTag(lesson_->StrategyOf()));
    return QStringLiteral("lesson%1x%2%3").arg(board.cols).arg(board.rows).arg(rule);
}

void StepWindow::SetFileChooser(FileChooser chooser) {
    files_->SetFileChooser(std::move(chooser));
}

void StepWindow::SetErrorReport(ErrorReport report) {
    files_->SetErrorReport(std::move(report));
}

bool StepWindow::SavePicture(const QString& fileName) {
    return files_->SavePicture(fileName);
}

bool StepWindow::SaveWorksheet(const QString& fileName) {
    return files_->SaveWorksheet(fileName);
}

void StepWindow::SaveAs() {
    files_->SaveAs();
}

void StepWindow::SaveWorksheetAs() {
    files_->SaveWorksheetAs();
}

void StepWindow::Compare() {
    const knight::RecordedRun* run = shown_->Run();
    if (run == nullptr)
        return;
    // The run's start square is its first step's only square.
    const knight::BoardShape board = run->Shape();
    const knight::Square start = run->At(1, 1);
    std::optional<knight::JumpOrder> classOrder;
    if (ShowsLesson() && lesson_->StrategyOf().kind == knight::StrategyKind::Order)
        classOrder = lesson_->StrategyOf().order;
    auto* dialog = new CompareDialog(this, board, start, classOrder);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A row opened: its strategy's run on the same board and square becomes the run shown.
    connect(dialog, &CompareDialog::strategyOpened, this,
            [this, board, start](const knight::Strategy& strategy) {
                strategy_ = strategy;
                lessonMenu_->ShowStrategy(strategy);
                ShowLesson(board, start);
            });
    dialog->show();
}
