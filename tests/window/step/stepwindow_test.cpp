// The search step window beside the main window, after a real run from a1: the step it shows
// and its words, its stack of calls and its line of code, its controls and keys moving the
// replay, a tour sent from the upper grid to the replay, its layout at a projector's sizes, its
// zoom and full screen, the pace of its repaints, and its saved pictures. Runs on Qt's offscreen
// platform.
#include "codepanel.h"
#include "companions.h"
#include "engine/runstate.h"
#include "engine/search.h"
#include "gridkeys.h"
#include "picturefile.h"
#include "replaystops.h"
#include "run/browse.h"
#include "run/callstack.h"
#include "run/searchcode.h"
#include "run/searchrun.h"
#include "stackpanel.h"
#include "stepboard.h"
#include "stepwindow.h"
#include "stepwords.h"
#include "support/filesizelimit.h"
#include "support/formdriver.h"
#include "support/pdfpages.h"
#include "support/scopedsettings.h"
#include "support/wiredprogram.h"
#include "support/workdir.h"
#include "tform1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

using knight::State;

namespace {

// A step named before the run exists: a step number, or counted from the last step, or the
// step of a tour.
struct Place {
    // Last counts back from the run's final step, so its n is zero or negative. Step and Tour take
    // n as it stands, and both count from 1.
    enum Anchor { Step, Last, Tour } anchor;
    int n;

    // Reads the run's State, so it may be called only once the search has finished. {Last, -1}
    // gives StepCount - 1, {Step, 22} gives 22, and {Tour, 12} looks up the step at which the
    // twelfth tour was completed. Nothing is range-checked: n for a tour has to lie between 1 and
    // State.SolutionCount.
    std::int32_t Resolve() const {
        return anchor == Step ? n : anchor == Last ? State.StepCount + n : State.SolutionSteps[n];
    }
};

// Groups the digits as the Russian locale does. The expected sentences get their step numbers
// through this function, because the separator comes from the locale's data and is not a plain
// space one could type into a test.
QString Number(qint64 n) {
    return QLocale(QLocale::Russian, QLocale::Russia).toString(n);
}

// The visible widgets of `window` that do not lie wholly inside it, by name.
QStringList CutOff(const QWidget& window) {
    // Searches the whole tree of children, not only the direct ones, and maps each child's corner
    // into the window's coordinates before comparing. An empty list means that nothing is cut off;
    // otherwise each entry gives class, name, position and size for the failure message.
    QStringList cut;
    const QRect inside = window.rect();
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        // Asks whether the child would show if the window did, so the check also works on a hidden
        // window. Children that are windows of their own, such as menus and dialogs, have their
        // own place on the screen and are passed over.
        if (!child->isVisibleTo(&window) || child->isWindow())
            continue;
        const QRect where(child->mapTo(&window, QPoint(0, 0)), child->size());
        if (!inside.contains(where))
            cut << QStringLiteral("%1 %2 at %3,%4 %5x%6")
                       .arg(QString::fromLatin1(child->metaObject()->className()),
                            child->objectName())
                       .arg(where.x())
                       .arg(where.y())
                       .arg(where.width())
                       .arg(where.height());
    }
    return cut;
}

int PixelSize(const QWidget* widget) {
    // QFont::pixelSize() returns -1 for a font that was set in points. The comparisons in these
    // tests therefore mean something only as long as the window sets its fonts in pixels.
    return widget->font().pixelSize();
}

knight::Square SquareNamed(const QString& name) {
    // Turns a name into column and row, both counted from 1: "b4" gives 'b' - 'a' + 1 = 2 and '4'
    // - '0' = 4. It expects a lowercase letter followed by one digit and checks neither.
    return {static_cast<std::uint8_t>(name[0].toLatin1() - 'a' + 1),
            static_cast<std::uint8_t>(name[1].toLatin1() - '0')};
}

QPointF CentreOf(const StepScene& scene, knight::Square s) {
    return scene.Centre(s.col, s.row);
}

// Whether `p` lies on the line through `a` and `b`, on b's side of a, give or take half a unit.
bool OnRay(QPointF a, QPointF b, QPointF p) {
    // The cross product of d and q divided by d's length is the distance of p from the line, and
    // the dot product is positive only on b's side of a. With a = (0, 0), b = (80, 0) and p = (40,
    // 0.3) the distance is 80 * 0.3 / 80 = 0.3, which passes. A point beyond b passes too, since
    // this is a ray and not a segment. The points a and b must differ, or the length is zero.
    const QPointF d = b - a, q = p - a;
    const qreal length = std::hypot(d.x(), d.y());
    return std::abs(d.x() * q.y() - d.y() * q.x()) / length < 0.5 &&
           d.x() * q.x() + d.y() * q.y() > 0;
}

// The squares of the board that the step's part of `scene` fills whole: those it marks.
QStringList MarkedSquares(const StepScene& scene) {
    // Goes by geometry alone: a filled rectangle counts when it is exactly the 80 by 80 units
    // around a square's centre. Rectangles of another size or place are passed over, and so are
    // those with a fully transparent fill.
    QStringList marked;
    // The items before StillCount() do not belong to the step. Starting at 0 would let the board's
    // own squares count as marked.
    for (std::size_t i = scene.StillCount(); i < scene.Items().size(); ++i) {
        const auto* r = std::get_if<StepScene::Rect>(&scene.Items()[i]);
        if (r == nullptr || r->fill.alpha() == 0)
            continue;
        for (int col = 1; col <= knight::BoardSize; ++col)
            for (int row = 1; row <= knight::BoardSize; ++row) {
                const knight::Square s{static_cast<std::uint8_t>(col),
                                       static_cast<std::uint8_t>(row)};
                const QPointF c = scene.Centre(col, row);
                const QRectF square(c - QPointF(40, 40), QSizeF(80, 80));
                // A square may be filled more than once, for instance in two layers, yet it is to
                // be listed once.
                if (r->rect == square && !marked.contains(SquareName(s)))
                    marked << SquareName(s);
            }
    }
    // The order of drawing is of no interest to the tests. Sorted, the names can be compared
    // directly with the lists in the data rows, which are written in sorted order.
    marked.sort();
    return marked;
}

} // namespace

// Lets addColumn and QFETCH carry a Place inside a QVariant. The macro specialises a Qt template,
// so it has to stand at global scope, outside the anonymous namespace, and ahead of the code that
// uses the type.
Q_DECLARE_METATYPE(Place)

class StepWindowTest : public QObject {
    Q_OBJECT

private:
    // Owns the whole program under test. The form, the companions and the step window are reached
    // through the raw pointers below, which dangle once program_ is reset in cleanupTestCase().
    std::unique_ptr<knight::testing::WiredProgram> program_;
    TForm1* form_ = nullptr;           // the program's
    Companions* companions_ = nullptr; // the program's
    // Belongs to the form's object tree and is looked up by OpenWithF3(). It is one window shared
    // by all the tests, so a test that changes its size, zoom or visibility has to put that back
    // or leave the next test able to cope.
    StepWindow* window_ = nullptr;
    // Collects what the form and the step window report as errors. It is never emptied, so a
    // single unexpected message fails the cleanup of the test that caused it and of each test
    // after it.
    QStringList errors_;

    // One lookup serves both windows: the step window hangs in the form's object tree, so
    // "StepWords" is found from form_ just as the main window's "ScrollBar2" is.
    template <class T> T* W(const QString& name) { return knight::testing::Child<T>(*form_, name); }
    QString Edit3() { return W<QLineEdit>(QStringLiteral("Edit3"))->text(); }
    QPushButton* Button(const char* name) { return W<QPushButton>(QLatin1String(name)); }

    // Makes the window the active one, where its own keys act. Waiting for the window to be
    // active is not enough: a window is active too while the main window, its parent, is.
    void Activate() {
        // A check that fails in here returns from this helper only, and the calling test carries
        // on. The failure is still recorded against that test.
        window_->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window_);
        // The step window's keys are sent to the board in these tests, so the focus must not be
        // left on a button, which would take Space for itself.
        window_->Board()->setFocus();
    }

    // Opens the window with its key, as a user would.
    void OpenWithF3() {
        // The key press goes to the main window's edit field, so that window has to be active
        // first. The step window is looked up and given its error report afresh on each call,
        // because the full-screen test closes it and then opens it again through here.
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_));
        QTest::keyClick(W<QLineEdit>(QStringLiteral("Edit1")), Qt::Key_F3);
        window_ = form_->findChild<StepWindow*>();
        QVERIFY(window_ != nullptr);
        QTRY_VERIFY(window_->isVisible());
        window_->SetErrorReport([this](const QString& m) { errors_ << m; });
    }

