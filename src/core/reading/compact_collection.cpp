/*
 * Keeps the codes of the cases in byte runs that share one width, and copies or spells out the
 * definitions those codes refer to. New rows go to the end of the last run. Nothing checks a code
 * against the width, so Hold, which rewrites the runs through widen, has to come before the first
 * code that needs more bytes. AppendRows joins two row stores, by taking over whole runs or row by
 * row through Get and Append.
 */
#include "compact_collection.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace BayesU {

namespace {

// Rows are packed without padding, so p may be unaligned for the wider codes; hence memcpy rather
// than a store through a cast pointer.
void put(std::uint8_t* p, unsigned width, std::uint32_t code) noexcept {
    switch (width) {
    case 1:
        *p = static_cast<std::uint8_t>(code);
        break;
    case 2: {
        const auto narrow = static_cast<std::uint16_t>(code);
        std::memcpy(p, &narrow, sizeof narrow);
        break;
    }
    default:
        std::memcpy(p, &code, sizeof code);
        break;
    }
}

} // namespace

void TCodeRows::TBytes::Reserve(std::size_t bytes) {
    if (bytes <= capacity_) {
        return;
    }
    // realloc may move a large block by remapping its pages, without copying or touching them.
    void* grown = std::realloc(data_, bytes);
    // On failure realloc leaves the old block alone and data_ still owns it, so the rows survive
    // the exception.
    if (grown == nullptr) {
        throw std::bad_alloc();
    }
    data_ = static_cast<std::uint8_t*>(grown);
    capacity_ = bytes;
    // The block may have moved and its new tail is untouched, so the next Extend has to go through
    // prepare again.
    ready_ = size_;
}

void TCodeRows::TBytes::prepare(std::size_t end) noexcept {
    // Fresh memory is cleared page by page as it is first written, a fault each: on the
    // virtual machines we measure on, that cost more than filling the rows. The pages just ahead
    // of the writer are asked for in one call instead (docs/performance.md, "compact cases").
    constexpr std::size_t kAhead = std::size_t{1} << 20;
    // Reaching past end spares Extend this call for about the next MiB of rows; the cap keeps the
    // request inside the block.
    const std::size_t target = std::min(capacity_, std::max(end, ready_) + kAhead);
#if defined(MADV_POPULATE_WRITE)
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // madvise needs a page-aligned start. Rounding the start up and the end down leaves only whole
    // pages of this block: with 4096-byte pages, addresses 5000 to 13000 give 8192 to 12288.
    const auto from = (reinterpret_cast<std::uintptr_t>(data_ + ready_) + page - 1) & ~(page - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(data_ + target) & ~(page - 1);
    if (to > from) {
        // Only a hint: an older kernel refuses it, and the pages then come one fault at a time.
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
    }
#endif
    ready_ = target;
}

void TCodeRows::appendWide(std::uint8_t* p, const std::uint32_t* codes) const noexcept {
    for (std::size_t i = 0; i < stride_; ++i) {
        put(p + i * width_, width_, codes[i]);
    }
}

void TCodeRows::Reserve(std::size_t rows) {
    if (rows <= count_) {
        return;
    }
    if (runs_.empty()) {
        runs_.push_back({count_, {}});
    }
    TRun& last = runs_.back();
    // Counted at the present width. widen builds buffers that fit just the rows held, so room
    // reserved before a widening is lost.
    last.Bytes.Reserve(last.Bytes.Size() + (rows - count_) * stride_ * width_);
}

void TCodeRows::widen(unsigned width) {
    for (TRun& run : runs_) {
        const std::size_t codes = run.Bytes.Size() / width_;
        TBytes wider;
        std::uint8_t* p = wider.Extend(codes * width);
        for (std::size_t i = 0; i < codes; ++i) {
            const std::uint8_t* from = run.Bytes.Data() + i * width_;
            std::uint32_t code = 0;
            if (width_ == 1) {
                // The mark has to be translated, not copied: a plain 0xFF in two bytes would read
                // as code 255.
                code = *from == 0xFFu ? Missing : *from;
            } else {
                std::uint16_t narrow;
                std::memcpy(&narrow, from, sizeof narrow);
                code = narrow == 0xFFFFu ? Missing : narrow;
            }
            put(p + i * width, width, code);
        }
        run.Bytes = std::move(wider);
    }
    // Set only after the loop, which still reads the old runs by the old width.
    width_ = width;
}

void TCodeRows::AppendRows(TCodeRows&& other,
                           const std::vector<std::vector<std::uint32_t>>& remap) {
    const bool asTheyAre =
        std::all_of(remap.begin(), remap.end(), [](const auto& table) { return table.empty(); });
    if (asTheyAre && other.width_ <= width_) {
        // 0xFF and 0xFFFF are the least codes that need 2 and 4 bytes, so this brings Other to
        // exactly this width, by which Get will read its runs.
        other.Hold(width_ == 1 ? 0 : width_ == 2 ? 0xFFu : 0xFFFFu);
        for (TRun& run : other.runs_) {
            if (run.Bytes.Size() != 0) {
                // Rows are renumbered behind those already here: with 100 rows present, a run
                // starting at 40 now starts at 140. count_ must therefore grow only after the
                // loop.
                runs_.push_back({count_ + run.First, std::move(run.Bytes)});
            }
        }
        count_ += other.count_;
        other = TCodeRows(stride_);
        return;
    }
    const std::size_t rows = other.Count();
    Reserve(count_ + rows);
    std::vector<std::uint32_t> row(stride_);
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t i = 0; i < stride_; ++i) {
            const std::uint32_t code = other.Get(r, i);
            // Missing is tested first, since it would index far outside the table. With the table
            // {2, 0}, code 1 becomes 0.
            row[i] = code == Missing || remap[i].empty() ? code : remap[i][code];
        }
        Append(row.data());
    }
    other = TCodeRows(stride_);
}

