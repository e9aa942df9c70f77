#pragma once
// cexg (expression grid): the selection grid of the query dialogs, showing
// indicators and expressions as a collapsible tree of rows with check
// cells. Its columns come from column elements (cexge) described by the
// column language (setcolspec, or the property line of a list file); its
// rows from indicator list files read through the scrambling stream
// (load) and from the user's expression file (loaduser). Every row
// carries a node code whose leading groups name its ancestors; the group
// cell control (cgxshc, id 10000) shows and hides child rows, the check
// control (cgxchk, id 20000) lets the user pick rows. The grid counts the
// picks against a limit, checks the range cells, searches, and turns the
// selection into command text and back.
//
// Coordinates: row 0 headers, column 0 the hidden row-header column;
// element i is grid column i+1; data rows 1 to the row count. Lists of
// kind "mac" have one check column (2) and the range columns 4 and 5;
// lists of kind "fqmac" the check columns 3 to 20 (data from row 2) and
// the range columns 21 and 22.
//
// The derived grid owns the elements (ctexg holds them inside itself) and
// fills the hooks. Operations answer 0 or -1; nothing throws. The grid
// writes into read-only cells with the kit's read-only lock lifted. UI
// thread only.
#include <memory>
#include <string>
#include <unordered_map>

#include "grid/view/gxwnd.h"
#include "query/qgrid/cexge.h"
#include "query/qgrid/cgxshc.h"
#include "streams/cas.h"

class cgxchk;

class cexg : public CGXGridWnd {
public:
    enum : int {
        kshcid = 10000,     // the group cell control
        kchkid = 20000,     // the check control
        kmaxgroups = 10,    // code groups
        kmaxcode = 30,      // code length
        kmaxfields = 40,    // fields of a row line
        klinesize = 20000,  // a line of a list file (19999 characters)
        ktables = 30,       // sub-label and command-code texts, by grid column
        ktablesize = 200,
        kmaxexpand = 2000,  // "-expandnode" rows of one file
        kdeflimit = 200,    // the default selection limit
    };
    // The row limits: key the row number, value "min|max|isfloat".
    using limitstore = cas::tasmb<20000, 80000, 80000>;

    cexg(CWnd* owner, cexge* elements, int count) noexcept;
    ~cexg() override;

