#include "table_row_source.h"

#include "batch_sink.h"
#include "binning.h"
#include "csv_chunks.h"

#include <algorithm>

namespace TableImport {

namespace {

// Chunks small enough that a chunk's rows above the batch asked for stay few.
constexpr std::size_t kChunk = std::size_t{64} << 10;
// The head is read in smaller pieces, up to the one that ends it, so that the rows after it are
// left to chunks read side by side even in a small table; the pieces after it end where the
// chunks would have without them.
constexpr std::size_t kHeadPiece = 512;

} // namespace

struct TTableRows::Reading {
    Reading(const TOpenedTable& table, const TReadOptions& options)
        : Bytes(table.Bytes()), Options(options),
          Reader(table.Format() == TTableFormat::Arff
                     ? std::variant<CsvReader, ArffReader>(std::in_place_type<ArffReader>, Sink,
                                                           options)
                     : std::variant<CsvReader, ArffReader>(std::in_place_type<CsvReader>, Sink,
                                                           options)) {}

    // Feeds the next chunk, or at most Most bytes of it; false once the table has ended or is
    // refused.
    bool feed(std::size_t most = kChunk) {
        if (Ended) {
            return false;
        }
        bool got = false;
        bool goOn = true;
        const std::uint64_t to = std::min(Read + most, (Read / kChunk + 1) * kChunk);
        Bytes.Read(Read, to, kChunk, [&](std::string_view chunk) {
            got = true;
            Read += chunk.size();
            Sink.Target->Keep(chunk);
            goOn = std::visit([chunk](auto& reader) { return reader.feed(chunk); }, Reader);
            return goOn;
        });
        if (!goOn) {
            Ended = true;
            Failed = true;
        } else if (!got) {
            Ended = true;
            Failed = !std::visit([](auto& reader) { return reader.finish(); }, Reader);
        }
        return !Ended;
    }

    BayesU::TProblem Problem() const {
        return Failed ? std::visit([](const auto& reader) { return reader.problem(); }, Reader)
                      : BayesU::TProblem{};
    }

    const TTableBytes& Bytes;
    TReadOptions Options;
    BatchSink Sink;
    std::variant<CsvReader, ArffReader> Reader;
    std::uint64_t Read = 0;
    bool Ended = false;
    bool Failed = false;
    // Rows read along with the header, and those of NextRow.
    BayesU::TRowBatch Early;
    std::size_t EarlyTaken = 0;
    // The rest in chunks, once asked for.
    std::unique_ptr<TCsvChunks> Chunks;
};

TTableRows::TTableRows(const TOpenedTable& table, const TReadOptions& options)
    : reading_(std::make_unique<Reading>(table, options)) {}

TTableRows::TTableRows(const TTableSource& source, const TReadOptions& options)
    : own_(std::make_unique<TOpenedTable>(source, false)),
      reading_(std::make_unique<Reading>(*own_, options)) {}

TTableRows::~TTableRows() = default;

char TTableRows::Separator() const {
    const auto* csv = std::get_if<CsvReader>(&reading_->Reader);
    return csv != nullptr ? csv->separator() : 0;
}

bool TTableRows::ReadHead(BayesU::TTableHead& head, BayesU::TProblem& problem) {
    Reading& r = *reading_;
    r.Sink.Target = &r.Early;
    while (!r.Sink.HaveHead && r.feed(kHeadPiece)) {
    }
    if (!r.Sink.HaveHead) {
        problem = r.Problem();
        return false;
    }
    head = r.Sink.Head;
    head.Columns.resize(r.Sink.Width);
    problem = {};
    return true;
}

bool TTableRows::NextRows(BayesU::TRowBatch& batch, std::size_t rows, BayesU::TProblem& problem) {
    Reading& r = *reading_;
    for (; r.EarlyTaken < r.Early.Size(); ++r.EarlyTaken) {
        batch.Add(r.Early.Line(r.EarlyTaken), r.Early.Cells(r.EarlyTaken));
    }
    r.Sink.Target = &batch;
    while (batch.Size() < rows) {
        if (!r.feed()) {
            problem = r.Problem();
            return false;
        }
    }
    problem = {};
    return true;
}

BayesU::TChunkedTable* TTableRows::Chunked() {
    Reading& r = *reading_;
    auto* csv = std::get_if<CsvReader>(&r.Reader);
    if (csv == nullptr || !r.Bytes.Seekable() || !r.Sink.HaveHead || r.Ended) {
        return nullptr;
    }
    if (!r.Chunks) {
        r.Chunks = std::make_unique<TCsvChunks>(
            r.Bytes, r.Options,
            TCsvHeadReading{csv, &r.Sink, &r.Read, &r.Early, &r.EarlyTaken, &r.Ended});
    }
    return r.Chunks.get();
}

std::uint64_t TTableRows::Reached() const {
    const Reading& r = *reading_;
    return r.Chunks && r.Chunks->Planned() ? r.Chunks->Reached() : r.Bytes.Reached();
}

bool TTableRows::NextRow(std::size_t& line, std::vector<BayesU::TCell>& cells,
                         BayesU::TProblem& problem) {
    Reading& r = *reading_;
    problem = {};
    if (r.EarlyTaken >= r.Early.Size()) {
        r.Early.Clear();
        r.EarlyTaken = 0;
        r.Sink.Target = &r.Early;
        // The reading that ends the table may still bring rows: its last row without a line
        // end, the rows before a refusal. They come first; the end once they are taken.
        while (r.Early.Size() == 0) {
            if (!r.feed() && r.Early.Size() == 0) {
                problem = r.Problem();
                return false;
            }
        }
    }
    line = r.Early.Line(r.EarlyTaken);
    const std::span<const BayesU::TCell> row = r.Early.Cells(r.EarlyTaken++);
    cells.assign(row.begin(), row.end());
    return true;
}

std::vector<BayesU::TValuePlacer> IntervalPlacers(const BayesU::TDefinitions& definitions,
                                                  bool decimalCommas) {
    std::vector<BayesU::TValuePlacer> placers(definitions.ValueSets.size());
    std::vector<std::string> values;
    for (std::size_t s = 0; s < placers.size(); ++s) {
        values.clear();
        for (const BayesU::String& value : definitions.ValueSets[s].Values) {
            values.push_back(value.str());
        }
        std::optional<IntervalValues> intervals = IntervalValues::FromValues(values);
        if (!intervals) {
            continue;
        }
        placers[s] = [intervals = std::move(*intervals),
                      decimalCommas](std::string_view text) -> std::optional<std::uint32_t> {
            std::optional<double> number = ParseNumber(text);
            if (!number && decimalCommas) {
                number = ParseCommaNumber(text);
            }
            if (!number) {
                return std::nullopt;
            }
            return static_cast<std::uint32_t>(intervals.Place(*number));
        };
    }
    return placers;
}

} // namespace TableImport
