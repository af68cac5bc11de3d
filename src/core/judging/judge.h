#pragma once

#include "case_results.h"
#include "cell_codes.h"
#include "choices.h"
#include "judge_screen.h"
#include "pipeline.h"
#include "product.h"
#include "score_options.h"
#include "table_rows.h"
#include "text_list.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace BayesU {

// A value set that a row leaves out, in TJudgement::Values; a result that is none of the
// declared ones.
inline constexpr std::uint32_t kLeftOut = 0xFFFFFFFFu;
inline constexpr std::uint32_t kNoResult = 0xFFFFFFFFu;

// Finds the value that holds a cell's text when no value is the same text, such as the
// interval that holds a number: its index among the set's values, or nothing. Called from
// several threads at once.
using TValuePlacer = std::function<std::optional<std::uint32_t>(std::string_view text)>;

struct TJudgeOptions {
    // Every result's product as text, as the Calculation page shows it (AppendProducts, when
    // the rows are written): only the memory a row takes depends on it.
    bool Products = false;
    // With Products, at most this many bytes of factors kept ready for the product texts (each
    // result's weight and divisor per value of every rated value set); a larger collection
    // makes each factor anew for every row.
    std::size_t ProductFactorBytes = std::size_t{16} << 20;
    // The class prior and the smoothing, as in every score.
    TScoreOptions Score;
    // Per value set, where a text that is no value of it may still belong; may be shorter than
    // the value sets or empty.
    std::vector<TValuePlacer> Placers;
    // The value a missing cell stands for (a collection's "// missing cells:" line): in a value
    // set that has a value of that text, a missing cell is that value; everywhere else, and in
    // the actual results, a missing cell is left out.
    std::optional<std::string> MissingValue;
};

// How a table's columns meet the value sets: each value set is the column of the same name,
// the actual results are the column the head says (TTableHead::ActualColumn), and every other
// column is carried through as it is.
struct TTableLayout {
    static constexpr std::size_t kNoColumn = TTableHead::kNoColumn;
    std::vector<std::string> Columns;
    std::size_t Line = 0;                 // the line of the head
    std::vector<std::size_t> SetOfColumn; // per column: its value set, or kNoColumn
    std::vector<std::size_t> ColumnOfSet; // per value set: its column, or kNoColumn
    std::size_t ActualColumn = kNoColumn;
    std::vector<std::size_t> Carried; // the columns that are neither, in order
};

enum class TVerdict {
    Top,       // one result has the largest product
    Tie,       // several results have exactly the same largest product
    None,      // every product is 0: no result fits
    NotJudged, // a cell is no value of its value set
};

enum class TActualKind {
    NoColumn,   // the table gives no actual results
    Missing,    // its cell is empty or "?"
    Declared,   // a declared result
    Undeclared, // a text that is no declared result
};

// What one row of a table comes to.
struct TJudgement {
    TVerdict Verdict = TVerdict::NotJudged;
    // Per value set, the index of the row's value, or kLeftOut (no column, or a missing cell
    // that stands for no value): the choices that show the row on the Values page.
    std::vector<std::uint32_t> Values;
    // The value sets with a rating above 0 that the row leaves out, in value-set order; each
    // counts as if rated 0.
    std::vector<std::uint32_t> LeftOut;
    // Top: the result; Tie: the tied results. As indexes of the declared results, the first of
    // each text.
    std::vector<std::uint32_t> Top;
    std::uint64_t ShareTenths = 0; // Top and Tie: the share of each, in tenths of a percent
    std::string Reason;            // NotJudged: every cell that is no value, and its column
    TActualKind Actual = TActualKind::NoColumn;
    std::uint32_t ActualResult = kNoResult; // Declared: the first declared result of its text
    bool Right = false;                     // Top, and the top is the actual result
    bool Exact = false; // decided by exact arithmetic (the floating point could not tell)
};

// Room of one judging thread: what each column's texts stood for, and the working lists.
struct TJudgeScratch {
    std::vector<TCellCodes> Cells; // per value set, then the actual column
    TScreenScratch Screen;
    std::vector<TFactor> Factors;
    std::vector<const long double*> ProductRows; // a row's kept factors, per counted value set
    TTextList Products;                          // a row's product texts, as it is written
};

// Judges the rows of a table with a loaded collection and ratings: per row every result's
// product for the row's values, the top result decided exactly, its share as the Shares page
// gives it.
class TJudge {
  public:
    enum class TFault {
        None,
        SetTwice, // two columns are the same value set
    };

    // The judge for a table with this head; nothing when the columns do not fit (Fault and
    // Problem say why).
    static std::optional<TJudge> Make(std::shared_ptr<const TLoadedCollection> collection,
                                      const TChosens& chosens, const TTableHead& head,
                                      TJudgeOptions options, TFault& fault, TProblem& problem);

