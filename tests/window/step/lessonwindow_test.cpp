// The step window on a lesson board and in «Угадай шаг», after a real run from a1 in the main
// window: a lesson run shown and driven on its own while the main replay stays where it was,
// the lesson's replay keys and go-to dialog against the main replay's, the quiz's verdicts at
// hand-worked steps of the 3x4 board from a1, its score, the run held still while a question
// waits, the "only after retreats" choice running on to the next retreat, the worksheet
// written or refused, and the code in the language chosen, remembered for the next window. Runs
// on Qt's offscreen platform.
//
// The 3x4 board from a1, as worked out by hand: step 1 places the knight on a1, whose only
// free jumps are 1 (b3) and 2 (c2); steps 2..12 run straight into the first tour, which ends on
// b1; step 13 backs out of b1 to c3, whose other jumps are spent; step 17 backs out of c4 to a3,
// which goes on with jump 4 to b1 at step 18.
#include "codepanel.h"
#include "companions.h"
#include "comparedialog.h"
#include "engine/runstate.h"
#include "gridkeys.h"
#include "lesson/quiz.h"
#include "lesson/strategy.h"
#include "lessonmenu.h"
#include "lessonreplay.h"
#include "replaystops.h"
#include "run/browse.h"
#include "run/searchcode.h"
#include "stackpanel.h"
#include "stepboard.h"
#include "stepscene.h"
#include "stepview.h"
#include "stepwindow.h"
#include "support/formdriver.h"
#include "support/pdfpages.h"
#include "support/scopedsettings.h"
#include "support/wiredprogram.h"
#include "support/workdir.h"
#include "tform1.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include <deque>
#include <memory>
#include <optional>

using knight::State;

namespace {

// A step that a test row names before it knows the run: a step by number, one counted back from
// the last, or the step of a tour (-1: the last), then moved by `offset` steps and `pages` of
// the run's page.
struct Place {
    enum Anchor { Step, Last, Tour };
    Anchor anchor = Step;
    int n = 0;
    int offset = 0;
    int pages = 0;

    std::int32_t Resolve(const knight::RecordedRun& run) const {
        const std::int32_t base = anchor == Step   ? n
                                  : anchor == Last ? run.StepCount()
                                                   : run.TourStep(n < 0 ? run.TourCount() : n);
        return base + offset + pages * knight::ReplayPage(run.StepCount());
    }
};

QString TextOf(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Chooses `language` as a teacher does, in the lesson menu; false when the menu has no such
// choice.
bool ChooseLanguage(StepWindow& window, const knight::SearchCodeLanguage& language) {
    const auto* menu = knight::testing::Child<QMenu>(window, QStringLiteral("StepLanguageMenu"));
    for (QAction* choice : menu->actions())
        if (choice->text() == TextOf(language.name)) {
            choice->trigger();
            return true;
        }
    return false;
}

// The replays a row runs on: the main run, 5x5 from a1, and lessons whose pages are 10 and 100.
struct ShownRun {
    const char* name;
    knight::BoardShape board; // the full board: the main run
};
constexpr ShownRun ShownRuns[] = {
    {"main run", knight::FullBoard}, {"lesson 3x4", {3, 4}}, {"lesson 4x5", {4, 5}}};

const QString Cancel = QStringLiteral("<cancel>");

} // namespace

Q_DECLARE_METATYPE(Place)
Q_DECLARE_METATYPE(knight::BoardShape)
Q_DECLARE_METATYPE(const knight::SearchCodeLanguage*)

class LessonWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<knight::testing::WiredProgram> program_;
    TForm1* form_ = nullptr;           // the program's
    Companions* companions_ = nullptr; // the program's
    StepWindow* window_ = nullptr;
    QStringList errors_;

    // Shows the main run, or a lesson from a1 on `board`.
    void ShowRun(knight::BoardShape board) {
        if (board == knight::FullBoard)
            window_->ShowMainRun();
        else
            window_->ShowLesson(board, {1, 1});
    }

    void Activate() {
        window_->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window_);
        window_->Board()->setFocus();
    }
    void Key(Qt::Key key) { QTest::keyClick(window_->Board(), key); }

private slots:
    void initTestCase() {
        program_ = std::make_unique<knight::testing::WiredProgram>();
        form_ = &program_->Form();
        companions_ = &program_->Wired();
        form_->SetErrorReport([this](const QString& m) { errors_ << m; });
        auto* edit = knight::testing::Child<QLineEdit>(*form_, QStringLiteral("Edit1"));
        knight::testing::TypeSquareAndEnter(edit, QStringLiteral("a1"));
        QCOMPARE(State.SolutionCount, 304);
        form_->Timer1->stop();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_));
        QTest::keyClick(edit, Qt::Key_F3);
        window_ = form_->findChild<StepWindow*>();
        QVERIFY(window_ != nullptr);
        QTRY_VERIFY(window_->isVisible());
        window_->SetErrorReport([this](const QString& m) { errors_ << m; });
    }
    void cleanupTestCase() { program_.reset(); }
    void init() {
        window_->SetQuizMode(knight::quiz::Mode::Off);
        window_->SetStrategy({});
        window_->ShowLesson({3, 4}, {1, 1});
        QCOMPARE(window_->ShownStep(), 1);
        Activate();
    }
    void cleanup() {
        window_->SetQuizMode(knight::quiz::Mode::Off);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
    }

    void aLessonIsDrivenOnItsOwn();
    void theLessonsActionsAreTheMainReplays();
    void bothReplaysMoveByOneRule_data();
    void bothReplaysMoveByOneRule();
    void bothReplaysAskForAStepAlike_data();
    void bothReplaysAskForAStepAlike();
    void theQuizJudgesAnswers_data();
    void theQuizJudgesAnswers();
    void theScoreCountsAndResets();
    void whatIsSavedHidesTheAnswerAsTheScreenDoes();
    void anotherRunDropsTheVerdict();
    void compareIsOfTheBoardShown();
    void aStrategyIsTheRunShown();
    void aTypedOrderNumbersTheJumps();
    void theOrderDialogTakesOnlyAPermutation();
    void aStrategyOnTheMainRunsBoard();
    void theCodeIsTheStrategysProgram();
    void aComparisonRowOpensAsTheRunShown();
    void aQuestionHoldsTheRunStill();
    void onlyRetreatsRunsOnToTheNextRetreat();
    void theWorksheetIsWrittenOrRefused();
    void theQuizFitsAProjectorsScreen();
    void theStopsAndSpeedKeysFollowTheLesson();
    void theConditionStopsLandOnTheirStep_data();
    void theConditionStopsLandOnTheirStep();
    void theCodeIsInTheLanguageChosen_data();
    void theCodeIsInTheLanguageChosen();
    void aRememberedLanguageIsOneOfTheLanguagesOrTheDefault_data();
    void aRememberedLanguageIsOneOfTheLanguagesOrTheDefault();
};

