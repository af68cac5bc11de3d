#pragma once

#include "compact_collection.h"
#include "fan_out.h"
#include "problem.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace BayesU {

// Where the bytes of a collection come from: a file read in chunks, or bytes in memory.
class TByteSource {
  public:
    virtual ~TByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Hands the bytes of [Begin, End) to Feed in order, in chunks of at most Chunk bytes,
    // until Feed returns false. I/O errors throw CollectionIoError.
    virtual void Read(std::uint64_t Begin, std::uint64_t End, std::size_t Chunk,
                      const std::function<bool(std::string_view)>& Feed) const = 0;
};

class TMemorySource : public TByteSource {
  public:
    explicit TMemorySource(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    void Read(std::uint64_t Begin, std::uint64_t End, std::size_t Chunk,
              const std::function<bool(std::string_view)>& Feed) const override;

  private:
    std::string_view bytes_;
};

// A regular file, opened anew for every Read, so that pieces can be read side by side.
class TFileSource : public TByteSource {
  public:
    TFileSource(std::string path, std::uint64_t size) : path_(std::move(path)), size_(size) {}
    std::uint64_t Size() const override { return size_; }
    void Read(std::uint64_t Begin, std::uint64_t End, std::size_t Chunk,
              const std::function<bool(std::string_view)>& Feed) const override;

  private:
    std::string path_;
    std::uint64_t size_;
};

// A descriptor opened elsewhere, such as the standard input. A regular file is read from
// where the descriptor stands, side by side like TFileSource; anything else (a pipe, a
// terminal) once from its start to its end, in one piece, as its Size is 0. Name is what the
// messages call it.
class TDescriptorSource : public TByteSource {
  public:
    TDescriptorSource(int descriptor, std::string name);
    std::uint64_t Size() const override { return size_; }
    void Read(std::uint64_t Begin, std::uint64_t End, std::size_t Chunk,
              const std::function<bool(std::string_view)>& Feed) const override;

  private:
    int descriptor_;
    std::string name_;
    bool seekable_ = false;
    std::uint64_t start_ = 0; // where a regular file stood when it was handed over
    std::uint64_t size_ = 0;
};

// How to cut the text into pieces read side by side. With no Targets, a text of at least
// ParallelBytes is cut into one piece per core; each target is moved forward to the next line
// that a piece can start with (a case header without "="), and is dropped if none follows.
struct TPieceOptions {
    std::size_t ParallelBytes = std::size_t{4} << 20;
    std::vector<std::uint64_t> Targets;
    // Starts the threads that read the pieces after the first (FanOut).
    TThreadStarter Start = StartThread;
};

// Reads a collection into Compact (which starts empty) by the grammar of collection files,
// piece by piece, and merges the pieces in file order. The outcome, Compact and Problem are
// exactly what one reader from the start would give; a failure in a piece discards the pieces
// after it. False when the text is not a complete collection.
bool ReadPieces(const TByteSource& Source, TCompactCollection& Compact, TProblem* Problem,
                const TPieceOptions& Options = {});

} // namespace BayesU
