#include "collection_writer.h"

#include "fan_out.h"
#include "missing_cells.h"
#include "output_file.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace TableImport {

namespace {

constexpr std::size_t kFlushAt = std::size_t{1} << 20;

// A comment ends at the line end and the reader stops at a 1Ah byte, so neither may slip in
// with the table's name.
std::string forComment(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 32) {
            c = '?';
        }
    }
    return out;
}

std::string leftOutText(const TTableScan& scan) {
    if (scan.MissingAs) {
        const std::string text = "missing cells as \"" + forComment(*scan.MissingAs) + "\"";
        if (scan.RowsLeftOut == 0) {
            return text;
        }
        return text + ", " + std::to_string(scan.RowsLeftOut) +
               (scan.RowsLeftOut == 1 ? " row without a result left out"
                                      : " rows without a result left out");
    }
    if (scan.RowsLeftOut == 0) {
        return "no row left out";
    }
    return std::to_string(scan.RowsLeftOut) + (scan.RowsLeftOut == 1
                                                   ? " row with a missing value left out"
                                                   : " rows with a missing value left out");
}

// A line of the cases ("[result]" or "name = value"): where it lies among all the lines, and
// how long it is.
struct Snippet {
    std::size_t Offset = 0;
    std::size_t Size = 0;
};

// A line is copied 16 or 32 bytes at a time, past its end into the room that follows it, so that
// a short line costs one or two moves and no call.
constexpr std::size_t kCopied = 32;

// Every line a case may hold, side by side, and which of them each code of each piece stands
// for.
class CaseLines {
  public:
    explicit CaseLines(const TTableScan& scan) {
        add(scan.Result, [](const std::string& text) { return "[" + text + "]\n"; });
        for (const TImportedColumn& column : scan.ValueColumns) {
            add(column,
                [&column](const std::string& text) { return column.Name + " = " + text + "\n"; });
        }
        text_.append(kCopied, '\0');
        for (const TScanPiece& piece : scan.Pieces) {
            pieces_.push_back(codesOf(scan, piece));
        }
    }

    const char* Text() const noexcept { return text_.data(); }
    // The most a case takes, with the room a copy needs past its last line.
    std::size_t CaseRoom() const noexcept { return caseRoom_ + kCopied; }
    // For piece Piece: per imported column, the line of each code.
    const std::vector<std::vector<Snippet>>& Codes(std::size_t piece) const {
        return pieces_[piece];
    }
    // The bytes the cases of a piece take.
    std::uint64_t Bytes(const TTableScan& scan, std::size_t piece) const {
        const TScanPiece& part = scan.Pieces[piece];
        std::uint64_t bytes = 0;
        for (std::size_t c = 0; c < part.Counts.size(); ++c) {
            const std::vector<Snippet>& codes = pieces_[piece][c];
            bytes += part.Missing[c] * codes[0].Size;
            for (std::size_t i = 0; i < part.Counts[c].size(); ++i) {
                bytes += part.Counts[c][i] * codes[i + 1].Size;
            }
        }
        return bytes;
    }

  private:
    template <class Format> void add(const TImportedColumn& column, const Format& format) {
        const TColumnValues& values = column.Values;
        std::vector<Snippet> lines;
        std::size_t most = 0;
        for (const std::string& text : values.Texts) {
            const std::string line = format(text);
            lines.push_back(Snippet{text_.size(), line.size()});
            text_ += line;
            most = std::max(most, line.size());
        }
        caseRoom_ += most;
        columns_.push_back(&column);
        ofValue_.push_back(std::move(lines));
    }

    // Code 0 is a missing cell, code N the piece's spelling N - 1. A code no counted row has
    // (a spelling of a row left out, a missing cell without MissingAs) gets an empty line.
    std::vector<std::vector<Snippet>> codesOf(const TTableScan& scan, const TScanPiece& piece) {
        std::vector<std::vector<Snippet>> codes;
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            const TColumnValues& values = columns_[c]->Values;
            const std::vector<Snippet>& lines = ofValue_[c];
            std::vector<Snippet>& column = codes.emplace_back();
            column.push_back(values.OfMissing != TColumnValues::kNone && scan.MissingAs
                                 ? lines[values.OfMissing]
                                 : Snippet{});
            for (const std::uint32_t spelling : piece.Spellings[c]) {
                const std::uint32_t value = values.OfSpelling[spelling];
                column.push_back(value != TColumnValues::kNone ? lines[value] : Snippet{});
            }
        }
        return codes;
    }

    std::string text_;
    std::size_t caseRoom_ = 0;
    std::vector<const TImportedColumn*> columns_;
    std::vector<std::vector<Snippet>> ofValue_;
    std::vector<std::vector<std::vector<Snippet>>> pieces_;
};