private slots:
    // Everything after this rests on one real search from a1 on the 5 by 5 board: the step
    // numbers, squares and tour numbers in the data rows hold for that run and no other. The count
    // of 304 tours guards this, since QtTest runs no test function once initTestCase() has failed.
    void initTestCase() {
        program_ = std::make_unique<knight::testing::WiredProgram>();
        form_ = &program_->Form();
        companions_ = &program_->Wired();
        // Set before the search is started, so that an error during the run itself is caught as
        // well.
        form_->SetErrorReport([this](const QString& m) { errors_ << m; });
        knight::testing::TypeSquareAndEnter(W<QLineEdit>(QStringLiteral("Edit1")),
                                            QStringLiteral("a1"));
        QCOMPARE(State.SolutionCount, 304);
        form_->Timer1->stop(); // the browser's stepping would move the tour under the tests
        OpenWithF3();
    }
    void cleanupTestCase() { program_.reset(); }
    // Runs after each data row, not just after each test function, so a ticked box cannot carry
    // over from one row to the next.
    void cleanup() {
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
        for (QCheckBox* box : window_->findChildren<QCheckBox*>())
            box->setChecked(false); // no test stops the replay for the next one
    }

    // QtTest runs the slots in the order of their declaration, and a function ending in _data
    // supplies the rows of its namesake. All of them share one run and one window, so
    // aResetEmptiesIt(), which takes the run away, has to stay last; a new test belongs above it.
    void showsTheReplaysStepInWords_data();
    void showsTheReplaysStepInWords();
    void theStackAndTheCodeFollowTheStep_data();
    void theStackAndTheCodeFollowTheStep();
    void aTourFoundIsABanner();
    void fitsTheScreen_data();
    void fitsTheScreen();
    void zoomKeysChangeTheTextAndAreRemembered_data();
    void zoomKeysChangeTheTextAndAreRemembered();
    void theMenuListsTheSizeKeys();
    void aRememberedZoomIsOneOfTheStepsOrTheDefault_data();
    void aRememberedZoomIsOneOfTheStepsOrTheDefault();
    void theWorksheetIsSavedUnderTheNameAskedAbout_data();
    void theWorksheetIsSavedUnderTheNameAskedAbout();
    void aNameTooLongIsToldInTheDialog();
    void theJumpsAreDrawnFromWhereTheSearchGoesOn_data();
    void theJumpsAreDrawnFromWhereTheSearchGoesOn();
    void theBoardMarksTheSquaresOfTheStep_data();
    void theBoardMarksTheSquaresOfTheStep();
    void theBoardFitsAnyShape_data();
    void theBoardFitsAnyShape();
    void aClickOnAControlMovesTheReplay_data();
    void aClickOnAControlMovesTheReplay();
    void thePauseButtonAndTheSpeedFollowTheReplay();
    void theReplaysKeysActOnTheBoard();
    void tabReachesEveryControl();
    void aTourSentFromTheUpperGridLandsOnItsStep();
    void repaintsAtMostOncePerFrame();
    void stopsByItselfAtTheNextStepOfItsKind_data();
    void stopsByItselfAtTheNextStepOfItsKind();
    void plusAndMinusStepAlongTheSpeedLadder_data();
    void plusAndMinusStepAlongTheSpeedLadder();
    void savesThePictureAsPngAndSvg();
    void savesAOnePageA4Handout();
    void aFailedSaveLeavesTheOldFile();
    void f11FillsTheScreenAndEscapeLeavesIt();
    void aResetEmptiesIt();
};

// Most rows come from one stretch of the search. Steps 1 to 21 only go forward, so step 21 is also
// the 21st move, onto b4. Steps 22 to 25 go back one square each, to a2, c1, e2 and d4, which
// leaves the knight at its 17th move. Step 26 then enters b5 as the 18th.
void StepWindowTest::showsTheReplaysStepInWords_data() {
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("words"); // %1 the step, %2 the run's steps
    QTest::newRow("step 1") << Place{Place::Step, 1}
                            << "Шаг поиска %1 из %2: конь ставится на начальное поле a1.\n"
                               "Следующий шаг поиска — прыжок 1 с a1 на b3.";
    QTest::newRow("entry into a dead end")
        << Place{Place::Step, 21}
        << "Шаг поиска %1 из %2: конь прыгает с a2 на b4 (прыжок 1), это его 21-й ход.\n"
           "Все 8 прыжков с b4 ведут за доску или на занятые поля: следующий шаг поиска — назад.";
    // The knight went nowhere from b4, so the reason given is that all eight jumps fail. As soon
    // as one jump was tried, as in the next row, the sentence names it and blames only the
    // remaining ones.
    QTest::newRow("retreat after all jumps fail")
        << Place{Place::Step, 22}
        << "Шаг поиска %1 из %2: назад с b4 — все 8 прыжков с b4 ведут за доску или на занятые "
           "поля.\nКонь возвращается на a2, к своему 20-му ходу. Прыжков с a2 на свободные поля "
           "больше нет: следующий шаг поиска — снова назад.";
    QTest::newRow("retreat after one jump was tried")
        << Place{Place::Step, 23}
        << "Шаг поиска %1 из %2: назад с a2 — прыжок 1 с a2 испробован, остальные ведут за доску "
           "или на занятые поля.\nКонь возвращается на c1, к своему 19-му ходу. Прыжков с c1 на "
           "свободные поля больше нет: следующий шаг поиска — снова назад.";
    // Here the square returned to still has a jump to offer, so the last sentence names that jump
    // and its target instead of announcing another retreat.
    QTest::newRow("retreat to a square with a jump left")
        << Place{Place::Step, 25}
        << "Шаг поиска %1 из %2: назад с e2 — прыжок 6 с e2 испробован, остальные ведут за доску "
           "или на занятые поля.\nКонь возвращается на d4, к своему 17-му ходу. Следующий шаг "
           "поиска — прыжок 7 с d4 на b5.";
    QTest::newRow("entry after retreats")
        << Place{Place::Step, 26}
        << "Шаг поиска %1 из %2: конь прыгает с d4 на b5 (прыжок 7), это его 18-й ход.\n"
           "Следующий шаг поиска — прыжок 5 с b5 на a3.";
    // On a tour the second line tells of the solution in place of the search's next step, although
    // that next step is a retreat.
    QTest::newRow("a tour") << Place{Place::Tour, 1}
                            << "Шаг поиска %1 из %2: конь прыгает с c4 на a5 (прыжок 7), это его "
                               "25-й ход.\nНайдено решение 1.";
    // Several tried jumps are listed with commas and a final "и", and the noun and the verb turn
    // plural. The start square is called by that name, as in the row for step 1.
    QTest::newRow("retreat after several jumps were tried")
        << Place{Place::Last, -1}
        << "Шаг поиска %1 из %2: назад с c2 — прыжки 1, 2, 3, 7 и 8 с c2 испробованы, остальные "
           "ведут за доску или на занятые поля.\nКонь возвращается на начальное поле a1. Прыжков "
           "с a1 на свободные поля больше нет: следующий шаг поиска — снова назад.";
    // Leaving a1 empties the path, so there is no square to return to and no next step. The text
    // closes the search instead.
    QTest::newRow("the last step")
        << Place{Place::Last, 0}
        << "Шаг поиска %1 из %2: назад с a1 — прыжки 1 и 2 с a1 испробованы, остальные ведут за "
           "доску или на занятые поля.\nПоиск окончен: все пути коня с a1 пройдены.";
}

void StepWindowTest::showsTheReplaysStepInWords() {
    QFETCH(Place, place);
    QFETCH(QString, words);
    const std::int32_t step = place.Resolve();
    // This form of arg() replaces %1 and %2 in a single pass, so what is put in for the first can
    // never be mistaken for the second placeholder.
    const QString expected = words.arg(Number(step), Number(State.StepCount));

    form_->JumpReplayTo(step);
    // The replay moves at once, but the window draws a step with its next frame, hence the wait.
    // The text may be read only after ShownStep() has caught up.
    QTRY_COMPARE(window_->ShownStep(), step);
    QCOMPARE(window_->Words(), expected);
    // Told to screen readers a few times a second at most.
    QTRY_COMPARE(window_->accessibleDescription(), QString(expected).replace('\n', ' '));
    // The board holds the focus while the keys are used, so a screen reader has to find the same
    // sentence there as on the window.
    QCOMPARE(window_->Board()->accessibleDescription(), window_->accessibleDescription());
    // The board draws that very step: its path, and the square the words are about.
    const StepPicture& picture = window_->Board()->Picture();
    // The step is optional and is empty when there is no run. QVERIFY leaves the test here, so the
    // lines below can dereference it.
    QVERIFY(picture.step.has_value());
    QCOMPARE(picture.step->step, step);
    QCOMPARE(picture.length, State.StepHistory.PathLength(step));
    // Moves are counted from 1 in the history while the picture's array starts at 0, so move m
    // stands at path[m - 1].
    for (int m = 1; m <= picture.length; ++m)
        QVERIFY(picture.path[m - 1] == State.StepHistory.At(step, m));
}

