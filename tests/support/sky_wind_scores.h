#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The score table of examples/sky-wind.txt with sky = clear and wind = calm chosen, wind rated
// 1 and sky rated 1, 2 or 0: the one expected table that the core, the scorer and the window
// are all checked against.
namespace TestSupport {

struct SkyWindScore {
    std::uint8_t SkyRating;
    // The header row, then the rows of "go" and "stay".
    std::vector<std::vector<std::string>> Rows;
    long double GoProduct;
    long double StayProduct;
};

inline const std::vector<SkyWindScore>& SkyWindScores() {
    static const std::vector<SkyWindScore> scores{
        {1,
         {{"Result", "sky", "wind", "Probability"},
          {"go", "1 * 1 / 1", "1 * 1 / 1", "1"},
          {"stay", "1 * 1 / 2", "1 * 1 / 2", "0.25"}},
         1.0L,
         0.25L},
        {2,
         {{"Result", "sky", "wind", "Probability"},
          {"go", "2 * 1 / 1", "1 * 1 / 1", "2"},
          {"stay", "2 * 1 / 2", "1 * 1 / 2", "0.5"}},
         2.0L,
         0.5L},
        {0,
         {{"Result", "wind", "Probability"},
          {"go", "1 * 1 / 1", "1"},
          {"stay", "1 * 1 / 2", "0.5"}},
         1.0L,
         0.5L},
    };
    return scores;
}

} // namespace TestSupport
