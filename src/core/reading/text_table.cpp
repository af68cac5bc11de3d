#include "text_table.h"

#include "text_rules.h"

namespace BayesU {

namespace {

bool hasCapitalOrHighByte(std::string_view text) noexcept {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || (byte >= 'A' && byte <= 'Z')) {
            return true;
        }
    }
    return false;
}

} // namespace

TTextTable::TTextTable() {
    Intern({});
}

std::uint32_t TTextTable::Intern(std::string_view text) {
    bool added = false;
    const std::uint32_t id = texts_.Intern(text, added);
    if (added) {
        bool newClass = false;
        // A text that lower-casing leaves alone is its own class text: the class shares its
        // bytes, so a huge value is not stored twice.
        const std::uint32_t cls = hasCapitalOrHighByte(text)
                                      ? classes_.Intern(LowerCase(text), newClass)
                                      : classes_.Intern(texts_.Text(id), newClass, false);
        classOf_.push_back(cls);
    }
    return id;
}

} // namespace BayesU
