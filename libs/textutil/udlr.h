#pragma once
// The item store: one way of walking a structure of items in four
// directions - up (to the parent), down (to the first child), left and right
// (previous and next sibling) - plus "first" (the first top item) and the
// empty "none" item.
//
// cudlrbase fixes the class identity and the self-print. tudlrbase<T>, whose
// parameter is the handle type of one item, gives every operation a default
// and derives positions (the n-th child, the n-th sibling from the end) from
// the four steps. A concrete store overrides the steps: cudlrwtv walks the
// items of a tree window; the list rows use tudlrbase<std::int32_t>.
//
// Instances built here: tudlrbase<std::int32_t> (32-bit row numbers),
// tudlrbase<std::intptr_t> (address handles) and tudlrbase<HTREEITEM>.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "win32/types.h"

class cudlrbase {
public:
    cudlrbase() noexcept = default;
    virtual ~cudlrbase();

    virtual const char* tag() const noexcept;  // "udlr.base"
    // Self-print with a text: the tag, a blank and the text (cut to size-1,
    // always terminated). Returns buf.
    virtual char* printtext(char* buf, int size, const char* text) const noexcept;

    // Front-ends, all reaching printtext: with a text (null is ""), with one
    // character, or with no text.
    char* print(char* buf, int size, const char* text) const noexcept;
    char* print(char* buf, int size, char c) const noexcept;
    char* print(char* buf, int size) const noexcept;
    // The same for a store that may be missing: "null" then.
    static char* printof(const cudlrbase* store, char* buf, int size, const char* text) noexcept;
    static char* printof(const cudlrbase* store, char* buf, int size, char c) noexcept;
    static char* printof(const cudlrbase* store, char* buf, int size) noexcept;
};

template <class T>
class tudlrbase : public cudlrbase {
    static_assert(sizeof(T) == 4 || sizeof(T) == 8, "item handles are 4 or 8 bytes");

public:
    // The handle as an unsigned number of its own width.
    using bits_t = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    // Callbacks of visit: the test answers non-zero for a passing item; the
    // aggregate answers how many positions the item's subtree now occupies.
    using visittest = int (*)(void* data, T item);
    using visitaggregate = int (*)(void* data, int first, int next, T item, int flag, int items, int passing);

    tudlrbase() noexcept = default;
    ~tudlrbase() override;

    const char* tag() const noexcept override;  // "udlr.base<>"

    virtual T none() const noexcept;
    virtual int isnone(T item) const noexcept;
    // Three-way comparison of the handles as unsigned numbers.
    virtual int compare(T a, T b) const noexcept;
    // As compare, but none sorts before every item.
    virtual int comparewithnone(T a, T b) const noexcept;
    // "%d" "%u" "%x" "%X" for 4-byte handles, "%lld" "%llu" "%llx" "%llX"
    // for 8-byte ones; the print format is the hexadecimal one.
    virtual const char* fmtsigned() const noexcept;
    virtual const char* fmtunsigned() const noexcept;
    virtual const char* fmthex() const noexcept;
    virtual const char* fmtHEX() const noexcept;
    virtual const char* fmtprint() const noexcept;

    // The steps a store overrides; the defaults know no items.
    virtual T first() const noexcept;
    virtual T upof(T item) const noexcept;
    virtual T downof(T item) const noexcept;
    virtual T leftof(T item) const noexcept;
    virtual T rightof(T item) const noexcept;
    // Five extension points (which 0-4) a store may give a meaning; -1.
    virtual int extension(int which, T item) const noexcept;

    // From the item's first sibling, n steps right; none for none, n < 0 or
    // past the row's end.
    virtual T sibling(T item, int n) const noexcept;
    // n steps left (n < 0) or right; none when a step leaves the row.
    virtual T step(T item, int n) const noexcept;
    // n < 0: from the last sibling, |n|-1 steps left (-1 is the last); none
    // otherwise.
    virtual T siblingfromend(T item, int n) const noexcept;
    // sibling / siblingfromend applied to the first child (for none the first
    // top item).
    virtual T child(T item, int n) const noexcept;
    virtual T childfromend(T item, int n) const noexcept;
    // Three position hooks a store may give a meaning; none by default.
    virtual T hook0(T item, int n) const noexcept;
    virtual T hook1(T item, int n) const noexcept;
    virtual T hook2(T item, int n) const noexcept;
    // hook0/1/2 for which 0/1/2; none otherwise.
    virtual T hook(T item, int n, int which) const noexcept;

    // "-", and the item with the print format (none as "-"). Return buf.
    virtual char* printnone(char* buf, int size) const noexcept;
    virtual char* printitem(char* buf, int size, T item) const noexcept;
    const char* tagagain() const noexcept { return tag(); }

    // Helpers callers use everywhere.
    int isitem(T item) const noexcept { return isnone(item) ? 0 : 1; }
    int isvalid(T item) const noexcept { return isitem(item); }
    T up(T item) const noexcept { return isnone(item) ? none() : upof(item); }
    T down(T item) const noexcept { return isnone(item) ? first() : downof(item); }
    T left(T item) const noexcept { return isnone(item) ? none() : leftof(item); }
    T right(T item) const noexcept { return isnone(item) ? none() : rightof(item); }

    // Pre-order walk from start (none: the whole structure) with counting
    // callbacks. Each child's walk starts with first set to the current next
    // position; after a passing item's children, next becomes
    // first + aggregate(adata, first, next, item, 1, items in its subtree,
    // passing items in its subtree). Returns the final next less the first
    // given. A null test passes nothing; a null aggregate keeps next.
    int visit(T start, visittest test, void* tdata, visitaggregate aggregate, void* adata, int first,
              int next) const noexcept;

    static bits_t bits(T item) noexcept;
};

extern template class tudlrbase<std::int32_t>;
extern template class tudlrbase<std::intptr_t>;
extern template class tudlrbase<HTREEITEM>;

// The item store over a tree window: first is the first root item, up the
// parent, down the first child, left and right the previous and next
// sibling. Items print as hexadecimal, none as "-".
class cudlrwtv : public tudlrbase<HTREEITEM> {
public:
    explicit cudlrwtv(HWND window = nullptr) noexcept : w_(window) {}
    ~cudlrwtv() override;

    void bind(HWND window) noexcept { w_ = window; }
    HWND window() const noexcept { return w_; }

    HTREEITEM none() const noexcept override;
    int isnone(HTREEITEM item) const noexcept override;
    HTREEITEM first() const noexcept override;
    HTREEITEM upof(HTREEITEM item) const noexcept override;
    HTREEITEM downof(HTREEITEM item) const noexcept override;
    HTREEITEM leftof(HTREEITEM item) const noexcept override;
    HTREEITEM rightof(HTREEITEM item) const noexcept override;
    char* printnone(char* buf, int size) const noexcept override;
    char* printitem(char* buf, int size, HTREEITEM item) const noexcept override;

private:
    HWND w_;
};
