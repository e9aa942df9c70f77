#pragma once
// clistctrl (client list control): the report-view list that the dialogs
// use for their picking lists. It adds to the list view
//  - rows carrying a 32-bit item data value and an image (check marks),
//    walked through a row store (clistctrl::cludlr) like tree items;
//  - the row record text, in which rows are added, found and handed to the
//    callbacks, and the column spec text that reconfigures columns;
//  - columns made on demand and widened to fit, with per-column settings,
//    and locked columns whose divider the user can neither drag nor fit;
//  - sorting, duplicate removal and searching;
//  - mouse events and drag-and-drop reordering reported to a qualifier
//    (clistctrl::cqualifier) that the owning dialog derives.
//
// Two kinds of "none": the row store's none handle is the row -1; the
// list's none value, chosen by the dialog at construction, is what
// getitemdata and getimage answer when there is no row, and what the
// callbacks get as item data for the none row.
//
// Ownership: the list owns its default qualifier and, while a drag runs,
// the drag image; a qualifier given by the dialog belongs to the dialog and
// must outlive the list's use of it. Failures answer -1, the none handle or
// the none value; nothing is reported to the user except the beep of an
// invalid drop. UI thread only; callbacks run inside the list's handlers.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mfc/wnd/afxcmn.h"
#include "mfc/wnd/afxwin.h"
#include "textutil/udlr.h"
#include "textutil/words.h"

class clistctrl : public CListCtrl {
public:
    using data_t = std::int32_t;  // item data: 32 bits, as the record texts write it

    // Sizes of the texts that travel through the list.
    static constexpr int krecordsize = 20000;    // record texts and their cell texts
    static constexpr int kmenunamesize = 20000;  // the menu name buffer of getcontextmenu
    static constexpr int kcomparesize = 2000;    // search and duplicate comparisons
    static constexpr int ktitlesize = 200;       // column titles of the settings
    static constexpr int kcolumns = 200;         // columns with settings (0 to 199)
    static constexpr int kfields = 2000;         // fields of a row record
    static constexpr int kmenutimer = 1;         // the right-click timer

    // The callback interface; every answer of this base is neutral. Each
    // call gets the owner, the row (the none handle -1 for no row), the
    // row's item data (the none value for no row) and its record text (""
    // for no row; valid for the duration of the call), then the event's
    // own arguments. onimage is 1 when the point lies on the row's image;
    // modifier is 1 with Ctrl, else 2 with Shift, else 0; points are client
    // coordinates of the list.
    class cqualifier {
    public:
        cqualifier() noexcept = default;
        virtual ~cqualifier();
        // Before deletebydata / deletebytext delete a row (flag 0); non-zero
        // refuses the deletion.
        virtual int ondelete(CWnd* owner, int row, data_t data, const char* record, int flag);
        // A drag starts on a row (flag 1): 0 lets the list drag the row; any
        // other answer leaves the drag to the qualifier. Default 1.
        virtual int onbegindrag(CWnd* owner, int row, data_t data, const char* record, int flag, int x,
                                int y);
        // An internal drag is released over another row (flag 1): 0 moves
        // the dragged row there; anything else refuses. Default 1.
        virtual int onlbuttonup(CWnd* owner, int row, data_t data, const char* record, int flag, int x,
                                int y);
        // Click callbacks: 1 asks for the popup menu.
        virtual int onlbuttondown(CWnd* owner, int row, data_t data, const char* record, int onimage,
                                  int modifier, int x, int y);
        // 10 ms after a right press or release, with what it found.
        virtual int ontimer(CWnd* owner, int row, data_t data, const char* record, int onimage, int modifier,
                            int x, int y);
        virtual int onlbuttondblclk(CWnd* owner, int row, data_t data, const char* record, int onimage,
                                    int modifier, int x, int y);
        virtual int onrbuttondblclk(CWnd* owner, int row, data_t data, const char* record, int onimage,
                                    int modifier, int x, int y);
        // Names the popup menu: *menuid (0 on entry) by resource id, or the
        // text at *menuname (an empty buffer of kmenunamesize bytes on entry;
        // write into it or point *menuname at a text of your own) by
        // resource name. last is -1. The answer is ignored.
        virtual int getcontextmenu(CWnd* owner, int row, data_t data, const char* record, int* menuid,
                                   char** menuname, int x, int y, int last);
        // Before any image change; non-zero refuses.
        virtual int onsetimage(CWnd* owner, int row, data_t data, const char* record, int image);
        // On every mouse move; the answer is ignored.
        virtual int onmousemove(CWnd* owner, int row, data_t data, const char* record, int onimage, int x,
                                int y);
    };

