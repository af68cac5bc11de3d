#include "collection_reader.h"

#include "encoding.h"
#include "line_reader.h"
#include "text_rules.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace BayesU {

namespace {

// Asks for transparent huge pages on a large buffer that is about to be filled: one fault per
// 2 MiB instead of one per 4 KiB. Only advice, so a failure changes nothing; other systems
// do without.
void adviseHugePages([[maybe_unused]] const void* data, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (start + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t end = (start + bytes) & ~(kHuge - 1);
    if (end > begin) {
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
#endif
}

std::uint64_t load64(const char* p) noexcept {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

std::uint64_t load32(const char* p) noexcept {
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// A cheap hash for the short texts of a collection. The last bytes are read with loads that
// may overlap, never byte by byte into a word, which would stall on store forwarding.
std::uint64_t hashBytes(std::string_view text) noexcept {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    const char* p = text.data();
    const std::size_t n = text.size();
    auto mix = [](std::uint64_t hash, std::uint64_t word) {
        hash = (hash ^ word) * kMultiplier;
        return hash ^ (hash >> 29);
    };
    std::uint64_t hash = n * kMultiplier;
    if (n >= 8) {
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            hash = mix(hash, load64(p + i));
        }
        if (i != n) {
            hash = mix(hash, load64(p + n - 8));
        }
    } else if (n >= 4) {
        hash = mix(hash, (load32(p) << 32) | load32(p + n - 4));
    } else if (n != 0) {
        const auto byte = [p](std::size_t i) {
            return std::uint64_t{static_cast<unsigned char>(p[i])};
        };
        hash = mix(hash, byte(0) | (byte(n / 2) << 8) | (byte(n - 1) << 16));
    }
    return hash * kMultiplier;
}

// The texts of one load, each distinct text stored once. In front of the pool sits an
// open-addressing table with a cheap hash, because a collection repeats its few texts on
// millions of lines and this lookup is the reader's hottest path.
class TextTable {
  public:
    String intern(std::string_view text) {
        if (text.empty()) {
            return {};
        }
        const std::uint64_t hash = hashBytes(text);
        std::size_t mask = slots_.size() - 1;
        std::size_t i = hash & mask;
        for (; !slots_[i].key.empty(); i = (i + 1) & mask) {
            if (slots_[i].hash == hash && slots_[i].key == text) {
                return slots_[i].text;
            }
        }
        if (2 * (used_ + 1) > slots_.size()) {
            grow();
            mask = slots_.size() - 1;
            for (i = hash & mask; !slots_[i].key.empty(); i = (i + 1) & mask) {
            }
        }
        Slot& slot = slots_[i];
        slot.text = pool_.intern(text);
        slot.key = slot.text.view();
        slot.hash = hash;
        ++used_;
        return slot.text;
    }

  private:
    // The key views the slot's own text, whose storage never moves.
    struct Slot {
        std::uint64_t hash = 0;
        std::string_view key;
        String text;
    };

    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (Slot& slot : old) {
            if (!slot.key.empty()) {
                std::size_t i = slot.hash & mask;
                while (!slots_[i].key.empty()) {
                    i = (i + 1) & mask;
                }
                slots_[i] = std::move(slot);
            }
        }
    }

    StringPool pool_;
    std::vector<Slot> slots_ = std::vector<Slot>(256);
    std::size_t used_ = 0;
};

bool isCaseHeader(std::string_view line, std::size_t& close) noexcept {
    if (line.empty() || line.front() != '[') {
        return false;
    }
    close = line.find(']');
    return close != std::string_view::npos && close >= 2;
}

bool isResultsHeader(std::string_view line, std::size_t& close) noexcept {
    if (line.empty() || line.front() != '{') {
        return false;
    }
    const std::size_t bar = line.find('|');
    close = line.find('}');
    return bar != std::string_view::npos && close != std::string_view::npos && close > bar &&
           close == line.size() - 1;
}

// "name = value": the first "=" (at Equals, found by the line's scan) is not the first
// character. The line is trimmed already, so the name can only end in blanks and the value
// only start with them.
bool splitPair(std::string_view line, std::size_t equals, std::string_view& name,
               std::string_view& value) noexcept {
    if (equals == std::string_view::npos || equals == 0) {
        return false;
    }
    std::size_t nameEnd = equals;
    while (nameEnd > 0 && static_cast<unsigned char>(line[nameEnd - 1]) <= 32) {
        --nameEnd;
    }
    std::size_t valueBegin = equals + 1;
    while (valueBegin < line.size() && static_cast<unsigned char>(line[valueBegin]) <= 32) {
        ++valueBegin;
    }
    name = line.substr(0, nameEnd);
    value = line.substr(valueBegin);
    return true;
}

// Byte equality for the short texts of a collection, without a call to memcmp: overlapping
// loads that stay inside both texts.
bool sameBytes(std::string_view a, std::string_view b) noexcept {
    const std::size_t n = a.size();
    if (n != b.size()) {
        return false;
    }
    const char* p = a.data();
    const char* q = b.data();
    if (n >= 8) {
        if (n > 16) {
            return std::memcmp(p, q, n) == 0;
        }
        return load64(p) == load64(q) && load64(p + n - 8) == load64(q + n - 8);
    }
    if (n >= 4) {
        return load32(p) == load32(q) && load32(p + n - 4) == load32(q + n - 4);
    }
    // The first, middle and last bytes cover a text of up to three.
    return n == 0 || (p[0] == q[0] && p[n / 2] == q[n / 2] && p[n - 1] == q[n - 1]);
}

// The texts last seen in one place, looked up by their bytes. Every entry is a text of the
// table itself, so a hit is exactly what interning those bytes would give, without hashing.
template <std::size_t Size> class RecentTexts {
  public:
    const String* find(std::string_view bytes) const noexcept {
        for (std::size_t i = 0; i < count_; ++i) {
            if (sameBytes(texts_[i].view(), bytes)) {
                return &texts_[i];
            }
        }
        return nullptr;
    }

    void add(const String& text) {
        if (count_ < Size) {
            texts_[count_++] = text;
        } else {
            texts_[next_] = text;
            next_ = (next_ + 1) % Size;
        }
    }

  private:
    std::array<String, Size> texts_;
    std::size_t count_ = 0;
    std::size_t next_ = 0;
};

constexpr std::string_view kTextAfterCaseHeader = "text after \"]\" in a case header";

// Builds a collection from the lines of a file, one line at a time.
class CollectionBuilder {
  public:
    CollectionBuilder(TValueCollection& collection, TProblem* problem)
        : collection_(collection), problem_(problem) {}

    // The size of the whole text, when known, so that the cases can be counted in advance.
    void expectBytes(std::uint64_t bytes) noexcept { expectedBytes_ = bytes; }

    bool operator()(std::string_view rawLine) {
        ++lineNumber_;
        bytesRead_ += rawLine.size() + 1;
        // One pass over the short line finds where a comment starts, the first "=" before it
        // and whether any byte is outside ASCII.
        const char* const bytes = rawLine.data();
        const std::size_t size = rawLine.size();
        std::size_t end = size;
        std::size_t equals = std::string_view::npos;
        unsigned char seen = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const char c = bytes[i];
            seen |= static_cast<unsigned char>(c);
            if (c == '/') {
                if (i + 1 < size && bytes[i + 1] == '/') {
                    end = i;
                    break;
                }
            } else if (c == '=' && equals == std::string_view::npos) {
                equals = i;
            }
        }
        const std::string_view line = Trim(rawLine.substr(0, end));
        if (line.empty()) {
            return true;
        }
        // Trimming never removes an "=", so it lies inside the line.
        equals_ = equals == std::string_view::npos
                      ? equals
                      : equals - static_cast<std::size_t>(line.data() - bytes);
        // The line forms are told apart by ASCII characters alone, which read the same in
        // both encodings; only the texts that are kept need converting.
        lineIsUtf8_ = (seen & 0x80) == 0 || IsValidUtf8(line);
        switch (state_) {
        case State::ResultsHeader:
            return resultsHeader(line);
        case State::FirstDefinition:
            return firstDefinition(line);
        case State::Definitions:
            return definition(line);
        case State::FirstAssignment:
            return firstAssignment(line);
        case State::Assignments:
            return assignment(line);
        }
        return false;
    }

    // The end of the text: true when the last case has an assignment.
    bool finish() {
        if (failed_) {
            return false;
        }
        switch (state_) {
        case State::ResultsHeader:
            return fail("no results header");
        case State::FirstDefinition:
            return fail("no value definition");
        case State::Definitions:
            return fail("no case");
        case State::FirstAssignment:
            lineNumber_ = caseLine_;
            return fail("the last case has no assignment");
        case State::Assignments:
            return true;
        }
        return false;
    }

  private:
    enum class State { ResultsHeader, FirstDefinition, Definitions, FirstAssignment, Assignments };

    bool fail(std::string_view reason) {
        failed_ = true;
        if (problem_ != nullptr) {
            problem_->Line = lineNumber_;
            problem_->Reason = reason;
        }
        return false;
    }

    String text(std::string_view bytes) {
        if (lineIsUtf8_) {
            return texts_.intern(bytes);
        }
        return texts_.intern(Windows1252ToUtf8(bytes));
    }

    bool resultsHeader(std::string_view line) {
        std::size_t close = 0;
        if (!isResultsHeader(line, close)) {
            return fail("expected the results header \"{ a | b }\"");
        }
        TStringArray pieces;
        SplitString(line.substr(1, close - 1), "|", pieces);
        collection_.Results.reserve(pieces.size());
        for (const String& piece : pieces) {
            collection_.Results.push_back(text(piece.view()));
        }
        state_ = State::FirstDefinition;
        return true;
    }

    bool firstDefinition(std::string_view line) {
        std::string_view name;
        std::string_view value;
        if (!splitPair(line, equals_, name, value)) {
            return fail("expected the first value definition \"name = value\"");
        }
        if (value.empty()) {
            return fail("the first value definition has no value");
        }
        addDefinition(name, value);
        state_ = State::Definitions;
        return true;
    }

    bool definition(std::string_view line) {
        if (std::size_t close = 0; isCaseHeader(line, close)) {
            return caseHeader(line, close);
        }
        std::string_view name;
        std::string_view value;
        if (!splitPair(line, equals_, name, value)) {
            return fail(
                "expected a value definition \"name = value\" or a case header \"[result]\"");
        }
        addDefinition(name, value);
        return true;
    }

    bool caseHeader(std::string_view line, std::size_t close) {
        if (close != line.size() - 1) {
            return fail(kTextAfterCaseHeader);
        }
        const std::string_view result = Trim(line.substr(1, close - 1));
        const String* known = lineIsUtf8_ ? recentResults_.find(result) : nullptr;
        if (collection_.ValueLists.empty()) {
            bytesBeforeCases_ = bytesRead_;
        } else if (collection_.ValueLists.size() == kSampledCases) {
            reserveCases();
        }
        TValueList& added = collection_.ValueLists.emplace_back();
        added.Assigns = TValueAssigns(caseAllocator_);
        if (known != nullptr) {
            added.Result = *known;
        } else {
            added.Result = text(result);
            recentResults_.add(added.Result);
        }
        added.Assigns.reserve(collection_.ValueSets.size());
        caseIdentities_.clear();
        if (!caseNames_.empty()) {
            caseNames_ = {};
        }
        linesBefore_ = std::min(caseLines_, kPredictedLines);
        caseLines_ = 0;
        caseInStep_ = true;
        caseLine_ = lineNumber_;
        state_ = State::FirstAssignment;
        return true;
    }

    bool firstAssignment(std::string_view line) {
        std::string_view name;
        std::string_view value;
        if (!splitPair(line, equals_, name, value)) {
            return fail("a case header must be followed by \"name = value\"");
        }
        addAssignment(name, value);
        state_ = State::Assignments;
        return true;
    }

    bool assignment(std::string_view line) {
        if (std::size_t close = 0; isCaseHeader(line, close)) {
            return caseHeader(line, close);
        }
        std::string_view name;
        std::string_view value;
        if (!splitPair(line, equals_, name, value)) {
            return fail("expected \"name = value\" or a case header \"[result]\"");
        }
        addAssignment(name, value);
        return true;
    }

    void addDefinition(std::string_view nameBytes, std::string_view valueBytes) {
        String name = text(nameBytes);
        String value = text(valueBytes);
        const auto [found, isNew] =
            setIndex_.try_emplace(name.loweredIdentity(), collection_.ValueSets.size());
        if (isNew) {
            collection_.ValueSets.push_back({std::move(name), {}});
            setValues_.emplace_back();
        }
        const std::size_t index = found->second;
        if (setValues_[index].insert(value.loweredIdentity()).second) {
            collection_.ValueSets[index].Values.push_back(std::move(value));
        }
    }

    // Reserves room for the cases that the rest of the text holds if its cases are as long
    // as the first ones: growing by doubling would move every case and touch twice the
    // memory. Reserved but unused room is never touched, so it costs no memory; still, no
    // more is reserved than the rest of the text could hold at the least bytes per case.
    void reserveCases() {
        const std::uint64_t sampled = bytesRead_ - bytesBeforeCases_;
        if (expectedBytes_ <= bytesRead_ || sampled == 0) {
            return;
        }
        const std::uint64_t rest = expectedBytes_ - bytesRead_;
        std::uint64_t more =
            rest / sampled * kSampledCases + rest % sampled * kSampledCases / sampled;
        more += more / 16 + 16;
        more = std::min(more, rest / kLeastCaseBytes + 1);
        TValueLists& cases = collection_.ValueLists;
        if (more > cases.max_size() - cases.size()) {
            return;
        }
        cases.reserve(cases.size() + static_cast<std::size_t>(more));
        adviseHugePages(cases.data(), cases.capacity() * sizeof(TValueList));
    }

    // Most cases repeat the names of the case before in the same order, with one of a few
    // values each; the previous case's line at the same place predicts the texts, and a
    // prediction is taken only when the bytes are equal.
    void addAssignment(std::string_view nameBytes, std::string_view valueBytes) {
        const std::size_t at = caseLines_++;
        if (at >= kPredictedLines) {
            addAssignment(text(nameBytes), text(valueBytes));
            return;
        }
        if (at == lines_.size()) {
            lines_.emplace_back();
        }
        LineMemory& memory = lines_[at];
        const bool nameKnown = lineIsUtf8_ && sameBytes(memory.name.view(), nameBytes);
        String value;
        if (const String* known = lineIsUtf8_ ? memory.values.find(valueBytes) : nullptr) {
            value = *known;
        } else {
            value = text(valueBytes);
            memory.values.add(value);
        }
        // The previous case's name here differed from its names before; the lines before this
        // one named the same texts again, so this name is new in the case too.
        if (nameKnown && caseInStep_ && at < linesBefore_ && memory.added) {
            TValueAssigns& assigns = collection_.ValueLists.back().Assigns;
            caseIdentities_.push_back(memory.name.loweredIdentity());
            assigns.push_back({memory.name, std::move(value)});
            return;
        }
        const std::size_t before = collection_.ValueLists.back().Assigns.size();
        if (!nameKnown) {
            memory.name = text(nameBytes);
        }
        addAssignment(memory.name, std::move(value));
        memory.added = collection_.ValueLists.back().Assigns.size() > before;
        caseInStep_ = caseInStep_ && nameKnown;
    }

    void addAssignment(String name, String value) {
        TValueAssigns& assigns = collection_.ValueLists.back().Assigns;
        const void* identity = name.loweredIdentity();
        // A case has a handful of assignments, so a scan of pointers finds a repeated name;
        // only a case of very many assignments gets an index, so that it cannot take
        // quadratic time.
        if (caseNames_.empty()) {
            for (std::size_t i = 0; i < caseIdentities_.size(); ++i) {
                if (caseIdentities_[i] == identity) {
                    assigns[i].Value = std::move(value);
                    return;
                }
            }
            assigns.push_back({std::move(name), std::move(value)});
            caseIdentities_.push_back(identity);
            if (assigns.size() > kScannedAssigns) {
                for (std::size_t i = 0; i < caseIdentities_.size(); ++i) {
                    caseNames_.emplace(caseIdentities_[i], i);
                }
            }
            return;
        }
        const auto [found, isNew] = caseNames_.try_emplace(identity, assigns.size());
        if (isNew) {
            assigns.push_back({std::move(name), std::move(value)});
        } else {
            assigns[found->second].Value = std::move(value);
        }
    }

    static constexpr std::size_t kScannedAssigns = 32;
    // The cases whose length predicts the others', and the fewest bytes a case can take:
    // "[r]" and "n=", each with its line end.
    static constexpr std::size_t kSampledCases = 64;
    static constexpr std::uint64_t kLeastCaseBytes = 7;
    // Lines further into a case than this are not predicted; it keeps the fast path within
    // the scanned cases, where caseIdentities_ is the whole index.
    static constexpr std::size_t kPredictedLines = kScannedAssigns;

    // What the assignment line at one place in a case said last.
    struct LineMemory {
        String name;
        // The line added a new assignment: its name differed from the case's names before.
        bool added = false;
        RecentTexts<8> values;
    };

    TValueCollection& collection_;
    TProblem* problem_;
    // The cases' assignments share one arena, which lives as long as any case uses it.
    CaseAllocator<TValueAssign> caseAllocator_{new CaseArena};
    TextTable texts_;
    State state_ = State::ResultsHeader;
    std::size_t lineNumber_ = 0;
    std::size_t caseLine_ = 0;
    bool lineIsUtf8_ = true;
    bool failed_ = false;
    std::size_t equals_ = std::string_view::npos; // of the current line
    std::uint64_t expectedBytes_ = 0;
    std::uint64_t bytesRead_ = 0; // including one line end per line
    std::uint64_t bytesBeforeCases_ = 0;
    // The predictions: the assignment lines of the previous case by place, how many lines
    // that case had, how far into the current case we are, and whether every line so far
    // named the previous case's text at its place.
    std::vector<LineMemory> lines_;
    std::size_t linesBefore_ = 0;
    std::size_t caseLines_ = 0;
    bool caseInStep_ = false;
    RecentTexts<8> recentResults_;
    // Within one pool the lower-cased identity stands for the text under the same-text rule.
    std::unordered_map<const void*, std::size_t> setIndex_;
    std::vector<std::unordered_set<const void*>> setValues_;
    // The names of the current case: their identities side by side for a quick scan, and an
    // index once the case has grown long.
    std::vector<const void*> caseIdentities_;
    std::unordered_map<const void*, std::size_t> caseNames_;
};

void start(TValueCollection& Collection, TProblem* Problem) {
    Collection = {};
    if (Problem != nullptr) {
        *Problem = {};
    }
}

bool refuse(TProblem* Problem, std::string_view reason) {
    if (Problem != nullptr) {
        Problem->Reason = reason;
    }
    return false;
}

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

constexpr std::size_t kChunkSize = std::size_t{1} << 20;

std::string systemReason() {
    const int code = errno;
    return code != 0 ? std::generic_category().message(code) : std::string("read error");
}

} // namespace

bool ReadCollection(std::string_view Bytes, TValueCollection& Collection, TProblem* Problem) {
    start(Collection, Problem);
    CollectionBuilder builder(Collection, Problem);
    builder.expectBytes(Bytes.size());
    LineReader<CollectionBuilder> lines(builder);
    lines.feed(Bytes, true);
    return builder.finish();
}

bool LoadCollection(const std::string& FileName, TValueCollection& Collection) {
    return LoadCollection(FileName, Collection, nullptr);
}

bool LoadCollection(const std::string& FileName, TValueCollection& Collection, TProblem* Problem) {
    start(Collection, Problem);
    // Only a regular file is opened: a FIFO or a device could block or never end.
    std::error_code error;
    const auto status = std::filesystem::status(FileName, error);
    if (!std::filesystem::exists(status)) {
        return refuse(Problem, "no such file");
    }
    if (std::filesystem::is_directory(status)) {
        return refuse(Problem, "is a directory");
    }
    if (!std::filesystem::is_regular_file(status)) {
        return refuse(Problem, "not a regular file");
    }
    std::uintmax_t expected = std::filesystem::file_size(FileName, error);
    if (error) {
        expected = 0;
    }

    errno = 0;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(FileName.c_str(), "rb"));
    if (!file) {
        throw CollectionIoError(FileName, systemReason());
    }
    CollectionBuilder builder(Collection, Problem);
    builder.expectBytes(expected);
    LineReader<CollectionBuilder> lines(builder);
    std::vector<char> chunk(kChunkSize);
    for (;;) {
        const std::size_t count = std::fread(chunk.data(), 1, chunk.size(), file.get());
        if (count < chunk.size() && std::ferror(file.get())) {
            throw CollectionIoError(FileName, systemReason());
        }
        expected = expected > count ? expected - count : 0;
        lines.expectMore(static_cast<std::size_t>(expected));
        const bool last = count < chunk.size();
        if (!lines.feed(std::string_view(chunk.data(), count), last) || last) {
            break;
        }
    }
    return builder.finish();
}

} // namespace BayesU
