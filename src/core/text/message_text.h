#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace BayesU {

// A text from a file, made safe to show to a person on one line: in a message box, a detail
// line or a terminal. Control characters (below the blank, DEL and the C1 range), the
// invisible marks that reorder or hide what follows (bidirectional controls, zero-width
// characters) and bytes that are not UTF-8 become escapes a person can read back: "\t", "\n",
// "\r", "\x1B", "\u202E". Everything else, other scripts included, stays as it is.
std::string EscapedText(std::string_view text);

// Whether EscapedText writes a character as an escape: the control characters and the
// invisible marks above, for writers with escapes of their own (a JSON string's "\u202e").
bool IsEscapedCodePoint(std::uint32_t codePoint);

// The length of the well-formed UTF-8 sequence at the start of Bytes, and its code point; 0
// when the first byte does not begin one.
std::size_t DecodeUtf8(std::string_view bytes, std::uint32_t& codePoint);

// The longest beginning of Text of at most Bytes bytes that ends before a character's start:
// a text cut there stays UTF-8 wherever it was.
std::string_view CutAtCharacter(std::string_view text, std::size_t bytes) noexcept;

// EscapedText in double quotation marks, for a message that names a text. A long text is cut
// at a character's start after kQuotedBytes bytes and marked with "..." after the closing
// mark, since a value may be a whole file long.
inline constexpr std::size_t kQuotedBytes = 80;
std::string QuotedText(std::string_view text);

} // namespace BayesU
