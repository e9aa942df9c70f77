#pragma once
// pldelrows (planner delete rows): the plan command that deletes ranges of
// rows from the top or the bottom of an output sheet, "DeleteRows
// -info{...}", read and written without windows. The value lists the ranges
// separated by "@", each as "SIDE|start|count" with SIDE "TOP" or "BOTTOM";
// either text may be empty. The editor dialog keeps a table of kMaxRanges
// entries and the number in use; these functions fill it from a command and
// build a command from it.
namespace plio {

constexpr int kMaxRanges = 400;
// Size of a range's row texts (19 characters kept).
constexpr int kRangeText = 20;

struct delrange {
    int side = 0;                 // 0 TOP, 1 BOTTOM
    char start[kRangeText] = {};  // first row, digits as typed
    char count[kRangeText] = {};  // number of rows, digits as typed
};

// The value of the option "info" in cmd: the text is walked skipping blanks
// and tabs; where "info" stands (exact case) the bracketed field after it
// is the value; elsewhere the walk moves one character on. Copies it into
// dst (size bytes, terminated) and returns 1; 0 and "" when there is none.
int findinfo(const char* cmd, char* dst, int size) noexcept;

// Fills tab from an info value: parts at every "@" (empty parts count); a
// part of exactly three "|"-fields sets side (0 when the first is "TOP",
// case ignored, else 1) and both texts (cut to 19); any other part leaves
// its entry TOP with empty texts. *count receives the number of parts (0
// for an empty value). More than kMaxRanges parts: -1, tab and *count
// untouched; else 0 and the whole table cleared before it is filled.
int parseranges(const char* value, delrange (&tab)[kMaxRanges], int* count) noexcept;

// Builds "DeleteRows -info{...}" from ranges 1..n of tab (n clipped to
// kMaxRanges); with `onlyset` only ranges with a start or a count text are
// written. Returns the length written into dst (size bytes, terminated); 0
// and "" when no range is written; -1 and "" when dst is too small.
int buildcmd(const delrange* tab, int n, bool onlyset, char* dst, int size) noexcept;

// The 1-based numbers of ranges 1..n whose start and count texts are both
// empty, joined by "," into dst (size bytes). Returns how many there are.
int unassigned(const delrange* tab, int n, char* dst, int size) noexcept;

}  // namespace plio