    // The row store: handles are row indexes, none is -1. first is row 0
    // (none without rows); up is always none; down of none is row 0; left
    // and right are the neighbouring rows or none. Tag "udlr.base<>";
    // handles print with "%x", none as "-".
    class cludlr : public tudlrbase<std::int32_t> {
    public:
        explicit cludlr(const clistctrl* list) noexcept : list_(list) {}
        ~cludlr() override;
        std::int32_t none() const noexcept override { return -1; }
        int isnone(std::int32_t row) const noexcept override { return row == -1 ? 1 : 0; }
        std::int32_t first() const noexcept override;
        std::int32_t upof(std::int32_t row) const noexcept override;
        std::int32_t downof(std::int32_t row) const noexcept override;
        std::int32_t leftof(std::int32_t row) const noexcept override;
        std::int32_t rightof(std::int32_t row) const noexcept override;
        // 1 when 0 <= row < the row count.
        int isrow(std::int32_t row) const noexcept;

    private:
        const clistctrl* list_;
    };

    // A row record split into its parts (see parserecord). Large (about
    // 45 kB: the fields and their space): keep it on the stack of one call.
    class crecord {
    public:
        crecord() noexcept = default;
        crecord(const crecord&) = delete;
        crecord& operator=(const crecord&) = delete;
        data_t data = 0;  // the record's item data, or the none value
        int pos = 0;      // the row position, or the row count (append)
        int count() const noexcept { return n_; }
        // Field i, "" past the fields.
        const char* field(int i) const noexcept { return i >= 0 && i < n_ && f_[i] ? f_[i] : ""; }

    private:
        friend class clistctrl;
        // Splits text with the option text (a pd split at delim when given);
        // keeps at most kfields fields.
        void splitfields(const char* text, const char* options, char delim) noexcept;
        static constexpr int kspace = krecordsize + 200;
        int n_ = 0;
        const char* f_[kfields];  // the first n_ are set
        alignas(4) char space_[4 * kfields + kspace + 64];
    };

    // A null qualifier means the default one; owner is passed to every
    // callback and its parent gets the popup menu's commands.
    clistctrl(cqualifier* qualifier, CWnd* owner, data_t none) noexcept;
    explicit clistctrl(data_t none) noexcept;
    ~clistctrl() override;
    clistctrl(const clistctrl&) = delete;
    clistctrl& operator=(const clistctrl&) = delete;

    // Replaces the qualifier and the owner, each only when not null; 0.
    int setqualifier(cqualifier* qualifier, CWnd* owner) noexcept;
    cludlr& getudlr() noexcept { return udlr_; }
    data_t nonevalue() const noexcept { return none_; }
    // The class name, "clistctrl".
    virtual const char* classname() const noexcept;

    // ---- columns ----
    // On a list without rows first switches to report view with the
    // selection always shown, drops the sort and label-edit styles and
    // deletes the rows. alignment 'l', 'c', 'r' (either case; anything
    // else left); width 0 locks the column; -1 leaves the list's default.
    // Settings of columns 0-199 are kept. The new index, or -1 (also for a
    // null title).
    int insertcolumn(int index, const char* title, int alignment, int width, int numeric);
    // Changes title, alignment and width of the listed existing columns:
    // d1 d2, then per column d1 index d2 title d2 alignment d2 width. The
    // last listed column's result: 1 accepted, 0 refused, -1 no index.
    int setcolumns(const char* spec);
    // Header item value 1 (locked); hide 1 also sets the width to 0. 0, or
    // -1 without header or column.
    int lockcolumn(int column, int hide);
    // The column gets the width and is locked (a column beyond the header's
    // count is inserted). 0, or -1 for a negative width or a failed insert.
    int fixcolumnwidth(int column, int width);
    // Shows image `image` of the list in the column's header (-2 removes
    // it). The header's answer; 0 without header, list or column.
    int setheaderimage(CImageList* images, int column, int image);
    int setcolumntitle(CImageList* images, int column, int image) {
        return setheaderimage(images, column, image);
    }
    int getcolumncount() const;
    // The numeric-sort flag; -1 outside 0-199.
    int getcolumnflag(int column) const noexcept;
    // 0, or -1 outside 0-199 or for a flag other than 0 and 1.
    int setcolumnflag(int column, int flag) noexcept;

