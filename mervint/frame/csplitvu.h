#pragma once
// csplitvu (split view layout): a grid of cells, rows by columns, laid out
// in a window's client area. Each row and column has a size record (ch)
// whose size is a formula of the expression language plus an adjustment
// that splitter drags change; each cell has an inset on every side (its
// splitter bands), spans rows and columns, and holds a member that is told
// its rectangle at every layout.
//
// The owner supplies every array (records, row table, cells) and the view
// rectangle, keeps them alive as long as the layout, handles the mouse and
// paints. The layout keeps within the capacities it was given: setsize
// refuses a shape that does not fit (-1, nothing changed) and setspan a
// span past the grid. Operations answer 0 when done, -1 when refused. UI
// thread only.
#include <cstdint>

#include "frame/cs_expr.h"

class csplitvu {
public:
    static constexpr int kformula = 2000;  // a record's formula: at most 1999 characters

    // The size record of one row or column. Its formula replaces the
    // holder's own text in evaluate.
    class ch : public cs_expr {
    public:
        ch() noexcept = default;
        // Copies the formula (not the holder's text) into buf. 0, or -1
        // for a missing buffer or a size below 1.
        int getexpr(char* buf, int size) override { return getformula(buf, size); }
        int getformula(char* buf, int size);
        // Stores at most 1999 characters (null: ""). 0.
        int setformula(const char* text) noexcept;
        const char* formula() const noexcept { return formula_; }

        std::int32_t start = 0;       // top or left edge, set by the layout
        std::int32_t adjustment = 0;  // added to the formula's value; changed by drags
        std::int32_t size = 0;        // set by the layout
        std::int32_t fixed = 0;       // no spare pixels, no drags

    private:
        friend class csplitvu;
        char formula_[kformula] = {};
        // The layout's formulas are numbers and operators only, so the
        // value of the last text the layout evaluated is kept with it.
        char lasttext_[64] = {};
        long lastvalue_ = 0;
    };

    // What a cell holds. place answers 0 and does nothing in the base.
    class cmember {
    public:
        cmember() noexcept = default;
        virtual int place(int row, int col, int left, int top, int right, int bottom);
        virtual ~cmember() = default;
    };

    // One cell. anchor is the owner's: 1 alone or starting a span, 0 under
    // another cell's span.
    struct ccell {
        std::int32_t left = 0, right = 0, top = 0, bottom = 0;  // insets
        std::int32_t rowspan = 1;
        std::int32_t colspan = 1;
        std::int32_t anchor = 1;
        cmember* member = nullptr;  // not owned
    };

    // The last laid-out rectangle and the drag's points, as variables of
    // the layout's formulas.
    class cvv {
    public:
        explicit cvv(int l = 0, int t = 0, int r = 0, int b = 0) noexcept : L(l), T(t), R(r), B(b) {}
        virtual ~cvv() = default;
        // By the first character of name: L T R B, W (R - L), H (B - T),
        // X Y (drag end), x y (drag start), t (X - x), l (Y - y); 300 for
        // any other name, also a null or empty one.
        int getvar(const char* name) const noexcept;
        void setrect(int l, int t, int r, int b) noexcept { L = l, T = t, R = r, B = b; }
        void setdragstart(int px, int py) noexcept { x = px, y = py; }
        void setdragend(int px, int py) noexcept { X = px, Y = py; }

        std::int32_t L = 0, T = 0, R = 0, B = 0;
        std::int32_t X = 0, Y = 0, x = 0, y = 0;
    };

    csplitvu(int rows, int cols, ch* colrecs, int colcap, ch* rowrecs, int rowcap, ccell** rowtable,
             int rowtabcap, ccell* cells, int cellcap, cvv* view) noexcept;
    virtual ~csplitvu() = default;
    csplitvu(const csplitvu&) = delete;
    csplitvu& operator=(const csplitvu&) = delete;

    // New shape: every cell gets zero insets, spans 1 x 1 and no member
    // (anchors stay). -1 for negative counts, rows above the row or row
    // table capacity, columns above the column capacity, or rows x
    // columns above the cell capacity.
    int setsize(int rows, int cols) noexcept;
    // The cell's member with spans 1 x 1; -1 outside the grid.
    int setmember(int row, int col, cmember* member) noexcept;
    // The cell spans rows x cols; every other cell of the block gets
    // anchor 0. -1 outside the grid, for spans below 1 or past the last
    // row or column.
    int setspan(int row, int col, int rows, int cols) noexcept;
    // The record's fixed flag; its formula is reset to the row template
    // "(%ld - 40) / 2" (columns: "%ld / 2") with 0. text is not used: each
    // layout rewrites the formula. -1 outside the grid.
    int setrowsize(int row, const char* text, int fixed) noexcept;
    int setcolsize(int col, const char* text, int fixed) noexcept;
    // The cell's insets, in this order. -1 outside the grid.
    int setcellrect(int row, int col, int left, int top, int right, int bottom) noexcept;
    // Lays the grid out in the rectangle and places every cell's member.
    int layout(int l, int t, int r, int b);
    // Classifies a point: code = horizontal border flag x 64 + vertical
    // border flag x 16 + horizontal band x 4 + vertical band. 0, or -1
    // with code, row and column -1 when the point lies outside every row
    // or column. Out pointers may be null.
    int hittest(int* code, int* row, int* col, int x, int y) const noexcept;
    // Moves the splitters by the drag in the view rectangle: the band
    // code 1 to 8, 0 for the inside of a cell or an outer border, -1 when
    // the press point is outside the grid. Only adjustments change.
    int track() noexcept;

    int rows() const noexcept { return rows_; }
    int cols() const noexcept { return cols_; }
    ch& rowrec(int i) noexcept { return rowrecs_[i]; }
    ch& colrec(int i) noexcept { return colrecs_[i]; }
    ccell* cell(int row, int col) noexcept;
    cvv* view() noexcept { return view_; }

    // The value of a record's formula as the layout wrote it (isrow 1 for
    // a row, arg B or R): the expression language's answer; the last
    // value is kept per record and text.
    virtual long recordsize(ch& rec, int isrow, long arg);

private:
    void sizeall(ch* recs, int count, const char* pattern, int arg, int limit);
    static void spread(ch* recs, int count, int spare) noexcept;
    static void moveedge(ch& a, ch& b, int d) noexcept;

    ch* colrecs_;
    int colcap_;
    int cols_ = 0;
    ch* rowrecs_;
    int rowcap_;
    int rows_ = 0;
    ccell** rowtable_;
    int rowtabcap_;
    ccell* cells_;
    int cellcap_;
    cvv* view_;
};
