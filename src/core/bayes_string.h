#pragma once

#include <cstddef>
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
    String(const String& other) noexcept;
    String(String&& other) noexcept : rep_(other.rep_) { other.rep_ = nullptr; }
    String& operator=(const String& other) noexcept;
    String& operator=(String&& other) noexcept;
    ~String();

    std::string_view view() const noexcept;
    operator std::string_view() const noexcept { return view(); }
    std::string str() const { return std::string(view()); }
    const char* data() const noexcept { return view().data(); }
    std::size_t size() const noexcept { return view().size(); }
    bool empty() const noexcept { return size() == 0; }

    // The text lower-cased by the same-text rule, and a hash of it.
    std::string_view lowered() const noexcept;
    std::size_t loweredHash() const noexcept;
    // The lower-cased form as a String of its own (sharing storage where it can).
    String lowerString() const noexcept;
    // Equal for texts made by one StringPool exactly when they are the same text; texts from
    // elsewhere may be the same text with different identities (compare with SameText then).
    const void* loweredIdentity() const noexcept;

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
    struct Rep;
    explicit String(Rep* rep) noexcept : rep_(rep) {}
    static Rep* makeRep(std::string_view text, class StringPool* pool);
    static void release(Rep* rep) noexcept;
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
