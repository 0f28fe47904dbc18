#include "wordspanel.h"

#include "announcer.h"
#include "lesson/quiz.h"
#include "speaker.h"
#include "steplayout.h"
#include "stepview.h"
#include "stepwords.h"

#include <QEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// As long as any verdict of the quiz: the one on a free jump asked too early.
const QString LongVerdict =
    QStringLiteral("Неверно: прыжок 8 ведёт на свободное поле e5, но поиск перебирает прыжки по "
                   "порядку: раньше него прыжок 7.");

// Words as long as any step's: a retreat at the last step of the run after five jumps were
// tried, to a square that has no jump left either.
knight::StepExplanation LongWordsSample(std::int32_t step) {
    knight::StepExplanation e;
    e.step = step;
    e.kind = knight::StepExplanation::Kind::Retreat;
    e.move = 20;
    e.square = {3, 2};
    e.previous = {1, 1};
    e.jumps = {knight::JumpState::Tried,    knight::JumpState::Tried,    knight::JumpState::Tried,
               knight::JumpState::OffBoard, knight::JumpState::OffBoard, knight::JumpState::OnPath,
               knight::JumpState::Tried,    knight::JumpState::Tried};
    e.returnNextJump = 0; // "no jumps left, back again" is the longer ending
    e.returnJumps = {knight::JumpState::OffBoard, knight::JumpState::Tried,
                     knight::JumpState::OnPath,   knight::JumpState::OffBoard,
                     knight::JumpState::OffBoard, knight::JumpState::OffBoard,
                     knight::JumpState::Tried,    knight::JumpState::OnPath};
    return e;
}

// The words under a tour's banner.
knight::StepExplanation TourSample(std::int32_t step) {
    knight::StepExplanation e;
    e.step = step;
    e.move = knight::SquareCount;
    e.square = {1, 5};
    e.previous = {3, 4};
    e.entryJump = 7;
    e.tour = 9999;
    return e;
}

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The words themselves. Their room is the panel's, made tall enough for the longest words of the
// run, and their size policy ignores their hints; so the hints are those of no text at all. A
// label measures its text for every hint it is asked for, and new words have the window lay
// itself out again: with hints that never change, a step's words cost their paint alone.
class WordsLabel : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override { return {0, 0}; }
    QSize minimumSizeHint() const override { return {0, 0}; }
    int heightForWidth(int) const override { return 0; }
};

} // namespace

WordsPanel::WordsPanel(QWidget* parent)
    : QWidget(parent), banner_(new QLabel(this)), quizLine_(new QLabel(this)),
      words_(new WordsLabel(this)), score_(new QLabel(this)) {
    words_->setObjectName(QStringLiteral("StepWords"));
    words_->setWordWrap(true);
    words_->setTextFormat(Qt::PlainText);
    // Read as the sentence it shows, which is its name; what it is, is its description.
    words_->setAccessibleDescription(QStringLiteral("Что сделал поиск"));
    words_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    words_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    words_->installEventFilter(this);
    banner_->setObjectName(QStringLiteral("StepBanner"));
    banner_->setTextFormat(Qt::PlainText);
    banner_->setAutoFillBackground(true);
    QPalette bannerColours = banner_->palette();
    bannerColours.setColor(QPalette::Window, QColor(46, 125, 50));
    bannerColours.setColor(QPalette::WindowText, Qt::white);
    banner_->setPalette(bannerColours);
    banner_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    banner_->hide();
    // In the quiz the question, then the verdict on its answer, stand over the words.
    quizLine_->setObjectName(QStringLiteral("StepQuiz"));
    quizLine_->setTextFormat(Qt::PlainText);
    quizLine_->setWordWrap(true);
    quizLine_->setAutoFillBackground(true);
    QPalette quizColours = quizLine_->palette();
    quizColours.setColor(QPalette::Window, QColor(227, 242, 253));
    quizColours.setColor(QPalette::WindowText, QColor(13, 71, 161));
    quizLine_->setPalette(quizColours);
    quizLine_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    quizLine_->setToolTip(QStringLiteral("Ответ — номер прыжка: клавиша 1–8 или щелчок по его "
                                         "квадратику на доске; Backspace — назад"));
    quizLine_->hide();
    score_->setObjectName(QStringLiteral("StepScore"));
    score_->setTextFormat(Qt::PlainText);
    score_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    score_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(banner_);
    layout->addWidget(quizLine_);
    layout->addWidget(score_);
    layout->addWidget(words_, 1);
    quizVoice_ = new Announcer(quizLine_, [this] { return QuizText(); });
}

