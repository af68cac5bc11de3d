#include "collection_texts.h"

#include "encoding.h"

namespace TableImport {

namespace {

bool isTrimmedAway(char c) noexcept {
    return static_cast<unsigned char>(c) <= 32;
}

} // namespace

std::string WhyNotHoldable(std::string_view text, TTextRole role) {
    if (text.empty()) {
        return role == TTextRole::Name ? "the column has no name" : "it is empty";
    }
    if (!BayesU::IsValidUtf8(text)) {
        return "it is not UTF-8";
    }
    if (text.find_first_of("\r\n") != std::string_view::npos) {
        return "it holds a line break";
    }
    // The reader takes a 1Ah byte for the end of the text.
    if (text.find('\x1A') != std::string_view::npos) {
        return "it holds the control character 1Ah (end of text)";
    }
    if (text.find("//") != std::string_view::npos) {
        return "it holds \"//\", which starts a comment";
    }
    if (isTrimmedAway(text.front()) || isTrimmedAway(text.back())) {
        return "it begins or ends with a blank";
    }
    switch (role) {
    case TTextRole::Name:
        // "name = value" is cut at the first "=".
        if (text.find('=') != std::string_view::npos) {
            return "a value set's name cannot hold \"=\"";
        }
        // A line that begins with "[" and has a "]" further on is a case header, and a "]"
        // may come from the value.
        if (text.front() == '[') {
            return "a value set's name cannot begin with \"[\"";
        }
        break;
    case TTextRole::Result:
        if (text.find_first_of("|}]") != std::string_view::npos) {
            return "a result cannot hold \"|\", \"}\" or \"]\"";
        }
        break;
    case TTextRole::Value:
        break;
    }
    return {};
}

} // namespace TableImport
