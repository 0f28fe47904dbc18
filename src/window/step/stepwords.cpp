#include "stepwords.h"

#include "lesson/strategy.h"

#include <QLocale>
#include <QStringList>

using knight::JumpState;
using knight::StepExplanation;

namespace {

// "1", "1 и 3", "1, 2 и 7".
QString ListOf(const QList<int>& numbers) {
    // Needs at least one number, since takeLast fails on an empty list; WhyBack calls this only
    // with two to seven. Taking the last part out first leaves parts empty for a single number,
    // which then stands without "и".
    QStringList parts;
    for (const int n : numbers)
        parts << QString::number(n);
    const QString last = parts.takeLast();
    return parts.isEmpty() ? last : parts.join(QStringLiteral(", ")) + QStringLiteral(" и ") + last;
}

// The places 1..8 of the jumps from the square that stand in `state`, in the order tried.
QList<int> PlacesIn(const std::array<JumpState, 8>& jumps, const knight::JumpPlan& plan,
                    JumpState state) {
    QList<int> places;
    for (const std::uint8_t j : plan.order)
        if (jumps[j - 1u] == state)
            places << plan.Place(j);
    return places;
}

// The branches not entered from `square`, and why: " Отсечено: прыжок 2 на b3 — поле c1
// осталось бы без входа." Empty when none is cut.
QString CutsFrom(knight::Square square, const std::array<JumpState, 8>& jumps,
                 const knight::JumpPlan& plan, knight::BoardShape board) {
    QStringList cuts;
    for (const int place : PlacesIn(jumps, plan, JumpState::Cut)) {
        const int jump = plan.order[static_cast<std::size_t>(place - 1)];
        cuts << QStringLiteral("прыжок %1 на %2 — %3")
                    .arg(place)
                    .arg(SquareName(knight::JumpTarget(square, jump, board)),
                         QString::fromStdString(
                             knight::CutWords(plan.cut[static_cast<std::size_t>(jump - 1)])));
    }
    if (cuts.isEmpty())
        return {};
    return QStringLiteral(" Отсечено: ") + cuts.join(QStringLiteral("; ")) + QLatin1Char('.');
}

// Why the search leaves a square for good: every jump from it is spent.
QString WhyBack(const StepExplanation& e) {
    const QList<int> tried = PlacesIn(e.jumps, e.plan, JumpState::Tried);
    const QString from = SquareName(e.square);
    const QString cuts = CutsFrom(e.square, e.jumps, e.plan, e.board);
    // With cuts, the squares the remaining jumps lead to are one kind more.
    const QString elsewhere =
        cuts.isEmpty() ? QStringLiteral("ведут за доску или на занятые поля.")
                       : QStringLiteral("ведут за доску, на занятые поля или отсечены.") + cuts;
    if (tried.isEmpty())
        return QStringLiteral("все 8 прыжков с %1 %2").arg(from, elsewhere);
    if (tried.size() == 8)
        return QStringLiteral("все 8 прыжков с %1 испробованы.").arg(from);
    const QString which = tried.size() == 1
                              ? QStringLiteral("прыжок %1 с %2 испробован").arg(tried[0])
                              : QStringLiteral("прыжки %1 с %2 испробованы").arg(ListOf(tried));
    return which.arg(from) + QStringLiteral(", остальные ") + elsewhere;
}

// What the search does from where it goes on: the next jump from there, or, with none left,
// back up, once more when it has just backed up into that square. A strategy other than the
// fixed order says why the jump comes first, and the cut which branches it leaves out.
QString NextFrom(const knight::Onward& onward, knight::BoardShape board) {
    const QString name = SquareName(onward.square);
    const QString cuts = CutsFrom(onward.square, onward.jumps, onward.plan, board);
    if (onward.next != 0) {
        const int place = onward.plan.Place(onward.next);
        const std::string why = knight::WhyTried(onward.plan, onward.square, place, board);
        return QStringLiteral("Следующий шаг поиска — прыжок %1 с %2 на %3%4")
                   .arg(place)
                   .arg(name, SquareName(knight::JumpTarget(onward.square, onward.next)),
                        why.empty() ? QStringLiteral(".")
                                    : QStringLiteral(" (%1).").arg(QString::fromStdString(why))) +
               cuts;
    }
    if (onward.returned)
        return QStringLiteral("Прыжков с %1 на свободные поля больше нет: следующий шаг "
                              "поиска — снова назад.")
                   .arg(name) +
               cuts;
    return QStringLiteral("Все 8 прыжков с %1 ведут за доску%2: следующий шаг поиска — назад.")
               .arg(name, cuts.isEmpty() ? QStringLiteral(" или на занятые поля")
                                         : QStringLiteral(", на занятые поля или отсечены")) +
           cuts;
}

} // namespace

