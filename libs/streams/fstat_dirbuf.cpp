// dirbuf: a table of named entries with two values each inside one buffer.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "streams/fstat.h"
#include "streams/gsort.h"
#include "textutil/clocale.h"

namespace {

// Positions of the header ints; times 4 they give byte offsets, so the six fields fill the kHead
// bytes.
enum { H_B = 0, H_NENT = 1, H_NTXT = 2, H_SEQ = 3, H_DIRX = 4, H_ENTX = 5 };
constexpr int kHead = 24;
constexpr int kEnt = 16;
constexpr unsigned char kFill = 0xDB;

// The buffer may lie at any address: every int goes through memcpy.
int rd(const void* p, std::size_t off) noexcept {
    int v;
    std::memcpy(&v, static_cast<const char*>(p) + off, sizeof v);
    return v;
}
void wr(void* p, std::size_t off, int v) noexcept { std::memcpy(static_cast<char*>(p) + off, &v, sizeof v); }

int hd(const void* d, int f) noexcept { return rd(d, static_cast<std::size_t>(f) * 4); }
void sethd(void* d, int f, int v) noexcept { wr(d, static_cast<std::size_t>(f) * 4, v); }

int esize(const void* d) noexcept { return kEnt + hd(d, H_ENTX); }
// With dirx 8 and entx 4, entry 2 starts at 24 + 8 + 2 * 20 = 72. An index equal to the entry
// count gives the end of the entries, which is where the texts begin.
std::size_t entoff(const void* d, int i) noexcept {
    return static_cast<std::size_t>(kHead + hd(d, H_DIRX)) + static_cast<std::size_t>(i) * esize(d);
}
// The text area starts right behind the last entry, so it moves whenever the entry count changes.
// Entries therefore store offsets relative to it, not addresses.
std::size_t textoff(const void* d) noexcept { return entoff(d, hd(d, H_NENT)); }
bool inrange(const void* d, int i) noexcept { return d && i >= 0 && i < hd(d, H_NENT); }

// Entry fields, at an entry's address.
int eoff(const void* e) noexcept { return rd(e, 0); }
int eseq(const void* e) noexcept { return rd(e, 4); }

int used(const void* d) noexcept { return kHead + hd(d, H_DIRX) + hd(d, H_NENT) * esize(d) + hd(d, H_NTXT); }

// Answers null for a deleted entry (offset -1) and for an offset outside the text area.
const char* etext(const void* d, const void* e) noexcept {
    int off = eoff(e);
    if (off < 0 || off >= hd(d, H_NTXT)) return nullptr;
    return static_cast<const char*>(d) + textoff(d) + off;
}

// Carries the table and the order text through the single user pointer of asort; it lives on the
// stack of dirbufsort for the length of the sort.
struct sortctx {
    const void* d;
    const char* order;
};

int sortcmp(void* user, const void* a, const void* b) {
    const sortctx* c = static_cast<const sortctx*>(user);
    return dirbufcmp(c->d, c->order, a, b);
}

// Appends printable bytes (others as '_') to a bounded text.
void putvis(char* buf, int size, int* pos, const char* s, int n) noexcept {
    // Stopping at size - 1 keeps room for the terminator written after the loop.
    for (int i = 0; i < n && *pos < size - 1; ++i) {
        unsigned char v = static_cast<unsigned char>(s[i]);
        buf[(*pos)++] = (v >= 32 && v < 127) ? static_cast<char>(v) : '_';
    }
    buf[*pos] = 0;
}

void putstr(char* buf, int size, int* pos, const char* s) noexcept {
    while (*s && *pos < size - 1) buf[(*pos)++] = *s++;
    buf[*pos] = 0;
}

}  // namespace

void* dirbufinit(void* buf, int b, int dirx, int entx) noexcept {
    // b < kHead is tested before the subtraction, and comparing dirx with b - kHead avoids an
    // overflow of kHead + dirx.
    if (!buf || dirx < 0 || entx < 0 || b < kHead || dirx > b - kHead) return nullptr;
    std::memset(buf, kFill, static_cast<std::size_t>(kHead + dirx));
    sethd(buf, H_B, b);
    sethd(buf, H_NENT, 0);
    sethd(buf, H_NTXT, 0);
    sethd(buf, H_SEQ, 0);
    sethd(buf, H_DIRX, dirx);
    sethd(buf, H_ENTX, entx);
    return buf;
}

