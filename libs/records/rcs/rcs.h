#pragma once
// crcs::cbase: one value store (a field vector, fields/fv.h) seen as a table
// of rows x columns. Cell (row, col) is element row * cols + col of the store.
// The table keeps only its size, a head (the data area's offset: data cell
// (r, c) is cell (r + head row, c + head column)) and a cursor with its
// step; every table operation becomes element operations of the store.
//
// Results: 0, or the first non-zero result of a store operation (usually
// -1). A table without a store answers -1. getcell/getdata do no bounds
// test: the store refuses indexes at or past its end.
//
// Ownership: the store is not owned. Deleting destruction releases no memory
// (the class's own deallocation is empty): tables live on the stack or inside
// their owner.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fields/fv.h"
#include "textutil/logsink.h"

namespace crcs {

// Size of a table description (tag); the store's part is at most 200.
inline constexpr int kTagSize = 400;
// Storage of a temporary cell value.
inline constexpr int kValArea = 2000;

struct addr {
    std::int32_t row = 0;
    std::int32_t col = 0;
    int isnull() const noexcept { return row == 0 && col == 0; }
    void set(int r, int c) noexcept {
        row = r;
        col = c;
    }
    // "%ld:%ld"; buf holds 24 bytes.
    char* text(char* buf) const noexcept;
};

struct block {
    std::int32_t row = 0, rows = 0, col = 0, cols = 0;
    void setrrcc(int r, int nr, int c, int nc) noexcept {
        row = r;
        rows = nr;
        col = c;
        cols = nc;
    }
    void setrcrc(int r, int c, int nr, int nc) noexcept { setrrcc(r, nr, c, nc); }
    // "%ld:%ld %ld:%ld" of row:col rows:cols; buf holds 48 bytes.
    char* text(char* buf) const noexcept;
};

class cbase;

// State handed to every walk visitor.
struct walkstate {
    int order;  // 1 rows outer ('R'), 0 columns outer ('C')
    int phase;  // 0 before the first cell, 1 at a cell, 2 after the last
    int rstart, rcount, rstep, rend;
    int row, rcounter, rdir, rpos;
    int cstart, ccount, cstep, cend;
    int col, ccounter, cdir, cpos;
    void* user;
    cbase* table;
    int visits;
};

// A walk visitor: a non-zero result stops the walk.
using walkfn = int (*)(void* user, walkstate* ws);

// A temporary cell value of a store: built with the store's initval in
// kValArea bytes, destroyed with finival.
class tmpval {
public:
    explicit tmpval(chfv::cbase* fv) noexcept : fv_(fv) {
        if (fv_) fv_->initval(area_, kValArea);
    }
    ~tmpval() {
        if (fv_) fv_->finival(area_, kValArea);
    }
    tmpval(const tmpval&) = delete;
    tmpval& operator=(const tmpval&) = delete;
    void* get() noexcept { return area_; }
    // Back to a fresh value.
    void renew() noexcept {
        if (!fv_) return;
        fv_->finival(area_, kValArea);
        fv_->initval(area_, kValArea);
    }

private:
    chfv::cbase* fv_;
    alignas(16) unsigned char area_[kValArea];
};

class cbase {
public:
    cbase(chfv::cbase* store, int rows, int cols) noexcept
        : fv(store), nrow(rows < 0 ? 0 : rows), ncol(cols < 0 ? 0 : cols) {}
    explicit cbase(chfv::cbase* store) noexcept : fv(store) {}
    virtual ~cbase() = default;
    static void operator delete(void*) noexcept {}

    // "{ %s%s%s%s%sfv %s }": size, head, here and delta parts (each only when
    // its pair is not 0:0), the ", " before fv when a part was written, and
    // the store's dimensions ("null" without a store). At most size-1
    // characters; returns buf. The options are ignored.
    virtual char* tag(char* buf, int size, const char* opt) noexcept;
    char* tag(char* buf, const char* opt) noexcept { return tag(buf, kTagSize, opt); }
    char* tag(char* buf, char opt) noexcept {
        const char o[2] = {opt, 0};
        return tag(buf, kTagSize, o);
    }
    char* tag(char* buf) noexcept { return tag(buf, kTagSize, ""); }

    // ---- size, head, cursor ---------------------------------------------------
    int rows() const noexcept { return nrow; }
    int cols() const noexcept { return ncol; }
    chfv::cbase* store() const noexcept { return fv; }
    int cellndx(int row, int col) const noexcept { return row * ncol + col; }

