// The grids under the user's hand: keys pressed on StringGrid1 and StringGrid2, their context
// menus and the number dialogs, after real runs. What a key shows is checked against what a
// tick of the window's own timer shows for the same step or tour. Runs on Qt's offscreen
// platform.
#include "companions.h"
#include "engine/runstate.h"
#include "formreplay.h"
#include "gridkeys.h"
#include "run/searchrun.h"
#include "support/filesizelimit.h"
#include "support/formdriver.h"
#include "support/workdir.h"
#include "tform1.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

#include <deque>
#include <memory>
#include <optional>

using knight::State;

namespace {

// A place in the run that a test row names before the run exists: nothing shown, a step by
// number, a step counted back from the last one, or the step of a tour (-1: the last tour),
// each moved by `offset` steps.
struct Place {
    enum Anchor { Nothing, Step, Last, Tour };
    Anchor anchor = Nothing;
    int n = 0;
    int offset = 0;

    std::int32_t Resolve() const {
        switch (anchor) {
        case Nothing:
            return 0;
        case Step:
            return n + offset;
        case Last:
            return State.StepCount + offset;
        case Tour:
            return State.SolutionSteps[n < 0 ? State.SolutionCount : n] + offset;
        }
        return 0;
    }
};

Place Nothing() {
    return {};
}
Place StepAt(int s) {
    return {Place::Step, s, 0};
}
Place LastStep(int offset = 0) {
    return {Place::Last, 0, offset};
}
Place TourStep(int k, int offset = 0) {
    return {Place::Tour, k, offset};
}

// A key as pressed: the key and its modifiers.
struct Key {
    int key;
    int modifiers = Qt::NoModifier;
};

const QString Cancel = QStringLiteral("<cancel>");

} // namespace

Q_DECLARE_METATYPE(Place)
Q_DECLARE_METATYPE(Key)

class GridKeysTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<knight::testing::ScopedWorkDir> dir_;
    std::unique_ptr<TForm1> form_;
    Companions* companions_ = nullptr; // owned by the form
    GridKeys* keys_ = nullptr;
    QStringList errors_;
    std::deque<QString> answers_; // what the scripted asker types, Cancel for a cancel
    QStringList labels_;          // the questions it was asked

    template <class T> T* W(const QString& name) { return knight::testing::Child<T>(*form_, name); }
    QTableWidget* Grid(int n) { return W<QTableWidget>(QStringLiteral("StringGrid%1").arg(n)); }
    QString EditText(int n) { return W<QLineEdit>(QStringLiteral("Edit%1").arg(n))->text(); }
    QPushButton* Button2() { return W<QPushButton>(QStringLiteral("Button2")); }

    QString GridText(int n) { return knight::testing::GridText(*Grid(n)); }

    void RunFrom(const QString& square) {
        auto* edit1 = W<QLineEdit>(QStringLiteral("Edit1"));
        edit1->setFocus();
        knight::testing::TypeSquareAndEnter(edit1, square);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
    }

    // Gives grid n the focus as a user would, with a click on a cell. No cell may become the
    // current one, by the click or by any key after it.
    void FocusGrid(int n) {
        const QRect cell = Grid(n)->visualItemRect(Grid(n)->item(2, 2));
        QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {},
                          Grid(n)->viewport()->mapTo(form_.get(), cell.center()));
        QVERIFY(Grid(n)->hasFocus());
    }
    bool NoCurrentCell(int n) { return !Grid(n)->currentIndex().isValid(); }
    // Presses a key where the focus is, as a user would.
    void Press(Key k) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(k.key),
                        Qt::KeyboardModifiers(k.modifiers));
    }

    // What the replay's own tick shows for step s: Edit3 and StringGrid2.
    QString TickShows(std::int32_t s) {
        State.ReplayStep = s == 1 ? State.StepCount : s - 1;
        form_->Timer2Timer();
        return EditText(3) + QStringLiteral(" | ") + GridText(2);
    }
    // What the browser's own tick shows for tour k: Edit2, Edit4 and StringGrid1.
    QString BrowserTickShows(std::int32_t k) {
        State.ShownSolution = k == 1 ? State.SolutionCount : k - 1;
        form_->Timer1Timer();
        return EditText(2) + QStringLiteral(" | ") + EditText(4) + QStringLiteral(" | ") +
               GridText(1);
    }

    // The menu's own keyed actions: the browser's, which the menu owns, and the replay's, which
    // the replay owns. Actions that other modules add, such as the ways to the windows beside
    // this one, and the tour sent to the replay, keep their own state.
    QList<QAction*> OwnActions(QMenu* menu) {
        QList<QAction*> replay;
        for (int i = 0; i <= static_cast<int>(ReplayControl::Action::AskStep); ++i)
            replay << companions_->Replay().ActionOf(static_cast<ReplayControl::Action>(i));
        QList<QAction*> own;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && (a->parent() == menu || replay.contains(a)))
                own << a;
        return own;
    }

