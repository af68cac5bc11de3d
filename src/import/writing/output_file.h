#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace TableImport {

// The file a collection is written to, the way careful tools write one:
// - a symbolic link is followed, and its target written;
// - a regular file (or one not there yet) is written under a temporary name in the same
//   folder and renamed into place by Commit, so that a failed import never leaves half a
//   collection where a whole one was; the file it replaces keeps its mode, and its owner and
//   group where the system allows; the temporary file is removed on any failure, and on
//   SIGINT or SIGTERM (RemoveTemporaryFilesOnSignals);
// - a character device, a FIFO or a socket, and "-" (standard output), are written directly.
// Every failure throws IoError naming the path and the operating system's reason.
class OutputFile {
  public:
    explicit OutputFile(std::string path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(std::string_view bytes);
    // Writes Bytes at Offset, for a file written in pieces side by side; only where the bytes
    // do not go straight to their place (not Direct). Safe from several threads at once.
    void WriteAt(std::uint64_t offset, std::string_view bytes);
    void Commit();

    // Whether the bytes go straight to their place (no temporary file).
    bool Direct() const noexcept { return temporary_.empty(); }

  private:
    void openTemporary();

    std::string path_;      // as given, for messages
    std::string target_;    // with symbolic links followed
    std::string temporary_; // the file written until Commit, if any
    int descriptor_ = -1;
    bool ownDescriptor_ = true;
    bool replaces_ = false; // a regular file is there
    unsigned mode_ = 0;
    unsigned owner_ = 0;
    unsigned group_ = 0;
};

} // namespace TableImport
