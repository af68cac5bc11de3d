#include "table_pieces.h"

#include "csv_reader.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>

namespace TableImport {

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;
constexpr std::size_t kMostPieces = 64;

// How a piece's reading ended.
enum class TEnd {
    RowStart,  // at a record start where another piece starts
    TableEnd,  // at the end of the table
    Failed,    // the table was refused
    NotUtf8,   // a text that is not UTF-8, with StopWhenNotUtf8
    Cancelled, // by the progress
    GaveUp,    // inside a record at its own end (a later piece)
    Skipped,   // no header, so nothing to read (a later piece)
};

struct Piece {
    std::uint64_t Begin = 0;
    std::uint64_t End = 0;            // its own: the next piece's begin, or the table's end
    std::unique_ptr<TPieceSink> Sink; // a later piece's own
    std::unique_ptr<CsvReader> Reader;
    TEnd How = TEnd::Skipped;
    std::uint64_t Reached = 0; // where it ended at a row start: another piece's begin
};

// What the first piece hands the others once its header is read.
struct Start {
    std::unique_ptr<TPieceSink> Skeleton;
    char Separator = 0;
    std::size_t Columns = 0;
};

// Passes the first piece's rows on and forks its sink for the others once the header is read.
class FirstPieceSink : public TTableSink {
  public:
    FirstPieceSink(TPieceSink& inner, std::promise<std::shared_ptr<const Start>>& started)
        : inner_(inner), started_(started) {}
    ~FirstPieceSink() override { Publish(nullptr); }

    void Watch(const CsvReader& reader) { reader_ = &reader; }
    void Publish(std::shared_ptr<const Start> start) {
        if (!published_) {
            published_ = true;
            started_.set_value(std::move(start));
        }
    }

    bool Header(const TTableHead& header, TProblem& problem) override {
        const bool taken = inner_.Header(header, problem);
        if (taken) {
            auto start = std::make_shared<Start>();
            start->Skeleton = inner_.Fork();
            start->Separator = reader_->separator();
            start->Columns = header.Columns.size();
            Publish(std::move(start));
        } else {
            Publish(nullptr);
        }
        return taken;
    }
    bool Row(std::size_t line, std::span<const TCell> fields, TProblem& problem) override {
        return inner_.Row(line, fields, problem);
    }

  private:
    TPieceSink& inner_;
    std::promise<std::shared_ptr<const Start>>& started_;
    const CsvReader* reader_ = nullptr;
    bool published_ = false;
};

// What every piece shares: the bytes, how far they have been read, whether to stop.
class Reading {
  public:
    // Made on the thread that reads the table, which alone may tell the progress.
    Reading(const TTableBytes& bytes, TProgress* progress, bool stopWhenNotUtf8)
        : bytes_(bytes), progress_(progress), stopWhenNotUtf8_(stopWhenNotUtf8),
          caller_(std::this_thread::get_id()) {}

    // Feeds [From, To) to the reader; false once the reading stops, with the reason in Piece.
    // On the calling thread, whichever piece it reads, each chunk is reported, so that a
    // cancel is heard however many pieces there are.
    bool Feed(Piece& piece, std::uint64_t from, std::uint64_t to) {
        const bool reports = std::this_thread::get_id() == caller_;
        bool goOn = true;
        bytes_.Read(from, to, kChunk, [&](std::string_view chunk) {
            goOn = piece.Reader->feed(chunk);
            const std::uint64_t done = done_ += chunk.size();
            if (goOn && reports && progress_ != nullptr && progress_->Report &&
                !progress_->Report(done, bytes_.Size())) {
                progress_->Cancelled = true;
                cancelled_ = true;
            }
            goOn = goOn && !stopped(piece);
            return goOn;
        });
        if (!goOn) {
            piece.How = ended(piece);
        }
        return goOn;
    }

    // The end of the table: a last record without a line end.
    void Finish(Piece& piece) {
        const bool finished = piece.Reader->finish() && !stopped(piece);
        piece.How = finished ? TEnd::TableEnd : ended(piece);
    }

  private:
    bool stopped(const Piece& piece) const {
        return cancelled_ || (stopWhenNotUtf8_ && piece.Reader->notes().NotUtf8Line != 0);
    }
    TEnd ended(const Piece& piece) const {
        return cancelled_                                                   ? TEnd::Cancelled
               : stopWhenNotUtf8_ && piece.Reader->notes().NotUtf8Line != 0 ? TEnd::NotUtf8
                                                                            : TEnd::Failed;
    }

    const TTableBytes& bytes_;
    TProgress* progress_;
    bool stopWhenNotUtf8_;
    std::thread::id caller_;
    std::atomic<std::uint64_t> done_{0};
    std::atomic<bool> cancelled_{false};
};

// Reads a piece from Begin on until a record starts at a cut from Cut on, or the table ends.
void readOn(Reading& reading, Piece& piece, const std::vector<Piece>& pieces, std::size_t cut,
            std::uint64_t from, std::uint64_t size) {
    for (;; ++cut) {
        const std::uint64_t to = cut < pieces.size() ? pieces[cut].Begin : size;
        if (!reading.Feed(piece, from, to)) {
            return;
        }
        if (to == size) {
            reading.Finish(piece);
            return;
        }
        if (piece.Reader->AtRowStart()) {
            piece.How = TEnd::RowStart;
            piece.Reached = to;
            return;
        }
        from = to;
    }
}

// The pieces the table is cut into; a stream's size is not known ahead, so its one piece
// reads on until it ends.
std::vector<Piece> piecesOf(const TTableBytes& bytes, const TPieceOptions& pieceOptions,
                            std::uint64_t size) {
    // Whether a record starts at a line start only the reading before it can tell: every line
    // may start a piece.
    const std::vector<BayesU::TPieceCut> cuts =
        bytes.Seekable() ? BayesU::CutIntoPieces(bytes, pieceOptions, kMostPieces, {})
                         : std::vector<BayesU::TPieceCut>{};
    std::vector<Piece> pieces(cuts.size() + 1);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        pieces[k].Begin = k == 0 ? 0 : cuts[k - 1].Offset;
        pieces[k].End = k < cuts.size() ? cuts[k].Offset : size;
    }
    return pieces;
}

