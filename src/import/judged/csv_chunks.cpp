#include "csv_chunks.h"

#include "piece_cuts.h"

#include <algorithm>
#include <optional>

namespace TableImport {

namespace {

// The bytes a chunk's reader is fed at a time: their rows are judged while their cells are
// still in the core's cache.
constexpr std::size_t kStretch = std::size_t{64} << 10;

} // namespace

struct TCsvChunks::Shared {
    const TTableBytes& Bytes;
    TReadOptions Options;
    TCsvHeadReading Head;
    char Separator = 0;
    std::size_t Columns = 0; // the header's, named or not
    std::size_t Width = 0;   // the named ones

    // The start of the first line at or after At, as the pieces of the import are cut; the
    // table's end when none starts after it.
    std::uint64_t Cut(std::uint64_t at) const {
        const std::uint64_t size = Bytes.Size();
        if (at >= size) {
            return size;
        }
        BayesU::TPieceOptions options;
        options.Targets = {at};
        const std::vector<BayesU::TPieceCut> cuts = BayesU::CutIntoPieces(Bytes, options, 1, {});
        return cuts.empty() ? size : cuts.front().Offset;
    }
};

namespace {

using BayesU::TChunkEnd;
using BayesU::TChunkRows;

// Chunks from Base on, each about Step bytes; the first either goes on with the head's reading
// or starts at Base, a record start.
class Plan : public BayesU::TChunkPlan {
  public:
    Plan(TCsvChunks::Shared& shared, std::uint64_t base, std::uint64_t step, bool windows1252,
         bool goesOnWithHead)
        : Shared(shared), Base(base), Step(std::max<std::uint64_t>(step, 1)),
          Count(static_cast<std::size_t>(
              std::max<std::uint64_t>((shared.Bytes.Size() - base + Step - 1) / Step, 1))),
          Latin1(windows1252), GoesOnWithHead(goesOnWithHead) {}

    std::size_t Chunks() const override { return Count; }
    bool Windows1252() const override { return Latin1; }
    std::unique_ptr<BayesU::TChunkReader> Reader() const override;

    // Where chunk K begins (K < Count), or the table's end for K == Count.
    std::uint64_t Begin(std::size_t k) const {
        if (k == 0) {
            return Base;
        }
        return k < Count ? Shared.Cut(Base + Step * k) : Shared.Bytes.Size();
    }

    TCsvChunks::Shared& Shared;
    const std::uint64_t Base;
    const std::uint64_t Step;
    const std::size_t Count;
    const bool Latin1;
    const bool GoesOnWithHead;
};

class ChunkReader : public BayesU::TChunkReader {
  public:
    explicit ChunkReader(const Plan& plan) : plan_(plan) {
        sink_.Width = plan.Shared.Width;
        options_ = plan.Shared.Options;
        if (plan.Latin1) {
            options_.Encoding = TEncoding::Windows1252;
        }
    }

    TChunkEnd Read(std::size_t chunk, TChunkRows& rows) override {
        TCsvChunks::Shared& shared = plan_.Shared;
        TChunkEnd end;
        end.Begin = plan_.Begin(chunk);
        rows.Start(end.Begin);
        CsvReader* reader = nullptr;
        BatchSink* sink = nullptr;
        if (chunk == 0 && plan_.GoesOnWithHead) {
            TCsvHeadReading& head = shared.Head;
            reader = head.Reader;
            sink = head.Sink;
            // The rows read along with the head first.
            BayesU::TRowBatch& batch = rows.Batch();
            for (std::size_t& k = *head.EarlyTaken; k < head.Early->Size(); ++k) {
                batch.Add(head.Early->Line(k), head.Early->Cells(k));
            }
            if (!rows.Rows(end.Begin)) {
                end.Stopped = true;
                return end;
            }
        } else {
            own_.emplace(sink_, options_);
            own_->StartAfterHeader(shared.Separator, shared.Columns, 1);
            reader = &*own_;
            sink = &sink_;
        }
        const std::uint64_t size = shared.Bytes.Size();
        std::uint64_t from = end.Begin;
        // On past its own end until it stands at a record start where a later chunk begins.
        for (std::size_t next = chunk + 1;; ++next) {
            const std::uint64_t to = plan_.Begin(std::min(next, plan_.Count));
            if (!feed(*reader, *sink, from, to, rows, end)) {
                break;
            }
            if (to >= size) {
                BayesU::TRowBatch& batch = rows.Batch();
                sink->Target = &batch;
                const bool finished = reader->finish();
                const bool goOn = rows.Rows(size);
                if (!finished) {
                    end.Refused = true;
                } else if (!goOn) {
                    end.Stopped = true;
                } else {
                    end.TableEnd = true;
                    end.End = size;
                }
                break;
            }
            if (reader->AtRowStart()) {
                end.End = to;
                break;
            }
            from = to;
        }
        if (end.Refused) {
            end.Problem = reader->problem();
        }
        end.Lines = reader->LinesEnded();
        end.NotUtf8 = plan_.Latin1 || reader->notes().NotUtf8Line != 0;
        return end;
    }

  private:
    // Feeds [From, To) a stretch at a time, each stretch's rows into a batch of their own;
    // false once the reading stops (End says why).
    bool feed(CsvReader& reader, BatchSink& sink, std::uint64_t from, std::uint64_t to,
              TChunkRows& rows, TChunkEnd& end) {
        bool read = true;
        bool goOn = true;
        std::uint64_t at = from;
        plan_.Shared.Bytes.Read(from, to, kStretch, [&](std::string_view bytes) {
            BayesU::TRowBatch& batch = rows.Batch();
            sink.Target = &batch;
            batch.Keep(bytes);
            read = reader.feed(bytes);
            at += bytes.size();
            // The rows before a refusal are the table's too.
            goOn = rows.Rows(at);
            return read && goOn;
        });
        end.Refused = !read;
        end.Stopped = read && !goOn;
        return read && goOn;
    }

    const Plan& plan_;
    TReadOptions options_;
    BatchSink sink_;
    std::optional<CsvReader> own_;
};

std::unique_ptr<BayesU::TChunkReader> Plan::Reader() const {
    return std::make_unique<ChunkReader>(*this);
}

} // namespace

TCsvChunks::TCsvChunks(const TTableBytes& bytes, const TReadOptions& options, TCsvHeadReading head)
    : shared_(std::make_unique<Shared>(Shared{bytes, options, head, head.Reader->separator(),
                                              head.Sink->Head.Columns.size(), head.Sink->Width})) {}

TCsvChunks::~TCsvChunks() = default;

std::unique_ptr<BayesU::TChunkPlan> TCsvChunks::Chunks(std::uint64_t chunkBytes) {
    Shared& shared = *shared_;
    const std::uint64_t base = *shared.Head.Read;
    const std::uint64_t size = shared.Bytes.Size();
    if (planned_ || *shared.Head.Ended || base >= size ||
        (size - base) / std::max<std::uint64_t>(chunkBytes, 1) < 2) {
        return nullptr;
    }
    planned_ = true;
    const bool latin1 = shared.Options.Encoding == TEncoding::Windows1252 ||
                        shared.Head.Reader->notes().NotUtf8Line != 0;
    return std::make_unique<Plan>(shared, base, chunkBytes, latin1, true);
}

std::unique_ptr<BayesU::TChunkPlan> TCsvChunks::Windows1252From(std::uint64_t from,
                                                                std::uint64_t chunkBytes) {
    planned_ = true;
    return std::make_unique<Plan>(*shared_, std::min(from, shared_->Bytes.Size()), chunkBytes, true,
                                  false);
}

} // namespace TableImport