    // ---- virtual operations, in slot order ----
    // Code groups from the first "##_REM_##" line of the file ("=" and the
    // list), else from defgroups; -1 for an unopenable file, a bad line or a
    // refused list.
    virtual int loadgroups(const char* path, const char* defgroups);
    // Group sizes separated by commas (at most 19 characters, 10 sizes of
    // the digits 1-9, code length at most 30): 0 or -1. A refused list
    // leaves no groups (every code is then refused until a good list).
    virtual int setgroups(const char* text);
    // The index of the last used group of the unbroken run from the start;
    // 0 when the first group is unused.
    virtual int level(const CString& code);
    // The code of the ancestor at level lvl: the first lvl groups, zeros
    // after; into buf (bounded by size). 0.
    virtual int parentcode(char* buf, int size, int lvl, const char* code);
    // Attaches to the owner's control id (0: the window exists already) and
    // sets the grid up, once; 0.
    virtual int init(UINT id);
    // Column i from a column spec: 0, -1 for a missing or empty
    // text, a column out of range or a refused value (parsing goes on).
    virtual int setcolspec(int i, const char* text);
    virtual int reserved1();
    // No rows, code length 0, no row limits. 0.
    virtual int clear();
    // Every element back to its defaults (data alignment kept). 0.
    virtual int resetcols();
    // The elements onto the grid: headers, alignment, widths, hidden,
    // read-only and colours. 0.
    virtual int applycols();
    // The property line's column specs and colours; clears a ready
    // grid first. 0 (also without a property line) or -1.
    virtual int loadprops(const char* path);
    // 0 none, 1 only from-values, 2 only to-values, 3 both (last check).
    virtual int rangestate();
    // Empties the editable cells from row first on; 0 or beforeclear's
    // answer.
    virtual int clearfrom(int first);
    // Loads a list file: 0, or -1 (unopenable, refused by beforeload or by
    // the groups, or a refused row, which clears the grid).
    virtual int load(const char* path, const char* defgroups, const char* sep);
    // Appends the user's expressions (path null or empty: the remembered
    // file): 0, or -1 when none is known or a record has no name.
    virtual int loaduser(const char* path);
    // Replaces the user's expressions; -1 when not ready.
    virtual int reloaduser();
    virtual int reserved2(int a, int b);
    // The selection as command text (rows joined by rowsep, cells by
    // colsep): 0 or beforegetsel's answer; nothing before the window.
    virtual int getsel(CString& out, const char* rowsep, const char* colsep, int trim);
    // The same into buf: 0, or -1 (buf untouched) when it does not fit.
    virtual int getselbuf(char* buf, int size, const char* rowsep, const char* colsep, int trim);
    virtual int setselstr(const CString& text, const char* rowsep, const char* colsep, int flag);
    // Command text back into the rows matchrow accepts: 0 or
    // beforesetsel's answer; nothing before the window.
    virtual int setsel(const char* text, const char* rowsep, const char* colsep, int flag);
    // Hook: the extra text of a row in "fqmac" selections (0: use buf).
    virtual int rowextra(char* buf, int size, int row);
    // Wildcard search (ignoring case) in column col from row first,
    // wrapping; options "|GT_CUR|" (start after the current cell),
    // "|ST_CUR|" (move the current cell), "|ST_SEL|" (select the row). The
    // row, or -1.
    virtual int search(const char* pattern, int first, int col, const char* options);
    virtual int findtext(int& row, int col, const char* text);
    // The first row from row on whose cell equals text (trimmed, ignoring
    // case): 1 with row set, else 0.
    virtual int findtextstr(int& row, int col, const CString& text);
    // Hook: the derived grids run checkranges here. Base: -1.
    virtual int validate(int* badrow, int msg);
    // Checks the range cells (from column c, to column d) of the rows whose
    // cell in column a is "1": 0, or -1 for the first failing row (shown in
    // a message box when msg; its row in *badrow).
    virtual int checkranges(int a, int b, int c, int d, int first, int last, int* badrow, int msg);
    virtual int hasusersel();
    virtual int countchecked();
    virtual int countfirstchk();
    virtual int setmaxsel(int limit);
    // Widths for a new client width (above 40 pixels). 0.
    virtual int fitcols(UINT type, int cx, int cy);
    virtual int beforeclear();
    virtual int skipclear(int row);
    virtual int afterclear();
    virtual int beforeload(const char* path);
    virtual int filterrow(int n, char* const* fields, int row);
    // Hides tree columns without a child node. 0.
    virtual int postload(const char* path);
    virtual int reserved3(int a);
    virtual int reserved4(int a, int b, int c, int d);
    virtual int reserved5(int a);
    virtual int beforegetsel();
    virtual int skipsel(int row);
    // Hook: positive answer means text is the cell's text.
    virtual int celltext(CString& text, int row, int col);
    virtual int aftergetsel();
    virtual int beforesetsel();
    // Hook: 0 writes the fields into this row.
    virtual int matchrow(int n, char* const* fields, int row, int flag);
    virtual int aftersetsel();
    virtual int reserved6();
    // Opens the nodes above row and scrolls the cell into view. 0.
    virtual int showcell(int row, int col);
    virtual int reserved7();
    // change 1 up, 0 down, else unchanged; the count header; the limit for
    // cell (row, col): 0, or -1 when the cell was unticked again.
    virtual int updatecount(int change, int row, int col, int msg);
    // Shift-click fill and the anchor. 0.
    virtual int onchkclick(int row, int col);

    // ---- non-virtual ----
    int isready() const noexcept { return ready_; }
    // One row from a line of fields: 0, or -1 (no line, an empty line, a
    // code of the wrong length).
    int addrow(const char* line, const char* sep);
    // The code whose groups 0 to g are nines and the rest zeros: 0, or -1
    // without a buffer or when size is below the code length.
    int makecode(char* buf, int size, int g) const noexcept;

