// Reading a large collection on all cores: the text is cut at case headers into one piece per
// core, each piece is read on its own thread on top of a copy of the definitions, and the
// pieces are merged in file order (docs/performance.md, "pieces").

#include "collection_pieces.h"

#include "case_writer.h"
#include "collection_grammar.h"
#include "line_memo.h"
#include "line_reader.h"

#include <algorithm>
#include <exception>
#include <future>
#include <latch>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace BayesU {

namespace {

// Files are read in chunks of this size, never mapped or read whole, so that a load holds
// little more than what it builds (docs/performance.md, "memory"); a chunk this small is still
// in the processor's cache when its lines are cut, which 1 MiB was not.
constexpr std::size_t kChunkBytes = std::size_t{1} << 18;
constexpr std::size_t kMostPieces = 8;
constexpr std::size_t kSampledCases = 64;

// Hands the lines of one piece to the grammar. A line seen before, byte for byte, is taken
// from the line memo instead of being read again (docs/performance.md, "line memo").
class PieceLines {
  public:
    PieceLines(TCollectionGrammar& grammar, TLineMemo& memo) : grammar_(grammar), memo_(memo) {}

    // The usual path of a line, from the line reader's loop to the case's row, is inlined
    // whole (always_inline down the chain): a call per line cost more than the work it did
    // (docs/performance.md, "line memo").
    [[gnu::always_inline]] bool operator()(std::string_view line) {
        if (grammar_.InCases()) {
            if (const TLineMeaning* known = memo_.Find(line)) {
                if (grammar_.Known(*known)) {
                    return true;
                }
            }
        }
        return read(line);
    }

  private:
    // A line the memo does not know, read by the grammar; kept out of the usual path, which
    // then needs fewer registers saved (docs/performance.md, "line memo").
    [[gnu::noinline]] bool read(std::string_view line) {
        TLineMeaning meaning;
        if (!grammar_.Line(line, meaning)) {
            return false;
        }
        if (meaning.Kind != TLineMeaning::TKind::Other && grammar_.InCases()) {
            memo_.Add(line, meaning);
        }
        return true;
    }

