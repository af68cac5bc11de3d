#pragma once

// A CSV or ARFF table as rows for the core's judge (BayesU::TRowSource), read by the import's
// own readers: the same separators, quoting, byte-order mark, missing cells and line numbers
// as tessaro-import. And the value sets whose values are intervals, as the import writes them
// for a column of numbers, with a placer that puts a number in its interval.

#include "arff_reader.h"
#include "csv_reader.h"
#include "judge.h"
#include "opened_table.h"
#include "table_chunks.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace TableImport {

// The table is read once, a chunk at a time, its rows going straight into the batch being
// filled: memory holds a chunk and the batch, whatever the length of the table. Read as a
// stream, the encoding Auto takes the texts as UTF-8 up to the first that is not and as
// Windows-1252 from there on; the import reads a table that is not UTF-8 as Windows-1252
// throughout, which a caller that must read it alike asks for (TEncoding::Windows1252). The
// columns after the last named one (NamedColumns) are no part of the table: the head and the
// rows end before them, and a row with a value there is refused, as the import refuses it.
class TTableRows : public BayesU::TRowSource {
  public:
    // The rows of a table opened already; Table must outlive them.
    explicit TTableRows(const TOpenedTable& table, const TReadOptions& options = {});
    // Opens the table (TOpenedTable). Throws BayesU::IoError when it cannot be opened.
    explicit TTableRows(const TTableSource& source, const TReadOptions& options = {});
    ~TTableRows() override;

    bool ReadHead(BayesU::TTableHead& head, BayesU::TProblem& problem) override;
    // These throw BayesU::IoError when the table cannot be read.
    bool NextRow(std::size_t& line, std::vector<BayesU::TCell>& cells,
                 BayesU::TProblem& problem) override;
    bool NextRows(BayesU::TRowBatch& batch, std::size_t rows, BayesU::TProblem& problem) override;
    // A CSV table whose bytes can be read at any place: the rest of its rows in chunks. Once
    // its chunks are planned, they alone read on.
    BayesU::TChunkedTable* Chunked() override;
    // How far the rows handed over reach into the table's bytes.
    std::uint64_t Reached() const;

    // The CSV separator, once the header is read; 0 for ARFF.
    char Separator() const;

    struct Reading;

  private:
    std::unique_ptr<TOpenedTable> own_; // when opened here
    std::unique_ptr<Reading> reading_;
};

// Per value set: when its values are intervals ("< 5.8", "5.8 to < 6.4", "6.4 or more"), one
// that places a number in the interval that holds it; otherwise none. DecimalCommas: a number
// may be written with a decimal comma too ("5,5"), as in a table whose separator is no comma.
std::vector<BayesU::TValuePlacer> IntervalPlacers(const BayesU::TDefinitions& definitions,
                                                  bool decimalCommas = false);

} // namespace TableImport
