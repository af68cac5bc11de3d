#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace TableImport {

// A file written under a temporary name beside its place and renamed into place by Commit,
// so that a failed import never leaves half a collection where a whole one was. Every failure
// throws IoError naming the file and the operating system's reason; a file not committed is
// removed.
class OutputFile {
  public:
    explicit OutputFile(std::string path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(std::string_view bytes);
    void Commit();

  private:
    std::string path_;
    std::string partPath_;
    std::FILE* file_ = nullptr;
};

} // namespace TableImport
