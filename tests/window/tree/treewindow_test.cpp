// The search tree beside the main window: opened by F4 after a run, for the run the step window
// shows (the main run or a lesson board), following the replay and moving it by a click, its
// layout on a projector's screen and a full HD one, and saved as PNG and SVG. Runs on Qt's
// offscreen platform.
#include "companions.h"
#include "lessonreplay.h"
#include "run/recordedrun.h"
#include "run/searchtree.h"
#include "stepwindow.h"
#include "support/pdfpages.h"
#include "support/wiredprogram.h"
#include "tform1.h"
#include "treecanvas.h"
#include "treepage.h"
#include "treepicture.h"
#include "treeview.h"
#include "treewindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QToolTip>
#include <QXmlStreamReader>
#include <QtTest>

#include <cstdlib>

#include <memory>

using knight::NoNode;
using knight::SearchTree;
using knight::TreeNode;

namespace {

QRect InWindow(const QWidget& window, const QWidget& w) {
    return {w.mapTo(&window, QPoint(0, 0)), w.size()};
}

// Which calls of a tree a row of a test picks: the first one for which `pick` holds.
enum class Pick { Root, FirstChild, FirstDeadEnd, FirstTour, LastTour, LastCall };

TreeNode Picked(const SearchTree& tree, Pick pick) {
    switch (pick) {
    case Pick::Root:
        return 0;
    case Pick::FirstChild:
        return 1;
    case Pick::FirstDeadEnd:
        for (TreeNode n = 0; n < tree.NodeCount(); ++n)
            if (tree.IsDeadEnd(n))
                return n;
        return NoNode;
    case Pick::FirstTour:
        return tree.TourNode(1);
    case Pick::LastTour:
        return tree.TourNode(tree.TourCount());
    case Pick::LastCall:
        break;
    }
    return tree.NodeCount() - 1;
}

} // namespace

Q_DECLARE_METATYPE(Pick)

class TreeWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<knight::testing::WiredProgram> program_;
    TreeWindow* window_ = nullptr;

    TForm1& Form() { return program_->Form(); }
    StepWindow* Step() {
        return Form().findChild<StepWindow*>(QString(), Qt::FindDirectChildrenOnly);
    }
    TreeWindow* Tree() {
        return Form().findChild<TreeWindow*>(QString(), Qt::FindDirectChildrenOnly);
    }
    ReplayControl& Shown() { return Step()->Shown(); }
    TreeView* View() { return window_->View(); }
    // The window's tree: a lesson board's, as the step window shows it.
    void ShowLesson(knight::BoardShape board) {
        Step()->ShowLesson(board, {1, 1});
        QTRY_VERIFY(window_->Tree() != nullptr && window_->Tree()->Shape() == board);
    }
    void ShowMainRun() {
        Step()->ShowMainRun();
        QTRY_VERIFY(window_->Tree() != nullptr && window_->Tree()->Shape() == knight::FullBoard);
    }
    void Click(QPointF at) {
        QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
    }
    // The pointer moved over `at` without a button: QTest's own move does not reach a widget
    // then on the offscreen platform.
    void Hover(QPointF at) {
        QMouseEvent event(QEvent::MouseMove, at, View()->mapToGlobal(at), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(View(), &event);
    }

private slots:
    void initTestCase() {
        program_ = std::make_unique<knight::testing::WiredProgram>();
        QVERIFY(QTest::qWaitForWindowExposed(&Form()));
        QAction* f4 = program_->Wired().ActionOf(Companions::Opener::Tree);
        QVERIFY(!f4->isEnabled()); // nothing to show before a run
        program_->Run(QStringLiteral("a1"));
        QVERIFY2(program_->Errors().isEmpty(), qPrintable(program_->Errors().join('\n')));
        QVERIFY(f4->isEnabled());
    }
    void cleanupTestCase() { program_.reset(); }
    // Every test but the first finds the window open on the main run, whichever ran before.
    void init() {
        if (QLatin1String(QTest::currentTestFunction()) == "f4OpensTheTreeOfTheMainRun")
            return;
        if (window_ == nullptr)
            window_ = program_->Wired().OpenTree();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        ShowMainRun();
    }

    void f4OpensTheTreeOfTheMainRun();
    void theStepWindowsMenuOpensTheTree();
    void lessonShownInTheStepWindowIsTheTreeShown_data();
    void lessonShownInTheStepWindowIsTheTreeShown();
    void clickGoesToTheStepTheCallBegan_data();
    void clickGoesToTheStepTheCallBegan();
    void followsTheReplay_data();
    void followsTheReplay();
    void followsARunningReplay();
    void drawsEachStepAsAFreshPictureWould();
    void aCutRunsTreeMarksWhereItCut();
    void hoverSaysWhatTheCallIs_data();
    void hoverSaysWhatTheCallIs();
    void callsNotMadeAreHiddenWhenAsked();
    void zoomKeepsThePointAndHomeShowsAll();
    void layoutHolds_data();
    void layoutHolds();
    void savesPngAndSvgWhole();
    void savesTheWholeTreeOnOneLandscapePage();
};

