#include "text_rules.h"

#include <utf8proc.h>

#include <cstdint>

namespace BayesU {

namespace {

// Appends the simple lower-case mapping of the non-ASCII text that starts at text[0].
// Returns how many bytes it consumed.
std::size_t AppendLoweredCodePoint(std::string_view text, std::string& out) {
    utf8proc_int32_t codePoint = 0;
    const auto length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                         static_cast<utf8proc_ssize_t>(text.size()), &codePoint);
    if (length <= 0) {
        out.push_back(text[0]); // not UTF-8: the byte stays as it is
        return 1;
    }
    utf8proc_uint8_t encoded[4];
    const auto written = utf8proc_encode_char(utf8proc_tolower(codePoint), encoded);
    out.append(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(written));
    return static_cast<std::size_t>(length);
}

} // namespace

std::string LowerCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A'))
                                               : static_cast<char>(c));
            ++i;
        } else {
            i += AppendLoweredCodePoint(text.substr(i), out);
        }
    }
    return out;
}

bool IsInStringArray(const String& text, const TStringArray& items) noexcept {
    for (const String& item : items) {
        if (SameText(item, text)) {
            return true;
        }
    }
    return false;
}

void SplitString(std::string_view text, std::string_view separator, TStringArray& items) {
    items.clear();
    auto append = [&items](std::string_view piece) {
        piece = Trim(piece);
        if (!piece.empty()) {
            items.emplace_back(piece);
        }
    };
    std::string_view rest = text;
    if (!separator.empty()) {
        // The rest is trimmed after every cut before the next search, which matters for a
        // separator that begins or ends with a blank.
        for (auto at = rest.find(separator); at != std::string_view::npos;
             at = rest.find(separator)) {
            append(rest.substr(0, at));
            rest = Trim(rest.substr(at + separator.size()));
        }
    }
    append(rest);
}

} // namespace BayesU