private slots:
    void init() {
        dir_ = std::make_unique<knight::testing::ScopedWorkDir>();
        form_ = std::make_unique<TForm1>();
        knight::ResetAll(*form_); // the run state is process-wide: start each test from zero
        errors_.clear();
        answers_.clear();
        labels_.clear();
        form_->SetErrorReport([this](const QString& m) { errors_ << m; });
        companions_ = &Wire(*form_);
        keys_ = &companions_->Keys();
        QVERIFY(keys_ != nullptr);
        keys_->SetNumberAsker(
            [this](const QString&, const QString& label, const QString&) -> std::optional<QString> {
                labels_ << label;
                if (answers_.empty())
                    qFatal("the dialog asked more often than the test answers");
                const QString answer = answers_.front();
                answers_.pop_front();
                if (answer == Cancel)
                    return std::nullopt;
                return answer;
            });
        form_->show();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
    void cleanup() {
        form_.reset();
        dir_.reset();
    }

    void replayKeys_data();
    void replayKeys();
    void spaceOnTheReplayPausesAndResumesItAlone();
    void browserKeys_data();
    void browserKeys();
    void spaceOnTheBrowserActsAsButton2();
    void otherKeysMoveNothing_data();
    void otherKeysMoveNothing();
    void tabPassesThroughTheGrids();
    void actionsNeedResults_data();
    void actionsNeedResults();
    void numberDialogs_data();
    void numberDialogs();
    void refusedAnswersShowAsCodes_data();
    void refusedAnswersShowAsCodes();
    void steppingResumesAfterAJump();
    void contextMenusListTheActionsWithTheirKeys();
    void theKeysActOnTheGridsTheyAreGiven();
};

