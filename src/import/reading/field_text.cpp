#include "field_text.h"

#include "encoding.h"

#include <algorithm>
#include <cstring>

namespace TableImport {

FieldTexts::FieldTexts(const TReadOptions& options)
    : encoding_(options.Encoding), markers_(options.MissingMarkers) {}

bool HasHighBytes(std::string_view bytes) noexcept {
    std::size_t at = 0;
    // Eight bytes at a time: a cell is usually short, a long one should not cost a byte a step.
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        if ((word & 0x8080808080808080ULL) != 0) {
            return true;
        }
    }
    for (; at < bytes.size(); ++at) {
        if ((static_cast<unsigned char>(bytes[at]) & 0x80) != 0) {
            return true;
        }
    }
    return false;
}

std::string& FieldTexts::Slot(std::size_t slot) {
    if (slots_.size() <= slot) {
        slots_.resize(slot + 1);
    }
    return slots_[slot];
}

std::string_view FieldTexts::Text(std::string_view raw, std::size_t slot, std::size_t line) {
    if (encoding_ == TEncoding::Utf8 || !HasHighBytes(raw)) {
        return raw;
    }
    if (encoding_ == TEncoding::Auto) {
        if (BayesU::IsValidUtf8(raw)) {
            return raw;
        }
        // The table is not UTF-8: this text and every later one are Windows-1252.
        notes_.NotUtf8Line = line;
        encoding_ = TEncoding::Windows1252;
    }
    if (converted_.size() <= slot) {
        converted_.resize(slot + 1);
    }
    converted_[slot] = BayesU::Windows1252ToUtf8(raw);
    return converted_[slot];
}

bool FieldTexts::isListed(std::string_view text) const noexcept {
    return std::find(markers_.begin(), markers_.end(), text) != markers_.end();
}

} // namespace TableImport
