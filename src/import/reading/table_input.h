#pragma once

#include "collection_pieces.h"
#include "table.h"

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

// How the import tells of a file it could not read or write: "path: reason".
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

// A table opened for reading, its bytes reached through one of the core's byte sources: a
// regular file by its path, bytes in memory as they are, anything else (standard input, a
// FIFO, a pipe, a terminal) through its descriptor. Such a stream can be read only once, so
// when ReadTwice is asked for it is first copied into a temporary file that has no name and
// vanishes with the descriptor. Throws IoError when the table cannot be opened or copied.
class TTableBytes {
  public:
    TTableBytes(const TTableSource& source, bool readTwice);
    ~TTableBytes();
    TTableBytes(const TTableBytes&) = delete;
    TTableBytes& operator=(const TTableBytes&) = delete;

    const std::string& Name() const noexcept { return name_; }
    // The number of bytes when known ahead (a stream's is not: 0).
    std::uint64_t Size() const noexcept { return size_; }
    // Whether any range can be read, in any order and side by side.
    bool Seekable() const noexcept { return seekable_; }
    // Hands the bytes of [Begin, End) to Feed in chunks of at most Chunk bytes, until Feed
    // returns false. A stream is read in order only, from where the last reading stopped; its
    // first bytes, looked at by DetectFormat, come again. Throws IoError.
    void Read(std::uint64_t begin, std::uint64_t end, std::size_t chunk,
              const std::function<bool(std::string_view)>& feed) const;

    // ARFF when the name ends in ".arff" (any letter case) or the first character that is not
    // blank is "%" or "@"; CSV otherwise.
    TTableFormat DetectFormat() const;

  private:
    void openPath(const std::string& path, bool readTwice);
    void adoptStream(int descriptor, bool readTwice);
    void spool(int from);

    std::string name_;
    std::unique_ptr<BayesU::TByteSource> source_;
    int descriptor_ = -1; // ours to close
    std::uint64_t size_ = 0;
    bool seekable_ = true;
    mutable std::string head_;           // a stream's first bytes, read to tell its format
    mutable std::uint64_t streamed_ = 0; // how far a stream has been handed out
};

} // namespace TableImport
