#pragma once
// setfiles (set files and user-set listings): the rules the company-set
// dialogs read and write their small text files by. A listing line is
// "path~state~state" (the path "/"-joined from the root of the user's
// tree); a set file holds an optional description line (";" and the text)
// and one company a line; the rewrite of a listing after a deletion writes
// each tree node back with its state. The functions here are pure text
// work over caller buffers (cut to size-1, always terminated) plus the
// replacement of a file by a finished one; they report nothing to the
// user and answer 0/-1.
namespace qsets {

// A listing line read by the listing rules.
struct listingnode {
    static constexpr int kline = 20000;  // characters of a line
    static constexpr int kfield = 2000;  // field space
    char line[kline] = {};               // the line trimmed of blanks and tabs
    char path[kfield] = {};              // field 1
    int fields = 0;                      // number of "~" fields (at most 20)
    int isset = 0;                       // 1: the line holds a "." (a set file), else a folder
    int hidden = 0;                      // 1: not shown, copied to the deleted-nodes file
    int data = 0;                        // the item data: the running number, -99 or -98
};

// Reads one listing line as the n-th counted line. -1 for a line holding
// "status=" anywhere (skipped and not counted; out untouched), else 0.
// State numbers apply only to a line of exactly three fields: a set file
// whose field 3 is 3 and a folder whose field 2 is 3 are hidden; field 3
// of 4 gives -99 for a set file, -98 for a folder; otherwise the data is n.
int readlistingline(const char* line, int n, listingnode& out) noexcept;

// The state a rewritten listing writes after a node's path: "~%d~0" for a
// folder (image 2; 2 when its data is -98, else 0), "~0~%d" for an
// unchecked set (4 when its data is -99, else 1), "~0~3" for a checked
// (deleted) set. Answers buf.
char* rewritestate(char* buf, int size, int image, int data) noexcept;

// The file-name part (after the last "/") and the folder part ("." when
// there is no "/") of a listing path.
char* pathname(char* buf, int size, const char* path) noexcept;
char* pathfolder(char* buf, int size, const char* path) noexcept;

// The description of a set file's first line: the text after its first
// ";", or "" when the line holds none.
char* linedesc(char* buf, int size, const char* firstline) noexcept;

// Copies text without "{", "}", CR and LF: a description typed by the user
// can neither end an option of a command early nor start a new command.
char* cleanoption(char* buf, int size, const char* text) noexcept;
// 1 when text can stand in a braced option or a command-file line as it
// is (no "{", "}", CR or LF), else 0 (also for null).
int optionsafe(const char* text) noexcept;

// 1 when every "/"-separated part of path is a plain file name (no "..",
// no backslash, no control character; see net/plainname.h); else 0.
int plainparts(const char* path) noexcept;

// Puts the finished file from over to (a rename in one folder, so a reader
// sees the old file or the new one, never half of it). 0, or -1 with to
// unchanged.
int replacefile(const char* from, const char* to) noexcept;

}  // namespace qsets