// The number of levels is the length of the path after the step: 21 at step 21, 20 after the
// retreat of step 22, 17 after step 25 and 18 again at step 26. The line of code goes by the kind
// of step: Enter for an entry, ClearAndReturn for a retreat, RecordTour for an entry that
// completes a tour.
void StepWindowTest::theStackAndTheCodeFollowTheStep_data() {
    QTest::addColumn<Place>("place");
    QTest::addColumn<int>("levels");
    QTest::addColumn<QString>("highlighted"); // the innermost level's row
    QTest::addColumn<QString>("outer");       // the row above it, where it is worked out here
    QTest::addColumn<int>("line");            // a knight::CodeLine
    QTest::addColumn<QString>("note");        // beside the loop's line
    // The enumerators are stored as int because the column is of that type. The test casts them
    // back where it needs a CodeLine.
    const int enter = static_cast<int>(knight::CodeLine::Enter);
    const int back = static_cast<int>(knight::CodeLine::ClearAndReturn);
    const int tour = static_cast<int>(knight::CodeLine::RecordTour);
    QTest::newRow("step 1") << Place{Place::Step, 1} << 1 << "1 · a1 · прыжок 1 из 8"
                            << "" << enter << "← прыжок 1";
    QTest::newRow("entry into a dead end") << Place{Place::Step, 21} << 21 << "21 · b4 · назад"
                                           << "" << enter << "← прыжков больше нет";
    QTest::newRow("retreat to a square with no jump left")
        << Place{Place::Step, 22} << 20 << "20 · a2 · назад"
        << "" << back << "← прыжков больше нет";
    // The level above shows the jump that led into the innermost one: d4 stands at jump 7 because
    // jump 7 took the knight to b5. That call is still under way and waits for b5's to return.
    QTest::newRow("entry after retreats")
        << Place{Place::Step, 26} << 18 << "18 · b5 · прыжок 5 из 8"
        << "17 · d4 · прыжок 7 из 8" << enter << "← прыжок 5";
    QTest::newRow("retreat to a square with jumps left")
        << Place{Place::Step, 25} << 17 << "17 · d4 · прыжок 7 из 8"
        << "" << back << "← прыжок 7";
    QTest::newRow("retreat that backs up further")
        << Place{Place::Step, 17656} << 24 << "24 · c4 · назад"
        << "" << back << "← прыжков больше нет";
    // The 25th square leaves no free square to go to, so the row reads "назад" and the loop has no
    // jumps left, even though the step itself is a success.
    QTest::newRow("a tour") << Place{Place::Tour, 1} << 25 << "25 · a5 · назад"
                            << "24 · c4 · прыжок 7 из 8" << tour << "← прыжков больше нет";
    QTest::newRow("retreat to the start square") << Place{Place::Last, -1} << 1 << "1 · a1 · назад"
                                                 << "" << back << "← прыжков больше нет";
    // After the last return there is no call left. The stack is empty, its innermost row is an
    // empty text, and the return line stays highlighted.
    QTest::newRow("the last step") << Place{Place::Last, 0} << 0 << ""
                                   << "" << back << "← прыжков больше нет";
}

void StepWindowTest::theStackAndTheCodeFollowTheStep() {
    QFETCH(Place, place);
    QFETCH(int, levels);
    QFETCH(QString, highlighted);
    QFETCH(QString, outer);
    QFETCH(int, line);
    QFETCH(QString, note);
    const std::int32_t step = place.Resolve();
    form_->JumpReplayTo(step);
    QTRY_COMPARE(window_->ShownStep(), step);

    const StackPanel* stack = window_->Stack();
    QCOMPARE(stack->Levels(), levels);
    // With an empty stack this asks for -1, which stands for no highlighted row. The next line
    // then expects an empty text for row -1, as the data row of the last step says.
    QCOMPARE(stack->HighlightedRow(), levels - 1); // the innermost level, the last row
    QCOMPARE(stack->RowText(levels - 1), highlighted);
    if (!outer.isEmpty())
        QCOMPARE(stack->RowText(levels - 2), outer);
    // The data rows spell out two levels at most. The whole stack is therefore compared once more
    // with the one the engine works out for the same step, row by row.
    const knight::CallStack expected = knight::CallStackAt(knight::ExplainStep(step));
    QCOMPARE(stack->Levels(), expected.depth);
    for (int i = 0; i < expected.depth; ++i)
        QCOMPARE(stack->RowText(i), StackRowText(expected.frames[static_cast<std::size_t>(i)]));
    QCOMPARE(stack->count(), levels); // a row for each call, and no more
    if (levels > 0) {
        QTRY_COMPARE(stack->accessibleDescription(), highlighted); // a screen reader's pace
        QCOMPARE(stack->currentRow(), -1); // out of the focus, no row claims it
        // Kept in view however deep the search is.
        QTRY_VERIFY(
            stack->viewport()->rect().contains(stack->visualItemRect(stack->item(levels - 1))));
    }

    const CodePanel* code = window_->Code();
    const auto codeLine = static_cast<knight::CodeLine>(line);
    QCOMPARE(code->HighlightedLine(), line);
    QCOMPARE(code->currentRow(), -1);
    // The note about the next jump stands at the loop's line whichever line is highlighted. At
    // step 25, for example, ClearAndReturn is lit while the loop's line ends in "← прыжок 7".
    const QString loop = code->LineText(static_cast<int>(knight::CodeLine::Loop));
    QVERIFY2(loop.endsWith(note), qPrintable(loop));
    // A string_view need not end in a zero, so the conversion passes its size. trimmed() takes off
    // the line's indentation, and startsWith() leaves the description free to go on after the
    // code.
    const std::string_view text = knight::SearchCodeLine(codeLine);
    QTRY_VERIFY(code->accessibleDescription().startsWith(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed()));
}

void StepWindowTest::aTourFoundIsABanner() {
    // Tour 12 is as good as any other here. The step before it has only 24 squares on the path and
    // so no banner, which gives the layout to compare with.
    const std::int32_t tour = State.SolutionSteps[12];
    form_->JumpReplayTo(tour - 1);
    QTRY_COMPARE(window_->ShownStep(), tour - 1);
    QCOMPARE(window_->Banner(), QString());
    // Lets a pending layout finish, so that the two rectangles kept below are final. Otherwise the
    // later comparison could blame the banner for an older change.
    QCoreApplication::processEvents();
    const QRect board = window_->Board()->geometry();
    const QRect stack = window_->Stack()->geometry();

    form_->JumpReplayTo(tour);
    QTRY_COMPARE(window_->ShownStep(), tour);
    QCOMPARE(window_->Banner(), QStringLiteral("Найдено решение 12 из 304"));
    const auto* banner = W<QLabel>(QStringLiteral("StepBanner"));
    QVERIFY(banner->isVisible());
    QVERIFY(PixelSize(banner) > PixelSize(W<QLabel>(QStringLiteral("StepWords"))));
    QCOMPARE(banner->accessibleName(), window_->Banner());
    // It takes the words' own room: nothing else moves.
    QCoreApplication::processEvents();
    QCOMPARE(window_->Board()->geometry(), board);
    QCOMPARE(window_->Stack()->geometry(), stack);
    QVERIFY(CutOff(*window_).isEmpty());

    form_->JumpReplayTo(tour + 1); // until the next step
    // The step after a tour is a retreat. The banner has to go both as a text and as a visible
    // label.
    QTRY_COMPARE(window_->ShownStep(), tour + 1);
    QCOMPARE(window_->Banner(), QString());
    QVERIFY(!banner->isVisible());
}

void StepWindowTest::fitsTheScreen_data() {
    QTest::addColumn<QSize>("size");
    // Whether the window lays itself out for a wide shape. Both 1366x768 and the much smaller
    // 700x520 count as wide, while 800x1000 does not.
    QTest::addColumn<bool>("wide");
    QTest::addColumn<int>("board");    // the 25 squares' least height
    QTest::addColumn<int>("sentence"); // the words' least pixel size
    QTest::addColumn<int>("panel");    // the code's and the stack's
    // A full screen is a window of the screen's size without a frame.
    QTest::newRow("projector 1366x768") << QSize(1366, 768) << true << 550 << 24 << 16;
    QTest::newRow("full HD 1920x1080") << QSize(1920, 1080) << true << 780 << 33 << 22;
    // The zero for the board sets no lower limit on it. In the two smaller windows the test is
    // about nothing being cut and the text staying above a least size.
    QTest::newRow("a tall window") << QSize(800, 1000) << false << 0 << 13 << 9;
    QTest::newRow("a small window") << QSize(700, 520) << true << 0 << 9 << 7;
}

