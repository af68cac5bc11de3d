#pragma once

#include <string>
#include <string_view>

namespace BayesU {

// The file-name part of a path.
std::string FileNamePart(std::string_view path);
// The file-name part without its extension (from its last '.'): "weather.coll.txt" gives
// "weather.coll", "data." gives "data", ".txt" gives "".
std::string FileNameWithoutExtension(std::string_view path);

// The messages for a refused file, naming it without its folder, quoted as QuotedText quotes.
std::string NotCorrectCollectionMessage(std::string_view path);
std::string NotSemanticallyCorrectMessage(std::string_view path);

} // namespace BayesU