    // ---- other names ----
    int attach(UINT id) { return init(id); }
    int loadrows(const char* p, const char* g, const char* s) { return load(p, g, s); }
    int loadfields(const char* p, const char* g, const char* s) { return load(p, g, s); }
    int loaduma(const char* p) { return loaduser(p); }
    int clearchoices(int first) { return clearfrom(first); }
    int clearrows(int first) { return clearfrom(first); }
    int getlist(char* b, int n, const char* rs, const char* cs, int t) { return getselbuf(b, n, rs, cs, t); }
    int gettext(char* b, int n, const char* rs, const char* cs, int t) { return getselbuf(b, n, rs, cs, t); }
    int getseltext(CString& o, const char* rs, const char* cs, int t) { return getsel(o, rs, cs, t); }
    int setseltext(const char* t, const char* rs, const char* cs, int f) { return setsel(t, rs, cs, f); }
    int levelkey(char* b, int n, int g) const noexcept { return makecode(b, n, g); }
    int countticked() { return countchecked(); }
    int checkticked() { return hasusersel(); }
    int checkcells() { return hasusersel(); }

    // ---- state ----
    CWnd* owner() const noexcept { return owner_; }
    cexge* element(int i) const noexcept { return i >= 0 && i < ncols_ ? &elems_[i] : nullptr; }
    int elementcount() const noexcept { return ncols_; }
    int selected() const noexcept { return selected_; }
    int maxsel() const noexcept { return limit_; }
    int codelength() const noexcept { return codelen_; }
    int groupcount() const noexcept { return ngroups_; }
    const char* kind() const noexcept { return kind_; }
    const char* userfile() const noexcept { return userfile_; }
    int userheaderrow() const noexcept { return userrow_; }
    int anchorrow() const noexcept { return anchorrow_; }
    int anchorcol() const noexcept { return anchorcol_; }
    int propsloaded() const noexcept { return props_; }
    // Unselectable and read-only colours as RGB.
    COLORREF nscolor() const noexcept { return RGB(nscolor_[0], nscolor_[1], nscolor_[2]); }
    COLORREF scolor() const noexcept { return RGB(scolor_[0], scolor_[1], scolor_[2]); }
    const char* sublabel(int col) const noexcept { return col >= 0 && col < ktables ? sublabels_[col] : ""; }
    const char* cmdcode(int col) const noexcept { return col >= 0 && col < ktables ? cmdcodes_[col] : ""; }
    // The row limits "min|max|isfloat" of row into buf: 0, -1 when none.
    int rowlimits(char* buf, int size, int row);
    // The sixth-field mark of a cell (the user attribute kmarkattr).
    int usermark(int row, int col) const;
    enum : WORD { kmarkattr = 52001 };

    // For the pickers that fill the grid themselves: the kind word (cut to
    // 19 characters), the code length, the row before the user-defined
    // expressions and their file (cut to 199 characters).
    void setkind(const char* k) noexcept { copyinto(kind_, sizeof kind_, k); }
    void setcodelength(int n) noexcept { codelen_ = n; }
    void setuserrow(int row) noexcept { userrow_ = row; }
    void setuserfile(const char* path) noexcept { copyinto(userfile_, sizeof userfile_, path); }
    // Removes data row row with its row limits (those of the rows below
    // move up with them): 0, or -1 for a row outside the data rows.
    int removerow(int row);
    // The last row's bottom border: PS_SOLID or PS_NULL (lock lifted).
    void lastrowline(int style) { lastrowborder(style); }

protected:
    // Sub-label and command-code tables, by grid column (the derived grids
    // fill them).
    char sublabels_[ktables][ktablesize];
    char cmdcodes_[ktables][ktablesize];

