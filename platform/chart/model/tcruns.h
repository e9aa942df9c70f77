#pragma once
// Point storage a series leaves behind, kept for the next series of the
// same thread to grow into. A chart drawn again removes its series and
// adds them anew; with the runs kept, the new points are written into
// pages the process has already used, rather than into fresh ones that
// the system must map and clear one by one as they are first touched (on
// a virtual machine, some microseconds a page). A run below `least` bytes
// is neither kept nor asked for; at most `most` bytes in `count` runs are
// kept, the largest first.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace tchart {

template <class T>
class KeptRuns {
public:
    static constexpr std::size_t least = std::size_t{64} << 10;
    static constexpr std::size_t most = std::size_t{16} << 20;
    static constexpr std::size_t count = 8;
    static constexpr std::size_t spread = 8;

    // Takes v's run when it is worth keeping and leaves v empty; a run
    // that does not fit beside larger ones kept is freed. Without memory
    // for the list of runs, v keeps its run.
    void give(std::vector<T>& v) noexcept {
        const std::size_t bytes = v.capacity() * sizeof(T);
        if (bytes < least || bytes > most) return;
        try {
            kept_.reserve(count + 1);
        } catch (...) {
            return;
        }
        v.clear();
        kept_.push_back(std::move(v));
        v = std::vector<T>();
        bytes_ += bytes;
        // The smallest go first: they are the cheapest to make again.
        while (bytes_ > most || kept_.size() > count) {
            auto smallest = std::min_element(kept_.begin(), kept_.end(), [](const auto& a, const auto& b) {
                return a.capacity() < b.capacity();
            });
            bytes_ -= smallest->capacity() * sizeof(T);
            kept_.erase(smallest);
        }
    }

    // Makes room in v for n more values, as push_back or insert would
    // (at least double the capacity), in the smallest kept run that holds
    // them, with v's values copied in; v's own run is given back. False
    // when v has room already, needs less than `least` bytes, or no kept
    // run holds it without being over `spread` times too large: the vector
    // then grows as it would.
    bool grow(std::vector<T>& v, std::size_t n) {
        const std::size_t need = v.size() + n;
        if (need <= v.capacity() || kept_.empty()) return false;
        const std::size_t want = std::max(need, 2 * v.capacity());
        if (want * sizeof(T) < least) return false;
        auto best = kept_.end();
        for (auto it = kept_.begin(); it != kept_.end(); ++it)
            if (it->capacity() >= want && it->capacity() / spread <= want &&
                (best == kept_.end() || it->capacity() < best->capacity()))
                best = it;
        if (best == kept_.end()) return false;
        std::vector<T> run = std::move(*best);
        bytes_ -= run.capacity() * sizeof(T);
        kept_.erase(best);
        run.insert(run.end(), v.begin(), v.end());
        std::swap(run, v);
        give(run);
        return true;
    }

    std::size_t bytes() const noexcept { return bytes_; }
    std::size_t runs() const noexcept { return kept_.size(); }

private:
    std::vector<std::vector<T>> kept_;
    std::size_t bytes_ = 0;
};

}  // namespace tchart
