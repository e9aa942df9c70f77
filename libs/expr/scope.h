#pragma once
// Name scopes of the compiler: five name tables, one per scope letter
//  c  host variables (native type code, address)
//  g  globals (slots of the machine's data area)
//  l  locals (slots from the frame base; val3 the block number)
//  x  external values (slots of the host's external area)
//  p  parameters (numbered by position)
// and the letter `wto` of the scope that receives declarations ("_" none,
// "*" any). Names keep at most 119 characters and compare byte for byte.
//
// Layout runs after every change of a table: for g, l and x the slots are
// handed out in entry order (a negative size counts as 1), so redefining a
// name may move every later slot; mark is the first free slot (the entry
// count for c and p), max the highest mark since the last reset.
#include <cstdint>

#include "textutil/logsink_fwd.h"

namespace cev {

struct sym_t {
    char name[120];
    std::int32_t len;
    char scope;
    std::int32_t val1;
    std::int32_t val2;
    std::int32_t val3;
    // The host variable's address of a c entry (val2 keeps its low 32 bits).
    void* addr;

    // A fresh entry: empty name, scope "?", values 0.
    void clear(char letter = '?') noexcept;
    // Copies at most 119 characters of the name and sets len; a scope that
    // is not one of the five letters becomes "?".
    void setname(const char* n) noexcept;
    // -1, 0 or 1 by name.
    int cmp(const sym_t& o) const noexcept;
    bool operator==(const sym_t& o) const noexcept { return cmp(o) == 0; }
    bool operator!=(const sym_t& o) const noexcept { return cmp(o) != 0; }
    int named(const char* n) const noexcept;
    // Reference and value lines ("$ggr 0 ; a:g:0:1"); buf holds 400 bytes.
    char* refasm(char* buf) const noexcept;
    char* valasm(char* buf) const noexcept;
    // Both lines at once (each buffer holds 400 bytes).
    void asmpair(char* ref, char* val) const noexcept;
    // "%d:%d" and the other value texts; buf holds 100 bytes.
    char* valtext(char* buf) const noexcept;
    // "name[:len]:scope:valtext"; buf holds 260 bytes.
    char* vis(char* buf) const noexcept;
};

class symtab_t {
public:
    char letter = '?';
    sym_t* entries = nullptr;
    std::int32_t capacity = 0;
    std::int32_t count = 0;
    std::int32_t mark = 0;
    std::int32_t max = 0;

    symtab_t() noexcept = default;
    symtab_t(sym_t* e, std::int32_t cap, std::int32_t n, char let, int clear) noexcept;
    // The same fields without touching the entries.
    void init(sym_t* e, std::int32_t cap, std::int32_t n, char let) noexcept;

    sym_t* item(int i) noexcept { return entries + i; }
    void clearat(int i) noexcept;
    int findfirst(const char* name) const noexcept;
    int findlast(const char* name) const noexcept;
    // Mode 2 finds the last, any other the first.
    int find(const char* name, int mode) const noexcept;
    // Mode 0: the last entry of the name when there is one; otherwise a new
    // entry. The index, or -1 when the table is full.
    int intern(const char* name, int mode) noexcept;
    int define(const char* name, std::int32_t first, std::int32_t second) noexcept;
    int push(const char* name, std::int32_t first, std::int32_t second, std::int32_t third) noexcept;
    int pushp(const char* name) noexcept;
    int popblock(std::int32_t block) noexcept;
    int setcount(std::int32_t n) noexcept;
    void reset() noexcept { count = mark = max = 0; }
    void setletter(char ch) noexcept;
    void applyletter() noexcept;
    void layout() noexcept;
    // Self-description or entry list by style; buf holds size bytes.
    char* vis(char* buf, int size, const char* style) const noexcept;

private:
    int append(const char* name) noexcept;
};

class scopes_t {
public:
    symtab_t* c = nullptr;
    symtab_t* g = nullptr;
    symtab_t* l = nullptr;
    symtab_t* x = nullptr;
    symtab_t* p = nullptr;
    char wto = '_';

    scopes_t() noexcept = default;
    scopes_t(symtab_t* c_, symtab_t* g_, symtab_t* l_, symtab_t* x_, symtab_t* p_) noexcept;
    scopes_t(const scopes_t&) = delete;
    scopes_t& operator=(const scopes_t&) = delete;
    virtual ~scopes_t() = default;

    symtab_t* table(char letter) noexcept;
    // Searches l from its last entry back, then p, x, g and c from their
    // first entry. 1 when found (table, index, entry and letter through the
    // pointers that are given), else 0.
    int find(const char* name, symtab_t** tab, int* index, sym_t** entry, char* letter) noexcept;
    int find(char* letter, int* index, const char* name) noexcept;
    int candeclare(char letter) const noexcept;
    int isdeclaring() const noexcept;
    void setwto(char letter) noexcept { wto = letter; }
    void endwto() noexcept { wto = '_'; }
    void relabel() noexcept;
    int declare(const char* name, std::int32_t first, std::int32_t second, std::int32_t third,
                std::int32_t ctype, void* caddr) noexcept;
    int declare(const char* name, std::int32_t ctype, void* caddr) noexcept;
    int declare(const char* name, std::int32_t first, std::int32_t second, std::int32_t third) noexcept;
    int declare(const char* name, std::int32_t first, std::int32_t second) noexcept;
    int declare(const char* name, std::int32_t first) noexcept;
    int addc(const char* name, std::int32_t ctype, void* caddr) noexcept;
    int addg(const char* name, std::int32_t first, std::int32_t second) noexcept;
    int addl(const char* name, std::int32_t first, std::int32_t second, std::int32_t third) noexcept;
    int addx(const char* name, std::int32_t first, std::int32_t second) noexcept;
    int addp(const char* name) noexcept;
    char* vis(char* buf, int size, const char* style) const noexcept;
    int dump(clxl::cbase* sink) const noexcept;
};

}  // namespace cev

// Five tables of 200 entries in one object.
class cevsymtabs : public cev::scopes_t {
public:
    static constexpr int kCount = 200;
    cevsymtabs() noexcept;
    ~cevsymtabs() override;

private:
    cev::symtab_t t_[5];
    cev::sym_t e_[5][kCount];
};
