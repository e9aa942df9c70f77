#pragma once
// cmdgrid (command queue grids): what the two grids of the command queue,
// the output queue dialog's and the planner's queue page, share: their
// columns in one order, the column titles, the colours of current sheets,
// the grey of new rows and the label of a text output's box. The records
// they show come from cmdqueue.h. Nothing here throws but cmdtextlabel,
// whose string may run out of memory.
#include <string>

#include "win32/types.h"

namespace cmdq {

// The columns of a queue grid, the rows' cells, of both views in one
// order (column 0 the row numbers): the output queue dialog shows all but
// kqdbtime, the planner's queue page all but kqquery.
enum cmdcol : int {
    kqshown = 1,      // the command as shown (cmdrecord::shown)
    kqcommand = 2,    // the command (hidden)
    kqqtext = 3,      // the qtcmdtxt value (hidden)
    kqcmdkey = 4,     // the command key (hidden)
    kqstatus = 5,     // the status
    kqerror = 6,      // the error message
    kqverb = 7,       // the -work field of cmdwork (hidden)
    kqdbtime = 8,     // the database update time "yyyymmdd hh:mm:ss" (the planner's)
    kqstart = 9,      // the start time
    kqend = 10,       // the end time
    kqoutfile = 11,   // the output sheet file (hidden)
    kqsheetbox = 12,  // "OSC / OSI Download" box
    kqtitle = 13,     // the output sheet's title
    kqwsfile = 14,    // the worksheet file (hidden)
    kqwsbox = 15,     // "WS Download" box
    kqwstitle = 16,   // the worksheet's title
    kqtextout = 17,   // the text output (hidden)
    kqtextbox = 18,   // "Text File Download" box
    kqwork = 19,      // the whole cmdwork value (hidden)
    kqkind = 20,      // the output type, such as "Company Sheet" (hidden)
    kqquery = 21,     // "0" ordinary, "1" aggregate (the output queue's, hidden)
    kqcols = 21,
};
// The column titles by cmdcol (column 0 ""); the output queue titles its
// status column "Status".
inline constexpr const char* kcmdtitles[kqcols + 1] = {
    "",
    "List of Commands",
    "List of Commands",
    "List of Commands",
    "Cmdkey",
    "Status of Execution",
    "Error Message\n(For Status NOTOK)",
    "CmdWork",
    "Database Updated Time\n[yyyymmdd hh:mm:ss]",
    "Start Time\n[yyyymmdd hh:mm:ss]",
    "End Time\n[yyyymmdd hh:mm:ss]",
    "OutFile",
    "OSC / OSI Download",
    "Title",
    "WS File",
    "WS Download",
    "Ws Title",
    "Text File",
    "Text File Download",
    "Work",
    "Output Type",
    "Query Type",
};

// The colour of a current sheet of a kind ("Company Sheet" blue, "Index
// Sheet" purple, "Aggregate Indicator Sheet" green, compared exactly): 1
// with it in *out (when out is not null), 0 for another kind or null
// (*out untouched).
int sheetcolour(const char* kind, COLORREF* out) noexcept;
// The grey of new rows.
inline constexpr COLORREF knewrowgrey = RGB(205, 205, 205);

// The label of a text output's box: "%s '%s' [%s]" with "Append to" for
// the mode "ADD", "Replace" for "REPLACE" (both ignoring case), else
// "New"; then the text file name and the server file. Null texts are "".
std::string cmdtextlabel(const char* server, const char* name, const char* mode);

}  // namespace cmdq
