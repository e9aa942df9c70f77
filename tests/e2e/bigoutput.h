#pragma once
// A big finished output for a run of the real client: a company sheet pair
// of a given number of data rows by twelve columns among the stand-in's
// results ("big100k"), and a finished queue record that offers it in the
// Output Downloader. The end-to-end suites and the roads benchmark load
// the same output. The cells are a function of their place, so a check can
// name the text or number any cell should show.
#include <cstdint>
#include <string>

namespace e2e {

constexpr int kbigcols = 12;
// The data name of the output and its sheet pair under the fixture's
// results.
constexpr const char* kbigname = "big100k";

// Writes the pair "<base>.f" / "<base>.v": two fixed rows and columns, one
// header row and column; sheet rows 2 .. rows + 1 hold the data (a code,
// a company name, then integers and reals in turn). False when the pair
// cannot be written.
bool write_big_pair(const std::string& base, int rows);

// The pair under fixture/results and its finished record appended to the
// fixture's queue; "" or why not.
std::string add_big_output(const std::string& fixture, int rows);

// What the pair holds at data row r (sheet row, 2 or more): the code
// (column 0) and the company's name (column 1); the number of column c (2
// to 11): an integer below 100,000 in even columns, a real with two
// decimals below 10,000 in odd ones.
std::string big_code(int r);
std::string big_company(int r);
double big_number(int r, int c);
// 1 when column c holds reals.
inline bool big_real(int c) { return c % 2 == 1; }

}  // namespace e2e