void TreeWindowTest::f4OpensTheTreeOfTheMainRun() {
    Form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Form()));
    QVERIFY(Tree() == nullptr);
    QTest::keyClick(Form().findChild<QLineEdit*>(QStringLiteral("Edit1")), Qt::Key_F4);
    window_ = Tree();
    QVERIFY(window_ != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    // The step window is made for it, and not shown.
    QVERIFY(Step() != nullptr);
    QVERIFY(!Step()->isVisible());
    const SearchTree expected(knight::MainRun());
    QVERIFY(window_->Tree() != nullptr);
    QCOMPARE(window_->Tree()->NodeCount(), expected.NodeCount());
    QCOMPARE(window_->Tree()->TourCount(), 304);
    QVERIFY(window_->windowTitle().contains(QStringLiteral("a1")));
    // F4 in the tree raises the same window; F3 from it opens the step window.
    QTest::keyClick(window_, Qt::Key_F4);
    QCOMPARE(Form().findChildren<TreeWindow*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    QTest::keyClick(window_, Qt::Key_F3);
    QTRY_VERIFY(Step()->isVisible());
}

// The step window's lesson menu ends with the very action F4 runs, so that the two never differ.
void TreeWindowTest::theStepWindowsMenuOpensTheTree() {
    QVERIFY(window_ != nullptr);
    QAction* f4 = program_->Wired().ActionOf(Companions::Opener::Tree);
    auto* menu = Step()->findChild<QMenu*>(QStringLiteral("StepLessonMenu"));
    QVERIFY(menu != nullptr);
    window_->hide();
    menu->popup(Step()->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(menu->actions().contains(f4));
    QCOMPARE(f4->text(), QStringLiteral("Дерево поиска"));
    QCOMPARE(f4->shortcut(), QKeySequence(Qt::Key_F4));
    // Shown again, it lists the action once.
    menu->hide();
    menu->popup(Step()->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->actions().count(f4), 1);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(f4).center());
    QTRY_VERIFY(window_->isVisible());
    QVERIFY(!menu->isVisible());
}

void TreeWindowTest::lessonShownInTheStepWindowIsTheTreeShown_data() {
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::newRow("3x4") << 3 << 4;
    QTest::newRow("4x5") << 4 << 5;
}

void TreeWindowTest::lessonShownInTheStepWindowIsTheTreeShown() {
    QVERIFY(window_ != nullptr);
    QFETCH(int, cols);
    QFETCH(int, rows);
    ShowLesson({cols, rows});
    const SearchTree expected(*Shown().Run());
    QCOMPARE(window_->Tree()->NodeCount(), expected.NodeCount());
    QCOMPARE(window_->Tree()->TourCount(), expected.TourCount());
    QVERIFY(window_->windowTitle().contains(QStringLiteral("%1x%2").arg(cols).arg(rows)));
    // Back to the main run: its tree again.
    ShowMainRun();
    QCOMPARE(window_->Tree()->NodeCount(), SearchTree(knight::MainRun()).NodeCount());
}

void TreeWindowTest::clickGoesToTheStepTheCallBegan_data() {
    QTest::addColumn<Pick>("pick");
    QTest::newRow("the start square") << Pick::Root;
    QTest::newRow("its first child") << Pick::FirstChild;
    QTest::newRow("a dead end") << Pick::FirstDeadEnd;
    QTest::newRow("the first tour") << Pick::FirstTour;
    QTest::newRow("the last tour") << Pick::LastTour;
    QTest::newRow("the last call") << Pick::LastCall;
}

void TreeWindowTest::clickGoesToTheStepTheCallBegan() {
    QVERIFY(window_ != nullptr);
    QFETCH(Pick, pick);
    ShowLesson({3, 4});
    Shown().JumpTo(Shown().Run()->StepCount()); // every call made
    Shown().SetRunning(true);
    const SearchTree& tree = *window_->Tree();
    const TreeNode n = Picked(tree, pick);
    QVERIFY(n != NoNode);
    QCOMPARE(View()->NodeAt(View()->CentreOf(n).toPoint()), n);
    Click(View()->CentreOf(n));
    QTRY_COMPARE(Shown().Step(), tree.EntryStep(n));
    QVERIFY(!Shown().IsRunning());
    QCOMPARE(View()->Step(), tree.EntryStep(n));
}

void TreeWindowTest::followsTheReplay_data() {
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("step");
    QTest::newRow("3x4 first step") << 3 << 4 << 1;
    QTest::newRow("3x4 first retreat") << 3 << 4 << 8;
    QTest::newRow("3x4 first tour") << 3 << 4 << 12;
    QTest::newRow("3x4 last step") << 3 << 4 << 134;
    QTest::newRow("5x5 mid run") << 5 << 5 << 1'000'001;
    QTest::newRow("5x5 last step") << 5 << 5 << 3'470'158;
}

void TreeWindowTest::followsTheReplay() {
    QVERIFY(window_ != nullptr);
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(int, step);
    if (cols != 5 || rows != 5)
        ShowLesson({cols, rows});
    Shown().JumpTo(step);
    QTRY_COMPARE(View()->Step(), step);
    const SearchTree& tree = *window_->Tree();
    const knight::TreeProgress p = tree.ProgressAt(step);
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    QCOMPARE(window_->Counters(),
             QStringLiteral("Вызовов: %1 из %2 · тупиков: %3 · решений: %4 · "
                            "глубина: %5 · наибольшая глубина: %6")
                 .arg(ru.toString(p.calls), ru.toString(tree.NodeCount()), ru.toString(p.deadEnds),
                      ru.toString(p.tours), ru.toString(p.depth), ru.toString(p.deepest)));
    // The call the search stands in after the step is highlighted, wherever it is drawn.
    const knight::TreeStep shown = tree.At(step);
    const TreeNode focus = shown.retreat ? shown.returnedTo : shown.node;
    if (focus == NoNode)
        return; // the last step leaves no call
    QTRY_VERIFY(View()->isVisible());
    const QImage image = View()->grab().toImage();
    const QPointF at = View()->CentreOf(focus);
    QVERIFY2(View()->rect().contains(at.toPoint()), "the call shown is in sight");
    // Beside its label, when it is large enough to have one.
    const qreal r = View()->Frame().Radius();
    const QPoint inside =
        (r >= 8 ? at - QPointF(r * 0.7, 0) : at).toPoint() * image.devicePixelRatio();
    QCOMPARE(image.pixelColor(inside), treecolours::Highlight);
}

void TreeWindowTest::followsARunningReplay() {
    QVERIFY(window_ != nullptr);
    ShowLesson({4, 4});
    Shown().JumpTo(1);
    Shown().SetInterval(Shown().MinimumInterval());
    Shown().SetRunning(true);
    QTRY_VERIFY(Shown().Step() > 200);
    Shown().SetRunning(false);
    QTRY_COMPARE(View()->Step(), Shown().Step());
}

// The view keeps the calls it drew until the step moves what they show: step by step, on screen
// it is exactly what the tree drawn from nothing for that step is.
void TreeWindowTest::drawsEachStepAsAFreshPictureWould() {
    QVERIFY(window_ != nullptr);
    ShowLesson({3, 4});
    const SearchTree& tree = *window_->Tree();
    for (const bool whole : {true, false}) {
        window_->findChild<QCheckBox*>(QStringLiteral("TreeWhole"))->setChecked(whole);
        for (std::int32_t s = 1; s <= tree.StepCount(); s += s < 30 ? 1 : 13) {
            Shown().JumpTo(s);
            QTRY_COMPARE(View()->Step(), s);
            const QImage shown = View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QImage fresh(shown.size(), QImage::Format_RGB32);
            fresh.setDevicePixelRatio(shown.devicePixelRatio());
            {
                QPainter painter(&fresh);
                PainterCanvas canvas(painter);
                PaintTree(tree, View()->Frame(), View()->Marks(), canvas);
            }
            QVERIFY2(shown == fresh, qPrintable(QStringLiteral("step %1").arg(s)));
        }
    }
    window_->findChild<QCheckBox*>(QStringLiteral("TreeWhole"))->setChecked(true);
}

// Under the cut the tree follows the lesson, and a call that left branches out says so and
// carries the board's mark of a cut; the fixed order's tree has no such mark.
void TreeWindowTest::aCutRunsTreeMarksWhereItCut() {
    QVERIFY(window_ != nullptr);
    ShowLesson({3, 4});
    const auto cutInk = [this] {
        const QImage shown = View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor cut = treecolours::Cut;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                if (std::abs(c.red() - cut.red()) + std::abs(c.green() - cut.green()) +
                        std::abs(c.blue() - cut.blue()) <
                    24)
                    return true;
            }
        return false;
    };
    QVERIFY(!cutInk());
    Step()->SetStrategy({knight::StrategyKind::Cut});
    const auto restore = qScopeGuard([this] { Step()->SetStrategy({}); });
    QTRY_VERIFY(window_->Tree() != nullptr && window_->Tree()->NodeCount() == 23); // 46 steps
    const SearchTree& tree = *window_->Tree();
    TreeNode marked = NoNode;
    for (TreeNode n = 0; n < tree.NodeCount() && marked == NoNode; ++n)
        if (tree.CutsAt(n) > 0)
            marked = n;
    QVERIFY(marked != NoNode);
    QVERIFY2(DescribeNode(tree, marked).contains(QStringLiteral(", отсечено: ")),
             qPrintable(DescribeNode(tree, marked)));
    Shown().JumpTo(tree.StepCount());
    QTRY_COMPARE(View()->Step(), tree.StepCount());
    QTRY_VERIFY(cutInk());
}