// Empties the table but keeps its size, dirx, entx and the caller's header bytes; sequences start
// at 0 again.
int dirbufreset(void* d) noexcept {
    if (!d) return -1;
    sethd(d, H_NENT, 0);
    sethd(d, H_NTXT, 0);
    sethd(d, H_SEQ, 0);
    return 0;
}

int dirbufins(void* d, int index, const char* text, int v1, int v2) noexcept {
    if (!d) return -1;
    if (!text) text = "";
    long long len = static_cast<long long>(std::strlen(text)) + 1;
    int nent = hd(d, H_NENT), ntxt = hd(d, H_NTXT), es = esize(d);
    // Summed as long long so that a very long text cannot wrap the total and slip past the size
    // test.
    long long need = static_cast<long long>(used(d)) + es + len;
    if (need > hd(d, H_B)) return -1;
    if (index < 0 || index > nent) index = nent;
    char* base = static_cast<char*>(d);
    std::size_t txt = textoff(d);
    // Texts move up first, then the entries from index on; the other way round the last entry
    // would overwrite the first texts. With 3 entries of 16 bytes, dirx 0 and index 1, the texts
    // start at 72 and the 32 bytes at 40 move to 56.
    std::memmove(base + txt + es, base + txt, static_cast<std::size_t>(ntxt));
    std::size_t at = entoff(d, index);
    std::memmove(base + at + es, base + at, txt - at);
    std::memset(base + at, kFill, static_cast<std::size_t>(es));
    int seq = hd(d, H_SEQ);
    // The new text goes to the end of the text area, so its offset is the old ntxt and the offsets
    // of the other entries stay valid.
    wr(base, at, ntxt);
    wr(base, at + 4, seq);
    wr(base, at + 8, v1);
    wr(base, at + 12, v2);
    std::memcpy(base + txt + es + ntxt, text, static_cast<std::size_t>(len));
    sethd(d, H_SEQ, seq + 1);
    sethd(d, H_NENT, nent + 1);
    sethd(d, H_NTXT, ntxt + static_cast<int>(len));
    return 0;
}

int dirbufadd(void* d, const char* text, int v1, int v2) noexcept { return dirbufins(d, -1, text, v1, v2); }

// The text belongs to no entry, so dirbufpack does not carry it over and the answered offset loses
// its meaning there.
int dirbufaddtext(void* d, const char* text) noexcept {
    if (!d) return -1;
    if (!text) text = "";
    long long len = static_cast<long long>(std::strlen(text)) + 1;
    // A text that does not fit is refused instead of written past the buffer.
    if (static_cast<long long>(used(d)) + len > hd(d, H_B)) return -1;
    int ntxt = hd(d, H_NTXT);
    std::memcpy(static_cast<char*>(d) + textoff(d) + ntxt, text, static_cast<std::size_t>(len));
    sethd(d, H_NTXT, ntxt + static_cast<int>(len));
    return ntxt;
}

int dirbufdel(void* d, int index) noexcept {
    // Only the offset is overwritten: the entry keeps its index, and its space and text are not
    // reclaimed until dirbufpack.
    if (inrange(d, index)) wr(d, entoff(d, index), -1);
    return 0;
}

int dirbufisdel(const void* d, int index) noexcept {
    return (inrange(d, index) && rd(d, entoff(d, index)) == -1) ? 1 : 0;
}

int dirbufget(const void* d, int index, int which) noexcept {
    if (!inrange(d, index) || which < 0 || which > 2) return 0;
    // which 0, 1 and 2 read the ints at bytes 4, 8 and 12 of the entry; the text offset at byte 0
    // is out of reach here.
    return rd(d, entoff(d, index) + 4 + static_cast<std::size_t>(which) * 4);
}

int dirbufset(void* d, int index, int which, int value) noexcept {
    // An index out of range changes nothing (no write outside the entries).
    if (!inrange(d, index) || which < 0 || which > 2) return 0;
    std::size_t at = entoff(d, index) + 4 + static_cast<std::size_t>(which) * 4;
    int old = rd(d, at);
    wr(d, at, value);
    return old;
}