void LessonWindowTest::aLessonIsDrivenOnItsOwn() {
    form_->JumpReplayTo(500);
    QTRY_COMPARE(State.ReplayStep, 500);
    window_->ShowLesson({3, 4}, {1, 1});
    const knight::RecordedRun* run = window_->Shown().Run();
    QVERIFY(run != nullptr);
    QCOMPARE(run->Shape(), (knight::BoardShape{3, 4}));
    QCOMPARE(run->StepCount(), 134);
    QCOMPARE(window_->Board()->Picture().board, (knight::BoardShape{3, 4}));
    QVERIFY(window_->windowTitle().contains(QStringLiteral("3x4")));

    // The window's keys and buttons move the lesson, never the main replay.
    Activate();
    Key(Qt::Key_Right);
    QTRY_COMPARE(window_->ShownStep(), 2);
    Key(Qt::Key_Down); // the next tour
    QTRY_COMPARE(window_->ShownStep(), 12);
    knight::testing::Child<QPushButton>(*window_, QStringLiteral("StepBack"))->click();
    QTRY_COMPARE(window_->ShownStep(), 11);
    Key(Qt::Key_End);
    QTRY_COMPARE(window_->ShownStep(), 134);
    QCOMPARE(State.ReplayStep, 500);
    // The main replay's moves leave the lesson alone.
    form_->JumpReplayTo(501);
    QCoreApplication::processEvents();
    QCOMPARE(window_->ShownStep(), 134);

    // Another board and start square, chosen in the lesson menu, are another run; back to the
    // main run, the main replay's step.
    const auto choose = [this](const QString& menu, const QString& text) {
        for (QAction* action : window_->findChild<QMenu*>(menu)->actions())
            if (action->text() == text)
                return action->trigger();
        QFAIL(qPrintable(text));
    };
    auto* lessonMenu = window_->findChild<QMenu*>(QStringLiteral("StepLessonMenu"));
    QVERIFY(lessonMenu != nullptr);
    choose(QStringLiteral("StepBoardMenu"), QStringLiteral("Урок: доска 4x5"));
    choose(QStringLiteral("StepStartMenu"), QStringLiteral("b2"));
    QCOMPARE(window_->Shown().Run()->Shape(), (knight::BoardShape{4, 5}));
    QCOMPARE(window_->Shown().StartSquare(), QStringLiteral("b2"));
    window_->ShowMainRun();
    QVERIFY(!window_->ShowsLesson());
    QTRY_COMPARE(window_->ShownStep(), 501);
    QCOMPARE(window_->Board()->Picture().board, knight::FullBoard);
    Key(Qt::Key_Right);
    QTRY_COMPARE(State.ReplayStep, 502);
}

void LessonWindowTest::theLessonsActionsAreTheMainReplays() {
    // Row by row the same action, key and words; only the page follows the run's length.
    const ReplayControl& main = companions_->Replay();
    for (const auto& [board, page] :
         {std::pair{knight::BoardShape{3, 4}, 10}, std::pair{knight::BoardShape{4, 5}, 100}}) {
        window_->ShowLesson(board, {1, 1});
        for (int i = 0; i <= static_cast<int>(ReplayControl::Action::AskStep); ++i) {
            const auto action = static_cast<ReplayControl::Action>(i);
            const QAction* ours = window_->Lesson().ActionOf(action);
            const QAction* theirs = main.ActionOf(action);
            QCOMPARE(ours->shortcut(), theirs->shortcut());
            QCOMPARE(
                ours->text(),
                QString(theirs->text()).replace(QStringLiteral("1000"), QString::number(page)));
            QCOMPARE(ours->objectName().mid(6), theirs->objectName().mid(6)); // Lesson…, Replay…
        }
        QCOMPARE(window_->Lesson().ActionOf(ReplayControl::Action::PageBack)->text(),
                 QStringLiteral("На %1 ходов назад").arg(page));
    }
}

void LessonWindowTest::bothReplaysMoveByOneRule_data() {
    QTest::addColumn<knight::BoardShape>("board");
    QTest::addColumn<Place>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<Place>("to");
    struct Move {
        const char* name;
        Place from;
        Qt::Key key;
        Place to;
    };
    const Move moves[] = {
        {"Right at the last step", {Place::Last}, Qt::Key_Right, {Place::Step, 1}},
        {"Left at step 1", {Place::Step, 1}, Qt::Key_Left, {Place::Last}},
        {"PageDown", {Place::Step, 1}, Qt::Key_PageDown, {Place::Step, 1, 0, 1}},
        {"PageDown across the end",
         {Place::Last, 0, -3},
         Qt::Key_PageDown,
         {Place::Step, 0, -3, 1}},
        {"PageUp across the start", {Place::Step, 3}, Qt::Key_PageUp, {Place::Last, 0, 3, -1}},
        {"Home", {Place::Step, 7}, Qt::Key_Home, {Place::Step, 1}},
        {"End", {Place::Step, 7}, Qt::Key_End, {Place::Last}},
        {"next tour just before tour 2", {Place::Tour, 2, -1}, Qt::Key_Down, {Place::Tour, 2}},
        {"next tour on the last tour", {Place::Tour, -1}, Qt::Key_Down, {Place::Tour, 1}},
        {"next tour at the last step", {Place::Last}, Qt::Key_Down, {Place::Tour, 1}},
        {"previous tour just after tour 1", {Place::Tour, 1, 1}, Qt::Key_Up, {Place::Tour, 1}},
        {"previous tour on the first tour", {Place::Tour, 1}, Qt::Key_Up, {Place::Tour, -1}},
        {"previous tour at step 1", {Place::Step, 1}, Qt::Key_Up, {Place::Tour, -1}},
    };
    for (const ShownRun& run : ShownRuns)
        for (const Move& move : moves)
            QTest::addRow("%s, %s", run.name, move.name)
                << run.board << move.from << static_cast<int>(move.key) << move.to;
}

void LessonWindowTest::bothReplaysMoveByOneRule() {
    QFETCH(knight::BoardShape, board);
    QFETCH(Place, from);
    QFETCH(int, key);
    QFETCH(Place, to);
    ShowRun(board);
    ReplayControl& replay = window_->Shown();
    const knight::RecordedRun& run = *replay.Run();
    QCOMPARE(run.Shape(), board);
    Activate();
    replay.JumpTo(from.Resolve(run));
    replay.SetRunning(true); // a move pauses it
    Key(static_cast<Qt::Key>(key));
    QCOMPARE(replay.Step(), to.Resolve(run));
    QVERIFY(!replay.IsRunning());
}

