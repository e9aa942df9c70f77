#pragma once
// cgxshc (show/hide cell): the group cell of the expression grid. A static
// cell that stands for a node of a tree of rows; its value is the node's
// description (cgxshc::cnodeinf), which lists the child rows. The cell
// draws a plus box (closed) or a minus box (open) when the node has
// children; a mouse release, Space and the keypad's plus and minus open
// and close it, hiding or showing its descendants. One control serves
// every group cell of a grid and keeps no per-cell state: open and closed
// live in the cells' values. A cell whose value is not a description shows
// its text, draws no box and does not toggle.
#include <cstdlib>

#include "grid/view/gxwnd.h"

class cgxshc : public CGXStatic {
public:
    // The node description: its text form (a cell's value) is
    // "-rows{%s} -cols{%s} -open{%d} -open_bmp{%d} -close_bmp{%d}
    // -xtra0{%s} -xtra1{%s}". rows: comma-separated entries, each a row or
    // a range "first-last"; cols: child columns (toggle and draw, hide
    // nothing). Text setters refuse more than 1999 characters with -2.
    class cnodeinf {
    public:
        enum : int { ktext = 2000, kmaxentries = 200 };
        cnodeinf() noexcept { reset(); }
        virtual ~cnodeinf();
        cnodeinf(const cnodeinf&) = default;
        cnodeinf& operator=(const cnodeinf&) = default;

        virtual int setrows(const char* text) noexcept;
        virtual const char* rows() const noexcept { return rows_; }
        virtual int setcols(const char* text) noexcept;
        virtual const char* cols() const noexcept { return cols_; }
        virtual int setopen(int open) noexcept {
            open_ = open;
            return 0;
        }
        virtual int open() const noexcept { return open_; }
        virtual int setopenbmp(int id) noexcept {
            openbmp_ = id;
            return 0;
        }
        virtual int openbmp() const noexcept { return openbmp_; }
        virtual int setclosebmp(int id) noexcept {
            closebmp_ = id;
            return 0;
        }
        virtual int closebmp() const noexcept { return closebmp_; }
        virtual int setxtra0(const char* text) noexcept;
        virtual const char* xtra0() const noexcept { return xtra0_; }
        virtual int setxtra1(const char* text) noexcept;
        virtual const char* xtra1() const noexcept { return xtra1_; }
        // Parses the value of cell (row, col): 0.
        virtual int loadcell(CGXGridCore* grid, ROWCOL row, ROWCOL col);
        // Parses a style's value: 0, -1 when the style has none.
        virtual int loadstyle(const CGXStyle& style);
        // Resets, then reads the text form (options in any order, anything
        // else stepped over); a text not in the form gives a reset node. 0.
        virtual int parse(const char* text) noexcept;
        // Formats into 2000 characters and writes the cell's value (read-only
        // lock lifted for the write): the format's result; nothing stored on
        // failure.
        virtual int storecell(CGXGridCore* grid, ROWCOL row, ROWCOL col);
        virtual int storestyle(CGXStyle& style);
        // The text form into buf: 0, or -2 when the four texts' lengths plus
        // 200 exceed size (buf untouched).
        virtual int format(char* buf, int size) const noexcept;

        void reset() noexcept;
        // Appends child row to the list: a row right after the last entry's
        // last row extends that entry to a range ("7" + 8 gives "7-8", "7-9"
        // + 10 gives "7-10"); else ",row" (no comma on an empty list). -2
        // when the list would not fit, nothing changed.
        int addchild(ROWCOL row) noexcept;
        // Calls fn(first, last) for each entry of the child list (at most
        // 200), first <= last.
        template <class F>
        void eachchild(F fn) const;
        // 1 when row is named by the child list (alone or in a range).
        int haschild(ROWCOL row) const noexcept;

    private:
        char rows_[ktext];
        char cols_[ktext];
        int open_;
        int openbmp_;
        int closebmp_;
        char xtra0_[ktext];
        char xtra1_[ktext];
    };

    enum : int { kopenbmp = 328, kclosebmp = 330, kvkplus = 107, kvkminus = 109 };

    explicit cgxshc(CGXGridCore* grid) noexcept;
    ~cgxshc() override;

    // The kit's static drawing (a description shows no text), then the
    // open or close bitmap with the cell's alignment when the node has
    // children and the cell is larger than 1 x 1.
    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standard) override;
    BOOL GetControlText(CString& text, ROWCOL row, ROWCOL col, LPCSTR value, const CGXStyle& style) override;
    // A release on the cell toggles its node (handled: TRUE).
    BOOL LButtonUp(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
    // Space toggles, keypad plus (107) opens, minus (109) closes the current
    // cell's node; the key then goes on to the kit (FALSE).
    BOOL KeyPressed(UINT msg, UINT ch, UINT repeat = 1, UINT flags = 0) override;

    // showrows with state 0: every descendant hidden.
    virtual int collapse(ROWCOL row, ROWCOL col);
    // Shows the children, marks the node open (when it has child rows) and
    // refreshes the cell.
    virtual int expand(ROWCOL row, ROWCOL col);
    // showrows with the node's own state.
    virtual int restore(ROWCOL row, ROWCOL col);
    // restore for the current cell.
    virtual int restorecur();
    // Opens (and shows) every node whose child list holds row, and the
    // nodes above those in turn.
    virtual int openpath(ROWCOL row, ROWCOL col);
    // Hides (state 0) or shows the child rows (state -1: the node's own);
    // shown children restore their own children, hidden ones collapse
    // theirs. The node itself is not changed. 0.
    virtual int showrows(ROWCOL row, ROWCOL col, int state);
    virtual int setopenbmp(int id);
    virtual int setclosebmp(int id);

    int openbmpid() const noexcept { return openid_; }
    int closebmpid() const noexcept { return closeid_; }
    const char* openbmptext() const noexcept { return opentext_; }
    const char* closebmptext() const noexcept { return closetext_; }

private:
    // mode 0 flip, 1 open only, 2 close only; the node of (row, col).
    int toggle(ROWCOL row, ROWCOL col, int mode);
    int openpath(ROWCOL row, ROWCOL col, int depth);
    int openid_ = kopenbmp;
    char opentext_[24] = "";
    int closeid_ = kclosebmp;
    char closetext_[24] = "";
};

template <class F>
void cgxshc::cnodeinf::eachchild(F fn) const {
    const char* p = rows_;
    for (int n = 0; *p && n < kmaxentries; ++n) {
        char* end = nullptr;
        unsigned long a = std::strtoul(p, &end, 10);
        if (end == p) {
            while (*p && *p != ',') ++p;
            if (*p) ++p;
            continue;
        }
        unsigned long b = a;
        p = end;
        if (*p == '-') {
            const char* q = p + 1;
            b = std::strtoul(q, &end, 10);
            p = end == q ? q : end;
            if (end == q) b = a;
        }
        while (*p && *p != ',') ++p;
        if (*p) ++p;
        if (b < a) {
            const unsigned long t = a;
            a = b;
            b = t;
        }
        fn(static_cast<ROWCOL>(a), static_cast<ROWCOL>(b));
    }
}
