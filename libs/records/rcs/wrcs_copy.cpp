// cwrcs: copying sheets and the dumps.
#include <cstdio>

#include "rcs/wrcs.h"
#include "textutil/dlog.h"

int rcscopy(cwrcs* dst, cwrcs* src) noexcept {
    if (!dst || !src) return -1;
    // This runs before anything is read from src, so dst and src must be different sheets.
    if (dst->del(0, 0, dst->nrows(), dst->ncols(), "") != 0) return -1;
    int fails = 0;
    const int n = crcs::copy(dst, 0, 0, src, 0, 0, src->nrows(), src->ncols(), 1, 0, 0, &fails);
    // Runs even when fails is nonzero, so a -1 from here on leaves dst already changed.
    dst->applyspec();
    // A partial copy is a failure, not a count.
    return fails ? -1 : n;
}

int cwrcs::dump(clxl::cbase* log, const char* extra, int width) noexcept {
    if (!log) return -1;
    if (extra && *extra) log->printf("EXTRA: %s", extra);
    char spec[40];
    // A width of 12 gives "wd12"; the longest int needs 14 bytes with its terminator.
    std::snprintf(spec, sizeof spec, "wd%d", width);
    return crcs::box(log, this, spec);
}

// Needs no null check, unlike dump: the sink is the global lxldlog.
int cwrcs::dumpdlog(const char* status, int width) noexcept {
    if (status && *status) dlog("DUMP STATUS:%s", status);
    char spec[40];
    std::snprintf(spec, sizeof spec, "wd%d", width);
    return crcs::box(&lxldlog, this, spec);
}
