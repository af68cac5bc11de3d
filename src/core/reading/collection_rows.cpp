#include "collection_rows.h"

#include "case_writer.h"
#include "collection_grammar.h"
#include "line_reader.h"
#include "message_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>

namespace BayesU {

namespace {

constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

} // namespace

// The lines of the file go through the grammar into a compact collection whose rows are
// taken out as soon as the cases are complete; a line seen before is taken from the line memo.
struct TCollectionRows::Reading {
    explicit Reading(const TByteSource& source)
        : Source(source), Writer(Compact), Grammar(Writer, &Problem), Lines(*this) {}

    bool operator()(std::string_view line) {
        const std::size_t stored = Compact.Rows->Count();
        const std::size_t caseLine = Grammar.Position().CaseLine;
        const TLineMeaning* meaning = nullptr;
        TLineMeaning read;
        if (Grammar.InCases()) {
            meaning = Memo.Find(line);
            if (meaning != nullptr && !Grammar.Known(*meaning)) {
                meaning = nullptr;
            }
        }
        if (meaning == nullptr) {
            if (!Grammar.Line(line, read)) {
                // The grammar stores the case that the failing line was in: it is not complete.
                Complete = stored;
                return false;
            }
            if (read.Kind != TLineMeaning::TKind::Other && Grammar.InCases()) {
                Memo.Add(line, read);
            }
            meaning = &read;
        }
        if (meaning->Kind == TLineMeaning::TKind::Assignment &&
            meaning->Set == TCompactCollection::None) {
            Problem = {Grammar.Position().Lines, "the case names " +
                                                     QuotedText(Compact.Texts.Text(meaning->Name)) +
                                                     ", which is not a value set of the file"};
            Refused = true;
            return false;
        }
        if (Compact.Rows->Count() > stored) {
            CaseLines.push_back(caseLine);
        }
        return true;
    }

    // Feeds the next chunk; false at the end of the text or when the reading stopped.
    bool feed() {
        if (Ended) {
            return false;
        }
        std::size_t got = 0;
        bool goOn = true;
        Source.Read(Offset, Offset + kChunkBytes, kChunkBytes, [&](std::string_view bytes) {
            got += bytes.size();
            // A line is gathered whole: one past the most a record of a table may hold is
            // refused, so that a stream without line ends is not gathered without end.
            const auto* firstEnd =
                static_cast<const char*>(std::memchr(bytes.data(), '\n', bytes.size()));
            const auto* lastEnd =
                static_cast<const char*>(::memrchr(bytes.data(), '\n', bytes.size()));
            const bool tooLong =
                SinceLineEnd + static_cast<std::size_t>(
                                   (firstEnd == nullptr ? bytes.data() + bytes.size() : firstEnd) -
                                   bytes.data()) >
                kMostRecordBytes;
            SinceLineEnd =
                lastEnd == nullptr
                    ? SinceLineEnd + bytes.size()
                    : static_cast<std::size_t>(bytes.data() + bytes.size() - lastEnd - 1);
            goOn = !tooLong && Lines.feed(bytes);
            if (tooLong && !Refused) {
                Problem = {Grammar.Position().Lines + 1, kRecordTooLong};
                Refused = true;
            }
            return goOn;
        });
        Offset += got;
        if (goOn && got < kChunkBytes) {
            Lines.finish();
        }
        if (!goOn || got < kChunkBytes) {
            Ended = true;
            if (!Refused && FinishReading(Grammar.Position(), &Problem)) {
                Writer.EndCase();
                CaseLines.push_back(Grammar.Position().CaseLine);
            } else {
                Refused = true;
            }
        }
        return true;
    }

    // Forgets the rows taken out, keeping the definitions and the codes handed out.
    void dropTakenRows() {
        auto rows = std::make_shared<TCodeRows>(Compact.Rows->Stride());
        rows->Hold(Compact.LargestCode());
        Compact.Rows = std::move(rows);
        Compact.General = TGeneralCases();
        Next = 0;
        CaseLines.erase(CaseLines.begin(), CaseLines.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                   Taken, CaseLines.size())));
        Taken = 0;
    }

    const TByteSource& Source;
    TCompactCollection Compact;
    TCaseWriter Writer;
    TProblem Problem;
    TCollectionGrammar Grammar;
    TLineMemo Memo;
    LineReader<Reading> Lines;
    std::uint64_t Offset = 0;
    std::size_t SinceLineEnd = 0; // bytes since the last line end
    bool Ended = false;
    bool Refused = false;
    std::size_t Next = 0; // the next row of Compact to hand out
    // The rows of Compact that are complete cases: all but one stored by a failing line.
    std::size_t Complete = static_cast<std::size_t>(-1);
    std::size_t Taken = 0;             // rows handed out since the last drop
    std::deque<std::size_t> CaseLines; // per stored row not yet dropped, its case header's line
};

TCollectionRows::TCollectionRows(const TByteSource& source)
    : reading_(std::make_unique<Reading>(source)) {}

TCollectionRows::~TCollectionRows() = default;

bool TCollectionRows::ReadHead(TTableHead& head, TProblem& problem) {
    Reading& r = *reading_;
    while (!r.Compact.CasesStarted && r.feed()) {
    }
    if (!r.Compact.CasesStarted) {
        // A file without cases or refused before them.
        if (!r.Refused) {
            FinishReading(r.Grammar.Position(), &r.Problem);
        }
        problem = r.Problem;
        return false;
    }
    head = {};
    for (const TCompactCollection::TSet& set : r.Compact.Sets) {
        head.Columns.emplace_back().Name = r.Compact.Texts.Text(set.Name);
    }
    head.ActualColumn = head.Columns.size();
    head.Columns.emplace_back().Name = "result";
    head.Line = r.Grammar.Position().CaseLine;
    return true;
}

bool TCollectionRows::NextRow(std::size_t& line, std::vector<TCell>& cells, TProblem& problem) {
    Reading& r = *reading_;
    while (r.Next >= std::min(r.Compact.Rows->Count(), r.Complete)) {
        if (r.Ended) {
            problem = r.Refused ? r.Problem : TProblem{};
            return false;
        }
        if (r.Taken > 0) {
            r.dropTakenRows();
        }
        r.feed();
    }
    const TCompactCollection& c = r.Compact;
    const std::size_t row = r.Next++;
    ++r.Taken;
    line = r.CaseLines[row];
    cells.resize(c.Sets.size() + 1);
    for (std::size_t s = 0; s < c.Sets.size(); ++s) {
        const std::uint32_t code = c.Rows->Get(row, s + 1);
        cells[s] = code == TCodeRows::Missing
                       ? TCell{{}, true}
                       : TCell{c.Texts.Text(c.ValueVariants[s].Texts[code]), false};
    }
    cells.back() = {c.Texts.Text(c.ResultVariants.Texts[c.Rows->Get(row, 0)]), false};
    return true;
}

} // namespace BayesU