void LessonWindowTest::bothReplaysAskForAStepAlike_data() {
    QTest::addColumn<knight::BoardShape>("board");
    QTest::addColumn<QStringList>("answers"); // "{last}": the last step; "{last+1}" one beyond
    QTest::addColumn<QString>("shown");       // the step shown in the end; empty: the one before
    struct Asked {
        const char* name;
        QStringList answers;
        const char* shown;
    };
    const Asked asked[] = {
        {"step 0 refused, then 57 taken", {"0", "57"}, "57"},
        {"text refused, then cancelled", {"abc", Cancel}, ""},
        {"step after the last refused", {"{last+1}", Cancel}, ""},
        {"the last step", {"{last}"}, "{last}"},
        {"cancelled", {Cancel}, ""},
    };
    for (const ShownRun& run : ShownRuns)
        for (const Asked& a : asked)
            QTest::addRow("%s, %s", run.name, a.name)
                << run.board << a.answers << QString::fromLatin1(a.shown);
}

void LessonWindowTest::bothReplaysAskForAStepAlike() {
    QFETCH(knight::BoardShape, board);
    QFETCH(QStringList, answers);
    QFETCH(QString, shown);
    ShowRun(board);
    ReplayControl& replay = window_->Shown();
    const std::int32_t last = replay.Run()->StepCount();
    const auto resolve = [last](QString text) {
        return text.replace(QStringLiteral("{last+1}"), QString::number(last + 1))
            .replace(QStringLiteral("{last}"), QString::number(last));
    };
    std::deque<QString> script;
    for (const QString& a : std::as_const(answers))
        script.push_back(resolve(a));
    QStringList asked; // title, label and starting text of every question
    const NumberAsker asker = [&](const QString& title, const QString& label,
                                  const QString& text) -> std::optional<QString> {
        asked << title + QLatin1Char('|') + label + QLatin1Char('|') + text;
        if (script.empty())
            qFatal("the dialog asked more often than the test answers");
        const QString answer = script.front();
        script.pop_front();
        return answer == Cancel ? std::nullopt : std::optional<QString>(answer);
    };
    companions_->Keys().SetNumberAsker(asker);
    window_->Lesson().SetAsker(asker);
    const auto restore = qScopeGuard([this] {
        companions_->Keys().SetNumberAsker({});
        window_->Lesson().SetAsker({});
    });

    Activate();
    replay.JumpTo(5);
    QTest::keyClick(window_->Board(), Qt::Key_G, Qt::ControlModifier);

    QVERIFY(script.empty()); // asked once for every answer, and no more
    const QString question = QStringLiteral("Номер хода, от 1 до %1:").arg(last);
    QCOMPARE(asked.first(), QStringLiteral("Перейти к ходу|") + question + QStringLiteral("|5"));
    if (asked.size() > 1) // a refusal names the refused text, and offers it again
        QCOMPARE(asked.at(1), QStringLiteral("Перейти к ходу|«%1» — нет хода с таким номером.\n")
                                      .arg(resolve(answers.first())) +
                                  question + QLatin1Char('|') + resolve(answers.first()));
    QCOMPARE(replay.Step(), shown.isEmpty() ? 5 : resolve(shown).toInt());
}

void LessonWindowTest::theQuizJudgesAnswers_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("answer"); // 1..8, or 0 for Backspace
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("words");
    // The keys and the verdict on the line; every verdict's words: quiz_test.cpp.
    QTest::newRow("entry, the next jump") << 1 << 1 << true << "Верно: прыжок 1 с a1 на b3.";
    QTest::newRow("entry, back too early")
        << 1 << 0 << false << "Неверно: назад ещё рано — прыжок 1 с a1 ведёт на свободное поле b3.";
    QTest::newRow("retreat, back again")
        << 13 << 0 << true << "Верно: назад — с c3 больше нет прыжков на свободные поля.";
    QTest::newRow("retreat, the jump just undone")
        << 13 << 5 << false << "Неверно: прыжок 5 с c3 уже испробован, поиск с него вернулся.";
}

void LessonWindowTest::theQuizJudgesAnswers() {
    QFETCH(int, step);
    QFETCH(int, answer);
    QFETCH(bool, right);
    QFETCH(QString, words);
    window_->Shown().JumpTo(step);
    window_->SetQuizMode(knight::quiz::Mode::EveryStep);
    QVERIFY(window_->IsAsking());
    QCOMPARE(window_->ShownStep(), step);
    Key(answer == knight::quiz::Back ? Qt::Key_Backspace
                                     : static_cast<Qt::Key>(Qt::Key_0 + answer));
    // Right or wrong, the step the search really takes is shown, with the verdict over it.
    QTRY_COMPARE(window_->ShownStep(), step + 1);
    QVERIFY(window_->QuizText().startsWith(words));
    QCOMPARE(window_->Score(), (knight::quiz::Score{1, right ? 1 : 0, right ? 1 : 0}));
    QVERIFY(window_->IsAsking()); // every step: the next question waits
}

void LessonWindowTest::theScoreCountsAndResets() {
    window_->SetQuizMode(knight::quiz::Mode::EveryStep);
    // a1 → b3 by jump 1, b3 → c1 by jump 4, c1 → a2 by jump 7, a2 → b4 by jump 1.
    for (const Qt::Key key : {Qt::Key_1, Qt::Key_4, Qt::Key_Backspace, Qt::Key_1})
        Key(key); // right, right, wrong, right
    QTRY_COMPARE(window_->ShownStep(), 5);
    QCOMPARE(window_->Score(), (knight::quiz::Score{4, 3, 1}));
    QCOMPARE(window_->findChild<QLabel*>(QStringLiteral("StepScore"))->text(),
             QStringLiteral("Угадано 3 из 4, подряд 1"));
    // A new start square is a new quiz.
    window_->ShowLesson({3, 4}, {3, 4});
    QCOMPARE(window_->Score(), knight::quiz::Score{});
}

