#pragma once

#include "compact_collection.h"
#include "line_memo.h"
#include "text_table.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace BayesU {

// Stores what the reader's grammar recognises into a TCompactCollection: interns the texts,
// keeps value sets and values unique by the same-text rule, and writes each case as a row of
// codes (with its assignments besides when the case is of an unusual shape).
class TCaseWriter {
  public:
    explicit TCaseWriter(TCompactCollection& collection);

    // Runs once, when the first case header makes the definitions final.
    void OnCasesStarted(std::function<void()> listener) { casesStarted_ = std::move(listener); }

    void Result(std::string_view text);
    void Definition(std::string_view name, std::string_view value);
    // Start a new case, or add an assignment to the open one; Meaning says what the line
    // stood for, for the line memo.
    void CaseHeader(std::string_view result, TLineMeaning& meaning);
    void Assignment(std::string_view name, std::string_view value, TLineMeaning& meaning);
    // A line that means what an earlier line of the same bytes meant.
    // Inlined into the line reader's loop, as the grammar's Known is.
    [[gnu::always_inline]] void Known(const TLineMeaning& meaning) {
        if (meaning.Kind == TLineMeaning::TKind::CaseHeader) {
            startCase(meaning.Code);
        } else {
            assign(meaning);
        }
    }
    // Stores the open case, if any: at the next header, at a failure and at the end.
    void EndCase() {
        if (!open_) {
            return;
        }
        open_ = false;
        if (usual_ && nextSet_ + 1 == row_.size()) {
            collection_.Rows->Append(row_.data());
        } else {
            storeOther();
        }
    }
    // Makes the definitions final without a case (the end of a piece read in parallel).
    void StartCases();

  private:
    std::uint32_t classOf(std::uint32_t text) const { return collection_.Texts.ClassOf(text); }
    std::uint32_t intern(std::string_view text) { return collection_.Texts.Intern(text); }
    std::uint32_t resultCode(std::uint32_t text);
    std::uint32_t valueCode(std::uint32_t set, std::uint32_t text);
    // The open case's row is cleared only where it was not written: a usual case writes every
    // place (docs/performance.md, "compact cases").
    [[gnu::always_inline]] void startCase(std::uint32_t resultCode) {
        EndCase();
        if (row_.size() != collection_.Sets.size() + 1) {
            row_.assign(collection_.Sets.size() + 1, TCodeRows::Missing);
        }
        open_ = true;
        usual_ = true;
        nextSet_ = 0;
        row_[0] = resultCode;
    }
    [[gnu::always_inline]] void assign(const TLineMeaning& meaning) {
        // A usual case names the value sets in order, each as first written: its row says all.
        if (usual_ && meaning.Set == nextSet_ && meaning.Name == collection_.Sets[nextSet_].Name) {
            row_[++nextSet_] = meaning.Code;
            return;
        }
        assignOther(meaning);
    }
    void assignOther(const TLineMeaning& meaning);
    // Stores a case that is not usual, or names fewer value sets.
    void storeOther();

    TCompactCollection& collection_;
    std::function<void()> casesStarted_;
    // Leaves the fast form of a usual case: its assignments so far, as written, go to Assigns.
    void becomeGeneral();
    // Keeps an assignment as written, the first of its name class in the open case.
    void keep(std::uint32_t cls, std::uint32_t name, std::uint32_t value);

    // The open case: its row of codes; while it is usual, the value sets it named (0 to
    // NextSet - 1); once it is not, its assignments as written, and per name class the stamp
    // of the case it was last seen in and its place there.
    bool open_ = false;
    bool usual_ = true;
    std::uint32_t nextSet_ = 0;
    std::vector<std::uint32_t> row_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> assigns_;
    std::uint32_t stamp_ = 0;
    std::vector<std::uint32_t> classStamp_;
    std::vector<std::uint32_t> classPlace_;
};

} // namespace BayesU
