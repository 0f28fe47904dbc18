#include "showntext.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace knight {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

// The character at the start of `text` (not empty) and its length in bytes. Bytes that are not
// well-formed UTF-8 read as U+FFFD, one for each broken sequence as far as it went, as Qt and
// browsers read them.
std::pair<char32_t, std::size_t> DecodeCharacter(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t code = 0;
    // The range of the second byte narrows for leads that could encode too long a form, a
    // surrogate or a code beyond U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return {ReplacementCharacter, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
        if (next < low || next > high)
            return {ReplacementCharacter, i};
        code = code << 6 | (next & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {code, length};
}

} // namespace

std::string ShownText(std::string_view text, std::size_t limit) {
    std::string out;
    while (!text.empty()) {
        const auto [code, length] = DecodeCharacter(text);
        char written[16] = {static_cast<char>(code), '\0'};
        if (code < 0x20 || code > 0x7E || code == '<' || code == '&')
            std::snprintf(written, sizeof written, "<U+%04X>", static_cast<unsigned>(code));
        if (out.size() + std::strlen(written) > limit)
            break;
        out += written;
        text.remove_prefix(length);
    }
    if (!text.empty())
        out += "…";
    return out;
}

} // namespace knight
