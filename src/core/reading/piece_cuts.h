#pragma once

// Where a text is cut into pieces that are read side by side, one per core: a collection file
// at its case headers, a CSV table at its line starts. Each cut is a guess moved forward to
// the next line a piece may start with; the readers then make sure the pieces merge into
// what one reading from the start gives.

#include "byte_source.h"
#include "fan_out.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace BayesU {

// How to cut a text into pieces read side by side.
struct TPieceOptions {
    // A text of at least this many bytes is read in Pieces pieces.
    std::uint64_t ParallelBytes = std::uint64_t{4} << 20;
    // How many, up to the reader's most; 0: one per processor this process may use
    // (UsableProcessors).
    std::size_t Pieces = 0;
    // Where to cut instead (for tests), each moved forward as every cut is.
    std::vector<std::uint64_t> Targets;
    // Starts the threads that read the pieces after the first (FanOut): for tests, one that
    // fails leaves their reading to the threads that did start, down to the calling one alone.
    TThreadStarter Start = StartThread;
};

// Which lines a piece may start with.
struct TPieceStarts {
    // Whether a line, given without its LF and its CRs, may start a piece; a line longer than
    // kLongestLine may not. Empty: every line may, and none is looked at.
    std::function<bool(std::string_view line)> Line;
    static constexpr std::size_t kLongestLine = 4096;
    // A Ctrl+Z byte ends the text (a collection file): no piece starts after one.
    bool EndsAtCtrlZ = false;
};

// Where a piece starts: the offset of its first line, and that line as Starts looked at it.
struct TPieceCut {
    std::uint64_t Offset = 0;
    std::string Line;
};

// The cuts of Source's text, in order and each once: Options' targets or, for a text of at
// least ParallelBytes, Options' Pieces (at most MostPieces) of about the same size; each target
// moved forward to the start of the first line after it that Starts accepts and that starts
// before the next target, or dropped when there is none. No cut is at the very start or the
// end of the text.
std::vector<TPieceCut> CutIntoPieces(const TByteSource& source, const TPieceOptions& options,
                                     std::size_t mostPieces, const TPieceStarts& starts);

} // namespace BayesU
