/*
 * Row batches reuse their memory: emptying one only resets positions, so its blocks and cell room
 * are filled again from the start. Sources without a chunked read fill batches here row by row.
 */
#include "table_rows.h"

#include "text_rules.h"

#include <algorithm>

namespace BayesU {

void TRowBatch::Clear() noexcept {
    cellCount_ = 0;
    lines_.clear();
    lineOffset_ = 0;
    width_ = 0;
    block_ = 0;
    next_ = nullptr;
    free_ = 0;
    keptFrom_ = 0;
    keptSize_ = 0;
    kept_ = nullptr;
}

void TRowBatch::newBlock(std::size_t bytes) {
    // The next block kept from an earlier batch when it is large enough, else a new one.
    if (block_ < blocks_.size() && blocks_[block_].Size >= bytes) {
        ++block_;
    } else {
        // A kept block that is too small moves behind the new one and stays there for a later,
        // shorter text.
        const std::size_t size = std::max(bytes, kBlockBytes);
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block_),
                       Block{std::make_unique<char[]>(size), size});
        ++block_;
    }
    next_ = blocks_[block_ - 1].Bytes.get();
    free_ = blocks_[block_ - 1].Size;
}

void TRowBatch::grow(std::size_t cells) {
    // Room at least doubles, 1024 cells to 2048, or goes further when one row needs more.
    const std::size_t room = std::max({std::size_t{1024}, 2 * cellRoom_, cellCount_ + cells});
    auto grown = std::make_unique<TCell[]>(room);
    std::copy(cells_.get(), cells_.get() + cellCount_, grown.get());
    cells_ = std::move(grown);
    cellRoom_ = room;
}

bool TRowSource::NextRows(TRowBatch& batch, std::size_t rows, TProblem& problem) {
    std::vector<TCell> cells;
    std::size_t line = 0;
    for (std::size_t k = 0; k < rows; ++k) {
        if (!NextRow(line, cells, problem)) {
            return false;
        }
        // Copied at once, since the next NextRow ends the texts in cells.
        batch.Add(line, cells);
    }
    return true;
}

} // namespace BayesU