    // ---- cells (absolute; the data forms add the head) --------------------------
    int getcell(void* out, int row, int col) noexcept;
    // Grows the table to hold the cell (whole rows at the bottom, whole
    // columns at the right, new cells NA), then store set. A negative
    // coordinate is refused with -1.
    int setcell(int row, int col, const void* in) noexcept;
    int setcellf(int row, int col, const char* fmt, ...) noexcept;
    int setcellk(int row, int col, int letter, ...) noexcept;
    int vsetcellf(int row, int col, const char* fmt, va_list* ap) noexcept;
    int vsetcellk(int row, int col, int letter, va_list* ap) noexcept;
    int copycell(int trow, int tcol, int frow, int fcol) noexcept;
    int swapcell(int r1, int c1, int r2, int c2) noexcept;
    // Cell 1 takes cell 2, cell 2 takes cell 3, cell 3 takes cell 1.
    int rotcell(int r1, int c1, int r2, int c2, int r3, int c3) noexcept;
    // One store range operation per row, rows ascending; the first failing
    // row's result.
    int copyblock(int trow, int tcol, int frow, int fcol, int rows, int cols) noexcept;
    int swapblock(int r1, int c1, int r2, int c2, int rows, int cols) noexcept;
    int rotblock(int r1, int c1, int r2, int c2, int r3, int c3, int rows, int cols) noexcept;

    int getdata(void* out, int row, int col) noexcept { return getcell(out, row + headr, col + headc); }
    int setdata(int row, int col, const void* in) noexcept { return setcell(row + headr, col + headc, in); }
    int setdataf(int row, int col, const char* fmt, ...) noexcept;
    int setdatak(int row, int col, int letter, ...) noexcept;
    int copydatacell(int trow, int tcol, int frow, int fcol) noexcept {
        return copycell(trow + headr, tcol + headc, frow + headr, fcol + headc);
    }
    int swapdatacell(int r1, int c1, int r2, int c2) noexcept {
        return swapcell(r1 + headr, c1 + headc, r2 + headr, c2 + headc);
    }
    int rotdatacell(int r1, int c1, int r2, int c2, int r3, int c3) noexcept {
        return rotcell(r1 + headr, c1 + headc, r2 + headr, c2 + headc, r3 + headr, c3 + headc);
    }
    int copydatablock(int trow, int tcol, int frow, int fcol, int rows, int cols) noexcept {
        return copyblock(trow + headr, tcol + headc, frow + headr, fcol + headc, rows, cols);
    }
    int swapdatablock(int r1, int c1, int r2, int c2, int rows, int cols) noexcept {
        return swapblock(r1 + headr, c1 + headc, r2 + headr, c2 + headc, rows, cols);
    }
    int rotdatablock(int r1, int c1, int r2, int c2, int r3, int c3, int rows, int cols) noexcept {
        return rotblock(r1 + headr, c1 + headc, r2 + headr, c2 + headc, r3 + headr, c3 + headc, rows, cols);
    }

    // ---- cursor: the cell at the cursor, then cursor += step (also after a
    // failure) ------------------------------------------------------------------
    int gethere(void* out) noexcept;
    int sethere(const void* in) noexcept;
    int setheref(const char* fmt, ...) noexcept;
    int setherek(int letter, ...) noexcept;
    void sethere(int row, int col) noexcept {
        herer = row;
        herec = col;
    }
    void setdelta(int drow, int dcol) noexcept {
        deltar = drow;
        deltac = dcol;
    }

    // ---- bands ------------------------------------------------------------------
    // Inserts rows empty rows before row `row` and cols empty columns before
    // column `col`. The command text may override the arguments with the
    // words "rows" n, "cols" n, "row" n, "col" n and pick "copy" or "move"
    // (the default) mode. A band that reaches past the table is clipped to it
    // and negative counts are taken as 0.
    int ins(int row, int col, int rows, int cols, const char* text) noexcept;
    int insrows(int row, int rows, const char* text) noexcept { return ins(row, 0, rows, 0, text); }
    int inscols(int col, int cols, const char* text) noexcept { return ins(0, col, 0, cols, text); }
    // Deletes rows row .. row+rows-1 and columns col .. col+cols-1 (clipped to
    // the table, negative counts taken as 0).
    int del(int row, int col, int rows, int cols, const char* text) noexcept;
    int delrows(int row, int rows, const char* text) noexcept { return del(row, 0, rows, 0, text); }
    int delcols(int col, int cols, const char* text) noexcept { return del(0, col, 0, cols, text); }
    // Appends rows and columns so that the table holds the block.
    int fit(int row, int col, int rows, int cols) noexcept;

