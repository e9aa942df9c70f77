#pragma once
// crcod::crcodgrid (report code grid): the command target that turns
// report-code lines into a formatted grid window: counts, cell texts,
// styles (colours, fonts, borders, alignment, wrapping, read-only and
// enabled states, cell types), sizes and fitting, hidden, covered and
// frozen rows and columns, sorts, coloured bands, charts in cells, link
// texts for cells, and printing with its preview (rcodprint.h).
//
// The interpreter draws into a grid window: its own crcodgrid::cthegrid,
// or a host's window given to setgrid (the host keeps it). It embeds a
// chart target (crcodchart) for the charts of cells, and a value store that
// maps a cell key "R%ldC%ld" (absolute row and column) to a text.
//
// Until begin succeeds (or a host that set its window up sets begun to 1)
// every grid command does nothing and answers -1; the few exceptions are
// noted on their operations. Otherwise a command answers 0 when the grid
// took the change and -1 when it refused it. Commands never throw, never
// log and never stop the reader of a report. Report code comes from the
// server: counts are bounded (kMaxRows, kMaxCols, kMaxCells) and every
// loop runs over its range cut to the grid. UI thread only.
#include <cstdint>
#include <set>
#include <string_view>

#include "grid/view/gxwnd.h"
#include "rcod/rcodchart.h"
#include "streams/cas.h"

class CDialog;

class crcod::crcodgrid : public crcod::crcodbase {
public:
    class cthegrid;
    class cview;
    class cppreview;

    // Bounds of a grid report code may ask for.
    static constexpr long long kMaxRows = 1048576;
    static constexpr long long kMaxCols = 16384;
    static constexpr long long kMaxCells = 4194304;
    // Bytes of a cell text after its line breaks are made ("setst"), of a
    // text read back for a band or a header entry.
    static constexpr int kTextSize = 20000;
    static constexpr int kHeaderTextSize = 2000;
    // Width of the row-header column shown by "showheaders".
    static constexpr int kRowHeaderWidth = 42;

    // The window the interpreter draws into unless a host gives its own:
    // editing starts only while the owner's edit field is non-zero; Ctrl+Up
    // and Ctrl+Left scroll to the first row and column of the current
    // cell's column and row (the grid's own handling still runs); Shift+
    // Delete is swallowed, so the grid never cuts. Derived grids take the
    // owner in their constructor.
    class cthegrid : public CGXGridWnd {
    public:
        explicit cthegrid(crcodgrid* owner) noexcept;
        ~cthegrid() override;
        BOOL OnStartEditing(ROWCOL row, ROWCOL col) override;
        BOOL OnGridKeyDown(UINT ch, UINT repeat, UINT flags) override;
        crcodgrid* owner() const noexcept { return owner_; }

    private:
        crcodgrid* owner_;
    };

    // The interpreter of the dialog control id inside parent (null: none,
    // and begin fails).
    crcodgrid(int controlid, CDialog* parent) noexcept;
    ~crcodgrid() override;

    // The window every command acts on from now; -1 and no change for
    // null. A host's grid derives from CGXGridWnd (a cthegrid for the
    // editing rule and keys).
    int setgrid(CGXGridWnd* grid) noexcept;
    CGXGridWnd* grid() const noexcept { return grid_; }
    cthegrid& owngrid() noexcept { return own_; }
    crcodchart& charts() noexcept { return chart_; }
    int getedit() const noexcept { return edit_; }
    // The grid's undo recording on or off; -1 without a grid window.
    int enableundo(int flag) noexcept;

    // 0 until begin succeeds; a host that set its grid up may set it to 1.
    int begun = 0;

    // ---- the virtual operations, in their slot order ------------------------
    // Attaches the window to the parent's control and sets it up: -1 when
    // there is no parent or the control cannot be taken over.
    int begin() override;
    int end() override;
    // The base's count (last row = n + home row - origin row), then the
    // grid gets that many rows (0 for a negative last row). -1 and no change
    // when not begun, or when the grid would exceed the bounds above.
    int setrowcount(int n) override;
    int setcolcount(int n) override;
    // Every cell of range gets text as its value; "\n" written as a
    // backslash and an n becomes a line break first.
    int setst(const range_t& range, const char* text) override;
    // Runs one split line (the keyword table of rcodgrid_table.cpp); a line
    // of no row goes to the chart part when argv[1] names one of its charts,
    // else to the base.
    int dispatch(int& result, int argc, const char* const* argv) override;
    // The base's exec; a short line without quotes, backslashes or
    // slashes (nothing the shell-like splitter treats specially) is split
    // at its blanks here, to the same words, without the splitter.
    int exec(int& result, const char* line) override;

