// The faces the step window, its PDFs and the overview draw in: the ones they ask for by family,
// whatever the machine's own "monospace" or "sans-serif" is, and on Windows the ones the package
// carries beside the program. The window at full screen on a projector's screen, 1366x768, holds
// every control clear of every other in those faces.
#include "codepanel.h"
#include "companions.h"
#include "fonts.h"
#include "overviewwindow.h"
#include "printpage.h"
#include "stepboard.h"
#include "stepwindow.h"
#include "support/formdriver.h"
#include "support/scopedsettings.h"
#include "support/wiredprogram.h"
#include "support/workdir.h"
#include "tform1.h"

#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// A face as Qt settled it for `font`: what a user sees, not what was asked for.
QString Drawn(const QFont& font) {
    return QFontInfo(font).family();
}

// The faces a PDF embeds, without the prefix that names the subset.
QStringList EmbeddedFaces(const QByteArray& pdf) {
    QStringList faces;
    const QRegularExpression name(
        QStringLiteral("/BaseFont\\s*/(?:[A-Z]{6}\\+)?([^\\s/<>\\[\\]]+)"));
    for (auto it = name.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const QString face = it.next().captured(1);
        if (!faces.contains(face))
            faces << face;
    }
    faces.sort();
    return faces;
}

// Whether `w` only holds others, laid out, and shows nothing of its own: a panel of several
// controls, or a plain QWidget.
bool IsContainer(const QWidget* w) {
    return w->layout() != nullptr || w->metaObject() == &QWidget::staticMetaObject;
}

// Whether only containers lie between `widget` and `window`.
bool InPlainContainers(const QWidget* widget, const QWidget* window) {
    for (const QWidget* w = widget->parentWidget(); w != window; w = w->parentWidget())
        if (w == nullptr || !IsContainer(w))
            return false;
    return true;
}

// The visible controls of `window`, with what of them shows in it: every widget shown that is not
// a plain container, down to the first that is not (a list's scroll bars are part of the list).
QList<std::pair<const QWidget*, QRect>> Controls(const QWidget& window) {
    QList<std::pair<const QWidget*, QRect>> controls;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->isWindow() || IsContainer(w) ||
            !InPlainContainers(w, &window))
            continue;
        // What of it shows: a container clips what it holds, and the words of a label that
        // wraps them from its top fill no more than their lines, whatever room it keeps.
        QRect shown(w->mapTo(&window, QPoint(0, 0)), w->size());
        if (const auto* label = qobject_cast<const QLabel*>(w);
            label != nullptr && label->wordWrap() && (label->alignment() & Qt::AlignTop)) {
            const QRect text = label->contentsRect();
            shown.setHeight(std::min(
                shown.height(), text.top() + label->fontMetrics()
                                                 .boundingRect(QRect(0, 0, text.width(), 1 << 20),
                                                               Qt::TextWordWrap, label->text())
                                                 .height()));
        }
        for (const QWidget* p = w->parentWidget(); p != &window; p = p->parentWidget())
            shown &= QRect(p->mapTo(&window, QPoint(0, 0)), p->size());
        controls.push_back({w, shown});
    }
    return controls;
}

QString Named(const QWidget* w, const QRect& r) {
    return QStringLiteral("%1 %2 at %3,%4 %5x%6")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

} // namespace

class FontsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<knight::testing::WiredProgram> program_;
    TForm1* form_ = nullptr;           // the program's
    Companions* companions_ = nullptr; // the program's
    StepWindow* step_ = nullptr;

private slots:
    void initTestCase() {
        // As the program does when it starts; on Linux nothing lies beside the test.
        fonts::LoadShippedFonts();
        program_ = std::make_unique<knight::testing::WiredProgram>();
        form_ = &program_->Form();
        companions_ = &program_->Wired();
        knight::testing::TypeSquareAndEnter(
            knight::testing::Child<QLineEdit>(*form_, QStringLiteral("Edit1")),
            QStringLiteral("a1"));
        form_->Timer1->stop(); // the browser's stepping would move the tour under the tests
        step_ = companions_->OpenStep();
        QVERIFY(step_ != nullptr);
        QTRY_VERIFY(step_->isVisible());
        QVERIFY(companions_->OpenOverview() != nullptr);
    }
    void cleanupTestCase() { program_.reset(); }

    void eachPartDrawsInItsFamily_data();
    void eachPartDrawsInItsFamily();
    void pdfsEmbedTheRegularAndTheBoldFace_data();
    void pdfsEmbedTheRegularAndTheBoldFace();
    void fullScreenNoControlLiesOverAnother_data();
    void fullScreenNoControlLiesOverAnother();
};