void LessonWindowTest::whatIsSavedHidesTheAnswerAsTheScreenDoes() {
    window_->Shown().JumpTo(5);
    window_->SetQuizMode(knight::quiz::Mode::EveryStep);
    QVERIFY(window_->IsAsking());
    // The colour of the jump taken next, as often as a saved picture of the step shows it.
    const QString next = StepScene::JumpColor(knight::JumpState::Next).name();
    const auto nextMarks = [this, &next](const QString& name) {
        if (!window_->SavePicture(name))
            return -1;
        QFile svg(name);
        return svg.open(QIODevice::ReadOnly)
                   ? int(QString::fromUtf8(svg.readAll()).count(next, Qt::CaseInsensitive))
                   : -1;
    };
    const int asked = nextMarks(QStringLiteral("asked.svg"));
    // The handout prints the view the screen shows: concealed, the words without what comes
    // next, the loop's and the innermost level's jump untold.
    const knight::RecordedRun& run = *window_->Shown().Run();
    const StepView view = ViewOfStep(run, 5, Telling::Concealed);
    QVERIFY(!view.words.contains(QStringLiteral("Следующий шаг")));
    QCOMPARE(view.line.jump, -1);
    QCOMPARE(view.stack.frames[static_cast<std::size_t>(view.stack.highlighted)].jump, -1);
    for (const knight::JumpState state : view.picture.step->jumps)
        QVERIFY(state != knight::JumpState::Next);
    QVERIFY(window_->SavePicture(QStringLiteral("asked.pdf")));
    // Without the quiz the same step shows the jump taken next, beside the legend's sample.
    window_->SetQuizMode(knight::quiz::Mode::Off);
    QCOMPARE(window_->ShownStep(), 5);
    const int told = nextMarks(QStringLiteral("told.svg"));
    QVERIFY2(asked >= 0 && told > asked, qPrintable(QStringLiteral("%1, %2").arg(asked).arg(told)));
}

void LessonWindowTest::anotherRunDropsTheVerdict() {
    window_->SetQuizMode(knight::quiz::Mode::EveryStep);
    Key(Qt::Key_1); // a1 → b3 by jump 1: right
    QTRY_VERIFY(window_->QuizText().startsWith(QStringLiteral("Верно")));
    // The main run, another board, another start square: the verdict was on another run.
    window_->ShowMainRun();
    QVERIFY(!window_->QuizText().startsWith(QStringLiteral("Верно")));
    QCOMPARE(window_->Score(), knight::quiz::Score{});
    window_->ShowLesson({3, 4}, {1, 1});
    Key(Qt::Key_1);
    QTRY_VERIFY(window_->QuizText().startsWith(QStringLiteral("Верно")));
    window_->ShowLesson({4, 3}, {1, 1});
    QVERIFY(!window_->QuizText().startsWith(QStringLiteral("Верно")));
}

void LessonWindowTest::compareIsOfTheBoardShown() {
    auto* compare = window_->findChild<QAction*>(QStringLiteral("StepCompare"));
    QVERIFY(compare != nullptr);
    compare->trigger();
    CompareDialog* dialog = window_->findChild<CompareDialog*>();
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->windowTitle().contains(QStringLiteral("3x4")));
    QVERIFY(dialog->windowTitle().contains(QStringLiteral("a1")));
    QTRY_VERIFY(dialog->IsDone());
    QCOMPARE(dialog->Table()->item(0, 1)->text(), QStringLiteral("134"));
    dialog->close();
    QTRY_VERIFY(window_->findChild<CompareDialog*>() == nullptr);
}

// Chooses `text` in the lesson menu's «Стратегия».
static void ChooseStrategy(StepWindow& window, const QString& text) {
    for (QAction* action :
         knight::testing::Child<QMenu>(window, QStringLiteral("StepStrategyMenu"))->actions())
        if (action->text().startsWith(text))
            return action->trigger();
    QFAIL(qPrintable(text));
}

void LessonWindowTest::aStrategyIsTheRunShown() {
    // 3x4 from a1 under Warnsdorff's rule: b3, one free square onward, before c2, two.
    ChooseStrategy(*window_, QStringLiteral("Правило Варнсдорфа"));
    QVERIFY(window_->ShowsLesson());
    QCOMPARE(window_->ShownStep(), 1);
    QCOMPARE(window_->StrategyOf().kind, knight::StrategyKind::Warnsdorff);
    QVERIFY(window_->Words().endsWith(QStringLiteral(
        "Следующий шаг поиска — прыжок 1 с a1 на b3 (Варнсдорф: с b3 дальше всего 1 прыжок).")));
    auto* legend = knight::testing::Child<QWidget>(*window_, QStringLiteral("StepLegend"));
    QVERIFY(!legend->accessibleDescription().contains(QStringLiteral("отсечён")));

    // The cut: at step 36 the knight on c2 leaves jump 7 to a3 out, on the board, in the
    // words and in the legend; the stack numbers c2's jump to b4 as the eighth.
    ChooseStrategy(*window_, QStringLiteral("С отсечением"));
    QCOMPARE(window_->Shown().Run()->StepCount(), 46);
    window_->Shown().JumpTo(36);
    QTRY_COMPARE(window_->Board()->Picture().step->step, 36);
    QCOMPARE(window_->Board()->Picture().step->jumps[6], knight::JumpState::Cut);
    QVERIFY(window_->Words().contains(
        QStringLiteral("Отсечено: прыжок 7 на a3 — у каждого из полей b3 и b4")));
    QVERIFY(window_->Stack()->Description().contains(QStringLiteral("c2 · прыжок 8 из 8")));
    QVERIFY(
        legend->accessibleDescription().contains(StepScene::JumpLegend(knight::JumpState::Cut)));
    // Its picture is named apart from the fixed order's of the same step.
    QString suggested;
    window_->SetFileChooser([&suggested](const QString& name) {
        suggested = name;
        return QString();
    });
    window_->SaveAs();
    window_->SetFileChooser([](const QString&) { return QString(); });
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("knight5lesson3x4cuta1step36.png"));

    // The fixed order again: the lesson as it always was, the legend without the cut.
    ChooseStrategy(*window_, QStringLiteral("Порядок прыжков 1–8"));
    QCOMPARE(window_->Shown().Run()->StepCount(), 134);
    QVERIFY(!legend->accessibleDescription().contains(QStringLiteral("отсечён")));
}