void StepWindowTest::fitsTheScreen() {
    QFETCH(QSize, size);
    QFETCH(bool, wide);
    QFETCH(int, board);
    QFETCH(int, sentence);
    QFETCH(int, panel);
    const QSize before = window_->size();
    // The guard also runs when a failed check leaves the function early, so the later tests get
    // the window back in its former size in either case.
    const auto restore = qScopeGuard([this, before] { window_->resize(before); });
    // The longest words of the run's last steps, at a deep retreat.
    form_->JumpReplayTo(State.StepCount - 1);
    window_->resize(size);
    // A resize may reach a shown window only after some events have passed. Measuring before the
    // size has arrived would judge the old layout.
    QTRY_COMPARE(window_->size(), size);
    QTRY_COMPARE(window_->ShownStep(), State.StepCount - 1);
    QCoreApplication::processEvents();

    QCOMPARE(window_->IsWide(), wide);
    const QStringList cut = CutOff(*window_);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    const StepBoard& shown = *window_->Board();
    // Only the height of the squares themselves is measured, so a board widget that is large but
    // mostly margin does not pass.
    const int squares = shown.Squares().height();
    QVERIFY2(squares >= board, qPrintable(QString::number(squares)));
    // The legend stands beside the board as a panel of its own, in the stack's size, and a
    // saved picture has it.
    QCOMPARE(shown.Legend(), StepScene::LegendPlacement::Hidden);
    QVERIFY(W<QWidget>(QStringLiteral("StepLegend"))->isVisible());
    QCOMPARE(PixelSize(W<QWidget>(QStringLiteral("StepLegend"))), PixelSize(window_->Stack()));
    // The board on the screen leaves its legend out, so the file shows that saving does not simply
    // copy the screen: the legend's text has to be found in the SVG.
    QVERIFY(window_->SavePicture(QStringLiteral("shown.svg")));
    QFile saved(QStringLiteral("shown.svg"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(saved.readAll())
                .contains(StepScene::JumpLegend(knight::JumpState::Next)));
    // QFile closes the file before deleting it, so the handle still open from the reading above
    // does no harm, and the next row starts without the file.
    saved.remove();
    const auto* words = W<QLabel>(QStringLiteral("StepWords"));
    QVERIFY2(PixelSize(words) >= sentence, qPrintable(QString::number(PixelSize(words))));
    QVERIFY2(PixelSize(window_->Code()) >= panel,
             qPrintable(QString::number(PixelSize(window_->Code()))));
    // The two panels share one size, so the least size checked for the code holds for the stack as
    // well.
    QCOMPARE(PixelSize(window_->Stack()), PixelSize(window_->Code()));
    // The words fit their room; the code shows every line whole; the stack shows a few levels.
    const QRect needed = words->fontMetrics().boundingRect(QRect(0, 0, words->width(), 1 << 20),
                                                           Qt::TextWordWrap, words->text());
    QVERIFY2(needed.height() <= words->height(),
             qPrintable(QStringLiteral("%1 > %2").arg(needed.height()).arg(words->height())));
    // The scroll bars stay hidden only if the pseudo-code fits whole in both directions. The
    // stack, in contrast, may scroll: three rows in view are enough, provided the innermost level
    // is among them.
    QVERIFY(!window_->Code()->horizontalScrollBar()->isVisible());
    QVERIFY(!window_->Code()->verticalScrollBar()->isVisible());
    const StackPanel* stack = window_->Stack();
    QVERIFY(stack->viewport()->height() >= 3 * stack->sizeHintForRow(0));
    QVERIFY(stack->viewport()->rect().contains(
        stack->visualItemRect(stack->item(stack->HighlightedRow()))));
    // Every button shows its whole text.
    for (const QPushButton* button : window_->findChildren<QPushButton*>())
        QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
}

// Each key moves by one rung: 100 goes to 110 or 90, and 90 goes up to 100. The rows at 300 and 50
// expect the zoom to stay put at either end, neither wrapping round nor going past it.
void StepWindowTest::zoomKeysChangeTheTextAndAreRemembered_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("Ctrl+Plus") << 100 << int(Qt::Key_Plus) << 110;
    QTest::newRow("Ctrl+= is Ctrl+Plus without Shift") << 90 << int(Qt::Key_Equal) << 100;
    QTest::newRow("Ctrl+Minus") << 100 << int(Qt::Key_Minus) << 90;
    QTest::newRow("Ctrl+0") << 150 << int(Qt::Key_0) << 100;
    QTest::newRow("Ctrl+Plus at the largest") << 300 << int(Qt::Key_Plus) << 300;
    QTest::newRow("Ctrl+Minus at the smallest") << 50 << int(Qt::Key_Minus) << 50;
}

void StepWindowTest::zoomKeysChangeTheTextAndAreRemembered() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    Activate();
    // Large enough a window for the text to grow with the zoom, and to shrink.
    const QSize was = window_->size();
    const auto restore = qScopeGuard([this, was] { window_->resize(was); });
    // In a small window the text is held down by the room there is, and a larger zoom might then
    // change nothing that can be measured.
    window_->resize(1300, 1080);
    QTRY_COMPARE(window_->size(), QSize(1300, 1080));
    window_->SetZoom(from);
    const auto* words = W<QLabel>(QStringLiteral("StepWords"));
    // Both sizes are taken after SetZoom(from) and before the key, so that the comparison below
    // sees the effect of the key alone.
    const int sentence = PixelSize(words), panel = PixelSize(window_->Code());

    QTest::keyClick(window_->Board(), static_cast<Qt::Key>(key), Qt::ControlModifier);
    QCOMPARE(window_->Zoom(), to);
    // The direction follows from the two zooms: from 100 to 110 the text must grow, from 150 to
    // 100 it must shrink, and from 300 to 300 it must stay exactly as it was.
    const auto compare = [from, to](int after, int before) {
        return to > from ? after > before : to < from ? after < before : after == before;
    };
    QVERIFY2(compare(PixelSize(words), sentence),
             qPrintable(QStringLiteral("%1 -> %2").arg(sentence).arg(PixelSize(words))));
    QVERIFY(compare(PixelSize(window_->Code()), panel));
    QCOMPARE(PixelSize(window_->Stack()), PixelSize(window_->Code()));
    // The next window, as the program's next run makes it, has the same zoom.
    QCOMPARE(QSettings().value(QStringLiteral("StepWindow/Zoom")).toInt(), to);
    // A second window with the same parent, read for its remembered zoom and never shown. As a
    // local object it leaves the form's tree at the end of the function, so a later search for the
    // StepWindow finds the shared one only.
    const StepWindow next(form_, companions_->Replay());
    QCOMPARE(next.Zoom(), to);
    // The full-screen test further on checks least pixel sizes without setting a zoom of its own,
    // so the shared window must go back to 100.
    window_->SetZoom(100);
}

// Where a browser keeps Ctrl+Plus or F11 for itself, the menu still reaches the same actions.
void StepWindowTest::theMenuListsTheSizeKeys() {
    // The list is compared with its order because the calls below pick the actions by position: 0
    // enlarges and 2 goes back to the normal size. toString() gives the portable spelling of a
    // shortcut by default, so the expected texts do not depend on the platform.
    auto* menu = window_->findChild<QMenu*>(QStringLiteral("StepViewMenu"));
    QVERIFY(menu != nullptr);
    QStringList listed;
    for (const QAction* action : menu->actions())
        listed << action->text() + QLatin1Char(' ') + action->shortcut().toString();
    QCOMPARE(listed, (QStringList{QStringLiteral("Крупнее Ctrl++"), QStringLiteral("Мельче Ctrl+-"),
                                  QStringLiteral("Обычный размер Ctrl+0"),
                                  QStringLiteral("Во весь экран F11")}));
    // A known starting point, from which one action has to lead to 110.
    window_->SetZoom(100);
    menu->actions().at(0)->trigger();
    QCOMPARE(window_->Zoom(), 110);
    menu->actions().at(2)->trigger();
    QCOMPARE(window_->Zoom(), 100);
}

// A number between two steps goes to the nearer one: 130 is 5 away from 125. A value that is no
// usable number, or one outside the range, is not pulled to the nearest end but gives the default,
// so 1000 ends up as 100 and not as 300.
void StepWindowTest::aRememberedZoomIsOneOfTheStepsOrTheDefault_data() {
    QTest::addColumn<QVariant>("remembered");
    QTest::addColumn<int>("zoom");
    QTest::newRow("a step") << QVariant(75) << 75;
    // Kept as a string because a settings file in text form hands numbers back as strings.
    QTest::newRow("between steps") << QVariant(QStringLiteral("130")) << 125;
    // Overflowed in the nearest step's arithmetic, and came out as 300.
    QTest::newRow("the least int") << QVariant(QStringLiteral("-2147483648")) << 100;
    // Each read as 0 and came out as 50.
    QTest::newRow("letters") << QVariant(QStringLiteral("abc")) << 100;
    QTest::newRow("NaN") << QVariant(QStringLiteral("NaN")) << 100;
    QTest::newRow("1e9") << QVariant(QStringLiteral("1e9")) << 100;
    QTest::newRow("past the largest") << QVariant(QStringLiteral("1000")) << 100;
}

void StepWindowTest::aRememberedZoomIsOneOfTheStepsOrTheDefault() {
    QFETCH(QVariant, remembered);
    QFETCH(int, zoom);
    // QSettings objects of one process that refer to the same settings see each other's changes at
    // once, so the window made on the next line already reads this value. It has to be stored
    // first, as the zoom is expected right after construction.
    QSettings().setValue(QStringLiteral("StepWindow/Zoom"), remembered);
    const StepWindow next(form_, companions_->Replay());
    QCOMPARE(next.Zoom(), zoom);
    // Removes the odd value, so that no later window starts from it.
    QSettings().remove(QStringLiteral("StepWindow/Zoom"));
}

namespace {

// Waits, while `open` runs, for the message box it opens, and answers it: its text, or nothing
// when no box came.
QString AnswerBox(const std::function<void()>& open, QMessageBox::StandardButton answer) {
    // The call to open() blocks in the message box's own event loop, so the answer has to come
    // from a timer started beforehand. The timer is local and stops with this function, which is
    // why the lambda may hold references to the variables here. The box must have a button for
    // `answer`, since button() is used without a check.
    QString seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The cast gives null while no modal widget is up or when it is something other than a
        // message box. The timer then simply tries again 10 ms later.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        // Stopped before the click, so that no further tick can meet the same box while it closes.
        poll.stop();
        seen = box->text();
        box->button(answer)->click();
    });
    poll.start();
    open();
    return seen;
}

} // namespace

void StepWindowTest::theWorksheetIsSavedUnderTheNameAskedAbout_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("file");
    // Written as sheet.png.pdf and notes.txt.pdf, over a file of that name without a question.
    QTest::newRow("no suffix") << QStringLiteral("sheet") << QStringLiteral("sheet.pdf");
    QTest::newRow("another suffix")
        << QStringLiteral("notes.txt") << QStringLiteral("notes.txt.pdf");
    QTest::newRow("a PDF") << QStringLiteral("sheet.PDF") << QStringLiteral("sheet.PDF");
}

