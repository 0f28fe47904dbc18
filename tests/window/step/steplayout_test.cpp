// The step window's layout at every zoom on the screens a class meets, windowed and full screen,
// with and without the quiz: no control over another, nothing cut, the board the largest part,
// the legend in the panels' size, a few levels of the stack, and the quiz's verdict and score as
// large as the words. Run once more with another system monospace font, which must change
// nothing.
#include "codepanel.h"
#include "companions.h"
#include "engine/runstate.h"
#include "run/searchcode.h"
#include "stackpanel.h"
#include "stepboard.h"
#include "stepwindow.h"
#include "support/formdriver.h"
#include "support/wiredprogram.h"
#include "tform1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QtTest>

#include <cmath>
#include <memory>
#include <utility>

namespace {

// The step window's own controls by name, each a rectangle no other may cover.
const char* const Controls[] = {
    "StepBoard",        "StepWords",      "StepBanner",     "StepQuiz",    "StepScore",
    "StepCodeTitle",    "StepCode",       "StepStackTitle", "StepStack",   "StepLegend",
    "StepPreviousTour", "StepBack",       "StepToggle",     "StepForward", "StepNextTour",
    "StepLesson",       "StopAtRetreats", "StopAtTours",    "StepSpeed",   "StepSave",
    "StopAtSquare",     "StopSquare",     "StopAtMove",     "StopMove",
};

QRect InWindow(const QWidget& window, const QWidget& w) {
    return {w.mapTo(&window, QPoint(0, 0)), w.size()};
}

int PixelSize(const QWidget* widget) {
    return widget->font().pixelSize();
}

// The contrast ratio of two colours, as the web's accessibility guidelines define it.
double Contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double x = luminance(a) + 0.05, y = luminance(b) + 0.05;
    return std::max(x, y) / std::min(x, y);
}

// What an item of a list draws its text in, on what: its own colours, or the list's.
QPair<QColor, QColor> ItemColours(const QListWidget& list, int row) {
    const QListWidgetItem* item = list.item(row);
    const QVariant ink = item->data(Qt::ForegroundRole);
    const QVariant fill = item->data(Qt::BackgroundRole);
    return {ink.isValid() ? ink.value<QBrush>().color() : list.palette().color(QPalette::Text),
            fill.isValid() ? fill.value<QBrush>().color() : list.palette().color(QPalette::Base)};
}

} // namespace

Q_DECLARE_METATYPE(const knight::SearchCodeLanguage*)

class StepLayoutTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<knight::testing::WiredProgram> program_;
    StepWindow* window_ = nullptr;

    template <class T> T* W(const char* name) {
        return knight::testing::Child<T>(*window_, QLatin1String(name));
    }
    // Chooses the code's language as a teacher does, in the lesson menu.
    bool ChooseLanguage(const knight::SearchCodeLanguage& language) {
        const QString name =
            QString::fromUtf8(language.name.data(), static_cast<qsizetype>(language.name.size()));
        for (QAction* choice : W<QMenu>("StepLanguageMenu")->actions())
            if (choice->text() == name) {
                choice->trigger();
                return true;
            }
        return false;
    }

