#include "numberquestion.h"

#include "run/showntext.h"

#include <QInputDialog>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <utility>

namespace {

// A refused text is shown back to the user in the dialog; a long paste would stretch it.
constexpr std::size_t ShownAnswerLimit = 20;

QString Excerpt(const QString& text) {
    return QString::fromStdString(knight::ShownText(text.toStdString(), ShownAnswerLimit));
}

// One question while its dialog waits for the answer.
struct Asking {
    QPointer<QWidget> back; // where the keyboard goes back to after each dialog
    bool fromWindow;        // asked over a window, which must still be there to ask again
    QString title;
    QString refusal;
    std::int32_t last;
    NumberParser parse;
    NumberTaken taken;
};

void OpenDialog(const std::shared_ptr<Asking>& asking, const QString& label, const QString& text) {
    auto* dialog = new QInputDialog(asking->back ? asking->back->window() : nullptr);
    dialog->setWindowTitle(asking->title);
    dialog->setLabelText(label);
    dialog->setTextValue(text);
    dialog->setInputMethodHints(Qt::ImhDigitsOnly);
    // The label may repeat what was typed: it must never be taken for markup.
    for (QLabel* shown : dialog->findChildren<QLabel*>())
        shown->setTextFormat(Qt::PlainText);
    QObject::connect(dialog, &QDialog::finished, dialog, [asking, dialog](int result) {
        dialog->deleteLater();
        // The window under the dialog takes the keyboard back, at the widget the question came
        // from, not at whatever its focus chain would pick.
        if (asking->back) {
            asking->back->activateWindow();
            asking->back->setFocus(Qt::OtherFocusReason);
        }
        if (result != QDialog::Accepted || (asking->fromWindow && !asking->back))
            return;
        const QString answer = dialog->textValue();
        if (const auto number = asking->parse(answer.toStdString()))
            return asking->taken(*number);
        OpenDialog(asking, asking->refusal.arg(asking->last).arg(Excerpt(answer)), answer);
    });
    // As modal as exec() makes a dialog, without the event loop of its own that a web page
    // cannot give it.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

} // namespace

void AskNumber(const NumberAsker& asker, QWidget* from, const NumberQuestion& question,
               std::int32_t last, std::int32_t current, const NumberParser& parse,
               NumberTaken taken) {
    const QString title = QString::fromUtf8(question.title);
    const QString label = QString::fromUtf8(question.label).arg(last);
    const QString text = current > 0 ? QString::number(current) : QString();
    if (!asker) {
        OpenDialog(std::make_shared<Asking>(Asking{from, from != nullptr, title,
                                                   QString::fromUtf8(question.refusal), last, parse,
                                                   std::move(taken)}),
                   label, text);
        return;
    }
    for (std::optional<QString> answer = asker(title, label, text); answer;) {
        if (const auto number = parse(answer->toStdString()))
            return taken(*number);
        const QString refused = *answer;
        answer = asker(title, QString::fromUtf8(question.refusal).arg(last).arg(Excerpt(refused)),
                       refused);
    }
}
