#pragma once

// The random numbers of gen_collection and gen_table: both draw the same sequence for the same
// seed, so that gen_table's rows are gen_collection's cases.

#include <cstdint>
#include <cstdlib>

namespace Bench {

// xorshift64*: small, fast and the same on every platform.
struct Random {
    std::uint64_t state;
    std::uint64_t Next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1DULL;
    }
    unsigned Below(unsigned n) { return static_cast<unsigned>((Next() >> 33) % n); }
};

// The generator for the optional SEED argument, or for the fixed default seed without one.
inline Random SeededRandom(const char* seed) {
    return Random{seed != nullptr ? std::strtoull(seed, nullptr, 10) | 1 : 0x9E3779B97F4A7C15ULL};
}

} // namespace Bench