void StepWindowTest::theWorksheetIsSavedUnderTheNameAskedAbout() {
    QFETCH(QString, typed);
    QFETCH(QString, file);
    // The file is created under the name that will be written in the end, not under the one typed.
    // Only a dialog that completes the name before looking for the file will ask about it.
    const QString existing = QDir::current().absoluteFilePath(file);
    {
        // The inner block closes the file before a dialog looks at the folder.
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("old") == 3);
    }
    // "No" comes first: the dialog must not be accepted and the file must still be there, because
    // the second round needs it to be asked again. Each round has a dialog of its own, so no
    // answer carries over.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        // The suggested name decides the kind of dialog: ending in .pdf, it brings the worksheet's
        // title and a single PDF filter.
        const std::unique_ptr<QFileDialog> dialog(NewStepSaveDialog(
            nullptr, QDir::current().filePath(QStringLiteral("knight5a1sheet3.pdf"))));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Сохранить лист"));
        QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("Документ PDF (*.pdf)")});
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // This is the name Qt itself gives the edit field in its own file dialog. A native dialog
        // of the platform has no such child, so the check below also tells that Qt's dialog is in
        // use.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name != nullptr);
        name->setText(typed);
        const QString asked =
            AnswerBox([&] { static_cast<QDialog*>(dialog.get())->accept(); }, answer);
        QCOMPARE(asked, QStringLiteral("Файл «%1» уже существует.\nЗаменить его?")
                            .arg(QDir::toNativeSeparators(existing)));
        // After "No" the dialog has no accepted result and the user could type another name. Only
        // "Yes" ends it with success.
        QCOMPARE(dialog->result() == QDialog::Accepted, answer == QMessageBox::Yes);
        if (answer == QMessageBox::Yes)
            QCOMPARE(WorksheetFileName(dialog->selectedFiles().value(0)), existing);
    }
    // And what fails to be saved is a worksheet, not a picture.
    QCOMPARE(SaveFailureMessage(file, QStringLiteral("нет места"), Saved::Worksheet),
             QStringLiteral("Не удалось сохранить лист в файл «%1»: нет места").arg(file));
    // The next row makes its own file, and the name typed there must not meet this one.
    QVERIFY(QFile::remove(existing));
}

void StepWindowTest::aNameTooLongIsToldInTheDialog() {
    for (QFileDialog* made : {NewStepSaveDialog(nullptr, QStringLiteral("a.png")),
                              NewStepSaveDialog(nullptr, QStringLiteral("a.pdf"))}) {
        // Both dialogs already exist before the first pass. Each pass takes over its own and
        // deletes it at the end.
        const std::unique_ptr<QFileDialog> dialog(made);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* notice = dialog->findChild<QLabel*>(QStringLiteral("nameTooLong"));
        QVERIFY(name != nullptr && notice != nullptr);
        // Qt greyed out «Сохранить» for 256 bytes and said nothing.
        for (const auto& [text, told] :
             {std::pair{QString(255, QLatin1Char('a')), false},
              std::pair{QString(256, QLatin1Char('a')), true},
              std::pair{QString(128, QChar(0x436)), true}, // 256 bytes in 128 letters
              std::pair{QStringLiteral("sub/") + QString(250, QLatin1Char('a')), false}}) {
            // Setting the text is enough for the notice to come or go, with no Enter and no
            // attempt to save. isVisible() is true only inside a shown dialog, which is why the
            // dialog had to be exposed first.
            name->setText(text);
            QCOMPARE(notice->isVisible(), told);
        }
        QVERIFY(notice->text().contains(QStringLiteral("255 байт")));
    }
}

// After an entry the jumps start from the square just entered. After a retreat they start from the
// square returned to: step 25 leaves e2, and the marks stand around d4. The last step returns
// nowhere, so they stay at a1, the square it leaves.
void StepWindowTest::theJumpsAreDrawnFromWhereTheSearchGoesOn_data() {
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("from"); // the square the eight jumps start from
    QTest::addColumn<int>("next");     // the jump drawn as the next step, 0 for none
    QTest::newRow("step 1, from a corner") << Place{Place::Step, 1} << "a1" << 1;
    QTest::newRow("entry on the second rank and file") << Place{Place::Step, 11} << "b2" << 1;
    QTest::newRow("entry into a dead end") << Place{Place::Step, 21} << "b4" << 0;
    QTest::newRow("retreat to a square with a jump left") << Place{Place::Step, 25} << "d4" << 7;
    QTest::newRow("retreat that backs up further") << Place{Place::Step, 23} << "c1" << 0;
    QTest::newRow("a tour") << Place{Place::Tour, 1} << "a5" << 0;
    QTest::newRow("the last step, out of the start square") << Place{Place::Last, 0} << "a1" << 0;
}

void StepWindowTest::theJumpsAreDrawnFromWhereTheSearchGoesOn() {
    QFETCH(Place, place);
    QFETCH(QString, from);
    QFETCH(int, next);
    form_->JumpReplayTo(place.Resolve());
    QTRY_COMPARE(window_->ShownStep(), place.Resolve());
    const StepScene& scene = window_->Board()->Scene();
    const knight::Square square = SquareNamed(from);
    const QPointF start = CentreOf(scene, square);
    // Jumps are numbered from 1 and their table starts at 0, hence j - 1.
    for (int j = 1; j <= 8; ++j) {
        const QString jump = QStringLiteral("jump %1").arg(j);
        const QRectF mark = scene.JumpMark(j);
        // Rows count upwards on the board while y grows downwards in the scene, so the row's part
        // changes its sign. Jump 1 from a1 leads to b3: one square to the right and two up, which
        // is one Square in x and minus two in y.
        const QPointF towards =
            start + QPointF(knight::Jumps[j - 1][0], -knight::Jumps[j - 1][1]) * StepScene::Square;
        // Each mark lies on its jump's line: on the board short of its target, off the board
        // outside every square, in the margin.
        QVERIFY2(OnRay(start, towards, mark.center()), qPrintable(jump));
        // A target with column 0 stands for a jump off the board, since real columns begin at 1.
        // From the corner a1 that applies to six of the eight jumps, and their marks must still
        // lie inside the picture.
        if (knight::JumpTarget(square, j).col == 0)
            QVERIFY2(!mark.intersects(scene.Board()) &&
                         QRectF(QPointF(0, 0), scene.Size()).contains(mark),
                     qPrintable(jump));
        else
            QVERIFY2(scene.Board().contains(mark), qPrintable(jump));
        // A jump's mark is a square box, never the circle of a move's number.
        bool box = false;
        // Looks for a drawn rectangle that is exactly the mark's place. JumpMark() only says where
        // the mark belongs, and the items show that it was really drawn there.
        for (const StepScene::Item& item : scene.Items()) {
            if (const auto* r = std::get_if<StepScene::Rect>(&item))
                box = box || r->rect == mark;
            if (const auto* c = std::get_if<StepScene::Circle>(&item))
                QVERIFY2(!mark.contains(c->centre), qPrintable(jump));
        }
        QVERIFY2(box, qPrintable(jump));
    }
    // The next step's jump is the one arrow in its colour, from `from` to its target.
    QList<const StepScene::Line*> arrows;
    for (const StepScene::Item& item : scene.Items())
        if (const auto* l = std::get_if<StepScene::Line>(&item);
            l != nullptr && l->color == StepScene::JumpColor(knight::JumpState::Next))
            arrows << l;
    // One arrow when the search goes on with a jump, none when it goes back or has ended. The
    // count is checked before arrows[0] is touched below.
    QCOMPARE(arrows.size(), next == 0 ? 0 : 1);
    if (next != 0) {
        const QPointF target = CentreOf(scene, knight::JumpTarget(square, next));
        QVERIFY(arrows[0]->arrowHead);
        // Testing both ends against the same ray settles the arrow's line but not how far it
        // reaches, so it may stop short of the target's centre.
        QVERIFY(OnRay(start, target, arrows[0]->from) && OnRay(start, target, arrows[0]->to));
    }
}

void StepWindowTest::theBoardMarksTheSquaresOfTheStep_data() {
    QTest::addColumn<Place>("place");
    QTest::addColumn<QStringList>("marked"); // sorted
    QTest::addColumn<QString>("banner");
    // Built column by column, a1 to a5 and then b1 onwards, which is already the sorted order that
    // MarkedSquares() returns.
    QStringList all;
    for (const char col : {'a', 'b', 'c', 'd', 'e'})
        for (const char row : {'1', '2', '3', '4', '5'})
            all << QString(QLatin1Char(col)) + QLatin1Char(row);
    QTest::newRow("an entry: the square entered")
        << Place{Place::Step, 11} << QStringList{"b2"} << QString();
    // A retreat concerns two squares, the one given up and the one the knight stands on again. The
    // names are in sorted order and not in the order of the move, which goes from a5 to c4.
    QTest::newRow("a retreat: the square left and the square returned to")
        << Place{Place::Step, 17656} << QStringList{"a5", "c4"} << QString();
    QTest::newRow("the last step: the start square left, no other")
        << Place{Place::Last, 0} << QStringList{"a1"} << QString();
    QTest::newRow("the first tour: every square")
        << Place{Place::Tour, 1} << all << QStringLiteral("Найдено решение 1 из 304");
    QTest::newRow("the last tour: every square")
        << Place{Place::Tour, 304} << all << QStringLiteral("Найдено решение 304 из 304");
}

void StepWindowTest::theBoardMarksTheSquaresOfTheStep() {
    QFETCH(Place, place);
    QFETCH(QStringList, marked);
    QFETCH(QString, banner);
    form_->JumpReplayTo(place.Resolve());
    QTRY_COMPARE(window_->ShownStep(), place.Resolve());
    const StepBoard& board = *window_->Board();
    QCOMPARE(MarkedSquares(board.Scene()), marked);
    // The banner is worked out from the step the board was given, so board and banner are shown to
    // speak of the same step. An empty text means that the step completes no tour.
    QCOMPARE(TourBanner(*board.Picture().step, State.SolutionCount), banner);
}

