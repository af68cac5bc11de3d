/*
 * Both functions walk the kept rows piece by piece. A row is one code for the result and then one
 * per value column, so value column c stands at place c + 1. Code 0 is a missing cell; any other
 * is the piece's own spelling number plus 1, which Spellings of the piece turns into the number in
 * the column's tally. CountByResult only reads the rows, while LeaveOutValueColumns rewrites them
 * and shortens the lists kept per place to match, so places in ValueColumns found earlier may no
 * longer fit afterwards.
 */
#include "scan_codes.h"

#include "fan_out.h"

#include <algorithm>

namespace TableImport {

std::vector<std::vector<std::uint64_t>> CountByResult(const TTableScan& scan,
                                                      std::span<const std::size_t> columns) {
    const TColumnValues& results = scan.Result.Values;
    const std::size_t resultCount = results.Texts.size();
    std::vector<std::vector<std::uint64_t>> counts;
    // Most tables have no column cut by the results: their codes are not read again.
    if (columns.empty()) {
        return counts;
    }
    for (const std::size_t c : columns) {
        counts.emplace_back(scan.ValueColumns[c].Tally.Spellings.Size() * resultCount, 0);
    }
    // Per code of a row: which of Columns it is, or none.
    const std::size_t codes = scan.ValueColumns.size() + 1;
    // The size of Columns stands for none: Columns 0 and 2 of three value columns give 2, 0, 2, 1.
    std::vector<std::size_t> wanted(codes, columns.size());
    for (std::size_t k = 0; k < columns.size(); ++k) {
        wanted[columns[k] + 1] = k;
    }
    std::vector<std::uint32_t> row(codes);
    for (const TScanPiece& piece : scan.Pieces) {
        piece.Codes->Read([&](std::string_view block) {
            for (std::size_t at = 0; at < block.size();) {
                // Codes differ in length, so the unwanted ones are decoded too; the next code
                // starts only where the last one ends.
                for (std::uint32_t& code : row) {
                    code = RowCodes::Next(block, at);
                }
                const std::uint32_t result =
                    row[0] == 0 ? results.OfMissing
                                : results.OfSpelling[piece.Spellings[0][row[0] - 1]];
                if (result == TColumnValues::kNone) {
                    continue;
                }
                for (std::size_t place = 1; place < codes; ++place) {
                    const std::size_t k = wanted[place];
                    if (k == columns.size() || row[place] == 0) {
                        continue;
                    }
                    const std::uint32_t spelling = piece.Spellings[place][row[place] - 1];
                    // One row of results per spelling: with 3 results, spelling 2 and result 1
                    // count at 2 * 3 + 1 = 7.
                    ++counts[k][spelling * resultCount + result];
                }
            }
        });
    }
    return counts;
}

void LeaveOutValueColumns(TTableScan& scan, std::span<const std::size_t> columns) {
    if (columns.empty()) {
        return;
    }
    const std::size_t codes = scan.ValueColumns.size() + 1;
    std::vector<bool> kept(codes, true);
    for (const std::size_t c : columns) {
        kept[c + 1] = false;
    }
    // Columns must name no place twice, or StartRow would make room for fewer codes than are put.
    const std::size_t keptCodes = codes - columns.size();
    // Each call changes only its own piece and merely reads what is shared; the scan's own lists
    // wait until after it.
    BayesU::FanOut(scan.Pieces.size(), [&](std::size_t k) {
        TScanPiece& piece = scan.Pieces[k];
        auto fewer = std::make_shared<RowCodes>();
        piece.Codes->Read([&](std::string_view block) {
            for (std::size_t at = 0; at < block.size();) {
                char* out = fewer->StartRow(keptCodes);
                for (std::size_t place = 0; place < codes; ++place) {
                    const std::uint32_t code = RowCodes::Next(block, at);
                    if (kept[place]) {
                        out = RowCodes::Put(out, code);
                    }
                }
                fewer->EndRow(out);
            }
        });
        // Replaced only after Read has returned, as the old codes are the source until then.
        piece.Codes = std::move(fewer);
        // From the last place down, so that an erasure does not shift the places still to come.
        for (std::size_t place = codes; place-- > 0;) {
            if (!kept[place]) {
                piece.Spellings.erase(piece.Spellings.begin() + static_cast<std::ptrdiff_t>(place));
                piece.Counts.erase(piece.Counts.begin() + static_cast<std::ptrdiff_t>(place));
                piece.Missing.erase(piece.Missing.begin() + static_cast<std::ptrdiff_t>(place));
            }
        }
    });
    // The table places are read before the columns that hold them are erased below.
    for (const std::size_t c : columns) {
        scan.LeftOutOnceRead.push_back(scan.ValueColumns[c].Index);
    }
    // Stops before place 0, which is the result and has no entry in ValueColumns.
    for (std::size_t place = codes; place-- > 1;) {
        if (!kept[place]) {
            scan.ValueColumns.erase(scan.ValueColumns.begin() +
                                    static_cast<std::ptrdiff_t>(place - 1));
        }
    }
}

} // namespace TableImport