void TreeWindowTest::hoverSaysWhatTheCallIs_data() {
    QTest::addColumn<Pick>("pick");
    QTest::addColumn<QString>("text");
    // On 3x4 from a1: a1 goes on to b3 and c2, b3 only to c1; the first tour, a1 b3 c1 a2 b4 c2
    // a3 c4 b2 a4 c3 b1, ends on b1.
    QTest::newRow("the start square")
        << Pick::Root << QStringLiteral("a1, ход 1: 2 продолжения, 2 решения ниже");
    QTest::newRow("its first child")
        << Pick::FirstChild << QStringLiteral("b3, ход 2: 1 продолжение, 2 решения ниже");
    QTest::newRow("a tour") << Pick::FirstTour << QStringLiteral("b1, ход 12: решение 1 из 2");
    QTest::newRow("a dead end") << Pick::FirstDeadEnd << QStringLiteral("a4, ход 10: тупик");
}

void TreeWindowTest::hoverSaysWhatTheCallIs() {
    QVERIFY(window_ != nullptr);
    QFETCH(Pick, pick);
    QFETCH(QString, text);
    ShowLesson({3, 4});
    const TreeNode n = Picked(*window_->Tree(), pick);
    QCOMPARE(DescribeNode(*window_->Tree(), n), text);
    Hover(View()->CentreOf(n));
    QTRY_COMPARE(QToolTip::text(), text);
}

