#pragma once

#include <cstddef>
#include <vector>

namespace BayesU {

// An array that only grows at its end, kept in blocks of a fixed number of elements: growing
// never copies what is there nor holds an old and a new buffer at once, as a vector's doubling
// does (for a million judged rows, the peak of twice their bytes and room the allocator keeps
// after the old buffer is given back). Elements are appended Stride at a time, the block
// holding a whole number of strides, so that each stretch of Stride elements lies in one block.
template <typename T> class TBlockVector {
  public:
    explicit TBlockVector(std::size_t stride = 1, std::size_t stridesPerBlock = 1 << 16)
        : stride_(stride == 0 ? 1 : stride), blockSize_(stride_ * stridesPerBlock) {}

    // Room for the next Stride elements, value-initialized.
    T* Append() {
        if (size_ % blockSize_ == 0) {
            blocks_.emplace_back(blockSize_);
        }
        T* at = blocks_.back().data() + size_ % blockSize_;
        size_ += stride_;
        return at;
    }
    T& push_back(const T& value) {
        T* at = Append();
        *at = value;
        return *at;
    }

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    T& operator[](std::size_t k) noexcept { return blocks_[k / blockSize_][k % blockSize_]; }
    const T& operator[](std::size_t k) const noexcept {
        return blocks_[k / blockSize_][k % blockSize_];
    }
    // The bytes held, the last block's room included.
    std::size_t Bytes() const noexcept {
        return blocks_.size() * blockSize_ * sizeof(T) +
               blocks_.capacity() * sizeof(std::vector<T>);
    }

  private:
    std::size_t stride_;
    std::size_t blockSize_;
    std::vector<std::vector<T>> blocks_; // each exactly BlockSize long
    std::size_t size_ = 0;
};

} // namespace BayesU