void LessonWindowTest::aTypedOrderNumbersTheJumps() {
    auto* menu = window_->findChild<LessonMenu*>();
    QVERIFY(menu != nullptr);
    std::optional<knight::JumpOrder> typed = knight::JumpOrder{2, 1, 3, 4, 5, 6, 7, 8};
    menu->SetOrderAsker([&typed](QWidget*, const knight::JumpOrder&) { return typed; });
    ChooseStrategy(*window_, QStringLiteral("Порядок прыжков…"));
    QCOMPARE(window_->StrategyOf(), (knight::Strategy{knight::StrategyKind::Order, *typed}));
    // Jump 2 of the fixed order, to c2, is tried first: it is "прыжок 1" now.
    QVERIFY(window_->Words().endsWith(
        QStringLiteral("Следующий шаг поиска — прыжок 1 с a1 на c2 (порядок класса 21345678).")));
    QVERIFY(window_->Stack()->Description().contains(QStringLiteral("a1 · прыжок 1 из 8")));
    // The quiz asks in that order: the mark of jump 2 to c2, numbered 1, answers 1, rightly.
    window_->SetQuizMode(knight::quiz::Mode::EveryStep);
    QVERIFY(window_->IsAsking());
    const StepBoard& board = *window_->Board();
    const QPoint at = ((board.Scene().JumpMark(2).center() * board.Scale()) +
                       QPointF((board.width() - board.PictureSize().width()) / 2,
                               (board.height() - board.PictureSize().height()) / 2))
                          .toPoint();
    QTest::mouseClick(window_->Board(), Qt::LeftButton, {}, at);
    QTRY_COMPARE(window_->Score().asked, 1);
    QCOMPARE(window_->Score().right, 1);
    QVERIFY(window_->QuizText().startsWith(
        QStringLiteral("Верно: прыжок 1 с a1 на c2 (порядок класса 21345678).")));
    window_->SetQuizMode(knight::quiz::Mode::Off);
    // The class thinks better of it: the order shown stays, and so does the menu's mark.
    typed.reset();
    ChooseStrategy(*window_, QStringLiteral("Порядок прыжков 21345678"));
    QCOMPARE(window_->StrategyOf().order, (knight::JumpOrder{2, 1, 3, 4, 5, 6, 7, 8}));
    ChooseStrategy(*window_, QStringLiteral("Правило Варнсдорфа"));
    ChooseStrategy(*window_, QStringLiteral("Порядок прыжков…"));
    QCOMPARE(window_->StrategyOf().kind, knight::StrategyKind::Warnsdorff);
    for (QAction* action :
         knight::testing::Child<QMenu>(*window_, QStringLiteral("StepStrategyMenu"))->actions())
        QCOMPARE(action->isChecked(), action->text() == QStringLiteral("Правило Варнсдорфа"));
    menu->SetOrderAsker([](QWidget*, const knight::JumpOrder&) { return std::nullopt; });
}

// The dialog itself: it does not hold the caller up, refuses what is no order in words and stays
// open, and takes a right one when it closes.
void LessonWindowTest::theOrderDialogTakesOnlyAPermutation() {
    auto* menu = window_->findChild<LessonMenu*>();
    QVERIFY(menu != nullptr);
    menu->SetOrderAsker({});
    const auto guard = qScopeGuard([menu] {
        menu->SetOrderAsker([](QWidget*, const knight::JumpOrder&) { return std::nullopt; });
    });
    for (QAction* action :
         knight::testing::Child<QMenu>(*window_, QStringLiteral("StepStrategyMenu"))->actions())
        if (action->data().toInt() == static_cast<int>(knight::StrategyKind::Order))
            action->trigger();
    auto* dialog = window_->findChild<QDialog*>(QStringLiteral("JumpOrderDialog"));
    QVERIFY(dialog != nullptr);
    QTRY_VERIFY(dialog->isVisible());
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("JumpOrderEdit"));
    auto* problem = dialog->findChild<QLabel*>(QStringLiteral("JumpOrderProblem"));
    QVERIFY(edit != nullptr && problem != nullptr);
    edit->setText(QStringLiteral("11234567"));
    dialog->accept();
    QVERIFY(dialog->isVisible());
    QVERIFY(!problem->text().isEmpty());
    QVERIFY(window_->StrategyOf().kind != knight::StrategyKind::Order);
    edit->setText(QStringLiteral("8 7 6 5 4 3 2 1"));
    dialog->accept();
    QTRY_VERIFY(window_->findChild<QDialog*>(QStringLiteral("JumpOrderDialog")) == nullptr);
    QCOMPARE(window_->StrategyOf(), (knight::Strategy{knight::StrategyKind::Order,
                                                      knight::JumpOrder{8, 7, 6, 5, 4, 3, 2, 1}}));
}

void LessonWindowTest::aStrategyOnTheMainRunsBoard() {
    // From the main run a strategy searches its board and start square as a lesson of 5x5.
    window_->ShowMainRun();
    ChooseStrategy(*window_, QStringLiteral("С отсечением"));
    QVERIFY(window_->ShowsLesson());
    QCOMPARE(window_->Lesson().Board(), knight::FullBoard);
    const knight::StrategyFigures cut =
        knight::SearchWithStrategy(knight::FullBoard, {1, 1}, {knight::StrategyKind::Cut});
    QCOMPARE(window_->Shown().Run()->StepCount(), cut.steps);
    QCOMPARE(window_->Shown().Run()->TourCount(), 304);
    QCOMPARE(State.SolutionCount, 304); // the main run as it was
}

void LessonWindowTest::theCodeIsTheStrategysProgram() {
    QVERIFY(ChooseLanguage(*window_, knight::PythonCode));
    const auto guard = qScopeGuard([this] { ChooseLanguage(*window_, knight::PseudoCode); });
    const CodePanel& code = *window_->Code();
    QCOMPARE(code.count(), static_cast<int>(knight::PythonCode.lines.size()));
    ChooseStrategy(*window_, QStringLiteral("Правило Варнсдорфа"));
    // The program with the strategies, its rule and board written in, lit where the step is.
    const knight::SearchCodeLanguage& program = knight::PythonStrategyCode;
    QCOMPARE(code.count(), static_cast<int>(program.lines.size()));
    QVERIFY(code.LineText(0).startsWith(QStringLiteral("COLS = 3")));
    QVERIFY(code.LineText(5).startsWith(QStringLiteral("RULE = WARNSDORFF")));
    QCOMPARE(code.HighlightedLine(), static_cast<int>(program.Line(knight::CodeLine::Enter)));
    QVERIFY(code.LineText(static_cast<int>(program.Line(knight::CodeLine::Loop)))
                .endsWith(QStringLiteral("← прыжок 1")));
    // Another language keeps the strategy; the fixed order is the language's own program.
    QVERIFY(ChooseLanguage(*window_, knight::CppCode));
    QCOMPARE(code.count(), static_cast<int>(knight::CppStrategyCode.lines.size()));
    QVERIFY(code.LineText(8).startsWith(QStringLiteral("const Rule RULE = WARNSDORFF;")));
    ChooseStrategy(*window_, QStringLiteral("Порядок прыжков 1–8"));
    QCOMPARE(code.count(), static_cast<int>(knight::CppCode.lines.size()));
    QCOMPARE(code.HighlightedLine(),
             static_cast<int>(knight::CppCode.Line(knight::CodeLine::Enter)));
}