void GridKeysTest::replayKeys_data() {
    QTest::addColumn<Place>("from");
    QTest::addColumn<Key>("key");
    QTest::addColumn<Place>("to");
    const int keypad = Qt::KeypadModifier;
    QTest::newRow("Right, nothing shown yet") << Nothing() << Key{Qt::Key_Right} << StepAt(1);
    QTest::newRow("Left, nothing shown yet") << Nothing() << Key{Qt::Key_Left} << LastStep();
    QTest::newRow("Left at step 1") << StepAt(1) << Key{Qt::Key_Left} << LastStep();
    QTest::newRow("Right at the last step") << LastStep() << Key{Qt::Key_Right} << StepAt(1);
    QTest::newRow("Right") << StepAt(57) << Key{Qt::Key_Right} << StepAt(58);
    QTest::newRow("Left") << StepAt(57) << Key{Qt::Key_Left} << StepAt(56);
    QTest::newRow("keypad Left") << StepAt(57) << Key{Qt::Key_Left, keypad} << StepAt(56);
    QTest::newRow("PageDown") << StepAt(1) << Key{Qt::Key_PageDown} << StepAt(1001);
    QTest::newRow("PageDown across the end")
        << LastStep(-10) << Key{Qt::Key_PageDown} << StepAt(990);
    QTest::newRow("PageUp across the start") << StepAt(10) << Key{Qt::Key_PageUp} << LastStep(-990);
    QTest::newRow("PageUp, nothing shown yet")
        << Nothing() << Key{Qt::Key_PageUp} << LastStep(-999);
    QTest::newRow("Home") << StepAt(57) << Key{Qt::Key_Home} << StepAt(1);
    QTest::newRow("End") << StepAt(57) << Key{Qt::Key_End} << LastStep();
    QTest::newRow("End, nothing shown yet") << Nothing() << Key{Qt::Key_End} << LastStep();
    QTest::newRow("next tour, nothing shown yet") << Nothing() << Key{Qt::Key_Down} << TourStep(1);
    QTest::newRow("next tour from step 1") << StepAt(1) << Key{Qt::Key_Down} << TourStep(1);
    QTest::newRow("next tour on tour 1") << TourStep(1) << Key{Qt::Key_Down} << TourStep(2);
    QTest::newRow("next tour just before tour 2")
        << TourStep(2, -1) << Key{Qt::Key_Down} << TourStep(2);
    QTest::newRow("next tour on the last tour") << TourStep(-1) << Key{Qt::Key_Down} << TourStep(1);
    QTest::newRow("next tour at the last step") << LastStep() << Key{Qt::Key_Down} << TourStep(1);
    QTest::newRow("previous tour, nothing shown yet")
        << Nothing() << Key{Qt::Key_Up} << TourStep(-1);
    QTest::newRow("previous tour on tour 2") << TourStep(2) << Key{Qt::Key_Up} << TourStep(1);
    QTest::newRow("previous tour just after tour 2")
        << TourStep(2, 1) << Key{Qt::Key_Up} << TourStep(2);
    QTest::newRow("previous tour on tour 1") << TourStep(1) << Key{Qt::Key_Up} << TourStep(-1);
    QTest::newRow("previous tour at step 1") << StepAt(1) << Key{Qt::Key_Up} << TourStep(-1);
}

void GridKeysTest::replayKeys() {
    QFETCH(Place, from);
    QFETCH(Key, key);
    QFETCH(Place, to);
    RunFrom(QStringLiteral("a1"));
    const std::int32_t target = to.Resolve();
    const QString tick = TickShows(target);

    if (from.anchor == Place::Nothing)
        State.ReplayStep = 0;
    else
        form_->JumpReplayTo(from.Resolve());
    form_->SetTimerEnabled(TForm1::Timer::Timer2, true); // the replay runs when the key comes
    FocusGrid(2);
    Press(key);

    QCOMPARE(State.ReplayStep, target);
    QCOMPARE(EditText(3) + QStringLiteral(" | ") + GridText(2), tick);
    QVERIFY(!form_->Timer2->isActive()); // paused
    QVERIFY(form_->Timer1->isActive());  // the browser is not the replay's business
    QVERIFY(NoCurrentCell(2));
}

void GridKeysTest::spaceOnTheReplayPausesAndResumesItAlone() {
    RunFrom(QStringLiteral("a1"));
    FocusGrid(2);
    Press({Qt::Key_Space});
    QVERIFY(!form_->Timer2->isActive());
    Press({Qt::Key_Space});
    QVERIFY(form_->Timer2->isActive());
    QVERIFY(form_->Timer1->isActive());
    QCOMPARE(Button2()->text(), QStringLiteral("Стоп"));
    QCOMPARE(State.ReplayStep, 0); // a pause shows nothing of its own
    QCOMPARE(EditText(3), QString());
}

void GridKeysTest::browserKeys_data() {
    QTest::addColumn<int>("from"); // tour on show; 0: none yet, -1: the last
    QTest::addColumn<Key>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("Right, none shown yet") << 0 << Key{Qt::Key_Right} << 1;
    QTest::newRow("Left, none shown yet") << 0 << Key{Qt::Key_Left} << -1;
    QTest::newRow("Left on the first") << 1 << Key{Qt::Key_Left} << -1;
    QTest::newRow("Right on the last") << -1 << Key{Qt::Key_Right} << 1;
    QTest::newRow("Right") << 57 << Key{Qt::Key_Right} << 58;
    QTest::newRow("Left") << 57 << Key{Qt::Key_Left} << 56;
    QTest::newRow("Home") << 57 << Key{Qt::Key_Home} << 1;
    QTest::newRow("End") << 57 << Key{Qt::Key_End} << -1;
    QTest::newRow("Home, none shown yet") << 0 << Key{Qt::Key_Home} << 1;
    QTest::newRow("End, none shown yet") << 0 << Key{Qt::Key_End} << -1;
}

