// The sheet pair of the charts and its bounded cell readers.
#include "rcharts/rcsheet.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "textutil/strings.h"
#include "values/kv.h"
#include "win32/changes.h"
#include "win32/files.h"

namespace rcsheet {

pair::pair(const char* fpath, const char* vpath) noexcept : f_(fpath, vpath), w_(&f_) {}

pair::~pair() {
    if (open_) w_.save(0);
}

int pair::open() noexcept {
    const char* f = f_.fpath();
    const char* v = f_.vpath();
    // Either part there lets the load try (it refuses a pair with a part
    // missing): the second is asked for only when the first is missing.
    const bool hasf = f && *f && win32::access(f, 0) == 0;
    if (!hasf && !(v && *v && win32::access(v, 0) == 0)) return -1;
    if (w_.load() != 0) return -1;
    open_ = true;
    return 0;
}

int pair::hold() noexcept {
    held_ = false;
    if (!open_ || !win32::stampof(f_.fpath(), &stamps_[0]) || !win32::stampof(f_.vpath(), &stamps_[1]))
        return -1;
    if (f_.holdfixed() != 0) return -1;
    changes_ = win32::changes();
    held_ = true;
    return 0;
}

bool pair::unchanged() const noexcept {
    if (!held_ || win32::changes() != changes_) return false;
    win32::filestamp now[2];
    return win32::stampof(f_.fpath(), &now[0]) && win32::stampof(f_.vpath(), &now[1]) &&
           now[0] == stamps_[0] && now[1] == stamps_[1];
}

namespace {

// The sheet file pair under w, or null for any other store.
chfvkv::cffvf* filepair(cwrcs& w) noexcept {
    chfv::cbase* store = w.store();
    return store && typeid(*store) == typeid(chfvkv::cffvf) ? static_cast<chfvkv::cffvf*>(store) : nullptr;
}

}  // namespace

bool inside(cwrcs& w, int row, int col) noexcept {
    return row >= 0 && col >= 0 && row < w.nrows() && col < w.ncols();
}

int text(cwrcs& w, int row, int col, char* buf, int size) noexcept {
    if (!buf || size <= 0) return -1;
    buf[0] = 0;
    if (!inside(w, row, col)) return -1;
    ckv::kv_t v;
    if (w.getcell(&v, row, col) != 0 || !v.isst()) return -1;
    if (v.getst(buf, size) != 0) {
        buf[0] = 0;
        return -1;
    }
    return 0;
}

int real(cwrcs& w, int row, int col, double* out) noexcept {
    if (!inside(w, row, col)) return -1;
    // The sheet file pair itself reads a number without building the value
    // (the draws read cells by the ten thousand); other stores go through
    // the value.
    if (chfvkv::cffvf* f = filepair(w)) {
        double d = 0;
        if (f->getnumber(&d, w.cellndx(row, col)) != 0 || !std::isfinite(d)) return -1;
        if (out) *out = d;
        return 0;
    }
    ckv::kv_t v;
    if (w.getcell(&v, row, col) != 0) return -1;
    if (!v.issn() && !v.issr() && !v.isda()) return -1;
    double d = 0;
    if (v.get_sd(&d) != 0 || !std::isfinite(d)) return -1;
    if (out) *out = d;
    return 0;
}

int integer(cwrcs& w, int row, int col, int* out) noexcept {
    double d = 0;
    if (real(w, row, col, &d) != 0) return -1;
    int v = 0;
    if (!toint(d, &v)) return -1;
    if (out) *out = v;
    return 0;
}

void reals(cwrcs& w, int first, int last, const int* cols, int n, double* v, bool* ok) {
    if (last < first || n <= 0) return;
    chfvkv::cffvf* f = filepair(w);
    if (!f) {
        std::size_t c = 0;
        for (int row = first; row <= last; ++row)
            for (int j = 0; j < n; ++j, ++c) ok[c] = real(w, row, cols[j], &v[c]) == 0;
        return;
    }
    // As real reads each cell: outside the sheet -1 (index -1 for the
    // pair), else the pair's number, finite. The cells go to the pair a
    // slice at a time.
    constexpr int kSlice = 256;
    int index[kSlice];
    double got[kSlice];
    signed char rc[kSlice];
    const int nrows = w.nrows(), ncols = w.ncols();
    const std::size_t cells = static_cast<std::size_t>(last - first + 1) * static_cast<std::size_t>(n);
    int row = first, j = 0;
    for (std::size_t c = 0; c < cells;) {
        const int m = cells - c < static_cast<std::size_t>(kSlice) ? static_cast<int>(cells - c) : kSlice;
        for (int k = 0; k < m; ++k) {
            const int col = cols[j];
            index[k] = row >= 0 && row < nrows && col >= 0 && col < ncols ? w.cellndx(row, col) : -1;
            if (++j == n) j = 0, ++row;
        }
        f->getnumbers(got, rc, index, m);
        for (int k = 0; k < m; ++k, ++c) {
            ok[c] = rc[k] == 0 && std::isfinite(got[k]);
            if (ok[c]) v[c] = got[k];
        }
    }
}

void maybetexts(cwrcs& w, int first, int last, int col, bool* out) {
    if (last < first) return;
    chfvkv::cffvf* f = filepair(w);
    constexpr int kSlice = 256;
    int index[kSlice];
    std::int32_t tag[kSlice];
    for (int from = first; from <= last; from += kSlice) {
        const int m = last - from + 1 < kSlice ? last - from + 1 : kSlice;
        for (int k = 0; k < m; ++k) index[k] = inside(w, from + k, col) ? w.cellndx(from + k, col) : -1;
        if (f) f->gettags(tag, index, m);
        for (int k = 0; k < m; ++k) out[from - first + k] = index[k] >= 0 && (!f || tag[k] == 'S');
    }
}

void noquotes(char* text) noexcept {
    for (char* p = text; p && *p; ++p)
        if (*p == '"') *p = '\'';
}

}  // namespace rcsheet
