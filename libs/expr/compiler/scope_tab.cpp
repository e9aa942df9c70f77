// Name tables: search, append, define, push, layout.
#include <cstring>

#include "expr/scope.h"

namespace cev {

// init sets the fields but leaves the entries alone. With clear set, all cap entries are wiped and
// take the letter, including those below n; otherwise they keep what the array held.
symtab_t::symtab_t(sym_t* e, std::int32_t cap, std::int32_t n, char let, int clear) noexcept {
    init(e, cap, n, let);
    if (clear && e && cap > 0)
        for (int i = 0; i < cap; ++i) e[i].clear(let);
}

// Doesn't run layout, so mark stays 0 even for n > 0 until a later call lays the table out.
void symtab_t::init(sym_t* e, std::int32_t cap, std::int32_t n, char let) noexcept {
    letter = let;
    entries = e;
    capacity = cap;
    count = n;
    mark = max = 0;
}

// Bounded by capacity, not count, so a slot past the last used entry can be cleared too. The scope
// is saved first because clear overwrites it.
void symtab_t::clearat(int i) noexcept {
    if (entries && i >= 0 && i < capacity) {
        const char sc = entries[i].scope;
        entries[i].clear(sc);
    }
}

int symtab_t::findfirst(const char* name) const noexcept {
    if (!entries || !name) return -1;
    for (int i = 0; i < count; ++i)
        if (entries[i].named(name)) return i;
    return -1;
}

int symtab_t::findlast(const char* name) const noexcept {
    if (!entries || !name) return -1;
    for (int i = count - 1; i >= 0; --i)
        if (entries[i].named(name)) return i;
    return -1;
}

int symtab_t::find(const char* name, int mode) const noexcept {
    return mode == 2 ? findlast(name) : findfirst(name);
}

// The scope is not set from the table's letter: the slot keeps the one it got from clear or
// applyletter. Returns the new index, or -1 when full; layout is left to the caller.
int symtab_t::append(const char* name) noexcept {
    if (!entries || count >= capacity) return -1;
    sym_t& s = entries[count];
    s.setname(name);
    s.val1 = s.val2 = s.val3 = 0;
    s.addr = nullptr;
    return count++;
}

// Mode 0 reuses the latest entry of that name; any other mode appends, so duplicates can arise.
int symtab_t::intern(const char* name, int mode) noexcept {
    if (mode == 0) {
        const int i = findlast(name);
        if (i >= 0) return i;
    }
    return append(name);
}

// For letters g, l, x and p the layout call replaces first with a computed position; for c it
// stays as given.
int symtab_t::define(const char* name, std::int32_t first, std::int32_t second) noexcept {
    const int i = intern(name, 0);
    if (i >= 0) {
        entries[i].val1 = first;
        entries[i].val2 = second;
    }
    layout();
    return i;
}

int symtab_t::push(const char* name, std::int32_t first, std::int32_t second, std::int32_t third) noexcept {
    const int i = append(name);
    if (i >= 0) {
        entries[i].val1 = first;
        entries[i].val2 = second;
        entries[i].val3 = third;
    }
    layout();
    return i;
}

int symtab_t::pushp(const char* name) noexcept {
    const int i = append(name);
    if (i >= 0) entries[i].val1 = i;
    layout();
    return i;
}

// Pops from the end and stops at the first entry whose val3 differs. The popped entries keep their
// contents, and max keeps its peak.
int symtab_t::popblock(std::int32_t block) noexcept {
    if (letter != 'l') return 0;
    while (count > 0 && entries[count - 1].val3 == block) --count;
    layout();
    return 0;
}

int symtab_t::setcount(std::int32_t n) noexcept {
    const std::int32_t old = count;
    count = n < 0 ? 0 : n > capacity ? capacity : n;
    layout();
    return old;
}

void symtab_t::setletter(char ch) noexcept {
    letter = ch;
    applyletter();
}

void symtab_t::applyletter() noexcept {
    if (!entries) return;
    for (int i = 0; i < capacity; ++i) entries[i].scope = letter;
}

// Entries are placed one after another by size. Sizes 2, -1, 3 become 2, 1, 3 with val1 0, 2, 3,
// and mark ends at 6. An unknown letter leaves mark and max unchanged.
void symtab_t::layout() noexcept {
    switch (letter) {
    case 'c': mark = count; break;
    case 'g':
    case 'l':
    case 'x': {
        std::int32_t slot = 0;
        for (int i = 0; i < count; ++i) {
            sym_t& s = entries[i];
            if (s.val2 < 0) s.val2 = 1;
            s.val1 = slot;
            slot += s.val2;
        }
        mark = count > 0 ? entries[count - 1].val1 + entries[count - 1].val2 : 0;
        break;
    }
    case 'p':
        for (int i = 0; i < count; ++i) entries[i].val1 = i;
        mark = count;
        break;
    default: return;
    }
    if (mark > max) max = mark;
}

}  // namespace cev
