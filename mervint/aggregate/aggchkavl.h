#pragma once
// aggchkavl (aggregate availability check, its texts): the result record a
// finished check leaves in "aggchkavbl.txt" and the result sheets its work
// text names. No windows and no server: the dialog's conversation
// (aggfindlg_avail.cpp) reads its files through these.
//
// The record is the command-queue form: "SOCU", lines "key=value", "EOCU",
// read through the record form reader (queue/cmdform.h).
// Every value is cut to its field's size; server texts are only copied,
// never used as a format. Nothing throws.
#include <string>
#include <vector>

namespace aggchkavl {

inline constexpr int klinemax = 20000;  // lines are read 19,999 characters at most
inline constexpr int kkeymax = 200;     // a key is cut to 199 characters
inline constexpr int kitemmax = 200;    // items of one -datasheet
inline constexpr int kfieldmax = 200;   // an option's value is cut to 199 characters

struct result {
    char command[40000];  // the first "command" of the record
    char cmdwork[20000];  // the first "cmdwork"
    char status[20];      // the last "status"
    char errormsg[2000];  // the last "errormsg"
};

// Reads the record file at path into out: a line "SOCU" empties the four
// values, so the last record counts. 0; -1 when the file cannot be read
// or memory runs out (out emptied, or as far as it was read).
int readresult(const char* path, result& out) noexcept;

// src with every backslash followed by "n" made a line break, into dst
// (cut to size-1 characters, always terminated).
void linebreaks(char* dst, int size, const char* src) noexcept;

// The items of each "-datasheet" option of a work text, in order: the
// value (cut to 199 characters, trimmed of CR, LF, tab and blank) split at
// "|" into at most 200 items. "-outdata" and anything else is stepped over.
std::vector<std::vector<std::string>> datasheets(const char* work);

// The names of the sheets among items: items 3, 6, 9 ... (counting from 1).
std::vector<std::string> sheetnames(const std::vector<std::string>& items);

// The names joined by ",", as the server takes a list of sheets.
std::string joined(const std::vector<std::string>& names);

}  // namespace aggchkavl