void WordsPanel::Show(const StepView& view) {
    if (!view.banner.isEmpty()) {
        banner_->setText(view.banner);
        banner_->setAccessibleName(view.banner);
    }
    banner_->setVisible(!view.banner.isEmpty());
    words_->setText(view.words);
    // Words longer than their room (none are known) take more room; the rest then moves once.
    if (view.HasStep() && words_->width() > 0 &&
        words_->fontMetrics()
                .boundingRect(QRect(0, 0, words_->width(), 1 << 20), Qt::TextWordWrap, view.words)
                .height() > words_->height())
        ReserveRoom(stepCount_);
}

void WordsPanel::SetSizes(const TextSizes& sizes) {
    SetTextSize(*words_, sizes.sentence);
    SetTextSize(*banner_, sizes.banner, true);
    // The verdict and the score are what the back row reads: as large as the words.
    SetTextSize(*quizLine_, sizes.sentence, true);
    SetTextSize(*score_, sizes.sentence, true);
    quizLine_->setMargin(std::max(2, sizes.panel / 4));
    const int gap = std::max(4, sizes.controls / 3);
    banner_->setContentsMargins(gap, gap / 2, gap, gap / 2);
}

void WordsPanel::Tell(bool now) {
    now ? quizVoice_->TellNow() : quizVoice_->Changed();
}

void WordsPanel::SetQuizLine(bool on, const QString& text) {
    const bool turned = on != quizOn_;
    quizOn_ = on;
    tellNext_ = !on;
    const bool changed = on && text != quizLine_->text();
    quizLine_->setText(on ? text : QString());
    quizLine_->setAccessibleName(quizLine_->text());
    if (changed)
        SayQuiz();
    quizLine_->setVisible(on);
    score_->setVisible(on);
    if (turned)
        ReserveRoom(stepCount_);
}

QString WordsPanel::Words() const {
    return words_->text();
}

QString WordsPanel::Banner() const {
    return banner_->isVisibleTo(this) ? banner_->text() : QString();
}

QString WordsPanel::QuizText() const {
    return quizOn_ ? quizLine_->text() : QString();
}

bool WordsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == words_ && event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        if (resize->size().width() != resize->oldSize().width())
            ReserveRoom(stepCount_);
    }
    return QWidget::eventFilter(watched, event);
}

void WordsPanel::SetScore(const QString& score) {
    const bool changed = quizOn_ && score != score_->text();
    score_->setText(score);
    score_->setAccessibleName(score);
    if (changed)
        SayQuiz();
}

void WordsPanel::SayQuiz() {
    // The verdict, the next question and the score change together: said once, after all.
    if (quizSayPending_)
        return;
    quizSayPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            quizSayPending_ = false;
            if (!quizOn_)
                return;
            QString line = quizLine_->text();
            if (!score_->text().isEmpty()) {
                if (!line.isEmpty() && !line.back().isPunct())
                    line += QLatin1Char('.');
                line += QLatin1Char(' ') + score_->text();
            }
            Speaker::Say(line.replace(QLatin1Char('\n'), QLatin1Char(' ')));
        },
        Qt::QueuedConnection);
}

QString WordsPanel::ScoreText() const {
    return quizOn_ ? score_->text() : QString();
}

void WordsPanel::ReserveRoom(std::int32_t stepCount) {
    stepCount_ = std::max(stepCount, 1);
    const int width = words_->width();
    if (width <= 0)
        return;
    setFixedHeight(RoomFor(width));
}

int WordsPanel::RoomFor(int width) const {
    const std::int32_t steps = stepCount_;
    const auto high = [width](const QWidget* label, const QString& text) {
        return label->fontMetrics()
            .boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text)
            .height();
    };
    const int spacing = layout()->spacing();
    // One line each, whatever they hold now: before the first tour the banner holds nothing.
    const auto line = [](const QLabel* label) {
        const QMargins margins = label->contentsMargins();
        return label->fontMetrics().height() + margins.top() + margins.bottom() +
               2 * label->margin();
    };
    const int banner = line(banner_) + spacing;
    // The quiz's line holds the verdict on the last answer and the next question; the score
    // stands under it.
    int quiz = 0;
    if (quizOn_) {
        const int margins = 2 * quizLine_->margin() + quizLine_->contentsMargins().top() +
                            quizLine_->contentsMargins().bottom();
        const int question = std::max({high(quizLine_, LongVerdict + QLatin1Char(' ') +
                                                           Text(knight::quiz::NextQuestion())),
                                       high(quizLine_, Text(knight::quiz::Question())),
                                       high(quizLine_, quizLine_->text())}) +
                             margins;
        quizLine_->setFixedHeight(question);
        // The score's own height: at some sizes its digits stand a pixel higher than a line.
        quiz = question + spacing + std::max(line(score_), score_->sizeHint().height()) + spacing;
    }
    const bool next = tellNext_;
    return quiz + std::max({high(words_, StepWords(LongWordsSample(steps), steps, next)),
                            banner + high(words_, StepWords(TourSample(steps), steps, next)),
                            (banner_->isVisible() ? banner : 0) + high(words_, words_->text())});
}
