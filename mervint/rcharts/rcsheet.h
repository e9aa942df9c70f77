#pragma once
// rcsheet (report chart sheet): the sheet pair the charts read, opened for
// one operation (or held from a chart's options to its draw), and bounded
// cell readers. Every reader takes absolute coordinates and answers -1 for
// a cell outside the sheet, so a row or column the server's sheet does
// not have is missing data.
#include <cmath>
#include <cstdint>

#include "fields/ffvf.h"
#include "rcs/wrcs.h"
#include "win32/filestamp.h"

namespace rcsheet {

// A sheet pair over two paths; open loads it (0, or -1 when both files
// are missing or the load fails). The destructor closes it with save(0)
// when it was opened.
class pair {
public:
    pair(const char* fpath, const char* vpath) noexcept;
    ~pair();
    pair(const pair&) = delete;
    pair& operator=(const pair&) = delete;
    int open() noexcept;
    cwrcs& sheet() noexcept { return w_; }
    // For an open pair that is read whole more than once (a chart's
    // options, then its draw): reads the fixed part into memory once
    // (cffvf::holdfixed) and notes both files as they are. 0, or -1 when
    // it was not held (reads then go to the files as before).
    int hold() noexcept;
    // True for a held pair while both paths name the files hold noted, as
    // they were (same file, size and times of change), and this program
    // has changed no file since (its own writes are seen whatever the
    // clock says). Anything else wants the pair opened again.
    bool unchanged() const noexcept;

private:
    chfvkv::cffvf f_;
    cwrcs w_;
    bool open_ = false;
    bool held_ = false;
    win32::filestamp stamps_[2];
    std::uint64_t changes_ = 0;
};

// 1 when (row, col) lies inside the sheet.
bool inside(cwrcs& w, int row, int col) noexcept;
// A text cell into buf (cut to size): 0, or -1 (buf "") for any other cell.
int text(cwrcs& w, int row, int col, char* buf, int size) noexcept;
template <int N>
int text(cwrcs& w, int row, int col, char (&buf)[N]) noexcept {
    return text(w, row, col, buf, N);
}
// A number cell (integer, real or date) as a finite real: 0 or -1.
int real(cwrcs& w, int row, int col, double* out) noexcept;
// A number cell as an integer (a real truncated, within the 32-bit
// range): 0 or -1.
int integer(cwrcs& w, int row, int col, int* out) noexcept;
// What integer makes of the number real reads: true with *out, or false.
inline bool toint(double d, int* out) noexcept {
    d = std::trunc(d);
    if (!(d > -2147483648.0 && d < 2147483648.0)) return false;
    *out = static_cast<int>(d);
    return true;
}
// real of the cells of rows first to last (none when last < first) in the
// n columns cols, row by row: cell (first + r, cols[j]) goes to
// v[r * n + j], with ok[r * n + j] true where real answers 0 (elsewhere v
// is left). One pass over the rows, whatever the number of columns.
void reals(cwrcs& w, int first, int last, const int* cols, int n, double* v, bool* ok);
// For the cells of rows first to last in column col: out[row - first]
// false for a cell text answers -1 for whatever its buffer (outside the
// sheet, or no text cell of the sheet file pair), told without reading a
// text; true for every other cell.
void maybetexts(cwrcs& w, int first, int last, int col, bool* out);

// Texts from the sheet or the grid go into chart lines inside double
// quotes: a quote inside them would end the argument early and hand the
// rest of the text to the command as further arguments. Each one becomes
// an apostrophe.
void noquotes(char* text) noexcept;

}  // namespace rcsheet
