#pragma once

#include "case_tally.h"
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
    // It counts into a tally of its own when not counting for anyone: it is not moved.
    TCaseWriter(const TCaseWriter&) = delete;
    TCaseWriter& operator=(const TCaseWriter&) = delete;

    // Runs once, when the first case header makes the definitions final.
    void OnCasesStarted(std::function<void()> listener) { casesStarted_ = std::move(listener); }
    // Counts every case into Tally as it is stored (laid out when the definitions are final),
    // so that the rows need not be read again to count them; a tally that would be too large is
    // left as it is, not laid out. Called before any case is read.
    void CountInto(TCaseTally& tally);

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
            startCase(meaning.Code, meaning.Place);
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
            tally_->AddCase(resultPlace_);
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
    // Where a case counts with a code just handed out, as the tally lays the counts out.
    std::uint32_t resultPlace(std::uint32_t code) const;
    std::uint32_t valuePlace(std::uint32_t set, std::uint32_t code) const;
    void layOutTally();
    // The open case's row is cleared only where it was not written: a usual case writes every
    // place (docs/performance.md, "compact cases").
    [[gnu::always_inline]] void startCase(std::uint32_t resultCode, std::uint32_t resultPlace) {
        EndCase();
        if (row_.size() != collection_.Sets.size() + 1) {
            row_.assign(collection_.Sets.size() + 1, TCodeRows::Missing);
            places_.assign(row_.size(), missingPlace_);
        }
        open_ = true;
        usual_ = true;
        nextSet_ = 0;
        row_[0] = resultCode;
        resultPlace_ = resultPlace;
        caseValues_ = tally_->ValuesOf(resultPlace);
    }
    [[gnu::always_inline]] void assign(const TLineMeaning& meaning) {
        // A usual case names the value sets in order, each as first written: its row says all,
        // and its values are counted as they come. (Once the case is not usual, NextSet is no
        // value set's number.)
        if (meaning.UsualSet == nextSet_) {
            row_[++nextSet_] = meaning.Code;
            ++caseValues_[meaning.Place];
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
    // Counting as read: the tally (Idle when not counting, where every place is 0), where the
    // open case counts with its result, and once it is not usual, per place of its row where
    // it counts; a usual case's values count as they are assigned.
    TCaseTally idle_;
    TCaseTally* tally_ = &idle_;
    bool counting_ = false;
    std::uint32_t resultPlace_ = 0;
    std::uint32_t* caseValues_ = nullptr; // where the open case's values count (ValuesOf)
    std::vector<std::uint32_t> places_;
    std::uint32_t missingPlace_ = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> assigns_;
    std::uint32_t stamp_ = 0;
    std::vector<std::uint32_t> classStamp_;
    std::vector<std::uint32_t> classPlace_;
};

} // namespace BayesU
