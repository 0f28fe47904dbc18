#include "overviewwindow.h"

#include "announcer.h"
#include "overviewpicture.h"
#include "overviewplot.h"
#include "picturefile.h"
#include "repaintpacer.h"
#include "replaycontrol.h"
#include "run/recordedrun.h"
#include "run/searchshape.h"

#include "counted.h"
#include "pngbytes.h"
#include "run/filenames.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>

#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

const QString Title = QStringLiteral("Обзор поиска");
const QString Hint = QStringLiteral("Щелчок или протяжка — показать ход в главном окне; "
                                    "колесо мыши — масштаб; правая кнопка — сдвиг; "
                                    "Home — весь поиск");

// "a1: 1 234 567 ходов, 304 решения" for `run`, searched from `square`.
QString RunCaption(const QString& square, const knight::RecordedRun& run) {
    const QString tours = run.TourCount() == 0
                              ? QStringLiteral("решений нет")
                              : Counted(run.TourCount(), "решение", "решения", "решений");
    return square + QStringLiteral(": ") + Counted(run.StepCount(), "ход", "хода", "ходов") +
           QStringLiteral(", ") + tours;
}

// The shape of `run`, read once: the length of its path at every step and the steps of its
// tours.
knight::SearchShape ShapeOf(const knight::RecordedRun& run) {
    std::vector<std::uint8_t> lengths(static_cast<std::size_t>(std::max(run.StepCount(), 0)));
    for (std::size_t i = 0; i < lengths.size(); ++i)
        lengths[i] = static_cast<std::uint8_t>(run.PathLength(static_cast<std::int32_t>(i + 1)));
    std::vector<std::int32_t> tours;
    tours.reserve(static_cast<std::size_t>(std::max(run.TourCount(), 0)));
    for (std::int32_t k = 1; k <= run.TourCount(); ++k)
        tours.push_back(run.TourStep(k));
    return knight::SearchShape(std::move(lengths), std::move(tours));
}

} // namespace