void LessonWindowTest::aComparisonRowOpensAsTheRunShown() {
    knight::testing::Child<QAction>(*window_, QStringLiteral("StepCompare"))->trigger();
    CompareDialog* dialog = window_->findChild<CompareDialog*>();
    QVERIFY(dialog != nullptr);
    QTRY_VERIFY(dialog->IsDone());
    // A double click on the worst turn of the fixed order: 23456781 finds its first tour at
    // step 112.
    QTableWidget* table = dialog->Table();
    const int worst = table->rowCount() - 1;
    table->scrollToItem(table->item(worst, 0));
    const QPoint cell = table->visualItemRect(table->item(worst, 0)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell);
    QCOMPARE(window_->StrategyOf(),
             (knight::Strategy{knight::StrategyKind::Order, knight::RotatedOrder(1)}));
    QCOMPARE(window_->Shown().Run()->TourStep(1), 112);
    // «Показать» opens the row chosen: the cut.
    table->setCurrentCell(2, 0);
    knight::testing::Child<QPushButton>(*dialog, QStringLiteral("CompareOpen"))->click();
    QCOMPARE(window_->StrategyOf().kind, knight::StrategyKind::Cut);
    QCOMPARE(window_->Shown().Run()->StepCount(), 46);
    QCOMPARE(window_->ShownStep(), 1);
    dialog->close();
    QTRY_VERIFY(window_->findChild<CompareDialog*>() == nullptr);
}

void LessonWindowTest::aQuestionHoldsTheRunStill() {
    window_->Shown().JumpTo(5);
    window_->SetQuizMode(knight::quiz::Mode::EveryStep);
    QVERIFY(window_->IsAsking());
    Key(Qt::Key_Right);
    Key(Qt::Key_End);
    Key(Qt::Key_Space);
    auto* forward = knight::testing::Child<QPushButton>(*window_, QStringLiteral("StepForward"));
    QVERIFY(!forward->isEnabled());
    // Nothing on the screen tells the answer: no jump drawn as the next, no next step in the
    // words, no jump beside the loop's line or on the innermost level of the stack.
    for (const knight::JumpState state : window_->Board()->Picture().step->jumps)
        QVERIFY(state != knight::JumpState::Next);
    QVERIFY(!window_->Words().contains(QStringLiteral("Следующий шаг")));
    QVERIFY(window_->Code()
                ->LineText(static_cast<int>(knight::CodeLine::Loop))
                .endsWith(QStringLiteral("← прыжок ?")));
    QVERIFY(window_->Stack()->Description().contains(QStringLiteral("прыжок ? из 8")));
    // A click on a jump's mark answers as its key does.
    const StepBoard& board = *window_->Board();
    QCoreApplication::processEvents(); // whatever the keys set off has happened
    QCOMPARE(window_->ShownStep(), 5);
    QVERIFY(!window_->Shown().IsRunning());
    QCOMPARE(window_->Score().asked, 0);
    const QRectF mark = board.Scene().JumpMark(1);
    const QPoint at = ((mark.center() * board.Scale()) +
                       QPointF((board.width() - board.PictureSize().width()) / 2,
                               (board.height() - board.PictureSize().height()) / 2))
                          .toPoint();
    QTest::mouseClick(window_->Board(), Qt::LeftButton, {}, at);
    QTRY_COMPARE(window_->ShownStep(), 6);
    QCOMPARE(window_->Score().asked, 1);
    QVERIFY(forward->isEnabled() == false); // the next question waits
    window_->SetQuizMode(knight::quiz::Mode::Off);
    QVERIFY(forward->isEnabled());
}

void LessonWindowTest::onlyRetreatsRunsOnToTheNextRetreat() {
    window_->Shown().SetInterval(window_->Shown().MinimumInterval());
    window_->SetQuizMode(knight::quiz::Mode::Retreats);
    QTRY_VERIFY(window_->IsAsking());
    QCOMPARE(window_->ShownStep(), 13); // the first retreat, not a step before or after it
    // Come to by the running replay, it is drawn with what comes next concealed all the same.
    QVERIFY(window_->Code()
                ->LineText(static_cast<int>(knight::CodeLine::Loop))
                .endsWith(QStringLiteral("← прыжок ?")));
    QVERIFY(window_->Stack()->Description().contains(QStringLiteral("прыжок ? из 8")));
    // The words say where the knight is back, on a line of its own, and nothing further.
    QVERIFY(window_->Words().endsWith(
        QStringLiteral("\nКонь возвращается на c3, к своему 11-му ходу.")));
    Key(Qt::Key_Backspace);
    // Right: back again, to step 14, itself a retreat, asked at once.
    QTRY_COMPARE(window_->ShownStep(), 14);
    QVERIFY(window_->IsAsking());
    for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace})
        Key(key);
    QTRY_COMPARE(window_->ShownStep(), 17);
    QVERIFY(window_->IsAsking());
    Key(Qt::Key_4); // a3 goes on with jump 4: the run goes on by itself to the next retreat
    QTRY_VERIFY(window_->ShownStep() > 18 && window_->IsAsking());
    const knight::RecordedRun& run = *window_->Shown().Run();
    for (std::int32_t s = 18; s < window_->ShownStep(); ++s)
        QVERIFY(!ReplayStops::IsRetreat(run, s));
    QVERIFY(ReplayStops::IsRetreat(run, window_->ShownStep()));
    QCOMPARE(window_->Score(), (knight::quiz::Score{5, 5, 5}));
}

