// Defaults of the field-vector interface and the named-command root.
#include <cstdarg>
#include <new>

#include "fields/fv.h"
#include "textutil/clocale.h"
#include "values/kv.h"

// Supplies the fallback behaviour of a vector of fixed elements and a root that passes named
// commands to an object's vcmd. The default vcmd returns 0 for a name that is not null and leaves
// result unwritten. By default get, set, copy and move fail with -1, and a derived class overrides
// what it supports. The range operations loop over those element calls and stop at the first
// nonzero result, leaving earlier elements changed. The variadic setters first call ensure, which
// goes through room and initrange, and then hand their arguments to setf or setk.
int clrvwork::vcmd(int* result, const char* name, va_list* args) noexcept {
    (void)result;
    (void)args;
    return name ? 0 : -1;
}

int clrvwork::cmd(clrvwork* obj, int* result, const char* name, ...) noexcept {
    if (!obj) return -1;
    va_list ap;
    va_start(ap, name);
    // The list goes by address, so an override that reads arguments advances this same list. The
    // result is held in rc because va_end must run before returning.
    int rc = obj->vcmd(result, name, &ap);
    va_end(ap);
    return rc;
}

int clrvwork::cmdn(clrvwork* obj, int code, ...) noexcept {
    if (!obj) return -1;
    // The scratch area takes the result; its first bytes also hold the name.
    alignas(int) char scratch[2000] = {};
    char name[16];
    // The longest int text, -2147483648, takes 11 characters and a terminator, so 16 bytes hold
    // any code.
    tu::snprintf_c(name, sizeof name, "%d", code);
    va_list ap;
    va_start(ap, code);
    int rc = obj->vcmd(reinterpret_cast<int*>(scratch), name, &ap);
    va_end(ap);
    return rc;
}