void GridKeysTest::browserKeys() {
    QFETCH(int, from);
    QFETCH(Key, key);
    QFETCH(int, to);
    RunFrom(QStringLiteral("a1"));
    const std::int32_t target = to < 0 ? State.SolutionCount : to;
    const QString tick = BrowserTickShows(target);

    State.ShownSolution = from < 0 ? State.SolutionCount : from;
    if (from != 0)
        form_->ShowSolution();
    FocusGrid(1);
    Press(key);

    QCOMPARE(State.ShownSolution, target);
    QCOMPARE(EditText(2) + QStringLiteral(" | ") + EditText(4) + QStringLiteral(" | ") +
                 GridText(1),
             tick);
    // As with Button3 and Button4, stepping by itself goes on from here.
    QVERIFY(form_->Timer1->isActive());
    QVERIFY(form_->Timer2->isActive());
    QVERIFY(NoCurrentCell(1));
}

void GridKeysTest::spaceOnTheBrowserActsAsButton2() {
    RunFrom(QStringLiteral("a1"));
    FocusGrid(1);
    Press({Qt::Key_Space});
    QCOMPARE(Button2()->text(), QStringLiteral("Пуск"));
    QVERIFY(!form_->Timer1->isActive());
    Press({Qt::Key_Space});
    QCOMPARE(Button2()->text(), QStringLiteral("Стоп"));
    QVERIFY(form_->Timer1->isActive());
    QVERIFY(form_->Timer2->isActive()); // the replay goes on regardless
    QCOMPARE(State.ShownSolution, 0);
}

void GridKeysTest::otherKeysMoveNothing_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Key>("key");
    QTest::addColumn<QString>("text"); // typed text, for keys that type
    const int shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    QTest::newRow("Shift+Right on the replay") << "StringGrid2" << Key{Qt::Key_Right, shift} << "";
    QTest::newRow("Ctrl+End on the replay") << "StringGrid2" << Key{Qt::Key_End, ctrl} << "";
    QTest::newRow("a digit on the replay") << "StringGrid2" << Key{Qt::Key_2} << "2";
    QTest::newRow("Up on the browser") << "StringGrid1" << Key{Qt::Key_Up} << "";
    QTest::newRow("PageDown on the browser") << "StringGrid1" << Key{Qt::Key_PageDown} << "";
    QTest::newRow("a digit on the browser") << "StringGrid1" << Key{Qt::Key_1} << "1";
    // The keys belong to the grids alone: elsewhere they keep their own meaning.
    QTest::newRow("Down in the start-square box") << "Edit1" << Key{Qt::Key_Down} << "";
    QTest::newRow("Ctrl+G in the start-square box") << "Edit1" << Key{Qt::Key_G, ctrl} << "";
}

void GridKeysTest::otherKeysMoveNothing() {
    QFETCH(QString, focus);
    QFETCH(Key, key);
    QFETCH(QString, text);
    RunFrom(QStringLiteral("a1"));
    form_->JumpReplayTo(57);
    form_->SetTimerEnabled(TForm1::Timer::Timer2, true);
    State.ShownSolution = 3;
    form_->ShowSolution();
    const QString before = EditText(2) + EditText(3) + GridText(1) + GridText(2);
    if (focus.startsWith(QStringLiteral("StringGrid")))
        FocusGrid(focus.back().digitValue());
    else
        W<QWidget>(focus)->setFocus();

    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), static_cast<Qt::Key>(key.key),
                        text, Qt::KeyboardModifiers(key.modifiers));
    QCOMPARE(EditText(2) + EditText(3) + GridText(1) + GridText(2), before);
    QCOMPARE(State.ReplayStep, 57);
    QCOMPARE(State.ShownSolution, 3);
    QVERIFY(form_->Timer1->isActive() && form_->Timer2->isActive());
    QVERIFY(labels_.isEmpty()); // no dialog
    QVERIFY(NoCurrentCell(1) && NoCurrentCell(2));
}

