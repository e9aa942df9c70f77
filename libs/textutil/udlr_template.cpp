/*
 * Gives a store of tree items, each named by an integer or pointer handle, its default behaviour.
 * The link queries and hooks here answer none, so a store without its own versions of them appears
 * empty. Sibling and child lookups are built from left, right and down, with isnone tested after
 * each move, while printing goes through bits and fmtprint. A store that changes none or isnone
 * must keep the two in agreement, since loops end on isnone but failed lookups return none().
 */
#include "textutil/udlr.h"

#include <cstring>

#include "textutil/clocale.h"
#include "textutil/strings.h"

template <class T>
tudlrbase<T>::~tudlrbase() = default;

template <class T>
const char* tudlrbase<T>::tag() const noexcept {
    return "udlr.base<>";
}

template <class T>
typename tudlrbase<T>::bits_t tudlrbase<T>::bits(T item) noexcept {
    // A pointer needs reinterpret_cast to become an integer; if constexpr drops the branch that
    // would not compile for T.
    if constexpr (std::is_pointer_v<T>)
        return static_cast<bits_t>(reinterpret_cast<std::uintptr_t>(item));
    else
        return static_cast<bits_t>(item);
}

template <class T>
T tudlrbase<T>::none() const noexcept {
    return T{};
}

template <class T>
int tudlrbase<T>::isnone(T item) const noexcept {
    return item == none() ? 1 : 0;
}

template <class T>
int tudlrbase<T>::compare(T a, T b) const noexcept {
    bits_t x = bits(a), y = bits(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

template <class T>
int tudlrbase<T>::comparewithnone(T a, T b) const noexcept {
    // None sorts before a real handle and equals itself, so compare is reached with two real
    // handles only.
    int na = isnone(a), nb = isnone(b);
    if (na && nb) return 0;
    if (na) return -1;
    if (nb) return 1;
    return compare(a, b);
}

template <class T>
const char* tudlrbase<T>::fmtsigned() const noexcept {
    // The length modifier follows the width of T, and printitem picks its argument cast by the
    // same sizeof test, so the two must change together.
    return sizeof(T) == 4 ? "%d" : "%lld";
}
template <class T>
const char* tudlrbase<T>::fmtunsigned() const noexcept {
    return sizeof(T) == 4 ? "%u" : "%llu";
}
template <class T>
const char* tudlrbase<T>::fmthex() const noexcept {
    return sizeof(T) == 4 ? "%x" : "%llx";
}
template <class T>
const char* tudlrbase<T>::fmtHEX() const noexcept {
    return sizeof(T) == 4 ? "%X" : "%llX";
}
template <class T>
const char* tudlrbase<T>::fmtprint() const noexcept {
    return fmthex();
}

template <class T>
T tudlrbase<T>::first() const noexcept {
    return none();
}
template <class T>
T tudlrbase<T>::upof(T) const noexcept {
    return none();
}
template <class T>
T tudlrbase<T>::downof(T) const noexcept {
    return none();
}
template <class T>
T tudlrbase<T>::leftof(T) const noexcept {
    return none();
}
template <class T>
T tudlrbase<T>::rightof(T) const noexcept {
    return none();
}
template <class T>
int tudlrbase<T>::extension(int, T) const noexcept {
    return -1;
}

template <class T>
T tudlrbase<T>::sibling(T item, int n) const noexcept {
    if (isnone(item) || n < 0) return none();
    // Rewinds to the leftmost sibling, so n counts from there and not from item: among A, B, C,
    // sibling(C, 1) goes back to A and steps to B.
    for (T l = left(item); !isnone(l); l = left(l)) item = l;
    return step(item, n);
}

template <class T>
T tudlrbase<T>::step(T item, int n) const noexcept {
    // The sign of n decides which loop runs; n = 0 returns item itself, and running off either end
    // gives none.
    for (; n < 0 && !isnone(item); ++n) item = left(item);
    for (; n > 0 && !isnone(item); --n) item = right(item);
    return isnone(item) ? none() : item;
}

template <class T>
T tudlrbase<T>::siblingfromend(T item, int n) const noexcept {
    if (isnone(item) || n >= 0) return none();
    // Among A, B, C with n = -2 this runs right to C, then step(C, -1) gives B; n = -4 runs off
    // the left end and gives none.
    for (T r = right(item); !isnone(r); r = right(r)) item = r;
    // -1 is the last sibling itself; n = INT_MIN stays in range as -(n + 1).
    return step(item, n + 1);
}

template <class T>
T tudlrbase<T>::child(T item, int n) const noexcept {
    // Without children down gives none, which sibling passes on as none.
    return sibling(down(item), n);
}
template <class T>
T tudlrbase<T>::childfromend(T item, int n) const noexcept {
    return siblingfromend(down(item), n);
}

template <class T>
T tudlrbase<T>::hook0(T, int) const noexcept {
    return none();
}
template <class T>
T tudlrbase<T>::hook1(T, int) const noexcept {
    return none();
}
template <class T>
T tudlrbase<T>::hook2(T, int) const noexcept {
    return none();
}
template <class T>
T tudlrbase<T>::hook(T item, int n, int which) const noexcept {
    switch (which) {
    case 0: return hook0(item, n);
    case 1: return hook1(item, n);
    case 2: return hook2(item, n);
    default: return none();
    }
}

template <class T>
char* tudlrbase<T>::printnone(char* buf, int size) const noexcept {
    return buf && size > 0 ? strncpyz(buf, "-", size) : buf;
}

template <class T>
char* tudlrbase<T>::printitem(char* buf, int size, T item) const noexcept {
    if (!buf || size <= 0) return buf;
    if (isnone(item)) return printnone(buf, size);
        // The format is the store's choice among the four above, all of which
        // take the handle's unsigned bits of its own width.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    if constexpr (sizeof(T) == 4)
        tu::snprintf_c(buf, static_cast<std::size_t>(size), fmtprint(), static_cast<unsigned>(bits(item)));
    else
        tu::snprintf_c(buf, static_cast<std::size_t>(size), fmtprint(),
                       static_cast<unsigned long long>(bits(item)));
#pragma GCC diagnostic pop
    return buf;
}

// The member bodies are in a source file, so other units can link only against the handle types
// instantiated here.
template class tudlrbase<std::int32_t>;
template class tudlrbase<std::intptr_t>;
template class tudlrbase<HTREEITEM>;
