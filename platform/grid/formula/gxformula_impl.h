#pragma once
// The formula engine's insides: tokens, the compiled program (postfix
// nodes), the sheet's cells and the dependency index. Only the engine's
// own files include this.
#include <cstdint>
#include <map>
#include <memory>
#include <memory_resource>
#include <string>
#include <unordered_map>
#include <vector>

#include "grid/formula/gxformula.h"

namespace gxf {

inline constexpr int kMaxText = 32767;  // longest formula text
inline constexpr int kMaxDepth = 256;   // deepest nesting
inline constexpr int kMaxCol = 18278;   // ZZZ
inline constexpr int kMaxRow = 2147483647;

// ---- tokens (gxformula_lex.cpp)

struct Token {
    enum Kind : unsigned char { end, number, string, ref, name, errlit, op, bad };
    Kind kind = end;
    int pos = 0, len = 0;  // in the text
    double num = 0;        // number
    std::string str;       // string (unquoted), name, op
    Err err = Err::none;   // errlit
    int row = 0, col = 0;  // ref
    bool absrow = false, abscol = false, lower = false;
    unsigned opc = 0;  // op: opcode() of its text
};

// An operator's text as a number ("+", "<>"), so that the parser compares
// one word rather than a string.
constexpr unsigned opcode(const char* o) noexcept {
    return static_cast<unsigned char>(o[0]) |
           (o[0] ? static_cast<unsigned>(static_cast<unsigned char>(o[1])) << 8 : 0u);
}

// The tokens of a formula's expression (the text after "="); false when a
// character fits no token (the last token is then `bad`).
bool lex(const std::string& text, int from, std::vector<Token>& out);
// Writes a reference in the form of its token (case of the letters, "$").
std::string reftext(int row, int col, bool absrow, bool abscol, bool lower);

// ---- programs (gxformula_parse.cpp)

enum class Op : unsigned char {
    num,
    str,
    ref,
    range,
    err,
    name,  // operands
    neg,
    add,
    sub,
    mul,
    div,
    pow,
    cat,
    eq,
    ne,
    lt,
    gt,
    le,
    ge,
    call,
};

struct Node {
    Op op = Op::num;
    unsigned char fn = 0;  // call: the function's number
    std::uint16_t argc = 0;
    int idx = 0;  // str, name: the program's string
    double num = 0;
    Err err = Err::none;
    Rect rc;  // ref (r1, c1), range
};

struct Program {
    std::vector<Node> nodes;  // postfix
    std::vector<std::string> strs;
    bool ok = false;  // false: the text shows "#NAME?"
};

// Compiles a formula text (beginning with "=", blanks may follow).
void compile(const std::string& text, Program& out);

// ---- functions (gxformula_eval.cpp)

// The function's number for a name (case ignored), or -1.
int findfn(const std::string& name) noexcept;

// ---- the sheet (gxformula_engine.cpp)

inline std::uint64_t cellkey(int row, int col) noexcept {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(col)) << 32) |
           static_cast<std::uint32_t>(row);
}
inline int keyrow(std::uint64_t k) noexcept { return static_cast<int>(k & 0xffffffffu); }
inline int keycol(std::uint64_t k) noexcept { return static_cast<int>(k >> 32); }

struct Cell {
    std::string entered;  // as typed
    Value v;              // a number or a text (not a formula)
    int fid = -1;         // the formula, or -1
};

// A formula's text is its cell's `entered`; the formula keeps only what
// was compiled from it.
struct Formula {
    int row = 0, col = 0;
    Program prog;
    Value result;
    enum State : unsigned char { clean, dirty, visiting };
    State state = clean;
    bool incycle = false;
    bool alive = false;
};

// fn(row, col) for each cell a formula names alone, in the order of its
// text (a cell named twice comes twice).
template <typename Fn>
void eachsingle(const Formula& f, Fn fn) {
    for (const Node& n : f.prog.nodes)
        if (n.op == Op::ref) fn(n.rc.r1, n.rc.c1);
}
// fn(rect) for each range a formula names, in the order of its text.
template <typename Fn>
void eachrange(const Formula& f, Fn fn) {
    for (const Node& n : f.prog.nodes)
        if (n.op == Op::range) fn(n.rc);
}

// The formulas by number, in blocks of 256 that never move: a growing
// sheet adds blocks and never copies the formulas it holds.
class FormulaList {
public:
    Formula& operator[](size_t i) noexcept { return blocks_[i >> kShift][i & kMask]; }
    const Formula& operator[](size_t i) const noexcept { return blocks_[i >> kShift][i & kMask]; }
    size_t size() const noexcept { return n_; }
    // Adds an empty formula at the end.
    void emplace_back() {
        if ((n_ >> kShift) == blocks_.size()) blocks_.push_back(std::make_unique<Formula[]>(kMask + 1));
        ++n_;
    }

private:
    static constexpr int kShift = 8;
    static constexpr size_t kMask = (size_t{1} << kShift) - 1;
    std::vector<std::unique_ptr<Formula[]>> blocks_;
    size_t n_ = 0;
};

