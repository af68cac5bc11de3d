#pragma once

#include <cstddef>
#include <streambuf>
#include <vector>

namespace ScoreCli {

// Output to a file descriptor through a buffer of its own, which keeps the system's reason
// when a write fails (a full disk: "No space left on device") for the message about it. Once a
// write has failed, nothing more is written.
class DescriptorOutput : public std::streambuf {
  public:
    explicit DescriptorOutput(int descriptor);
    DescriptorOutput(const DescriptorOutput&) = delete;
    DescriptorOutput& operator=(const DescriptorOutput&) = delete;

    // The errno of the write that failed, 0 while none has.
    int Error() const noexcept { return error_; }

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

  private:
    bool writeAll(const char* bytes, std::size_t count);
    bool drain();

    int descriptor_;
    int error_ = 0;
    std::vector<char> buffer_;
};

} // namespace ScoreCli
