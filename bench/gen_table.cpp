// Writes a synthetic CSV table with the rows of gen_collection's cases: C rows, V columns of K
// values each and a result column of R results, short texts ("k1"), CRLF line ends, the same
// bytes for the same arguments and seed. tessaro-import turns it into a collection like the
// one gen_collection writes for the same arguments.
//
//   gen_table C V K R [SEED] > file.csv

#include "gen_random.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using Bench::Random;

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: gen_table ROWS COLUMNS VALUES RESULTS [SEED]\n");
        return 64;
    }
    const unsigned long rows = std::strtoul(argv[1], nullptr, 10);
    const unsigned columns = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    const unsigned values = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10));
    const unsigned results = static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10));
    Random random = Bench::SeededRandom(argc > 5 ? argv[5] : nullptr);
    if (columns == 0 || values < 2 || results < 2) {
        std::fprintf(stderr, "gen_table: need COLUMNS >= 1, VALUES >= 2, RESULTS >= 2\n");
        return 64;
    }

    std::string out;
    for (unsigned v = 0; v < columns; ++v) {
        out += "v" + std::to_string(v) + ",";
    }
    out += "result\r\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    for (unsigned long row = 0; row < rows; ++row) {
        out.clear();
        const unsigned result = random.Below(results);
        for (unsigned v = 0; v < columns; ++v) {
            // Leaning towards a value that depends on the result, as gen_collection does.
            const unsigned value =
                random.Below(3) == 0 ? (result + v) % values : random.Below(values);
            out += "k" + std::to_string(value) + ",";
        }
        out += "r" + std::to_string(result) + "\r\n";
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 74;
}