    virtual int setreadonly(const range_t& range, int flag);
    virtual int setenabled(const range_t& range, int flag);
    virtual int setrods(const range_t& range, int flag);
    // Widths and heights in pixels; a negative one is the grid's default.
    virtual int setwidth(const range_t& range, int width);
    virtual int setheight(const range_t& range, int height);
    // Each row (column) fitted to its cells across the range, then
    // max(fitted + extra, minimum); a negative minimum is the default
    // size. The last row's (column's) status; -1 for an empty range.
    virtual int setheighttofit(const range_t& range, int minimum, int extra);
    virtual int setwidthtofit(const range_t& range, int minimum, int extra);
    // -1 and no change when the colour text holds no colour.
    virtual int setbgcolor(const range_t& range, const char* colour);
    // colour -1: the system window colour.
    virtual int setbgcolor(const range_t& range, long colour);
    virtual int setfgcolor(const range_t& range, const char* colour);
    virtual int setfgcolor(const range_t& range, long colour);
    virtual int setsfont(const range_t& range, const char* font);
    // 0 left, 1 centred, 2 right (76/108, 67/99, 82/114 alike); else left.
    virtual int sethalign(const range_t& range, int code);
    // 0 top, 1 centred, 2 bottom (84/116, 67/99, 66/98 alike); else top.
    virtual int setvalign(const range_t& range, int code);
    virtual int settip(const range_t& range, const char* text);
    // The current cell's position (the last one, also when none is current
    // now) as offsets from the home; each written when not null.
    virtual int getccell(int* row, int* col);
    virtual int getcrow();
    virtual int getccol();
    virtual int setcurrentcell(const range_t& range);
    // A direction beginning with D/d moves down, L/l left, U/u up, else right.
    virtual int mvcurrentcell(const char* direction, int count);
    // Borders by a border text (rcodstyle.h); always 0 once begun.
    virtual int setborder(const range_t& range, const char* border);
    // The composed style of one source cell onto every cell of range: the
    // source a single-cell range, or (row, col) absolute.
    virtual int cpystyle(const range_t& range, const range_t& source);
    virtual int cpystyle(const range_t& range, long row, long col);
    // The composed style of the cell at offsets from the home.
    virtual int getstyle(CGXStyle* style, int row, int col);
    // A 32-bit value kept with a cell's own style (never composed): 0 for a
    // cell that never got one, -1 when not begun.
    virtual long getlref(const range_t& range);
    virtual long getlref(long row, long col);
    virtual int setlref(const range_t& range, long value);
    virtual int setlref(long row, long col, long value);
    virtual int showrows(const range_t& range);
    virtual int showcols(const range_t& range);
    virtual int hiderows(const range_t& range);
    virtual int hidecols(const range_t& range);
    virtual int setwraptext(const range_t& range);
    virtual int setnowraptext(const range_t& range);
    // Rows 1 to the range's bottom (columns 1 to its right) frozen.
    virtual int freezerows(const range_t& range);
    virtual int freezecols(const range_t& range);
    virtual int unfreezeallrows();
    virtual int unfreezeallcols();
    // Drop-down list cells of the choices (one a line).
    virtual int setcelltype_dn(const range_t& range, const char* choices);
    virtual int setcelltype_yn(const range_t& range);
    // Accepted, nothing changed: _fd and _db answer 0 (also when not
    // begun), _fb answers -1.
    virtual int setcelltype_fd(const range_t& range);
    virtual int setcelltype_fb(const range_t& range, const char* text);
    virtual int setcelltype_fb(const range_t& range);
    virtual int setcelltype_db(const range_t& range, const char* text);
    virtual int setcelltype_db(const range_t& range);
    virtual int setcelltype_btn(const range_t& range, const char* caption);
    // The previous lock state (0 or 1).
    virtual int setlockupdate(int flag);
    virtual int setlockro(int flag);
    virtual int settips(int flag);
    virtual int setundo(int flag);
    // 0, also when not begun (then nothing is done).
    virtual int setgridro(int flag);
    virtual int setgridlines(const char* pens);
    // First letter D down, L left, R right, U up; else Enter stays.
    virtual int setenter(const char* direction);
    virtual int allowenter(const range_t& range, int flag);
    // setrowcount and setcolcount of the range's counts; always 0.
    virtual int setrcnel(const range_t& range);
    // freezerows, then freezecols at the cell: -1 when the rows could not
    // be frozen, else the columns' result.
    virtual int setfreeze(long row, long col);
    virtual int setfreeze(const range_t& range);
    virtual int setspan(const range_t& range);
    // flag != 0: the cells' own styles go; 0: their values only.
    virtual int clrv(const range_t& range, long flag);
    // flag != 0: copies carry text only; 0 leaves the setting. Always 0.
    virtual int setcopypaste(int flag);
    virtual int setnast(const range_t& range, int attribute, const char* text);
    // The numbered attribute of the range's top-left cell (copied only
    // with a buffer of positive size, at most size - 1 characters).
    virtual int getnast(char* buffer, int size, const range_t& range, int attribute);
    virtual int setst(int row, int col, const char* text);
    // The value of the cell at offsets from the home (the range's
    // top-left), at most size - 1 characters; -1 without a buffer.
    virtual int getst(char* buffer, int size, int row, int col);
    virtual int getst(char* buffer, int size, const range_t& range);
    // The store's status of keeping text for the range's top-left cell.
    virtual int setashyperlink(const range_t& range, const char* text);
    // The stored text of the absolute cell, at most size - 1 characters;
    // -1 when not begun, no buffer, size <= 0 or nothing stored.
    virtual int getashyperlink(char* buffer, int size, int row, int col);

