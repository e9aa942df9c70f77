#pragma once
// plcmds (planner commands): the planner's command tests, without windows.
// Which texts are plannable (a known verb) or special (never planned), the
// rule by which the planner list takes one command after the last row, and
// the split of a plan-mode text into rows. All answers are plain values;
// nothing here keeps state (the planner dialog stores the special flag
// itself).
//
// A planned command is one line shorter than kMaxCmd characters: a longer
// text would not fit the working buffers of the planner and its peers and
// is refused as a whole, never cut into another command.
#include <cstddef>

namespace plio {

// Longest command + 1: the size of a command buffer.
constexpr int kMaxCmd = 20000;

// The number of plannable names and the i-th of them (null out of range).
int plnamecount() noexcept;
const char* plname(int i) noexcept;

// 1 when text begins with a plannable name (case ignored over the name's
// length), else 0; a null text gives 0.
int isquerycmd(const char* text) noexcept;
// 1 when text begins, case ignored, with "DeleteOutq", "UserAbortAll" or
// "QueryOnFinanceDataAvailability", else 0; a null text gives 0.
int isspecialcmd(const char* text) noexcept;

// The planner list's rule for one more command after the row `last` (null
// or "" when the list is empty). Steps: cut at the first "\n\r"; skip a text
// that begins with "batchdescription= " (case ignored) or equals `last`
// exactly; else, when both "/*" and "*/" occur, drop everything through the
// first "*/". The special test then runs on the text as it stands (its verb
// looked for behind leading blanks and tabs, which the row keeps) and its
// answer goes to *special (when given) whatever was decided before; a
// special or non-plannable text, and one of kMaxCmd characters or more, is
// skipped.
// Returns 1 and the command in out (size bytes, terminated) when it is to be
// appended; 0 when it is skipped (out then holds ""), also for an empty or
// null text and when out is too small.
int acceptcmd(const char* text, const char* last, char* out, int size, int* special) noexcept;

// The rows of a text a query dialog triggers in plan mode. The whole text
// is tested once: special or not plannable gives no row. Otherwise every
// line becomes one row in order: a carriage return at a line's end is
// dropped, empty lines are skipped, and a line of kMaxCmd characters or
// more is left out. `each` receives every row (pointer and length, not
// terminated). Returns the number of rows given.
using rowsink = void (*)(void* ctx, const char* row, int len);
int planrows(const char* text, rowsink each, void* ctx) noexcept;

// The clipboard text of a paste as the planner sends it for checking: at
// every line feed the line so far loses its trailing white space and its
// carriage returns at both ends and is written with a line feed (an empty
// line stays an empty line); a last line without line feed is written the
// same way when it is not empty (before trimming). Every byte is data
// (0xFF too).
// Writes into out (size bytes, terminated; len+2 is always enough) and
// returns the length written; -1 when out is too small.
int pastetext(const char* text, int len, char* out, int size) noexcept;

}  // namespace plio