void TreeWindowTest::callsNotMadeAreHiddenWhenAsked() {
    QVERIFY(window_ != nullptr);
    ShowLesson({3, 4});
    Shown().JumpTo(12);
    auto* whole = window_->findChild<QCheckBox*>(QStringLiteral("TreeWhole"));
    QVERIFY(whole->isChecked());
    const SearchTree& tree = *window_->Tree();
    const TreeNode later = tree.NodeCount() - 1; // made at the very end
    const QPoint at = View()->CentreOf(later).toPoint();
    QCOMPARE(View()->NodeAt(at), later);
    whole->setChecked(false);
    QCOMPARE(View()->NodeAt(at), NoNode);
    // What was made stays.
    QCOMPARE(View()->NodeAt(View()->CentreOf(tree.TourNode(1)).toPoint()), tree.TourNode(1));
    whole->setChecked(true);
    QCOMPARE(View()->NodeAt(at), later);
}

void TreeWindowTest::zoomKeepsThePointAndHomeShowsAll() {
    QVERIFY(window_ != nullptr);
    window_->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), window_);
    // The main run: one million leaves in a window's width, bands where nodes would be.
    const double whole = View()->Scale();
    const QPointF pointer(View()->width() / 3.0, View()->height() / 2.0);
    const double unit = View()->Frame().Unit(pointer.x());
    for (int i = 0; i < 40; ++i) {
        QWheelEvent event(pointer, View()->mapToGlobal(pointer), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(View(), &event);
    }
    QVERIFY(View()->Scale() > whole * 1000);
    QVERIFY(std::abs(View()->Frame().Unit(pointer.x()) - unit) < 1);
    QTest::keyClick(View(), Qt::Key_Home);
    QCOMPARE(View()->Scale(), whole);
    QTest::keyClick(View(), Qt::Key_Plus, Qt::ControlModifier);
    QVERIFY(View()->Scale() > whole);
    QTest::keyClick(View(), Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(View()->Scale(), whole);
}

void TreeWindowTest::layoutHolds_data() {
    QTest::addColumn<QSize>("size");
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
        QTest::addRow("%dx%d full", screen.width(), screen.height()) << screen;
        QTest::addRow("%dx%d windowed", screen.width(), screen.height())
            << QSize(screen.width() * 3 / 4, screen.height() - 60);
        QTest::addRow("%dx%d half", screen.width(), screen.height())
            << QSize(screen.width() / 2, screen.height() / 2);
    }
}

