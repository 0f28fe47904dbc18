#include "showntext.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

namespace knight {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

struct CodeRange {
    char32_t first;
    char32_t last;
};
// The characters that are coded in every mode, but for '<', '&' and '…'.
constexpr CodeRange CodedCharacters[] = {
#include "codedcharacters.inc"
};

bool InCodedRanges(char32_t code) {
    const auto* after =
        std::upper_bound(std::begin(CodedCharacters), std::end(CodedCharacters), code,
                         [](char32_t c, const CodeRange& range) { return c < range.first; });
    return after != std::begin(CodedCharacters) && code <= std::prev(after)->last;
}

bool IsCoded(char32_t code, bool broken, Coding coding) {
    if (broken || code == '<' || code == '&' || code == U'…')
        return true;
    if (coding == Coding::NonAscii)
        return code < 0x20 || code > 0x7E;
    return InCodedRanges(code);
}

// The character at the start of `text` (not empty) and its length in bytes. Bytes that are not
// well-formed UTF-8 read as U+FFFD, one for each broken sequence as far as it went, as Qt and
// browsers read them.
struct Decoded {
    char32_t code;
    std::size_t length;
    bool broken = false; // not well-formed: `code` is U+FFFD
};

Decoded DecodeCharacter(std::string_view text) {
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
        return {ReplacementCharacter, 1, true};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
        if (next < low || next > high)
            return {ReplacementCharacter, i, true};
        code = code << 6 | (next & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {code, length};
}

} // namespace

std::string ShownText(std::string_view text, std::size_t limit, Coding coding) {
    std::string out;
    std::size_t shown = 0; // characters, a code counting its length
    while (!text.empty()) {
        const auto [code, length, broken] = DecodeCharacter(text);
        char written[16] = {};
        std::size_t width = 1;
        if (IsCoded(code, broken, coding))
            width = static_cast<std::size_t>(
                std::snprintf(written, sizeof written, "<U+%04X>", static_cast<unsigned>(code)));
        else
            text.copy(written, length);
        if (shown + width > limit)
            break;
        out += written;
        shown += width;
        text.remove_prefix(length);
    }
    if (!text.empty())
        out += "…";
    return out;
}

} // namespace knight
