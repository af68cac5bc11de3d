/*
 * Turns arbitrary bytes into text for a one-line message. EscapedText walks its input with
 * DecodeUtf8, which reports a malformed start as length 0, and copies each character or writes an
 * escape for it. QuotedText first shortens the text with CutAtCharacter and then escapes what is
 * left.
 */
#include "message_text.h"

#include <cstdint>

namespace BayesU {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendByteEscape(std::string& out, unsigned char byte) {
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

void AppendCodePointEscape(std::string& out, std::uint32_t codePoint) {
    out += "\\u";
    // Four hex digits, highest first, are enough, since no code point that IsEscapedCodePoint
    // accepts lies above FFFFh.
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kHex[(codePoint >> shift) & 0xF];
    }
}

// Characters that change how the text around them is shown without being seen themselves,
// and the line and paragraph separators, which break a one-line message as a line feed would.
bool IsInvisibleMark(std::uint32_t codePoint) {
    return (codePoint >= 0x200B && codePoint <= 0x200F) || // zero-width, LRM, RLM
           codePoint == 0x2028 || codePoint == 0x2029 ||   // line and paragraph separators
           (codePoint >= 0x202A && codePoint <= 0x202E) || // embeddings and overrides
           (codePoint >= 0x2066 && codePoint <= 0x2069) || // isolates
           codePoint == 0x061C || codePoint == 0xFEFF;
}

} // namespace

// Bytes must not be empty, as the first byte is read unchecked. When 0 is returned, codePoint may
// already hold a partial value.
std::size_t DecodeUtf8(std::string_view bytes, std::uint32_t& codePoint) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    std::size_t length = 0;
    std::uint32_t min = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
        min = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((at(i) & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 29h =
        // E9h.
        codePoint = (codePoint << 6) | (at(i) & 0x3Fu);
    }
    // The minimum refuses overlong forms, such as E0 80 80, which decodes to 0 though three bytes
    // must give at least 800h.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

bool IsEscapedCodePoint(std::uint32_t codePoint) {
    return codePoint < 0x20 || codePoint == 0x7F || (codePoint >= 0x80 && codePoint <= 0x9F) ||
           IsInvisibleMark(codePoint);
}

std::string EscapedText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        std::uint32_t codePoint = 0;
        const std::size_t length = DecodeUtf8(text, codePoint);
        if (length == 0) {
            // Only one byte is consumed, so decoding resumes at the very next byte and a good
            // character after a bad byte is kept.
            AppendByteEscape(out, static_cast<unsigned char>(text[0]));
            text.remove_prefix(1);
            continue;
        }
        if (codePoint == '\t') {
            out += "\\t";
        } else if (codePoint == '\n') {
            out += "\\n";
        } else if (codePoint == '\r') {
            out += "\\r";
        } else if (codePoint < 0x20 || codePoint == 0x7F) {
            AppendByteEscape(out, static_cast<unsigned char>(codePoint));
        } else if (IsEscapedCodePoint(codePoint)) {
            AppendCodePointEscape(out, codePoint);
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

std::string_view CutAtCharacter(std::string_view text, std::size_t bytes) noexcept {
    if (text.size() <= bytes) {
        return text;
    }
    // text[end] is the first byte left out. While it is a continuation byte the cut would split a
    // character, so it moves back: C3 A9 cut at 1 gives an empty text.
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

std::string QuotedText(std::string_view text) {
    // Noted before the text is shortened. The limit counts bytes before escaping, so no escape is
    // split, but the result can be longer than kQuotedBytes.
    const bool cut = text.size() > kQuotedBytes;
    text = CutAtCharacter(text, kQuotedBytes);
    std::string result = "\"";
    result += EscapedText(text);
    result += cut ? "\"..." : "\"";
    return result;
}

} // namespace BayesU
