#include "stepwindow.h"

#include "announcer.h"
#include "engine/runstate.h"
#include "handout.h"
#include "picturefile.h"
#include "replaycontrol.h"
#include "replaystops.h"
#include "run/searchrun.h"
#include "run/stepexplain.h"
#include "stepboard.h"
#include "stepwords.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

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

} // namespace

StepWindow::StepWindow(QWidget* parent, ReplayControl& replay)
    : QWidget(parent, Qt::Window), replay_(replay), board_(new StepBoard(this)), words_(new QLabel(this)),
      speed_(new QLabel(this)), toggle_(nullptr), save_(new QPushButton(SaveText, this)),
      saveAction_(new QAction(SaveText, this)), stops_(new ReplayStops(*this, replay)) {
    setObjectName(QStringLiteral("StepWindow"));
    setWindowTitle(Title);
    resize(520, 760);

    words_->setObjectName(QStringLiteral("StepWords"));
    words_->setWordWrap(true);
    words_->setTextFormat(Qt::PlainText);
    words_->setAccessibleName(QStringLiteral("Что сделал поиск"));
    // A fixed room for the longest words, four lines at the narrowest: a step with fewer lines
    // must not resize the board, which would then draw its still part anew.
    words_->setFixedHeight(4 * words_->fontMetrics().lineSpacing() + 4);
    words_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    speed_->setObjectName(QStringLiteral("StepSpeed"));
    save_->setObjectName(QStringLiteral("StepSave"));
    save_->setAccessibleName(SaveText);
    save_->setToolTip(QStringLiteral("Сохранить доску как рисунок PNG или SVG, или лист для "
                                     "урока в PDF (Ctrl+S)"));

    // The buttons are the replay's own actions, so that a click does exactly what the key does
    // on the lower grid, and the same keys act on the board here.
    using Action = ReplayControl::Action;
    const auto action = [&replay](Action which) { return replay.ActionOf(which); };
    auto* controls = new QHBoxLayout;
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
    // Tab goes from the board along the buttons as they stand, then to saving.
    QWidget* previous = board_;
    for (int i = 0; i < controls->count(); ++i) {
        QWidget* next = controls->itemAt(i)->widget();
        setTabOrder(previous, next);
        previous = next;
    }
    setTabOrder(previous, save_);
    setTabOrder(save_, stops_->RetreatBox());
    setTabOrder(stops_->RetreatBox(), stops_->TourBox());
    auto* stops = new QHBoxLayout;
    stops->addWidget(stops_->RetreatBox());
    stops->addWidget(stops_->TourBox());
    stops->addStretch(1);
    auto* bar = new QHBoxLayout;
    bar->addWidget(speed_, 1);
    bar->addWidget(save_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(board_, 1);
    layout->addWidget(words_);
    layout->addLayout(controls);
    layout->addLayout(stops);
    layout->addLayout(bar);

    replay.ShareKeys(board_);
    saveAction_->setShortcut(QKeySequence::Save);
    saveAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(saveAction_);
    connect(saveAction_, &QAction::triggered, this, &StepWindow::SaveAs);
    connect(save_, &QPushButton::clicked, this, &StepWindow::SaveAs);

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
    voices_ = {new Announcer(this, words), new Announcer(board_, words)};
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
    board_->repaint();
    words_->repaint();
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
    words_->setText(words);
    TellWords(false);
    shownStep_ = step;
    save_->setEnabled(true);
    saveAction_->setEnabled(true);
}

void StepWindow::ShowNothing(const QString& words) {
    board_->SetPicture({});
    words_->setText(words);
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
    const QString suggested =
        QDir::current().filePath(QStringLiteral("knight5%1step%2.png")
                                     .arg(replay_.StartSquare())
                                     .arg(shownStep_));
    const QString fileName = chooseFile_(suggested);
    if (!fileName.isEmpty())
        SavePicture(fileName);
}

bool StepWindow::SavePicture(const QString& fileName) {
    const qreal scale = board_->Scale();
    QByteArray bytes;
    if (IsSvgFileName(fileName)) {
        bytes = board_->Scene().Svg(scale, board_->Picture().title);
    } else if (IsPdfFileName(fileName)) {
        bytes = HandoutPdf(board_->Picture(), replay_.StartSquare());
    } else {
        // Twice as many pixels as the screen shows, sharp enough for a slide or a print; viewers
        // learn the size it was on screen from the stated resolution.
        const qreal ratio = 2 * board_->devicePixelRatioF();
        const QSize size = board_->PictureSize();
        QImage image(size * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        const int dotsPerMetre = static_cast<int>(std::lround(ratio * 96 / 0.0254));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        image.fill(Qt::white);
        QPainter painter(&image);
        board_->Scene().Paint(painter, scale);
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
