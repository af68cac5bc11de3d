#pragma once

// Where the bytes of a collection or a table come from: bytes in memory, a file by its path,
// or a descriptor opened elsewhere. Every source hands its bytes over in chunks and can give
// any stretch of them, so that pieces of one file are read side by side.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace BayesU {

// Where the bytes of a collection come from: a file read in chunks, or bytes in memory.
class TByteSource {
  public:
    virtual ~TByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Hands the bytes of [Begin, End) to Feed in order, in chunks of at most Chunk bytes,
    // until Feed returns false. I/O errors throw IoError.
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

} // namespace BayesU
