#pragma once

#include "bayes_string.h"
#include "collection.h"

#include <string>
#include <string_view>

namespace BayesU {

// Unicode's simple lower-case mapping of every code point of a UTF-8 text. Bytes that are not
// valid UTF-8 are kept as they are.
std::string LowerCase(std::string_view text);

// Removes every byte of code 0 to 32 from both ends. Inline: the reader trims every line and
// both sides of every "name = value".
inline std::string_view Trim(std::string_view text) noexcept {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) {
        ++begin;
    }
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// True when some element of items is the same text as text.
bool IsInStringArray(const String& text, const TStringArray& items) noexcept;

// Cuts text at every separator; trimmed pieces, empty ones dropped, in order.
void SplitString(std::string_view text, std::string_view separator, TStringArray& items);

} // namespace BayesU
