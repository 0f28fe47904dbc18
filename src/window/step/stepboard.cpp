#include "stepboard.h"

#include "announcer.h"
#include "stepview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

qreal ScaleToFit(QSizeF scene, QSize widget) {
    return std::min(widget.width() / scene.width(), widget.height() / scene.height());
}

// Opaque, as the screen's own pixels: the finished picture is copied onto the screen as it is.
constexpr QImage::Format DrawnFormat = QImage::Format_RGB32;

} // namespace

// Draws the board's pictures on a thread of its own, one at a time: a picture asked for while
// another is being drawn waits, and a newer one takes the waiting one's place. Each finished
// picture goes back to the board on the main thread. The still part is kept, as the widget keeps
// its own, and drawn anew only when the board, the legend or the size change.
class StepBoard::Painter {
public:
    struct Job {
        std::shared_ptr<const StepScene> scene;
        std::uint64_t number = 0;
        knight::BoardShape board;
        StepScene::LegendPlacement legend = StepScene::LegendPlacement::Below;
        QSize pixels;
        qreal ratio = 1;
        QPoint corner;
        qreal scale = 1;
        QColor background;
    };

    explicit Painter(StepBoard& board) : board_(board), thread_([this] { Run(); }) {}

    ~Painter() {
        {
            const std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void Draw(Job job) {
        {
            const std::lock_guard lock(mutex_);
            waiting_ = std::move(job);
        }
        wake_.notify_one();
    }

private:
    void Run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return quit_ || waiting_.has_value(); });
                if (quit_)
                    return;
                job = std::move(*waiting_);
                waiting_.reset();
            }
            QImage image = Picture(job);
            // Queued to the board's thread; the board outlives this thread, which it joins.
            QMetaObject::invokeMethod(
                &board_,
                [board = &board_, image = std::move(image), number = job.number] {
                    board->Drawn(image, number);
                },
                Qt::QueuedConnection);
        }
    }

    // What the widget's own paint event paints: the still part, the step's part over it.
    QImage Picture(const Job& job) {
        const bool sameStill = !still_.isNull() && still_.size() == job.pixels &&
                               still_.devicePixelRatio() == job.ratio && stillBoard_ == job.board &&
                               stillLegend_ == job.legend && stillBackground_ == job.background;
        if (!sameStill) {
            still_ = QImage(job.pixels, DrawnFormat);
            still_.setDevicePixelRatio(job.ratio);
            still_.fill(job.background);
            QPainter onto(&still_);
            onto.translate(job.corner);
            job.scene->PaintStill(onto, job.scale);
            stillBoard_ = job.board;
            stillLegend_ = job.legend;
            stillBackground_ = job.background;
        }
        QImage image = still_.copy();
        QPainter onto(&image);
        onto.translate(job.corner);
        job.scene->PaintStep(onto, job.scale);
        return image;
    }

    StepBoard& board_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> waiting_;
    bool quit_ = false;
    // Touched by the thread alone.
    QImage still_;
    knight::BoardShape stillBoard_;
    StepScene::LegendPlacement stillLegend_ = StepScene::LegendPlacement::Below;
    QColor stillBackground_;
    std::thread thread_; // last: it starts once everything above is there
};