// Writes the cases of pieces through a buffer of about a megabyte.
class CaseWriter {
  public:
    // Expected: about how many bytes will be written, so that a small collection takes a
    // small buffer.
    CaseWriter(const CaseLines& lines, std::function<void(std::string_view)> write,
               std::uint64_t expected)
        : lines_(lines), write_(std::move(write)),
          buffer_(std::max<std::size_t>(
                      static_cast<std::size_t>(std::min<std::uint64_t>(kFlushAt, expected)),
                      lines.CaseRoom()) +
                  lines.CaseRoom()) {}

    // A text such as the head: into the buffer when it fits, so that a small collection goes
    // out in one write.
    void Put(std::string_view text) {
        if (used_ + text.size() <= buffer_.size()) {
            std::memcpy(buffer_.data() + used_, text.data(), text.size());
            used_ += text.size();
            return;
        }
        flush();
        write_(text);
        written_ += text.size();
    }

    // The cases of piece Piece; false when Goes says to stop. Goes is asked before the piece
    // and at each flush, so that a piece whose cases fit the buffer is asked too.
    bool Cases(const TTableScan& scan, std::size_t piece, const std::function<bool()>& goes) {
        // Per column, where the line of each code lies: one load for a column's table, one for
        // the line, in the row's loop.
        std::vector<std::vector<Line>> lines;
        std::vector<const Line*> codes;
        for (const std::vector<Snippet>& column : lines_.Codes(piece)) {
            std::vector<Line>& own = lines.emplace_back();
            for (const Snippet& snippet : column) {
                own.push_back(Line{lines_.Text() + snippet.Offset, snippet.Size});
            }
            codes.push_back(own.data());
        }
        const std::size_t room = lines_.CaseRoom();
        bool goOn = goes();
        scan.Pieces[piece].Codes->Read([&](std::string_view block) {
            // In locals: the bytes stored could, for all the compiler knows, change anything it
            // would otherwise read again for every cell.
            const Line* const* const columns = codes.data();
            const std::size_t count = codes.size();
            for (std::size_t at = 0; goOn && at < block.size();) {
                if (used_ + room > buffer_.size()) {
                    flush();
                    goOn = goes();
                }
                char* out = buffer_.data() + used_;
                for (std::size_t c = 0; c < count; ++c) {
                    const Line line = columns[c][RowCodes::Next(block, at)];
                    if (line.Size <= kCopied / 2) [[likely]] {
                        std::memcpy(out, line.Text, kCopied / 2);
                    } else if (line.Size <= kCopied) {
                        std::memcpy(out, line.Text, kCopied);
                    } else {
                        std::memcpy(out, line.Text, line.Size);
                    }
                    out += line.Size;
                }
                used_ = static_cast<std::size_t>(out - buffer_.data());
            }
        });
        flush();
        return goOn;
    }

    std::uint64_t Written() const noexcept { return written_; }

  private:
    struct Line {
        const char* Text = nullptr;
        std::size_t Size = 0;
    };

    void flush() {
        if (used_ != 0) {
            write_(std::string_view(buffer_.data(), used_));
            written_ += used_;
            used_ = 0;
        }
    }

    const CaseLines& lines_;
    std::function<void(std::string_view)> write_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    std::uint64_t written_ = 0;
};

bool cancelled(TProblem& problem) {
    problem = TProblem{0, "the import was cancelled"};
    return false;
}

} // namespace

