#include "companions.h"

#include "gridkeys.h"
#include "stepwindow.h"
#include "tform1.h"

#include <QAction>

void AttachCompanions(TForm1& form) {
    auto* step = new QAction(QStringLiteral("Шаг поиска"), &form);
    step->setObjectName(QStringLiteral("StepAction"));
    step->setShortcut(Qt::Key_F3);
    step->setShortcutContext(Qt::WindowShortcut);
    step->setEnabled(StepWindow::HasRun());
    form.addAction(step);
    QObject::connect(step, &QAction::triggered, &form, [&form] { StepWindow::Open(&form); });
    QObject::connect(&form, &TForm1::resultsChanged, step,
                     [step] { step->setEnabled(StepWindow::HasRun()); });
    GridKeys::Of(form)->AddReplayAction(step);
}
