#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace BayesU {

// An open-addressing hash map from 64-bit keys to small values. The counting loop looks up
// every name and value of every case; std::unordered_map's node chasing would dominate it.
template <class Value> class FlatMap {
  public:
    const Value* find(std::uint64_t key) const noexcept {
        if (slots_.empty()) {
            return nullptr;
        }
        for (std::size_t at = mix(key) & mask();; at = (at + 1) & mask()) {
            const Slot& slot = slots_[at];
            if (!slot.used) {
                return nullptr;
            }
            if (slot.key == key) {
                return &slot.value;
            }
        }
    }

    // Stores value under key unless the key is present already; returns the stored value.
    Value& insert(std::uint64_t key, Value value) {
        if (2 * (used_ + 1) > slots_.size()) {
            grow();
        }
        for (std::size_t at = mix(key) & mask();; at = (at + 1) & mask()) {
            Slot& slot = slots_[at];
            if (!slot.used) {
                slot = Slot{key, value, true};
                ++used_;
                return slot.value;
            }
            if (slot.key == key) {
                return slot.value;
            }
        }
    }

    // Calls Visit(key, value) for every stored pair, in no particular order.
    template <class Visitor> void forEach(Visitor&& visit) const {
        for (const Slot& slot : slots_) {
            if (slot.used) {
                visit(slot.key, slot.value);
            }
        }
    }

  private:
    struct Slot {
        std::uint64_t key = 0;
        Value value{};
        bool used = false;
    };

    static std::size_t mix(std::uint64_t key) noexcept {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<std::size_t>(key);
    }
    std::size_t mask() const noexcept { return slots_.size() - 1; }

    void grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 16 : 2 * old.size(), Slot{});
        used_ = 0;
        for (const Slot& slot : old) {
            if (slot.used) {
                insert(slot.key, slot.value);
            }
        }
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

} // namespace BayesU
