#pragma once

#include "table.h"
#include "table_input.h"

#include <cstdint>
#include <functional>

namespace TableImport {

// Told how far a long reading has come; returning false cancels it, which then ends as a
// refusal with Cancelled set.
struct TProgress {
    std::function<bool(std::uint64_t done, std::uint64_t total)> Report;
    bool Cancelled = false;
};

// What a whole reading found beyond the rows.
struct TReadOutcome {
    char Separator = 0; // CSV: the one used
    TReadNotes Notes;
};

// Reads the whole table into Sink by its format's rules. False with Problem filled when the
// table is malformed, the sink refused it, or Progress cancelled. Throws IoError.
bool ReadTable(const TTableBytes& bytes, TTableFormat format, const TReadOptions& options,
               TTableSink& sink, TProblem& problem, TReadOutcome* outcome = nullptr,
               TProgress* progress = nullptr);

} // namespace TableImport
