/*
 * Brings a table's bytes from memory or a file to the CSV or ARFF reader, which passes what it
 * finds to the caller's sink. DetectFormat judges by the name or the first bytes, and ReadTable
 * then goes through the source again from its start. A consumer ends the chunks early by returning
 * false. Trouble with the file itself is thrown as IoError, while a refused table comes back as
 * false with the reader's problem.
 */
#include "table_source.h"

#include "arff_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace TableImport {

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

template <class Reader> bool readWith(Reader& reader, const TTableSource& source) {
    bool goOn = true;
    // The assignment both stops the chunks and remembers the refusal, so finish is not called on a
    // reader whose feed has failed.
    ForEachChunk(source, [&](std::string_view chunk) { return goOn = reader.feed(chunk); });
    return goOn && reader.finish();
}

} // namespace

IoError::IoError(std::string path, std::string reason)
    : std::runtime_error(path + ": " + reason), path_(std::move(path)), reason_(std::move(reason)) {
}

void ForEachChunk(const TTableSource& source,
                  const std::function<bool(std::string_view chunk)>& consume) {
    // Bytes in memory go over as one chunk, even when there are none; an empty file makes no call
    // at all.
    if (source.Bytes) {
        consume(*source.Bytes);
        return;
    }
    const auto closer = [](std::FILE* file) { std::fclose(file); };
    const std::unique_ptr<std::FILE, decltype(closer)> file(std::fopen(source.Path.c_str(), "rb"),
                                                            closer);
    if (!file) {
        throw IoError(source.Path, std::strerror(errno));
    }
    std::vector<char> buffer(kChunk);
    while (true) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
        // A short read means the end or an error, and only ferror tells them apart. At the end the
        // last partial chunk is still handed over.
        if (got < buffer.size() && std::ferror(file.get())) {
            throw IoError(source.Path, std::strerror(errno));
        }
        if (got == 0 || !consume(std::string_view(buffer.data(), got))) {
            return;
        }
    }
}

TTableFormat DetectFormat(const TTableSource& source) {
    if (lowerAscii(source.Path).ends_with(".arff")) {
        return TTableFormat::Arff;
    }
    TTableFormat format = TTableFormat::Csv;
    std::string start;
    ForEachChunk(source, [&](std::string_view chunk) {
        start.append(chunk);
        std::string_view text(start);
        if (text.starts_with("\xEF\xBB\xBF")) {
            text.remove_prefix(3);
        }
        const auto first = text.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos) {
            // Blanks alone settle nothing yet, but after 1 MiB of them the search ends and the
            // format stays Csv.
            return start.size() < kChunk;
        }
        format = text[first] == '%' || text[first] == '@' ? TTableFormat::Arff : TTableFormat::Csv;
        return false;
    });
    return format;
}

bool ReadTable(const TTableSource& source, TTableFormat format, TCsvOptions& csv, TTableSink& sink,
               TProblem& problem) {
    if (format == TTableFormat::Arff) {
        ArffReader reader(sink);
        if (!readWith(reader, source)) {
            problem = reader.problem();
            return false;
        }
        return true;
    }
    CsvReader reader(sink, csv);
    const bool read = readWith(reader, source);
    // Set before the result is looked at, so the caller gets the reader's separator after a
    // failure too.
    csv.Separator = reader.separator();
    if (!read) {
        problem = reader.problem();
    }
    return read;
}

} // namespace TableImport
