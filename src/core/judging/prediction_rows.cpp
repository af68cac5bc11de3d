/*
 * Packs judged rows into fixed-size records plus shared side lists, and unpacks them on request.
 * The constructor takes the layout from the judge: texts per row, rated value sets and bytes per
 * code. Add then appends one row to every store in step, so row k's codes and texts are found by
 * multiplying k, with no offsets kept. What only some rows have (ties, reasons, far lines) sits
 * apart, reached through the record's More field or by row number. The readers reverse Add's
 * encoding, so the two sides must change together.
 */
#include "prediction_rows.h"

#include <bit>
#include <cstring>

namespace BayesU {

namespace {

// valueAt also relies on this: it copies the low bytes back into a zeroed 32-bit integer.
static_assert(std::endian::native == std::endian::little, "codes are kept by their low bytes");

enum Flag : std::uint8_t {
    // Two bits hold kinds 0 to 3; a larger one would run into kRight.
    kActualBits = 0x03, // the TActualKind
    kRight = 0x04,
    kExact = 0x08,
};

} // namespace

// The width is fixed here for all rows, from the largest value set: 253 values have indexes 0 to
// 252 and fit one byte, while 254 already take two.
TPredictionRows::TPredictionRows(const TJudge& judge)
    : setCount_(judge.Layout().ColumnOfSet.size()), carried_(judge.Layout().Carried.size()),
      hasActual_(judge.Layout().ActualColumn != TTableLayout::kNoColumn) {
    textsPerRow_ = carried_ + (hasActual_ ? 1 : 0);
    rated_.assign(setCount_, false);
    std::size_t mostValues = 0;
    const TValueSets& sets = judge.Collection().Definitions.ValueSets;
    for (std::size_t s = 0; s < setCount_; ++s) {
        // A value set past the end of the judge's choices counts as unrated.
        rated_[s] = s < judge.Chosens().size() && judge.Chosens()[s].Rating > 0;
        mostValues = std::max(mostValues, s < sets.size() ? sets[s].Values.size() : 0);
    }
    // The two highest codes of a width stand for a value set left out and a cell no value.
    width_ = mostValues < 0xFEu ? 1 : mostValues < 0xFFFEu ? 2 : 4;
    values_ = TBlockVector<unsigned char>(setCount_ * width_);
}

// With one byte, value 7 stays 7, a cell that is no value becomes 254 and a value set left out
// 255. Four bytes are handled apart because shifting a 32-bit one by 32 is undefined.
std::uint32_t TPredictionRows::code(std::uint32_t value, bool unknown) const {
    const std::uint32_t leftOut = width_ == 4 ? 0xFFFFFFFFu : (1u << (8 * width_)) - 1;
    return unknown ? leftOut - 1 : value == kLeftOut ? leftOut : value;
}

void TPredictionRows::Add(std::size_t line, std::span<const std::string_view> carried,
                          std::string_view actualText, const TJudgement& judgement) {
    // Taken before the append, so k is the new row's own index.
    const std::size_t k = kept_.size();
    Kept& kept = *kept_.Append();
    // A row starts at least a line below the one before it, and the head takes the first.
    if (line >= k + 2 && line - (k + 2) < kFarLine) {
        kept.ExtraLines = static_cast<std::uint32_t>(line - (k + 2));
    } else {
        kept.ExtraLines = kFarLine;
        farLines_[k] = line;
    }
    kept.Verdict = static_cast<std::uint8_t>(judgement.Verdict);
    kept.Flags =
        static_cast<std::uint8_t>(static_cast<std::uint8_t>(judgement.Actual) |
                                  (judgement.Right ? kRight : 0) | (judgement.Exact ? kExact : 0));
    kept.ShareTenths = static_cast<std::uint16_t>(judgement.ShareTenths);
    kept.ActualResult = judgement.ActualResult;
    if (!judgement.Top.empty()) {
        kept.Top = judgement.Top.front();
    }
    if (judgement.Verdict == TVerdict::Tie) {
        // More is the tie's index, and its end in tied_ is pushed after its results: ties of 2 and
        // 3 results give ends 2 and 5.
        kept.More = static_cast<std::uint32_t>(tieEnds_.size());
        tied_.insert(tied_.end(), judgement.Top.begin(), judgement.Top.end());
        tieEnds_.push_back(tied_.size());
    } else if (judgement.Verdict == TVerdict::NotJudged) {
        kept.More = static_cast<std::uint32_t>(reasons_.Size());
        reasons_.Add(judgement.Reason);
    }

    // A rated value set that the row leaves out is in LeftOut; one whose cell is no value of it
    // is not, though its value is left out too.
    std::vector<bool>& leftOut = leftOut_;
    leftOut.assign(setCount_, false);
    for (const std::uint32_t s : judgement.LeftOut) {
        leftOut[s] = true;
    }
    unsigned char* to = setCount_ > 0 ? values_.Append() : nullptr;
    for (std::size_t s = 0; s < setCount_; ++s) {
        const std::uint32_t value = s < judgement.Values.size() ? judgement.Values[s] : kLeftOut;
        // Only rated value sets get the "no value" code; an unrated one without a value is stored
        // as left out.
        const std::uint32_t c = code(value, value == kLeftOut && rated_[s] && !leftOut[s]);
        // The code's low bytes.
        std::memcpy(to + s * width_, &c, width_);
    }

    for (std::size_t c = 0; c < carried_; ++c) {
        // Missing carried cells are stored as empty texts, since each row must add exactly
        // textsPerRow_ entries for later rows to be found.
        texts_.Add(c < carried.size() ? carried[c] : std::string_view());
    }
    if (hasActual_) {
        texts_.Add(actualText);
    }
}

std::size_t TPredictionRows::Line(std::size_t k) const {
    const std::uint32_t extra = kept_[k].ExtraLines;
    return extra == kFarLine ? farLines_.at(k) : k + 2 + extra;
}

std::uint32_t TPredictionRows::valueAt(std::size_t k, std::size_t set, bool& unknown) const {
    std::uint32_t c = 0;
    std::memcpy(&c, &values_[k * setCount_ * width_ + set * width_], width_);
    const std::uint32_t leftOut = code(kLeftOut, false);
    unknown = c == leftOut - 1;
    // Both special codes come back as kLeftOut; only the unknown flag tells them apart.
    return c >= leftOut - 1 ? kLeftOut : c;
}

// Every list is cleared, resized or assigned, so nothing of a row read earlier into the same
// judgement remains.
void TPredictionRows::JudgementOf(std::size_t k, TJudgement& judgement) const {
    const Kept& kept = kept_[k];
    judgement.Verdict = static_cast<TVerdict>(kept.Verdict);
    judgement.Actual = static_cast<TActualKind>(kept.Flags & kActualBits);
    judgement.Right = (kept.Flags & kRight) != 0;
    judgement.Exact = (kept.Flags & kExact) != 0;
    judgement.ShareTenths = kept.ShareTenths;
    judgement.ActualResult = kept.ActualResult;
    judgement.Top.clear();
    if (judgement.Verdict == TVerdict::Tie) {
        // A tie starts where the one before it ended: with ends 2 and 5, tie 1 is entries 2 to 4.
        const std::size_t begin = kept.More == 0 ? 0 : tieEnds_[kept.More - 1];
        judgement.Top.assign(tied_.begin() + static_cast<std::ptrdiff_t>(begin),
                             tied_.begin() + static_cast<std::ptrdiff_t>(tieEnds_[kept.More]));
    } else if (kept.Top != kNoResult) {
        judgement.Top.push_back(kept.Top);
    }
    judgement.Reason.clear();
    if (judgement.Verdict == TVerdict::NotJudged) {
        judgement.Reason = reasons_[kept.More];
    }
    judgement.Values.resize(setCount_);
    judgement.LeftOut.clear();
    for (std::size_t s = 0; s < setCount_; ++s) {
        bool unknown = false;
        judgement.Values[s] = valueAt(k, s, unknown);
        // LeftOut is rebuilt from the codes, in ascending value-set order whatever order Add was
        // given.
        if (judgement.Values[s] == kLeftOut && rated_[s] && !unknown) {
            judgement.LeftOut.push_back(static_cast<std::uint32_t>(s));
        }
    }
}

TJudgement TPredictionRows::JudgementOf(std::size_t k) const {
    TJudgement judgement;
    JudgementOf(k, judgement);
    return judgement;
}

TPredictionRow TPredictionRows::operator[](std::size_t k) const {
    TPredictionRow row;
    row.Row = k + 1;
    row.Line = Line(k);
    for (std::size_t c = 0; c < carried_; ++c) {
        row.Carried.emplace_back(Carried(k, c));
    }
    row.ActualText = ActualText(k);
    JudgementOf(k, row.Judgement);
    return row;
}

void TPredictionRows::ShrinkToFit() {
    texts_.ShrinkToFit();
    tied_.shrink_to_fit();
    tieEnds_.shrink_to_fit();
    reasons_.ShrinkToFit();
}

std::size_t TPredictionRows::Bytes() const {
    // An estimate: each far line counts as a flat 32 bytes.
    return kept_.Bytes() + values_.Bytes() + texts_.Bytes() +
           tied_.capacity() * sizeof(std::uint32_t) + tieEnds_.capacity() * sizeof(std::size_t) +
           reasons_.Bytes() + farLines_.size() * 32;
}

} // namespace BayesU
