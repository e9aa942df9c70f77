// Grid pages: pages kept in runs, and the cut of a direction's visible
// lines into pages by runs of lines of one size.
#include "grid/core/gxpages.h"

#include <algorithm>
#include <iterator>

namespace gx {

// ---- page_bands ------------------------------------------------------------------------

band page_bands::operator[](std::size_t i) const noexcept {
    auto it = std::upper_bound(runs_.begin(), runs_.end(), i,
                               [](std::size_t page, const run& r) { return page < r.before; });
    const run& r = *std::prev(it);
    const auto shift = static_cast<ROWCOL>((i - r.before) * r.step);
    return band{r.first.first + shift, r.first.last + shift, r.first.size};
}

void page_bands::append(const band& b, std::size_t n, ROWCOL step) {
    if (n == 0) return;
    runs_.push_back(run{b, step, pages_});
    pages_ += n;
}

// ---- the cut ---------------------------------------------------------------------------

namespace {

// The pages being cut: the open one (none before the first line) and
// those done.
struct page_cut {
    long long avail;
    page_bands done;
    band open{0, 0, 0};
    bool any = false;

    // Line k of size s (breaking: it has a break) goes on the open page,
    // or starts the next one when the open page holds some pixels and
    // would overflow, or k breaks.
    void line(ROWCOL k, long long s, bool breaking) {
        if (!any) {
            open = band{k, k, 0};
            any = true;
        } else if (open.size > 0 && (open.size + s > avail || breaking)) {
            done.append(open);
            open = band{k, k, 0};
        }
        open.size += s;
        open.last = k;
    }

    // Lines k..e, each of size s, only the first of them maybe breaking:
    // as line() for each in turn.
    void run(ROWCOL k, ROWCOL e, long long s, bool breaking) {
        line(k, s, breaking);
        ROWCOL left = e - k;  // the lines after k
        if (left == 0) return;
        if (s == 0) {
            // After k the open page is within avail or 0 pixels high: lines
            // of 0 pixels do not end it.
            open.last = e;
            return;
        }
        // As many as fit on the open page (which holds k, so some pixels).
        const long long room = avail - open.size;
        const ROWCOL fit = room <= 0 ? 0 : static_cast<ROWCOL>(std::min<long long>(room / s, left));
        open.size += static_cast<long long>(fit) * s;
        open.last += fit;
        left -= fit;
        if (left == 0) return;
        // Then full pages of per lines each (one line bigger than a page on
        // a page of its own), and the rest, at most per, stays open.
        done.append(open);
        const auto per = static_cast<ROWCOL>(std::clamp<long long>(avail / s, 1, left));
        const ROWCOL full = (left - 1) / per;
        const ROWCOL at = open.last + 1;
        done.append(band{at, at + per - 1, static_cast<long long>(per) * s}, full, per);
        left -= full * per;
        open = band{at + full * per, e, static_cast<long long>(left) * s};
    }
};

// The end of the run of lines of one size from the visible line k, at
// most last: before the next hidden line, the next break and the next
// change of size; their size in *size.
ROWCOL run_end(const page_lines& in, ROWCOL k, ROWCOL last, long long* size) {
    ROWCOL end = last;
    auto own = in.own.lower_bound(k);
    if (own != in.own.end() && own->first == k) {
        // Lines of the same own size one after another make one run.
        *size = own->second;
        ROWCOL e = k;
        for (auto n = std::next(own);
             e < end && n != in.own.end() && n->first == e + 1 && n->second == own->second; ++n)
            ++e;
        end = e;
    } else {
        *size = in.standard;
        if (own != in.own.end()) end = std::min(end, own->first - 1);
    }
    const ROWCOL hidden = in.hidden.next_in(k);
    if (hidden != GX_INVALID) end = std::min(end, hidden - 1);
    const auto brk = in.breaks.upper_bound(k);
    if (brk != in.breaks.end()) end = std::min(end, *brk - 1);
    return end;
}

}  // namespace

page_bands cut_pages(const page_lines& lines, ROWCOL first, ROWCOL last, long long avail) {
    page_cut cut{avail, {}};
    last = std::min(last, lines.count);
    for (ROWCOL k = std::max<ROWCOL>(first, 1); k <= last;) {
        k = lines.hidden.next_out(k);
        if (k == GX_INVALID || k > last) break;
        long long size = 0;
        const ROWCOL end = run_end(lines, k, last, &size);
        cut.run(k, end, size, lines.breaks.count(k) != 0);
        if (end == last) break;
        k = end + 1;
    }
    if (cut.any) cut.done.append(cut.open);
    return std::move(cut.done);
}

}  // namespace gx
