#pragma once
// cwrcs: the sheet. A row/column table over a value store (normally the
// sheet file pair) with its layout description, the grid data spec, kept in
// cell (0,0). The head is the spec's (FR, FC): data cell (r, c) is cell
// (r + FR, c + FC) once the sheet is loaded.
//
// The sheet is the store's owner record: load opens the store, which gives
// the sheet its size; save hands the size (and the delete-files flag) back
// to the store's close. Cells are never cached.
#include <cstdint>

#include "fields/fv.h"
#include "rcs/gdspec.h"
#include "rcs/rcs.h"
#include "textutil/logsink.h"
#include "values/kvtypes.h"

class cwrcs : public crcs::cbase {
public:
    cwrcs(chfv::cbase* store, int rows, int cols) noexcept;
    explicit cwrcs(chfv::cbase* store) noexcept;
    ~cwrcs() override = default;

    // Store open (this sheet); on success applyspec. -1 without a store,
    // else the first non-zero result.
    int load() noexcept;
    // Reads cell (0,0) into the spec (no reset to defaults), then the head
    // becomes (FR, FC). 0.
    int applyspec() noexcept;
    // Sets the delete-files flag and closes the store (which then writes the
    // size, and deletes the files when flagged); -1 without a store.
    int save(int deletefiles) noexcept;
    int nrows() const noexcept { return nrow; }
    int ncols() const noexcept { return ncol; }
    int sethead(int row, int col) noexcept {
        headr = row;
        headc = col;
        return 0;
    }
    int gethead(int* row, int* col) const noexcept {
        if (row) *row = headr;
        if (col) *col = headc;
        return 0;
    }
    chfv::cbase* getfv() const noexcept { return fv; }
    cgdspec* spec() noexcept { return &spec_; }
    int delfiles() const noexcept { return delfiles_; }

    // ---- the spec's keys (a setter rewrites cell (0,0); the head moves only
    // with applyspec) ------------------------------------------------------------
    // Names made by MX_WR_TEXT (MX_WR_NUM names its two members in full):
    //   setrk setrt setxr setxc setsr setsc setqvhr setqvhc setoerc setderc setcolinfo setwsinfo
    //   getrk getrt getxr getxc getsr getsc getqvhr getqvhc getoerc getderc getcolinfo getwsinfo
#define MX_WR_TEXT(name)                                                         \
    virtual int set##name(const char* t) noexcept { return spec_.set##name(t); } \
    virtual const char* get##name() noexcept { return spec_.get##name(); }
#define MX_WR_NUM(setter, getter, key)                               \
    virtual int setter(int v) noexcept { return spec_.set##key(v); } \
    virtual int getter() noexcept { return spec_.get##key(); }
    MX_WR_TEXT(rk)
    MX_WR_TEXT(rt)
    MX_WR_NUM(setfr, getfixedrows, fr)
    MX_WR_NUM(setfc, getfixedcols, fc)
    MX_WR_NUM(sethr, getheaderrows, hr)
    MX_WR_NUM(sethc, getheadercols, hc)
    MX_WR_NUM(setkr, getkr, kr)
    MX_WR_NUM(setkc, getkc, kc)
    MX_WR_TEXT(xr)
    MX_WR_TEXT(xc)
    MX_WR_TEXT(sr)
    MX_WR_TEXT(sc)
    MX_WR_NUM(setqvtrc, getqvtrc, qvtrc)
    MX_WR_TEXT(qvhr)
    MX_WR_TEXT(qvhc)
    MX_WR_NUM(setoeflow, getoeflow, oeflow)
    MX_WR_TEXT(oerc)
    MX_WR_TEXT(derc)
    MX_WR_TEXT(colinfo)
    MX_WR_TEXT(wsinfo)
#undef MX_WR_TEXT
#undef MX_WR_NUM
    // The spec's short names for the same keys.
    int getfr() noexcept { return getfixedrows(); }
    int getfc() noexcept { return getfixedcols(); }
    int gethr() noexcept { return getheaderrows(); }
    int gethc() noexcept { return getheadercols(); }

    // ---- typed data cells (counted from the head) ----------------------------------
    // 0 when the cell was read, holds the required kind and out is given;
    // else -1 with *out unchanged. No conversion between kinds.
    int getsl(std::int32_t* out, int row, int col) noexcept;
    int getsl(long* out, int row, int col) noexcept;
    int getss(short* out, int row, int col) noexcept;
    int getsi(int* out, int row, int col) noexcept;
    int getsd(double* out, int row, int col) noexcept;
    int getda(int* out, int row, int col) noexcept;
    // The text cut to size-1 characters; a null buffer reads into an
    // internal 2,000-byte buffer whose text is dropped.
    int getst(char* buf, int size, int row, int col) noexcept;
    template <std::size_t N>
    int getst(char (&buf)[N], int row, int col) noexcept {
        return getst(buf, static_cast<int>(N), row, col);
    }

    // setdata's result; a cell outside the table grows it.
    int setna(int row, int col) noexcept;
    int setnu(int row, int col) noexcept;
    int seter(int row, int col) noexcept;
    int setsi(int row, int col, int v) noexcept;
    int setss(int row, int col, short v) noexcept;
    int setsl(int row, int col, std::int32_t v) noexcept;
    int setsd(int row, int col, double v) noexcept;
    int setpd(int row, int col, ckv::vpd_t v) noexcept;
    int setpc(int row, int col, ckv::vpc_t v) noexcept;
    int setda(int row, int col, int v) noexcept;
    int setst(int row, int col, const char* text) noexcept;

    // The number attached to a data cell's element (the store's named
    // commands "getn0"/"setn0"); the command's result, 0 without a store.
    int getn0(int* out, int row, int col) noexcept;
    int setn0(int row, int col, int number) noexcept;

    // ---- sorting --------------------------------------------------------------------
    // Sorts the data rows of the block starting at (a + FR + KR, b + FC + KC);
    // a count of -1 means rows - (FR + KR) rows and cols columns. Each word of
    // the key text ("|"-separated) is one key clause "rdel 0 cdel <word> ? ";
    // an empty key text leaves the order as it is. 0.
    int sortrows(int a, int b, int nrows, int ncols, const char* keys) noexcept;
    // The same for columns: clauses "cdel 0 rdel <word> ? ".
    int sortcols(int a, int b, int nrows, int ncols, const char* keys) noexcept;
    // Ascending by the listed data columns ("|"-separated; empty: XC).
    int sortrowsby(const char* columns) noexcept;
    // Ascending by the listed data rows (empty: XR).
    int sortcolsby(const char* rows) noexcept;
    int sort(const char* columns) noexcept { return sortrowsby(columns); }

    // ---- dumps ------------------------------------------------------------------------
    // "EXTRA: %s" when the text is not empty, then the box table with "wd%d".
    int dump(clxl::cbase* log, const char* extra, int width) noexcept;
    // "DUMP STATUS:%s" to the debug log when the text is not empty, then the
    // box table to the debug-log sink.
    int dumpdlog(const char* status, int width) noexcept;

private:
    int sortblock(bool byrows, int a, int b, int nrows, int ncols, const char* keys) noexcept;
    int readkind(void* value, int kind, int row, int col) noexcept;

    cgdspec spec_;
    std::int32_t delfiles_ = 0;
};

// Empties dst, copies every cell of src into it (row order, forward), then
// dst's applyspec. The number of cells copied; -1 when a sheet is missing
// or any write into dst failed.
int rcscopy(cwrcs* dst, cwrcs* src) noexcept;
