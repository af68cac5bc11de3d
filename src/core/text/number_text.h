#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace BayesU {

// A count in decimal, its digits grouped by threes with groupSeparator from the right
// ("1,000,000" with ","); without a separator plain ("1000000"), as files and the command line
// write counts.
std::string CountText(std::uint64_t count, std::string_view groupSeparator = {});

} // namespace BayesU
