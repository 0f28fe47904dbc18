#include "stepfiles.h"

#include "handout.h"
#include "picturefile.h"
#include "pngbytes.h"
#include "printpage.h"
#include "replaycontrol.h"
#include "run/filenames.h"
#include "stepboard.h"
#include "stepview.h"
#include "worksheet.h"

#include <QDir>
#include <QFileDialog>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <optional>

StepFiles::StepFiles(QWidget& window, const StepBoard& board, const StepView& view,
                     const ReplayControl& shown, std::function<QString()> lessonTag)
    : QObject(&window), window_(window), board_(board), view_(view), shown_(shown),
      lessonTag_(std::move(lessonTag)) {
    chooseFile_ = [this](const QString& suggested) {
        // A picture's name gets the picture's dialog, a worksheet's the worksheet's, which
        // asks about the very name the worksheet is then written under.
        const std::unique_ptr<QFileDialog> dialog(NewStepSaveDialog(&window_, suggested));
        return dialog->exec() == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString();
    };
    errorReport_ = [this](const QString& message) {
        ShowPlainError(&window_, window_.windowTitle(), message);
    };
}

void StepFiles::SaveAs() {
    if (!view_.HasStep())
        return;
    const QString suggested =
        QDir::current().filePath(QString::fromStdString(knight::StepPictureFileNameOf(
            lessonTag_().toStdString(), shown_.StartSquare().toStdString(), view_.Step())));
    const QString fileName = chooseFile_(suggested);
    if (!fileName.isEmpty())
        SavePicture(fileName);
}

bool StepFiles::SavePicture(const QString& fileName) {
    const qreal scale = board_.Scale();
    // A picture on its own needs its legend, even where the screen shows it as a tooltip.
    std::optional<StepScene> withLegend;
    if (board_.Legend() == StepScene::LegendPlacement::Hidden)
        withLegend.emplace(board_.Picture(), StepScene::LegendPlacement::Below);
    const StepScene& scene = withLegend ? *withLegend : board_.Scene();
    QByteArray bytes;
    if (IsSvgFileName(fileName)) {
        bytes = scene.Svg(scale, board_.Picture().title);
    } else if (IsPdfFileName(fileName)) {
        // What the screen shows, and no more: while a question waits, the words, the stack and
        // the picture keep the answer to themselves on paper too.
        if (view_.HasStep())
            bytes =
                HandoutPdf(view_.picture, shown_.StartSquare(), view_.words, view_.stack,
                           codeLanguage_ ? print::CodeOf(codeLanguage_(), view_) : print::Code{});
    } else {
        // Twice as many pixels as the screen shows, sharp enough for a slide or a print; viewers
        // learn the size it was on screen from the stated resolution.
        bytes = PngBytes((scene.Size() * scale).toSize(), 2 * board_.devicePixelRatioF(),
                         [&scene, scale](QPainter& painter) { scene.Paint(painter, scale); },
                         QColor(Qt::white));
    }
    const QString reason = WriteWholeFile(fileName, bytes);
    if (reason.isEmpty())
        return true;
    errorReport_(SaveFailureMessage(fileName, reason));
    return false;
}

std::int32_t StepFiles::WorksheetStep() const {
    const knight::RecordedRun* run = shown_.Run();
    if (run == nullptr)
        return 0;
    for (std::int32_t s = std::min(view_.Step(), run->StepCount()); s >= 1; --s)
        if (!run->IsRetreat(s))
            return s;
    return 0;
}

void StepFiles::SaveWorksheetAs() {
    const std::int32_t step = WorksheetStep();
    if (step == 0)
        return;
    const QString suggested =
        QDir::current().filePath(QString::fromStdString(knight::WorksheetFileNameOf(
            lessonTag_().toStdString(), shown_.StartSquare().toStdString(), step)));
    const QString chosen = chooseFile_(suggested);
    if (!chosen.isEmpty())
        SaveWorksheet(WorksheetFileName(chosen));
}

bool StepFiles::SaveWorksheet(const QString& fileName) {
    const knight::RecordedRun* run = shown_.Run();
    const std::int32_t step = WorksheetStep();
    if (run == nullptr || step == 0)
        return false;
    const StepView view = ViewOfStep(*run, step, Telling::WithNext);
    const knight::BoardShape board = run->Shape();
    const QString title = QStringLiteral("Доска %1x%2, начальное поле %3, шаг поиска %4")
                              .arg(board.cols)
                              .arg(board.rows)
                              .arg(shown_.StartSquare())
                              .arg(step);
    const print::Code code = codeLanguage_ ? print::CodeOf(codeLanguage_(), view) : print::Code{};
    const QString reason = WriteWholeFile(fileName, WorksheetPdf(view.picture, title, code));
    if (reason.isEmpty())
        return true;
    errorReport_(SaveFailureMessage(fileName, reason, Saved::Worksheet));
    return false;
}
