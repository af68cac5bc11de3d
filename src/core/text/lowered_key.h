#pragma once

#include "bayes_string.h"

#include <cstddef>
#include <string_view>

namespace BayesU {

// A hash-map key for the same-text rule: the lower-cased text with its hash, which a String
// computed once when it was made, so a lookup never lower-cases or hashes the text again.
struct LoweredKey {
    std::string_view text;
    std::size_t hash = 0;

    explicit LoweredKey(const String& s) noexcept : text(s.lowered()), hash(s.loweredHash()) {}

    friend bool operator==(const LoweredKey& a, const LoweredKey& b) noexcept {
        return a.hash == b.hash && a.text == b.text;
    }
};

struct LoweredKeyHash {
    std::size_t operator()(const LoweredKey& key) const noexcept { return key.hash; }
};

} // namespace BayesU
