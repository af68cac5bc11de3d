// Writes a synthetic collection: C cases, V value sets of K values each, R results, all with
// short names ("v3 = k1"), the same bytes for the same arguments and seed.
//
//   gen_collection C V K R [SEED] > file.txt

#include "gen_random.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using Bench::Random;

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: gen_collection CASES VALUESETS VALUES RESULTS [SEED]\n");
        return 64;
    }
    const unsigned long cases = std::strtoul(argv[1], nullptr, 10);
    const unsigned valueSets = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    const unsigned values = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10));
    const unsigned results = static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10));
    Random random = Bench::SeededRandom(argc > 5 ? argv[5] : nullptr);
    if (valueSets == 0 || values < 2 || results < 2) {
        std::fprintf(stderr, "gen_collection: need VALUESETS >= 1, VALUES >= 2, RESULTS >= 2\n");
        return 64;
    }

    std::string out = "// synthetic collection\n{";
    for (unsigned r = 0; r < results; ++r) {
        out += (r > 0 ? " | r" : " r") + std::to_string(r);
    }
    out += " }\n";
    for (unsigned v = 0; v < valueSets; ++v) {
        for (unsigned k = 0; k < values; ++k) {
            out += "v" + std::to_string(v) + " = k" + std::to_string(k) + "\n";
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);

    for (unsigned long c = 0; c < cases; ++c) {
        out.clear();
        const unsigned result = random.Below(results);
        out += "[r" + std::to_string(result) + "]\n";
        for (unsigned v = 0; v < valueSets; ++v) {
            // Lean each value set towards a value that depends on the result, so that the
            // counts differ between results.
            const unsigned value =
                random.Below(3) == 0 ? (result + v) % values : random.Below(values);
            out += "v" + std::to_string(v) + " = k" + std::to_string(value) + "\n";
        }
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 74;
}
