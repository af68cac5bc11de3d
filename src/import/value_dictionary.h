#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace TableImport {

// The distinct texts of one column under the same-text rule, in order of first appearance,
// each kept as first written. A table repeats its few texts on every row, so the hot path is
// a lookup of the exact spelling; only a new spelling is lower-cased.
class ValueDictionary {
  public:
    struct TAdded {
        std::size_t Index = 0;
        // The spelling is new but the same text as Texts()[Index], which keeps its first one.
        bool Merged = false;
    };

    // The index of a spelling seen before.
    std::optional<std::size_t> Find(std::string_view spelling) const;
    TAdded Add(std::string_view spelling);

    const std::vector<std::string>& Texts() const noexcept { return texts_; }
    std::size_t Size() const noexcept { return texts_.size(); }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept {
            return std::hash<std::string_view>{}(text);
        }
    };
    using Map = std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>>;

    std::vector<std::string> texts_;
    Map spellings_;
    Map lowered_;
};

} // namespace TableImport
