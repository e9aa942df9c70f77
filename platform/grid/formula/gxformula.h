#pragma once
// The grid's formula engine (gxf): a window-free sheet of cells entered as
// a user types them, where a text beginning with "=" is a formula. The
// engine keeps every cell's text as entered and each formula's result;
// recalculation is incremental and in dependency order (a change
// recomputes its dependents once each, found through an index of single
// cells and of ranges bucketed by column and row block, never by expanding
// a range into its cells). A cycle shows "#CIRC!" in every cell of it and
// in every cell that depends on one.
//
// Rows and columns count from 1 (column A is 1), as the grid's body does.
// A formula that does not parse, or is longer than 32,767 characters or
// nested deeper than 256, shows "#NAME?" and keeps its text byte for byte.
// Structure changes (inserts, removals, copies, moves, sorts) rewrite only
// the reference tokens of the formula texts, each in its own form; every
// such call answers the texts it changed so that an undo can put them back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gxf {

// The error values; their shown text is errtext's under every format.
enum class Err : unsigned char { none, div0, num, value, ref, name, circ };
// "#DIV/0!", "#NUM!", "#VALUE!", "#REF!", "#NAME?", "#CIRC!"; "" for none.
const char* errtext(Err e) noexcept;

// A cell's value or a formula's result.
struct Value {
    enum Kind : unsigned char { empty, number, text, error };
    Kind kind = empty;
    Err err = Err::none;  // beside the kind: a sheet holds many values
    double num = 0;
    std::string str;

    static Value ofnum(double v) {
        Value x;
        x.kind = number;
        x.num = v;
        return x;
    }
    static Value oftext(std::string s) {
        Value x;
        x.kind = text;
        x.str = std::move(s);
        return x;
    }
    static Value oferr(Err e) {
        Value x;
        x.kind = error;
        x.err = e;
        return x;
    }
};

// The shortest text of a number with at most 15 significant digits
// ("0.3", "1e+20", "-2.5"); negative zero prints as "0".
std::string numtext(double v);
// A text that is wholly a decimal number (blanks around it allowed): 1 and
// the value, else 0.
int wholenumber(const char* text, double* v) noexcept;

// A rectangle of cells, corners inclusive.
struct Rect {
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    bool contains(int r, int c) const noexcept { return r >= r1 && r <= r2 && c >= c1 && c <= c2; }
};

// A text the engine rewrote, with what it was before (for undo).
struct Change {
    int row = 0, col = 0;
    std::string before;
};

// Column letters A ... ZZZ of 1 ... 18278 ("" outside), and back (0 when
// the text is not one to three letters in that span; case ignored).
std::string colname(int col);
int colnumber(const char* letters, int len) noexcept;

// A formula text copied by an offset: the relative parts of its references
// shift, "$" parts stay; a reference that lands before row 1 or column A
// becomes "#REF!". Texts that are not formulas come back unchanged.
std::string shifted(const std::string& text, int drow, int dcol);

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Enters a text as if typed: "=..." a formula, a plain decimal number a
    // number, "'..." the text after the quote, an empty text clears the
    // cell, anything else a text. Rows and columns below 1 are ignored.
    void settyped(int row, int col, const std::string& text);
    void setnumber(int row, int col, double v);
    void settext(int row, int col, const std::string& text);
    void clear(int row, int col);

    // The text as entered ("" for an empty cell; a number as numtext).
    std::string entered(int row, int col) const;
    bool isformula(int row, int col) const;
    // The value of a cell; for a formula its result, recalculated first
    // when anything changed.
    Value value(int row, int col);
    // The value as a text: numtext of a number, the text, the error's text.
    std::string computed(int row, int col);

    // Formula evaluations so far (each recalculation adds one per formula
    // it computes).
    std::int64_t evaluations() const noexcept;
    // Formula cells held.
    int formulas() const noexcept;

    // Structure changes. Cells move with their rows or columns; formula
    // references adjust (removed cells' references become "#REF!").
    std::vector<Change> insertrows(int at, int count);
    std::vector<Change> removerows(int first, int last);
    std::vector<Change> insertcols(int at, int count);
    std::vector<Change> removecols(int first, int last);
    // Copies the cells of src to the block at (row, col): values as they
    // are, formulas shifted by the offset. Answers the destination's
    // earlier texts.
    std::vector<Change> copy(const Rect& src, int row, int col);
    // Moves the block: references to its cells follow them, references
    // from inside it to cells outside stay, references to cells it
    // overwrote become "#REF!". Answers every text it changed, the
    // destination's and the source's earlier texts included.
    std::vector<Change> move(const Rect& src, int row, int col);
    // Reorders rows first..last: row first + k receives the old row
    // order[k] (order a permutation of first..last). A moved row's formulas
    // shift as if copied to their new row; formulas outside keep theirs.
    std::vector<Change> sortrows(int first, int last, const std::vector<int>& order);
    // The same for columns first..last.
    std::vector<Change> sortcols(int first, int last, const std::vector<int>& order);

    // The insides, for the engine's own files (gxformula_impl.h).
    struct Impl;

private:
    std::unique_ptr<Impl> d_;
};

}  // namespace gxf
