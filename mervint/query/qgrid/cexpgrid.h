#pragma once
// cexpgrid (expression list grid): the grid of the "Advanced Query" page
// that lists the expressions of a query, one row each: column 0 "Order"
// (the row header), 1 "Expression" (read-only), 2 "Header" (the output
// column's title), 3 "Unit" (grey and read-only when added locked). The
// grid keeps the headers unique (later equal headers get trailing blanks
// and a cyan interior), refuses "@", "#" and "$" in edited cells and a
// header another row already has, and turns its rows into command text
// and back.
//
// Expressions and headers are compared as plain texts ignoring case when
// a row is replaced, when headers are made unique and when an edited
// header is checked; only search takes wildcards. The kept expression
// list (of the last getcmd) grows as needed. Rows exist only in memory.
// Operations answer 0 or -1; nothing throws; UI thread only.
#include <string>

#include "grid/view/gxwnd.h"

class cexpgrid : public CGXGridWnd {
public:
    enum : int { kexpr = 1, kheader = 2, kunit = 3 };
    static constexpr COLORREF kuniquecolor = RGB(128, 255, 255);
    static constexpr COLORREF klockcolor = RGB(192, 192, 192);
    static constexpr COLORREF kwhite = RGB(255, 255, 255);

    // replace and unique: the defaults of addexpr for -1 (1 yes, 0 no).
    cexpgrid(CWnd* owner, int replace, int unique) noexcept;
    ~cexpgrid() override;

    // ---- added operations, in slot order ----
    // The kit's set-up, both scroll bars automatic, 3 columns, 0 rows and
    // the headers "Order", "Expression", "Header", "Unit". 0.
    virtual int init();
    // Wildcard search ignoring case in col from row first, wrapping;
    // options "|GT_CUR|", "|ST_CUR|", "|ST_SEL|" as in cexg::search. The
    // row, or -1 (also for a column beyond the count).
    virtual int search(const char* pattern, int first, int col, const char* options);
    // Every later row whose text in col equals an earlier one's (ignoring
    // case) gets blanks appended until no row holds it, and the cyan
    // interior. 0.
    virtual int uniqueheaders(int first, int col);
    // Adds (or, with replace, rewrites the row of the same expression) a
    // row of expression, header and unit; the unit grey and read-only when
    // unitlock; headers made unique when unique. replace and unique: 1, 0
    // or -1 (the default). 0, or -1 when no row can be added.
    virtual int addexpr(const char* expr, const char* header, const char* x1, const char* x2,
                        const char* unit, int unitlock, int replace, int unique);
    // addexpr after removing CR and LF from expression and header (each
    // up to 7999 characters).
    virtual int addexprtext(const char* expr, const char* header, const char* unit, int unitlock, int replace,
                            int unique);
    // The rows as "expr|header|||unit" (colsep for "|"), joined by rowsep,
    // into buf (cleared first); the expressions kept, joined by ",". 0; 0
    // with no rows (the kept list untouched); -1 when a row does not fit
    // (buf holds the rows that did, the kept list is emptied).
    virtual int getcmd(char* buf, int size, const char* rowsep, const char* colsep);
    // Rows from such text (split at every character of rowsep and colsep,
    // empty fields counting): each complete group of five fields adds a
    // row; then the headers are made unique. 0.
    virtual int setcmd(const char* text, const char* x1, const char* x2, const char* rowsep,
                       const char* colsep);
    // The expressions into buf: the kept list (usekept), or rebuilt from
    // the rows joined by sep (and kept). 0, or -1 for no buffer, a size of
    // 0 or less, or an empty result.
    virtual int getexprlist(char* buf, int size, int usekept, const char* sep);
    // After the kit's own size handling: a width of at least 41 pixels
    // shares out 0.07, 0.41, 0.41, 0.11 of it to columns 0-3.
    virtual void onsize(UINT type, int cx, int cy);
    // No rows (lock lifted meanwhile). 0.
    virtual int clear();
    // 0 lifts the read-only lock; 1 marks column 1 of rows 0 to the row
    // count read-only and restores it. 0.
    virtual int lock(int flag);

    // Other names: rows added from expression, header and unit.
    int addrow(const char* expr, const char* header, const char* unit, int unitlock, int replace,
               int unique) {
        return addexprtext(expr, header, unit, unitlock, replace, unique);
    }

    const std::string& exprlist() const noexcept { return kept_; }
    int warning() const noexcept { return warning_; }
    CWnd* owner() const noexcept { return owner_; }

protected:
    // No second check while a message is shown; the kit's check; "@", "#"
    // and "$" refused (caret before the first); a header that another row
    // holds refused.
    BOOL OnValidateCell(ROWCOL row, ROWCOL col) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    // The first row from first on whose text in col equals text ignoring
    // case, or -1.
    int findplain(const char* text, int first, int col) const;
    BOOL putcell(ROWCOL row, ROWCOL col, const char* value);

    CWnd* owner_;
    int replace_;
    int unique_;
    std::string kept_;
    int warning_ = 0;
};
