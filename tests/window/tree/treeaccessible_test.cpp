// What a screen reader is told of the search tree: the view is a tree whose items are the calls
// on the stack at the step shown and the current call's children, named by square and move, the
// shown call the current item; and a fast replay is told a few times a second. On a virtual X
// server with the accessibility bus, where Qt sends its accessibility events.
#include "companions.h"
#include "run/searchtree.h"
#include "stepwindow.h"
#include "support/wiredprogram.h"
#include "tform1.h"
#include "treepicture.h"
#include "treeview.h"
#include "treewindow.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <memory>

using knight::NoNode;
using knight::SearchTree;
using knight::TreeNode;

namespace {

// The accessibility events that concern the tree view or its items, as they are raised.
struct HeardEvents {
    static inline QObject* view = nullptr;
    static inline QList<QPair<QAccessible::Event, QString>> heard;
    static void Catch(QAccessibleEvent* event) {
        QAccessibleInterface* iface = event->accessibleInterface();
        for (QAccessibleInterface* at = iface; at != nullptr; at = at->parent())
            if (at->object() == view) {
                heard.append({event->type(), iface->text(QAccessible::Name)});
                return;
            }
    }
};

// The events heard, for as long as it lives.
struct Listening {
    explicit Listening(QObject* view) {
        HeardEvents::view = view;
        HeardEvents::heard.clear();
        QAccessible::installUpdateHandler(HeardEvents::Catch);
    }
    ~Listening() {
        QAccessible::installUpdateHandler(nullptr);
        HeardEvents::view = nullptr;
    }
};

// The items under `item`, depth first, each with its level below the tree.
void Walk(QAccessibleInterface* item, int level, QList<QPair<QAccessibleInterface*, int>>& into) {
    for (int i = 0; i < item->childCount(); ++i) {
        QAccessibleInterface* child = item->child(i);
        QVERIFY(child != nullptr);
        QCOMPARE(child->parent(), item);
        QCOMPARE(item->indexOfChild(child), i);
        into.append({child, level});
        Walk(child, level + 1, into);
    }
}

} // namespace

class TreeAccessibleTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<knight::testing::WiredProgram> program_;
    TreeWindow* window_ = nullptr;

    StepWindow* Step() {
        return program_->Form().findChild<StepWindow*>(QString(), Qt::FindDirectChildrenOnly);
    }
    ReplayControl& Shown() { return Step()->Shown(); }
    TreeView* View() { return window_->View(); }
    void ShowLesson(knight::BoardShape board) {
        Step()->ShowLesson(board, {1, 1});
        QTRY_VERIFY(window_->Tree() != nullptr && window_->Tree()->Shape() == board);
    }

private slots:
    void initTestCase() {
        // Qt switches its accessibility on once it has found the accessibility bus.
        QTRY_VERIFY2_WITH_TIMEOUT(
            QAccessible::isActive(),
            "no accessibility: run this under tests/support/screenreaderbus.sh", 20000);
        program_ = std::make_unique<knight::testing::WiredProgram>();
        program_->Run(QStringLiteral("a1"));
        QVERIFY2(program_->Errors().isEmpty(), qPrintable(program_->Errors().join('\n')));
        window_ = program_->Wired().OpenTree();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
    }
    void cleanupTestCase() { program_.reset(); }
    void init() {
        Step()->ShowMainRun();
        QTRY_VERIFY(window_->Tree() != nullptr && window_->Tree()->Shape() == knight::FullBoard);
    }

    void aScreenReaderReadsTheStackAsATree_data();
    void aScreenReaderReadsTheStackAsATree();
    void aFastReplayIsToldAFewTimesASecond();
};

void TreeAccessibleTest::aScreenReaderReadsTheStackAsATree_data() {
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("step");
    QTest::newRow("3x4 first step") << 3 << 4 << 1;
    QTest::newRow("3x4 an entry") << 3 << 4 << 5;
    QTest::newRow("3x4 a retreat") << 3 << 4 << 13;
    QTest::newRow("3x4 last step") << 3 << 4 << 134;
    QTest::newRow("5x5 mid run") << 5 << 5 << 1'000'001;
}