    TCollectionGrammar& grammar_;
    TLineMemo& memo_;
};

struct PieceOutcome {
    TReaderPosition Position;
    bool EndOfText = false; // a Ctrl+Z ended the text inside the piece
};

// Reads [Begin, End) into Collection from Start. With FinalDefinitions, a piece that ends
// among the definitions makes them final, for the pieces after it.
PieceOutcome readPiece(const TByteSource& source, std::uint64_t begin, std::uint64_t end,
                       TCompactCollection& collection, TProblem* problem, TReaderPosition start,
                       std::function<void()> casesStarted, bool finalDefinitions,
                       TCaseTally* tally) {
    TCaseWriter writer(collection);
    writer.OnCasesStarted(std::move(casesStarted));
    if (tally != nullptr) {
        writer.CountInto(*tally);
    }
    TCollectionGrammar grammar(writer, problem, start);
    TLineMemo memo;
    PieceLines sink(grammar, memo);
    LineReader<PieceLines> lines(sink);
    PieceOutcome outcome;
    bool stopped = false;
    // The size as the file system tells it, which may be short (a file in /proc says 0).
    std::uint64_t left = std::min(end, source.Size()) - std::min(begin, source.Size());
    const std::uint64_t pieceBytes = left;
    bool reserved = false;
    source.Read(begin, end, kChunkBytes, [&](std::string_view bytes) {
        left -= std::min<std::uint64_t>(left, bytes.size());
        // Room for the piece's cases at the length of its first ones, so the rows never move
        // as they grow (docs/performance.md, "compact cases").
        const std::size_t stored = collection.CaseCount();
        if (!reserved && stored >= kSampledCases) {
            reserved = true;
            const std::uint64_t read = pieceBytes - left;
            collection.Rows->Reserve(
                static_cast<std::size_t>(pieceBytes / std::max<std::uint64_t>(read / stored, 1)) +
                stored / 8 + 16);
        }
        lines.expectMore(static_cast<std::size_t>(left));
        stopped = !lines.feed(bytes);
        return !stopped;
    });
    if (!stopped) {
        lines.finish();
    }
    outcome.Position = grammar.Position();
    outcome.EndOfText = lines.endedAtCtrlZ() && !outcome.Position.Failed;
    if (!outcome.Position.Failed) {
        writer.EndCase();
        if (finalDefinitions && !outcome.EndOfText &&
            outcome.Position.State == TReaderState::Definitions) {
            writer.StartCases();
        }
    }
    return outcome;
}

struct Piece {
    std::uint64_t Begin = 0;
    std::uint64_t End = 0;
    TCompactCollection Collection;
    TProblem Problem;
    TCaseTally Tally; // its cases counted as read, when asked for
    PieceOutcome Outcome;
    std::exception_ptr Error;
    bool Skipped = false;
};

// Code tables that take a piece's codes to the merged collection's; empty where nothing moves.
std::vector<std::uint32_t>
mergeVariants(const TVariants& from, TVariants& into, const std::vector<std::uint32_t>& textMap,
              const std::function<std::uint32_t(std::uint32_t)>& declared) {
    std::vector<std::uint32_t> codes(from.Size());
    bool moved = false;
    for (std::uint32_t code = 0; code < from.Size(); ++code) {
        const std::uint32_t text = textMap[from.Texts[code]];
        const std::uint32_t* known = into.Find(text);
        codes[code] = known != nullptr ? *known : into.Add(text, declared(text));
        moved = moved || codes[code] != code;
    }
    return moved ? codes : std::vector<std::uint32_t>();
}

void mergePiece(TCompactCollection& into, TCompactCollection& from) {
    // Rows narrower than the piece's codes would have cut them: the counts would be wrong.
    if (from.Rows->Width() < TCodeRows::WidthFor(from.LargestCode())) {
        throw std::logic_error("a piece of the file was read into rows too narrow for its codes");
    }
    std::vector<std::uint32_t> textMap(from.Texts.Size());
    for (std::uint32_t id = 0; id < textMap.size(); ++id) {
        textMap[id] = into.Texts.Intern(from.Texts.Text(id));
    }
    std::vector<std::vector<std::uint32_t>> remap;
    remap.push_back(mergeVariants(
        from.ResultVariants, into.ResultVariants, textMap,
        [&into](std::uint32_t text) { return into.DeclaredResultOf(into.Texts.ClassOf(text)); }));
    for (std::uint32_t s = 0; s < from.ValueVariants.size(); ++s) {
        remap.push_back(mergeVariants(
            from.ValueVariants[s], into.ValueVariants[s], textMap, [&into, s](std::uint32_t text) {
                const std::uint32_t* declared =
                    into.ValueOfClass.find((std::uint64_t{s} << 32) | into.Texts.ClassOf(text));
                return declared != nullptr ? *declared : TCompactCollection::None;
            }));
    }
    into.Rows->Hold(into.LargestCode());
    const std::size_t offset = into.Rows->Count();
    into.Rows->AppendRows(std::move(*from.Rows), remap);

    const TGeneralCases& general = from.General;
    for (std::size_t g = 0; g < general.Cases.size(); ++g) {
        into.General.Cases.push_back(general.Cases[g] + offset);
        for (std::size_t a = general.Begin[g]; a < general.Begin[g + 1]; ++a) {
            into.General.Assigns.emplace_back(textMap[general.Assigns[a].first],
                                              textMap[general.Assigns[a].second]);
        }
        into.General.Begin.push_back(into.General.Assigns.size());
    }
}

// The last piece reads on to the end of the file, wherever that turns out to be.
constexpr std::uint64_t kToTheEnd = std::numeric_limits<std::uint64_t>::max();

std::vector<Piece> piecesAt(const std::vector<TPieceCut>& cuts) {
    std::vector<Piece> pieces(cuts.size());
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        pieces[k].Begin = cuts[k].Offset;
        pieces[k].End = k + 1 < cuts.size() ? cuts[k + 1].Offset : kToTheEnd;
    }
    return pieces;
}

// The definitions the first piece hands to the pieces after it, which wait for them: they are
// final at its first case header (or at its end). Every piece but the last copies them; the
// last, once the others have, takes them as they are. With a text per declared result they may
// be large: a copy for every piece would make the read take several times what it keeps.
class SharedDefinitions {
  public:
    explicit SharedDefinitions(std::size_t pieces)
        : ready_(definitions_.get_future().share()),
          copied_(static_cast<std::ptrdiff_t>(pieces - 1)) {}

    // Called by the first piece alone; the first call counts. Null when it never reached them.
    void Publish(std::unique_ptr<TCompactCollection> made) {
        if (!isPublished_) {
            isPublished_ = true;
            published_ = std::move(made);
            definitions_.set_value(published_ != nullptr);
        }
    }

    // Waits for the definitions and puts them into Collection; false when the first piece
    // never reached them. Tasks are taken in order, so when the last piece's is taken every
    // other piece's has been, and each of them counts down without waiting for anything but
    // the definitions.
    bool Take(TCompactCollection& collection, bool last) {
        bool counted = last;
        try {
            // A copy of its own: threads may not share one shared_future.
            const auto mine = ready_;
            const bool made = mine.get();
            if (made && last) {
                copied_.wait();
                collection = std::move(*published_);
                published_.reset();
            } else if (made) {
                collection = published_->Definitions();
            }
            if (!counted) {
                counted = true;
                copied_.count_down();
            }
            return made;
        } catch (...) {
            if (!counted) {
                copied_.count_down();
            }
            throw;
        }
    }

