// The step picture on the smaller lesson boards, built from steps put together by hand: the
// board's squares, the marks of jumps that leave it, the legend's words, and the 5x5 pictures
// as they have always been drawn. Runs on Qt's offscreen platform.
#include "engine/search.h"
#include "stepscene.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <vector>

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

// The step that entered the last square of `path` on a 5x5 board, its jumps as they then stand:
// off the board, onto the path, or to a free square, of which the first is taken next.
StepPicture EntryPicture(const QString& path) {
    StepPicture picture;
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
        if (col < 1 || col > knight::BoardSize || row < 1 || row > knight::BoardSize)
            state = JumpState::OffBoard;
        else if (onPath(col, row))
            state = JumpState::OnPath;
        else if (e.nextJump == 0)
            state = JumpState::Next, e.nextJump = j;
        else
            state = JumpState::NotTried;
    }
    e.tour = picture.length == knight::SquareCount ? 1 : 0;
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

const QString FirstTour =
    QStringLiteral("a1 b3 c5 e4 d2 b1 c3 a4 b2 d1 e3 d5 b4 a2 c1 e2 d4 b5 a3 c2 e1 d3 e5 c4 a5");

} // namespace

Q_DECLARE_METATYPE(StepPicture)

class LessonSceneTest : public QObject {
    Q_OBJECT

private slots:
    void fullBoardPicturesAreAsBefore_data();
    void fullBoardPicturesAreAsBefore();
};

void LessonSceneTest::fullBoardPicturesAreAsBefore_data() {
    using P = StepScene::LegendPlacement;
    QTest::addColumn<StepPicture>("picture");
    QTest::addColumn<int>("legend");
    QTest::addColumn<QString>("file"); // in tests/pictures
    QTest::newRow("a retreat, legend below")
        << RetreatPicture() << int(P::Below) << QStringLiteral("step5x5-retreat.svg");
    QTest::newRow("a tour, legend beside")
        << EntryPicture(FirstTour) << int(P::Beside) << QStringLiteral("step5x5-tour.svg");
    QTest::newRow("the start square, no legend")
        << EntryPicture(QStringLiteral("c3")) << int(P::Hidden)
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

QTEST_MAIN(LessonSceneTest)
#include "lessonscene_test.moc"
