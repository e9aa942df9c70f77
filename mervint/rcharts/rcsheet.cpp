// The sheet pair of the charts and its bounded cell readers.
#include "rcharts/rcsheet.h"

#include <cmath>
#include <typeinfo>

#include "textutil/strings.h"
#include "values/kv.h"
#include "win32/files.h"

namespace rcsheet {

pair::pair(const char* fpath, const char* vpath) noexcept : f_(fpath, vpath), w_(&f_) {}

pair::~pair() {
    if (open_) w_.save(0);
}

int pair::open() noexcept {
    const char* f = f_.fpath();
    const char* v = f_.vpath();
    const bool hasf = f && *f && win32::access(f, 0) == 0;
    const bool hasv = v && *v && win32::access(v, 0) == 0;
    if (!hasf && !hasv) return -1;
    if (w_.load() != 0) return -1;
    open_ = true;
    return 0;
}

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
    chfv::cbase* store = w.store();
    if (store && typeid(*store) == typeid(chfvkv::cffvf)) {
        double d = 0;
        if (static_cast<chfvkv::cffvf*>(store)->getnumber(&d, w.cellndx(row, col)) != 0 || !std::isfinite(d))
            return -1;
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
    d = std::trunc(d);
    if (!(d > -2147483648.0 && d < 2147483648.0)) return -1;
    if (out) *out = static_cast<int>(d);
    return 0;
}

void noquotes(char* text) noexcept {
    for (char* p = text; p && *p; ++p)
        if (*p == '"') *p = '\'';
}

}  // namespace rcsheet