  private:
    std::unique_ptr<TCompactCollection> published_;
    std::promise<bool> definitions_; // whether the first piece reached them
    std::shared_future<bool> ready_;
    bool isPublished_ = false;
    std::latch copied_;
};

PieceOutcome readFirstPiece(const TByteSource& source, std::uint64_t end,
                            TCompactCollection& compact, TProblem* problem,
                            SharedDefinitions& shared, TCaseTally* tally) {
    PieceOutcome first;
    try {
        first = readPiece(
            source, 0, end, compact, problem, {},
            [&] { shared.Publish(std::make_unique<TCompactCollection>(compact.Definitions())); },
            true, tally);
    } catch (...) {
        shared.Publish(nullptr);
        throw;
    }
    shared.Publish(nullptr);
    return first;
}

// A piece's failure matters only if the merge reaches it: it is kept till then.
void readLaterPiece(const TByteSource& source, Piece& piece, bool last, SharedDefinitions& shared,
                    bool counting) {
    try {
        if (!shared.Take(piece.Collection, last)) {
            piece.Skipped = true;
            return;
        }
        TReaderPosition start;
        start.State = TReaderState::Assignments;
        piece.Outcome = readPiece(source, piece.Begin, piece.End, piece.Collection, &piece.Problem,
                                  start, {}, false, counting ? &piece.Tally : nullptr);
    } catch (...) {
        piece.Error = std::current_exception();
    }
}

// Merges the pieces after the first into Compact in file order, up to a failure or a Ctrl+Z,
// and gives the position one reader from the start would have reached. The counts of the
// pieces merged are added to Counted, if any; only those, as only their cases are kept.
TReaderPosition mergePieces(TCompactCollection& compact, std::vector<Piece>& pieces,
                            const std::vector<TPieceCut>& cuts, const PieceOutcome& first,
                            TProblem* problem, TCaseTally* counted) {
    TReaderPosition position = first.Position;
    bool endOfText = first.EndOfText;
    for (std::size_t k = 0; k < pieces.size() && !position.Failed && !endOfText; ++k) {
        if (position.State != TReaderState::Definitions &&
            position.State != TReaderState::Assignments) {
            // The piece's first line, a case header, stands where none may: it fails as it
            // would for one reader, and stores nothing.
            TCaseWriter writer(compact);
            TCollectionGrammar grammar(writer, problem, position);
            TLineMeaning unused;
            grammar.Line(cuts[k].Line, unused);
            return grammar.Position();
        }
        Piece& piece = pieces[k];
        if (piece.Error) {
            std::rethrow_exception(piece.Error);
        }
        mergePiece(compact, piece.Collection);
        piece.Collection = TCompactCollection();
        if (counted != nullptr) {
            if (counted->LaidOut() && piece.Tally.LaidOut()) {
                counted->AddTally(piece.Tally);
            } else {
                *counted = TCaseTally();
            }
            piece.Tally = TCaseTally();
        }
        const TReaderPosition& reached = piece.Outcome.Position;
        if (reached.Failed && problem != nullptr) {
            problem->Line = position.Lines + piece.Problem.Line;
            problem->Reason = piece.Problem.Reason;
        }
        position.State = reached.State;
        position.Failed = reached.Failed;
        position.CaseLine = position.Lines + reached.CaseLine;
        position.Lines += reached.Lines;
        endOfText = piece.Outcome.EndOfText;
    }
    return position;
}

} // namespace

bool ReadPieces(const TByteSource& Source, TCompactCollection& Compact, TProblem* Problem,
                const TPieceOptions& Options, TCaseTally* Counted) {
    Compact = TCompactCollection();
    if (Counted != nullptr) {
        *Counted = TCaseTally();
    }
    if (Problem != nullptr) {
        *Problem = {};
    }
    const std::vector<TPieceCut> cuts =
        CutIntoPieces(Source, Options, kMostPieces, {IsPlainCaseHeader, true});
    if (cuts.empty()) {
        const PieceOutcome outcome =
            readPiece(Source, 0, kToTheEnd, Compact, Problem, {}, {}, false, Counted);
        return FinishReading(outcome.Position, Problem);
    }
    // The first piece is read on this thread; the others wait for its definitions, on threads
    // of their own where the system gives them.
    std::vector<Piece> pieces = piecesAt(cuts);
    SharedDefinitions shared(pieces.size());
    PieceOutcome first;
    FanOut(
        pieces.size() + 1,
        [&](std::size_t task) {
            if (task == 0) {
                first =
                    readFirstPiece(Source, cuts.front().Offset, Compact, Problem, shared, Counted);
            } else {
                readLaterPiece(Source, pieces[task - 1], task == pieces.size(), shared,
                               Counted != nullptr);
            }
        },
        Options.Start);
    return FinishReading(mergePieces(Compact, pieces, cuts, first, Problem, Counted), Problem);
}

} // namespace BayesU
