#pragma once

// Where a table's reader puts the rows to judge: into the batch being filled, without the
// columns after the last named one, a row with a value there refused as the import refuses it.

#include "column_roles.h"
#include "table.h"

#include <string>

namespace TableImport {

// Takes the header, and puts every row into Target.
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

} // namespace TableImport