    // ---- rows ----
    // Adds a row from its record text: columns are made and widened to the
    // texts (except nowiden), then with findexisting 1 a row with the same
    // item data, else the same first text (case ignored), gets columns 1
    // and up overwritten (answer -1); otherwise a new row is inserted at
    // the record's position (answer 0). image: -2 none; used when -1 or
    // more and the list has a small image list.
    int addrow(const char* record, int findexisting, int nowiden, int image);
    // The same for plain fields: a separator character, then each field
    // preceded by it (at most 20).
    int addrowfields(data_t data, int pos, const char* fields, int findexisting, int nowiden, int image);
    // Rows appended after the last one, each as addrow would add the
    // record "|~|data||text|...|text" with findexisting 0 (columns made and
    // widened alike), but in one step per row and without the list's
    // LVN_INSERTITEM: for a list filled in bulk whose parent follows no
    // insertions. texts holds rows x columns texts, row by row; a null
    // text ends its row (column 0 always counts, null as ""). data holds
    // each row's item data (null: the none value). The rows added; -1
    // without a window.
    int appendrows(const data_t* data, const char* const* texts, int rows, int columns, int nowiden,
                   int image);
    // A run of added rows (a search filling the list while its drawing is
    // held): between beginbatch and endbatch the font and the column
    // widths are read once and then kept here, so columns must change only
    // through this object meanwhile. Batches nest.
    void beginbatch() { ++batch_; }
    void endbatch();
    // Column 0 inserts a row at `row` (answers its index, or -1); a later
    // column sets that cell's text (answers row); a negative column does
    // nothing and answers the none handle.
    int setcell(int row, int column, data_t data, const char* text, int image);
    int deleterow(int row);
    // 0, or -1 when no row matches or ondelete refused.
    int deletebydata(data_t data);
    int deletebytext(const char* record);
    data_t getitemdata(int row) const;
    // 0, or -1 (also for the none row).
    int setitemdata(data_t data, int row);
    int replacedata(data_t newdata, data_t olddata);
    int setdatabyrecord(data_t data, const char* record);
    // The cell's text, cut to size-1 characters; "" for a missing cell.
    char* getitemtext(char* buf, int size, int row, int column) const;
    template <std::size_t N>
    char* getitemtext(char (&buf)[N], int row, int column) const {
        return getitemtext(buf, static_cast<int>(N), row, column);
    }
    // The row record text of the row (cut to size-1 characters); the none
    // row leaves buf unchanged.
    char* getrowrecord(char* buf, int size, int row) const;
    template <std::size_t N>
    char* getrowrecord(char (&buf)[N], int row) const {
        return getrowrecord(buf, static_cast<int>(N), row);
    }
    // Splits a record: s1 is its first character, s2 its second; item data
    // and position as written (empty: the none value, the row count), the
    // fields split at s2 with empty fields kept. 0, or -1 for a null text.
    int parserecord(crecord& out, const char* record) const;
    // The index when 0 <= index <= the row count, else -1.
    int validrow(int index) const;
    int getselected() const;
    void clearselection();

    // ---- finding ----
    int findbydata(data_t data) const;
    // Whole column-0 text, case ignored; -1 when none.
    int findbytext(const char* text) const;
    // By the record's item data, else its first text; the found row's
    // later columns are rewritten from the record's non-empty fields.
    int findbyrecord(const char* record);
    // From the row after the first selected one (row 0 when none): in
    // contains mode a row matches when the text is not empty and occurs in
    // the row's text (case counted; with wildcard: strmatch ignoring case);
    // otherwise when the texts are equal ignoring case. Visited rows lose
    // their selection, the match is selected; wrap goes round once. The
    // match, or -1.
    int search(const char* text, int wrap, int contains, int column, int wildcard);

    // ---- images (need a small image list: -1 without) ----
    // One row, or every row for the none handle (the last row's answer; -1
    // for no rows).
    int setimage(int row, int image);
    // The row with the data, or every row for the none value (-1 for no rows).
    int setimagebydata(data_t data, int image);
    // The row of the record, or every row for null (0 for no rows).
    int setimagebytext(const char* record, int image);
    // Asks onsetimage first. 0 when set.
    int setrowimage(int row, int image);
    // -1 for the none row; the none value when the row cannot be read.
    int getimage(int row) const;
    int getrowimage(int row) const { return getimage(row); }
    int countimage(int image) const;