const char* dirbufname(const void* d, int index, const char* def) noexcept {
    if (!inrange(d, index)) return def;
    const char* t = etext(d, static_cast<const char*>(d) + entoff(d, index));
    return t ? t : def;
}

int dirbufcmp(const void* d, const char* order, const void* a, const void* b) noexcept {
    if (!order) return 0;
    int dir = 1;
    // Keys are tried from left to right, and a later one decides only ties. A sign holds until the
    // next sign: "-n+k" sorts texts descending and equal texts by ascending sequence.
    for (const char* p = order; *p; ++p) {
        int c = 0;
        switch (*p) {
        case '+': dir = 1; continue;
        case '-': dir = -1; continue;
        case 'k': {
            int x = eseq(a), y = eseq(b);
            c = x < y ? -1 : x > y ? 1 : 0;
            break;
        }
        case 'n':
        case 'o': {
            bool da = eoff(a) == -1, db = eoff(b) == -1;
            if (da || db) {
                // A deleted entry counts as the greater one. The factor dir applies here too, so
                // '-' puts deleted entries first.
                c = da == db ? 0 : (da ? 1 : -1);
                break;
            }
            if (*p == 'o') {
                int x = eoff(a), y = eoff(b);
                c = x < y ? -1 : x > y ? 1 : 0;
            } else {
                const char* ta = d ? etext(d, a) : nullptr;
                const char* tb = d ? etext(d, b) : nullptr;
                c = std::strcmp(ta ? ta : "", tb ? tb : "");
                // Reduced to -1, 0 or 1 so that the product with dir cannot overflow.
                c = c < 0 ? -1 : c > 0 ? 1 : 0;
            }
            break;
        }
        default: continue;
        }
        if (c) return c * dir;
    }
    return 0;
}

int dirbufsort(void* d, const char* order, int first, int count) noexcept {
    if (!d) return -1;
    int nent = hd(d, H_NENT);
    if (first < 0) first = 0;
    if (first > nent) first = nent;
    // Clamps to the entries that exist: with 5 entries, first 3 and count 9, two are sorted. A
    // negative count means all from first on.
    if (count < 0 || count > nent - first) count = nent - first;
    sortctx c{d, order};
    // The sorted elements are whole entries, caller's bytes included; the texts stay in place, so
    // the stored offsets remain right during the sort.
    return asort(&c, static_cast<char*>(d) + entoff(d, first), count, esize(d), sortcmp);
}

int dirbufsort(void* d, const char* order) noexcept { return dirbufsort(d, order, 0, -1); }

int dirbufpack(void* d) noexcept {
    if (!d) return -1;
    // Order "o" puts live entries first by ascending offset and deleted ones last, so the count
    // below can stop at the first -1.
    dirbufsort(d, "o");
    int nent = hd(d, H_NENT), ntxt = hd(d, H_NTXT);
    int live = 0;
    while (live < nent && rd(d, entoff(d, live)) != -1) ++live;
    char* base = static_cast<char*>(d);
    // Both positions are taken while the header still holds the old entry count: oldtxt is where
    // the texts are, newtxt where they go once only live entries remain.
    std::size_t oldtxt = textoff(d);
    std::size_t newtxt = entoff(d, live);
    int pos = 0;
    for (int i = 0; i < live; ++i) {
        std::size_t at = entoff(d, i);
        int off = rd(d, at);
        int len = 0;
        if (off >= 0 && off < ntxt) {
            const char* src = base + oldtxt + off;
            // The length is bounded by the rest of the text area, so a text without a terminator
            // is not read beyond it.
            len = static_cast<int>(strnlen(src, static_cast<std::size_t>(ntxt - off)));
            std::memmove(base + newtxt + pos, src, static_cast<std::size_t>(len));
        }
        // Texts move down only (sorted by offset), so the copy never runs
        // over a text not yet moved.
        base[newtxt + pos + len] = 0;
        // Texts of 3 and 2 characters get offsets 0 and 4, and pos ends at 7, the new ntxt.
        wr(d, at, pos);
        pos += len + 1;
    }
    // Stored before the next sort, which reads the count from the header and must see only the
    // live entries.
    sethd(d, H_NENT, live);
    sethd(d, H_NTXT, pos);
    dirbufsort(d, "k");
    // Closes the gaps deletions left: sequences 0, 2, 5 become 0, 1, 2, and the next insert gets
    // 3.
    for (int i = 0; i < live; ++i) wr(d, entoff(d, i) + 4, i);
    sethd(d, H_SEQ, live);
    return 0;
}