void GridKeysTest::tabPassesThroughTheGrids() {
    RunFrom(QStringLiteral("a1"));
    for (int n : {1, 2}) {
        Grid(n)->setTabKeyNavigation(false); // Tab is to walk the controls, not the cells
        FocusGrid(n);
        QTest::keyClick(Grid(n), Qt::Key_Tab);
        QVERIFY(!Grid(n)->hasFocus());
        Grid(n)->setFocus(Qt::BacktabFocusReason); // coming in by the keyboard
        QVERIFY(NoCurrentCell(n));
    }
}

void GridKeysTest::actionsNeedResults_data() {
    QTest::addColumn<QString>("square"); // empty: no run
    QTest::addColumn<bool>("edited");    // the start square edited after the run
    QTest::addColumn<bool>("stopped");   // the run stopped half-way by a failing report
    QTest::addColumn<bool>("browser");
    QTest::addColumn<bool>("replay");
    QTest::addColumn<bool>("replayTours"); // the replay's jumps to the previous and next tour
    QTest::newRow("before any run") << QString() << false << false << false << false << false;
    QTest::newRow("after a run with tours")
        << QStringLiteral("a1") << false << false << true << true << true;
    QTest::newRow("after a run without tours")
        << QStringLiteral("a2") << false << false << false << true << false;
    QTest::newRow("after a reset")
        << QStringLiteral("a1") << true << false << false << false << false;
    // It found tours before it stopped, but a half-written run is as good as none.
    QTest::newRow("after a run a report failure stopped")
        << QStringLiteral("a1") << false << true << false << false << false;
}

void GridKeysTest::actionsNeedResults() {
    QFETCH(QString, square);
    QFETCH(bool, edited);
    QFETCH(bool, stopped);
    QFETCH(bool, browser);
    QFETCH(bool, replay);
    QFETCH(bool, replayTours);
    if (stopped) {
        {
            // The report outgrows this after its first few tours, and the run ends there.
            knight::testing::FileSizeLimit limit(8000);
            auto* edit1 = W<QLineEdit>(QStringLiteral("Edit1"));
            edit1->setFocus();
            knight::testing::TypeSquareAndEnter(edit1, square);
        }
        QCOMPARE(errors_.size(), 1);
        errors_.clear();
        QVERIFY(State.SolutionCount > 0 && State.StepCount > State.SolutionSteps[1]);
    } else if (!square.isEmpty()) {
        RunFrom(square);
    }
    if (edited)
        QTest::keyClick(W<QLineEdit>(QStringLiteral("Edit1")), Qt::Key_Backspace);

    for (int n : {1, 2}) {
        QMenu* menu = n == 1 ? keys_->BrowserMenu() : keys_->ReplayMenu();
        const QRect cell = Grid(n)->visualItemRect(Grid(n)->item(1, 1));
        // Through the window, as a real click comes, so that the click becomes a context menu.
        QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {},
                          Grid(n)->viewport()->mapTo(form_.get(), cell.center()));
        QTRY_VERIFY(menu->isVisible());
        for (QAction* a : OwnActions(menu)) {
            const bool tourJump = a->objectName().startsWith(QStringLiteral("Replay")) &&
                                  a->objectName().endsWith(QStringLiteral("Tour"));
            const bool expected = n == 1 ? browser : tourJump ? replayTours : replay;
            QVERIFY2(a->isEnabled() == expected, qPrintable(a->text()));
        }
        menu->hide();
    }
    // The ways to the windows beside this one go with the replay.
    for (auto opener : {Companions::Opener::Overview, Companions::Opener::Step})
        QCOMPARE(companions_->ActionOf(opener)->isEnabled(), replay);

    // Where they are disabled, their keys do nothing at all.
    const bool running1 = form_->Timer1->isActive(), running2 = form_->Timer2->isActive();
    const QString caption = Button2()->text();
    const std::int32_t shown = State.ShownSolution, step = State.ReplayStep;
    if (!browser) {
        FocusGrid(1);
        for (int k : {Qt::Key_Space, Qt::Key_Right, Qt::Key_Left, Qt::Key_Home, Qt::Key_End})
            Press({k});
        Press({Qt::Key_G, Qt::ControlModifier});
        QCOMPARE(State.ShownSolution, shown);
        QCOMPARE(EditText(2), QString());
        QCOMPARE(Button2()->text(), caption);
        QCOMPARE(form_->Timer1->isActive(), running1);
        QVERIFY(NoCurrentCell(1));
    }
    if (!replay) {
        FocusGrid(2);
        for (int k : {Qt::Key_Space, Qt::Key_Right, Qt::Key_Left, Qt::Key_PageDown, Qt::Key_Home,
                      Qt::Key_End, Qt::Key_Down, Qt::Key_Up})
            Press({k});
        Press({Qt::Key_G, Qt::ControlModifier});
        QCOMPARE(State.ReplayStep, step);
        QCOMPARE(EditText(3), QString());
        QCOMPARE(form_->Timer2->isActive(), running2);
        QVERIFY(NoCurrentCell(2));
        // Nor do F2 and F3: no window opens beside this one.
        for (int k : {Qt::Key_F2, Qt::Key_F3})
            Press({k});
        for (const QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(w == form_.get() || !w->isVisible(), qPrintable(w->windowTitle()));
    }
    QVERIFY(labels_.isEmpty());
}

