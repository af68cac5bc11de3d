#pragma once

#include <string>

namespace TableImport {

// The temporary files of outputs that are not complete yet, kept in one process-wide list so
// that a signal handler, which can reach nothing else, removes them before the program ends.
void RegisterTemporaryFile(const std::string& path);
void ForgetTemporaryFile(const std::string& path);

// The folder for temporary files: $TMPDIR, or /tmp.
std::string TemporaryFolder();
// A file in Folder, open for reading and writing, that no other process can find and that is
// gone once closed; -1 with errno set when none can be made.
int OpenUnnamedFile(const std::string& folder);

// For a program: on SIGINT, SIGTERM or SIGHUP the registered files are removed and the signal
// then ends the program as it would have; SIGXFSZ is ignored, so that a write past the
// file-size limit fails (and is cleaned up) instead of ending the program on the spot.
void RemoveTemporaryFilesOnSignals();

} // namespace TableImport
