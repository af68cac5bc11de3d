/*
 * Keeps each text in a reference-counted block that also leads to the block of its lower-cased
 * form. A String is one pointer to such a block, null for the empty text. makeRep builds blocks
 * and release frees them with their last reference. Interning through a StringPool makes texts
 * that lower-case alike share one lower block, so SameText can often stop at comparing pointers.
 */
#include "bayes_string.h"

#include "text_rules.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <new>

namespace BayesU {

struct String::Rep {
    // Starts at 1: that reference belongs to the caller of makeRep.
    std::atomic<std::size_t> refs{1};
    std::size_t size = 0;
    std::size_t hash = 0;
    // The lower-cased form: this Rep itself when the text is already lower-case (no reference
    // held then), otherwise another Rep on which this one holds a reference.
    Rep* lower = nullptr;

    // The characters follow the header in the same allocation, without a terminating zero, so size
    // is needed to read them.
    char* chars() noexcept { return reinterpret_cast<char*>(this + 1); }
    std::string_view view() noexcept { return {chars(), size}; }
};

namespace {

std::size_t hashOf(std::string_view text) noexcept { return std::hash<std::string_view>{}(text); }

constexpr std::string_view kEmpty{};

} // namespace

String::Rep* String::makeRep(std::string_view text, StringPool* pool) {
    void* memory = ::operator new(sizeof(Rep) + text.size());
    Rep* rep = new (memory) Rep;
    rep->size = text.size();
    if (!text.empty()) {
        std::memcpy(rep->chars(), text.data(), text.size());
    }
    rep->hash = hashOf(text);
    try {
        std::string lowered = LowerCase(text);
        if (lowered == text) {
            rep->lower = rep;
        } else if (pool != nullptr) {
            String shared = pool->intern(lowered);
            rep->lower = shared.rep_;
            // Takes over the reference shared held; otherwise its destructor would give back one
            // that rep->lower relies on.
            shared.rep_ = nullptr;
        } else {
            rep->lower = makeRep(lowered, nullptr);
        }
    } catch (...) {
        // Whatever throws does so before lower is set, so only this block has to be freed.
        rep->~Rep();
        ::operator delete(memory);
        throw;
    }
    return rep;
}

void String::release(Rep* rep) noexcept {
    while (rep != nullptr && rep->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // Read before the block is destroyed. The loop then drops the reference held on the lower
        // block; a text that is its own lower form holds none, so null ends it.
        Rep* lower = rep->lower == rep ? nullptr : rep->lower;
        rep->~Rep();
        ::operator delete(rep);
        rep = lower;
    }
}

String::String(std::string_view text) : rep_(text.empty() ? nullptr : makeRep(text, nullptr)) {}

String::String(const String& other) noexcept : rep_(other.rep_) {
    if (rep_ != nullptr) {
        rep_->refs.fetch_add(1, std::memory_order_relaxed);
    }
}

String& String::operator=(const String& other) noexcept {
    // Counted before the release, so that assigning a String to itself cannot free its block.
    if (other.rep_ != nullptr) {
        other.rep_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    release(rep_);
    rep_ = other.rep_;
    return *this;
}

String& String::operator=(String&& other) noexcept {
    if (this != &other) {
        release(rep_);
        rep_ = other.rep_;
        other.rep_ = nullptr;
    }
    return *this;
}

String::~String() { release(rep_); }

std::string_view String::view() const noexcept { return rep_ ? rep_->view() : kEmpty; }

std::string_view String::lowered() const noexcept {
    return rep_ ? rep_->lower->view() : kEmpty;
}

std::size_t String::loweredHash() const noexcept {
    return rep_ ? rep_->lower->hash : hashOf(kEmpty);
}

String String::lowerString() const noexcept {
    if (rep_ == nullptr) {
        return {};
    }
    // The private constructor does not count, so the new String's reference is added here.
    rep_->lower->refs.fetch_add(1, std::memory_order_relaxed);
    return String(rep_->lower);
}

const void* String::loweredIdentity() const noexcept { return rep_ ? rep_->lower : nullptr; }

String StringPool::intern(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    if (auto found = texts_.find(text); found != texts_.end()) {
        return found->second;
    }
    String made(String::makeRep(text, this));
    // The key views characters in the block that the stored String keeps alive, so it stays valid
    // as long as the entry.
    texts_.emplace(made.view(), made);
    return made;
}

bool SameText(const String& a, const String& b) noexcept {
    if (a.loweredIdentity() == b.loweredIdentity()) {
        return true;
    }
    // Texts not made by one pool may have separate lower blocks with equal contents; unequal
    // hashes settle most differences cheaply.
    return a.loweredHash() == b.loweredHash() && a.lowered() == b.lowered();
}

} // namespace BayesU
