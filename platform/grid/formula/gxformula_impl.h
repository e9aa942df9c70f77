#pragma once
// The formula engine's insides: tokens, the compiled program (postfix
// nodes), the sheet's cells and the dependency index. Only the engine's
// own files include this.
#include <cstdint>
#include <map>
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
};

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

struct Formula {
    int row = 0, col = 0;
    std::string text;
    Program prog;
    std::vector<std::pair<int, int>> singles;  // referenced cells
    std::vector<Rect> ranges;                  // referenced ranges
    std::vector<int> rentries;                 // their entries in the range index
    Value result;
    enum State : unsigned char { clean, dirty, visiting };
    State state = clean;
    bool incycle = false;
    bool alive = false;
};

// The cells: found by place through a hash, and in order (column by
// column, rows rising) through an index of the rows of each column in
// blocks of 1024, so that a range reads only the cells stored in it.
class CellStore {
public:
    const Cell* find(int row, int col) const {
        const auto it = cells_.find(cellkey(row, col));
        return it == cells_.end() ? nullptr : &it->second;
    }
    Cell* find(int row, int col) {
        const auto it = cells_.find(cellkey(row, col));
        return it == cells_.end() ? nullptr : &it->second;
    }
    // The cell, made empty when missing.
    Cell& get(int row, int col);
    void erase(int row, int col);
    size_t size() const noexcept { return cells_.size(); }
    void swap(CellStore& o) noexcept {
        cells_.swap(o.cells_);
        cols_.swap(o.cols_);
    }
    // fn(row, col, cell) for each stored cell of rc, column by column.
    template <typename Fn>
    void each(const Rect& rc, Fn fn) const {
        for (auto ci = cols_.lower_bound(rc.c1); ci != cols_.end() && ci->first <= rc.c2; ++ci) {
            const auto& blocks = ci->second;
            for (auto bi = blocks.lower_bound(rc.r1 >> 10); bi != blocks.end() && bi->first <= (rc.r2 >> 10);
                 ++bi)
                for (int r : bi->second)
                    if (r >= rc.r1 && r <= rc.r2)
                        fn(r, ci->first, cells_.find(cellkey(r, ci->first))->second);
        }
    }
    // fn(row, col, cell) for every cell, in no particular order.
    template <typename Fn>
    void all(Fn fn) {
        for (auto& [k, cell] : cells_) fn(keyrow(k), keycol(k), cell);
    }

private:
    std::unordered_map<std::uint64_t, Cell> cells_;
    std::map<int, std::map<int, std::vector<int>>> cols_;  // column -> block -> sorted rows
};

struct Engine::Impl {
    CellStore cells;
    std::vector<Formula> fs;
    std::vector<int> freefs;
    // cell -> formulas naming it
    std::unordered_map<std::uint64_t, std::vector<int>> singles;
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
    std::vector<int> stackpos;               // a visiting formula's place on the stack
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
