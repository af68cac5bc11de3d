/*
 * Runs a whole table through the reader of its format into a sink, and settles which encoding its
 * texts are in. A single reading feeds the bytes chunk by chunk, reports progress, and turns the
 * reader's state into a problem and an outcome. On top of it, the reading in one encoding tries
 * UTF-8 first and starts over as Windows-1252 when a text does not fit, going through the pieces
 * for CSV.
 */
#include "table_reading.h"

#include "arff_reader.h"
#include "csv_reader.h"
#include "table_pieces.h"

namespace TableImport {

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;

// Feeds the whole table to Reader. StopWhenNotUtf8: the reading ends after the chunk whose
// texts were found not to be UTF-8, since it is to be read again.
template <class Reader>
bool readWith(Reader& reader, const TTableBytes& bytes, TProgress* progress, bool stopWhenNotUtf8) {
    bool goOn = true;
    std::uint64_t done = 0;
    bytes.Read(0, UINT64_MAX, kChunk, [&](std::string_view chunk) {
        // The chunk is fed first, since the notes tell of its texts only afterwards.
        goOn = reader.feed(chunk) && !(stopWhenNotUtf8 && reader.notes().NotUtf8Line != 0);
        done += chunk.size();
        if (goOn && progress != nullptr && progress->Report &&
            !progress->Report(done, bytes.Size())) {
            progress->Cancelled = true;
            goOn = false;
        }
        return goOn;
    });
    // The notes are asked again because finish may still handle the last texts. False here can
    // thus mean "read it again" and not only a refusal.
    return goOn && reader.finish() && !(stopWhenNotUtf8 && reader.notes().NotUtf8Line != 0);
}

bool readOnce(const TTableBytes& bytes, TTableFormat format, const TReadOptions& options,
              TTableSink& sink, TProblem& problem, TReadOutcome* outcome, TProgress* progress,
              bool stopWhenNotUtf8) {
    const auto finish = [&](const auto& reader, bool read, char separator) {
        // Filled in for a failed reading too: ReadWholeTable needs NotUtf8Line from a reading that
        // was stopped early.
        if (outcome != nullptr) {
            const TEncoding used = options.Encoding != TEncoding::Auto ? options.Encoding
                                   : reader.notes().NotUtf8Line != 0   ? TEncoding::Windows1252
                                                                       : TEncoding::Auto;
            *outcome = TReadOutcome{separator, reader.notes(), used};
        }
        if (!read) {
            // A cancelled reading was stopped from outside the reader, so its problem is written
            // here, not asked of the reader.
            problem = progress != nullptr && progress->Cancelled
                          ? TProblem{0, "the import was cancelled"}
                          : reader.problem();
        }
        return read;
    };
    if (format == TTableFormat::Arff) {
        ArffReader reader(sink, options);
        const bool read = readWith(reader, bytes, progress, stopWhenNotUtf8);
        return finish(reader, read, 0);
    }
    CsvReader reader(sink, options);
    const bool read = readWith(reader, bytes, progress, stopWhenNotUtf8);
    return finish(reader, read, reader.separator());
}

} // namespace

bool ReadTable(const TTableBytes& bytes, TTableFormat format, const TReadOptions& options,
               TTableSink& sink, TProblem& problem, TReadOutcome* outcome, TProgress* progress) {
    return readOnce(bytes, format, options, sink, problem, outcome, progress, false);
}

bool ReadWholeTable(const TTableBytes& bytes, TTableFormat format, const TReadOptions& options,
                    const std::function<TPieceSink&()>& freshSink, TProblem& problem,
                    TReadOutcome& outcome, TProgress* progress, const TPieceOptions& pieces) {
    const bool again = options.Encoding == TEncoding::Auto && bytes.Rereadable();
    const auto readIn = [&](const TReadOptions& encoding, bool stopWhenNotUtf8) {
        // A new sink for each reading, so that rows of an abandoned first one do not mix with
        // those of the second.
        TPieceSink& sink = freshSink();
        if (format == TTableFormat::Csv) {
            return ReadCsvInPieces(bytes, encoding, sink, problem, outcome, progress, pieces,
                                   stopWhenNotUtf8);
        }
        return readOnce(bytes, format, encoding, sink, problem, &outcome, progress,
                        stopWhenNotUtf8);
    };
    const bool read = readIn(options, again);
    // With a fixed encoding, or bytes that can be read only once, the first reading stands; after
    // a cancel no second one may start.
    if (!again || (progress != nullptr && progress->Cancelled)) {
        return read;
    }
    // Kept aside, since the second reading overwrites the outcome and, told its encoding, is not
    // the one to find this line; it is put back below.
    const std::size_t notUtf8 = outcome.Notes.NotUtf8Line;
    if (notUtf8 == 0) {
        outcome.Encoding = TEncoding::Utf8;
        return read;
    }
    TReadOptions windows1252 = options;
    windows1252.Encoding = TEncoding::Windows1252;
    const bool readAgain = readIn(windows1252, false);
    outcome.Notes.NotUtf8Line = notUtf8;
    return readAgain;
}

} // namespace TableImport