StepBoard::StepBoard(QWidget* parent)
    : QWidget(parent), scene_(std::make_shared<StepScene>(picture_, legend_)) {
    setObjectName(QStringLiteral("StepBoard"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QSizeF scene = StepScene::SizeFor(StepScene::LegendPlacement::Below);
    setMinimumSize(static_cast<int>(scene.width() * 0.6), static_cast<int>(scene.height() * 0.6));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(QStringLiteral("Доска шага поиска"));
    voice_ = new Announcer(this, [this] { return words_; });
}

StepBoard::~StepBoard() = default;

void StepBoard::Show(const StepView& view) {
    SetPicture(view.picture);
    words_ = view.words;
    words_.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

void StepBoard::Tell(bool now) {
    now ? voice_->TellNow() : voice_->Changed();
}

void StepBoard::SetPicture(const StepPicture& picture) {
    const bool otherBoard = picture.board != picture_.board;
    picture_ = picture;
    // A hidden widget hears of its new size only once shown: its legend is placed here too.
    // The still part and the legend's tooltip belong to one board and one placement: they are
    // made anew when either changes, not at every step.
    const StepScene::LegendPlacement legend = placement_.value_or(FittingLegend());
    if (otherBoard || legend != legend_) {
        still_ = QPixmap();
        SetLegend(legend);
    }
    SetScene();
}

void StepBoard::SetScene() {
    scene_ = std::make_shared<const StepScene>(picture_, legend_);
    ++sceneNumber_;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    if (painter_ == nullptr && aside_ && !noWorker_) {
        try {
            painter_ = std::make_unique<Painter>(*this);
        } catch (const std::system_error&) {
            noWorker_ = true; // a web page has no threads: every picture is painted at once
        }
    }
    if (!aside_ || painter_ == nullptr || pixels.isEmpty() || !isVisible()) {
        syncNumber_ = sceneNumber_;
        update();
        return;
    }
    asideNumber_ = waited_ = sceneNumber_;
    painter_->Draw({scene_, sceneNumber_, picture_.board, legend_, pixels, ratio, Corner(), Scale(),
                    palette().color(QPalette::Window)});
}

bool StepBoard::Overlapped() const {
    const QWidget* parent = parentWidget();
    if (parent == nullptr)
        return false;
    for (const QObject* child : parent->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (sibling != nullptr && sibling != this && !sibling->isWindow() && sibling->isVisible() &&
            sibling->geometry().intersects(geometry()))
            return true;
    }
    return false;
}

void StepBoard::Drawn(const QImage& image, std::uint64_t scene) {
    if (scene == waited_)
        waited_ = 0;
    // Any picture newer than the one shown goes on the screen, even when a newer one is on its
    // way, so that a worker slower than the frames still shows some; but none older than a
    // scene painted at once.
    if (scene <= drawnNumber_ || scene <= syncNumber_)
        return;
    drawn_ = image;
    drawnNumber_ = scene;
    if (ShowsDrawn())
        update();
}

bool StepBoard::ShowsDrawn() const {
    // The newest picture once it is drawn; until then the one before it, when the newest is
    // on its way. A scene painted at once instead, or a new size, makes the drawn one stale.
    return !drawn_.isNull() && drawn_.size() == size() * devicePixelRatioF() &&
           drawn_.devicePixelRatio() == devicePixelRatioF() && drawnNumber_ > syncNumber_ &&
           (drawnNumber_ == sceneNumber_ || asideNumber_ == sceneNumber_);
}

void StepBoard::SetLegend(StepScene::LegendPlacement legend) {
    legend_ = legend;
    // Left out of the picture, the legend is a tooltip away.
    setToolTip(legend == StepScene::LegendPlacement::Hidden ? StepScene::LegendWords(picture_.board)
                                                            : QString());
}

void StepBoard::SetLegendPlacement(std::optional<StepScene::LegendPlacement> placement) {
    placement_ = placement;
    PlaceLegend();
    updateGeometry();
}

StepScene::LegendPlacement StepBoard::FittingLegend() const {
    using P = StepScene::LegendPlacement;
    // Below adds 152 scene units of height for the legend and Beside 270 of width, so a wide
    // widget favours Beside; on a tie Below wins.
    return ScaleToFit(StepScene::SizeFor(P::Beside), size()) >
                   ScaleToFit(StepScene::SizeFor(P::Below), size())
               ? P::Beside
               : P::Below;
}

void StepBoard::PlaceLegend() {
    const StepScene::LegendPlacement legend = placement_.value_or(FittingLegend());
    if (legend == legend_)
        return;
    SetLegend(legend);
    still_ = QPixmap(); // the still part is drawn anew at the next paint
    SetScene();
}

qreal StepBoard::Scale() const {
    return ScaleToFit(scene_->Size(), size());
}

QSize StepBoard::PictureSize() const {
    const QSizeF s = scene_->Size() * Scale();
    return {static_cast<int>(std::lround(s.width())), static_cast<int>(std::lround(s.height()))};
}

QRect StepBoard::Squares() const {
    const QRectF squares = scene_->Board();
    return QRectF(QPointF(Corner()) + squares.topLeft() * Scale(), squares.size() * Scale())
        .toRect();
}

QPoint StepBoard::Corner() const {
    const QSize picture = PictureSize();
    // An odd spare pixel goes to the right or bottom: 401 wide with a picture of 300 leaves 50 on
    // the left and 51 on the right.
    return {(width() - picture.width()) / 2, (height() - picture.height()) / 2};
}

QSize StepBoard::sizeHint() const {
    return StepScene::SizeFor(placement_.value_or(StepScene::LegendPlacement::Below)).toSize();
}

void StepBoard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceLegend();
}

void StepBoard::PaintStill() {
    const qreal ratio = devicePixelRatioF();
    if (still_.size() == size() * ratio)
        return;
    still_ = QPixmap(size() * ratio);
    still_.setDevicePixelRatio(ratio);
    still_.fill(palette().color(QPalette::Window));
    QPainter onto(&still_);
    onto.translate(Corner());
    scene_->PaintStill(onto, Scale());
}

void StepBoard::paintEvent(QPaintEvent*) {
    ++paints_;
    const QSize picture = PictureSize();
    const QPoint corner = Corner();
    QPainter painter(this);
    if (ShowsDrawn()) {
        painter.drawImage(0, 0, drawn_);
    } else {
        PaintStill();
        painter.drawPixmap(0, 0, still_);
        painter.translate(corner);
        scene_->PaintStep(painter, Scale());
    }
    if (hasFocus()) { // the picture is the control: its edge shows the focus
        painter.resetTransform();
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(QPointF(corner) + QPointF(1, 1), QSizeF(picture) - QSizeF(2, 2)));
    }
}

void StepBoard::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    const QPointF at = (event->position() - QPointF(Corner())) / Scale();
    for (int jump = 1; jump <= 8; ++jump) {
        // A little more than the mark itself, for a finger on a touch screen or a quick click.
        const QRectF mark = scene_->JumpMark(jump);
        // Tested in scene units, so the 22-unit mark takes presses over 30 units at any scale.
        // Without the isEmpty check, an empty rectangle at the origin would grow to 8 by 8 and
        // take presses there. Where two marks overlap, the lower jump wins.
        if (!mark.isEmpty() && mark.adjusted(-4, -4, 4, 4).contains(at)) {
            emit jumpClicked(jump);
            return;
        }
    }
}

void StepBoard::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void StepBoard::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}
