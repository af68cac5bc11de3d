#pragma once

#include <string>
#include <string_view>

namespace TableImport {

// What a text stands for in the collection file: a value set's name ("name = value"), one of
// its values, or a result ("{ a | b }", "[a]").
enum class TTextRole { Name, Value, Result };

// Why a collection file cannot hold Text in that role unchanged, or an empty string when it
// can. The reader would otherwise cut, trim or misread it without a word.
std::string WhyNotHoldable(std::string_view text, TTextRole role);

} // namespace TableImport
