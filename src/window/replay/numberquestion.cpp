#include "numberquestion.h"

#include "run/showntext.h"

#include <QInputDialog>
#include <QLabel>
#include <QPointer>
#include <QWidget>

namespace {

// A refused text is shown back to the user in the dialog; a long paste would stretch it.
constexpr std::size_t ShownAnswerLimit = 20;

QString Excerpt(const QString& text) {
    return QString::fromStdString(knight::ShownText(text.toStdString(), ShownAnswerLimit));
}

} // namespace

std::optional<QString> AskInDialog(QWidget* from, const QString& title, const QString& label,
                                   const QString& text) {
    const QPointer<QWidget> back = from;
    std::optional<QString> answer;
    {
        QInputDialog dialog(from != nullptr ? from->window() : nullptr);
        dialog.setWindowTitle(title);
        dialog.setLabelText(label);
        dialog.setTextValue(text);
        dialog.setInputMethodHints(Qt::ImhDigitsOnly);
        // The label may repeat what was typed: it must never be taken for markup.
        for (QLabel* shown : dialog.findChildren<QLabel*>())
            shown->setTextFormat(Qt::PlainText);
        if (dialog.exec() == QDialog::Accepted)
            answer = dialog.textValue();
    }
    // The window under the dialog takes the keyboard back, at the widget the question came from,
    // not at whatever its focus chain would pick.
    if (back) {
        back->activateWindow();
        back->setFocus(Qt::OtherFocusReason);
    }
    return answer;
}

std::optional<std::int32_t> AskNumber(const NumberAsker& asker, QWidget* from,
                                      const NumberQuestion& question, std::int32_t last,
                                      std::int32_t current, const NumberParser& parse) {
    const QString title = QString::fromUtf8(question.title);
    QString label = QString::fromUtf8(question.label).arg(last);
    QString text = current > 0 ? QString::number(current) : QString();
    for (;;) {
        const std::optional<QString> answer =
            asker ? asker(title, label, text) : AskInDialog(from, title, label, text);
        if (!answer)
            return std::nullopt;
        if (const auto number = parse(answer->toStdString()))
            return number;
        label = QString::fromUtf8(question.refusal).arg(last).arg(Excerpt(*answer));
        text = *answer;
    }
}
