#pragma once
// The ini walker: reads an ini-style text line by line and turns it into
// events (the walk begins, the file head, each section head "[name]", each
// line of a section, the end of each section, the end of the walk). An
// application derives from cini::cwalkbase and overrides the events or the
// three data hooks it needs.
//
// Events of a walk, in order: walk-0; for lines before the first section
// head-0 (first line only) and head-1 (each); at the first head head-2 when
// lines came before it; at each head sect-2 for the open section, then
// sect-0, and line-1 when text follows the data anchor; line-1 for each line
// of a section; at the end head-2 (when every line was file head), sect-2 and
// walk-2. A data hook runs only when its event (sect-0, line-1, sect-2)
// returned 0; the listings that dumpflags ask for are written before it.
//
// Also iniscan (each section's name and body through a callback) and
// inisection (the body of one named section).
#include <cstddef>

#include "streams/cbase.h"
#include "streams/ini/iniline.h"
#include "textutil/logsink_fwd.h"

namespace cini {

class cwalkbase {
public:
    // The name buffer may be null; the line buffer is required. The anchor
    // text's first letter is the section anchor (A-D, default D), its second
    // the data anchor (A-C, default B).
    cwalkbase(char* namebuf, int namesize, char* linebuf, int linesize, const char* anchors) noexcept;
    cwalkbase(const cwalkbase&) = delete;
    cwalkbase& operator=(const cwalkbase&) = delete;

    // ---- events (0 goes on) ----
    virtual int event(int kind, int phase, const char* name) noexcept;  // 0
    virtual int walk0() noexcept;                                       // event('W', 0, "walk-0")
    virtual int head0() noexcept;                                       // event('H', 0, "head-0")
    virtual int head1() noexcept;
    virtual int head2() noexcept;
    virtual int sect0() noexcept;  // event('S', 0, "sect-0")
    virtual int line1() noexcept;  // event('L', 1, "line-1")
    virtual int sect2() noexcept;
    virtual int walk2() noexcept;
    // ---- data hooks (0 goes on) ----
    virtual int onsect(int lineno, int sectno, const char* name) noexcept;
    virtual int online(int lineno, int sectno, const char* name, int sectline, const char* text) noexcept;
    virtual int onsectend(int lineno, int sectno, const char* name, int sectline) noexcept;
    // ---- the walker ----
    // kind 0 begin, 1 a line, 2 the end; pos: the position after the line,
    // or -1 to count the line's length.
    virtual int step(int kind, const char* text, int pos) noexcept;
    virtual int begin() noexcept;
    virtual int line(const char* text) noexcept;
    virtual int linepos(const char* text, int pos) noexcept;
    virtual int end() noexcept;
    virtual ~cwalkbase();

    // Walks the stream's lines (line ends dropped, 20000-byte line buffer).
    // 0 when every line was walked, else the result that stopped the walk.
    int walkstream(cab::cbase* s) noexcept;
    // Walks a file opened "rb"; -1 when it cannot be opened.
    int walkfile(const char* path) noexcept;
    // "L %d:%d:%d, S %d:%d(%d) D %d:%d(%d), s %d:%d:%d, anchor %c%c";
    // buf: 200 bytes.
    char* print(char* buf) noexcept;

    // At most 19 characters of the listing letters ("t", "s", "S"); 0.
    int setdump(const char* flags) noexcept;
    int isdump(int c) const noexcept { return dumpflags[0] == 0 ? 0 : dumpflag(c); }
    int hasstream() const noexcept { return stream ? 1 : 0; }

    // ---- state (read by derived walkers) ----
    int sanchor;
    char* namebuf;
    int namesize;
    int danchor;
    char* linebuf;
    int linesize;
    int lineno;
    int sectno;
    int sectline;
    int sseek, slen;
    int dseek, dlen;
    int prevpos;
    int linepos_;  // the start of the current line
    int endpos;
    const char* lpart;
    int lpartlen;
    const char* text;
    int textlen;
    char dumpflags[20];
    clxl::cbase* dumpsink;
    cab::cbase* stream;

private:
    int dumpflag(int c) const noexcept;
    // The steps of step().
    const char* takeline(const char* text, int n, int* len) noexcept;
    void restart() noexcept;
    int closesection() noexcept;
    void opensection(const int* b, const char* lb) noexcept;
    int announcesection() noexcept;
    int dataline(const char* line, int len) noexcept;
    int finishwalk() noexcept;
    int fire(int which) noexcept;
    const char* name() const noexcept { return namebuf ? namebuf : ""; }
    void trace(int which) noexcept;
    void sectable() noexcept;
    void readback(char* dst, int pos, int len) noexcept;

    // The line walkstream hands to line(), with its length when that is
    // its strlen (no 0 byte in it), so that step need not measure it.
    const char* known_ = nullptr;
    int knownlen_ = 0;
};

}  // namespace cini

// The section callback of iniscan: (data, index, name, body); non-zero
// stops the scan.
using iniscanproc = int (*)(void* data, int index, const char* name, const char* body);

// Calls proc once per section with its index, name and body: the head
// line's text after "]" (with its leading blanks) and the joiner when there
// is such text, then each line and the joiner. Lines before the first head
// are skipped. work (size bytes) holds the name and the body; a body that
// outgrows it is cut (kept terminated) and the scan goes on. Without a
// callback each section is printed to standard output. The callback's last
// result (0 when no section was seen).
int iniscan(iniscanproc proc, void* data, cab::cbase* s, char* work, int size, const char* joiner) noexcept;

// The body of the section named name (exactly, case included) into out (at
// most size-1 characters); occurrence counts matches from 0, a negative one
// takes the last. 0 when found, else -1.
int inisection(char* out, int size, cab::cbase* s, const char* name, int occurrence,
               const char* joiner) noexcept;