QString SquareName(knight::Square s) {
    return QString(QLatin1Char(knight::ColumnLetter(s.col))) + QLatin1Char(knight::RowDigit(s.row));
}

QString StepTitle(std::int32_t step, std::int32_t stepCount) {
    return QStringLiteral("Шаг поиска %1 из %2").arg(GroupedNumber(step), GroupedNumber(stepCount));
}

QString StepWords(const StepExplanation& e, std::int32_t stepCount, bool next) {
    const QString head = StepTitle(e.step, stepCount) + QStringLiteral(": ");
    const QString square = SquareName(e.square);
    if (e.kind == StepExplanation::Kind::Retreat) {
        const QString first = head + QStringLiteral("назад с %1 — ").arg(square) + WhyBack(e);
        if (e.AtStartSquare())
            return first +
                   QStringLiteral("\nПоиск окончен: все пути коня с %1 пройдены.").arg(square);
        const QString back = SquareName(e.previous);
        const QString where =
            e.move - 1 == 1 ? QStringLiteral("\nКонь возвращается на начальное поле %1. ").arg(back)
                            : QStringLiteral("\nКонь возвращается на %1, к своему %2-му ходу. ")
                                  .arg(back)
                                  .arg(e.move - 1);
        if (!next) // where begins with the line feed and ends with a space
            return first + where.trimmed().prepend(QLatin1Char('\n'));
        return first + where + NextFrom(knight::OnwardFrom(e), e.board);
    }

    const QString first =
        e.AtStartSquare()
            ? head + QStringLiteral("конь ставится на начальное поле %1.").arg(square)
            : head + QStringLiteral("конь прыгает с %1 на %2 (прыжок %3), это его %4-й ход.")
                         .arg(SquareName(e.previous), square)
                         .arg(e.previousPlan.Place(e.entryJump))
                         .arg(e.move);
    if (e.tour != 0)
        return first + QStringLiteral("\nНайдено решение %1.").arg(e.tour);
    if (!next)
        return first;
    return first + QLatin1Char('\n') + NextFrom(knight::OnwardFrom(e), e.board);
}

QString TourBanner(const StepExplanation& e, int tourCount) {
    if (e.tour == 0)
        return {};
    return QStringLiteral("Найдено решение %1 из %2")
        .arg(GroupedNumber(e.tour), GroupedNumber(tourCount));
}

QString StackRowText(const knight::CallFrame& frame) {
    const QString head = QStringLiteral("%1 · %2 · ").arg(frame.move).arg(SquareName(frame.square));
    // A negative jump means none is known yet and shows "?"; 0 means going back; otherwise it is
    // the jump's number, so move 3 with jump 5 ends in "прыжок 5 из 8".
    if (frame.jump < 0)
        return head + QStringLiteral("прыжок ? из 8");
    return frame.jump == 0 ? head + QStringLiteral("назад")
                           : head + QStringLiteral("прыжок %1 из 8").arg(frame.jump);
}

QString GroupedNumber(qint64 n) {
    // Groups of three digits, held together by no-break spaces: "3 470 158".
    return QLocale(QLocale::Russian, QLocale::Russia).toString(n);
}