void TreeWindowTest::layoutHolds() {
    QVERIFY(window_ != nullptr);
    QFETCH(QSize, size);
    // The longest counters: the main run's, at its last step.
    Shown().JumpTo(knight::MainRun().StepCount());
    window_->resize(size);
    QTRY_COMPARE(window_->size(), size);
    QCoreApplication::processEvents();
    QList<QPair<QString, QRect>> shown;
    for (const char* name : {"TreeView", "TreeCounters", "TreeHint", "TreeWhole", "TreeSave"}) {
        const auto* w = window_->findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(w != nullptr && w->isVisibleTo(window_), name);
        const QRect at = InWindow(*window_, *w);
        QVERIFY2(window_->rect().contains(at), name);
        for (const auto& [other, rect] : std::as_const(shown))
            QVERIFY2(!at.intersects(rect),
                     qPrintable(QLatin1String(name) + QStringLiteral(" over ") + other));
        shown.append({QLatin1String(name), at});
    }
    for (const auto* button : window_->findChildren<QAbstractButton*>())
        QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
    const auto* counters = window_->findChild<QLabel*>(QStringLiteral("TreeCounters"));
    QVERIFY2(counters->width() >= counters->sizeHint().width(), qPrintable(counters->text()));
    const auto* hint = window_->findChild<QLabel*>(QStringLiteral("TreeHint"));
    const QRect needed = hint->fontMetrics().boundingRect(
        QRect(0, 0, hint->contentsRect().width(), 1 << 20), Qt::TextWordWrap, hint->text());
    QVERIFY(needed.height() <= hint->contentsRect().height());
    // The tree is most of the window.
    QVERIFY(View()->height() * 2 > window_->height());
}

