#include "stepcontrols.h"

#include "replaystops.h"
#include "stepview.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A button as wide as its text needs, whatever the style's least width for a button, so that a
// row of them fits beside the board at any text size; as wide as the longest of its captions
// when it has several, so that a new caption never widens the row.
class CaptionButton : public QPushButton {
public:
    CaptionButton(const QString& text, QWidget* parent, QStringList captions = {})
        : QPushButton(text, parent), captions_(std::move(captions)) {
        if (captions_.isEmpty())
            captions_ << text;
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics = fontMetrics();
        int widest = 0;
        for (const QString& caption : captions_)
            widest = std::max(widest, metrics.horizontalAdvance(caption));
        int width = widest + metrics.height() + 2 * style()->pixelMetric(QStyle::PM_ButtonMargin);
        if (menu() != nullptr)
            width += metrics.height();
        return {std::min(width, std::max(width, QPushButton::sizeHint().width())),
                QPushButton::sizeHint().height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    QStringList captions_;
};

} // namespace

QString StepControls::SaveText() {
    return QStringLiteral("Сохранить рисунок…");
}

StepControls::StepControls(QWidget* parent, const ReplayControl& keys, ReplayStops& stops,
                           QMenu* lesson)
    : QWidget(parent), lesson_(new CaptionButton(QStringLiteral("Урок"), this)),
      save_(new CaptionButton(SaveText(), this)), line_(new QLabel(this)), stops_(stops) {
    using Action = ReplayControl::Action;
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddButton(Action::PreviousTour, "StepPreviousTour",
                                 QStringLiteral("◄ Решение"), QStringLiteral("Предыдущее решение"),
                                 keys));
    buttons->addWidget(AddButton(Action::StepBack, "StepBack", QStringLiteral("◄ Шаг"),
                                 QStringLiteral("Шаг поиска назад"), keys));
    toggle_ = AddButton(Action::Toggle, "StepToggle", QStringLiteral("Пауза"),
                        QStringLiteral("Пауза или продолжение повтора"), keys,
                        {QStringLiteral("Пауза"), QStringLiteral("Продолжить")});
    buttons->addWidget(toggle_);
    buttons->addWidget(AddButton(Action::StepForward, "StepForward", QStringLiteral("Шаг ►"),
                                 QStringLiteral("Шаг поиска вперёд"), keys));
    buttons->addWidget(AddButton(Action::NextTour, "StepNextTour", QStringLiteral("Решение ►"),
                                 QStringLiteral("Следующее решение"), keys));
    // The lesson's menu ends the row: beside the speed and saving it would make the side too
    // wide for the board's squares on a projector.
    lesson_->setObjectName(QStringLiteral("StepLesson"));
    lesson_->setAccessibleName(QStringLiteral("Урок"));
    lesson_->setToolTip(QStringLiteral("Доска для урока, «Угадай шаг» и лист для ученика"));
    lesson_->setFocusPolicy(Qt::TabFocus);
    lesson_->setMenu(lesson);
    buttons->addWidget(lesson_);

    auto* stopsRow = new QHBoxLayout;
    stopsRow->addWidget(stops.RetreatBox());
    stopsRow->addWidget(stops.TourBox());
    stopsRow->addStretch(1);
    // The stops by a condition, each box with its choice, one a line: side by side they would
    // make the side wider than the two stops above, and take the board's room.
    const auto conditionRow = [](QWidget* box, QWidget* choice) {
        auto* row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(choice);
        row->addStretch(1);
        return row;
    };
    QHBoxLayout* squareRow = conditionRow(stops.SquareBox(), stops.SquareChoice());
    QHBoxLayout* moveRow = conditionRow(stops.MoveBox(), stops.MoveChoice());

    line_->setObjectName(QStringLiteral("StepSpeed"));
    save_->setObjectName(QStringLiteral("StepSave"));
    save_->setAccessibleName(SaveText());
    save_->setToolTip(QStringLiteral("Сохранить доску как рисунок PNG или SVG, или лист для "
                                     "урока в PDF (Ctrl+S)"));
    connect(save_, &QPushButton::clicked, this, &StepControls::saveClicked);
    auto* bar = new QHBoxLayout;
    bar->addWidget(line_, 1);
    bar->addWidget(save_);

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addLayout(buttons);
    rows->addLayout(stopsRow);
    rows->addLayout(squareRow);
    rows->addLayout(moveRow);
    rows->addLayout(bar);
}

QPushButton* StepControls::AddButton(ReplayControl::Action action, const char* name,
                                     const QString& text, const QString& what,
                                     const ReplayControl& keys, const QStringList& captions) {
    auto* button = new CaptionButton(text, this, captions);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(what);
    // Both replays have the same keys for their actions.
    button->setToolTip(what + QStringLiteral(" (") +
                       keys.ActionOf(action)->shortcut().toString(QKeySequence::NativeText) +
                       QStringLiteral(")"));
    // Tab reaches the buttons; a click leaves the focus on the board, where the keys act.
    button->setFocusPolicy(Qt::TabFocus);
    connect(button, &QPushButton::clicked, this, [this, action] { emit actionClicked(action); });
    buttons_.push_back({button, action});
    return button;
}

void StepControls::Show(const StepView& view) {
    save_->setEnabled(view.HasStep());
}

void StepControls::SetSizes(const TextSizes& sizes) {
    // The controls take the window's own font, which is the controls' size; only the lesson's
    // menus, windows of their own, take none from it.
    if (QMenu* lesson = lesson_->menu()) {
        QFont font = lesson->font();
        font.setPixelSize(sizes.controls);
        lesson->setFont(font);
        for (QMenu* menu : lesson->findChildren<QMenu*>())
            menu->setFont(font);
    }
}

void StepControls::ShowState(bool running, const QString& line) {
    toggle_->setText(running ? QStringLiteral("Пауза") : QStringLiteral("Продолжить"));
    line_->setText(line);
}

void StepControls::Refresh(const ReplayControl& replay, bool held) {
    for (const auto& [button, action] : buttons_)
        button->setEnabled(!held && replay.ActionOf(action)->isEnabled());
}

std::vector<QWidget*> StepControls::TabChain() const {
    std::vector<QWidget*> chain;
    for (const auto& entry : buttons_)
        chain.push_back(entry.first);
    chain.insert(chain.end(),
                 {lesson_, save_, stops_.RetreatBox(), stops_.TourBox(), stops_.SquareBox(),
                  stops_.SquareChoice(), stops_.MoveBox(), stops_.MoveChoice()});
    return chain;
}
