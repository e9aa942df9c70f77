// rcsuniqtmp: a sheet folded in place through a temporary store.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "fields/ffvf.h"
#include "fields/fvm.h"
#include "rcs/fold.h"
#include "rcs/wrcs.h"
#include "streams/fdio.h"
#include "streams/rnd.h"
#include "textutil/clocale.h"
#include "textutil/dlog.h"
#include "values/kv.h"
#include "win32/path.h"

namespace {

// Attempts at a free file number before giving up.
constexpr int kTries = 100;

// Creates "%s/%05d.f" and "%s/%05d.v" exclusively, so that two processes
// can never share a number; true with both paths set.
bool makepair(const char* folder, char* fpath, char* vpath, int size) noexcept {
    for (int t = 0; t < kTries; ++t) {
        const int n = grndbetween(0, 20000);
        tu::snprintf_c(fpath, static_cast<std::size_t>(size), "%s/%05d.f", folder, n);
        tu::snprintf_c(vpath, static_cast<std::size_t>(size), "%s/%05d.v", folder, n);
        if (fexist(fpath) || fexist(vpath)) continue;
        const std::string hf = win32::hostpath(fpath), hv = win32::hostpath(vpath);
        const int f = ::open(hf.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (f < 0) continue;
        ::close(f);
        const int v = ::open(hv.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (v < 0) {
            std::remove(hf.c_str());
            continue;
        }
        ::close(v);
        return true;
    }
    return false;
}

void removepair(const char* fpath, const char* vpath) noexcept {
    std::remove(win32::hostpath(fpath).c_str());
    std::remove(win32::hostpath(vpath).c_str());
}

// Fixed and heap bytes that the fold needs in a two-block memory store:
// every cell, and every text twice (the heap is append-only, and mode 2
// writes the cells of a run over the copied first row).
void measure(cwrcs* s, std::int64_t* fixed, std::int64_t* heap) noexcept {
    *fixed = (static_cast<std::int64_t>(s->nrows()) * s->ncols() + 1) * 24;
    *heap = 16;
    std::int64_t texts = 0;
    crcs::tmpval v(s->fv);
    for (int r = 0; r < s->nrows(); ++r) {
        for (int c = 0; c < s->ncols(); ++c) {
            v.renew();
            if (s->getcell(v.get(), r, c) < 0) continue;
            const auto* kv = static_cast<const ckv::kv_t*>(v.get());
            if (kv->isst())
                texts += (static_cast<std::int64_t>(kv->payload.st.length) + 1) *
                         (kv->payload.st.width > 0 ? kv->payload.st.width : 1);
        }
    }
    *heap += 2 * texts;
}

// Load, fold, copy back; -1 leaves the sheet untouched.
int foldvia(cwrcs* sheet, cwrcs* tmp, const char* keys) noexcept {
    if (tmp->load() != 0) return -1;
    int r = rcsuniq(tmp, sheet, keys, keys, 2);
    // Only a complete fold replaces the sheet.
    r = r == 0 ? rcscopy(sheet, tmp) : -1;
    tmp->save(0);
    return r;
}

}  // namespace

int rcsuniqtmp(cwrcs* sheet, const char* keys, const char* folder) noexcept {
    if (!sheet) return -1;
    const char* k = keys ? keys : "";
    if (folder) {
        char fpath[1100], vpath[1100];
        if (!makepair(folder, fpath, vpath, sizeof fpath)) return -1;
        dlog("fpath:%s", fpath);
        dlog("vpath:%s", vpath);
        int r;
        {
            chfvkv::cffvf store(fpath, vpath);
            cwrcs tmp(&store);
            r = foldvia(sheet, &tmp, k);
        }
        // The part files go in every case.
        removepair(fpath, vpath);
        return r;
    }
    // The memory store is sized from the sheet, so a large sheet is never
    // cut short (which would then have replaced the user's sheet).
    std::int64_t fixed, heap;
    measure(sheet, &fixed, &heap);
    if (fixed > 0x7fffffff || heap > 0x7fffffff) return -1;
    std::unique_ptr<unsigned char[]> fb(new (std::nothrow) unsigned char[static_cast<std::size_t>(fixed)]());
    std::unique_ptr<unsigned char[]> hb(new (std::nothrow) unsigned char[static_cast<std::size_t>(heap)]());
    if (!fb || !hb) return -1;
    chfvkv::cfmvm store(fb.get(), static_cast<int>(fixed), hb.get(), static_cast<int>(heap));
    cwrcs tmp(&store);
    return foldvia(sheet, &tmp, k);
}
