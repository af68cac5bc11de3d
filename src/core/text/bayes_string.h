#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace BayesU {

// An immutable UTF-8 text with value semantics. Copies share one buffer, so a collection
// that repeats the same few names and values a million times holds each distinct text once.
// Every text carries its lower-cased form, computed once when the text is made; that form is
// what the same-text rule compares.
class String {
  public:
    String() noexcept = default;
    String(std::string_view text);
    String(const char* text) : String(std::string_view(text)) {}
    String(const std::string& text) : String(std::string_view(text)) {}
    String(const String& other) noexcept : rep_(other.rep_) { retain(rep_); }
    String(String&& other) noexcept : rep_(other.rep_) { other.rep_ = nullptr; }
    String& operator=(const String& other) noexcept {
        retain(other.rep_);
        release(rep_);
        rep_ = other.rep_;
        return *this;
    }
    String& operator=(String&& other) noexcept {
        if (this != &other) {
            release(rep_);
            rep_ = other.rep_;
            other.rep_ = nullptr;
        }
        return *this;
    }
    ~String() { release(rep_); }

    std::string_view view() const noexcept { return rep_ ? rep_->view() : std::string_view(); }
    operator std::string_view() const noexcept { return view(); }
    std::string str() const { return std::string(view()); }
    const char* data() const noexcept { return view().data(); }
    std::size_t size() const noexcept { return view().size(); }
    bool empty() const noexcept { return size() == 0; }

    // The text lower-cased by the same-text rule, and a hash of it.
    std::string_view lowered() const noexcept {
        return rep_ ? rep_->lower->view() : std::string_view();
    }
    std::size_t loweredHash() const noexcept {
        return rep_ ? rep_->lower->hash : std::hash<std::string_view>{}(std::string_view());
    }
    // The lower-cased form as a String of its own (sharing storage where it can).
    String lowerString() const noexcept;
    // Equal for texts made by one StringPool exactly when they are the same text; texts from
    // elsewhere may be the same text with different identities (compare with SameText then).
    const void* loweredIdentity() const noexcept { return rep_ ? rep_->lower : nullptr; }

    friend bool operator==(const String& a, const String& b) noexcept {
        return a.rep_ == b.rep_ || a.view() == b.view();
    }
    friend bool operator==(const String& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const String& a, const char* b) noexcept {
        return a.view() == std::string_view(b);
    }
    friend bool operator==(const String& a, const std::string& b) noexcept {
        return a.view() == std::string_view(b);
    }

  private:
    // The shared buffer: the counts and the lower-cased form in front of the bytes. Defined
    // here so that copies and the accessors above inline; the counting loops call them for
    // every text of every case.
    struct Rep {
        std::atomic<std::size_t> refs{1};
        std::size_t size = 0;
        std::size_t hash = 0;
        // The lower-cased form: this Rep itself when the text is already lower-case (no
        // reference held then), otherwise another Rep on which this one holds a reference.
        Rep* lower = nullptr;

        const char* chars() const noexcept { return reinterpret_cast<const char*>(this + 1); }
        char* chars() noexcept { return reinterpret_cast<char*>(this + 1); }
        std::string_view view() const noexcept { return {chars(), size}; }
    };

    explicit String(Rep* rep) noexcept : rep_(rep) {}
    static Rep* makeRep(std::string_view text, class StringPool* pool);
    static void retain(Rep* rep) noexcept {
        if (rep != nullptr) {
            rep->refs.fetch_add(1, std::memory_order_relaxed);
        }
    }
    static void release(Rep* rep) noexcept {
        if (rep != nullptr && rep->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            destroy(rep);
        }
    }
    // Frees a Rep whose last reference is gone, and drops its hold on its lower-cased form.
    static void destroy(Rep* rep) noexcept;
    Rep* rep_ = nullptr;

    friend class StringPool;
};

// Hands out one shared String per distinct text, and lets all texts that lower-case alike
// share one lower-cased String, so the same-text rule mostly compares pointers.
class StringPool {
  public:
    String intern(std::string_view text);
    std::size_t size() const noexcept { return texts_.size(); }

  private:
    std::unordered_map<std::string_view, String> texts_;
};

// The same-text rule: the lower-cased forms are equal byte for byte.
bool SameText(const String& a, const String& b) noexcept;

} // namespace BayesU
