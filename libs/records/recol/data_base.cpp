// The record data interface: failing defaults of the virtual operations, the
// shared column module, index opens, and the record operations built on the
// virtual append.
#include <cstring>
#include <new>

#include "recol/data.h"
#include "textutil/words.h"

namespace crecol {

cdata::~cdata() = default;

int cdata::islocsi(int, int) noexcept { return 0; }
int cdata::setlocsi(int, int) noexcept { return -1; }
int cdata::getlocsi(int, int*) noexcept { return -1; }
int cdata::islocsl(int, std::int32_t) noexcept { return 0; }
int cdata::setlocsl(int, std::int32_t) noexcept { return -1; }
std::int32_t cdata::getlocsl(int, std::int32_t*) noexcept { return -1; }
int cdata::islocsL(int, long long) noexcept { return 0; }
int cdata::setlocsL(int, long long) noexcept { return -1; }
long long cdata::getlocsL(int, long long*) noexcept { return -1; }
int cdata::islocui(int, unsigned) noexcept { return 0; }
int cdata::setlocui(int, unsigned) noexcept { return -1; }
unsigned cdata::getlocui(int, unsigned*) noexcept { return ~0u; }
int cdata::islocul(int, std::uint32_t) noexcept { return 0; }
int cdata::setlocul(int, std::uint32_t) noexcept { return -1; }
std::uint32_t cdata::getlocul(int, std::uint32_t*) noexcept { return ~std::uint32_t{0}; }
int cdata::islocuL(int, unsigned long long) noexcept { return 0; }
int cdata::setlocuL(int, unsigned long long) noexcept { return -1; }
unsigned long long cdata::getlocuL(int, unsigned long long*) noexcept { return ~0ull; }
int cdata::noloc(int) noexcept { return -1; }
void* cdata::recaddr(int) noexcept { return nullptr; }
int cdata::dimrec(int) noexcept { return 0; }
int cdata::maxrec(int) noexcept { return 0; }
int cdata::addrec(int, const void*, int) noexcept { return -1; }
int cdata::putrec(int, const void*, int) noexcept { return -1; }
int cdata::delrec(int) noexcept { return -1; }
int cdata::seekrec(int, char**, void*, int*, int, int, int) noexcept { return -1; }
int cdata::findkey(int, char**, void*, int*, int, const void*, int) noexcept { return -1; }
int cdata::seekndx(int, char**, void*, int*, int, int, int) noexcept { return -1; }
int cdata::openrec(int, const char*) noexcept { return -1; }
int cdata::closerec(int) noexcept { return -1; }
int cdata::clearrec(int) noexcept { return -1; }
int cdata::clearrec2(int) noexcept { return -1; }
int cdata::sizerec(const char*) noexcept { return 0; }
int cdata::spare1(int) noexcept { return 0; }
int cdata::spare2(int) noexcept { return 0; }
int cdata::dump(clxl::cbase*) noexcept { return 0; }

char* cdata::tag(char* buf) noexcept {
    std::memcpy(buf, "recol.data", 11);
    return buf;
}

long cdata::getloc(int r, long* out) noexcept {
    std::int32_t t = 0;
    const std::int32_t v = getlocsl(r, out ? &t : nullptr);
    if (out && v != -1) *out = t;
    return v;
}

unsigned long cdata::getloc(int r, unsigned long* out) noexcept {
    std::uint32_t t = 0;
    const std::uint32_t v = getlocul(r, out ? &t : nullptr);
    if (out && v != ~std::uint32_t{0}) *out = t;
    return v;
}

namespace {
// Sign-extends the low `bits` bits of v.
int sext(std::uint32_t v, int bits) noexcept {
    const std::uint32_t m = 1u << (bits - 1);
    v &= (bits == 32) ? ~0u : ((1u << bits) - 1);
    return static_cast<int>((v ^ m) - m);
}
}  // namespace

ctymod::cmod* cdata::colmod(int col) noexcept {
    // One module for the whole process, made on first use and destroyed at
    // exit; every call reloads it, so callers use it at once.
    static ctymod::cmawpm shared(2, 4, 2, 0);
    const cschema::coldesc_t* c = (col == -1 || !schema) ? nullptr : schema->colat(col);
    if (c) {
        const std::uint32_t w = c->awpm.awp;
        shared.setawpm(sext(w, 4), sext(w >> 4, 24), sext(w >> 28, 4), c->awpm.mask);
    }
    return &shared;
}

ctymod::cmod* cdata::ndxmod(int ndxno) noexcept {
    const cschema::ndxdesc_t* n = schema ? schema->ndxat(ndxno) : nullptr;
    return colmod(n ? n->colno : -1);
}

ctymod::cmod* cdata::segmod(int segno) noexcept {
    const cschema::segdesc_t* s = schema ? schema->segat(segno) : nullptr;
    return colmod(s ? s->colno : -1);
}

int cdata::openndx(int ndxno, const char* mode) noexcept {
    const cschema::ndxdesc_t* n = schema ? schema->ndxat(ndxno) : nullptr;
    if (!n) return -1;
    return openrec(n->recno, mode) == n->recno ? ndxno : -1;
}

int cdata::closendx(int ndxno) noexcept {
    const cschema::ndxdesc_t* n = schema ? schema->ndxat(ndxno) : nullptr;
    if (!n) return -1;
    return closerec(n->recno);
}

int cdata::addrec(int recno) noexcept {
    // Without a current record there is nothing to copy: refuse and leave
    // the store as it is.
    const void* src = recaddr(recno);
    if (!src) return -1;
    return addrec(recno, src, schema ? schema->recsize(recno) : 0);
}

int cdata::addrec(const colel_t* cols, const char* const* texts, int n) noexcept {
    if (!schema || !cols || n <= 0) return -1;
    const int recno = schema->colrec(cols[0].col);
    const int size = schema->recsize(recno);
    // A record larger than the work area cannot be built here.
    if (recno < 0 || size < 0 || size > kRecWork) return -1;
    alignas(16) char work[kRecWork];
    int len = 0;
    schema->textrec(work, &len, kRecWork, cols, texts, n);  // its status is not looked at
    return addrec(recno, work, len);
}

int cdata::addrec(const colel_t* cols, int n, const char* line, const char* opts) noexcept {
    if (n <= 0 || n > kLineWords) return -1;
    // The word table and space are bounded; words beyond them are dropped
    // (they would be ignored anyway) and a word that no longer fits the
    // space is stored as null.
    static thread_local char* table[kLineWords + 1];
    static thread_local char space[kLineSpace];
    // The splitter is kept for the next row while the option text stays the
    // same (reading it again for every row of a master cost more than the
    // split); a split resets everything a split leaves.
    static thread_local struct {
        alignas(8) char buf[4000];
        alignas(cwords) unsigned char at[sizeof(cwords)];
        cwords* w = nullptr;
        char opts[200];
    } kept;
    const char* o = opts ? opts : "";
    cwords* w = kept.w;
    if (!w || std::strcmp(kept.opts, o) != 0) {
        w = new (kept.at) cwords(kept.buf, sizeof kept.buf, opts);
        const std::size_t len = std::strlen(o);
        kept.w = len < sizeof kept.opts ? w : nullptr;
        if (kept.w) std::memcpy(kept.opts, o, len + 1);
    }
    w->setwordext(table, kLineWords, space, kLineSpace);
    const int nw = w->split(line ? line : "");
    if (nw < n) return -1;
    const char* texts[kLineWords];
    for (int i = 0; i < n; ++i) texts[i] = table[i] ? table[i] : "";
    return addrec(cols, texts, n);
}

}  // namespace crecol
