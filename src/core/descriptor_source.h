#pragma once

#include "collection_pieces.h"

#include <cstdint>
#include <string>

namespace BayesU {

// The bytes behind a descriptor that is already open: standard input, a pipe, or a file with
// no name left (a spooled copy). The descriptor stays the caller's to close. A seekable one is
// read at any offset, side by side like a TFileSource; any other can be read once, in order,
// from Begin 0, and its Size is what has been read so far. Name is the path or text that an
// error names (CollectionIoError).
class TDescriptorSource : public TByteSource {
  public:
    TDescriptorSource(int descriptor, std::string name, std::uint64_t size, bool seekable)
        : descriptor_(descriptor), name_(std::move(name)), size_(size), seekable_(seekable) {}
    std::uint64_t Size() const override;
    void Read(std::uint64_t Begin, std::uint64_t End, std::size_t Chunk,
              const std::function<bool(std::string_view)>& Feed) const override;
    bool Seekable() const noexcept { return seekable_; }

  private:
    int descriptor_;
    std::string name_;
    std::uint64_t size_;
    bool seekable_;
    mutable std::uint64_t streamed_ = 0; // bytes read so far from a descriptor that cannot seek
};

} // namespace BayesU
