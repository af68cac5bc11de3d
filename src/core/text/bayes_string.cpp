/*
 * Builds, shares and frees the buffers behind String. makeRep puts header and bytes in one
 * allocation and links it to its lower-cased form, taken from the pool when there is one, and
 * destroy follows that link once the last reference is gone. SameText compares those linked forms,
 * by address first.
 */
#include "bayes_string.h"

#include "text_rules.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <new>

namespace BayesU {

namespace {

std::size_t HashOf(std::string_view text) noexcept {
    return std::hash<std::string_view>{}(text);
}

// True when lower-casing cannot change the text: ASCII without capitals. Texts with other
// bytes go through the full mapping.
bool IsPlainLowerAscii(std::string_view text) noexcept {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || (byte >= 'A' && byte <= 'Z')) {
            return false;
        }
    }
    return true;
}

} // namespace

String::Rep* String::makeRep(std::string_view text, StringPool* pool) {
    void* memory = ::operator new(sizeof(Rep) + text.size());
    Rep* rep = new (memory) Rep;
    rep->size = text.size();
    if (!text.empty()) {
        std::memcpy(rep->chars(), text.data(), text.size());
    }
    rep->hash = HashOf(text);
    if (IsPlainLowerAscii(text)) {
        rep->lower = rep; // no lower-cased copy, which for a huge text would be a third one
        return rep;
    }
    try {
        std::string lowered = LowerCase(text);
        if (lowered == text) {
            rep->lower = rep;
        } else if (pool != nullptr) {
            // intern returns a String that holds a reference; clearing its rep_ hands that
            // reference to rep->lower, where its destructor would otherwise drop it.
            String shared = pool->intern(lowered);
            rep->lower = shared.rep_;
            shared.rep_ = nullptr;
        } else {
            rep->lower = makeRep(lowered, nullptr);
        }
    } catch (...) {
        rep->~Rep();
        ::operator delete(memory);
        throw;
    }
    return rep;
}

void String::destroy(Rep* rep) noexcept {
    for (;;) {
        // The link is read before the Rep is destroyed. A Rep that is its own lower form holds no
        // reference on itself, so there is nothing more to drop.
        Rep* lower = rep->lower == rep ? nullptr : rep->lower;
        rep->~Rep();
        ::operator delete(rep);
        if (lower == nullptr || lower->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) {
            return;
        }
        rep = lower;
    }
}

String::String(std::string_view text) : rep_(text.empty() ? nullptr : makeRep(text, nullptr)) {}

String String::lowerString() const noexcept {
    if (rep_ == nullptr) {
        return {};
    }
    // The private constructor adopts a reference without counting it, so it is counted here first.
    rep_->lower->refs.fetch_add(1, std::memory_order_relaxed);
    return String(rep_->lower);
}

String StringPool::intern(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    if (auto found = texts_.find(text); found != texts_.end()) {
        return found->second;
    }
    String made(String::makeRep(text, this));
    // The key views the bytes of the shared buffer, which the stored String keeps alive as long as
    // the entry.
    texts_.emplace(made.view(), made);
    return made;
}

bool SameText(const String& a, const String& b) noexcept {
    if (a.loweredIdentity() == b.loweredIdentity()) {
        return true;
    }
    // Differing hashes settle most unequal texts without comparing bytes.
    return a.loweredHash() == b.loweredHash() && a.lowered() == b.lowered();
}

} // namespace BayesU
