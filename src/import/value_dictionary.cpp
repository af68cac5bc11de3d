/*
 * Numbers texts through two maps, one by exact spelling and one by lower-cased text, both giving
 * an index into texts_.
 */
#include "value_dictionary.h"

#include "text_rules.h"

namespace TableImport {

std::optional<std::size_t> ValueDictionary::Find(std::string_view spelling) const {
    const auto found = spellings_.find(spelling);
    if (found == spellings_.end()) {
        return std::nullopt;
    }
    return found->second;
}

ValueDictionary::TAdded ValueDictionary::Add(std::string_view spelling) {
    if (const auto known = Find(spelling)) {
        return {*known, false};
    }
    // The size is the next free index. After "Yes" got 0, "YES" finds that 0 here and comes back
    // as merged.
    const auto [found, isNew] = lowered_.try_emplace(BayesU::LowerCase(spelling), texts_.size());
    if (isNew) {
        texts_.emplace_back(spelling);
    }
    spellings_.emplace(std::string(spelling), found->second);
    return {found->second, !isNew};
}

} // namespace TableImport