void FontsTest::eachPartDrawsInItsFamily_data() {
    QTest::addColumn<QString>("part"); // an object name, or a printed text's kind
    QTest::addColumn<bool>("mono");
    QTest::newRow("code panel") << "StepCode" << true;
    QTest::newRow("step in words") << "StepWords" << false;
    QTest::newRow("stack") << "StepStack" << false;
    QTest::newRow("panel title") << "StepCodeTitle" << false;
    QTest::newRow("save button") << "StepSave" << false;
    QTest::newRow("overview picture") << "OverviewPlot" << false;
    QTest::newRow("printed text") << "print" << false;
    QTest::newRow("printed heading") << "print bold" << false;
}

void FontsTest::eachPartDrawsInItsFamily() {
    QFETCH(QString, part);
    QFETCH(bool, mono);
    QFont font;
    if (part.startsWith(QLatin1String("print"))) {
        const bool bold = part.endsWith(QLatin1String("bold"));
        font = print::Font(12, bold);
        QCOMPARE(QFontInfo(font).bold(), bold);
    } else {
        font = knight::testing::Child<QWidget>(*form_, part)->font();
    }
    QCOMPARE(Drawn(font), mono ? fonts::MonoFamily() : fonts::SansFamily());
    QCOMPARE(QFontInfo(font).fixedPitch(), mono);
    // Bold, as the highlighted line is drawn, stays in the family.
    font.setBold(true);
    QCOMPARE(Drawn(font), mono ? fonts::MonoFamily() : fonts::SansFamily());
    QVERIFY(QFontInfo(font).bold());
}

void FontsTest::pdfsEmbedTheRegularAndTheBoldFace_data() {
    QTest::addColumn<bool>("worksheet");
    QTest::newRow("handout") << false;
    QTest::newRow("worksheet") << true;
}

// Regular text comes out regular and headings bold, each in a face of its own: were both taken
// for one face, every letter would be drawn in the first face used.
void FontsTest::pdfsEmbedTheRegularAndTheBoldFace() {
    QFETCH(bool, worksheet);
    const QString name = worksheet ? QStringLiteral("sheet.pdf") : QStringLiteral("handout.pdf");
    form_->JumpReplayTo(17656); // deep in the search: a full stack and long words
    QTRY_COMPARE(step_->ShownStep(), 17656);
    if (worksheet) {
        QVERIFY(step_->SaveWorksheet(name));
    } else {
        step_->SetFileChooser([name](const QString&) { return name; });
        step_->SaveAs();
    }
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Each platform names the faces in its own way (LiberationSans-Bold, LiberationSans-0-700),
    // always after the family.
    // The words in the sans face and the code in the monospace one, each regular and bold (the
    // line the step carries out).
    const QStringList faces = EmbeddedFaces(file.readAll());
    const QString mono = fonts::MonoFamily().remove(QLatin1Char(' '));
    const QString sans = fonts::SansFamily().remove(QLatin1Char(' '));
    const auto inFamily = [&faces](const QString& family) {
        return std::count_if(faces.begin(), faces.end(),
                             [&family](const QString& face) { return face.startsWith(family); });
    };
    QVERIFY2(faces.size() == 4 && inFamily(mono) == 2 && inFamily(sans) == 2,
             qPrintable(faces.join(QLatin1Char(' '))));
}

void FontsTest::fullScreenNoControlLiesOverAnother_data() {
    QTest::addColumn<int>("step");
    QTest::newRow("first step, words of two lines") << 1;
    QTest::newRow("deep retreat, the longest words") << 17656;
}

void FontsTest::fullScreenNoControlLiesOverAnother() {
    QFETCH(int, step);
    form_->JumpReplayTo(step);
    QTRY_COMPARE(step_->ShownStep(), step);
    step_->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), step_);
    step_->Board()->setFocus();
    QTest::keyClick(step_->Board(), Qt::Key_F11);
    QTRY_VERIFY(step_->isFullScreen());
    QTRY_COMPARE(step_->geometry(), step_->screen()->geometry());
    QCOMPARE(step_->size(), QSize(1366, 768));
    QCoreApplication::processEvents();
    const auto leave = qScopeGuard([this] {
        QTest::keyClick(step_->Board(), Qt::Key_F11);
        QTRY_VERIFY(!step_->isFullScreen());
    });
    QCOMPARE(Drawn(step_->Code()->font()), fonts::MonoFamily());

    const auto controls = Controls(*step_);
    QVERIFY(controls.size() >= 8);
    QStringList wrong;
    QStringList underWords; // what lies over the step's words
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const auto& [w, r] = controls[i];
        if (!step_->rect().contains(r))
            wrong << QStringLiteral("cut: ") + Named(w, r);
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const auto& [v, q] = controls[j];
            if (!r.intersects(q))
                continue;
            const bool words = w->objectName() == QLatin1String("StepWords") ||
                               v->objectName() == QLatin1String("StepWords");
            (words ? underWords : wrong) << Named(w, r) + QStringLiteral(" over ") + Named(v, q);
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    QVERIFY2(underWords.isEmpty(), qPrintable(underWords.join(QLatin1Char('\n'))));
}

QTEST_MAIN(FontsTest)
#include "fonts_test.moc"
