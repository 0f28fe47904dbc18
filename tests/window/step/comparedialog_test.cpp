// «Сравнить»: the strategies' figures for a lesson board, worked out between the window's
// events, and a comparison of 5x5 stopped half-way that leaves what it has.
#include "comparedialog.h"
#include "stepwords.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

class CompareDialogTest : public QObject {
    Q_OBJECT

    static QStringList Row(const QTableWidget& table, int row) {
        QStringList cells;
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
        QCOMPARE(Row(t, 5),
                 (QStringList{"Худший поворот порядка 23456781", "134", "112", "13", "2"}));
        QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("CompareStop"))->isEnabled());
    }

    void stoppedHalfWayItKeepsWhatItHas() {
        CompareDialog dialog(nullptr, knight::FullBoard, {1, 1});
        dialog.show();
        auto* progress = dialog.findChild<QProgressBar*>(QStringLiteral("CompareProgress"));
        QTRY_VERIFY(progress->value() >= 1);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CompareStop")),
                          Qt::LeftButton);
        const int done = progress->value();
        QVERIFY(!dialog.IsDone());
        QCoreApplication::processEvents();
        QCOMPARE(progress->value(), done); // nothing more is worked out
        QCOMPARE(Row(*dialog.Table(), 0).mid(1),
                 (QStringList{GroupedNumber(3'470'158), GroupedNumber(17'655),
                              GroupedNumber(625'004), "304"}));
        QVERIFY(dialog.Table()->item(dialog.Table()->rowCount() - 1, 1) == nullptr);
    }
};

QTEST_MAIN(CompareDialogTest)
#include "comparedialog_test.moc"
