#pragma once
// casltdrec (worksheet length/type/data records): the writer and reader of
// the ".aws" worksheet file, one sheet per file, as records of a 1-byte
// type, a 4-byte little-endian length and that many ASCII bytes:
//
//   30 "0", 1 "mervint", 2 "4.14", 3 rows, 4 columns; per row 5 its
//   height, then per cell (in row 1 after 6, the column's width) 10 the
//   cell's own style as cell style text ("0" when it has none) and 11 its
//   value when not empty; 15 "top left bottom right" per covered block;
//   40 "0" last.
//
// A value is written as it would be typed: formulas as entered, and a text
// that would be read as a number, or that begins with an apostrophe, with
// an apostrophe in front, so that it comes back a text.
//
// The records go through the grid core's calls (and the style text and
// makeroom of casgrid), so a grid without a window reads and writes too.
// The object owns neither the grid nor the stream; it lives for one save
// or one load. The grid operations around it (dialogs, the temporary file,
// the undo transaction) are casgrid::save, open and openfile.
//
// A file is outside input: a record longer than kmaxrecord bytes ends the
// reading, a block beyond kmaxrows x kmaxcols (or a negative count) is
// refused whole, and records for cells, sizes or covered ranges outside
// the block are skipped. complete() tells whether the end record came
// with every block accepted.
#include <cstddef>
#include <memory>
#include <string>

#include "grid/core/gxstyle.h"
#include "streams/cbase.h"
#include "streams/ltdrec.h"

class casgrid;

class casltdrec {
public:
    static constexpr int kmaxrecord = 199999;  // the reader's record bytes
    static constexpr long long kmaxrows = 1048576;
    static constexpr long long kmaxcols = 16384;

    // Binds grid and stream (neither owned); every cursor -1.
    casltdrec(casgrid* grid, cab::cbase* stream) noexcept;
    virtual ~casltdrec();
    casltdrec(const casltdrec&) = delete;
    casltdrec& operator=(const casltdrec&) = delete;

    // Keeps a work buffer of at least size bytes (200 from construction);
    // 0, or -1 when it cannot be had.
    virtual int reserve(int size) noexcept;
    // Writes the grid to the opened stream: 0 done, 2 stopped in the
    // progress window, -1 without a grid or when a record fails (the
    // writing ends there).
    virtual int save();
    // Opens path for reading, reads every record and closes it: the open's
    // result (0 or -1); an empty path does nothing (0).
    virtual int load(const char* path);

    // The two halves of load, so that a caller opens before it changes
    // anything: open (read only, binary), then read the records until the
    // end or a damaged record.
    int openread(const char* path) noexcept;
    void readall();
    // Applies one record (text terminated at text[length]); 0, or -1 when
    // the grid cannot make room for the block. Nothing for a record that
    // is refused or lies outside the block.
    int onrecord(int type, const char* text, int length);
    // The end record came and no block was refused.
    bool complete() const noexcept { return ended_ && !refused_; }

    // The save shows its progress window (created without a parent) and
    // polls its Stop; off for a grid without a window.
    int showprogress = 1;

    casgrid* grid;
    cab::cbase* stream;
    char* work = nullptr;
    int worksize = 0;
    // Read cursors.
    long long blockrows = -1, blockcols = -1;
    long long top = -1, left = -1;
    long long nextheight = -1, nextwidth = -1;
    long long currow = -1, curcol = -1;

private:
    // The writer's work space for one cell: its own style, the style text
    // (20000 bytes) and the value as typed.
    struct cellbuf {
        static constexpr int ktext = 20000;
        CGXStyle style;
        std::unique_ptr<char[]> text = std::make_unique<char[]>(ktext);
        std::string value;
    };
    int put(cltdrec::cltdyn& rec, int type, const char* text, std::size_t length);
    // The cell's style record and its value record when it has a value.
    int putcell(cltdrec::cltdyn& rec, ROWCOL r, ROWCOL c, cellbuf& buf);
    int putnum(cltdrec::cltdyn& rec, int type, long long value);
    // One record per covered block, in the grid's order.
    int putcovered(cltdrec::cltdyn& rec);
    // A cell of the placed block that the grid holds.
    bool inblock(long long row, long long col) const noexcept;
    // The placed block's size (a later count record changes nothing of it).
    long long placedrows_ = 0, placedcols_ = 0;
    // The style of a style text, from the last few texts read (files repeat
    // a few texts) or parsed into the oldest entry.
    const CGXStyle& styleof(const char* text, int length);
    static constexpr int kcached = 8;
    std::string cachedtext_[kcached];
    CGXStyle cachedstyle_[kcached];
    int cachednext_ = 0;
    bool ended_ = false;
    bool refused_ = false;
};

// The temporary file beside target that a save writes before it replaces
// target: the name into out (cut to size-1, "" on failure) and the file
// created empty and exclusively; 0 or -1 (nothing created).
int wsmaketemp(const char* target, char* out, std::size_t size) noexcept;
// Flushes temp to disk, gives it an existing target's permission bits and
// renames it over target in one step; on failure temp is deleted and
// target stays as it was. 0 or -1.
int wsreplacefile(const char* temp, const char* target) noexcept;
// 1 when path names an existing file that may not be written (read-only),
// else 0.
int wsreadonly(const char* path) noexcept;
// The framework's file-error message box for path with the cause of errno
// err (a save that failed tells the user so).
void wsfileerror(const char* path, int err);
