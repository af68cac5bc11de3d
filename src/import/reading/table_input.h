#pragma once

#include "byte_source.h"
#include "table.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace TableImport {

using BayesU::IoError;

// How the import tells of a file it could not read or write: "path: reason", each with its
// control characters escaped (EscapedText).
std::string IoErrorText(const IoError& error);

// The path that stands for standard input.
inline constexpr std::string_view kStandardInput = "-";

// Where a table's bytes come from: the file at Path ("-" for standard input), or Bytes already
// in memory (then Path only names the table, and its extension still tells the format).
struct TTableSource {
    std::string Path;
    std::optional<std::string_view> Bytes;
};

// How the table is named in a message: its path, or "standard input".
std::string TableName(const TTableSource& source);

// A table opened for reading, once, its bytes reached through one of the core's byte sources:
// a regular file by its path, bytes in memory as they are, anything else (standard input, a
// FIFO, a pipe, a terminal) through its descriptor. Such a stream can be read only once; when
// ReadTwice is asked for, what is read of it is copied as it goes into a temporary file that
// has no name and vanishes with the descriptor, so that a later reading finds it again (and a
// reading that is refused early has copied no more than it read). Throws IoError when the
// table cannot be opened.
class TTableBytes : public BayesU::TByteSource {
  public:
    TTableBytes(const TTableSource& source, bool readTwice);
    ~TTableBytes() override;
    TTableBytes(const TTableBytes&) = delete;
    TTableBytes& operator=(const TTableBytes&) = delete;

    const std::string& Name() const noexcept { return name_; }
    // The number of bytes when known ahead (a stream's is not: 0).
    std::uint64_t Size() const noexcept override { return size_; }
    // Whether any range can be read, in any order and side by side.
    bool Seekable() const noexcept { return seekable_; }
    // Whether the table can be read again from its start: a file, bytes in memory, or a stream
    // that is copied as it is read.
    bool Rereadable() const noexcept { return seekable_ || copy_ >= 0; }
    // Hands the bytes of [Begin, End) to Feed in chunks of at most Chunk bytes, until Feed
    // returns false. A stream that is not copied is read in order only, from where the last
    // reading stopped; its first bytes, looked at by Head, come again. Throws IoError.
    void Read(std::uint64_t begin, std::uint64_t end, std::size_t chunk,
              const std::function<bool(std::string_view)>& feed) const override;

    // Up to the first Most bytes, as they stand in the table, to tell what it is; a stream's
    // are kept to be handed out again. Only before the first Read of a stream.
    std::string Head(std::size_t most) const;

    // From now on every lone CR is read as a line end (LF): the line ends of an old Mac file.
    void EndLinesAtCr() noexcept { crLines_ = true; }

    // How far the readings have come: the end of the furthest byte handed out so far, for
    // telling how much of a table of known Size was read when its reading was stopped.
    std::uint64_t Reached() const noexcept { return reached_.load(std::memory_order_relaxed); }

  private:
    void openPath(const std::string& path, bool readTwice);
    void adoptStream(int descriptor, bool readTwice);
    void readStream(std::uint64_t begin, std::uint64_t end, std::size_t chunk,
                    const std::function<bool(std::string_view)>& feed) const;
    void readCopied(std::uint64_t begin, std::uint64_t end, std::size_t chunk,
                    const std::function<bool(std::string_view)>& feed) const;
    void keep(std::string_view bytes) const;

    std::string name_;
    std::unique_ptr<BayesU::TByteSource> source_;
    int descriptor_ = -1; // ours to close
    std::uint64_t size_ = 0;
    bool seekable_ = true;
    bool crLines_ = false;
    int copy_ = -1;                      // the copy of a stream read twice, ours to close
    std::string folder_;                 // where the copy lies, for a message
    mutable std::uint64_t copied_ = 0;   // how much of the stream the copy holds
    mutable bool ended_ = false;         // the stream has ended
    mutable std::string head_;           // a stream's first bytes, read by Head
    mutable std::uint64_t streamed_ = 0; // how far a stream that is not copied has been handed out
    mutable std::atomic<std::uint64_t> reached_{0};
};

} // namespace TableImport
