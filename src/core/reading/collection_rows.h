#pragma once

#include "collection_pieces.h"
#include "table_rows.h"

#include <memory>

namespace BayesU {

// The cases of a collection file as the rows of a table, read as a stream: a column per value
// set that the file defines (named as first written), then the column "result" with each
// case's result, which is its actual result. A value set that a case does not name is a
// missing cell. The file is read by the grammar of collection files, a chunk at a time, and
// each case is handed out once it is complete, so memory does not grow with the cases. Its
// own declarations play no further part: a case's values are matched against the collection
// it is judged with; but a case that names a value set the file does not define is refused,
// since it would have no column.
class TCollectionRows : public TRowSource {
  public:
    // Source must outlive the rows.
    explicit TCollectionRows(const TByteSource& source);
    ~TCollectionRows() override;
    TCollectionRows(const TCollectionRows&) = delete;
    TCollectionRows& operator=(const TCollectionRows&) = delete;

    bool ReadHead(TTableHead& head, TProblem& problem) override;
    bool NextRow(std::size_t& line, std::vector<TCell>& cells, TProblem& problem) override;

    struct Reading;

  private:
    std::unique_ptr<Reading> reading_;
};

} // namespace BayesU