void StepWindowTest::theBoardFitsAnyShape_data() {
    using P = StepScene::LegendPlacement;
    QTest::addColumn<QSize>("size");
    // The placements are stored as int so that -1 can stand beside them. With -1 the test never
    // calls SetLegendPlacement(), and the board chooses by its shape: below at 700x1000, beside at
    // 900x600.
    QTest::addColumn<int>("asked"); // a placement, or -1 for whichever fits
    QTest::addColumn<int>("legend");
    QTest::newRow("as it opens") << QSize(508, 600) << -1 << int(P::Below);
    QTest::newRow("tall") << QSize(700, 1000) << -1 << int(P::Below);
    QTest::newRow("wide, 1366x768 full screen") << QSize(900, 600) << -1 << int(P::Beside);
    QTest::newRow("wide, 1920x1080 full screen") << QSize(1300, 850) << -1 << int(P::Beside);
    QTest::newRow("wide, legend asked under") << QSize(1300, 850) << int(P::Below) << int(P::Below);
    QTest::newRow("tall, legend asked beside")
        << QSize(700, 1000) << int(P::Beside) << int(P::Beside);
    QTest::newRow("legend shown elsewhere") << QSize(900, 600) << int(P::Hidden) << int(P::Hidden);
}

void StepWindowTest::theBoardFitsAnyShape() {
    QFETCH(QSize, size);
    QFETCH(int, asked);
    QFETCH(int, legend);
    // A board on its own, without the step window and never shown. The size and the picture are
    // all it needs, so the sizes can be tried without a layout taking part.
    StepBoard board;
    if (asked >= 0)
        board.SetLegendPlacement(static_cast<StepScene::LegendPlacement>(asked));
    StepPicture picture;
    // The picture is put together here from the run's history, with the path moved from counting
    // at 1 to counting at 0.
    picture.step = knight::ExplainStep(17656);
    picture.length = State.StepHistory.PathLength(17656);
    for (int m = 1; m <= picture.length; ++m)
        picture.path[m - 1] = State.StepHistory.At(17656, m);
    picture.title = StepTitle(17656, State.StepCount);
    board.resize(size);
    board.SetPicture(picture);
    QCOMPARE(int(board.Legend()), legend);
    const StepScene& scene = board.Scene();
    // A scene's size in its own units depends only on where the legend goes. Fitting it to the
    // widget is a matter of the scale.
    QCOMPARE(scene.Size(), StepScene::SizeFor(board.Legend()));

    // The picture fills the widget one way and fits it the other; the board takes most of it.
    const QSize shown = board.PictureSize();
    QVERIFY(shown.width() <= size.width() && shown.height() <= size.height());
    // One pixel less than the widget is allowed for rounding. Without this check a tiny picture
    // would pass the one above.
    QVERIFY(shown.width() >= size.width() - 1 || shown.height() >= size.height() - 1);
    // One of the two shares is enough, as the shape decides which side is short. In a widget of
    // 900x600 the squares need a height of 330 pixels or a width of 450.
    QVERIFY(scene.Board().height() * board.Scale() >= 0.55 * size.height() ||
            scene.Board().width() * board.Scale() >= 0.5 * size.width());
    // Every text stays inside the picture, the legend's too; the legend is there once, or not
    // at all when it is shown elsewhere.
    int legendTexts = 0;
    for (const StepScene::Item& item : scene.Items()) {
        const auto* t = std::get_if<StepScene::Text>(&item);
        if (t == nullptr)
            continue;
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(qRound(t->pixelSize));
        font.setBold(t->bold);
        const qreal width = QFontMetricsF(font).horizontalAdvance(t->text);
        // For a centred text `at` is its middle: at x = 100 with a width of 60 it begins at 70.
        // Otherwise `at` is already the left edge.
        const qreal left = t->centred ? t->at.x() - width / 2 : t->at.x();
        QVERIFY2(left >= 0 && left + width <= scene.Size().width(), qPrintable(t->text));
        // Adds 1 for each text equal to the legend's entry for the next jump, so a legend drawn
        // twice is noticed as well as one left out.
        legendTexts += t->text == StepScene::JumpLegend(knight::JumpState::Next);
    }
    QCOMPARE(legendTexts, legend == int(StepScene::LegendPlacement::Hidden) ? 0 : 1);
}

void StepWindowTest::aClickOnAControlMovesTheReplay_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<Place>("from");
    QTest::addColumn<Place>("to");
    QTest::newRow("step forward") << "StepForward" << Place{Place::Step, 57}
                                  << Place{Place::Step, 58};
    QTest::newRow("step back") << "StepBack" << Place{Place::Step, 57} << Place{Place::Step, 56};
    // Going back from the first step wraps round to the last one.
    QTest::newRow("step back from step 1")
        << "StepBack" << Place{Place::Step, 1} << Place{Place::Last, 0};
    QTest::newRow("next tour") << "StepNextTour" << Place{Place::Step, 1} << Place{Place::Tour, 1};
    QTest::newRow("previous tour")
        << "StepPreviousTour" << Place{Place::Tour, 3} << Place{Place::Tour, 2};
}

void StepWindowTest::aClickOnAControlMovesTheReplay() {
    QFETCH(QString, button);
    QFETCH(Place, from);
    QFETCH(Place, to);
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    window_->Board()->setFocus();
    form_->JumpReplayTo(from.Resolve());
    form_->SetTimerEnabled(TForm1::Timer::Timer2, true); // the replay runs when the click comes
    QTest::mouseClick(Button(button.toLatin1().constData()), Qt::LeftButton);
    const std::int32_t expected = to.Resolve();
    // The click moves the replay before it returns, so the step is compared without a wait. Only
    // the window's drawing comes later, with a frame, and is waited for below.
    QCOMPARE(State.ReplayStep, expected);
    QCOMPARE(Edit3(), QStringLiteral("Ход %1").arg(expected));
    QVERIFY(!form_->Timer2->isActive()); // every move pauses the replay, as the grid's keys do
    QTRY_COMPARE(window_->ShownStep(), expected);
    QVERIFY(window_->Board()->hasFocus()); // a click leaves the keys with the board
}

