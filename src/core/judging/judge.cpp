#include "judge.h"

#include "distinct_results.h"
#include "exact_product.h"
#include "message_text.h"
#include "product.h"
#include "score_table.h"
#include "text_rules.h"

namespace BayesU {

namespace {

// What a cell of a value-set column stood for besides a value.
constexpr std::uint32_t kUnknown = 0xFFFFFFFEu;
// What the actual column's cell stood for besides a declared result.
constexpr std::uint32_t kActualMissing = 0xFFFFFFFEu;

std::string Lowered(std::string_view text) {
    return LowerCase(Trim(text));
}

// The table's columns matched to the value sets by name; the actual column, which the head
// names, is none of them, and every other column is carried through. False, with the fault and
// the problem, when two columns are one value set.
bool LayOutColumns(const TDefinitions& definitions, const TTableHead& head, TTableLayout& layout,
                   TJudge::TFault& fault, TProblem& problem) {
    const std::size_t setCount = definitions.ValueSets.size();
    layout.Columns.clear();
    for (const TColumn& column : head.Columns) {
        layout.Columns.push_back(column.Name);
    }
    layout.Line = head.Line;
    layout.ActualColumn = head.ActualColumn;
    std::unordered_map<std::string, std::size_t> setOfName;
    for (std::size_t s = 0; s < setCount; ++s) {
        setOfName.emplace(std::string(definitions.ValueSets[s].Name.lowered()), s);
    }
    layout.SetOfColumn.assign(head.Columns.size(), TTableLayout::kNoColumn);
    layout.ColumnOfSet.assign(setCount, TTableLayout::kNoColumn);
    for (std::size_t c = 0; c < head.Columns.size(); ++c) {
        const auto found = c == layout.ActualColumn ? setOfName.end()
                                                    : setOfName.find(Lowered(head.Columns[c].Name));
        if (found == setOfName.end()) {
            if (c != layout.ActualColumn) {
                layout.Carried.push_back(c);
            }
            continue;
        }
        const std::size_t s = found->second;
        if (layout.ColumnOfSet[s] != TTableLayout::kNoColumn) {
            fault = TJudge::TFault::SetTwice;
            problem = {head.Line, "the columns " +
                                      QuotedText(layout.Columns[layout.ColumnOfSet[s]]) + " and " +
                                      QuotedText(layout.Columns[c]) + " are both the value set " +
                                      QuotedText(definitions.ValueSets[s].Name.view())};
            return false;
        }
        layout.ColumnOfSet[s] = c;
        layout.SetOfColumn[c] = s;
    }

    return true;
}

} // namespace

std::optional<TJudge> TJudge::Make(std::shared_ptr<const TLoadedCollection> collection,
                                   const TChosens& chosens, const TTableHead& head,
                                   TJudgeOptions options, TFault& fault, TProblem& problem) {
    fault = TFault::None;
    problem = {};
    TJudge judge;
    const TDefinitions& definitions = collection->Definitions;
    const TKnowledgeBase& knowledgeBase = collection->KnowledgeBase;
    const std::size_t setCount = definitions.ValueSets.size();
    judge.chosens_ = chosens;
    judge.chosens_.resize(setCount, TChosen{0, 0});

    if (!LayOutColumns(definitions, head, judge.layout_, fault, problem)) {
        return std::nullopt;
    }

    judge.valueOf_.resize(setCount);
    for (std::size_t s = 0; s < setCount; ++s) {
        const TStringArray& values = definitions.ValueSets[s].Values;
        for (std::size_t v = 0; v < values.size(); ++v) {
            judge.valueOf_[s].emplace(std::string(values[v].lowered()),
                                      static_cast<std::uint32_t>(v));
        }
    }
    const TResults& results = knowledgeBase.Results;
    const TDistinctResults distinct = BayesU::DistinctResults(
        results.size(), [&](std::size_t r) -> const String& { return results[r].Name; });
    judge.distinctOf_ = distinct.Of;
    judge.distinct_ = distinct.First;
    for (const std::uint32_t r : distinct.First) {
        judge.resultOf_.emplace(std::string(results[r].Name.lowered()), r);
        if (results[r].Count > 0) {
            judge.candidates_.push_back(r);
        }
    }

    judge.missingValue_.assign(setCount, kLeftOut);
    if (options.MissingValue) {
        const std::string missing = Lowered(*options.MissingValue);
        for (std::size_t s = 0; s < setCount; ++s) {
            const auto found = judge.valueOf_[s].find(missing);
            if (found != judge.valueOf_[s].end()) {
                judge.missingValue_[s] = found->second;
            }
        }
    }
    for (std::size_t s = 0; s < setCount && s < knowledgeBase.Entries.size(); ++s) {
        if (judge.chosens_[s].Rating > 0) {
            judge.rated_.push_back(s);
        }
    }
    judge.model_ = MakeScoreModel(knowledgeBase, options.Score);
    judge.screen_ =
        TJudgeScreen(knowledgeBase, judge.candidates_, judge.rated_, judge.chosens_, judge.model_);
    judge.keepProductFactors(knowledgeBase, options);
    judge.collection_ = std::move(collection);
    judge.options_ = std::move(options);
    return judge;
}

void TJudge::keepProductFactors(const TKnowledgeBase& knowledgeBase, const TJudgeOptions& options) {
    const std::size_t results = knowledgeBase.Results.size();
    std::size_t values = 1; // the prior's row
    for (const std::size_t s : rated_) {
        values += knowledgeBase.Entries[s].Values.size();
    }
    if (!options.Products || results == 0 ||
        values > options.ProductFactorBytes / (2 * sizeof(long double)) / results) {
        return;
    }
    const auto keep = [this](const std::optional<TFactor>& factor) {
        productFactors_.push_back(factor ? static_cast<long double>(factor->Weight) : 1.0L);
        productFactors_.push_back(factor ? static_cast<long double>(factor->Divisor) : 1.0L);
    };
    productFactors_.reserve(2 * values * results);
    for (const TResult& result : knowledgeBase.Results) {
        keep(model_.Options.Prior ? PriorFactor(result.Count, model_.AllCases) : std::nullopt);
    }
    for (const std::size_t s : rated_) {
        productRows_.push_back(productFactors_.size());
        for (const TValue& value : knowledgeBase.Entries[s].Values) {
            for (std::size_t r = 0; r < results; ++r) {
                keep(RatedFactor(chosens_[s].Rating, value.Results[r].Count,
                                 knowledgeBase.Results[r].Count, model_.ValueCounts[s],
                                 model_.Options));
            }
        }
    }
}

std::size_t TJudge::RowBytes() const noexcept {
    // The judgement and its lists, the row's cells and its line; with the products, each
    // result's text in the line: up to 22 bytes, its separator and a JSON string's quotes.
    const std::size_t base = sizeof(TJudgement) + 16 * layout_.Columns.size() + 256;
    return base + (options_.Products ? 28 * collection_->KnowledgeBase.Results.size() : 0);
}

// A cell that its reader calls missing never comes here: whether a cell is missing is the
// reader's to say (a quoted '?' of an ARFF table is a value, an unquoted one is not).
std::uint32_t TJudge::valueCode(std::size_t set, std::string_view text) const {
    const std::string_view trimmed = Trim(text);
    const auto found = valueOf_[set].find(LowerCase(trimmed));
    if (found != valueOf_[set].end()) {
        return found->second;
    }
    if (set < options_.Placers.size() && options_.Placers[set]) {
        if (const std::optional<std::uint32_t> placed = options_.Placers[set](trimmed)) {
            return *placed;
        }
    }
    return kUnknown;
}

std::uint32_t TJudge::actualCode(std::string_view text) const {
    const auto found = resultOf_.find(Lowered(text));
    return found != resultOf_.end() ? found->second : kNoResult;
}

std::uint32_t TJudge::unseenCell(std::size_t set, std::string_view text, TCellCodes& codes,
                                 TJudgement& judgement) const {
    const std::uint32_t code = valueCode(set, text);
    codes.Add(text, code);
    if (code != kUnknown) {
        return code;
    }
    return unknownCell(set, text, judgement);
}

std::uint32_t TJudge::unknownCell(std::size_t set, std::string_view text,
                                  TJudgement& judgement) const {
    judgement.Reason += judgement.Reason.empty() ? "" : "; ";
    judgement.Reason += QuotedText(Trim(text)) + " is no value of " +
                        QuotedText(layout_.Columns[layout_.ColumnOfSet[set]]);
    return kLeftOut;
}

std::uint32_t TJudge::missingCell(std::size_t set, bool hasColumn, TJudgement& judgement) const {
    if (hasColumn && missingValue_[set] != kLeftOut) {
        return missingValue_[set];
    }
    if (chosens_[set].Rating > 0) {
        judgement.LeftOut.push_back(static_cast<std::uint32_t>(set));
    }
    return kLeftOut;
}

void TJudge::Judge(std::span<const TCell> cells, TJudgeScratch& scratch,
                   TJudgement& judgement) const {
    const std::size_t setCount = layout_.ColumnOfSet.size();
    if (scratch.Cells.size() != setCount + 1) {
        scratch.Cells.assign(setCount + 1, TCellCodes());
    }
    // Every value is written below: no fill of the list first.
    if (judgement.Values.size() != setCount) {
        judgement.Values.resize(setCount);
    }
    judgement.LeftOut.clear();
    judgement.Top.clear();
    judgement.ShareTenths = 0;
    judgement.Reason.clear();
    judgement.Actual = TActualKind::NoColumn;
    judgement.ActualResult = kNoResult;
    judgement.Right = false;
    judgement.Exact = false;

    // Read through plain pointers: a store into the row's values could otherwise, for all the
    // compiler knows, move the layout and the scratch, which it would load again for every cell.
    // The rare cells (new to the column, no value, missing) are handled out of the loop, which
    // keeps its few values in registers.
    const std::size_t* const columnOfSet = layout_.ColumnOfSet.data();
    const TCell* const row = cells.data();
    const std::size_t width = cells.size();
    std::uint32_t* const values = judgement.Values.data();
    TCellCodes* const codes = scratch.Cells.data();
    TScreenScratch& screen = scratch.Screen;
    TJudgeScreen::TRowFactors factors = screen_.StartRow(setCount, screen);
    for (std::size_t s = 0; s < setCount; ++s) {
        const std::size_t column = columnOfSet[s]; // kNoColumn is past every row's width
        std::uint32_t code = kLeftOut;
        if (column < width && !row[column].Missing) {
            // Most cells: a text seen before in the column.
            const std::uint32_t* const seen = codes[s].Find(row[column].Text);
            code = seen == nullptr     ? unseenCell(s, row[column].Text, codes[s], judgement)
                   : *seen == kUnknown ? unknownCell(s, row[column].Text, judgement)
                                       : *seen;
        } else {
            code = missingCell(s, column < width, judgement);
        }
        values[s] = code;
        if (code != kLeftOut) {
            factors.Add(s, code);
        }
    }
    if (layout_.ActualColumn < width) {
        const TCell& cell = row[layout_.ActualColumn];
        // A missing actual cell is no result, whatever the collection's value for missing
        // cells: the import leaves out a row without its result.
        std::uint32_t code = kActualMissing;
        if (!cell.Missing) {
            if (const std::uint32_t* seen = codes[setCount].Find(cell.Text)) {
                code = *seen;
            } else {
                code = actualCode(cell.Text);
                codes[setCount].Add(cell.Text, code);
            }
        }
        judgement.Actual = code == kActualMissing ? TActualKind::Missing
                           : code == kNoResult    ? TActualKind::Undeclared
                                                  : TActualKind::Declared;
        judgement.ActualResult = code == kActualMissing ? kNoResult : code;
    }
    // Only a cell that is no value of its value set says why.
    if (!judgement.Reason.empty()) {
        judgement.Verdict = TVerdict::NotJudged;
        return;
    }
    screen_.Decide(judgement.Values, factors.Count(), screen, judgement);
    judgement.Right = judgement.Verdict == TVerdict::Top &&
                      judgement.Actual == TActualKind::Declared &&
                      judgement.Top.front() == judgement.ActualResult;
}

// Each declared result's product for a judged row as the Calculation page forms it
// (ProductFactors), in the results' order: the prior, then the rated value sets that the row
// does not leave out.
template <class Take>
void TJudge::forEachProduct(const TJudgement& judgement, TJudgeScratch& scratch,
                            Take&& take) const {
    if (judgement.Verdict == TVerdict::NotJudged) {
        return;
    }
    const TResults& results = collection_->KnowledgeBase.Results;
    if (!productFactors_.empty()) {
        // The factors kept: per result, a step per counted value set, with no factor made.
        const std::size_t resultCount = results.size();
        std::vector<const long double*>& rows = scratch.ProductRows;
        rows.clear();
        for (std::size_t f = 0; f < rated_.size(); ++f) {
            const std::uint32_t value = judgement.Values[rated_[f]];
            if (value != kLeftOut) {
                rows.push_back(productFactors_.data() + productRows_[f] +
                               2 * std::size_t{value} * resultCount);
            }
        }
        const long double* const prior = productFactors_.data();
        for (std::size_t r = 0; r < resultCount; ++r) {
            long double product = ProductStep(1.0L, prior[2 * r], prior[2 * r + 1]);
            for (const long double* factors : rows) {
                product = ProductStep(product, factors[2 * r], factors[2 * r + 1]);
            }
            take(product);
        }
        return;
    }
    TScreenScratch& row = scratch.Screen;
    row.Values = &judgement.Values;
    row.Counted = false;
    screen_.CountRow(row);
    // Filled by place: room for the prior and every counted factor, used as far as needed.
    std::vector<TFactor>& factors = scratch.Factors;
    factors.resize(row.Counts.size() + 1);
    for (std::size_t r = 0; r < results.size(); ++r) {
        const std::uint32_t cases = results[r].Count;
        std::size_t count = 0;
        if (model_.Options.Prior) {
            if (const auto prior = PriorFactor(cases, model_.AllCases)) {
                factors[count++] = *prior;
            }
        }
        for (std::size_t f = 0; f < row.Counts.size(); ++f) {
            if (const auto factor = RatedFactor(row.Ratings[f], row.Counts[f][r].Count, cases,
                                                row.ValueCounts[f], model_.Options)) {
                factors[count++] = *factor;
            }
        }
        take(Product(std::span<const TFactor>(factors.data(), count)));
    }
}

void TJudge::AppendProducts(const TJudgement& judgement, TJudgeScratch& scratch,
                            std::string_view decimalSeparator, TTextList& products) const {
    forEachProduct(judgement, scratch, [&](long double product) {
        AppendProductText(products.Open(), product, decimalSeparator);
        products.Close();
    });
}

std::vector<long double> TJudge::ProductValues(const TJudgement& judgement) const {
    TJudgeScratch scratch;
    std::vector<long double> products;
    forEachProduct(judgement, scratch, [&](long double product) { products.push_back(product); });
    return products;
}

std::vector<std::string> TJudge::ProductTexts(const TJudgement& judgement,
                                              std::string_view decimalSeparator) const {
    TJudgeScratch scratch;
    TTextList texts;
    AppendProducts(judgement, scratch, decimalSeparator, texts);
    std::vector<std::string> products;
    for (std::size_t r = 0; r < texts.Size(); ++r) {
        products.emplace_back(texts[r]);
    }
    return products;
}

std::string PredictionText(const TJudge& judge, const TJudgement& judgement) {
    std::string text;
    if (judgement.Verdict != TVerdict::Top && judgement.Verdict != TVerdict::Tie) {
        return text;
    }
    const TResults& results = judge.Collection().KnowledgeBase.Results;
    for (const std::uint32_t r : judgement.Top) {
        text += text.empty() ? "" : ", ";
        text += results[r].Name.view();
    }
    return text;
}

std::string PredictionShareText(const TJudgement& judgement, std::string_view decimalSeparator) {
    if (judgement.Verdict != TVerdict::Top && judgement.Verdict != TVerdict::Tie) {
        return {};
    }
    return PercentText(judgement.ShareTenths, decimalSeparator);
}

std::string StatusText(const TJudgement& judgement) {
    switch (judgement.Verdict) {
    case TVerdict::Top:
        return "judged";
    case TVerdict::Tie:
        return "tie";
    case TVerdict::None:
        return "none";
    case TVerdict::NotJudged:
        break;
    }
    return "not judged: " + judgement.Reason;
}

std::string LeftOutText(const TJudge& judge, const TJudgement& judgement) {
    std::string text;
    for (const std::uint32_t s : judgement.LeftOut) {
        text += text.empty() ? "" : ", ";
        text += judge.Collection().Definitions.ValueSets[s].Name.view();
    }
    return text;
}

std::string RightText(const TJudgement& judgement) {
    if (judgement.Verdict != TVerdict::Top || judgement.Actual != TActualKind::Declared) {
        return {};
    }
    return judgement.Right ? "right" : "wrong";
}

} // namespace BayesU
