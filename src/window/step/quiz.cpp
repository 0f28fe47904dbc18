/*
 * Hands each call to knight::quiz and converts the text that comes back from UTF-8 to QString.
 */
#include "quiz.h"

namespace quiz {

namespace {

// The size is passed along because a string_view need not end in a null.
QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

Verdict Judge(const knight::StepExplanation& e, int answer) {
    const knight::quiz::Verdict verdict = knight::quiz::Judge(e, answer);
    return {verdict.right, FromUtf8(verdict.words)};
}

QString Score::Text() const {
    return FromUtf8(knight::quiz::Score{asked, right, streak}.Text());
}

QString Question() {
    return FromUtf8(knight::quiz::Question());
}

QString NextQuestion() {
    return FromUtf8(knight::quiz::NextQuestion());
}

} // namespace quiz