std::string CollectionHead(const TTableScan& scan) {
    std::string head = "// " + forComment(scan.TableName) +
                       ", imported by tessaro-import: " + std::to_string(scan.Cases) +
                       (scan.Cases == 1 ? " case" : " cases") + ", results from column \"" +
                       forComment(scan.Result.Name) + "\", " + leftOutText(scan) + "\n";
    // The value judging a table takes a missing cell for, as the rows here had it: named where
    // some value set holds it.
    const bool missingValue = std::any_of(
        scan.ValueColumns.begin(), scan.ValueColumns.end(), [](const TImportedColumn& column) {
            return column.Values.OfMissing != TColumnValues::kNone;
        });
    if (scan.MissingAs && missingValue) {
        head += BayesU::MissingCellsLine(*scan.MissingAs);
    }
    head += "{";
    const auto& results = scan.Result.Values.Texts;
    for (std::size_t i = 0; i < results.size(); ++i) {
        head += (i == 0 ? " " : " | ") + results[i];
    }
    head += " }\n";
    for (const TImportedColumn& column : scan.ValueColumns) {
        for (const std::string& value : column.Values.Texts) {
            head += column.Name + " = " + value + "\n";
        }
    }
    return head;
}

bool WriteCollection(const TTableScan& scan, const std::function<void(std::string_view)>& write,
                     TProblem& problem, TProgress* progress) {
    problem = TProblem{};
    const CaseLines lines(scan);
    const std::string head = CollectionHead(scan);
    std::uint64_t total = head.size();
    for (std::size_t k = 0; k < scan.Pieces.size(); ++k) {
        total += lines.Bytes(scan, k);
    }
    CaseWriter writer(lines, write, total);
    const auto goes = [&]() {
        if (progress == nullptr || !progress->Report || progress->Report(writer.Written(), total)) {
            return true;
        }
        progress->Cancelled = true;
        return false;
    };
    writer.Put(head);
    for (std::size_t k = 0; k < scan.Pieces.size(); ++k) {
        if (!writer.Cases(scan, k, goes)) {
            return cancelled(problem);
        }
    }
    return true;
}

bool WriteCollectionFile(const TTableScan& scan, const std::string& outputPath, TProblem& problem,
                         TProgress* progress) {
    problem = TProblem{};
    OutputFile output(outputPath);
    if (output.Direct() || scan.Pieces.size() < 2) {
        if (!WriteCollection(
                scan, [&output](std::string_view bytes) { output.Write(bytes); }, problem,
                progress)) {
            return false;
        }
        output.Commit();
        return true;
    }
    // Each piece's cases have their own place in the file, known from the counts.
    const CaseLines lines(scan);
    const std::string head = CollectionHead(scan);
    std::vector<std::uint64_t> places{head.size()};
    for (std::size_t k = 0; k < scan.Pieces.size(); ++k) {
        places.push_back(places.back() + lines.Bytes(scan, k));
    }
    const std::uint64_t total = places.back();
    std::atomic<std::uint64_t> done{0};
    std::atomic<bool> stop{false};
    // The calling thread reports, whichever pieces it takes after the first.
    const std::thread::id caller = std::this_thread::get_id();
    BayesU::FanOut(scan.Pieces.size(), [&](std::size_t k) {
        std::uint64_t at = k == 0 ? 0 : places[k];
        CaseWriter writer(
            lines,
            [&](std::string_view bytes) {
                output.WriteAt(at, bytes);
                at += bytes.size();
                done += bytes.size();
            },
            places[k + 1] - at);
        if (k == 0) {
            writer.Put(head);
        }
        const auto goes = [&]() {
            if (stop) {
                return false;
            }
            if (std::this_thread::get_id() == caller && progress != nullptr && progress->Report &&
                !progress->Report(done, total)) {
                progress->Cancelled = true;
                stop = true;
            }
            return !stop.load();
        };
        if (writer.Cases(scan, k, goes) && at != places[k + 1]) {
            throw std::logic_error("the cases of a piece took other room than counted");
        }
    });
    if (stop) {
        return cancelled(problem);
    }
    output.Commit();
    return true;
}

std::string DefaultCollectionPath(std::string_view tablePath) {
    std::filesystem::path path{std::string(tablePath)};
    path.replace_extension(".tessaro");
    return path.string();
}

} // namespace TableImport