    // ---- the other operations -------------------------------------------
    // Empties the grid: links and charts go, every cell gets the standard
    // style, nothing frozen, counts 0 (the base's last row and column stay).
    int clear();
    // 0 (also when not begun).
    int setedit(int flag);
    // One automatic key per column (row) of the range, ascending for
    // direction 1; fewer than two rows (columns): "Invalid range." and -1.
    int sortrows(const range_t& range, int direction);
    int sortcols(const range_t& range, int direction);
    int showgridlines(int flag);
    int showheaders(int colheaders, int rowheaders);
    int setbandloop(const range_t& range, const char* colour1, const char* colour2, int all, int size);
    // A chart named by the options' "-chartobj" in the range's top-left
    // cell: -1 when not begun, else 0 whatever happens.
    int makechart(const range_t& range, const char* options);

    // ---- printing (rcodprint.cpp) ----------------------------------------
    int setprintmargin(int top, int left, int bottom, int right);
    // 1 when the entry was stored, else 0 (rows outside 1-100 are not).
    int setprintheader(int row, const char* title, const char* options);
    int setprintfooter(int row, const char* title, const char* options);
    int setrowbreak(int n);
    int setcolbreak(int n);
    int setrowbreakclear();
    int setcolbreakclear();
    // The application's printer orientation: landscape when the text
    // contains "landscape", else portrait. Always 0.
    int setprintersetting(const char* text);
    // n != 0: the default printer without the dialog (the dialog when
    // there is none). 0, or -1 on cancel, no printer or no document.
    int print(int n);
    // The preview in a frame of its own while the main window hides.
    int printpreview();

    // The key "R%ldC%ld" of an absolute cell.
    static void cellkey(char (&key)[48], long row, long col) noexcept;

private:
    friend class cthegrid;
    // A resolved range cut to the grid, headers included; false when
    // nothing of it lies in the grid.
    bool clip(const range_t& range, CGXRange& out) const noexcept;
    // This class's setst of a text without backslashes (nothing to make a
    // line break of) that ends its line, so is terminated; a single cell
    // through the grid's one-cell call.
    int setplaintext(const range_t& range, std::string_view text);
    // Applies style in override mode to the range; 0 / -1.
    int applystyle(const range_t& range, const CGXStyle& style);
    int applystyle(const CGXRange& range, const CGXStyle& style);
    int setcolour(const range_t& range, long colour, bool interior);
    int fitlines(const range_t& range, int minimum, int extra, bool rows);
    int sortlines(const range_t& range, int direction, bool rows);
    int hideshow(const range_t& range, bool rows, bool hide);
    int setcount(int n, bool rows);
    int printentry(bool header, int row, const char* title, const char* options);
    // Applies the grid's attribute set id (CGXGridCore::InternAttributes)
    // as applystyle applies its style.
    int applyid(const range_t& range, std::uint32_t id);
    // The grid's ids of a colour style (the interior or the text colour)
    // and of a font text's style (crcodfont on a fresh font), kept for the
    // colours and the last few short font texts met: reports repeat a few
    // of each row by row. Kept ids go when the grid is another.
    std::uint32_t colourid(COLORREF colour, bool interior);
    std::uint32_t fontid(const char* font);
    void checkids() noexcept;
    // Drops the cell controls that wrap the charts of entries from..to.
    void dropchartcontrols(int from, int to) noexcept;
    // The cell at offsets from the home, as absolute ROWCOLs; false when
    // either lies before row or column 0.
    bool offsetcell(long row, long col, ROWCOL& r, ROWCOL& c) const noexcept;

    // Page breaks asked for (absolute lines), set again whenever the grid's
    // counts change, so they outlast "clear" and counts set later.
    void applybreaks();
    std::set<ROWCOL> rowbreaks_, colbreaks_;
    // The window the charts' cell controls were registered with.
    HWND chartgrid_ = nullptr;

    cthegrid own_;
    CGXGridWnd* grid_;
    crcodchart chart_;
    int edit_ = 0;
    int controlid_;
    CDialog* parent_;
    // The serial of the grid whose ids are kept (0: none).
    std::uint64_t idgrid_ = 0;
    // Colour ids by colour, one slot for each hash of the colour (id 0:
    // the slot is empty).
    struct colourmemo {
        std::uint32_t key = 0;
        std::uint32_t id = 0;
    };
    static constexpr int kColours = 256;
    colourmemo colours_[kColours];
    // The font texts fontid keeps (up to kFontText - 1 characters), each
    // with its style and its id (0: none yet); the oldest goes first.
    static constexpr int kFonts = 8;
    static constexpr int kFontText = 48;
    struct fontmemo {
        std::size_t length = 0;
        char text[kFontText] = {};
        bool used = false;
        std::uint32_t id = 0;
        CGXStyle style;
    };
    fontmemo fonts_[kFonts];
    int nextfont_ = 0;
    // 714 entries of 28 bytes: a 20,000-byte entry area.
    cas::tasmb<714, 80000, 80000> store_;
};