// The items are the calls on the stack at the step shown, each under the one before, and the
// current call's children under it; the current one is the call the step leaves the search in.
void TreeAccessibleTest::aScreenReaderReadsTheStackAsATree() {
    QVERIFY(window_ != nullptr);
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(int, step);
    const Listening listening(View());
    if (cols != 5 || rows != 5)
        ShowLesson({cols, rows});
    Shown().JumpTo(step);
    QTRY_COMPARE(View()->Step(), step);
    const SearchTree& tree = *window_->Tree();
    const knight::TreeStep shown = tree.At(step);
    const TreeNode current =
        shown.retreat ? (shown.returnedTo != NoNode ? shown.returnedTo : 0) : shown.node;

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(View());
    QVERIFY(iface != nullptr);
    QCOMPARE(iface->role(), QAccessible::Tree);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Дерево поиска"));
    QList<QPair<QAccessibleInterface*, int>> items;
    Walk(iface, 0, items);
    // The path from the start square down, then the current call's children one level lower.
    const std::vector<TreeNode> path = tree.PathTo(current);
    std::vector<TreeNode> children;
    for (TreeNode c = current + 1; c < current + tree.SubtreeSize(current);
         c += tree.SubtreeSize(c))
        children.push_back(c);
    QCOMPARE(items.size(), qsizetype(path.size() + children.size()));
    QStringList names;
    QStringList expected;
    for (std::size_t k = 0; k < path.size(); ++k) {
        names << items[qsizetype(k)].first->text(QAccessible::Name);
        expected << NodeName(tree, path[k]);
        QCOMPARE(items[qsizetype(k)].second, int(k));
    }
    for (std::size_t k = 0; k < children.size(); ++k) {
        const auto& [item, level] = items[qsizetype(path.size() + k)];
        names << item->text(QAccessible::Name);
        expected << NodeName(tree, children[k]);
        QCOMPARE(level, int(path.size()));
    }
    QCOMPARE(names, expected);
    // Named by square and move, «c3, ход 5»; the current item alone active and selected.
    QVERIFY(
        QRegularExpression(QStringLiteral("^[a-e][1-5], ход \\d+$")).match(names[0]).hasMatch());
    for (const auto& [item, level] : std::as_const(items)) {
        QCOMPARE(item->role(), QAccessible::TreeItem);
        const bool isCurrent = level == int(path.size()) - 1;
        QCOMPARE(bool(item->state().active), isCurrent);
        QCOMPARE(bool(item->state().selected), isCurrent);
        if (isCurrent)
            QCOMPARE(item->text(QAccessible::Description), DescribeNode(tree, current));
    }
    // A point of the picture is the item of the call drawn there, the current call's circle
    // its own; where a band stands for calls that are no items, it is the tree's.
    const QPoint local = View()->CentreOf(current).toPoint();
    const QPoint global = View()->mapToGlobal(local);
    QAccessibleInterface* under = iface->childAt(global.x(), global.y());
    const TreeNode drawn = View()->NodeAt(local);
    if (cols != 5)
        QCOMPARE(drawn, current);
    const bool isItem = std::find(path.begin(), path.end(), drawn) != path.end() ||
                        std::find(children.begin(), children.end(), drawn) != children.end();
    if (isItem) {
        QVERIFY(under != nullptr);
        QCOMPARE(under->text(QAccessible::Name), NodeName(tree, drawn));
    } else {
        QVERIFY(under == nullptr);
    }
    // Told, once the replay rests there, with the current item named.
    QTRY_VERIFY(!HeardEvents::heard.isEmpty() &&
                HeardEvents::heard.last().second == NodeName(tree, current));
}

// A replay at a step each millisecond is told a few times a second, not at every step, and the
// step it rests on at last.
void TreeAccessibleTest::aFastReplayIsToldAFewTimesASecond() {
    QVERIFY(window_ != nullptr);
    const Listening listening(View());
    ShowLesson({4, 4});
    Shown().JumpTo(1);
    Shown().SetInterval(Shown().MinimumInterval());
    HeardEvents::heard.clear();
    QElapsedTimer clock;
    clock.start();
    Shown().SetRunning(true);
    while (clock.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    Shown().SetRunning(false);
    const qint64 elapsed = clock.elapsed();
    const int steps = Shown().Step() - 1;
    const qsizetype events = HeardEvents::heard.size();
    QVERIFY2(steps > 200, qPrintable(QString::number(steps)));
    QVERIFY2(
        events > 0 && events <= 10 * elapsed / 1000 + 2,
        qPrintable(
            QStringLiteral("%1 events in %2 ms, %3 steps").arg(events).arg(elapsed).arg(steps)));
    const SearchTree& tree = *window_->Tree();
    const knight::TreeStep last = tree.At(Shown().Step());
    const TreeNode current = last.retreat ? last.returnedTo : last.node;
    QTRY_VERIFY(HeardEvents::heard.last().second == NodeName(tree, current));
}

QTEST_MAIN(TreeAccessibleTest)
#include "treeaccessible_test.moc"
