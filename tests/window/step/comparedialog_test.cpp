// «Сравнить»: the strategies' figures for a lesson board, worked out between the window's
// events, and a comparison of 5x5 stopped half-way that leaves what it has.
#include "comparedialog.h"
#include "stepwords.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// Drives the comparison dialog from outside and reads its cells, buttons and signal. Each case
// builds a dialog of its own, shows it and lets the event loop run until the whole table, or just
// its first part, is worked out. An order passed as the fourth argument takes row 1 and moves the
// later strategies down, so row numbers differ between cases: the cut is row 3 with such an order
// and row 2 without.
class CompareDialogTest : public QObject {
    Q_OBJECT

    static QStringList Row(const QTableWidget& table, int row) {
        QStringList cells;
        // A cell with no item yet reads as an empty string, so a row not worked out can be
        // compared too.
        for (int c = 0; c < table.columnCount(); ++c)
            cells << (table.item(row, c) != nullptr ? table.item(row, c)->text() : QString());
        return cells;
    }

private slots:
    void aLessonBoardsFigures() {
        CompareDialog dialog(nullptr, {3, 4}, {1, 1}, knight::JumpOrder{2, 1, 3, 4, 5, 6, 7, 8});
        dialog.show();
        QTRY_VERIFY(dialog.IsDone());
        const QTableWidget& t = *dialog.Table();
        QCOMPARE(t.rowCount(), 6);
        // Every order searches all 134 steps; only the cut searches less, and none loses a tour.
        QCOMPARE(Row(t, 0), (QStringList{"Порядок прыжков 1–8", "134", "12", "13", "2"}));
        QCOMPARE(Row(t, 1).mid(1, 1), QStringList{"134"});
        QVERIFY(Row(t, 1)[0].endsWith(QStringLiteral("21345678")));
        QCOMPARE(Row(t, 2), (QStringList{"Правило Варнсдорфа", "134", "12", "13", "2"}));
        QCOMPARE(Row(t, 3), (QStringList{"С отсечением", "46", "12", "2", "2"}));
        QCOMPARE(Row(t, 4),
                 (QStringList{"Лучший поворот порядка 12345678", "134", "12", "13", "2"}));
        // The best and the worst turn differ here in one figure alone, 12 against 112.
        QCOMPARE(Row(t, 5),
                 (QStringList{"Худший поворот порядка 23456781", "134", "112", "13", "2"}));
        QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("CompareStop"))->isEnabled());
    }

    // A row can be opened once it is worked out, with the turn it picked.
    void aRowOpensWithItsStrategy() {
        CompareDialog dialog(nullptr, {3, 4}, {1, 1});
        auto* open = dialog.findChild<QPushButton*>(QStringLiteral("CompareOpen"));
        std::vector<knight::Strategy> opened;
        connect(&dialog, &CompareDialog::strategyOpened, this,
                [&opened](const knight::Strategy& s) { opened.push_back(s); });
        // Row 4 is made current before any figures exist; the click further down relies on this
        // selection.
        dialog.Table()->setCurrentCell(4, 0);
        QVERIFY(!dialog.StrategyOfRow(4).has_value());
        QVERIFY(!open->isEnabled());
        dialog.OpenRow(4); // not worked out yet: nothing
        dialog.show();
        QTRY_VERIFY(dialog.IsDone());
        QVERIFY(open->isEnabled());
        open->click();
        dialog.OpenRow(2);
        // Exactly two entries: the early OpenRow(4) must have emitted nothing. The click gives row
        // 4, whose order 23456781 is RotatedOrder(1), then OpenRow(2) gives the cut.
        const std::vector<knight::Strategy> expected = {
            {knight::StrategyKind::Order, knight::RotatedOrder(1)}, {knight::StrategyKind::Cut}};
        QCOMPARE(opened, expected);
        QCOMPARE(dialog.Table()->item(4, 0)->text(),
                 QStringLiteral("Худший поворот порядка 23456781"));
        QVERIFY(!dialog.StrategyOfRow(-1).has_value());
        QVERIFY(!dialog.StrategyOfRow(6).has_value());
    }

    void stoppedHalfWayItKeepsWhatItHas() {
        CompareDialog dialog(nullptr, knight::FullBoard, {1, 1});
        dialog.show();
        auto* progress = dialog.findChild<QProgressBar*>(QStringLiteral("CompareProgress"));
        // Waits for the first progress only, so that row 0 has its figures while later rows are
        // still to come.
        QTRY_VERIFY(progress->value() >= 1);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CompareStop")),
                          Qt::LeftButton);
        const int done = progress->value();
        QVERIFY(!dialog.IsDone());
        // Gives any work still queued a chance to run; the unchanged progress then shows that the
        // stop holds.
        QCoreApplication::processEvents();
        QCOMPARE(progress->value(), done); // nothing more is worked out
        QCOMPARE(Row(*dialog.Table(), 0).mid(1),
                 (QStringList{GroupedNumber(3'470'158), GroupedNumber(17'655),
                              GroupedNumber(625'004), "304"}));
        // The last row was not reached, so its first figure has no item at all, not an empty one.
        QVERIFY(dialog.Table()->item(dialog.Table()->rowCount() - 1, 1) == nullptr);
    }
};

QTEST_MAIN(CompareDialogTest)
#include "comparedialog_test.moc"