    // The kit's key processing: the owner's Tab handling first.
    BOOL ProcessKeys(CWnd* sender, UINT message, UINT ch, UINT repeat = 1, UINT flags = 0) override;
    // The header clicks of the check columns.
    BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
    // The end of a drag over a check column.
    BOOL OnLButtonHitRowCol(ROWCOL hit_row, ROWCOL hit_col, ROWCOL drag_row, ROWCOL drag_col, CPoint pt,
                            UINT flags, WORD hit_state) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

public:
    // The kit operations under their own names.
    int onkeys(UINT message, UINT ch, UINT repeat, UINT flags);
    int onheaderclick(ROWCOL row, ROWCOL col, UINT flags);
    int ondragcheck(ROWCOL hit_row, ROWCOL hit_col, ROWCOL drag_row, ROWCOL drag_col, UINT flags,
                    WORD hit_state);
    void onsize(UINT type, int cx, int cy) { OnSize(type, cx, cy); }

    // 1 for "mac", 2 for "fqmac" (ignoring case), else 0.
    int kindcode() const noexcept;
    // The check columns of the kind: first and last grid column and the
    // first data row; 0 when the kind has none.
    int checkcols(int* first, int* last, int* firstrow) const noexcept;

private:
    friend class cgxchk;
    // Writes a cell with the read-only lock lifted.
    BOOL setcell(ROWCOL row, ROWCOL col, const char* value);
    BOOL setcellstyle(const CGXRange& range, const CGXStyle& style, GXModifyType mode = gxOverride);
    CString cell(ROWCOL row, ROWCOL col) const { return GetValueRowCol(row, col); }
    int ischecked(ROWCOL row, ROWCOL col) const;
    // Copies the anchor cell's value over rows a..b of column col.
    int fillcheck(int a, int b, int col, const CString& value);
    // Ticks (or clears when any is ticked) column col from row first on.
    int togglecolumn(int col, int first);
    void lastrowborder(int style);
    int treecolumn() const noexcept;
    int parentrow(int row, const char* code);
    // The options of a row line's last field.
    struct rowopts {
        int nonclick = 0;
        int readonly_ = 0;
        int isfloat = 1;
        char mn[20] = "";
        char mx[20] = "";
        char mask[2000] = "";
        std::string masks[20];
        int nmasks = 0;
        int kind = 0;
    };
    static void copyinto(char* dst, std::size_t size, const char* src) noexcept {
        std::size_t i = 0;
        for (; src && src[i] && i + 1 < size; ++i) dst[i] = src[i];
        dst[i] = 0;
    }
    // The last parent a row was added to.
    struct nodecache;
    std::unique_ptr<nodecache> parents_;
    int rowoptions(const char* opts, rowopts* o) const;
    // What applycols gave each column as a whole (addcell leaves it out).
    enum : int { kmaxcols = 64 };
    struct colstyle {
        bool set = false;
        int color = 0;
        int readonly_ = 1;
        bool check = false;
    };
    colstyle colstyle_[kmaxcols];
    int addcell(int row, int i, int nfields, char* const* fields, int lvl, const rowopts& o);
    void applycolumn(int i, int width);
    int readgroupline(const char* path, char* out, int size, int* found);
    int readprops(const char* path, char* out, int size);
    int cellsforkind(int* r0, int* r1) const noexcept;

    CWnd* owner_;
    cexge* elems_;
    int ncols_;
    int ready_ = 0;
    int anchorrow_ = 0, anchorcol_ = 0;
    int ngroups_ = 0;
    int selected_ = 0;
    int limit_ = kdeflimit;
    int props_ = 0;
    int codelen_ = 0;
    int groups_[kmaxgroups][2] = {};
    int nscolor_[3] = {255, 255, 255};
    int scolor_[3] = {255, 255, 255};
    char kind_[20] = "";
    int rangestate_ = 0;
    int userrow_ = 0;
    char userfile_[200] = "";
    limitstore limits_;
    cgxshc* shc_ = nullptr;
    cgxchk* chk_ = nullptr;
    // The nearest row above with each code (lower case), so a child finds
    // its parent without a walk over the rows; rebuilt when rows go.
    std::unordered_map<std::string, int> codes_;
    void rebuildcodes();
    // A child list that did not fit was logged during this load.
    int listfull_ = 0;
};

struct cexg::nodecache {
    int row = 0;
    ROWCOL col = 0;
    CString text;
    cgxshc::cnodeinf node;
};
