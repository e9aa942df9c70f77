#pragma once
// Grid pages: the visible rows (or columns) of a printed range cut into
// pages. The lines between two hidden spans, two lines of their own size
// and two breaks all have one size, so how many of them fill a page is a
// division: the cut goes by such runs of lines, and keeps its pages in
// runs of alike pages too. A sheet of a million rows then costs its
// hidden spans, own sizes and breaks, neither its rows nor its pages.
// The caller owns the lines it hands over; the pages are values.
#include <cstddef>
#include <map>
#include <set>
#include <vector>

#include "grid/core/gxdefs.h"
#include "grid/core/gxstore.h"

namespace gx {

// The visible lines first..last printed on one page, and their pixels at
// 100 %.
struct band {
    ROWCOL first, last;
    long long size;
};

// The pages of one direction in runs: a run's pages hold as many lines
// and pixels each, every one step lines after the one before.
class page_bands {
public:
    std::size_t size() const noexcept { return pages_; }
    bool empty() const noexcept { return pages_ == 0; }
    // Page i, i below size(); logarithmic in the runs.
    band operator[](std::size_t i) const noexcept;
    // Appends n pages: b, then b moved on by step lines n - 1 times.
    void append(const band& b, std::size_t n = 1, ROWCOL step = 0);
    std::size_t runs() const noexcept { return runs_.size(); }

private:
    struct run {
        band first;
        ROWCOL step;
        std::size_t before;  // the pages of the runs before
    };
    std::vector<run> runs_;
    std::size_t pages_ = 0;
};

// One direction of a grid as its pages see it. Sizes are never negative.
struct page_lines {
    ROWCOL count;                      // lines 1..count
    int standard;                      // the size of a line without its own
    const std::map<ROWCOL, int>& own;  // the lines of their own size
    const span_set& hidden;
    const std::set<ROWCOL>& breaks;
};

// The visible lines of first..last (first from 1, last cut to the count)
// cut into pages of at most avail pixels, in order: a page ends before
// the line that would overflow it and before a line with a break, but not
// while its lines are still 0 pixels high, so a line bigger than avail
// gets a page of its own. A break on a hidden line does nothing. Empty
// when no line of first..last shows.
page_bands cut_pages(const page_lines& lines, ROWCOL first, ROWCOL last, long long avail);

}  // namespace gx