OverviewWindow::OverviewWindow(QWidget* parent, ReplayControl& replay)
    : QWidget(parent, Qt::Window), replay_(replay), plot_(new OverviewPlot(this)),
      status_(new QLabel(this)),
      saveButton_(new QPushButton(QStringLiteral("Сохранить как…"), this)),
      saveAction_(new QAction(QStringLiteral("Сохранить как…"), this)),
      wholeAction_(new QAction(QStringLiteral("Весь поиск"), this)), menu_(new QMenu(this)) {
    setObjectName(QStringLiteral("OverviewWindow"));
    setWindowTitle(Title);
    resize(960, 460);
    // The replay's line moves at every step shown, up to a thousand times a second.
    new RepaintPacer(this);

    status_->setObjectName(QStringLiteral("OverviewStatus"));
    status_->setTextInteractionFlags(Qt::NoTextInteraction);
    // The hint is long; it may be cut short, but must not hold the window wide.
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    saveButton_->setObjectName(QStringLiteral("OverviewSave"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(status_, 1);
    bar->addWidget(saveButton_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(plot_, 1);
    layout->addLayout(bar);

    saveAction_->setShortcut(QKeySequence::Save);
    wholeAction_->setShortcut(Qt::Key_Home);
    for (QAction* action : {saveAction_, wholeAction_}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        menu_->addAction(action);
    }
    plot_->SetMenu(menu_);
    plot_->setAccessibleName(QStringLiteral("Картина всего поиска"));
    plotVoice_ = new Announcer(plot_, [this] { return PlotDescription(); });
    // Escape closes the window, as it does a dialog: the overview is a look aside.
    auto* closeAction = new QAction(this);
    closeAction->setShortcut(Qt::Key_Escape);
    closeAction->setShortcutContext(Qt::WindowShortcut);
    addAction(closeAction);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);

    chooseFile_ = [this](const QString& suggested) {
        const std::unique_ptr<QFileDialog> dialog(NewSaveDialog(this, suggested));
        return dialog->exec() == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString();
    };
    errorReport_ = [this](const QString& message) { ShowPlainError(this, windowTitle(), message); };

    connect(saveAction_, &QAction::triggered, this, &OverviewWindow::SaveAs);
    connect(saveButton_, &QPushButton::clicked, this, &OverviewWindow::SaveAs);
    connect(wholeAction_, &QAction::triggered, plot_, &OverviewPlot::ShowWhole);
    connect(plot_, &OverviewPlot::pointerOverColumn, this, &OverviewWindow::ShowPointer);
    connect(plot_, &OverviewPlot::stepChosen, &replay, &ReplayControl::JumpTo);
    connect(&replay, &ReplayControl::stepShown, this, [this](int step) {
        if (!stale_) {
            plot_->SetReplayStep(step);
            plotVoice_->Changed();
        }
    });
    connect(&replay, &ReplayControl::runningChanged, this, [this](bool running) {
        if (!running && !stale_)
            plotVoice_->TellNow();
    });
    connect(&replay, &ReplayControl::resultsChanged, this, &OverviewWindow::ResultsChanged);
}

void OverviewWindow::Open() {
    if (stale_)
        Load();
    show();
    raise();
    activateWindow();
    plot_->setFocus();
}

void OverviewWindow::Load() {
    if (const knight::RecordedRun* run = replay_.Run()) {
        caption_ = RunCaption(replay_.StartSquare(), *run);
        plot_->SetShape(ShapeOf(*run), caption_);
        plot_->SetReplayStep(replay_.Step());
        setWindowTitle(Title + QStringLiteral(" — ") + caption_);
    } else {
        caption_.clear();
        plot_->SetShape({}, QString());
        setWindowTitle(Title);
    }
    const bool loaded = plot_->Shape().StepCount() > 0;
    saveAction_->setEnabled(loaded);
    wholeAction_->setEnabled(loaded);
    saveButton_->setEnabled(loaded);
    ShowPointer(-1);
    stale_ = false;
    plotVoice_->TellNow();
}

QString OverviewWindow::PlotDescription() const {
    if (plot_->Shape().StepCount() == 0)
        return QStringLiteral("Результатов поиска нет");
    const std::int32_t step = plot_->ReplayStep();
    return caption_ + (step > 0 ? QStringLiteral("; повтор показывает шаг поиска ") +
                                      QLocale(QLocale::Russian, QLocale::Russia).toString(step)
                                : QStringLiteral("; повтор ещё не показал ни одного шага"));
}

void OverviewWindow::ResultsChanged() {
    // On screen, the picture follows the main window at once: empty after a reset, the new run
    // after a run. Out of sight, the old shape is dropped now and the new one taken when it is
    // opened.
    if (isVisible()) {
        Load();
    } else {
        plot_->SetShape({}, QString());
        stale_ = true;
    }
}

void OverviewWindow::ShowPointer(int column) {
    if (plot_->Shape().StepCount() == 0)
        status_->clear();
    else
        status_->setText(column < 0 ? Hint : plot_->DescribeColumn(column));
}

QFileDialog* OverviewWindow::NewSaveDialog(QWidget* parent, const QString& suggested) {
    return NewPictureSaveDialog(parent, QStringLiteral("Сохранить как"), suggested);
}

void OverviewWindow::SaveAs() {
    if (plot_->Shape().StepCount() == 0)
        return;
    const QString suggested = QDir::current().filePath(
        QString::fromStdString(knight::OverviewFileNameOf(replay_.StartSquare().toStdString())));
    const QString fileName = chooseFile_(suggested);
    if (!fileName.isEmpty())
        SavePicture(fileName);
}

QByteArray OverviewWindow::PictureBytes(const QString& fileName) const {
    OverviewPicture picture = plot_->Picture();
    if (IsSvgFileName(fileName)) {
        picture.title = windowTitle();
        return picture.Svg();
    }
    // As many pixels as the screen shows, so that a picture taken at a display scale of 2 is as
    // sharp as the window; viewers learn the scale from the stated resolution.
    return PngBytes(picture.size, plot_->devicePixelRatioF(),
                    [&picture](QPainter& painter) { picture.Paint(painter); });
}

bool OverviewWindow::SavePicture(const QString& fileName) {
    // Made in memory first, then written to a new file beside the old one, which takes its name
    // only once every byte is written and the file is closed: any failure on the way leaves the
    // old file exactly as it was.
    const QString failure = WriteWholeFile(fileName, PictureBytes(fileName));
    if (failure.isEmpty())
        return true;
    errorReport_(SaveFailureMessage(fileName, failure));
    return false;
}
