// chfv::cmbase and chfvextv::cmb: field vectors inside one memory block.
#include <cstring>

#include "fields/xval.h"
#include "textutil/clocale.h"
#include "textutil/strings.h"
#include "textutil/texthelp.h"

namespace chfv {

// Keeps a growing array of elements and a heap in one caller-supplied block, the elements rising
// from the header and the heap falling from the block end. The base class does range checks, space
// accounting and raw element moves through virtual sizes and counts, and cmb supplies those from
// the two counters in its header. An element must be opened with initel before set can fill it;
// set then copies texts and blocks into the heap and stores their position, which get and visf
// turn back into data. Block addresses are computed afresh on each access, so stored heap
// positions do not depend on where the block lies.
int cmbase::reset(int index) noexcept {
    if (!inrange(index, 1)) return -1;
    std::memset(elemat(index), 0, static_cast<std::size_t>(fes()));
    return 0;
}

int cmbase::copy(int dst, int src) noexcept {
    // Equal indexes succeed before the range check, even when they lie outside the vector.
    if (dst == src) return 0;
    if (!inrange(dst, 1) || !inrange(src, 1)) return -1;
    // Only the fixed part is copied. In cmb two elements may then name the same heap bytes, which
    // works because the heap is append-only.
    std::memmove(elemat(dst), elemat(src), static_cast<std::size_t>(fes()));
    return 0;
}

int cmbase::move(int dst, int src) noexcept {
    if (dst == src) return 0;
    const int r = copy(dst, src);
    // The reset is virtual, so in cmb the source becomes an 'X' value rather than zero bytes. A
    // failed copy leaves the source as it was.
    return r ? r : reset(src);
}

int cmbase::room(int morefixed, int morevariable) noexcept {
    // The sum is taken in 64 bits so that large requests cannot wrap. In a 100-byte cmb block with
    // 2 elements and 10 heap bytes, 24 + 48 + 10 = 82 are used, so 18 more heap bytes fit and 19
    // do not.
    const std::int64_t need = (static_cast<std::int64_t>(fnel()) + morefixed) * fes() +
                              (static_cast<std::int64_t>(vnel()) + morevariable) * ves() +
                              static_cast<std::int64_t>(hes()) * hnel();
    return need <= size_ ? 0 : -1;
}

int cmbase::swap(int a, int b, int count) noexcept {
    // Both ranges are checked in full before any byte moves, so a refused call changes nothing.
    if (!inrange(a, count) || !inrange(b, count)) return -1;
    if (a != b && count > 0) memswap(elemat(a), elemat(b), count * fes());
    return 0;
}

int cmbase::rotate(int a, int b, int c, int count) noexcept {
    if (!inrange(a, count) || !inrange(b, count) || !inrange(c, count)) return -1;
    if (count > 0) memrot3(elemat(a), elemat(b), elemat(c), count * fes());
    return 0;
}

// buf must hold 200 bytes. A null style selects the long form.
char* cmbase::visdim(char* buf, const char* style) noexcept {
    const char* at = block_ ? "@" : "null";
    const int use = hmuse() + fmuse() + vmuse();
    if (style && streq(style, "packed"))
        tu::snprintf_c(buf, 200, "{ %s:%d/%d %d:%d:%d %d:%d:%d %d:%d:%d }", at, use, size_, hnel(), fnel(),
                       vnel(), hes(), fes(), ves(), hmuse(), fmuse(), vmuse());
    else
        tu::snprintf_c(buf, 200, "{ mb %s:%d/%d, nel %d:%d:%d, es %d:%d:%d, muse %d:%d:%d }", at, use, size_,
                       hnel(), fnel(), vnel(), hes(), fes(), ves(), hmuse(), fmuse(), vmuse());
    return buf;
}

}  // namespace chfv

