/*
 * Opens a table, settles which column holds the actual results and gives the judge its rows and
 * options. ReadHead builds the row source for the table's kind, reads the head through it into
 * head_ and wraps the source so that the judge can ask for the head again. Rows and JudgeOptions
 * depend on that state, so ReadHead comes first.
 */
#include "table_to_judge.h"

#include "column_roles.h"
#include "message_text.h"
#include "table_row_source.h"

#include <string>

namespace TableImport {

namespace {

// The rows after a head that is already read: ReadHead hands it again.
class RowsAfterHead : public BayesU::TRowSource {
  public:
    // Keeps references only. The head is TTableToJudge's own head_, so an ActualColumn set after
    // this object is built still reaches the judge.
    RowsAfterHead(BayesU::TRowSource& rows, const BayesU::TTableHead& head)
        : rows_(rows), head_(head) {}
    bool ReadHead(BayesU::TTableHead& head, BayesU::TProblem& problem) override {
        head = head_;
        problem = {};
        return true;
    }
    bool NextRow(std::size_t& line, std::vector<BayesU::TCell>& cells,
                 BayesU::TProblem& problem) override {
        return rows_.NextRow(line, cells, problem);
    }
    bool NextRows(BayesU::TRowBatch& batch, std::size_t rows, BayesU::TProblem& problem) override {
        return rows_.NextRows(batch, rows, problem);
    }
    // Passed on so that a table that can be read in chunks stays so behind this wrapper.
    BayesU::TChunkedTable* Chunked() override { return rows_.Chunked(); }

  private:
    BayesU::TRowSource& rows_;
    const BayesU::TTableHead& head_;
};

// Compares without regard to case or outer blanks: a column " Colour " matches a value set named
// "colour".
bool namesValueSet(const BayesU::TDefinitions& definitions, const std::string& column) {
    const std::string name = BayesU::LowerCase(BayesU::Trim(column));
    for (const BayesU::TValueSet& valueSet : definitions.ValueSets) {
        if (valueSet.Name.lowered() == name) {
            return true;
        }
    }
    return false;
}

} // namespace

// Exactly one of Rows and TableRows is set, by the table's kind. After refers to that one and is
// declared last, so it is destroyed first.
struct TTableToJudge::Reading {
    explicit Reading(const TTableToJudge& table) {
        if (table.Kind() == TTableKind::Collection) {
            Rows = std::make_unique<BayesU::TCollectionRows>(table.table_.Bytes());
        } else {
            TableRows = std::make_unique<TTableRows>(table.table_, table.options_.Read);
        }
    }
    BayesU::TRowSource& Source() {
        if (TableRows) {
            return *TableRows;
        }
        return *Rows;
    }

    std::unique_ptr<BayesU::TCollectionRows> Rows;
    std::unique_ptr<TTableRows> TableRows;
    std::unique_ptr<RowsAfterHead> After;
};

TTableToJudge::TTableToJudge(const TTableSource& source, TJudgedTableOptions options)
    : options_(std::move(options)), table_(source, false) {}

TTableToJudge::~TTableToJudge() = default;

bool TTableToJudge::ReadHead(const BayesU::TDefinitions& definitions, BayesU::TProblem& problem,
                             TFault& fault) {
    // Set ahead, so that the early returns below report a refusal without naming it again.
    fault = TFault::Refused;
    problem = {};
    if (table_.Kind() == TTableKind::NotText) {
        problem = table_.NotText();
        return false;
    }
    reading_ = std::make_unique<Reading>(*this);
    if (!reading_->Source().ReadHead(head_, problem)) {
        return false;
    }
    reading_->After = std::make_unique<RowsAfterHead>(reading_->Source(), head_);
    fault = TFault::None;
    if (!reading_->TableRows) {
        return true; // a collection file's rows name their actual results themselves
    }
    // Kept even when options_.Actual names another column, since RuleColumn() reports it either
    // way.
    ruleColumn_ = ResultColumn(head_);
    if (!options_.Actual.empty()) {
        const std::vector<std::size_t> named = ColumnsNamed(head_.Columns, options_.Actual);
        if (named.size() != 1 || named.front() >= head_.Columns.size()) {
            // No match gives NoActualColumn, two matches give ActualTwice; the problem points to
            // the head's line.
            fault = named.empty() ? TFault::NoActualColumn : TFault::ActualTwice;
            problem = {head_.Line,
                       (named.empty() ? "no column " : "more than one column is named ") +
                           BayesU::QuotedText(options_.Actual)};
            return false;
        }
        head_.ActualColumn = named.front();
        return true;
    }
    // When the rule's column is also a value set, ActualColumn stays as the source's head gave it.
    if (options_.ActualByRule && ruleColumn_ != kNoColumn &&
        !namesValueSet(definitions, head_.Columns[ruleColumn_].Name)) {
        head_.ActualColumn = ruleColumn_;
    }
    return true;
}

char TTableToJudge::Separator() const noexcept {
    return reading_ && reading_->TableRows && table_.Kind() == TTableKind::Csv
               ? reading_->TableRows->Separator()
               : char{0};
}

std::uint64_t TTableToJudge::Reached() const noexcept {
    return reading_ && reading_->TableRows ? reading_->TableRows->Reached()
                                           : table_.Bytes().Reached();
}

// Requires a ReadHead that got as far as reading the source's head; until then there is no After
// to dereference.
BayesU::TRowSource& TTableToJudge::Rows() noexcept {
    return *reading_->After;
}

BayesU::TJudgeOptions
TTableToJudge::JudgeOptions(const BayesU::TLoadedCollection& collection) const {
    BayesU::TJudgeOptions options;
    // A CSV table whose separator is no comma may write numbers with a decimal comma.
    const bool decimalCommas = Separator() != 0 && Separator() != ',';
    options.Placers = IntervalPlacers(collection.Definitions, decimalCommas);
    options.MissingValue = collection.MissingCells;
    return options;
}

} // namespace TableImport
