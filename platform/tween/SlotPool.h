#pragma once
// Which slots of a system's parallel columns (the hot data a frame touches, apart from the
// rest) are in use. Freed slots are reused, so a frame with nothing starting or ending
// allocates nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sw {

class SlotPool {
public:
    template <class... Column>
    static void Reserve(std::size_t n, std::vector<Column>&... columns) {
        (columns.reserve(n), ...);
    }
    // A free slot, as its last user left it; the columns grow by one when none is free.
    template <class... Column>
    std::uint32_t Take(std::vector<Column>&... columns) {
        std::uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            std::size_t n = 0;
            ((n = columns.size()), ...);  // all the same length
            slot = std::uint32_t(n);
            (columns.emplace_back(), ...);
        }
        ++active_;
        return slot;
    }
    void Give(std::uint32_t slot) {
        free_.push_back(slot);
        --active_;
    }
    int active() const { return active_; }

private:
    std::vector<std::uint32_t> free_;
    int active_ = 0;
};

}  // namespace sw
