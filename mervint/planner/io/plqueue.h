#pragma once
// plqueue (planner queue): the readers behind the planner's two pages, the
// queue of sent commands with their outputs and the history of executed
// commands. They turn the server's command files into plain row records
// (the cell texts of the pages' grids with per-row flags); the pages only
// write those records into their grids.
//
// The command files are read by the shared command queue reader
// (queue/cmdqueue.h) in the planner's way: records from a line "SOCU" to a
// line "EOCU" (whole lines, compared exactly; a CR before the line feed is
// dropped); every line between holding "=" is split at its first "=" into
// a key, compared exactly and case-sensitively (a blank before the "="
// makes the key match nothing), and a value (a further "=" stays in it);
// the command and qtcmdtxt values are trimmed of blanks and tabs and "#"
// of a command is shown as "|". Lines without "=", unknown keys and key
// lines outside a record are ignored. Lines are cut to 19999 characters;
// the rest of a longer line is dropped. A key given twice in a record:
// the later line wins, and every cmdwork line is read in turn.
//
// Nothing here shows anything or throws; failures are results (0 or -1).
#include <string>
#include <vector>

#include "queue/cmdgrid.h"
#include "win32/types.h"

namespace plio {

// Columns of the queue page's grid (column 0 the row numbers): the shared
// queue columns (queue/cmdqueue.h) without the output queue's query type.
enum qcol : int {
    qshown = cmdq::kqshown,        // the command as shown: qtcmdtxt, else command, "#" as "|"
    qcommand = cmdq::kqcommand,    // the command, trimmed (hidden)
    qqtext = cmdq::kqqtext,        // the query text (hidden)
    qcmdkey = cmdq::kqcmdkey,      // command key (hidden)
    qstatus = cmdq::kqstatus,      // status
    qerror = cmdq::kqerror,        // error message
    qverb = cmdq::kqverb,          // the -work field of cmdwork (hidden)
    qdbtime = cmdq::kqdbtime,      // database update time "yyyymmdd hh:mm:ss"
    qstart = cmdq::kqstart,        // start time
    qend = cmdq::kqend,            // end time
    qoutfile = cmdq::kqoutfile,    // output sheet file (hidden)
    qsheetbox = cmdq::kqsheetbox,  // "OSC / OSI Download" box
    qtitle = cmdq::kqtitle,        // output sheet title
    qwsfile = cmdq::kqwsfile,      // worksheet file (hidden)
    qwsbox = cmdq::kqwsbox,        // "WS Download" box
    qwstitle = cmdq::kqwstitle,    // worksheet title
    qtextout = cmdq::kqtextout,    // text output "server|name|mode" (hidden)
    qtextbox = cmdq::kqtextbox,    // "Text File Download" box
    qwork = cmdq::kqwork,          // the whole cmdwork value (hidden)
    qkind = cmdq::kqkind,          // output type, such as "Company Sheet" (hidden)
    qcols = cmdq::kqkind,
};
static_assert(qkind == 20 && qcols == 20);

// The header texts of the queue grid's columns 0-20 (column 0 ""): the
// shared titles.
inline constexpr const char* const* kqheaders = cmdq::kcmdtitles;

// The grey of new rows and the colour of a current sheet of an output type
// ("Company Sheet" blue, "Index Sheet" purple, "Aggregate Indicator Sheet"
// green): 1 with it in *out, 0 for another type (*out untouched).
inline constexpr COLORREF knewgrey = cmdq::knewrowgrey;
int typecolour(const char* type, COLORREF* out) noexcept;

// What a download column's cell of a row is: left as it is (editable, no
// box), read-only text, or a check box with a label.
enum class cellkind : unsigned char { plain, readonly, box };

struct qrow {
    std::string cell[qcols + 1];
    cellkind sheet = cellkind::plain;  // column 12
    cellkind ws = cellkind::plain;     // column 15
    cellkind text = cellkind::plain;   // column 18
    std::string sheetlabel, wslabel, textlabel;
    int superseded = 0;   // a later row names the same output file
    int isnew = 0;        // its key is above the taken key: columns 1-18 grey
    int current = 0;      // a current output sheet of a coloured type
    COLORREF colour = 0;  // its type's colour when current
    long key() const noexcept;
    // Back to a new row's state; the texts keep their room for the next
    // read.
    void clear() noexcept;
};

struct qfile {
    std::vector<qrow> rows;
    std::string dbupdttime;                    // the last "dbupdttime" value of the file
    std::string laststatus;                    // the last "status" value, 19 characters kept
    int textflag = 0;                          // some row got a text box
    int sheetrow = 0, wsrow = 0, textrow = 0;  // last row (1-based) given that box, 0 none
};

// The text box label "%s '%s' [%s]": "Append to" for the mode "ADD",
// "Replace" for "REPLACE" (both ignoring case), else "New"; then the text
// file name and the server file.
std::string textlabel(const char* server, const char* name, const char* mode);

// Reads one cmdwork value into r: the -work field (199 characters) to
// column 7; a non-empty -outdata split at its own first character, part 0
// trimmed to column 11 (1999), part 1 trimmed to column 20 (199); a
// non-empty -awsdata split at "|", part 1 trimmed to column 14; a
// non-empty -txtdata split at "|" with at least five parts, parts 1, 3 and
// 4 trimmed joined by "|" to column 17; the whole value to column 19.
// Options are read with cparse; other characters are stepped over.
void parsework(qrow& r, const char* cmdwork);

// Reads queue text (len bytes) into q, replacing its rows: columns 1-11,
// 14, 17, 19, 20, the worksheet and text boxes, the file-wide fields.
// Rows q already holds are cleared and written over rather than made anew
// (the result is the same; their texts' room is reused). Marking (column
// 12, titles, colours) is markrows' work.
void readqueuetext(const char* data, long len, qfile& q);
// The same from a file: 0, or -1 when path is null or empty or the file
// cannot be read (q untouched).
int readqueue(const char* path, qfile& q) noexcept;

// Marks every row with an output file: rows sharing an output file (exact)
// form a group whose rows but the last are superseded (column 12 the file
// name, read-only); the last gets the box labelled with the file. A row
// whose key is above lastkey is new: "1" in its editable columns 12, 15
// and 18, grey; else its box holds "0". Titles (columns 13 and 16) and
// current flags come from the title lists (null or missing: the file
// names, nothing current); stale chooses text colour over interior for
// current rows, which the page applies. A row without output file gets a
// read-only column 12. Each row is written once.
void markrows(qfile& q, long lastkey, const char* dvtitle, const char* wstitle) noexcept;

// The "Pendcount" of a pending-count file (section "DATA0".."DATA2"),
// trimmed: 1 above 0, 0 otherwise (also empty or missing in the section),
// -1 when the file or the section is missing (the stale flag then keeps
// its value).
int pendingstate(const char* path) noexcept;

// The query send file's lines: trimmed of blanks and tabs, cut at the
// first CR or LF, "DATA0"/"DATA2" (ignoring case) skipped; 0, or -1 when
// the file cannot be opened (out untouched). Empty lines are kept as rows.
int readpending(const char* path, std::vector<std::string>& out) noexcept;

// Columns of the history page's grid (column 0 the row numbers).
enum hcol : int {
    hshown = 1,    // the command as shown
    hcommand = 2,  // the command (hidden)
    hqtext = 3,    // the query text (hidden)
    hstatus = 4,   // status
    herror = 5,    // error message
    hstart = 6,    // start time
    hend = 7,      // end time
    hsheet = 8,    // output sheet of the last cmdwork line
    htitle = 9,    // its title
    hcols = 9,
};
extern const char* const khheaders[hcols + 1];

struct hrow {
    std::string cell[hcols + 1];
};

// Reads history text into rows (replacing them); column 9 stays empty.
void readhistorytext(const char* data, long len, std::vector<hrow>& rows);
// The same from a file: 0, or -1 when it cannot be read (rows untouched).
int readhistory(const char* path, std::vector<hrow>& rows) noexcept;
// Column 9 of every row: the "title" (199 characters) of the section named
// by column 8 trimmed in the title list, else the column 8 text.
void historytitles(std::vector<hrow>& rows, const char* dvtitle) noexcept;

// The history span of a recent period ("15 Days", "1 Month", "2 Years"):
// n is the text before the first blank, the from date today less n days,
// months or years ("Day", "Month", "Year" contained; a month step keeps
// the day within the month), written "%d-%d" as yyyymmdd into out. 0, or
// -1 for a text naming no unit (out "").
int periodspan(const char* period, int today, char* out, int size) noexcept;

}  // namespace plio