void GridKeysTest::numberDialogs_data() {
    QTest::addColumn<int>("grid");
    QTest::addColumn<QStringList>("answers"); // "{last}": the highest number there is
    QTest::addColumn<QString>("shown");       // the number shown in the end; empty: none
    auto row = [](const char* name, int grid, QStringList answers, const char* shown) {
        QTest::newRow(name) << grid << answers << QString::fromLatin1(shown);
    };
    row("step 0 refused", 2, {"0", Cancel}, "");
    row("step after the last refused", 2, {"{last+1}", Cancel}, "");
    row("text refused as a step", 2, {"abc", Cancel}, "");
    row("empty step refused", 2, {"", Cancel}, "");
    row("negative step refused", 2, {"-5", Cancel}, "");
    row("step cancelled", 2, {Cancel}, "");
    row("step refused, then taken", 2, {"0", "57"}, "57");
    row("the last step", 2, {"{last}"}, "{last}");
    row("tour 0 refused", 1, {"0", Cancel}, "");
    row("tour after the last refused", 1, {"{last+1}", Cancel}, "");
    row("text refused as a tour", 1, {"abc", Cancel}, "");
    row("tour cancelled", 1, {Cancel}, "");
    row("tour refused, then taken", 1, {"x", "57"}, "57");
    row("the last tour", 1, {"{last}"}, "{last}");
}

void GridKeysTest::numberDialogs() {
    QFETCH(int, grid);
    QFETCH(QStringList, answers);
    QFETCH(QString, shown);
    RunFrom(QStringLiteral("a1"));
    const std::int32_t last = grid == 1 ? State.SolutionCount : State.StepCount;
    auto resolve = [last](QString text) {
        return text.replace(QStringLiteral("{last+1}"), QString::number(last + 1))
            .replace(QStringLiteral("{last}"), QString::number(last));
    };
    for (const QString& a : answers)
        answers_.push_back(resolve(a));
    const std::int32_t expected = shown.isEmpty() ? 0 : resolve(shown).toInt();

    FocusGrid(grid);
    Press({Qt::Key_G, Qt::ControlModifier});

    QVERIFY(answers_.empty()); // asked once for every answer, and no more
    QVERIFY2(labels_.first().contains(QStringLiteral("от 1 до %1").arg(last)),
             qPrintable(labels_.first()));
    if (labels_.size() > 1) // a refusal names the refused text
        QVERIFY2(labels_.at(1).contains(QStringLiteral("«%1»").arg(resolve(answers.first()))),
                 qPrintable(labels_.at(1)));
    if (grid == 2) {
        QCOMPARE(State.ReplayStep, expected);
        QCOMPARE(EditText(3), expected ? QStringLiteral("Ход %1").arg(expected) : QString());
        QCOMPARE(form_->Timer2->isActive(), expected == 0); // a jump pauses, a refusal does not
    } else {
        QCOMPARE(State.ShownSolution, expected);
        QCOMPARE(EditText(2), expected ? QStringLiteral("Решение  %1").arg(expected) : QString());
        QVERIFY(form_->Timer1->isActive());
    }
}

