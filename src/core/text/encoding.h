#pragma once

#include <string>
#include <string_view>

namespace BayesU {

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points
// above U+10FFFF).
bool IsValidUtf8(std::string_view bytes) noexcept;

// Windows-1252 to UTF-8. The five bytes the code page leaves undefined (81, 8D, 8F, 90, 9D)
// become the C1 control characters of the same number.
std::string Windows1252ToUtf8(std::string_view bytes);

} // namespace BayesU