char* dirbufhead(void* d) noexcept { return d ? static_cast<char*>(d) + kHead : nullptr; }
// The index is not checked, so the caller must pass a valid one. An insert, sort or pack can put
// another entry at the address answered.
char* dirbufent(void* d, int index) noexcept {
    return d ? static_cast<char*>(d) + entoff(d, index) : nullptr;
}
char* dirbufentx(void* d, int index) noexcept { return d ? dirbufent(d, index) + kEnt : nullptr; }
char* dirbuftext(void* d, int offset) noexcept {
    return d ? static_cast<char*>(d) + textoff(d) + offset : nullptr;
}
int dirbufused(const void* d) noexcept { return d ? used(d) : 0; }
int dirbufentsize(const void* d) noexcept { return d ? esize(d) : 0; }
int dirbufcount(const void* d) noexcept { return d ? hd(d, H_NENT) : 0; }

char* dirbufenttext(char* buf, int size, const void* d, int index) noexcept {
    if (!buf || size <= 0) return buf;
    buf[0] = 0;
    if (!inrange(d, index)) return buf;
    const char* e = static_cast<const char*>(d) + entoff(d, index);
    if (eoff(e) == -1) {
        tu::snprintf_c(buf, static_cast<std::size_t>(size), "~");
        return buf;
    }
    const char* t = etext(d, e);
    int entx = hd(d, H_ENTX);
    tu::snprintf_c(buf, static_cast<std::size_t>(size), "%s(%d).%d.%d.%d%s", t ? t : "--", eoff(e), eseq(e),
                   rd(e, 8), rd(e, 12), entx ? ":" : "");
    // strlen measures what is really in the buffer, also when the text was cut, so the extra bytes
    // continue at the right place.
    int pos = static_cast<int>(std::strlen(buf));
    if (entx) putvis(buf, size, &pos, e + kEnt, entx);
    return buf;
}

char* dirbufprint(const void* d, char* buf, int size) noexcept {
    if (!buf || size <= 0) return buf;
    if (!d) {
        tu::snprintf_c(buf, static_cast<std::size_t>(size), "null");
        return buf;
    }
    int dirx = hd(d, H_DIRX), nent = hd(d, H_NENT), ntxt = hd(d, H_NTXT);
    tu::snprintf_c(buf, static_cast<std::size_t>(size), "{ b %d/%d, nent %d, ntxt %d, dirx %d, entx %d%s",
                   used(d), hd(d, H_B), nent, ntxt, dirx, hd(d, H_ENTX), dirx ? " " : "");
    int pos = static_cast<int>(std::strlen(buf));
    const unsigned char* head = static_cast<const unsigned char*>(d) + kHead;
    for (int i = 0; i < dirx && pos < size - 1; ++i) {
        char hx[3];
        tu::snprintf_c(hx, sizeof hx, "%02X", head[i]);
        putstr(buf, size, &pos, hx);
    }
    putstr(buf, size, &pos, " {");
    // An entry's text is cut to 511 characters here, before the limit of buf applies.
    char one[512];
    for (int i = 0; i < nent; ++i) {
        putstr(buf, size, &pos, " ");
        putstr(buf, size, &pos, dirbufenttext(one, static_cast<int>(sizeof one), d, i));
    }
    putstr(buf, size, &pos, nent ? " " : "");
    putstr(buf, size, &pos, "} ");
    // Shows at most 200 bytes of the text area; terminators come out as '_', so two texts "ab" and
    // "c" print as "ab_c_".
    putvis(buf, size, &pos, static_cast<const char*>(d) + textoff(d), ntxt < 200 ? ntxt : 200);
    putstr(buf, size, &pos, " }");
    return buf;
}