    const TTableLayout& Layout() const noexcept { return layout_; }
    const TLoadedCollection& Collection() const noexcept { return *collection_; }
    const TChosens& Chosens() const noexcept { return chosens_; }
    const TJudgeOptions& Options() const noexcept { return options_; }
    // The declared results, each text once (its first declaration): the rows of an
    // evaluation's confusion table.
    const std::vector<std::uint32_t>& DistinctResults() const noexcept { return distinct_; }
    // The row of the confusion table of a declared result.
    std::uint32_t DistinctOf(std::uint32_t result) const noexcept { return distinctOf_[result]; }

    // About the bytes one judged row takes, its texts written out included: what sizes the
    // batches of a table by memory.
    std::size_t RowBytes() const noexcept;

    // Judges one row, one cell per column of the head. Any number of threads may judge at
    // once, each with a scratch of its own.
    void Judge(std::span<const TCell> cells, TJudgeScratch& scratch, TJudgement& judgement) const;
    // Every declared result's product for a judged row, as text, as the Calculation page forms
    // it and shows it; nothing for a row not judged. Made when the row is written, so that a
    // batch of rows holds none of them.
    void AppendProducts(const TJudgement& judgement, TJudgeScratch& scratch,
                        std::string_view decimalSeparator, TTextList& products) const;
    // The same as a list.
    std::vector<std::string> ProductTexts(const TJudgement& judgement,
                                          std::string_view decimalSeparator) const;
    // The same products as numbers, for ordering rows by them.
    std::vector<long double> ProductValues(const TJudgement& judgement) const;

  private:
    TJudge() = default;
    std::uint32_t valueCode(std::size_t set, std::string_view text) const;
    // The cells that the row's loop does not find in its codes, out of the loop: a text new to
    // the column (its code, remembered), a text that is no value (the reason, and kLeftOut), a
    // missing cell or none (the missing value, or kLeftOut and the value set left out).
    [[gnu::noinline]] std::uint32_t unseenCell(std::size_t set, std::string_view text,
                                               TCellCodes& codes, TJudgement& judgement) const;
    [[gnu::noinline]] std::uint32_t unknownCell(std::size_t set, std::string_view text,
                                                TJudgement& judgement) const;
    [[gnu::noinline]] std::uint32_t missingCell(std::size_t set, bool hasColumn,
                                                TJudgement& judgement) const;
    std::uint32_t actualCode(std::string_view text) const;
    void keepProductFactors(const TKnowledgeBase& knowledgeBase, const TJudgeOptions& options);
    template <class Take>
    void forEachProduct(const TJudgement& judgement, TJudgeScratch& scratch, Take&& take) const;

    std::shared_ptr<const TLoadedCollection> collection_;
    TChosens chosens_;
    TJudgeOptions options_;
    TTableLayout layout_;
    // Per value set, its values by their lower-cased text.
    std::vector<std::unordered_map<std::string, std::uint32_t>> valueOf_;
    std::unordered_map<std::string, std::uint32_t> resultOf_; // first declared of a text
    // Per value set, the value of a missing cell (kLeftOut: none).
    std::vector<std::uint32_t> missingValue_;
    std::vector<std::uint32_t> distinct_;
    std::vector<std::uint32_t> distinctOf_;
    // The results with cases, each text once: the candidates for the top.
    std::vector<std::uint32_t> candidates_;
    std::vector<std::size_t> rated_; // the value sets with a rating above 0
    TScoreModel model_;              // the options with the collection's counts they need
    TJudgeScreen screen_;
    // For the product texts, when kept (ProductFactorBytes): per result its prior's weight and
    // divisor (1 and 1 without the prior), then per rated value set and value, each result's.
    // A factor left out is 1 over 1.
    std::vector<long double> productFactors_;
    std::vector<std::size_t> productRows_; // per rated value set, where its first value's start
};

// The texts of a judged row: the prediction ("yes", the tied results "yes, no", or nothing),
// its share ("87.5 %", nothing without one), the status ("judged", "tie", "none",
// "not judged: ..."), the value sets left out ("humidity, wind") and whether the prediction
// is right ("right", "wrong", or nothing when it cannot be told).
std::string PredictionText(const TJudge& judge, const TJudgement& judgement);
std::string PredictionShareText(const TJudgement& judgement, std::string_view decimalSeparator);
std::string StatusText(const TJudgement& judgement);
std::string LeftOutText(const TJudge& judge, const TJudgement& judgement);
std::string RightText(const TJudgement& judgement);

} // namespace BayesU