    // ---- ordering ----
    // Quicksort of rows first..last (last -1: the last row) by the column's
    // text, case ignored, or by its leading number when the column's
    // numeric flag is 1. Rows whose texts are equal (case ignored) are
    // never swapped. 0, or -1 for a column not below the header's count or
    // fewer than two rows.
    int sortbycolumn(int column, int ascending, int first, int last);
    // By item data ascending; the list view's answer.
    int sortbydata();
    // Deletes the first of neighbouring rows with equal item data. 0.
    int dedupbydata();
    // Sorts by the column, then deletes the first of neighbouring rows with
    // the same text there (case counted). 0, or -1 for a missing column.
    int dedupbycolumn(int column);
    // Moves the row to the target index (a row moved down lands after the
    // row that was at the target). 1, or 0 when the source cannot be read
    // or the insert fails.
    int moverow(int source, int target);

    // ---- popup menu ----
    // Asks getcontextmenu and tracks the named menu's first submenu at the
    // point (client coordinates) plus (5, 5); its commands go to the
    // owner's parent. 0, or -1 when no menu was named or found.
    int showmenu(int row, int x, int y);

    // ---- state for tests and callers ----
    int isdragging() const noexcept { return dragging_; }
    CPoint lastpoint() const noexcept { return CPoint(lastx_, lasty_); }

protected:
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);
    afx_msg void OnRButtonUp(UINT flags, CPoint pt);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint pt);
    afx_msg void OnMouseMove(UINT flags, CPoint pt);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnBeginDrag(NMHDR* nm, LRESULT* result);
    afx_msg void OnDeleteAllItems(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    struct column_settings {
        std::int32_t numeric = 0;
        std::int32_t alignment = 0;
        std::int32_t width = 0;
        char title[ktitlesize] = {};
    };
    // The arguments every callback starts with.
    struct callargs {
        int row;
        data_t data;
        char record[krecordsize];
    };
    struct hit {
        int row;
        int onimage;
    };
    struct sorter;

    void fillargs(callargs& a, int row) const;
    bool hassmallimages() const;
    int rowcount() const;
    int headercount() const;
    // The row under a point; with retry, a miss is tried again at x = 25
    // (the last point moves there; select selects and focuses the row).
    hit rowat(CPoint pt, bool retry, bool select);
    int modifier(UINT flags) const;
    // Runs a click callback; the row the retry found, or -1.
    int clickcallback(int which, UINT flags, CPoint pt);
    void rightsnapshot(UINT flags, CPoint pt);
    void enddrag();
    // parserecord leaving the position -1 when the record appends.
    int splitrecord(crecord& out, const char* record) const;
    int matchrow(int row, int column, data_t data, const char* text);
    int addparsed(const crecord& r, int findexisting, int nowiden, int image);
    void widencolumns(const crecord& r, int nowiden);
    // The measuring font checked before a row's columns are widened; then
    // one column widened to its text.
    void checkfont();
    void widencolumn(int column, const char* text, int nowiden);
    // At least the pixel width of the text in the list's font, from the
    // widths of its characters; -1 when the text holds characters outside
    // printable ASCII.
    int widthbound(const char* text);
    int insertat(int row, const char* text, data_t data, int image);
    // One row's texts (columns of them), image, item data and state.
    struct rowcontents {
        std::vector<char> texts;
        LVITEMA item{};
        char* textof(int c) { return texts.data() + static_cast<std::size_t>(c) * krecordsize; }
    };
    void readrow(int r, int columns, rowcontents& into);
    void writerow(int r, int columns, rowcontents& from);
    // Deletes every row i for which equal(i) (called for i = 0, 1, ... in
    // order, before any deletion) says it equals row i + 1.
    template <class Equal>
    void deleteequal(Equal&& equal);

    cludlr udlr_;
    cqualifier* qualifier_;
    cqualifier defqualifier_;
    CWnd* owner_;
    data_t none_;
    CImageList* dragimage_ = nullptr;
    int lastx_ = 0, lasty_ = 0;
    int dragging_ = 0;
    int dragsource_ = -1, droptarget_ = -1;
    bool cursorhidden_ = false;
    struct {
        int row = -1, onimage = 0, modifier = 0, x = 0, y = 0;
    } snapshot_;
    column_settings settings_[kcolumns];
    // Widths of the characters ' ' to '~' for widthbound, and the font they
    // were measured in.
    short advance_[95] = {};
    CFont* advancefont_ = nullptr;
    bool advanced_ = false;
    // The batch's view of the columns: widths (-1 for no such column, -2
    // not read yet) and whether the font was checked.
    int batch_ = 0;
    std::vector<int> batchwidths_;
    bool batchfont_ = false;
    int columnwidth(int column, bool* exists);
    void forgetwidths() { batchwidths_.clear(); }
};
