#pragma once
// The generic in-place sort on abstract positions: it never touches the
// elements, it calls back to compare two elements, to exchange two and (when
// given) to rotate three. A quicksort with the middle element as pivot and a
// three-way partition that gathers the elements equal to the pivot; it
// recurses into the smaller part only, so the nesting stays below log2 n.
// Not stable. compare and exchange are never called with equal positions.
//
// Callbacks (P is the form's position type):
//   compare(user, a, b, size): < 0 when a sorts before b, 0 equal, > 0 after
//   exchange(user, a, b, size): swaps the two elements
//   rotate(user, x, y, z, size): y moves to x, z to y, x to z (may be null:
//     then exchange(x, y) and exchange(y, z))
// With non-null user data a null compare or exchange is replaced by the
// byte-wise default (user data = address of a byte area, positions = byte
// offsets into it; compare gives the difference of the first differing
// unsigned bytes). With null user data and a missing compare or exchange the
// sort calls nothing and answers -1; otherwise it answers 0.
#include <cstdint>

template <class P>
struct gsortfn {
    using compare = int (*)(void* user, P a, P b, P size);
    using exchange = int (*)(void* user, P a, P b, P size);
    using rotate = int (*)(void* user, P x, P y, P z, P size);
};

using gsortcmp = gsortfn<int>::compare;
using gsortxch = gsortfn<int>::exchange;
using gsortrot = gsortfn<int>::rotate;

// Range entries sort first, first + size, ... below end; count entries sort
// count elements from first. Four forms with int positions (the record store
// uses the first, the keyed store the fourth), two with unsigned 32-bit, one
// each with signed and unsigned 64-bit positions.
int gsort1r(void* user, int first, int end, int size, gsortcmp c, gsortxch x, gsortrot r) noexcept;
int gsort1(void* user, int first, int count, int size, gsortcmp c, gsortxch x, gsortrot r) noexcept;
int gsort2r(void* user, int first, int end, int size, gsortcmp c, gsortxch x, gsortrot r) noexcept;
int gsort2(void* user, int first, int count, int size, gsortcmp c, gsortxch x, gsortrot r) noexcept;
int gsortr(void* user, int first, int end, int size, gsortcmp c, gsortxch x, gsortrot r) noexcept;
int gsort(void* user, int first, int count, int size, gsortcmp c, gsortxch x, gsortrot r) noexcept;
int gsort4r(void* user, int first, int end, int size, gsortcmp c, gsortxch x, gsortrot r) noexcept;
int gsort4(void* user, int first, int count, int size, gsortcmp c, gsortxch x, gsortrot r) noexcept;
// The count form whose element size is called the step.
inline int gsortcb(void* user, int first, int count, int step, gsortcmp c, gsortxch x, gsortrot r) noexcept {
    return gsort(user, first, count, step, c, x, r);
}

using gsortucmp = gsortfn<std::uint32_t>::compare;
using gsortuxch = gsortfn<std::uint32_t>::exchange;
using gsorturot = gsortfn<std::uint32_t>::rotate;
int gsortu1r(void* user, std::uint32_t first, std::uint32_t end, std::uint32_t size, gsortucmp c, gsortuxch x,
             gsorturot r) noexcept;
int gsortu1(void* user, std::uint32_t first, std::uint32_t count, std::uint32_t size, gsortucmp c,
            gsortuxch x, gsorturot r) noexcept;
int gsortu2r(void* user, std::uint32_t first, std::uint32_t end, std::uint32_t size, gsortucmp c, gsortuxch x,
             gsorturot r) noexcept;
int gsortu2(void* user, std::uint32_t first, std::uint32_t count, std::uint32_t size, gsortucmp c,
            gsortuxch x, gsorturot r) noexcept;

using gsort64cmp = gsortfn<std::int64_t>::compare;
using gsort64xch = gsortfn<std::int64_t>::exchange;
using gsort64rot = gsortfn<std::int64_t>::rotate;
int gsort64r(void* user, std::int64_t first, std::int64_t end, std::int64_t size, gsort64cmp c, gsort64xch x,
             gsort64rot r) noexcept;
int gsort64(void* user, std::int64_t first, std::int64_t count, std::int64_t size, gsort64cmp c, gsort64xch x,
            gsort64rot r) noexcept;

using gsortu64cmp = gsortfn<std::uint64_t>::compare;
using gsortu64xch = gsortfn<std::uint64_t>::exchange;
using gsortu64rot = gsortfn<std::uint64_t>::rotate;
int gsortu64r(void* user, std::uint64_t first, std::uint64_t end, std::uint64_t size, gsortu64cmp c,
              gsortu64xch x, gsortu64rot r) noexcept;
int gsortu64(void* user, std::uint64_t first, std::uint64_t count, std::uint64_t size, gsortu64cmp c,
             gsortu64xch x, gsortu64rot r) noexcept;

// Sorts a plain array of count elements of size bytes; compare gets the user
// data and the two elements' addresses. 0, or -1 for a null compare (or a
// null base with elements to sort).
using asortcmp = int (*)(void* user, const void* a, const void* b);
int asort(void* user, void* base, std::int64_t count, std::int64_t size, asortcmp compare) noexcept;

// Test aid: the deepest nesting of sort calls in the last sort of this
// thread (1 for a sort without a nested call, 0 when nothing was sorted).
int gsortdepth() noexcept;