// A piece after the first: read once the first has read the header, with a sink forked from
// the first's, up to its own end.
void readLaterPiece(Reading& reading, Piece& piece, const Start& header,
                    const TReadOptions& options, std::uint64_t size) {
    piece.Sink = header.Skeleton->Fork();
    piece.Reader = std::make_unique<CsvReader>(*piece.Sink, options);
    piece.Reader->StartAfterHeader(header.Separator, header.Columns, 1);
    if (!reading.Feed(piece, piece.Begin, piece.End)) {
        return;
    }
    if (piece.End == size) {
        reading.Finish(piece);
    } else if (piece.Reader->AtRowStart()) {
        piece.How = TEnd::RowStart;
        piece.Reached = piece.End;
    } else {
        piece.How = TEnd::GaveUp;
    }
}

// Where a piece stopped and why, told as the whole table's read would tell it.
void takeEnd(const Piece& piece, bool first, std::size_t lines, TProblem& problem,
             TReadOutcome& outcome) {
    problem = piece.Reader->problem();
    if (piece.How == TEnd::Failed && !first) {
        problem.Line += lines;
    }
    // Also for the first piece: its notes were taken before it read on past its own end.
    if (piece.How == TEnd::NotUtf8) {
        outcome.Notes.NotUtf8Line = lines + piece.Reader->notes().NotUtf8Line;
    }
    if (piece.How == TEnd::Cancelled) {
        problem = TProblem{0, "the import was cancelled"};
    }
}

// The pieces in table order, each the one that starts where the one before it ended, merged
// into the sink; a piece whose successor cannot be used reads on to the end of the table.
bool mergeInOrder(Reading& reading, std::vector<Piece>& pieces, TPieceSink& sink,
                  std::uint64_t size, TProblem& problem, TReadOutcome& outcome) {
    const auto startingAt = [&pieces](std::uint64_t at) {
        return std::find_if(pieces.begin(), pieces.end(),
                            [at](const Piece& p) { return p.Begin == at; });
    };
    std::size_t lines = 0;
    std::size_t current = 0;
    while (true) {
        Piece& piece = pieces[current];
        const TEnd how = piece.How;
        if (how == TEnd::Failed || how == TEnd::NotUtf8 || how == TEnd::Cancelled) {
            takeEnd(piece, current == 0, lines, problem, outcome);
            return false;
        }
        if (how == TEnd::RowStart) {
            const auto next = startingAt(piece.Reached);
            if (next->How == TEnd::GaveUp || next->How == TEnd::Skipped) {
                readOn(reading, piece, pieces, pieces.size(), piece.Reached, size);
                continue;
            }
        }
        if (current != 0) {
            sink.Merge(*piece.Sink, lines);
        }
        if (how == TEnd::TableEnd) {
            return true;
        }
        lines += piece.Reader->LinesEnded();
        current = static_cast<std::size_t>(startingAt(piece.Reached) - pieces.begin());
    }
}

} // namespace

bool ReadCsvInPieces(const TTableBytes& bytes, const TReadOptions& options, TPieceSink& sink,
                     TProblem& problem, TReadOutcome& outcome, TProgress* progress,
                     const TPieceOptions& pieceOptions, bool stopWhenNotUtf8) {
    const std::uint64_t size = bytes.Seekable() ? bytes.Size() : UINT64_MAX;
    std::vector<Piece> pieces = piecesOf(bytes, pieceOptions, size);
    Reading reading(bytes, progress, stopWhenNotUtf8);
    std::promise<std::shared_ptr<const Start>> started;
    const std::shared_future<std::shared_ptr<const Start>> start = started.get_future().share();
    FirstPieceSink first(sink, started);
    pieces[0].Reader = std::make_unique<CsvReader>(first, options);
    first.Watch(*pieces[0].Reader);

    BayesU::FanOut(
        pieces.size(),
        [&](std::size_t k) {
            if (k == 0) {
                // The later pieces wait for the header: they hear of it, or of its absence,
                // however the first piece ends.
                try {
                    readOn(reading, pieces[0], pieces, 1, 0, size);
                } catch (...) {
                    first.Publish(nullptr);
                    throw;
                }
                first.Publish(nullptr);
                return;
            }
            if (const std::shared_ptr<const Start> header = start.get()) {
                readLaterPiece(reading, pieces[k], *header, options, size);
            }
        },
        pieceOptions.Start);

    outcome.Separator = pieces[0].Reader->separator();
    outcome.Notes = pieces[0].Reader->notes();
    const bool read = mergeInOrder(reading, pieces, sink, size, problem, outcome);
    outcome.Encoding = options.Encoding;
    return read;
}

} // namespace TableImport