void TreeWindowTest::savesPngAndSvgWhole() {
    QVERIFY(window_ != nullptr);
    ShowLesson({3, 4});
    Shown().JumpTo(22);
    window_->resize(900, 560);
    QTRY_COMPARE(window_->size(), QSize(900, 560));
    QStringList errors;
    window_->SetErrorReport([&errors](const QString& m) { errors << m; });
    QString suggested;
    QString chosen;
    window_->SetFileChooser([&](const QString& s) {
        suggested = s;
        return chosen;
    });
    const QString png = QDir::current().filePath(QStringLiteral("tree.png"));
    const QString svg = QDir::current().filePath(QStringLiteral("tree.svg"));
    for (const QString& name : {png, svg}) {
        // An older file of that name is replaced whole.
        QFile old(name);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(1 << 20, 'x'));
        old.close();
        chosen = name;
        window_->SaveAs();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), window_->PictureBytes(name));
    }
    QVERIFY(suggested.endsWith(QStringLiteral("knight5lesson3x4a1tree.png")));
    const QImage image(png);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), View()->size() * View()->devicePixelRatioF());
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    int circles = 0;
    int texts = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QStringLiteral("circle"))
            ++circles;
        if (xml.isStartElement() && xml.name() == QStringLiteral("text"))
            ++texts;
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(circles >= window_->Tree()->NodeCount()); // every call of 3x4, its path once more
    QVERIFY(texts > 0);
    // A folder that is not there: the failure is told and nothing is written.
    const QString missing = QDir::current().filePath(QStringLiteral("no such folder/tree.png"));
    QVERIFY(!window_->SavePicture(missing));
    QCOMPARE(errors.size(), 1);
    QVERIFY(!QFile::exists(missing));
}

void TreeWindowTest::savesTheWholeTreeOnOneLandscapePage() {
    QVERIFY(window_ != nullptr);
    ShowLesson({3, 4});
    Shown().JumpTo(22);
    QTRY_COMPARE(View()->Step(), 22);
    QStringList errors;
    window_->SetErrorReport([&errors](const QString& m) { errors << m; });
    const QString pdf = QDir::current().filePath(QStringLiteral("tree.pdf"));
    window_->SetFileChooser([&](const QString&) { return pdf; });
    window_->SaveAs();
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(knight::testing::PdfWithoutDate(bytes),
             knight::testing::PdfWithoutDate(window_->PictureBytes(pdf)));
    QVERIFY(bytes.startsWith("%PDF"));
    QVERIFY(bytes.trimmed().endsWith("%%EOF"));
    const QList<QSizeF> pages = knight::testing::PdfPages(bytes);
    QCOMPARE(pages.size(), 1);
    // A4 across: 297 by 210 mm, in points.
    QVERIFY(std::abs(pages[0].width() - 297 / 25.4 * 72) < 1);
    QVERIFY(std::abs(pages[0].height() - 210 / 25.4 * 72) < 1);

    // Readable on paper: every call of 3x4 a circle with its square's name in letters at least
    // two millimetres high, and no two circles touching.
    const SearchTree& tree = *window_->Tree();
    const TreePage page = TreePageFor(tree);
    const qreal radius = page.frame.Radius();
    QVERIFY2(radius * 0.85 * page.unitMm >= 2, qPrintable(QString::number(radius * page.unitMm)));
    QVERIFY(2 * radius < page.frame.scale);
    QVERIFY(2 * radius < page.frame.RowPixels());
    // The whole tree, inside the page.
    const QRectF inside(QPointF(0, 0), page.frame.size);
    for (TreeNode n = 0; n < tree.NodeCount(); ++n)
        QVERIFY(inside.contains(NodeCentre(tree, page.frame, n)));
    QVERIFY(QRectF(QPointF(0, 0), page.size).contains(page.tree));

    // A folder that is not there: the failure is told and nothing is written.
    const QString missing = QDir::current().filePath(QStringLiteral("no such folder/tree.pdf"));
    QVERIFY(!window_->SavePicture(missing));
    QCOMPARE(errors.size(), 1);
    QVERIFY(!QFile::exists(missing));
}

QTEST_MAIN(TreeWindowTest)
#include "treewindow_test.moc"
