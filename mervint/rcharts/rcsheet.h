#pragma once
// rcsheet (report chart sheet): the sheet pair the charts read, opened for
// one operation, and bounded cell readers. Every reader takes absolute
// coordinates and answers -1 for a cell outside the sheet, so a row or
// column the server's sheet does not have is missing data.
#include "fields/ffvf.h"
#include "rcs/wrcs.h"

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

private:
    chfvkv::cffvf f_;
    cwrcs w_;
    bool open_ = false;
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

// Texts from the sheet or the grid go into chart lines inside double
// quotes: a quote inside them would end the argument early and hand the
// rest of the text to the command as further arguments. Each one becomes
// an apostrophe.
void noquotes(char* text) noexcept;

}  // namespace rcsheet
