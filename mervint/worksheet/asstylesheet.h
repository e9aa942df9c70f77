#pragma once
// The choices of the worksheet's "Format Cell(s)" style sheet: its format
// page lists the grid's format names without the user formats and offers
// Precision only for the formats that take decimal places; its alignment
// page hides "Allow Enter". The sheet's pages themselves come with the grid
// kit's style sheet; these are the worksheet's rules over them.
#include <string>
#include <vector>

namespace asstyle {

inline constexpr int kallowenter = 51107;   // "Allow Enter" of the alignment page
inline constexpr int kformatlist = 51084;   // the format page's list
inline constexpr int kprecision = 51086;    // the format page's "Precision"
inline constexpr int kformatnames = 20066;  // the grid's format names, one a line

// The names of string kformatnames without any that contains "User", in
// their order, into out; their count (0 when the string is missing).
int formatnames(std::vector<std::string>& out);
// 1 when the format of that name takes a precision ("Scientific",
// "Fixed", "Comma", "Percent"), else 0.
int takesprecision(const char* name) noexcept;

}  // namespace asstyle
