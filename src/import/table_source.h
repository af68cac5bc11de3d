#pragma once

#include "csv_reader.h"
#include "table.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace TableImport {

// A file that cannot be opened, read or written. what() names the path and the operating
// system's reason.
class IoError : public std::runtime_error {
  public:
    IoError(std::string path, std::string reason);
    const std::string& path() const noexcept { return path_; }
    const std::string& reason() const noexcept { return reason_; }

  private:
    std::string path_;
    std::string reason_;
};

// Where a table's bytes come from: the file at Path, or Bytes already in memory (then Path
// only names the table, and its extension still tells the format).
struct TTableSource {
    std::string Path;
    std::optional<std::string_view> Bytes;
};

// Hands the source's bytes to Consume in chunks, from the start, until it returns false.
// Throws IoError when the file cannot be opened or read.
void ForEachChunk(const TTableSource& source,
                  const std::function<bool(std::string_view chunk)>& consume);

// ARFF when the name ends in ".arff" (any letter case) or the first line that is not empty
// begins with "%" or "@"; CSV otherwise.
TTableFormat DetectFormat(const TTableSource& source);

// Reads the whole table into Sink. False with Problem filled when the table is malformed or
// the sink refused it. For CSV, Csv.Separator becomes the separator used.
bool ReadTable(const TTableSource& source, TTableFormat format, TCsvOptions& csv, TTableSink& sink,
               TProblem& problem);

} // namespace TableImport
