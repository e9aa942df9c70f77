#pragma once
// outqfile (output queue files): the command queue files the server gives
// the client ("outq.txt" for ordinary commands, "aggoutq.txt" for aggregate
// ones) read into the rows of the output queue dialog, and the work-line
// helpers the local output actions share.
//
// The files are read by the shared command queue reader (queue/cmdqueue.h)
// in the output queue's way: every line trimmed of blanks and tabs (and
// cut at a CR), empty lines skipped, a record the file ends inside kept,
// "|" of a command shown as "#". Keys are compared exactly; a key given
// twice in a record: the later line wins, and every cmdwork line fills
// the work columns in turn.
//
// outq::model keeps the rows of both files in grid order (columns 1-20 of
// the dialog's grid, column 0 the row numbers) with the check boxes each
// row gets, and decides which rows are new (their command key above the
// acknowledged key of their queue), ticks and shades them and colours the
// current sheets. The dialog (outqdlg.h) only draws what the model holds.
// Nothing here shows anything; failures are results (0 or -1).
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "queue/cmdgrid.h"
#include "win32/types.h"

namespace outq {

// Columns of the queue grid: the shared queue columns (queue/cmdgrid.h)
// without the planner's update time column.
enum col : int {
    kcmdtext = cmdq::kqshown,          // "List of Commands": qtcmdtxt, else command, "|" shown as "#"
    kcommand = cmdq::kqcommand,        // command (hidden)
    kqtcmdtxt = cmdq::kqqtext,         // qtcmdtxt (hidden)
    kcmdkey = cmdq::kqcmdkey,          // "Cmdkey" (hidden)
    kstatus = cmdq::kqstatus,          // "Status"
    kerror = cmdq::kqerror,            // "Error Message\n(For Status NOTOK)"
    kverb = cmdq::kqverb,              // "CmdWork": the -work verb (width 0)
    kstart = cmdq::kqstart - 1,        // "Start Time\n[yyyymmdd hh:mm:ss]"
    kend = cmdq::kqend - 1,            // "End Time\n[yyyymmdd hh:mm:ss]"
    kdataname = cmdq::kqoutfile - 1,   // "OutFile": the sheet's data name (hidden)
    ksheetbox = cmdq::kqsheetbox - 1,  // "OSC / OSI Download": the sheet box
    ktitle = cmdq::kqtitle - 1,        // "Title"
    kwsfile = cmdq::kqwsfile - 1,      // "WS File" (hidden)
    kwsbox = cmdq::kqwsbox - 1,        // "WS Download": the worksheet box
    kwstitle = cmdq::kqwstitle - 1,    // "Ws Title"
    ktextinfo = cmdq::kqtextout - 1,   // "Text File": data name|target|mode (hidden)
    ktextbox = cmdq::kqtextbox - 1,    // "Text File Download": the text box
    kwork = cmdq::kqwork - 1,          // "Work": the whole cmdwork value (hidden)
    kkind = cmdq::kqkind - 1,          // "Output Type": the sheet kind (hidden)
    kquery = cmdq::kqquery - 1,        // "Query Type": "0" ordinary, "1" aggregate (hidden)
    kcols = cmdq::kqcols - 1,
};
static_assert(kquery == 20 && kcols == 20);

// The header texts of columns 0-20 (column 0 ""): the shared titles but
// the update time's, column 5 "Status".
constexpr std::array<const char*, kcols + 1> headers() noexcept {
    std::array<const char*, kcols + 1> h{};
    for (int c = 0; c <= kcols; ++c)
        h[static_cast<std::size_t>(c)] = cmdq::kcmdtitles[c < cmdq::kqdbtime ? c : c + 1];
    h[kstatus] = "Status";
    return h;
}
inline constexpr std::array<const char*, kcols + 1> kheaders = headers();

// The shade of new rows and the colours of current sheets by kind.
inline constexpr COLORREF knewshade = cmdq::knewrowgrey;
// The colour of a current sheet of kind ("Company Sheet" blue, "Index
// Sheet" purple, "Aggregate Indicator Sheet" green); 1 with it in *out,
// 0 for other kinds.
int kindcolour(const char* kind, COLORREF* out) noexcept;

// One grid row.
struct row {
    std::string cell[kcols + 1];
    int sheetbox = 0;  // column 11 holds a check box (else read-only text)
    int wsbox = 0;     // column 14 holds a check box labelled with the worksheet file
    int textbox = 0;   // column 17 holds a check box labelled textlabel
    std::string textlabel;
    int isnew = 0;    // its key is above its queue's acknowledged key
    int current = 0;  // 1: coloured as a current sheet (colour below)
    COLORREF colour = 0;
    // The row's queue: 0 ordinary, 1 aggregate.
    int queue() const noexcept { return cell[kquery] == "1" ? 1 : 0; }
    long key() const noexcept;
};

// The value of option name ("-outdata", with its dash) of a work line, read
// option by option (blanks and tabs between options skipped, other options
// stepped over whole): 1 with the value in dst (cut to size), 0 when the
// line has no such option (dst ""). A null line counts as empty.
int workoption(const char* line, const char* name, char* dst, int size) noexcept;
// The same into a string, 1 or 0.
int workoption(const char* line, const char* name, std::string& out);

// Splits value: mode 0 at its own first character (the separator of the
// rest; a sheet value "|a|b|c|d" has four fields), mode 1 at "|" (empty
// fields kept). Fields are cut to 1999 characters. The field count.
int splitfields(const char* value, int mode, std::vector<std::string>& out);

// 1 when the file holds a line "cmdwork=<value>" with a non-empty value
// (every line with "=" split there, key and value trimmed of blanks, tabs
// and line ends); 0 otherwise, also for a missing file or a null path.
int hascmdwork(const char* path) noexcept;
// 1 when the path names a file whose size is above 0.
int hasdata(const char* path) noexcept;

// The label of a text box: "%s '%s' [%s]" with "Append to" (mode "ADD"),
// "Replace" ("REPLACE", both ignoring case) or "New", the target and the
// data name.
std::string textlabel(const char* dataname, const char* target, const char* mode);

// Fills the work columns (7, 10, 13, 16, 18, 19) and the worksheet and text
// boxes of r from one cmdwork value.
void applywork(row& r, const char* cmdwork);

// Column widths in pixels of a grid client width: per cent, rounded down;
// columns 2, 3, 4, 7, 10, 19 and 20 always 0; column 17 10 % when shown
// (the other columns then narrower), else 0.
void colwidths(int client, int textshown, int (&out)[kcols + 1]) noexcept;

class model {
public:
    static constexpr int kline = 20000;  // lines are read 19,999 characters at a time
    static constexpr int kkey = 20;      // newest keys: 19 characters

    std::vector<row> rows;
    long acked[2] = {0, 0};                    // acknowledged key of each queue
    char newest[2][kkey] = {{}, {}};           // the last new key of each queue, "" when none
    std::string dbupdttime;                    // the last "dbupdttime" read
    int sheetrow = 0, wsrow = 0, textrow = 0;  // last rows given a box (1-based), 0 none
    int textshown = 0;                         // a record with a text output was read

    // Appends the records of the file (aggregate flag 0 or 1). 0, or -1
    // when the file cannot be opened (nothing appended).
    int read(const char* path, int aggflag) noexcept;
    // The sheet visit over every row: data-name groups, new rows ticked
    // and shaded, titles from the two title files (section = data name or
    // worksheet file, key "title"), current sheets coloured from
    // "iscurrent". Title paths may be null or name missing files.
    void visit(const char* dvtitle, const char* wstitle) noexcept;
};

// "Pendcount" of the pending-count file ("DATA0".."DATA2") above 0: 1;
// else 0 (also for a missing file).
int pendingcount(const char* path) noexcept;

}  // namespace outq
