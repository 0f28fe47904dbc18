/*
 * Keeps a search tree built from the replay's recorded run and shows it through a TreeView with a
 * line of counters below. Control runs both ways: a chosen call makes the replay jump, and the
 * replay's stepShown moves the mark in the view and refreshes the counters. The window owns the
 * tree while the view only borrows a pointer to it, so the view must drop that pointer before the
 * tree is freed. A stale flag puts off rebuilding while the window is hidden. Saving draws the
 * same frame and marks into SVG or PNG, or lays out a PDF page.
 */
#include "treewindow.h"

#include "picturefile.h"
#include "pngbytes.h"
#include "repaintpacer.h"
#include "replaycontrol.h"
#include "treecanvas.h"
#include "treepage.h"
#include "treeview.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString Title = QStringLiteral("Дерево поиска");
const QString Hint = QStringLiteral("Розовый круг — тупик, зелёный — решение; щелчок — к шагу "
                                    "вызова; колесо — масштаб; протяжка — сдвиг; Home — всё");

// Always Russian digit grouping, whatever the system's locale: 1234567 comes out in groups as 1
// 234 567.
QString Number(qint64 n) {
    return QLocale(QLocale::Russian, QLocale::Russia).toString(n);
}

// "доска 3x4, a1" for a lesson, "a1" for the 5x5 board.
QString RunName(const knight::RecordedRun& run, const QString& start) {
    const knight::BoardShape b = run.Shape();
    if (b == knight::FullBoard)
        return start;
    return QStringLiteral("доска %1x%2, %3").arg(b.cols).arg(b.rows).arg(start);
}

} // namespace

