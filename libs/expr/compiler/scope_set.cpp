// The set of five name tables: search across scopes and declarations.
#include <cstdint>

#include "expr/scope.h"

namespace cev {

// The table pointers are kept as given, null ones included, and the tables themselves are not
// copied. Relabelling writes into those tables, so a table that is also used elsewhere shows its
// new letter there too.
scopes_t::scopes_t(symtab_t* c_, symtab_t* g_, symtab_t* l_, symtab_t* x_, symtab_t* p_) noexcept
    : c(c_), g(g_), l(l_), x(x_), p(p_) {
    relabel();
}

// An unknown letter and an empty slot both fall back to g, so the result is null only when g is
// null as well.
symtab_t* scopes_t::table(char letter) noexcept {
    symtab_t* t = nullptr;
    switch (letter) {
    case 'c': t = c; break;
    case 'g': t = g; break;
    case 'l': t = l; break;
    case 'x': t = x; break;
    case 'p': t = p; break;
    default: break;
    }
    return t ? t : g;
}

// The first hit in the order l, p, x, g, c wins, so a name in l hides the same name in g. One
// missing table makes every search answer 0. The outputs are optional and stay untouched on a
// miss.
int scopes_t::find(const char* name, symtab_t** tab, int* index, sym_t** entry, char* letter) noexcept {
    if (!c || !g || !l || !x || !p || !name) return 0;
    symtab_t* order[5] = {l, p, x, g, c};
    for (int k = 0; k < 5; ++k) {
        symtab_t* t = order[k];
        // Only l, which addl fills by push, is asked for its last match, so a later entry hides an
        // earlier one of the same name.
        const int i = k == 0 ? t->findlast(name) : t->findfirst(name);
        if (i >= 0) {
            if (tab) *tab = t;
            if (index) *index = i;
            if (entry) *entry = t->item(i);
            // This is the table's own label, so it matches the slot only if relabel ran after the
            // pointers were last changed.
            if (letter) *letter = t->letter;
            return 1;
        }
    }
    return 0;
}

int scopes_t::find(char* letter, int* index, const char* name) noexcept {
    return find(name, nullptr, index, nullptr, letter);
}

// With wto 'g', the letters 'g' and '?' give 1 and 'l' gives 0; with wto '*' every letter gives 1.
int scopes_t::candeclare(char letter) const noexcept {
    return wto == '*' || letter == wto || (letter == '?' && wto != '_');
}

// These are the letters declare can dispatch on; '*' passes candeclare but is not among them.
int scopes_t::isdeclaring() const noexcept {
    return wto == 'c' || wto == 'g' || wto == 'l' || wto == 'x' || wto == 'p';
}

void scopes_t::relabel() noexcept {
    if (c) c->setletter('c');
    if (g) g->setletter('g');
    if (l) l->setletter('l');
    if (x) x->setletter('x');
    if (p) p->setletter('p');
}

// Arguments the chosen table has no use for are dropped: with wto 'g', the numbers 3, 4, 5 become
// addg(name, 3, 4). Any other wto, '*' and '_' included, adds nothing and gives -1.
int scopes_t::declare(const char* name, std::int32_t first, std::int32_t second, std::int32_t third,
                      std::int32_t ctype, void* caddr) noexcept {
    switch (wto) {
    case 'c': return addc(name, ctype, caddr);
    case 'g': return addg(name, first, second);
    case 'l': return addl(name, first, second, third);
    case 'p': return addp(name);
    case 'x': return addx(name, first, second);
    default: return -1;
    }
}

int scopes_t::declare(const char* name, std::int32_t ctype, void* caddr) noexcept {
    return declare(name, -1, -1, -1, ctype, caddr);
}
// Under wto 'c' the numbers are dropped, and the entry gets ctype -1 and a null address.
int scopes_t::declare(const char* name, std::int32_t first, std::int32_t second,
                      std::int32_t third) noexcept {
    return declare(name, first, second, third, -1, nullptr);
}
int scopes_t::declare(const char* name, std::int32_t first, std::int32_t second) noexcept {
    return declare(name, first, second, -1, -1, nullptr);
}
int scopes_t::declare(const char* name, std::int32_t first) noexcept {
    return declare(name, first, -1, -1, -1, nullptr);
}

int scopes_t::addc(const char* name, std::int32_t ctype, void* caddr) noexcept {
    if (!c) return -1;
    // The cast keeps only the low 32 bits, 0x123456789 becoming 0x23456789, so the full pointer is
    // stored in addr below.
    const int i = c->define(name, ctype, static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(caddr)));
    if (i >= 0) c->item(i)->addr = caddr;
    return i;
}
int scopes_t::addg(const char* name, std::int32_t first, std::int32_t second) noexcept {
    return g ? g->define(name, first, second) : -1;
}
int scopes_t::addl(const char* name, std::int32_t first, std::int32_t second, std::int32_t third) noexcept {
    return l ? l->push(name, first, second, third) : -1;
}
int scopes_t::addx(const char* name, std::int32_t first, std::int32_t second) noexcept {
    return x ? x->define(name, first, second) : -1;
}
int scopes_t::addp(const char* name) noexcept { return p ? p->pushp(name) : -1; }

}  // namespace cev

// Each table works on its own row of e_, and the order of the letters must match the pointer
// assignments. Starting with wto '_' makes declare refuse until a table is chosen.
cevsymtabs::cevsymtabs() noexcept {
    const char letters[5] = {'c', 'g', 'l', 'x', 'p'};
    for (int i = 0; i < 5; ++i) t_[i] = cev::symtab_t(e_[i], kCount, 0, letters[i], 1);
    c = &t_[0];
    g = &t_[1];
    l = &t_[2];
    x = &t_[3];
    p = &t_[4];
    wto = '_';
}

cevsymtabs::~cevsymtabs() {
    // This walks the entry rows directly, so unused entries are cleared too.
    for (auto& t : e_)
        for (auto& s : t) s.clear(s.scope);
}