void GridKeysTest::refusedAnswersShowAsCodes_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("shown"); // between the quotes of the refusal
    // Each came back as it was typed: as markup, mirrored, invisible, or cut inside a character.
    QTest::newRow("a heading") << QStringLiteral("<h1>77") << QStringLiteral("<U+003C>h1>77");
    QTest::newRow("a link") << QStringLiteral("<a href=\"x\">9")
                            << QStringLiteral("<U+003C>a href=\"x\">9");
    QTest::newRow("right-to-left override")
        << QStringLiteral("\u202E12") << QStringLiteral("<U+202E>12");
    QTest::newRow("zero-width space") << QStringLiteral("5\u200B") << QStringLiteral("5<U+200B>");
    QTest::newRow("an emoji at the cut") << QStringLiteral("1234567890123456789\U0001F600")
                                         << QStringLiteral("1234567890123456789…");
}

void GridKeysTest::refusedAnswersShowAsCodes() {
    QFETCH(QString, answer);
    QFETCH(QString, shown);
    RunFrom(QStringLiteral("a1"));
    for (const int grid : {1, 2}) {
        labels_.clear();
        answers_ = {answer, Cancel};
        FocusGrid(grid);
        Press({Qt::Key_G, Qt::ControlModifier});
        QCOMPARE(labels_.size(), 2);
        QVERIFY2(labels_.at(1).contains(QStringLiteral("«%1»").arg(shown)),
                 qPrintable(labels_.at(1)));
    }
}

void GridKeysTest::steppingResumesAfterAJump() {
    W<QScrollBar>(QStringLiteral("ScrollBar1"))->setValue(1); // a tour every 101 ms
    W<QScrollBar>(QStringLiteral("ScrollBar2"))->setValue(20);
    RunFrom(QStringLiteral("a1"));

    FocusGrid(2);
    answers_ = {QStringLiteral("57")};
    Press({Qt::Key_G, Qt::ControlModifier});
    QCOMPARE(State.ReplayStep, 57);
    Press({Qt::Key_Space});
    QVERIFY(form_->Timer2->isActive());
    QTRY_VERIFY(State.ReplayStep != 57);
    QVERIFY2(State.ReplayStep > 57 && State.ReplayStep < 57 + 20, // on from there, not from 1
             qPrintable(QString::number(State.ReplayStep)));

    FocusGrid(1);
    Press({Qt::Key_Space}); // stop stepping, as Button2 does
    answers_ = {QStringLiteral("200")};
    Press({Qt::Key_G, Qt::ControlModifier});
    QCOMPARE(EditText(2), QStringLiteral("Решение  200"));
    Press({Qt::Key_Space});
    QTRY_VERIFY(State.ShownSolution != 200);
    QVERIFY(State.ShownSolution > 200 && State.ShownSolution < 200 + 10);
}

