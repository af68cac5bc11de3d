#include "table_row_source.h"

#include "binning.h"
#include "column_roles.h"

namespace TableImport {

namespace {

// Chunks small enough that a chunk's rows above the batch asked for stay few.
constexpr std::size_t kChunk = std::size_t{64} << 10;

// Takes the header, and puts every row into the batch being filled, without the columns after
// the last named one.
class BatchSink : public TTableSink {
  public:
    TTableHead Head;
    bool HaveHead = false;
    std::size_t Width = 0;
    BayesU::TRowBatch* Target = nullptr;

    bool Header(const TTableHead& header, TProblem&) override {
        Head = header;
        HaveHead = true;
        Width = NamedColumns(header);
        return true;
    }
    bool Row(std::size_t line, std::span<const TCell> fields, TProblem& problem) override {
        for (std::size_t c = Width; c < fields.size(); ++c) {
            if (!fields[c].Missing) {
                problem = TProblem{line, "a value in column " + std::to_string(c + 1) +
                                             ", which has no name in the header line"};
                return false;
            }
        }
        Target->Add(line, fields.first(Width));
        return true;
    }
};

} // namespace

struct TTableRows::Reading {
    Reading(const TOpenedTable& table, const TReadOptions& options)
        : Bytes(table.Bytes()),
          Reader(table.Format() == TTableFormat::Arff
                     ? std::variant<CsvReader, ArffReader>(std::in_place_type<ArffReader>, Sink,
                                                           options)
                     : std::variant<CsvReader, ArffReader>(std::in_place_type<CsvReader>, Sink,
                                                           options)) {}

    // Feeds the next chunk; false once the table has ended or is refused.
    bool feed() {
        if (Ended) {
            return false;
        }
        bool got = false;
        bool goOn = true;
        Bytes.Read(Read, Read + kChunk, kChunk, [&](std::string_view chunk) {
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
    BatchSink Sink;
    std::variant<CsvReader, ArffReader> Reader;
    std::uint64_t Read = 0;
    bool Ended = false;
    bool Failed = false;
    // Rows read along with the header, and those of NextRow.
    BayesU::TRowBatch Early;
    std::size_t EarlyTaken = 0;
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
    while (!r.Sink.HaveHead && r.feed()) {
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