void StepWindowTest::thePauseButtonAndTheSpeedFollowTheReplay() {
    QPushButton* toggle = Button("StepToggle");
    auto* speed = W<QLabel>(QStringLiteral("StepSpeed"));
    // Starts from a known state, since the button's text depends on whether the replay runs.
    form_->SetTimerEnabled(TForm1::Timer::Timer2, false);
    QCOMPARE(toggle->text(), QStringLiteral("Продолжить"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(form_->Timer2->isActive());
    QCOMPARE(toggle->text(), QStringLiteral("Пауза"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(!form_->Timer2->isActive());
    QCOMPARE(toggle->text(), QStringLiteral("Продолжить"));

    W<QScrollBar>(QStringLiteral("ScrollBar2"))->setValue(250);
    // The scroll bar's value is the interval in milliseconds, and the label adds "пауза" while the
    // timer is off. The same value is therefore checked both paused and running.
    QCOMPARE(speed->text(), QStringLiteral("Повтор: шаг поиска за 250 мс, пауза"));
    form_->SetTimerEnabled(TForm1::Timer::Timer2, true);
    QCOMPARE(speed->text(), QStringLiteral("Повтор: шаг поиска за 250 мс"));
    form_->SetTimerEnabled(TForm1::Timer::Timer2, false);
    W<QScrollBar>(QStringLiteral("ScrollBar2"))->setValue(1000);
}

void StepWindowTest::theReplaysKeysActOnTheBoard() {
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    window_->Board()->setFocus();
    // The keys build on one another: Right goes from 100 to 101, PageDown adds 1000 and reaches
    // 1101, and Down goes to the next tour, which from there is still the first.
    form_->JumpReplayTo(100);
    QTest::keyClick(window_->Board(), Qt::Key_Right);
    QCOMPARE(State.ReplayStep, 101);
    QTest::keyClick(window_->Board(), Qt::Key_PageDown);
    QCOMPARE(State.ReplayStep, 1101);
    QTest::keyClick(window_->Board(), Qt::Key_Down);
    QCOMPARE(State.ReplayStep, State.SolutionSteps[1]);
    QTest::keyClick(window_->Board(), Qt::Key_Space);
    QVERIFY(form_->Timer2->isActive());
    QTest::keyClick(window_->Board(), Qt::Key_Space);
    QVERIFY(!form_->Timer2->isActive());
    QTRY_COMPARE(window_->ShownStep(), State.SolutionSteps[1]);
}

void StepWindowTest::tabReachesEveryControl() {
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    window_->Board()->setFocus();
    QStringList reached;
    // Fifteen presses for the fifteen names in the list below, so a control added to the window's
    // tab order needs a change in both. Each press goes to the widget that has the focus at that
    // moment. Tab passes over disabled widgets, so the list also shows that each of these can be
    // used here.
    for (int i = 0; i < 15; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus != nullptr);
        QVERIFY2(!focus->accessibleName().isEmpty(), qPrintable(focus->objectName()));
        reached << focus->objectName();
    }
    QCOMPARE(reached, QStringList({"StepPreviousTour", "StepBack", "StepToggle", "StepForward",
                                   "StepNextTour", "StepLesson", "StepSave", "StopAtRetreats",
                                   "StopAtTours", "StopAtSquare", "StopSquare", "StopAtMove",
                                   "StopMove", "StepCode", "StepStack"}));
    // The sixteenth press closes the circle: the focus comes back to the board it started from.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window_->Board());
}

void StepWindowTest::aTourSentFromTheUpperGridLandsOnItsStep() {
    // Hidden first, so that the test can tell whether sending a tour opens the window.
    window_->hide();
    GridKeys* keys = &companions_->Keys();
    auto* send = keys->findChild<QAction*>(QStringLiteral("BrowserShowInReplay"));
    QVERIFY(send != nullptr);
    QVERIFY(keys->BrowserMenu()->actions().contains(send));

    // With no tour on show there is nothing to send.
    State.ShownSolution = 0;
    // The action's state is looked at only once the menu is on the screen, after the change to
    // ShownSolution, because that is when a user sees it.
    keys->BrowserMenu()->popup(form_->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(keys->BrowserMenu()->isVisible());
    QVERIFY(!send->isEnabled());
    keys->BrowserMenu()->hide();

    // GoToSolution() changes the state only, and ShowSolution() then puts the tour into the upper
    // grid. Both are needed before the two grids can be compared below.
    QVERIFY(knight::GoToSolution(12));
    form_->ShowSolution();
    keys->BrowserMenu()->popup(form_->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(keys->BrowserMenu()->isVisible());
    QVERIFY(send->isEnabled());
    form_->SetTimerEnabled(TForm1::Timer::Timer2, true);
    // The list holds hidden top-level widgets too, so closing the menu does not change it. Only a
    // window created or destroyed in between would.
    const QWidgetList before = QApplication::topLevelWidgets();
    send->trigger();
    keys->BrowserMenu()->hide();

    QCOMPARE(State.ReplayStep, State.SolutionSteps[12]);
    QCOMPARE(Edit3(), QStringLiteral("Ход %1").arg(State.SolutionSteps[12]));
    // At the step that completes a tour the replay's grid holds the whole path, so it has to match
    // the browser's grid cell by cell.
    QCOMPARE(knight::testing::GridText(*W<QTableWidget>(QStringLiteral("StringGrid2"))),
             knight::testing::GridText(*W<QTableWidget>(QStringLiteral("StringGrid1"))));
    QVERIFY(!form_->Timer2->isActive());
    // It opens nothing else.
    QVERIFY(!window_->isVisible());
    QCOMPARE(QApplication::topLevelWidgets(), before);

    // Opened now, from the replay's menu, the window shows the tour's step.
    QAction* open = companions_->ActionOf(Companions::Opener::Step);
    QVERIFY(keys->ReplayMenu()->actions().contains(open));
    open->trigger();
    QVERIFY(window_->isVisible());
    // Compared without a wait: the replay moved while the window was hidden, and the window must
    // have caught up by the time it is open.
    QCOMPARE(window_->ShownStep(), State.SolutionSteps[12]);
    QVERIFY(window_->Words().endsWith(QStringLiteral("Найдено решение 12.")));
    QCOMPARE(TourBanner(*window_->Board()->Picture().step, State.SolutionCount),
             QStringLiteral("Найдено решение 12 из 304"));
}

void StepWindowTest::repaintsAtMostOncePerFrame() {
    // At 60 Hz this is 1000 / 60, rounded to 17 ms. The lower bound of 1 keeps the division
    // further down from dividing by zero on a very fast screen.
    const int frameMs = std::max(1, qRound(1000 / window_->screen()->refreshRate()));
    form_->JumpReplayTo(1);
    W<QScrollBar>(QStringLiteral("ScrollBar2"))->setValue(1);
    QTRY_COMPARE(window_->ShownStep(), 1);
    // Gets the paints still due for step 1 out of the way before the count starts.
    QCoreApplication::processEvents();

    const int paintsBefore = window_->Board()->Paints();
    QElapsedTimer clock;
    clock.start();
    form_->SetTimerEnabled(TForm1::Timer::Timer2, true);
    // Sleeps until there is an event instead of spinning. The replay's timer, set to 1 ms, sees to
    // it that there always is one, so the loop cannot hang after the time is up.
    while (clock.elapsed() < 600)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    form_->SetTimerEnabled(TForm1::Timer::Timer2, false);
    const qint64 elapsed = clock.elapsed();
    const int paints = window_->Board()->Paints() - paintsBefore;
    // The replay began at step 1, so this is the number of steps it made.
    const std::int32_t steps = State.ReplayStep - 1;
    W<QScrollBar>(QStringLiteral("ScrollBar2"))->setValue(1000);

    // With 17 ms a frame, 600 ms allow 35 + 2 = 37 paints, while the replay may make hundreds of
    // steps in that time. The 2 leaves room for a paint at either end of the stretch.
    QVERIFY2(paints <= elapsed / frameMs + 2,
             qPrintable(QStringLiteral("%1 paints in %2 ms").arg(paints).arg(elapsed)));
    QVERIFY2(steps > 0 && paints > 0, // and it did follow
             qPrintable(QStringLiteral("%1 steps, %2 paints").arg(steps).arg(paints)));
    QTRY_COMPARE(window_->ShownStep(), State.ReplayStep);
}

void StepWindowTest::stopsByItselfAtTheNextStepOfItsKind_data() {
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<Place>("from");
    // A Place cannot say "60 steps before the second tour", so the distance has a column of its
    // own.
    QTest::addColumn<int>("before"); // steps before `from` the replay starts at
    QTest::addColumn<Place>("stop");
    const QStringList retreats{"StopAtRetreats"};
    const QStringList tours{"StopAtTours"};
    QTest::newRow("the first retreat of the search")
        << retreats << Place{Place::Step, 1} << 0 << Place{Place::Step, 22};
    // Step 23 is a retreat itself. The replay must leave it and stop at 24, which shows that the
    // step it starts from does not count and that no entry is needed in between.
    QTest::newRow("a retreat right after a retreat")
        << retreats << Place{Place::Step, 23} << 0 << Place{Place::Step, 24};
    QTest::newRow("a tour, past the retreats before it")
        << tours << Place{Place::Tour, 2} << 60 << Place{Place::Tour, 2};
    // With both boxes ticked the replay stops at step 22, as it does for retreats alone. The first
    // tour comes much later.
    QTest::newRow("both: whichever comes first")
        << QStringList{"StopAtRetreats", "StopAtTours"} << Place{Place::Step, 1} << 0
        << Place{Place::Step, 22};
}

void StepWindowTest::stopsByItselfAtTheNextStepOfItsKind() {
    QFETCH(QStringList, boxes);
    QFETCH(Place, from);
    QFETCH(int, before);
    QFETCH(Place, stop);
    const std::int32_t start = from.Resolve() - before;
    const std::int32_t expected = stop.Resolve();
    if (!window_->isVisible())
        companions_->OpenStep();
    auto* bar = W<QScrollBar>(QStringLiteral("ScrollBar2"));
    bar->setValue(1); // the fastest: a step each millisecond
    form_->JumpReplayTo(start);
    for (const QString& name : boxes)
        W<QCheckBox>(name)->setChecked(true);
    // Makes sure the row proves something: if no retreat lay on the way, stopping at the tour
    // would not show that retreats are ignored when only tours are asked for.
    if (!boxes.contains(QStringLiteral("StopAtRetreats"))) { // there are retreats to pass
        int passed = 0;
        // A step is a retreat when its path is shorter than that of the step before, as 20 moves
        // at step 22 follow 21 at step 21.
        for (std::int32_t s = start + 1; s < expected; ++s)
            passed += State.StepHistory.PathLength(s) < State.StepHistory.PathLength(s - 1);
        QVERIFY(passed > 0);
    }

    form_->SetTimerEnabled(TForm1::Timer::Timer2, true);
    // The replay has to stop by itself, as nothing here pauses it. The limit is well above the
    // macro's usual five seconds, for slow machines.
    QTRY_VERIFY_WITH_TIMEOUT(!form_->Timer2->isActive(), 30000);
    bar->setValue(1000);
    QCOMPARE(State.ReplayStep, expected);
    QCOMPARE(window_->ShownStep(), expected); // drawn at once, not a frame later
    QCOMPARE(window_->Board()->Picture().step->step, expected);
    QCOMPARE(Button("StepToggle")->text(), QStringLiteral("Продолжить"));
}

void StepWindowTest::plusAndMinusStepAlongTheSpeedLadder_data() {
    // The value is the time per step, so Plus lowers it and Minus raises it. From between two
    // rungs the key goes to the next rung in its direction, not to the nearest: Plus takes 125 to
    // 100, and Minus takes 250 to 500.
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("expected");
    // Along the ladder 1, 2, 5, 10 … 5000 ms, the main window's scroll bar following.
    QTest::newRow("Plus from 1000") << 1000 << int(Qt::Key_Plus) << false << 500;
    QTest::newRow("the keypad's Plus") << 1000 << int(Qt::Key_Plus) << true << 500;
    QTest::newRow("Plus from between two rungs") << 125 << int(Qt::Key_Plus) << false << 100;
    QTest::newRow("Plus from 5") << 5 << int(Qt::Key_Plus) << false << 2;
    QTest::newRow("Plus at the fastest") << 1 << int(Qt::Key_Plus) << false << 1;
    QTest::newRow("Minus from 200") << 200 << int(Qt::Key_Minus) << false << 500;
    QTest::newRow("the keypad's Minus") << 250 << int(Qt::Key_Minus) << true << 500;
    QTest::newRow("Minus up to the slowest") << 3000 << int(Qt::Key_Minus) << false << 5000;
    QTest::newRow("Minus at the slowest") << 5000 << int(Qt::Key_Minus) << false << 5000;
}

void StepWindowTest::plusAndMinusStepAlongTheSpeedLadder() {
    QFETCH(int, interval);
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(int, expected);
    if (!window_->isVisible())
        companions_->OpenStep();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    window_->Board()->setFocus();
    auto* bar = W<QScrollBar>(QStringLiteral("ScrollBar2"));
    bar->setValue(interval);
    QTest::keyClick(window_->Board(), static_cast<Qt::Key>(key),
                    keypad ? Qt::KeypadModifier : Qt::NoModifier);
    // Read and kept, so that the bar is back at 1000 before the comparison. A failure then leaves
    // no odd speed behind for the next test.
    const int reached = bar->value();
    bar->setValue(1000);
    QCOMPARE(reached, expected);
    // Sets the rung once more, because the bar was put back above. The timer's interval and the
    // label must both follow the bar.
    bar->setValue(expected);
    QCOMPARE(form_->Timer2->interval(), expected);
    QVERIFY(W<QLabel>(QStringLiteral("StepSpeed"))
                ->text()
                .startsWith(QStringLiteral("Повтор: шаг поиска за %1 мс").arg(expected)));
    bar->setValue(1000);
}

void StepWindowTest::savesThePictureAsPngAndSvg() {
    form_->JumpReplayTo(23);
    QTRY_COMPARE(window_->ShownStep(), 23);
    QString chosen;
    // Stands in for the file dialog: it keeps the name the window suggests and returns another, so
    // the test can check both the suggestion and the file that is written.
    window_->SetFileChooser([&chosen](const QString& suggested) {
        chosen = suggested;
        return QDir::current().filePath(QStringLiteral("step.png"));
    });
    window_->SaveAs();
    // The suggested name is made of the board's size, the start square and the step: 5, a1 and 23.
    QCOMPARE(QFileInfo(chosen).fileName(), QStringLiteral("knight5a1step23.png"));
    const QImage png(QStringLiteral("step.png"));
    QVERIFY(!png.isNull());
    // Twice the pixels of the screen, with the legend the screen shows beside the board.
    const qreal ratio = 2 * window_->Board()->devicePixelRatioF();
    const QSizeF withLegend =
        StepScene::SizeFor(StepScene::LegendPlacement::Below) * window_->Board()->Scale();
    // The picture is rounded to whole pixels first and enlarged afterwards. At a device ratio of
    // 1, a picture of 508x600 would be saved as 1016x1200.
    QCOMPARE(png.size(), withLegend.toSize() * ratio);

    // The same call writes another format here, chosen by the file's suffix alone.
    QVERIFY(window_->SavePicture(QStringLiteral("step.svg")));
    QFile svg(QStringLiteral("step.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    int rects = 0;
    QStringList texts;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("rect"))
            ++rects;
        else if (xml.name() == QLatin1String("text"))
            texts << xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // At least one rectangle for each of the 25 squares. Marks and jump boxes may add more, so the
    // number is only a lower bound.
    QVERIFY(rects >= 25);
    // The title, the numbers of the path's 19 moves and the struck-off 20, and the eight jumps.
    QVERIFY(texts.contains(QStringLiteral("Шаг поиска 23 из %1").arg(Number(State.StepCount))));
    for (int n = 1; n <= 20; ++n)
        QVERIFY2(texts.contains(QString::number(n)), qPrintable(QString::number(n)));
}

void StepWindowTest::savesAOnePageA4Handout() {
    // The step window's save dialog offers it; the overview's does not.
    const std::unique_ptr<QFileDialog> dialog(
        NewPictureSaveDialog(nullptr, QStringLiteral("Сохранить рисунок"), "a.png", true));
    QVERIFY(dialog->nameFilters().contains(QStringLiteral("Документ PDF (*.pdf)")));
    const std::unique_ptr<QFileDialog> overviews(
        NewPictureSaveDialog(nullptr, QStringLiteral("Сохранить как"), "a.png"));
    // Without the last argument the dialog keeps to two filters, and PDF is not offered.
    QCOMPARE(overviews->nameFilters().size(), 2);

    form_->JumpReplayTo(17656); // a retreat deep in the search, 21 levels on the stack
    QTRY_COMPARE(window_->ShownStep(), 17656);
    window_->SetFileChooser([](const QString&) { return QStringLiteral("lesson.pdf"); });
    window_->SaveAs();
    QFile file(QStringLiteral("lesson.pdf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    // The header and the end mark together show that the file was written to its end and not cut
    // off.
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    const QList<QSizeF> pages = knight::testing::PdfPages(pdf);
    QCOMPARE(pages.size(), 1);
    // A4, 210 x 297 mm, in points.
    QVERIFY(std::abs(pages[0].width() - 595.3) < 1);
    // 297 mm are 297 / 25.4 * 72 = 841.9 points, and 210 mm make 595.3. Checking the width against
    // the smaller number also settles that the page stands upright.
    QVERIFY(std::abs(pages[0].height() - 841.9) < 1);
}

void StepWindowTest::aFailedSaveLeavesTheOldFile() {
    // Cut off by the file-size limit half-way, which holds for root too.
    const QString name = QStringLiteral("board.png");
    QFile old(name);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old picture");
    old.close();
    // Taken after the old file was written, so that the comparison at the end notices a temporary
    // file left behind by the failed save.
    const QStringList filesBefore = QDir::current().entryList(QDir::Files);

    QStringList reported;
    // The error is expected here. If it went to errors_, cleanup() would fail the test.
    window_->SetErrorReport([&reported](const QString& m) { reported << m; });
    {
        // The limit ends with this block, before the file is read again and before other tests
        // write theirs.
        const knight::testing::FileSizeLimit limit(16);
        QVERIFY(!window_->SavePicture(name));
    }
    // Put back ahead of the comparisons below. One that fails leaves the function at once, and the
    // window would otherwise keep a lambda that refers to the local list.
    window_->SetErrorReport([this](const QString& m) { errors_ << m; });
    QCOMPARE(reported.size(), 1);
    QVERIFY(reported[0].contains(name));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old picture"));
    // entryList() sorts by name, so equal lists mean the same files.
    QCOMPARE(QDir::current().entryList(QDir::Files), filesBefore);
}

void StepWindowTest::f11FillsTheScreenAndEscapeLeavesIt() {
    Activate();
    // Kept as the geometry to return to. It is compared after leaving full screen with Escape and
    // again after leaving it with F11.
    const QRect normal = window_->geometry();
    // Made for the screen it is on: inside it, with room for a title bar.
    const QRect screen = window_->screen()->availableGeometry();
    QVERIFY(window_->width() <= screen.width() && window_->height() + 30 <= screen.height());
    QVERIFY(!window_->isFullScreen());

    QTest::keyClick(window_->Board(), Qt::Key_F11);
    QTRY_VERIFY(window_->isFullScreen());
    // Compared with the whole screen and not with the available part used above, as full screen
    // covers panels too.
    QTRY_COMPARE(window_->geometry(), window_->screen()->geometry());
    QCoreApplication::processEvents();
    const QStringList cut = CutOff(*window_);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    // On a projector's screen or larger (the suite runs once more on such screens), read from
    // the back of a room.
    const QSize full = window_->size();
    // On a smaller test screen these sizes cannot be reached, so they are checked only where there
    // is room. The limits are those of the 1366x768 row in fitsTheScreen_data().
    if (full.width() >= 1366 && full.height() >= 768) {
        QVERIFY(window_->IsWide());
        QVERIFY(window_->Board()->Squares().height() >= 550);
        QVERIFY(PixelSize(W<QLabel>(QStringLiteral("StepWords"))) >= 24);
        QVERIFY(PixelSize(window_->Code()) >= 16);
        QVERIFY(PixelSize(window_->Stack()) >= 16);
    }

    // Escape has two meanings: in full screen it only goes back to the normal window, and in the
    // normal window it closes it. The two presses in this test have to come in that order.
    QTest::keyClick(window_->Board(), Qt::Key_Escape); // leaves full screen first
    QTRY_VERIFY(!window_->isFullScreen());
    QVERIFY(window_->isVisible());
    QTRY_COMPARE(window_->geometry(), normal);
    QTest::keyClick(window_->Board(), Qt::Key_F11);
    QTRY_VERIFY(window_->isFullScreen());
    QTest::keyClick(window_->Board(), Qt::Key_F11); // and F11 toggles
    QTRY_VERIFY(!window_->isFullScreen());
    QTRY_COMPARE(window_->geometry(), normal);         // back where it stood, as large as it was
    QTest::keyClick(window_->Board(), Qt::Key_Escape); // then closes the window
    QTRY_VERIFY(!window_->isVisible());
    // Opens the window again for the last test and points window_ at it.
    OpenWithF3();
}

void StepWindowTest::aResetEmptiesIt() {
    // Last: it takes the run away.
    auto* step = companions_->ActionOf(Companions::Opener::Step);
    QVERIFY(step != nullptr && step->isEnabled());
    // Deleting a letter of the start square drops the results. The checks that follow do not wait,
    // so the window has to be empty by the time the key press has been handled.
    QTest::keyClick(W<QLineEdit>(QStringLiteral("Edit1")), Qt::Key_Backspace);
    // Steps are counted from 1, so 0 stands for no step at all.
    QCOMPARE(window_->ShownStep(), 0);
    QVERIFY(!window_->Board()->Picture().step.has_value());
    QVERIFY(window_->Words().startsWith(QStringLiteral("Результатов поиска нет")));
    // Without a run the window can no longer be opened, and inside it the stepping and saving
    // buttons are disabled too.
    QVERIFY(!step->isEnabled());
    QVERIFY(!Button("StepForward")->isEnabled());
    QVERIFY(!Button("StepSave")->isEnabled());
}

QTEST_MAIN(StepWindowTest)
#include "stepwindow_test.moc"
