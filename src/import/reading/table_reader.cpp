/*
 * Turns readers that push rows into a sink into a source a caller can pull from, one row at a
 * time. The sink is a queue: one chunk of bytes is fed to the CSV or ARFF reader, the rows it
 * yields are handed out, and the next chunk is read only when the queue is empty. Asking for the
 * header or a row drives this loop. A refusal is only noted when it happens and reported once the
 * queue has run dry, so the rows read before it still come out.
 */
#include "table_reader.h"

#include "opened_table.h"

#include "arff_reader.h"
#include "csv_reader.h"

#include <variant>

namespace TableImport {

namespace {

// Small, so that the rows of one chunk held at a time stay few.
constexpr std::size_t kChunk = std::size_t{64} << 10;

// The rows of the chunks read so far that have not been handed out yet, their texts side by
// side.
class RowQueue : public TTableSink {
  public:
    TTableHeader Header_;
    bool HaveHeader = false;

    bool Header(const TTableHeader& header, TProblem&) override {
        Header_ = header;
        HaveHeader = true;
        return true;
    }

    bool Row(std::size_t line, std::span<const TField> fields, TProblem&) override {
        // Places are kept as offsets, not views, since texts_ may move as it grows. Rows "a,bc"
        // and "d,e" give the text "abcde", cells at 0, 1, 3 and 4, and entries whose First is 0
        // and 2.
        entries_.push_back(Entry{line, cells_.size(), fields.size()});
        for (const TField& field : fields) {
            cells_.push_back(Cell{texts_.size(), field.Text.size(), field.Missing});
            texts_.append(field.Text);
        }
        return true;
    }

    bool Empty() const noexcept { return next_ == entries_.size(); }

    // Needs a row to be there: check Empty first. The fields point into texts_, so they hold only
    // until Clear.
    void Pop(TTableRow& row) {
        const Entry& entry = entries_[next_++];
        row.Line = entry.Line;
        row.Fields.resize(entry.Cells);
        for (std::size_t i = 0; i < entry.Cells; ++i) {
            const Cell& cell = cells_[entry.First + i];
            // The view comes before substr: substr on the string itself would make a temporary,
            // and the field would point into freed memory.
            row.Fields[i] =
                TField{std::string_view(texts_).substr(cell.Offset, cell.Size), cell.Missing};
        }
    }

    // Forgets the rows handed out, before the next chunk is read.
    void Clear() {
        entries_.clear();
        cells_.clear();
        texts_.clear();
        next_ = 0;
    }

  private:
    struct Entry {
        std::size_t Line = 0;
        std::size_t First = 0;
        std::size_t Cells = 0;
    };
    struct Cell {
        std::size_t Offset = 0;
        std::size_t Size = 0;
        bool Missing = false;
    };
    std::vector<Entry> entries_;
    std::vector<Cell> cells_;
    std::string texts_;
    std::size_t next_ = 0;
};

} // namespace

struct TableReader::Parts {
    explicit Parts(TTableFormat format, const TReadOptions& options)
        : reader(format == TTableFormat::Arff
                     ? std::variant<CsvReader, ArffReader>(std::in_place_type<ArffReader>, queue,
                                                           options)
                     : std::variant<CsvReader, ArffReader>(std::in_place_type<CsvReader>, queue,
                                                           options)) {}

    // Must stay declared before the reader, which is built from it.
    RowQueue queue;
    std::variant<CsvReader, ArffReader> reader;
    std::uint64_t read = 0;
    bool ended = false;
    bool failed = false;
};

TableReader::TableReader(const TTableSource& source, const TReadOptions& options)
    : bytes_(source, false),
      format_(KindOfTable(bytes_.Name(), bytes_.Head(kHeadBytes)) == TTableKind::Arff
                  ? TTableFormat::Arff
                  : TTableFormat::Csv),
      parts_(std::make_unique<Parts>(format_, options)) {}

TableReader::~TableReader() = default;

const TTableHeader& TableReader::Header() const noexcept {
    return parts_->queue.Header_;
}

char TableReader::Separator() const noexcept {
    if (const auto* csv = std::get_if<CsvReader>(&parts_->reader)) {
        return csv->separator();
    }
    return 0;
}

const TReadNotes& TableReader::Notes() const noexcept {
    // The return type is spelled out, since a deduced one would copy the notes and leave the
    // caller a dangling reference.
    return std::visit([](const auto& reader) -> const TReadNotes& { return reader.notes(); },
                      parts_->reader);
}

// Reads the next chunk into the queue; false once nothing more will come.
bool TableReader::fill() {
    Parts& parts = *parts_;
    if (parts.ended) {
        return false;
    }
    parts.queue.Clear();
    bool got = false;
    bool goOn = true;
    bytes_.Read(parts.read, parts.read + kChunk, kChunk, [&](std::string_view chunk) {
        got = true;
        parts.read += chunk.size();
        goOn = std::visit([chunk](auto& reader) { return reader.feed(chunk); }, parts.reader);
        return goOn;
    });
    if (!goOn) {
        parts.ended = true;
        parts.failed = true;
    } else if (!got) {
        parts.ended = true;
        parts.failed = !std::visit([](auto& reader) { return reader.finish(); }, parts.reader);
    }
    // True even when this call ended the reading, since it may have queued rows first; the next
    // call returns false.
    return true;
}

bool TableReader::ReadHeader(TProblem& problem) {
    problem = TProblem{};
    while (!parts_->queue.HaveHeader && fill()) {
    }
    // Looked at before any failure: a refusal further on in the same chunk is left for NextRow to
    // report.
    if (parts_->queue.HaveHeader) {
        return true;
    }
    problem = std::visit([](const auto& reader) { return reader.problem(); }, parts_->reader);
    return false;
}

bool TableReader::NextRow(TTableRow& row, TProblem& problem) {
    problem = TProblem{};
    // A loop, since a chunk may complete no row, as when one record is longer than 64 KiB.
    while (parts_->queue.Empty()) {
        if (!fill()) {
            if (parts_->failed) {
                problem =
                    std::visit([](const auto& reader) { return reader.problem(); }, parts_->reader);
            }
            return false;
        }
    }
    parts_->queue.Pop(row);
    return true;
}

} // namespace TableImport