// The cells: found by place through a hash, and in order (column by
// column, rows rising) through an index of the rows of each column in
// blocks of 1024, so that a range reads only the cells stored in it. The
// hash's entries come from a pool of the store's own, so that they lie
// together: growing the table walks them in order rather than all over
// the heap.
class CellStore {
public:
    const Cell* find(int row, int col) const {
        if (!incolumn(col)) return nullptr;
        const auto it = d_->cells.find(cellkey(row, col));
        return it == d_->cells.end() ? nullptr : &it->second;
    }
    Cell* find(int row, int col) {
        if (!incolumn(col)) return nullptr;
        const auto it = d_->cells.find(cellkey(row, col));
        return it == d_->cells.end() ? nullptr : &it->second;
    }
    // Whether the column holds a cell: a reference into an empty column
    // (a blank beside the data, a column cleared) skips the hash.
    bool incolumn(int col) const noexcept {
        const auto& n = d_->colcells;
        return static_cast<size_t>(col) < n.size() && n[static_cast<size_t>(col)] > 0;
    }
    // The cell, made empty when missing.
    Cell& get(int row, int col);
    void erase(int row, int col);
    size_t size() const noexcept { return d_->cells.size(); }
    void swap(CellStore& o) noexcept { d_.swap(o.d_); }
    // fn(row, col, cell) for each stored cell of rc, column by column.
    template <typename Fn>
    void each(const Rect& rc, Fn fn) const {
        const auto& cols = d_->cols;
        for (auto ci = cols.lower_bound(rc.c1); ci != cols.end() && ci->first <= rc.c2; ++ci) {
            const auto& blocks = ci->second;
            for (auto bi = blocks.lower_bound(rc.r1 >> 10); bi != blocks.end() && bi->first <= (rc.r2 >> 10);
                 ++bi)
                for (int r : bi->second)
                    if (r >= rc.r1 && r <= rc.r2)
                        fn(r, ci->first, d_->cells.find(cellkey(r, ci->first))->second);
        }
    }
    // fn(row, col, cell) for every cell, in no particular order.
    template <typename Fn>
    void all(Fn fn) {
        for (auto& [k, cell] : d_->cells) fn(keyrow(k), keycol(k), cell);
    }

private:
    struct Data {
        std::pmr::unsynchronized_pool_resource pool;  // first: it outlives the table
        std::pmr::unordered_map<std::uint64_t, Cell> cells{&pool};
        std::map<int, std::map<int, std::vector<int>>> cols;  // column -> block -> sorted rows
        std::vector<int> colcells;                            // column -> cells stored in it
    };
    std::unique_ptr<Data> d_ = std::make_unique<Data>();
};

struct Engine::Impl {
    CellStore cells;
    FormulaList fs;
    std::vector<int> freefs;
    // cell -> formulas naming it; its entries come from a pool of their
    // own, so that they lie together and growing the table walks them in
    // order rather than all over the heap
    std::pmr::unsynchronized_pool_resource singlespool;
    std::pmr::unordered_map<std::uint64_t, std::vector<int>> singles{&singlespool};
    // by column: how many of singles' entries name a cell of it, so that a
    // change in a column no formula names alone skips the lookup
    std::vector<int> singlecols;
    // ranges by (column, block of 1024 rows); ranges over too many blocks
    // are kept apart and checked one by one
    struct Entry {
        Rect rc;
        int fid = -1;
    };
    std::vector<Entry> entries;
    std::vector<int> freeentries;
    std::unordered_map<std::uint64_t, std::vector<int>> buckets;
    std::vector<int> wide;
    std::vector<int> dirty;
    std::vector<int> stackpos;  // a visiting formula's place on the stack
    // A formula being computed and its pending precedents (visit's stack).
    struct Frame {
        int fid = -1;
        std::vector<int> pending;
        size_t next = 0;
        bool circ = false;
    };
    std::vector<Frame> frames_;
    std::vector<std::pair<int, int>> todo_;  // the cells touched() walks, kept between calls
    std::int64_t evals = 0;
    int nformulas = 0;

    // A cell's value (a formula's result as it stands).
    const Value& cellvalue(int row, int col) const;
    // Calls fn(row, col, cell) for each stored cell of rc, column by column.
    template <typename Fn>
    void eachcell(const Rect& rc, Fn fn) const {
        cells.each(rc, fn);
    }
    Value evaluate(const Formula& f);

    // Stores a cell (a formula when formula is set: its text is entered).
    void put(int row, int col, Cell cell, bool formula);
    void drop(int row, int col);
    int newformula(int row, int col, const std::string& text);
    void freeformula(int fid);
    void registerdeps(int fid);
    void unregisterdeps(int fid);
    void touched(int row, int col);
    void markdirty(int fid);
    void recalc();
    void visit(int fid);
    // Rebuilds every index and recomputes everything (after a structure change).
    void rebuild();
};

}  // namespace gxf
