// The step picture on the smaller lesson boards, built from steps put together by hand: the
// board's squares, the marks of jumps that leave it, the legend's words, and the 5x5 pictures
// as they have always been drawn; and the worksheet made of such a picture: its blank marks, its
// answers, its two pages and its saving. Runs on Qt's offscreen platform.
#include "codepanel.h"
#include "engine/search.h"
#include "handout.h"
#include "lesson/lessonsearch.h"
#include "lesson/strategyrun.h"
#include "picturefile.h"
#include "printpage.h"
#include "stepboard.h"
#include "stepscene.h"
#include "stepview.h"
#include "support/filesizelimit.h"
#include "support/pdfpages.h"
#include "support/workdir.h"
#include "system/system.h"
#include "worksheet.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <cmath>

using knight::JumpState;
using knight::StepExplanation;

namespace {

knight::Square SquareNamed(QStringView name) {
    return {static_cast<std::uint8_t>(name[0].toLatin1() - 'a' + 1),
            static_cast<std::uint8_t>(name[1].toLatin1() - '0')};
}

// A path written out, "a1 b3 c5", as a picture holds it.
void SetPath(StepPicture& picture, const QString& squares) {
    const QStringList names = squares.split(QLatin1Char(' '));
    picture.length = static_cast<int>(names.size());
    for (int m = 0; m < picture.length; ++m)
        picture.path[m] = SquareNamed(names[m]);
}

// The jump 1..8 from `from` that lands on `to`, 0 for none.
int JumpBetween(knight::Square from, knight::Square to) {
    for (int j = 1; j <= 8; ++j)
        if (from.col + knight::Jumps[j - 1][0] == to.col &&
            from.row + knight::Jumps[j - 1][1] == to.row)
            return j;
    return 0;
}

// The step that entered the last square of `path` on `board`, its jumps as they then stand: off
// the board, onto the path, or to a free square, of which the first is taken next.
StepPicture EntryPicture(knight::BoardShape board, const QString& path) {
    StepPicture picture;
    picture.board = board;
    SetPath(picture, path);
    StepExplanation e;
    e.step = 1000 + picture.length;
    e.move = picture.length;
    e.square = picture.path[picture.length - 1];
    if (picture.length > 1) {
        e.previous = picture.path[picture.length - 2];
        e.entryJump = JumpBetween(e.previous, e.square);
    }
    const auto onPath = [&picture](int col, int row) {
        for (int m = 0; m < picture.length; ++m)
            if (picture.path[m].col == col && picture.path[m].row == row)
                return true;
        return false;
    };
    for (int j = 1; j <= 8; ++j) {
        const int col = e.square.col + knight::Jumps[j - 1][0];
        const int row = e.square.row + knight::Jumps[j - 1][1];
        JumpState& state = e.jumps[static_cast<std::size_t>(j - 1)];
        if (col < 1 || col > board.cols || row < 1 || row > board.rows)
            state = JumpState::OffBoard;
        else if (onPath(col, row))
            state = JumpState::OnPath;
        else if (e.nextJump == 0)
            state = JumpState::Next, e.nextJump = j;
        else
            state = JumpState::NotTried;
    }
    e.tour = picture.length == board.Squares() ? 1 : 0;
    picture.step = e;
    picture.title = QStringLiteral("Шаг поиска %1").arg(e.step);
    return picture;
}

// The knight backs out of e5, a dead end, to d3, whose next jump is 5, to c1.
StepPicture RetreatPicture() {
    StepPicture picture;
    SetPath(picture, QStringLiteral("a1 c2 e1 d3"));
    StepExplanation e;
    e.step = 9;
    e.kind = StepExplanation::Kind::Retreat;
    e.move = 5;
    e.square = SquareNamed(u"e5");
    e.previous = SquareNamed(u"d3");
    e.entryJump = 1;
    using S = JumpState;
    e.jumps = {S::OffBoard, S::OffBoard, S::OffBoard, S::OffBoard,
               S::OnPath,   S::Tried,    S::OffBoard, S::OffBoard};
    e.returnNextJump = 5;
    e.returnJumps = {S::Tried, S::OffBoard, S::OffBoard, S::OnPath,
                     S::Next,  S::NotTried, S::NotTried, S::NotTried};
    picture.step = e;
    picture.title = QStringLiteral("Шаг поиска 9");
    return picture;
}

// Whether `p` lies on the line through `a` and `b`, on b's side of a, give or take half a unit.
bool OnRay(QPointF a, QPointF b, QPointF p) {
    const QPointF d = b - a, q = p - a;
    const qreal length = std::hypot(d.x(), d.y());
    return std::abs(d.x() * q.y() - d.y() * q.x()) / length < 0.5 &&
           d.x() * q.x() + d.y() * q.y() > 0;
}

QRectF SquareAt(const StepScene& scene, int col, int row) {
    const QPointF half(StepScene::Square / 2, StepScene::Square / 2);
    return {scene.Centre(col, row) - half, scene.Centre(col, row) + half};
}

QString NameOf(int col, int row) {
    return QString(QLatin1Char(static_cast<char>('a' + col - 1))) + QString::number(row);
}

// The places of squares, on the board or not, in the 5x5 room and around it, that the step's
// part of `scene` fills whole: the squares it marks, sorted.
QStringList FilledSquares(const StepScene& scene) {
    QStringList filled;
    for (std::size_t i = scene.StillCount(); i < scene.Items().size(); ++i) {
        const auto* r = std::get_if<StepScene::Rect>(&scene.Items()[i]);
        if (r == nullptr || r->fill.alpha() == 0)
            continue;
        for (int col = 0; col <= knight::BoardSize + 1; ++col)
            for (int row = 0; row <= knight::BoardSize + 1; ++row)
                if (r->rect == SquareAt(scene, col, row) && !filled.contains(NameOf(col, row)))
                    filled << NameOf(col, row);
    }
    filled.sort();
    return filled;
}

QImage Rendered(const StepScene& scene, qreal scale) {
    QImage image((scene.Size() * scale).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.Paint(painter, scale);
    return image;
}

// The most colourful pixel inside jump j's mark, its outline left out, as `image` shows `scene`
// at `scale`: 0 for white, black and greys.
int MarkSaturation(const StepScene& scene, const QImage& image, qreal scale, int j) {
    const QRect inside =
        QRectF(scene.JumpMark(j).topLeft() * scale, scene.JumpMark(j).bottomRight() * scale)
            .toRect()
            .adjusted(3, 3, -3, -3);
    int most = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            most = std::max(most, image.pixelColor(x, y).hsvSaturation());
    return most;
}

// On 4x5 the knight has just jumped from a2 to c3: jump 1 is next, four jumps are not tried yet,
// one leads back onto the path, and two leave the board, one of them to e4, which lies on the
// 5x5 board.
StepPicture EntryOnFourByFive() {
    return EntryPicture({4, 5}, QStringLiteral("a2 c3"));
}

const QString FirstTour =
    QStringLiteral("a1 b3 c5 e4 d2 b1 c3 a4 b2 d1 e3 d5 b4 a2 c1 e2 d4 b5 a3 c2 e1 d3 e5 c4 a5");

} // namespace

Q_DECLARE_METATYPE(StepPicture)
Q_DECLARE_METATYPE(knight::BoardShape)

class LessonSceneTest : public QObject {
    Q_OBJECT

private slots:
    void drawsTheBoardSearchedOn_data();
    void drawsTheBoardSearchedOn();
    void blankJumpMarksShowNoState();
    void theBoardWidgetDrawsANewBoardWhole();
    void aPictureDrawnAsideIsThePictureDrawnAtOnce_data();
    void aPictureDrawnAsideIsThePictureDrawnAtOnce();
    void aPictureDrawnAtOnceOutlivesAnOlderOneDrawnAside();
    void fullBoardPicturesAreAsBefore_data();
    void fullBoardPicturesAreAsBefore();
    void theWorksheetLeavesItsQuestionsMarksBlank();
    void theWorksheetAnswersEveryJump();
    void aWorksheetIsTwoA4PagesOfAnEntry_data();
    void aWorksheetIsTwoA4PagesOfAnEntry();
    void aWorksheetNotSavedLeavesTheOldFile();
    void thePagesCarryTheCode_data();
    void thePagesCarryTheCode();
};

void LessonSceneTest::drawsTheBoardSearchedOn_data() {
    QTest::addColumn<knight::BoardShape>("board");
    QTest::addColumn<QString>("path");
    // On the narrow boards some jumps land inside the 5x5 board but off the board searched on:
    // from b3 on 3x4 the jump to d4, from b4 on 3x5 those to d5 and d3.
    QTest::newRow("3x4, the knight on b3") << knight::BoardShape{3, 4} << QStringLiteral("a1 b3");
    QTest::newRow("4x3, a tour") << knight::BoardShape{4, 3}
                                 << QStringLiteral("a1 c2 a3 b1 d2 b3 c1 d3 b2 d1 c3 a2");
    QTest::newRow("3x5, the knight on b4")
        << knight::BoardShape{3, 5} << QStringLiteral("a1 c2 b4");
    QTest::newRow("5x4, a tour") << knight::BoardShape{5, 4}
                                 << QStringLiteral("a1 b3 d4 e2 c1 d3 e1 c2 b4 a2 c3 e4 d2 b1 a3 "
                                                   "c4 e3 d1 b2 a4");
    QTest::newRow("5x5, the knight on b3") << knight::FullBoard << QStringLiteral("a1 b3");
}

void LessonSceneTest::drawsTheBoardSearchedOn() {
    using P = StepScene::LegendPlacement;
    QFETCH(knight::BoardShape, board);
    QFETCH(QString, path);
    const StepPicture picture = EntryPicture(board, path);
    const StepPicture fullBoard = EntryPicture(knight::FullBoard, QStringLiteral("a1"));
    // The picture keeps the size it has on 5x5, whatever its legend, so that nothing moves.
    for (const P legend : {P::Below, P::Beside, P::Hidden})
        QCOMPARE(StepScene(picture, legend).Size(), StepScene(fullBoard, legend).Size());

    // C x R squares, centred where the 5x5 board stands.
    const StepScene scene(picture);
    const QRectF squares = scene.Board();
    QCOMPARE(squares.size(), QSizeF(board.cols, board.rows) * StepScene::Square);
    QCOMPARE(squares.center(), StepScene(fullBoard).Board().center());
    QCOMPARE(SquareAt(scene, 1, 1).bottomLeft(), squares.bottomLeft());
    QCOMPARE(SquareAt(scene, board.cols, board.rows).topRight(), squares.topRight());
    int drawnSquares = 0;
    QString letters, digits;
    for (std::size_t i = 0; i < scene.StillCount(); ++i) {
        if (const auto* r = std::get_if<StepScene::Rect>(&scene.Items()[i]);
            r != nullptr && r->rect.size() == QSizeF(StepScene::Square, StepScene::Square)) {
            QVERIFY(squares.contains(r->rect));
            ++drawnSquares;
        }
        // The coordinates: letters under the board, digits left of it.
        if (const auto* t = std::get_if<StepScene::Text>(&scene.Items()[i]);
            t != nullptr && t->centred && !squares.contains(t->at) &&
            squares.adjusted(-40, -40, 40, 40).contains(t->at))
            (t->at.y() > squares.bottom() ? letters : digits) += t->text;
    }
    QCOMPARE(drawnSquares, board.Squares());
    QCOMPARE(letters, QStringLiteral("abcde").left(board.cols));
    QCOMPARE(digits, QStringLiteral("12345").left(board.rows));

    // The path and the knight on its last square.
    const knight::Square last = picture.path[picture.length - 1];
    for (const StepScene::Item& item : scene.Items()) {
        if (const auto* line = std::get_if<StepScene::Polyline>(&item))
            for (int m = 0; m < picture.length; ++m)
                QCOMPARE(line->points[m], scene.Centre(picture.path[m].col, picture.path[m].row));
        if (const auto* knight = std::get_if<StepScene::Shape>(&item))
            QVERIFY(SquareAt(scene, last.col, last.row).contains(knight->points.boundingRect()));
    }
    // The square entered is marked; a tour marks every square of the board and none beyond.
    QStringList marked{NameOf(last.col, last.row)};
    if (picture.step->tour != 0) {
        marked.clear();
        for (int col = 1; col <= board.cols; ++col)
            for (int row = 1; row <= board.rows; ++row)
                marked << NameOf(col, row);
        marked.sort();
    }
    QCOMPARE(FilledSquares(scene), marked);

    // A jump's mark lies on its line: on the board short of its target when it lands on the
    // board, outside the board's squares otherwise, even where the 5x5 board would have one.
    const QPointF from = scene.Centre(last.col, last.row);
    for (int j = 1; j <= 8; ++j) {
        const int col = last.col + knight::Jumps[j - 1][0];
        const int row = last.row + knight::Jumps[j - 1][1];
        const QRectF mark = scene.JumpMark(j);
        const QString jump = QStringLiteral("jump %1 to %2").arg(j).arg(NameOf(col, row));
        QVERIFY2(OnRay(from, scene.Centre(col, row), mark.center()), qPrintable(jump));
        if (col >= 1 && col <= board.cols && row >= 1 && row <= board.rows)
            QVERIFY2(squares.contains(mark), qPrintable(jump));
        else
            QVERIFY2(!mark.intersects(squares) &&
                         QRectF(QPointF(0, 0), scene.Size()).contains(mark),
                     qPrintable(jump));
    }

    // The moves count up to the board's last square, in the picture and in words.
    const QString moves = QStringLiteral("2–%1 — ходы коня").arg(board.Squares());
    bool legendSaysIt = false;
    for (const StepScene::Item& item : scene.Items())
        if (const auto* t = std::get_if<StepScene::Text>(&item))
            legendSaysIt = legendSaysIt || t->text == moves;
    QVERIFY2(legendSaysIt, qPrintable(moves));
    QVERIFY(StepScene::LegendWords(board).contains(QStringLiteral("белые ") + moves));
}

void LessonSceneTest::blankJumpMarksShowNoState() {
    // On 4x5 from c3: one jump next, some not tried yet, one onto the path and some off the
    // board, e4 among them though it lies on the 5x5 board.
    const StepPicture coloured = EntryPicture({4, 5}, QStringLiteral("a2 c3"));
    StepPicture blank = coloured;
    blank.blankJumps = true;
    const qreal scale = 2;
    QImage images[2];
    const StepScene scenes[2] = {StepScene(coloured), StepScene(blank)};
    for (int i = 0; i < 2; ++i) {
        images[i] = QImage((scenes[i].Size() * scale).toSize(), QImage::Format_RGB32);
        images[i].fill(Qt::white);
        QPainter painter(&images[i]);
        scenes[i].Paint(painter, scale);
    }
    int colouredMarks = 0;
    for (int j = 1; j <= 8; ++j) {
        // Where the coloured marks are, off the board ones outside it too.
        QCOMPARE(scenes[1].JumpMark(j), scenes[0].JumpMark(j));
        QVERIFY2(MarkSaturation(scenes[1], images[1], scale, j) < 20,
                 qPrintable(QStringLiteral("jump %1").arg(j)));
        colouredMarks += MarkSaturation(scenes[0], images[0], scale, j) >= 20;
    }
    QVERIFY(colouredMarks > 0); // the same look finds the states' colours where they are shown
    // Nor do the jumps' lines tell a state by their colour or their look.
    for (const StepScene::Item& item : scenes[1].Items())
        if (const auto* line = std::get_if<StepScene::Line>(&item)) {
            QCOMPARE(line->color.hsvSaturation(), 0);
            QVERIFY(!line->dashed && !line->arrowHead);
        }
}

void LessonSceneTest::theBoardWidgetDrawsANewBoardWhole() {
    StepBoard board;
    board.resize(508, 600);
    board.SetLegendPlacement(StepScene::LegendPlacement::Hidden);
    board.SetPicture(EntryPicture(knight::FullBoard, QStringLiteral("a1 b3")));
    const QRect fullBoard = board.Squares();
    const QColor e5 = board.grab().toImage().pixelColor(fullBoard.topRight() + QPoint(-20, 20));
    QVERIFY(e5 != Qt::white);
    QVERIFY(board.toolTip().contains(QStringLiteral("2–25 — ходы коня")));

    // The widget keeps the board drawn; another board takes its place, e5 and all.
    board.SetPicture(EntryPicture({3, 4}, QStringLiteral("a1 b3")));
    QVERIFY(!board.Squares().contains(fullBoard.topRight() + QPoint(-20, 20)));
    QCOMPARE(board.grab().toImage().pixelColor(fullBoard.topRight() + QPoint(-20, 20)),
             QColor(Qt::white));
    QVERIFY(board.toolTip().contains(QStringLiteral("2–12 — ходы коня")));
}

namespace {

// What the widget shows, as opaque pixels, whatever the format the grab comes in.
QImage Shown(StepBoard& board) {
    return board.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

void LessonSceneTest::aPictureDrawnAsideIsThePictureDrawnAtOnce_data() {
    using P = StepScene::LegendPlacement;
    QTest::addColumn<StepPicture>("picture");
    QTest::addColumn<int>("legend");
    QTest::addColumn<QSize>("size");
    QTest::newRow("a retreat, legend below")
        << RetreatPicture() << int(P::Below) << QSize(508, 640);
    QTest::newRow("a tour, legend beside, off centre")
        << EntryPicture(knight::FullBoard, FirstTour) << int(P::Beside) << QSize(901, 517);
    QTest::newRow("a lesson board, no legend")
        << EntryPicture({3, 4}, QStringLiteral("a1 b3 c1")) << int(P::Hidden) << QSize(564, 600);
}

void LessonSceneTest::aPictureDrawnAsideIsThePictureDrawnAtOnce() {
    QFETCH(StepPicture, picture);
    QFETCH(int, legend);
    QFETCH(QSize, size);
    const auto placement = static_cast<StepScene::LegendPlacement>(legend);
    StepBoard atOnce;
    StepBoard aside;
    for (StepBoard* board : {&atOnce, &aside}) {
        board->resize(size);
        board->SetLegendPlacement(placement);
        board->show();
        QVERIFY(QTest::qWaitForWindowExposed(board));
    }
    atOnce.SetPicture(picture);
    // The board shows another step first, so that the one drawn aside has one to replace.
    aside.SetPicture(EntryPicture(knight::FullBoard, QStringLiteral("c3")));
    const QImage before = Shown(aside);
    const int paints = aside.Paints();
    aside.SetDrawingAside(true);
    aside.SetPicture(picture);
    aside.SetDrawingAside(false);
    QVERIFY(aside.DrawsAside());
    QTRY_VERIFY(!aside.DrawsAside());
    QTRY_VERIFY(aside.Paints() > paints); // shown by itself once drawn
    const QImage shown = Shown(aside);
    QVERIFY(shown != before);
    QCOMPARE(shown, Shown(atOnce));
}

void LessonSceneTest::aPictureDrawnAtOnceOutlivesAnOlderOneDrawnAside() {
    const StepPicture newer = RetreatPicture();
    StepBoard atOnce;
    StepBoard board;
    for (StepBoard* b : {&atOnce, &board}) {
        b->resize(508, 640);
        b->show();
        QVERIFY(QTest::qWaitForWindowExposed(b));
    }
    atOnce.SetPicture(newer);
    board.SetDrawingAside(true);
    board.SetPicture(EntryPicture(knight::FullBoard, FirstTour));
    board.SetDrawingAside(false);
    board.SetPicture(newer); // the replay stopped at once: this step is shown, not the one before
    QTRY_VERIFY(!board.DrawsAside());
    QCoreApplication::processEvents();
    QCOMPARE(Shown(board), Shown(atOnce));
}

void LessonSceneTest::fullBoardPicturesAreAsBefore_data() {
    using P = StepScene::LegendPlacement;
    QTest::addColumn<StepPicture>("picture");
    QTest::addColumn<int>("legend");
    QTest::addColumn<QString>("file"); // in tests/pictures
    QTest::newRow("a retreat, legend below")
        << RetreatPicture() << int(P::Below) << QStringLiteral("step5x5-retreat.svg");
    QTest::newRow("a tour, legend beside") << EntryPicture(knight::FullBoard, FirstTour)
                                           << int(P::Beside) << QStringLiteral("step5x5-tour.svg");
    QTest::newRow("the start square, no legend")
        << EntryPicture(knight::FullBoard, QStringLiteral("c3")) << int(P::Hidden)
        << QStringLiteral("step5x5-start.svg");
}

void LessonSceneTest::fullBoardPicturesAreAsBefore() {
    QFETCH(StepPicture, picture);
    QFETCH(int, legend);
    QFETCH(QString, file);
    const QByteArray svg = StepScene(picture, static_cast<StepScene::LegendPlacement>(legend))
                               .Svg(1, QStringLiteral("Шаг поиска"));
    QFile kept(QStringLiteral(KNIGHT_TEST_PICTURES "/") + file);
    const QByteArray expected = kept.open(QIODevice::ReadOnly) ? kept.readAll() : QByteArray();
    if (svg != expected) {
        // Left where a developer can compare the two, and take the new one if it is right.
        QFile drawn(QDir::temp().filePath(file));
        if (drawn.open(QIODevice::WriteOnly))
            drawn.write(svg);
        QFAIL(qPrintable(QStringLiteral("the picture differs from %1; as drawn now: %2")
                             .arg(kept.fileName(), drawn.fileName())));
    }
}

void LessonSceneTest::theWorksheetLeavesItsQuestionsMarksBlank() {
    const std::optional<Worksheet> sheet =
        MakeWorksheet(EntryOnFourByFive(), QStringLiteral("Доска 4x5"));
    QVERIFY(sheet.has_value());
    // The question's board keeps every mark blank; the answer's shows their states.
    const qreal scale = 2;
    const StepScene question(sheet->question), answer(sheet->answer);
    const QImage questionImage = Rendered(question, scale), answerImage = Rendered(answer, scale);
    int colouredAnswers = 0;
    for (int j = 1; j <= 8; ++j) {
        QVERIFY2(MarkSaturation(question, questionImage, scale, j) < 20,
                 qPrintable(QStringLiteral("jump %1").arg(j)));
        colouredAnswers += MarkSaturation(answer, answerImage, scale, j) >= 20;
    }
    QVERIFY(colouredAnswers > 0);
}

void LessonSceneTest::theWorksheetAnswersEveryJump() {
    const std::optional<Worksheet> sheet =
        MakeWorksheet(EntryOnFourByFive(), QStringLiteral("Доска 4x5"));
    QVERIFY(sheet.has_value());
    QCOMPARE(sheet->ask, QStringLiteral("Конь только что прыгнул на c3. Как обстоят восемь "
                                        "прыжков с c3? Закрасьте каждый квадратик:"));
    const QStringList answers = {
        QStringLiteral("прыжок 1 — на d5: следующий шаг поиска"),
        QStringLiteral("прыжок 2 — ведёт за доску"),
        QStringLiteral("прыжок 3 — ведёт за доску"),
        QStringLiteral("прыжок 4 — на d1: ещё не испробован"),
        QStringLiteral("прыжок 5 — на b1: ещё не испробован"),
        QStringLiteral("прыжок 6 — на a2: поле уже на пути коня"),
        QStringLiteral("прыжок 7 — на a4: ещё не испробован"),
        QStringLiteral("прыжок 8 — на b5: ещё не испробован"),
    };
    QCOMPARE(sheet->answers, answers);
    // The knight placed on the start square has not jumped there.
    QVERIFY(MakeWorksheet(EntryPicture(knight::FullBoard, QStringLiteral("c3")), QString())
                ->ask.startsWith(QStringLiteral("Конь стоит на начальном поле c3.")));
}

void LessonSceneTest::aWorksheetIsTwoA4PagesOfAnEntry_data() {
    QTest::addColumn<StepPicture>("picture");
    QTest::addColumn<int>("pages");
    QTest::newRow("an entry on 4x5") << EntryOnFourByFive() << 2;
    QTest::newRow("the start square on 5x5")
        << EntryPicture(knight::FullBoard, QStringLiteral("c3")) << 2;
    QTest::newRow("a retreat: no document") << RetreatPicture() << 0;
    QTest::newRow("no step: no document") << StepPicture() << 0;
}

void LessonSceneTest::aWorksheetIsTwoA4PagesOfAnEntry() {
    QFETCH(StepPicture, picture);
    QFETCH(int, pages);
    const QByteArray pdf = WorksheetPdf(picture, QStringLiteral("Доска, начальное поле, шаг"));
    QCOMPARE(MakeWorksheet(picture, QString()).has_value(), pages != 0);
    if (pages == 0) {
        QVERIFY(pdf.isEmpty());
        return;
    }
    QVERIFY(pdf.startsWith("%PDF-"));
    const QList<QSizeF> sizes = knight::testing::PdfPages(pdf);
    QCOMPARE(sizes.size(), pages);
    for (const QSizeF& size : sizes) { // portrait A4, 210 x 297 mm, in points
        QVERIFY2(std::abs(size.width() - 595.3) < 1, qPrintable(QString::number(size.width())));
        QVERIFY2(std::abs(size.height() - 841.9) < 1, qPrintable(QString::number(size.height())));
    }
}

void LessonSceneTest::aWorksheetNotSavedLeavesTheOldFile() {
    const knight::testing::ScopedWorkDir dir;
    // Cut off by the file-size limit half-way, which holds for root too.
    const QString name = QStringLiteral("sheet.pdf");
    QFile old(name);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old worksheet");
    old.close();

    const QByteArray pdf = WorksheetPdf(EntryOnFourByFive(), QStringLiteral("Доска 4x5"));
    QVERIFY(!pdf.isEmpty());
    QString reason;
    {
        const knight::testing::FileSizeLimit limit(16);
        reason = WriteWholeFile(name, pdf);
    }
    QCOMPARE(reason, QString::fromStdString(knight::ErrnoReason(EFBIG)));
    const QString message = SaveFailureMessage(name, reason);
    QVERIFY2(message.contains(name) && message.endsWith(reason), qPrintable(message));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old worksheet"));
    QCOMPARE(dir.Entries(), std::vector<std::string>{name.toStdString()});
}

void LessonSceneTest::thePagesCarryTheCode_data() {
    QTest::addColumn<int>("language"); // in knight::SearchCodeLanguages
    QTest::addColumn<int>("strategy"); // a knight::StrategyKind
    QTest::addColumn<knight::BoardShape>("board");
    QTest::addColumn<int>("step");
    using knight::StrategyKind;
    // The deepest stack, a tour of 5x5, beside the longest procedure, Pascal's with the
    // strategies: still one page.
    QTest::newRow("pseudo-code, 3x4")
        << 0 << int(StrategyKind::FixedOrder) << knight::BoardShape{3, 4} << 13;
    QTest::newRow("Python, Warnsdorff, a 5x5 tour")
        << 1 << int(StrategyKind::Warnsdorff) << knight::FullBoard << 25;
    QTest::newRow("Pascal, the cut, a 5x5 tour")
        << 2 << int(StrategyKind::Cut) << knight::FullBoard << 25;
    QTest::newRow("C++, 4x5") << 3 << int(StrategyKind::FixedOrder) << knight::BoardShape{4, 5}
                              << 700;
    QTest::newRow("pseudo-code, the cut, 4x5")
        << 0 << int(StrategyKind::Cut) << knight::BoardShape{4, 5} << 300;
}

// The handout and the worksheet print the code of the step in the class's language, the
// step's line marked and the loop's jump beside it, and stay one page and two.
void LessonSceneTest::thePagesCarryTheCode() {
    QFETCH(int, language);
    QFETCH(int, strategy);
    QFETCH(knight::BoardShape, board);
    QFETCH(int, step);
    const knight::Strategy chosen{static_cast<knight::StrategyKind>(strategy)};
    std::unique_ptr<knight::RecordedRun> run;
    if (chosen.kind == knight::StrategyKind::FixedOrder)
        run = std::make_unique<knight::LessonRun>(knight::SearchLesson(board, {1, 1}));
    else
        run =
            std::make_unique<knight::StrategyRun>(knight::SearchStrategyRun(board, {1, 1}, chosen));
    const knight::StrategyProgram program(
        *knight::SearchCodeLanguages[static_cast<std::size_t>(language)],
        knight::CodeStrategyOf(chosen));
    const knight::SearchCodeLanguage& code = program.Language();
    const StepView view = ViewOfStep(*run, step, Telling::WithNext);
    const print::Code printed = print::CodeOf(code, view);

    QVERIFY(!printed.IsEmpty());
    QVERIFY(printed.lines.size() <= 20);
    const auto lineOf = [&](knight::CodeLine line) {
        return QString::fromStdString(code.LineFor(code.Line(line), board, {1, 1}));
    };
    QCOMPARE(printed.lines[printed.highlighted], lineOf(view.line.line));
    QVERIFY(printed.lines.contains(lineOf(knight::CodeLine::Header)));
    QVERIFY(printed.lines.contains(lineOf(knight::CodeLine::Loop) + LoopNote(view.line.jump)));
    QVERIFY(print::CodeOf(code, ViewOfNothing(QString())).IsEmpty());

    QCOMPARE(knight::testing::PdfPages(
                 HandoutPdf(view.picture, QStringLiteral("a1"), view.words, view.stack, printed))
                 .size(),
             1);
    QCOMPARE(knight::testing::PdfPages(WorksheetPdf(view.picture, QStringLiteral("Доска"), printed))
                 .size(),
             view.picture.step->kind == knight::StepExplanation::Kind::Entry ? 2 : 0);
}

QTEST_MAIN(LessonSceneTest)
#include "lessonscene_test.moc"
