#pragma once
// PRIVATE to plat_chart_model: the value stream's text form. The stream is
// lines of words: the first "MXCHART 1" (major version 1; a minor part
// "1.n" is accepted), then one setting a line ("legend 1 1"), a series
// block opened by "series <kind>" with "series.*" lines, and with data
// "series.points <n>" followed by n lines "p <x> <y> <null> <colour>
// <label>", and last "end". Texts are double-quoted with \" \\ \n \r \t
// and \xHH escapes; numbers are written so they read back exactly.
#include <string>
#include <string_view>
#include <vector>

namespace tchart {

inline constexpr int kStreamMajor = 1;

// Writers.
void put_text(std::string& out, std::string_view text);
void put_number(std::string& out, double v);

// Splits one line into words (quoted texts unescaped); false for a
// malformed line (an open quote, a bad escape, a text over the limit).
bool split_words(std::string_view line, std::vector<std::string>* words);
// Whole-word numbers; false when the word is not one.
bool parse_number(const std::string& word, double* v);
bool parse_int(const std::string& word, long* v);

}  // namespace tchart
