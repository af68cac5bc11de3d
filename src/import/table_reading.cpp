/*
 * Drives a CSV or ARFF reader over a table's bytes, chunk by chunk, and turns how it ended into
 * one answer for the caller. The reader chosen by format is built around the sink, takes the
 * chunks through feed and is closed by finish. The outcome is filled even when the reading fails.
 */
#include "table_reading.h"

#include "arff_reader.h"
#include "csv_reader.h"

namespace TableImport {

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;

template <class Reader>
bool readWith(Reader& reader, const TTableBytes& bytes, TProgress* progress) {
    bool goOn = true;
    std::uint64_t done = 0;
    bytes.Read(0, UINT64_MAX, kChunk, [&](std::string_view chunk) {
        goOn = reader.feed(chunk);
        done += chunk.size();
        // Asked only after the reader took the chunk, so a refusal keeps the reader's own problem
        // instead of turning into a cancellation.
        if (goOn && progress != nullptr && progress->Report &&
            !progress->Report(done, bytes.Size())) {
            progress->Cancelled = true;
            goOn = false;
        }
        return goOn;
    });
    // After a stop finish is skipped, since the input is then incomplete.
    return goOn && reader.finish();
}

} // namespace

bool ReadTable(const TTableBytes& bytes, TTableFormat format, const TReadOptions& options,
               TTableSink& sink, TProblem& problem, TReadOutcome* outcome, TProgress* progress) {
    const auto finish = [&](const auto& reader, bool read, char separator) {
        if (outcome != nullptr) {
            *outcome = TReadOutcome{separator, reader.notes()};
        }
        if (!read) {
            problem = progress != nullptr && progress->Cancelled
                          ? TProblem{0, "the import was cancelled"}
                          : reader.problem();
        }
        return read;
    };
    if (format == TTableFormat::Arff) {
        ArffReader reader(sink, options);
        const bool read = readWith(reader, bytes, progress);
        return finish(reader, read, 0);
    }
    CsvReader reader(sink, options);
    const bool read = readWith(reader, bytes, progress);
    return finish(reader, read, reader.separator());
}

} // namespace TableImport