void LessonWindowTest::theWorksheetIsWrittenOrRefused() {
    window_->Shown().JumpTo(13); // a retreat: the sheet asks about the entry before it, step 12
    QVERIFY(window_->SaveWorksheet(QStringLiteral("sheet.pdf")));
    QFile sheet(QStringLiteral("sheet.pdf"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    const QByteArray pdf = sheet.readAll();
    QVERIFY(pdf.startsWith("%PDF"));
    QCOMPARE(knight::testing::PdfPages(pdf).size(), 2);

    // Into a folder that is not there: refused, in words, and nothing is left behind.
    QStringList reported;
    window_->SetErrorReport([&reported](const QString& m) { reported << m; });
    QVERIFY(!window_->SaveWorksheet(QStringLiteral("no such folder/sheet.pdf")));
    window_->SetErrorReport([this](const QString& m) { errors_ << m; });
    QCOMPARE(reported.size(), 1);
    QVERIFY(reported[0].contains(QStringLiteral("sheet.pdf")));
    QVERIFY(!QDir(QStringLiteral("no such folder")).exists());
}

void LessonWindowTest::theQuizFitsAProjectorsScreen() {
    const QSize before = window_->size();
    const auto restore = qScopeGuard([this, before] { window_->resize(before); });
    window_->resize(1366, 768); // full screen on a projector, as F11 makes it
    QTRY_COMPARE(window_->size(), QSize(1366, 768));
    window_->SetQuizMode(knight::quiz::Mode::EveryStep);
    Key(Qt::Key_2); // a wrong answer: the longer verdict over the next question
    QTRY_COMPARE(window_->ShownStep(), 2);
    QCoreApplication::processEvents();
    // The side's parts stand one under the other, none over another, all inside the window.
    QList<QRect> parts;
    for (const char* name : {"StepQuiz", "StepWords", "StepCodeTitle", "StepCode", "StepStackTitle",
                             "StepStack", "StepBack", "StopAtRetreats", "StepSpeed"}) {
        const auto* part = knight::testing::Child<QWidget>(*window_, QLatin1String(name));
        QVERIFY2(part->isVisible(), name);
        const QRect at(part->mapTo(window_, QPoint(0, 0)), part->size());
        QVERIFY2(window_->rect().contains(at), name);
        for (const QRect& other : std::as_const(parts))
            QVERIFY2(!at.intersects(other), name);
        parts << at;
    }
    const auto* quizLine = knight::testing::Child<QLabel>(*window_, QStringLiteral("StepQuiz"));
    QVERIFY(quizLine->font().pixelSize() >= 20);
    QVERIFY(window_->Stack()->viewport()->height() >= 2 * window_->Stack()->sizeHintForRow(0));
    // Squares as large as the 5x5 board's on a projector: 112 px, a fifth of 560.
    QVERIFY(window_->Board()->Squares().height() >= 4 * 112);
}

void LessonWindowTest::theStopsAndSpeedKeysFollowTheLesson() {
    auto* main = form_->findChild<ReplayControl*>();
    QVERIFY(main != nullptr && main != &window_->Shown());
    const int mainInterval = main->Interval();
    LessonReplay& lesson = window_->Lesson();
    lesson.SetInterval(10);
    Key(Qt::Key_Plus);
    QCOMPARE(lesson.Interval(), 5);
    QCOMPARE(main->Interval(), mainInterval);

    // Stopped by itself on the lesson's first tour, at step 12, whatever the main replay does.
    auto* tours = knight::testing::Child<QCheckBox>(*window_, QStringLiteral("StopAtTours"));
    tours->setChecked(true);
    lesson.SetInterval(lesson.MinimumInterval());
    lesson.SetRunning(true);
    QTRY_VERIFY(!lesson.IsRunning());
    QCOMPARE(lesson.Step(), 12);
    QTRY_COMPARE(window_->ShownStep(), 12);
    tours->setChecked(false);
}

void LessonWindowTest::theConditionStopsLandOnTheirStep_data() {
    QTest::addColumn<knight::BoardShape>("board");
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("square"); // empty: no stop on a square
    QTest::addColumn<int>("move");       // 0: no stop on a move number
    const knight::BoardShape main = knight::FullBoard;
    const knight::BoardShape small{3, 4};
    const knight::BoardShape large{4, 5};
    const Place first{Place::Step, 1};
    QTest::newRow("main run: on the far corner") << main << first << QStringLiteral("e5") << 0;
    QTest::newRow("main run: back on the start square")
        << main << Place{Place::Last, 0, -1200} << QStringLiteral("a1") << 0;
    QTest::newRow("main run: a move reached again after retreats")
        << main << Place{Place::Step, 22} << QString() << 22;
    QTest::newRow("main run: a tour's move, the largest")
        << main << Place{Place::Tour, 2, -60} << QString() << 25;
    QTest::newRow("main run: both, whichever holds first")
        << main << first << QStringLiteral("e5") << 25;
    QTest::newRow("3x4: on the far corner") << small << first << QStringLiteral("c4") << 0;
    QTest::newRow("3x4: back on the start square")
        << small << Place{Place::Step, 2} << QStringLiteral("a1") << 0;
    QTest::newRow("3x4: the next tour's move, past retreats")
        << small << Place{Place::Step, 13} << QString() << 12;
    QTest::newRow("4x5: on the far corner") << large << first << QStringLiteral("d5") << 0;
    QTest::newRow("4x5: a tour's move, the largest")
        << large << Place{Place::Tour, 1, -60} << QString() << 20;
    QTest::newRow("4x5: both, whichever holds first")
        << large << Place{Place::Tour, 1, -60} << QStringLiteral("a1") << 18;
}

// At a step each millisecond, the replay stops on the first step after `from` that leaves the
// knight on the square, or at the move number or deeper: no step passes unlooked at.
void LessonWindowTest::theConditionStopsLandOnTheirStep() {
    QFETCH(knight::BoardShape, board);
    QFETCH(Place, place);
    QFETCH(QString, square);
    QFETCH(int, move);
    ShowRun(board);
    ReplayControl& replay = window_->Shown();
    const knight::RecordedRun& run = *replay.Run();
    const std::int32_t from = place.Resolve(run);
    auto* squareBox = knight::testing::Child<QCheckBox>(*window_, QStringLiteral("StopAtSquare"));
    auto* squares = knight::testing::Child<QComboBox>(*window_, QStringLiteral("StopSquare"));
    auto* moveBox = knight::testing::Child<QCheckBox>(*window_, QStringLiteral("StopAtMove"));
    auto* moves = knight::testing::Child<QSpinBox>(*window_, QStringLiteral("StopMove"));
    const auto unchecked = qScopeGuard([&] {
        replay.SetRunning(false);
        squareBox->setChecked(false);
        moveBox->setChecked(false);
    });
    // The choices are the board's own: its squares, and its move numbers from the second.
    QCOMPARE(squares->count(), board.Squares());
    QCOMPARE(moves->minimum(), 2);
    QCOMPARE(moves->maximum(), board.Squares());

    std::optional<knight::Square> at;
    if (!square.isEmpty()) {
        squares->setCurrentIndex(squares->findText(square));
        QCOMPARE(squares->currentText(), square);
        at = knight::Square{static_cast<std::uint8_t>(square[0].toLatin1() - 'a' + 1),
                            static_cast<std::uint8_t>(square[1].toLatin1() - '0')};
        squareBox->setChecked(true);
    }
    if (move > 0) {
        moves->setValue(move);
        moveBox->setChecked(true);
    }
    std::int32_t expected = 0;
    for (std::int32_t s = from + 1; s <= run.StepCount() && expected == 0; ++s) {
        const int length = run.PathLength(s);
        if ((at && length > 0 && run.At(s, length) == *at) || (move > 0 && length >= move))
            expected = s;
    }
    QVERIFY(expected > from + 1); // a step passed before the one it stops on
    QVERIFY2(expected - from < 3000, qPrintable(QString::number(expected - from)));

    replay.JumpTo(from);
    replay.SetInterval(replay.MinimumInterval());
    QCOMPARE(replay.Interval(), 1);
    replay.SetRunning(true);
    QTRY_VERIFY_WITH_TIMEOUT(!replay.IsRunning(), 30000);
    QCOMPARE(replay.Step(), expected);
    QTRY_COMPARE(window_->ShownStep(), expected);
}

void LessonWindowTest::theCodeIsInTheLanguageChosen_data() {
    QTest::addColumn<const knight::SearchCodeLanguage*>("language");
    QTest::addColumn<QSize>("size");
    // Windowed as the window opens on a projector's screen, 1366x768, and full screen there; a
    // portrait screen's window, where the code stands beside the stack under the board; the
    // smallest screen full.
    QTest::newRow("Python, windowed") << &knight::PythonCode << QSize(1024, 708);
    QTest::newRow("Python, full screen") << &knight::PythonCode << QSize(1366, 768);
    QTest::newRow("Python, portrait") << &knight::PythonCode << QSize(576, 1306);
    // Taller than wide but short: the board keeps its least height and the text makes room.
    QTest::newRow("Python, short and tall") << &knight::PythonCode << QSize(600, 740);
    QTest::newRow("Pascal, windowed") << &knight::PascalCode << QSize(1024, 708);
    QTest::newRow("Pascal, portrait") << &knight::PascalCode << QSize(576, 1306);
    QTest::newRow("C++, a small screen") << &knight::CppCode << QSize(1024, 600);
}

void LessonWindowTest::theCodeIsInTheLanguageChosen() {
    QFETCH(const knight::SearchCodeLanguage*, language);
    QFETCH(QSize, size);
    const QSize before = window_->size();
    const auto restore = qScopeGuard([this, before] {
        ChooseLanguage(*window_, knight::PseudoCode);
        window_->resize(before);
    });
    window_->resize(size);
    QTRY_COMPARE(window_->size(), size);
    QVERIFY(ChooseLanguage(*window_, *language));
    QCOMPARE(QSettings().value(QStringLiteral("StepWindow/CodeLanguage")).toString(),
             TextOf(language->key));

    const CodePanel* code = window_->Code();
    QCOMPARE(&code->Language(), language);
    QCOMPARE(code->count(), static_cast<int>(language->lines.size()));
    const int loop = static_cast<int>(language->Line(knight::CodeLine::Loop));
    const auto lineText = [&](int i, knight::BoardShape board = {3, 4},
                              knight::Square start = {1, 1}) {
        return QString::fromStdString(language->LineFor(static_cast<std::size_t>(i), board, start));
    };
    for (int i = 0; i < code->count(); ++i)
        if (i != loop)
            QCOMPARE(code->LineText(i), lineText(i));

    // The worked steps of the 3x4 board from a1: an entry, the first tour, a retreat whose
    // square has no jump left, and one whose square goes on with jump 4.
    const std::pair<int, knight::CodeStep> steps[] = {
        {1, {knight::CodeLine::Enter, 1}},
        {12, {knight::CodeLine::RecordTour, 0}},
        {13, {knight::CodeLine::ClearAndReturn, 0}},
        {17, {knight::CodeLine::ClearAndReturn, 4}},
    };
    for (const auto& [step, expected] : steps) {
        window_->Shown().JumpTo(step);
        QTRY_COMPARE(window_->ShownStep(), step);
        QCOMPARE(code->HighlightedLine(), static_cast<int>(language->Line(expected.line)));
        QCOMPARE(code->LineText(loop), lineText(loop) + LoopNote(expected.jump));
    }
    // The window laid itself out for the language's lines: every one whole, and no part of the
    // window over another.
    QCoreApplication::processEvents();
    // Every line whole across; a program longer than the panel shows scrolls, the line the
    // step carries out in view.
    QVERIFY(!code->horizontalScrollBar()->isVisible());
    QCOMPARE(code->verticalScrollBar()->isVisible(), code->count() > CodePanel::MostRows);
    if (const QListWidgetItem* lit = code->currentItem())
        QVERIFY(code->viewport()->rect().contains(code->visualItemRect(lit)));
    QList<QRect> parts;
    for (const char* name :
         {"StepBoard", "StepWords", "StepCodeTitle", "StepCode", "StepStackTitle", "StepStack",
          "StepBack", "StopAtRetreats", "StepSpeed"}) {
        const auto* part = knight::testing::Child<QWidget>(*window_, QLatin1String(name));
        QVERIFY2(part->isVisible(), name);
        const QRect at(part->mapTo(window_, QPoint(0, 0)), part->size());
        QVERIFY2(window_->rect().contains(at), name);
        for (const QRect& other : std::as_const(parts))
            QVERIFY2(!at.intersects(other), name);
        parts << at;
    }
    // Another board from another square: the constants follow it.
    window_->ShowLesson({4, 5}, {2, 1});
    QTRY_COMPARE(window_->ShownStep(), 1);
    for (int i = 0; i < code->count(); ++i)
        if (i != loop)
            QCOMPARE(code->LineText(i), lineText(i, {4, 5}, {2, 1}));
}

void LessonWindowTest::aRememberedLanguageIsOneOfTheLanguagesOrTheDefault_data() {
    QTest::addColumn<QVariant>("remembered");
    QTest::addColumn<const knight::SearchCodeLanguage*>("language");
    QTest::newRow("Pascal") << QVariant(QStringLiteral("pascal")) << &knight::PascalCode;
    QTest::newRow("C++") << QVariant(QStringLiteral("cpp")) << &knight::CppCode;
    QTest::newRow("a menu's name") << QVariant(QStringLiteral("Python")) << &knight::PseudoCode;
    QTest::newRow("a number") << QVariant(2) << &knight::PseudoCode;
    QTest::newRow("a list") << QVariant(
                                   QStringList{QStringLiteral("python"), QStringLiteral("cpp")})
                            << &knight::PseudoCode;
}

void LessonWindowTest::aRememberedLanguageIsOneOfTheLanguagesOrTheDefault() {
    QFETCH(QVariant, remembered);
    QFETCH(const knight::SearchCodeLanguage*, language);
    const QString key = QStringLiteral("StepWindow/CodeLanguage");
    QSettings().setValue(key, remembered);
    const auto forget = qScopeGuard([key] { QSettings().remove(key); });
    const StepWindow next(form_, companions_->Replay());
    QCOMPARE(&next.Code()->Language(), language);
    QCOMPARE(next.Code()->LineText(0), TextOf(language->lines[0]));
    // The menu marks the language shown.
    const auto* menu = knight::testing::Child<QMenu>(next, QStringLiteral("StepLanguageMenu"));
    int checked = 0;
    for (const QAction* choice : menu->actions())
        if (choice->isChecked()) {
            ++checked;
            QCOMPARE(choice->text(), TextOf(language->name));
        }
    QCOMPARE(checked, 1);
}

QTEST_MAIN(LessonWindowTest)
#include "lessonwindow_test.moc"