void GridKeysTest::contextMenusListTheActionsWithTheirKeys() {
    // Each menu row by row: the action's name, its text and its key, "-" for a separator.
    const auto layout = [](QMenu* menu, int entries) {
        QStringList rows;
        for (QAction* a : menu->actions().mid(0, entries))
            rows << (a->isSeparator() ? QStringLiteral("-")
                                      : a->objectName() + QLatin1Char('|') + a->text() +
                                            QLatin1Char('|') + a->shortcut().toString());
        return rows;
    };
    QCOMPARE(layout(keys_->BrowserMenu(), 8),
             QStringList({"BrowserToggle|Стоп / пуск|Space", "-",
                          "BrowserPrevious|Предыдущее решение|Left",
                          "BrowserNext|Следующее решение|Right", "BrowserFirst|Первое решение|Home",
                          "BrowserLast|Последнее решение|End", "-",
                          "BrowserGoTo|Перейти к решению…|Ctrl+G"}));
    const QStringList replayRows = {"ReplayToggle|Пауза / продолжить|Space",
                                    "-",
                                    "ReplayBack|Ход назад|Left",
                                    "ReplayForward|Ход вперёд|Right",
                                    "ReplayPageBack|На 1000 ходов назад|PgUp",
                                    "ReplayPageForward|На 1000 ходов вперёд|PgDown",
                                    "ReplayFirst|Первый ход|Home",
                                    "ReplayLast|Последний ход|End",
                                    "-",
                                    "ReplayPreviousTour|Предыдущее решение|Up",
                                    "ReplayNextTour|Следующее решение|Down",
                                    "-",
                                    "ReplayGoTo|Перейти к ходу…|Ctrl+G"};
    QCOMPARE(layout(keys_->ReplayMenu(), replayRows.size()), replayRows);
    // The replay's rows are its actions, in the order of ReplayControl::Action.
    const QList<QAction*> own = OwnActions(keys_->ReplayMenu());
    QCOMPARE(own.size(), static_cast<qsizetype>(ReplayControl::Action::AskStep) + 1);
    for (qsizetype i = 0; i < own.size(); ++i)
        QCOMPARE(own.at(i), companions_->Replay().ActionOf(static_cast<ReplayControl::Action>(i)));

    // Every run from the 5x5 board keeps the pages of 1000 the menu names.
    for (const char* square : {"a1", "c3"}) {
        RunFrom(QString::fromLatin1(square));
        QCOMPARE(layout(keys_->ReplayMenu(), replayRows.size()), replayRows);
    }

    // The ways to the windows beside this one, the overview's, the step window's and the tree's,
    // go at the end of the replay's menu, after a separator, and a run adds nothing after them.
    QAction* overview = companions_->ActionOf(Companions::Opener::Overview);
    QAction* step = companions_->ActionOf(Companions::Opener::Step);
    QAction* tree = companions_->ActionOf(Companions::Opener::Tree);
    QVERIFY(overview != nullptr && step != nullptr && tree != nullptr);
    const QList<QAction*> actions = keys_->ReplayMenu()->actions();
    QCOMPARE(actions.mid(actions.size() - 3), QList<QAction*>({overview, step, tree}));
    QVERIFY(actions.at(actions.size() - 4)->isSeparator());
    QCOMPARE(overview->shortcut(), QKeySequence(Qt::Key_F2));
    QCOMPARE(step->shortcut(), QKeySequence(Qt::Key_F3));
    QCOMPARE(tree->shortcut(), QKeySequence(Qt::Key_F4));
    QCOMPARE(keys_->ReplayMenu()->actions().last(), tree); // the runs above added nothing
}

void GridKeysTest::theKeysActOnTheGridsTheyAreGiven() {
    RunFrom(QStringLiteral("a1"));
    const QString tick = TickShows(1);
    const QString browserTick = BrowserTickShows(1);
    State.ReplayStep = State.ShownSolution = 0;
    // Two grids of another window, unnamed: the keys find nothing by name.
    QWidget other;
    auto* browser = new QTableWidget(5, 5, &other);
    auto* replayGrid = new QTableWidget(5, 5, &other);
    auto* keys = new GridKeys(*form_, *browser, *replayGrid, *new FormReplay(*form_));
    QCOMPARE(keys->BrowserMenu()->parent(), browser);
    QCOMPARE(keys->ReplayMenu()->parent(), replayGrid);

    QTest::keyClick(replayGrid, Qt::Key_Right);
    QCOMPARE(State.ReplayStep, 1);
    QCOMPARE(EditText(3) + QStringLiteral(" | ") + GridText(2), tick);
    QTest::keyClick(browser, Qt::Key_Right);
    QCOMPARE(State.ShownSolution, 1);
    QCOMPARE(EditText(2) + QStringLiteral(" | ") + EditText(4) + QStringLiteral(" | ") +
                 GridText(1),
             browserTick);
    // The grids keep no current cell: the keys that would move it are taken.
    QTest::keyClick(replayGrid, Qt::Key_Up, Qt::ShiftModifier);
    QVERIFY(!replayGrid->currentIndex().isValid());
    delete keys;
}

QTEST_MAIN(GridKeysTest)
#include "gridkeys_test.moc"