TreeWindow::TreeWindow(QWidget* parent, ReplayControl& replay)
    : QWidget(parent, Qt::Window), replay_(replay), view_(new TreeView(this)),
      counters_(new QLabel(this)),
      whole_(new QCheckBox(QStringLiteral("показывать дерево целиком"), this)),
      hint_(new QLabel(Hint, this)),
      saveButton_(new QPushButton(QStringLiteral("Сохранить как…"), this)),
      saveAction_(new QAction(QStringLiteral("Сохранить как…"), this)) {
    setObjectName(QStringLiteral("TreeWindow"));
    setWindowTitle(Title);
    resize(960, 560);
    // The replay may show a step every millisecond: the window is painted once a frame.
    new RepaintPacer(this);

    counters_->setObjectName(QStringLiteral("TreeCounters"));
    counters_->setTextInteractionFlags(Qt::NoTextInteraction);
    // An ignored width keeps the long line of counters from setting a least width for the window.
    counters_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    whole_->setObjectName(QStringLiteral("TreeWhole"));
    // Checked before the toggled connection below exists, so this does not call SetWhole on the
    // view.
    whole_->setChecked(true);
    hint_->setObjectName(QStringLiteral("TreeHint"));
    // The hint takes as many lines as the window's width needs, and never holds it wide.
    hint_->setWordWrap(true);
    saveButton_->setObjectName(QStringLiteral("TreeSave"));
    view_->setAccessibleName(Title);

    auto* bar = new QHBoxLayout;
    bar->addWidget(whole_);
    bar->addStretch(1);
    bar->addWidget(saveButton_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(view_, 1);
    layout->addWidget(counters_);
    layout->addWidget(hint_);
    layout->addLayout(bar);

    // A shortcut works only once its action belongs to a widget, hence addAction; the window
    // context lets the key work whichever child has the focus.
    const auto addKey = [this](QAction* action, const QList<QKeySequence>& keys) {
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    };
    addKey(saveAction_, {QKeySequence::Save});
    auto* wholeAction = new QAction(QStringLiteral("Всё дерево"), this);
    addKey(wholeAction, {Qt::Key_Home});
    auto* zoomIn = new QAction(QStringLiteral("Крупнее"), this);
    addKey(zoomIn, {QKeySequence::ZoomIn, Qt::CTRL | Qt::Key_Equal});
    auto* zoomOut = new QAction(QStringLiteral("Мельче"), this);
    addKey(zoomOut, {QKeySequence::ZoomOut});
    // Escape closes the window, as it does a dialog: the tree is a look aside.
    auto* closeAction = new QAction(this);
    addKey(closeAction, {Qt::Key_Escape});

    // The dialog is modal and freed on return, though it has a parent. Giving up yields an empty
    // text, which SaveAs takes as no file.
    chooseFile_ = [this](const QString& suggested) {
        const std::unique_ptr<QFileDialog> dialog(
            NewPictureSaveDialog(this, QStringLiteral("Сохранить как"), suggested, true));
        return dialog->exec() == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString();
    };
    errorReport_ = [this](const QString& message) { ShowPlainError(this, windowTitle(), message); };

    connect(saveAction_, &QAction::triggered, this, &TreeWindow::SaveAs);
    connect(saveButton_, &QPushButton::clicked, this, &TreeWindow::SaveAs);
    connect(wholeAction, &QAction::triggered, view_, &TreeView::ShowWhole);
    connect(zoomIn, &QAction::triggered, view_, &TreeView::ZoomIn);
    connect(zoomOut, &QAction::triggered, view_, &TreeView::ZoomOut);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    connect(whole_, &QCheckBox::toggled, view_, &TreeView::SetWhole);
    connect(view_, &TreeView::nodeChosen, this, [this](knight::TreeNode n) {
        // The node number means something only in the tree now held, which turns it into the step
        // where that call began.
        if (tree_ != nullptr)
            replay_.JumpTo(tree_->EntryStep(n));
    });
    connect(&replay, &ReplayControl::stepShown, this, &TreeWindow::ShowStep);
    connect(&replay, &ReplayControl::resultsChanged, this, &TreeWindow::ResultsChanged);
}

TreeWindow::~TreeWindow() = default;

void TreeWindow::Open() {
    // While the window is hidden, Load's own ShowStep returns early, so the step is shown again
    // below, after show() has made the window visible.
    if (stale_)
        Load();
    show();
    ShowStep(replay_.Step());
    raise();
    activateWindow();
    view_->setFocus();
}

void TreeWindow::Load() {
    // The view holds a bare pointer to the tree, so it lets go before reset() frees it.
    view_->SetTree(nullptr);
    tree_.reset();
    if (const knight::RecordedRun* run = replay_.Run()) {
        tree_ = std::make_unique<knight::SearchTree>(*run);
        setWindowTitle(Title + QStringLiteral(" — ") + RunName(*run, replay_.StartSquare()));
    } else {
        setWindowTitle(Title);
    }
    view_->SetTree(tree_.get());
    // A run can give a tree with no calls; there is then nothing to save. Disabling the action
    // also turns off its shortcut.
    const bool loaded = tree_ != nullptr && !tree_->Empty();
    saveAction_->setEnabled(loaded);
    saveButton_->setEnabled(loaded);
    // Cleared before ShowStep, which does nothing while the tree is stale.
    stale_ = false;
    ShowStep(replay_.Step());
}

void TreeWindow::ResultsChanged() {
    // On screen the tree follows the replay's run at once; out of sight, the old tree is let go
    // now and the new one built when the window is opened.
    if (isVisible()) {
        Load();
    } else {
        // Same order as in Load: the view first, then the tree it points to.
        view_->SetTree(nullptr);
        tree_.reset();
        stale_ = true;
    }
}

void TreeWindow::ShowStep(std::int32_t step) {
    // Out of sight it waits for Open, which shows the replay's step then.
    if (stale_ || tree_ == nullptr || !isVisible())
        return;
    // The view takes the step first, because ShowCounters reads it back from the view.
    view_->SetStep(step);
    ShowCounters();
}

QString TreeWindow::Counters() const {
    return counters_->text();
}

void TreeWindow::ShowCounters() {
    if (tree_ == nullptr || tree_->Empty()) {
        counters_->setText(QStringLiteral("Результатов поиска нет"));
        return;
    }
    const knight::TreeProgress p = tree_->ProgressAt(view_->Step());
    // All six texts go into one arg call, so they are filled in together and by position.
    counters_->setText(QStringLiteral("Вызовов: %1 из %2 · тупиков: %3 · решений: %4 · "
                                      "глубина: %5 · наибольшая глубина: %6")
                           .arg(Number(p.calls), Number(tree_->NodeCount()), Number(p.deadEnds),
                                Number(p.tours), Number(p.depth), Number(p.deepest)));
}

void TreeWindow::SaveAs() {
    // Checked here too, since this is a public slot and can be called without the action or button
    // that Load disables.
    if (tree_ == nullptr || tree_->Empty())
        return;
    const knight::BoardShape b = tree_->Shape();
    const QString lesson =
        b == knight::FullBoard ? QString() : QStringLiteral("lesson%1x%2").arg(b.cols).arg(b.rows);
    // From a1 the full board suggests knight5a1tree.png; a lesson board of 3 columns and 4 rows
    // suggests knight5lesson3x4a1tree.png.
    const QString suggested = QDir::current().filePath(
        QStringLiteral("knight5%1%2tree.png").arg(lesson, replay_.StartSquare()));
    const QString fileName = chooseFile_(suggested);
    if (!fileName.isEmpty())
        SavePicture(fileName);
}

QByteArray TreeWindow::PictureBytes(const QString& fileName) const {
    if (tree_ == nullptr)
        return {};
    const TreeFrame frame = view_->Frame();
    const TreeMarks marks = view_->Marks();
    // The PDF is given no frame, so the zoom and scroll of the view do not shape it; the title and
    // counters go along as text.
    if (IsPdfFileName(fileName))
        return TreePdf(*tree_, marks, windowTitle(), Counters());
    if (IsSvgFileName(fileName)) {
        SvgCanvas canvas(frame.size, windowTitle());
        PaintTree(*tree_, frame, marks, canvas);
        return canvas.Finish();
    }
    // The painter covers the view's own size, matching the frame taken above, and PaintTree is the
    // same call as for SVG; only the canvas differs.
    return PngBytes(view_->size(), view_->devicePixelRatioF(), [&](QPainter& painter) {
        PainterCanvas canvas(painter);
        PaintTree(*tree_, frame, marks, canvas);
    });
}

bool TreeWindow::SavePicture(const QString& fileName) {
    // Made in memory first, then written whole: a failure leaves the old file as it was.
    const QString failure = WriteWholeFile(fileName, PictureBytes(fileName));
    // An empty reason means the file was written; otherwise the reason goes into the message for
    // the user.
    if (failure.isEmpty())
        return true;
    errorReport_(SaveFailureMessage(fileName, failure));
    return false;
}
