/*
 * Reads cases as numbers of declared results and values by passing each stored code through a
 * decode table, one table per place in a row. Callers bring rows with their tables, as EncodeCases
 * does, or plain numbers, from which numbered builds both. The rows sit behind a shared pointer
 * and are decoded at each lookup.
 */
#include "case_codes.h"

#include "compact_collection.h"

#include <utility>

namespace BayesU {

TCaseCodes::TCaseCodes() : TCaseCodes(std::make_shared<TCodeRows>(), {{}}) {}

TCaseCodes::TCaseCodes(std::shared_ptr<const TCodeRows> rows,
                       std::vector<std::vector<std::uint32_t>> decode)
    : rows_(std::move(rows)), decode_(std::move(decode)) {}

namespace {

// Rows of plain numbers (None kept as the missing mark), decoded by identity.
TCaseCodes numbered(std::size_t valueSetCount, const std::vector<std::uint32_t>& results,
                    const std::vector<std::uint32_t>& values) {
    // One past the largest number in use, which is also the size of the identity table: 0, 4 and
    // None give 5. With None alone it stays 0, and every lookup then gives None.
    std::uint32_t most = 0;
    for (const std::uint32_t n : results) {
        most = n != TCaseCodes::None ? std::max(most, n + 1) : most;
    }
    for (const std::uint32_t n : values) {
        most = n != TCaseCodes::None ? std::max(most, n + 1) : most;
    }
    auto rows = std::make_shared<TCodeRows>(valueSetCount + 1);
    rows->Hold(most);
    std::vector<std::uint32_t> row(valueSetCount + 1);
    for (std::size_t c = 0; c < results.size(); ++c) {
        row[0] = results[c];
        for (std::size_t s = 0; s < valueSetCount; ++s) {
            // Values lie case after case: with 3 sets, case 2 has its value of set 1 at values[7].
            // The caller must pass results.size() * valueSetCount of them.
            row[s + 1] = values[c * valueSetCount + s];
        }
        rows->Append(row.data());
    }
    std::vector<std::uint32_t> identity(most);
    for (std::uint32_t i = 0; i < most; ++i) {
        identity[i] = i;
    }
    return TCaseCodes(std::move(rows),
                      std::vector<std::vector<std::uint32_t>>(valueSetCount + 1, identity));
}

} // namespace

TCaseCodes::TCaseCodes(std::size_t valueSetCount, std::vector<std::uint32_t> results,
                       std::vector<std::uint32_t> values)
    : TCaseCodes(numbered(valueSetCount, results, values)) {}

std::size_t TCaseCodes::CaseCount() const noexcept {
    return rows_->Count();
}

std::uint32_t TCaseCodes::number(std::size_t caseIndex, std::size_t place) const noexcept {
    const std::uint32_t code = rows_->Get(caseIndex, place);
    const std::vector<std::uint32_t>& decode = decode_[place];
    // The missing mark lies past the end of the table, so this one bound test turns it into None
    // along with codes the table does not hold.
    return code < decode.size() ? decode[code] : None;
}

TCaseCodes EncodeCases(const TCompactCollection& Compact) {
    std::vector<std::vector<std::uint32_t>> decode;
    decode.reserve(Compact.Sets.size() + 1);
    decode.push_back(Compact.ResultVariants.Declared);
    for (std::size_t s = 0; s < Compact.Sets.size(); ++s) {
        // A set without variants gets an empty table, which decodes each of its codes to None.
        decode.push_back(s < Compact.ValueVariants.size() ? Compact.ValueVariants[s].Declared
                                                          : std::vector<std::uint32_t>());
    }
    return TCaseCodes(Compact.Rows, std::move(decode));
}

} // namespace BayesU
