#pragma once

#include "BayesU.h"

namespace MainF {

// A table's rows with its last column taken for the actual results, as the import takes the
// results from it, unless that column is one of the value sets (then the table gives none). A
// collection file's rows name their actual results themselves and pass through as they are.
class TableActualColumn : public BayesU::TRowSource {
  public:
    TableActualColumn(BayesU::TRowSource& rows, const BayesU::TDefinitions& definitions,
                      bool lastColumnIsActual);

    bool ReadHead(BayesU::TTableHead& head, BayesU::TProblem& problem) override;
    bool NextRow(std::size_t& line, std::vector<BayesU::TCell>& cells,
                 BayesU::TProblem& problem) override;
    bool NextRows(BayesU::TRowBatch& batch, std::size_t rows, BayesU::TProblem& problem) override;

  private:
    BayesU::TRowSource& rows_;
    const BayesU::TDefinitions& definitions_;
    bool lastColumnIsActual_;
};

} // namespace MainF