std::uint32_t TCompactCollection::LargestCode() const noexcept {
    std::uint32_t size = ResultVariants.Size();
    for (const TVariants& variants : ValueVariants) {
        size = std::max(size, variants.Size());
    }
    // Codes count from 0: 255 texts end at code 254, which fits one byte, while 256 texts need
    // two. Without the test, size 0 would wrap round to the value of Missing.
    return size == 0 ? 0 : size - 1;
}

// Copied field by field, so a new field of the definitions must be added here too. The copy gets
// its own Rows, as sharing the pointer would let both readers append to the same rows.
TCompactCollection TCompactCollection::Definitions() const {
    TCompactCollection copy;
    copy.Texts = Texts;
    copy.Results = Results;
    copy.Sets = Sets;
    copy.CasesStarted = CasesStarted;
    copy.ResultVariants = ResultVariants;
    copy.ValueVariants = ValueVariants;
    // A reader that goes on may meet any code already handed out, without making it anew.
    copy.Rows = std::make_shared<TCodeRows>(Rows->Stride());
    copy.Rows->Hold(LargestCode());
    copy.SetOfClass = SetOfClass;
    copy.ResultOfClass = ResultOfClass;
    copy.ValueOfClass = ValueOfClass;
    return copy;
}

// Results, sets and values keep their order, so an index into Compact's lists also fits these.
// Earlier contents of Definitions are dropped.
void MaterializeDefinitions(const TCompactCollection& Compact, TTextStrings& Strings,
                            TDefinitions& Definitions) {
    Definitions = {};
    Definitions.Results.reserve(Compact.Results.size());
    for (const std::uint32_t result : Compact.Results) {
        Definitions.Results.push_back(Strings[result]);
    }
    Definitions.ValueSets.reserve(Compact.Sets.size());
    for (const TCompactCollection::TSet& set : Compact.Sets) {
        TValueSet& made = Definitions.ValueSets.emplace_back();
        made.Name = Strings[set.Name];
        made.Values.reserve(set.Values.size());
        for (const std::uint32_t value : set.Values) {
            made.Values.push_back(Strings[value]);
        }
    }
}

void MaterializeDefinitions(const TCompactCollection& Compact, TDefinitions& Definitions) {
    TTextStrings strings(Compact.Texts);
    MaterializeDefinitions(Compact, strings, Definitions);
}

} // namespace BayesU
