/*
 * Turns rough byte offsets into cuts at line starts. CutIntoPieces takes the given targets or
 * spaces them evenly, sorts them, and has findCut scan forward from each one. Each search begins
 * past the previous cut, so the offsets strictly increase.
 */
#include "piece_cuts.h"

#include "processors.h"

#include <algorithm>

namespace BayesU {

namespace {

constexpr std::size_t kScanBytes = std::size_t{64} << 10;

// The first line that Starts accepts at or after From, starting before Limit.
bool findCut(const TByteSource& source, std::uint64_t from, std::uint64_t limit,
             const TPieceStarts& starts, TPieceCut& cut) {
    const std::uint64_t size = source.Size();
    bool found = false;
    bool inLine = true; // until the first LF, we may be inside a line
    bool tooLong = false;
    std::string line;
    // at is the offset of the byte being looked at. from must be at least 1, or this would wrap
    // around; the caller sees to that.
    std::uint64_t at = from - 1;
    std::uint64_t lineStart = 0;
    // Reading from the byte before From: when that ends a line, a piece may start at From.
    source.Read(from - 1, size, kScanBytes, [&](std::string_view bytes) {
        for (const char c : bytes) {
            if (c == '\x1A' && starts.EndsAtCtrlZ) {
                return false;
            }
            if (c == '\n') {
                // A line is judged once its LF arrives, so it may end past limit as long as it
                // starts before it. The bytes ahead of the first LF belong to a line begun earlier
                // and are not judged.
                if (!inLine && !tooLong && starts.Line(line)) {
                    cut = {lineStart, line};
                    found = true;
                    return false;
                }
                inLine = false;
                tooLong = false;
                line.clear();
                // at still points at the LF here, so the next line starts one byte on.
                lineStart = at + 1;
                if (lineStart >= limit || lineStart >= size) {
                    return false;
                }
                if (!starts.Line) {
                    cut = {lineStart, {}};
                    found = true;
                    return false;
                }
            } else if (!inLine && c != '\r') {
                if (line.size() < TPieceStarts::kLongestLine) {
                    line.push_back(c);
                } else {
                    tooLong = true;
                }
            }
            ++at;
        }
        return true;
    });
    return found;
}

} // namespace

std::vector<TPieceCut> CutIntoPieces(const TByteSource& source, const TPieceOptions& options,
                                     std::size_t mostPieces, const TPieceStarts& starts) {
    const std::uint64_t size = source.Size();
    std::vector<std::uint64_t> targets = options.Targets;
    if (targets.empty() && size >= options.ParallelBytes) {
        const std::size_t pieces = std::clamp<std::size_t>(
            options.Pieces != 0 ? options.Pieces : UsableProcessors(), 1, mostPieces);
        for (std::size_t i = 1; i < pieces; ++i) {
            // The division rounds down and the last piece takes the rest: 10 bytes in 4 pieces
            // give targets 2, 4 and 6.
            targets.push_back(size / pieces * i);
        }
    }
    std::sort(targets.begin(), targets.end());
    std::vector<TPieceCut> cuts;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const std::uint64_t from =
            std::max<std::uint64_t>({targets[i], cuts.empty() ? 1 : cuts.back().Offset + 1, 1});
        const std::uint64_t limit = i + 1 < targets.size() ? std::max(targets[i + 1], from) : size;
        if (from >= size) {
            break;
        }
        TPieceCut cut;
        // A limit of at least from + 1 lets a repeated target still test a line that starts
        // exactly at from: targets 100 and 100 search first with limit 101, then with the next
        // limit.
        if (findCut(source, from, std::max(limit, from + 1), starts, cut)) {
            cuts.push_back(std::move(cut));
        }
    }
    return cuts;
}

} // namespace BayesU
