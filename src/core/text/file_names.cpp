/*
 * Takes the file name out of a path and builds the messages that quote it.
 */
#include "file_names.h"

#include "message_text.h"

namespace BayesU {

namespace {

#ifdef _WIN32
constexpr std::string_view kFolderSeparators = "/\\";
#else
constexpr std::string_view kFolderSeparators = "/";
#endif

std::string QuotedName(std::string_view path) {
    return QuotedText(FileNamePart(path));
}

} // namespace

std::string FileNamePart(std::string_view path) {
    const auto cut = path.find_last_of(kFolderSeparators);
    // Without a separator the whole path is the name; one that ends in a separator gives an empty
    // name.
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string FileNameWithoutExtension(std::string_view path) {
    std::string name = FileNamePart(path);
    // The folder is already gone, so a dot in it cannot be taken for the extension's: "a.b/c"
    // gives "c".
    if (const auto dot = name.rfind('.'); dot != std::string::npos) {
        name.erase(dot);
    }
    return name;
}

std::string NotCorrectCollectionMessage(std::string_view path) {
    return QuotedName(path) + " is not a correct collection file.";
}

std::string NotSemanticallyCorrectMessage(std::string_view path) {
    return QuotedName(path) + " does not contain a semantically correct collection.";
}

} // namespace BayesU