namespace chfvextv {

cmb::cmb(void* block, int size) noexcept : chfv::cmbase(block, size) {
    // A block too small for its header holds nothing.
    if (size_ < 24) {
        // With no block the counts read as 0 and room fails, because even the header needs 24
        // bytes; initel therefore cannot open an element.
        block_ = nullptr;
        size_ = 0;
        return;
    }
    setcount(0, 0);
    setcount(4, 0);
}

std::int32_t cmb::count(int at) const noexcept {
    if (!block_) return 0;
    std::int32_t v;
    // memcpy makes no demand on the alignment of the caller's block.
    std::memcpy(&v, block_ + at, 4);
    return v;
}

void cmb::setcount(int at, std::int32_t v) noexcept {
    if (block_) std::memcpy(block_ + at, &v, 4);
}

int cmb::fnel() noexcept { return count(0); }
int cmb::vnel() noexcept { return count(4); }

int cmb::initval(void* storage, int size) noexcept {
    if (!storage || size < 24) return -1;
    auto* v = static_cast<xval*>(storage);
    xvzero(v)->tag = 'X';
    return 0;
}

int cmb::finival(void*, int) noexcept { return 0; }

int cmb::reset(int index) noexcept {
    if (!inrange(index, 1)) return -1;
    xval v;
    // A zero tag is not one of the kinds, so an empty element is marked 'X' here instead of being
    // left as the base class's zero bytes.
    xvzero(&v)->tag = 'X';
    std::memcpy(elemat(index), &v, sizeof v);
    return 0;
}

// The count has to rise before reset, which refuses an index outside it. Only element index is
// reset, so elements passed over by a jump keep whatever bytes the block held. An index below the
// current count shortens the vector to index + 1.
int cmb::initel(int index) noexcept {
    if (index < 0 || room(index + 1 - fnel(), 0)) return -1;
    setcount(0, index + 1);
    return reset(index);
}

// The count becomes index itself, so finiel(3) on five elements leaves 0 to 2. Heap bytes of the
// dropped elements stay in use because the heap count is not lowered.
int cmb::finiel(int index) noexcept {
    if (index < 0) return -1;
    setcount(0, index);
    return 0;
}

namespace {
// Bytes of a zero-terminated text of 1, 2 or 4-byte characters, terminator
// included.
std::int64_t textbytes(const void* p, int width) noexcept {
    std::int64_t n = 0;
    const auto* b = static_cast<const unsigned char*>(p);
    for (;; ++n) {
        bool zero = true;
        // A character ends the text only when all its bytes are zero; a 2-byte 'a' has one zero
        // byte and does not.
        for (int k = 0; k < width; ++k) zero = zero && b[n * width + k] == 0;
        if (zero) break;
    }
    return (n + 1) * width;
}
}  // namespace

// Replacing a text appends the new one and leaves the old bytes counted in the heap. A null
// address, a negative size or lack of room fails before the element or the heap count changes,
// while an unknown tag overwrites the element with 'E' 0.
int cmb::set(int index, const void* in) noexcept {
    if (!inrange(index, 1) || !in) return -1;
    xval v;
    std::memcpy(&v, in, sizeof v);
    xval stored;
    std::memcpy(&stored, elemat(index), sizeof stored);
    stored.b1 = v.b1;
    stored.s2 = v.s2;
    stored.i4 = v.i4;
    switch (v.tag) {
    case 'A':
    case 'F':
        stored.v.p = v.v.p;
        stored.n = stored.e = 0;
        break;
    case 'D':
    case 'E':
    case 'N':
        std::memset(stored.v.raw, 0, 8);
        stored.v.i = v.v.i;
        stored.n = stored.e = 0;
        break;
    case 'R':
        stored.v.r = v.v.r;
        stored.n = stored.e = 0;
        break;
    case 'X':
    case '~':
        std::memset(stored.v.raw, 0, 8);
        stored.n = stored.e = 0;
        break;
    case 'M':
    case 'S':
    case 'U':
    case 'W': {
        if (!v.v.p) return -1;
        std::int64_t bytes;
        int n, e;
        if (v.tag == 'M') {
            if (v.n < 0 || v.e < 0) return -1;
            bytes = static_cast<std::int64_t>(v.n) * v.e;
            n = v.n;
            e = v.e;
        } else {
            e = v.tag == 'S' ? 1 : (v.tag == 'U' ? 2 : 4);
            bytes = textbytes(v.v.p, e);
            // The count includes the terminator: "ab" gives n 3 and e 1.
            n = static_cast<int>(bytes / e);
        }
        // Testing against the block size first keeps the narrowing to int in range.
        if (bytes > size_ || room(0, static_cast<int>(bytes))) return -1;
        // A position is the distance from the block end to the first byte of the data. In an empty
        // heap "ab" takes 3 bytes and gets position 3; "c" then takes 2 and gets position 5.
        const std::int32_t pos = vnel() + static_cast<std::int32_t>(bytes);
        setcount(4, pos);
        if (bytes) std::memcpy(heapat(pos), v.v.p, static_cast<std::size_t>(bytes));
        std::memset(stored.v.raw, 0, 8);
        stored.v.i = pos;
        stored.n = n;
        stored.e = e;
        v.tag = v.tag == 'M' ? 'm' : (v.tag == 'S' ? 's' : (v.tag == 'U' ? 'u' : 'w'));
        break;
    }
    case 'm':
    case 's':
    case 'u':
    case 'w':
        std::memset(stored.v.raw, 0, 8);
        // The position is stored unchecked, and it is get and visf that test it against the heap.
        stored.v.i = v.v.i;
        stored.n = v.n;
        stored.e = v.e;
        break;
    default: {
        xval err;
        xvzero(&err)->tag = 'E';
        std::memcpy(elemat(index), &err, sizeof err);
        return -1;
    }
    }
    stored.tag = v.tag;
    std::memcpy(elemat(index), &stored, sizeof stored);
    return 0;
}

int cmb::get(void* out, int index) noexcept { return get(static_cast<xval*>(out), index, kXvGetData); }

// The plain form of the original was told no size and copied heap data
// behind the out value blindly; here the caller's room is checked first and
// data that does not fit (or does not lie inside the heap) gives -1.
int cmb::get(xval* out, int index, int capacity) noexcept {
    if (!out || !inrange(index, 1)) return -1;
    xval s;
    std::memcpy(&s, elemat(index), sizeof s);
    switch (s.tag) {
    case 'X':
    case '~':
    case 'E':
    case 'N':
    case 'R':
    case 'A':
    case 'F':
    case 'D':
    case 'S':
    case 'U':
    case 'W':
    case 'M': std::memcpy(out, &s, sizeof s); return 0;
    case 'm':
    case 's':
    case 'u':
    case 'w': {
        const std::int64_t bytes = static_cast<std::int64_t>(s.n) * s.e;
        // The data runs from its position up towards the block end, so a position smaller than the
        // byte count would pass that end, and one above vnel would start below the used heap.
        // Position 5 with 2 bytes passes when vnel is at least 5.
        if (s.n < 0 || s.e < 0 || bytes > capacity || s.v.i < bytes || s.v.i > vnel()) return -1;
        auto* data = reinterpret_cast<unsigned char*>(out) + sizeof(xval);
        if (bytes) std::memcpy(data, heapat(s.v.i), static_cast<std::size_t>(bytes));
        xval o = s;
        o.tag = s.tag == 'm' ? 'M' : static_cast<signed char>(s.tag - 'a' + 'A');
        // The address points right behind this out value, so a plain copy of the 24 bytes still
        // refers to the data here.
        o.v.p = data;
        std::memcpy(out, &o, sizeof o);
        return 0;
    }
    default: xvzero(out)->tag = 'E'; return -1;
    }
}

int cmb::setk(int index, int letter, va_list* args) noexcept {
    xval v;
    const int r = xvmake(&v, letter, args);
    // A letter xvmake refuses leaves the element untouched, unlike an unknown tag given to set.
    if (r) return r;
    return set(index, &v);
}

char* cmb::visf(char* buf, int index, const void* element, const char*) noexcept {
    if (!buf) return buf;
    xval s;
    if (element) {
        // A heap form passed in this way is still looked up in this vector's heap, so it has to
        // come from this vector.
        std::memcpy(&s, element, sizeof s);
    } else if (inrange(index, 1)) {
        std::memcpy(&s, elemat(index), sizeof s);
    } else {
        tu::snprintf_c(buf, kXvArea, "?%d", index);
        return buf;
    }
    static char view[kXvArea];
    const int size = kXvArea;
    switch (s.tag) {
    case 'X': strncpyz(buf, "-", size); break;
    case '~': strncpyz(buf, "~", size); break;
    case 'A':
    case 'F': tu::snprintf_c(buf, size, "%p", s.v.p); break;
    case 'D':
    case 'E':
    case 'N': tu::snprintf_c(buf, size, "%d", s.v.i); break;
    case 'R': tu::snprintf_c(buf, size, "%.4lf", s.v.r); break;
    case 'S': xvshow(buf, size, static_cast<const char*>(s.v.p)); break;
    case 'U': xvshow16(buf, size, static_cast<const char16_t*>(s.v.p)); break;
    case 'W': xvshow32(buf, size, static_cast<const std::int32_t*>(s.v.p)); break;
    case 'M': {
        const std::int64_t bytes = static_cast<std::int64_t>(s.n) * s.e;
        const int nb = bytes < 0 ? 0 : (bytes > kXvArea ? kXvArea : static_cast<int>(bytes));
        tu::snprintf_c(buf, size, "%p:%d:%d:%s", s.v.p, s.n, s.e, xvshowbytes(view, kXvArea, s.v.p, nb));
        break;
    }
    case 's':
    case 'u':
    case 'w': {
        const std::int64_t bytes = static_cast<std::int64_t>(s.n) * s.e;
        // Only data that lies inside the heap is shown.
        if (s.n < 1 || s.e < 1 || s.v.i < bytes || s.v.i > vnel()) {
            strncpyz(buf, "?", size);
            break;
        }
        const unsigned char* p = heapat(s.v.i);
        if (s.tag == 's') {
            int i = 0;
            // The terminator is left out, so a stored "ab" shows as "ab", whereas the direct form
            // shows "ab_". The 2-byte and 4-byte forms below keep it: a 2-byte "a" shows as
            // "a___".
            for (; i < bytes - 1 && i < size - 1 && p[i]; ++i) buf[i] = static_cast<char>(p[i]);
            buf[i] = 0;
        } else {
            xvshowbytes(buf, size, p, static_cast<int>(bytes));
        }
        break;
    }
    case 'm': tu::snprintf_c(buf, size, "imb:%d:%d:%d", s.v.i, s.n, s.e); break;
    default: tu::snprintf_c(buf, size, "??:%d", static_cast<int>(s.tag)); break;
    }
    return buf;
}

}  // namespace chfvextv