private slots:
    void initTestCase() {
        program_ = std::make_unique<knight::testing::WiredProgram>();
        program_->Run(QStringLiteral("a1"));
        QCOMPARE(knight::State.SolutionCount, 304);
        window_ = program_->Wired().OpenStep();
        QVERIFY(window_ != nullptr);
        // The longest words: the run's last steps, at a deep retreat.
        program_->Form().JumpReplayTo(knight::State.StepCount - 1);
        QTRY_COMPARE(window_->ShownStep(), knight::State.StepCount - 1);
    }
    void cleanupTestCase() {
        QVERIFY(program_->Errors().isEmpty());
        program_.reset();
    }

    void holdsAtEveryZoom_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<bool>("quiz");
        QTest::addColumn<const knight::SearchCodeLanguage*>("language");
        const QSize screens[] = {{1024, 600},  {1280, 720},  {1366, 768},
                                 {1920, 1080}, {2560, 1440}, {768, 1366}};
        for (const QSize screen : screens)
            for (const bool full : {true, false})
                for (const int zoom : {50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300})
                    for (const bool quiz : {false, true}) {
                        // Windowed, as the window first opens: three quarters of the screen's
                        // width, its height less a title bar and a panel.
                        const QSize size =
                            full ? screen : QSize(screen.width() * 3 / 4, screen.height() - 60);
                        QTest::addRow("%dx%d %s %d%%%s", screen.width(), screen.height(),
                                      full ? "full" : "windowed", zoom, quiz ? " quiz" : "")
                            << size << zoom << quiz << &knight::PseudoCode;
                    }
        // The programs are longer and wider than the pseudo-code: the window makes room for
        // them as it does for a larger zoom.
        for (const knight::SearchCodeLanguage* language : knight::SearchCodeLanguages)
            for (const QSize screen : screens)
                for (const bool full : {true, false})
                    for (const auto& [zoom, quiz] :
                         {std::pair{100, false}, std::pair{100, true}, std::pair{300, false}}) {
                        if (language == &knight::PseudoCode)
                            continue;
                        const QSize size =
                            full ? screen : QSize(screen.width() * 3 / 4, screen.height() - 60);
                        QTest::addRow("%s %dx%d %s %d%%%s", language->key.data(), screen.width(),
                                      screen.height(), full ? "full" : "windowed", zoom,
                                      quiz ? " quiz" : "")
                            << size << zoom << quiz << language;
                    }
    }

    void holdsAtEveryZoom() {
        QFETCH(QSize, size);
        QFETCH(int, zoom);
        QFETCH(bool, quiz);
        QFETCH(const knight::SearchCodeLanguage*, language);
        QVERIFY(ChooseLanguage(*language));
        const auto pseudoCode = qScopeGuard([this] { ChooseLanguage(knight::PseudoCode); });
        window_->SetQuizMode(quiz ? knight::quiz::Mode::EveryStep : knight::quiz::Mode::Off);
        window_->resize(size);
        window_->SetZoom(zoom);
        QTRY_COMPARE(window_->size(), size);
        QCoreApplication::processEvents();
        QVERIFY(window_->ShownZoom() <= zoom);

        // No control over another, and every one inside the window.
        QList<QPair<QString, QRect>> shown;
        for (const char* name : Controls) {
            const auto* w = window_->findChild<QWidget*>(QLatin1String(name));
            if (w == nullptr || !w->isVisibleTo(window_))
                continue;
            const QRect at = InWindow(*window_, *w);
            QVERIFY2(window_->rect().contains(at), name);
            for (const auto& [other, rect] : std::as_const(shown))
                QVERIFY2(!at.intersects(rect),
                         qPrintable(QLatin1String(name) + QStringLiteral(" over ") + other));
            shown.append({QLatin1String(name), at});
        }
        // Nothing cut: every button, box and one-line label shows its whole text, the code
        // every line, the words and the quiz's line all of theirs.
        for (const auto* button : window_->findChildren<QAbstractButton*>())
            if (button->isVisibleTo(window_))
                QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
        for (const char* name : {"StepCodeTitle", "StepStackTitle", "StepSpeed"}) {
            const auto* label = W<QLabel>(name);
            QVERIFY2(label->width() >= label->sizeHint().width(), name);
        }
        const auto* code = W<QListWidget>("StepCode");
        // Every line whole across; a program longer than the panel shows scrolls, the line the
        // step carries out in view.
        QVERIFY(!code->horizontalScrollBar()->isVisible());
        QCOMPARE(code->verticalScrollBar()->isVisible(), code->count() > CodePanel::MostRows);
        if (const QListWidgetItem* lit = code->currentItem())
            QVERIFY(code->viewport()->rect().contains(code->visualItemRect(lit)));
        for (const char* name : {"StepWords", "StepQuiz"}) {
            const auto* label = W<QLabel>(name);
            if (!label->isVisibleTo(window_))
                continue;
            const QRect needed = label->fontMetrics().boundingRect(
                QRect(0, 0, label->contentsRect().width(), 1 << 20), Qt::TextWordWrap,
                label->text());
            QVERIFY2(needed.height() <= label->contentsRect().height(), name);
        }
        // The board is the largest part of the window.
        const QRect board = InWindow(*window_, *window_->Board());
        const qint64 boardArea = qint64(board.width()) * board.height();
        for (const auto& [name, rect] : std::as_const(shown))
            QVERIFY2(name == QStringLiteral("StepBoard") ||
                         qint64(rect.width()) * rect.height() <= boardArea,
                     qPrintable(name));
        // A few levels of the stack, five on a full screen of a projector or larger.
        const StackPanel* stack = window_->Stack();
        const int rows = size.height() >= 700 ? 5 : 3;
        QVERIFY2(stack->viewport()->height() >= rows * stack->sizeHintForRow(0),
                 qPrintable(QStringLiteral("%1 < %2 rows of %3")
                                .arg(stack->viewport()->height())
                                .arg(rows)
                                .arg(stack->sizeHintForRow(0))));
        // The legend on screen, as large as the stack; the quiz's lines as large as the words.
        QVERIFY(W<QWidget>("StepLegend")->isVisibleTo(window_));
        QCOMPARE(PixelSize(W<QWidget>("StepLegend")), PixelSize(stack));
        if (quiz) {
            QCOMPARE(PixelSize(W<QLabel>("StepQuiz")), PixelSize(W<QLabel>("StepWords")));
            QCOMPARE(PixelSize(W<QLabel>("StepScore")), PixelSize(W<QLabel>("StepWords")));
        }
    }

    // Under a dark desktop theme every text stays readable on what it stands on: the lines and
    // levels the step highlights, the loop's shaded line, the banner and the quiz's line.
    void readableUnderADarkPalette() {
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(30, 30, 30));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        dark.setColor(QPalette::Base, QColor(20, 20, 20));
        dark.setColor(QPalette::Text, QColor(235, 235, 235));
        dark.setColor(QPalette::Button, QColor(45, 45, 45));
        dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
        const QPalette before = window_->palette();
        window_->setPalette(dark);
        const auto restore = qScopeGuard([this, before] { window_->setPalette(before); });
        window_->SetQuizMode(knight::quiz::Mode::EveryStep);
        // A step whose loop has a jump to go on with, so that its line is shaded.
        program_->Form().JumpReplayTo(2);
        QTRY_COMPARE(window_->ShownStep(), 2);
        window_->SetQuizMode(knight::quiz::Mode::Off);
        QCoreApplication::processEvents();

        const auto* code = W<QListWidget>("StepCode");
        const auto* stack = W<QListWidget>("StepStack");
        QList<QPair<QString, QPair<QColor, QColor>>> texts;
        for (int row = 0; row < code->count(); ++row)
            texts.append({QStringLiteral("code line %1").arg(row), ItemColours(*code, row)});
        for (int row = 0; row < window_->Stack()->Levels(); ++row)
            texts.append({QStringLiteral("stack row %1").arg(row), ItemColours(*stack, row)});
        for (const char* name : {"StepWords", "StepCodeTitle", "StepStackTitle", "StepSpeed",
                                 "StepBanner", "StepQuiz", "StepScore"}) {
            const auto* label = W<QLabel>(name);
            texts.append({QLatin1String(name),
                          {label->palette().color(QPalette::WindowText),
                           label->palette().color(QPalette::Window)}});
        }
        texts.append({QStringLiteral("legend"),
                      {W<QWidget>("StepLegend")->palette().color(QPalette::WindowText),
                       W<QWidget>("StepLegend")->palette().color(QPalette::Window)}});
        for (const auto& [what, colours] : std::as_const(texts))
            QVERIFY2(Contrast(colours.first, colours.second) >= 4.5,
                     qPrintable(QStringLiteral("%1: %2 on %3, %4:1")
                                    .arg(what, colours.first.name(), colours.second.name())
                                    .arg(Contrast(colours.first, colours.second), 0, 'f', 2)));
    }

    // Full screen on a projector the words and the panels stay large enough for the back of a
    // room, and larger zooms make them larger until they no longer fit.
    void aProjectorReadsFromTheBack() {
        window_->SetQuizMode(knight::quiz::Mode::Off);
        window_->resize(1366, 768);
        window_->SetZoom(100);
        QTRY_COMPARE(window_->size(), QSize(1366, 768));
        QCoreApplication::processEvents();
        const int words = PixelSize(W<QLabel>("StepWords"));
        QVERIFY2(words >= 22, qPrintable(QString::number(words)));
        QVERIFY2(PixelSize(window_->Code()) >= 15,
                 qPrintable(QString::number(PixelSize(window_->Code()))));
        QVERIFY(window_->Board()->Squares().height() >= 500);
        window_->SetZoom(50);
        QVERIFY(PixelSize(W<QLabel>("StepWords")) < words);
        window_->SetZoom(300);
        QVERIFY(window_->ShownZoom() < 300);
        QVERIFY(W<QLabel>("StepSpeed")->text().contains(QStringLiteral("не помещается")));
        window_->SetZoom(100);
    }
};

QTEST_MAIN(StepLayoutTest)
#include "steplayout_test.moc"