    int insdata(int row, int col, int rows, int cols, const char* text) noexcept {
        return ins(row + headr, col + headc, rows, cols, text);
    }
    int insdatarows(int row, int rows, const char* text) noexcept {
        return ins(row + headr, 0, rows, 0, text);
    }
    int insdatacols(int col, int cols, const char* text) noexcept {
        return ins(0, col + headc, 0, cols, text);
    }
    int deldata(int row, int col, int rows, int cols, const char* text) noexcept {
        return del(row + headr, col + headc, rows, cols, text);
    }
    int deldatarows(int row, int rows, const char* text) noexcept {
        return del(row + headr, 0, rows, 0, text);
    }
    int deldatacols(int col, int cols, const char* text) noexcept {
        return del(0, col + headc, 0, cols, text);
    }
    int fitdata(int row, int col, int rows, int cols) noexcept {
        return fit(row + headr, col + headc, rows, cols);
    }

    // ---- walking and printing -------------------------------------------------
    void walk(walkfn visitor, void* user, int rstart, int rcount, int rstep, int cstart, int ccount,
              int cstep, int order, int rback, int cback, walkstate* ws) noexcept;
    int box(clxl::cbase* log, const char* spec) noexcept;

    // Plain fields (the cursor and its step may be set directly).
    chfv::cbase* fv = nullptr;
    std::int32_t nrow = 0;
    std::int32_t ncol = 0;
    std::int32_t headr = 0;
    std::int32_t headc = 0;
    std::int32_t herer = 0;
    std::int32_t herec = 0;
    std::int32_t deltar = 0;
    std::int32_t deltac = 0;

private:
    int grow(int row, int col) noexcept;
    void step() noexcept {
        herer += deltar;
        herec += deltac;
    }
};

// ---- between tables (free functions) -------------------------------------------

// Copies the source block, walked with the given order and directions, to
// the destination: source cell (r, c) goes to (trow + r - frow, tcol + c -
// fcol). Cells outside the source table are skipped. Inside one table the
// store's one-element copy is used and the destination (which must lie in
// the table) is not grown; across tables each value goes through a
// temporary and the destination's setcell, which grows it. Returns the
// number of cells written; a cell whose read or write failed is not
// counted, and *fails (when given) receives the number of such cells.
int copy(cbase* to, int trow, int tcol, cbase* from, int frow, int fcol, int rows, int cols, int order,
         int rback, int cback, int* fails = nullptr) noexcept;
// Exchanges the blocks; pairs with a cell outside its table are skipped. 0.
int swap(cbase* t1, int r1, int c1, cbase* t2, int r2, int c2, int rows, int cols, int order, int rback,
         int cback) noexcept;
// The first block's cell takes the second's, the second's the third's, the
// third's the first's. 0.
int rot(cbase* t1, int r1, int c1, cbase* t2, int r2, int c2, cbase* t3, int r3, int c3, int rows, int cols,
        int order, int rback, int cback) noexcept;

// Visits the block: phase 0 once, phase 1 per cell (rows outer when order
// is non-zero), phase 2 once; a non-zero result of the visitor stops the
// cells and goes on with phase 2. A null visitor means walkprint; a null
// state a local one.
void walk(cbase* table, walkfn visitor, void* user, int rstart, int rcount, int rstep, int cstart, int ccount,
          int cstep, int order, int rback, int cback, walkstate* ws) noexcept;
// Phase 1: "%4d: %c%d%d %3ld %3ld" (visits, order, row and column
// direction, row, column) to the stdio stream given as user data. 0.
int walkprint(void* file, walkstate* ws) noexcept;

// Box table of tables side by side, written line by line to the sink. Spec
// words: "WDATA"/"WDAT"/"WDA"/"WD" n and "WROW"/"WRO"/"WR" n (every table),
// their lower-case forms (the current table) and ";" (next table). Null
// tables are left out. 0.
int box(clxl::cbase* log, cbase* const* tables, int count, const char* spec) noexcept;
int box(clxl::cbase* log, cbase* table, const char* spec) noexcept;
int box(clxl::cbase* log, cbase* t1, cbase* t2, const char* spec) noexcept;
int box(clxl::cbase* log, cbase* t1, cbase* t2, cbase* t3, const char* spec) noexcept;

}  // namespace crcs

// ---- cell copies between stores ----------------------------------------------
// One temporary value built by the source store; when both tables are the
// same object its own copycell/copyblock does the work. Otherwise the cells
// are copied in row order with getcell/setcell (which grows dst); the first
// failure stops the copy with -1, cells already copied stay. -1 for a
// missing table.
int copycellx(crcs::cbase* dst, int dstrow, int dstcol, crcs::cbase* src, int srcrow, int srccol) noexcept;
int copyblockx(crcs::cbase* dst, int dstrow, int dstcol, crcs::cbase* src, int srcrow, int srccol, int rows,
               int cols) noexcept;