namespace chfv {

int cbase::initval(void* storage, int size) noexcept {
    (void)storage;
    (void)size;
    return 0;
}

int cbase::finival(void* storage, int size) noexcept {
    (void)storage;
    (void)size;
    return 0;
}

int cbase::get(void*, int) noexcept { return -1; }
int cbase::set(int, const void*) noexcept { return -1; }
int cbase::setf(int, const char* const*, va_list*) noexcept { return -1; }
int cbase::setk(int, int, va_list*) noexcept { return -1; }
int cbase::reset(int) noexcept { return 0; }
int cbase::copy(int, int) noexcept { return -1; }
int cbase::move(int, int) noexcept { return -1; }
// Only asks for room for one more element. The default room refuses, so a class that overrides
// neither method cannot grow.
int cbase::initel(int) noexcept { return room(1, 0); }
int cbase::finiel(int) noexcept { return 0; }
int cbase::room(int, int) noexcept { return -1; }

int cbase::initrange(int start, int count) noexcept {
    for (int i = 0; i < count; ++i)
        if (int rc = initel(start + i)) return rc;
    return 0;
}

// Grows the vector until start + count elements exist: with 5 elements, ensure(7, 1) wants 8, asks
// room for 3 and initialises 5, 6 and 7. It sets no count itself. A result of 0 does not prove the
// index valid, since ensure(-1, 1) wants 0 elements and succeeds at once.
int cbase::ensure(int start, int count) noexcept {
    const long long n = fnel();
    // The sum is taken in 64 bits so that a start near INT32_MAX cannot wrap before it is compared
    // with the limit.
    const long long want = static_cast<long long>(start) + count;
    if (n >= want) return 0;
    if (want > INT32_MAX) return -1;
    if (room(static_cast<int>(want - n), 0) != 0) return -1;
    return initrange(static_cast<int>(n), static_cast<int>(want - n));
}

int cbase::truncate(int start, int count) noexcept {
    // Elements are finished from the last to the first. The element count is not lowered here; an
    // override does that after success.
    for (int i = count - 1; i >= 0; --i)
        if (int rc = finiel(start + i)) return rc;
    return 0;
}

int cbase::resetrange(int start, int count) noexcept {
    for (int k = 0; k < count; ++k)
        if (int rc = reset(start + k)) return rc;
    return 0;
}

int cbase::copyup(int dst, int src, int count) noexcept {
    // The ascending order suits overlapping ranges with dst below src: copyup(0, 1, 3) reads 1, 2
    // and 3 before each is overwritten.
    for (int k = 0; k < count; ++k)
        if (int rc = copy(dst + k, src + k)) return rc;
    return 0;
}

int cbase::copydown(int dst, int src, int count) noexcept {
    // The descending order suits overlapping ranges with dst above src: copydown(1, 0, 3) fills 3,
    // 2, then 1, so no source is lost.
    for (int k = count - 1; k >= 0; --k)
        if (int rc = copy(dst + k, src + k)) return rc;
    return 0;
}

int cbase::moveup(int dst, int src, int count, int resetsrc) noexcept {
    for (int k = 0; k < count; ++k) {
        if (int rc = move(dst + k, src + k)) return rc;
        // The source is reset only after its move succeeded, so a failed move leaves that source
        // element unreset.
        if (resetsrc)
            if (int rc = reset(src + k)) return rc;
    }
    return 0;
}

int cbase::movedown(int dst, int src, int count, int resetsrc) noexcept {
    for (int k = count - 1; k >= 0; --k) {
        if (int rc = move(dst + k, src + k)) return rc;
        if (resetsrc)
            if (int rc = reset(src + k)) return rc;
    }
    return 0;
}

int cbase::swap(int, int, int) noexcept { return 0; }
int cbase::getrecs(void*, int, int) noexcept { return -1; }
int cbase::putrecs(int, int, const void*) noexcept { return -1; }

int cbase::rotate(int a, int b, int c, int count) noexcept {
    // Two swaps turn contents A, B, C into B, A, C and then B, C, A. If the second fails, the
    // first is not undone.
    if (int rc = swap(a, b, count)) return rc;
    return swap(b, c, count);
}

int cbase::echo(int index, int number, int* out) noexcept {
    (void)index;
    if (out) *out = number;
    return 0;
}

int cbase::ensecho(int index, int number, int* out) noexcept {
    if (int rc = ensure(index, 1)) return rc;
    int local;
    // A null out is pointed at a local, so the store below and echo have a target.
    if (!out) out = &local;
    *out = number;
    return echo(index, number, out);
}

int cbase::open(cowner*) noexcept { return 0; }
int cbase::close(cowner*) noexcept { return 0; }

char* cbase::visf(char* buf, int index, const void* element, const char*) noexcept {
    // The write is bounded by kTextArea, so buf must be that large. The element is only tested for
    // null, never read: index 3 gives F:3:@ or F:3:null.
    tu::snprintf_c(buf, kTextArea, "F:%d:%s", index, element ? "@" : "null");
    return buf;
}

char* cbase::visv(char* buf, int index, const void* element, const char*) noexcept {
    tu::snprintf_c(buf, kTextArea, "V:%d:%s", index, element ? "@" : "null");
    return buf;
}

// ---- front ends ---------------------------------------------------------------

int cbase::setfv(int index, const char* format, ...) noexcept {
    if (int rc = ensure(index, 1)) return rc;
    va_list ap;
    va_start(ap, format);
    // If setf fails, elements that ensure added are not removed again.
    int rc = setf(index, &format, &ap);
    va_end(ap);
    return rc;
}

int cbase::addfv(const char* format, ...) noexcept {
    // The index is taken before ensure, because growing the vector changes fnel and the new
    // element sits at the old count.
    const int index = fnel();
    if (int rc = ensure(index, 1)) return rc;
    va_list ap;
    va_start(ap, format);
    int rc = setf(index, &format, &ap);
    va_end(ap);
    return rc;
}

int cbase::setkv(int index, int letter, ...) noexcept {
    if (int rc = ensure(index, 1)) return rc;
    va_list ap;
    // va_start needs a last named parameter that default promotion leaves unchanged, which is why
    // letter is an int and not a char.
    va_start(ap, letter);
    int rc = setk(index, letter, &ap);
    va_end(ap);
    return rc;
}

int cbase::addkv(int letter, ...) noexcept {
    const int index = fnel();
    if (int rc = ensure(index, 1)) return rc;
    va_list ap;
    va_start(ap, letter);
    int rc = setk(index, letter, &ap);
    va_end(ap);
    return rc;
}

int cbase::copyrange(int dst, int src, int count, int downward) noexcept {
    return downward ? copydown(dst, src, count) : copyup(dst, src, count);
}

int cbase::copyover(int dst, int src, int count) noexcept {
    // Picks the direction that keeps overlapping sources readable. With src 3 and count 4, dst 5
    // lies inside 3..6 and goes downward, while dst 7 is clear of it and goes upward.
    const bool up = dst < src || static_cast<long long>(dst) >= static_cast<long long>(src) + count;
    return up ? copyup(dst, src, count) : copydown(dst, src, count);
}

int cbase::moverange(int dst, int src, int count, int downward, int resetsrc) noexcept {
    return downward ? movedown(dst, src, count, resetsrc) : moveup(dst, src, count, resetsrc);
}

int cbase::moveover(int dst, int src, int count, int resetsrc) noexcept {
    const bool up = dst < src || static_cast<long long>(dst) >= static_cast<long long>(src) + count;
    return up ? moveup(dst, src, count, resetsrc) : movedown(dst, src, count, resetsrc);
}

}  // namespace chfv
