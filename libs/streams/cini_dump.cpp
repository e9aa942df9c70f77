// The listings of the ini walker: the trace table ("t") and the section
// table ("S"), printed through dumpsink.
#include <cstring>

#include "streams/cini.h"
#include "streams/cpart.h"
#include "textutil/clocale.h"
#include "textutil/logsink.h"

namespace cini {

namespace {

// The values double as indexes into kKind and kPhase in trace(), so the order here, in those two
// tables and in the enum of the walker that passes them in must stay the same. kHead2 is 4, for
// example, and gives 'H' and 2, shown as "H2".
enum { kWalk0 = 1, kHead0, kHead1, kHead2, kSect0, kLine1, kSect2, kWalk2 };

// Each cell is as wide as its field in trace()'s row format plus a blank on both sides, so
// %-20.20s needs 22 dashes. A changed width has to be changed in all four strings and in the
// format.
const char kTop[] =
    ".----.----------.----------------------.------------------------------------------.---------------------"
    "-----------------------------------------.";
const char kHeader[] =
    "| MM | sectname | lpart                |                                          | text                "
    "                                         |";
const char kSep[] =
    "+----+----------+----------------------+------------------------------------------+---------------------"
    "-----------------------------------------+";
const char kBottom[] =
    "'----'----------'----------------------'------------------------------------------'---------------------"
    "-----------------------------------------'";

// The two seek columns are 26 wide because sectable() prints three %8d numbers side by side in
// each, with a blank on both sides.
const char kTabTop[] =
    "+--------+---------------+--------------------------+--------------------------+-------+---+";
const char kTabHeader[] =
    "| sectno | sectname      | sectseek                 | dataseek                 | lines |   |";
const char kTabFoot[] =
    "+--------'---------------'--------------------------'--------------------------'-------'---+";

// len bytes of src (len < 0: up to its end) into dst (size bytes) with
// blanks shown as blank, CR as "<" and LF as "=".
char* visn(char* dst, int size, const char* src, int len, char blank) noexcept {
    int i = 0;
    // A zero byte ends the copy even when len is given, and size - 1 keeps room for the
    // terminator. With blank '.', "a b" followed by CR LF becomes "a.b<=".
    for (; i < size - 1 && (len < 0 ? src[i] != 0 : i < len) && src[i] != 0; ++i) {
        char c = src[i];
        dst[i] = c == ' ' ? blank : c == '\r' ? '<' : c == '\n' ? '=' : c;
    }
    dst[i] = 0;
    return dst;
}

}  // namespace

// Up to 39 bytes of the stream at pos, blanks shown as "_".
void cwalkbase::readback(char* dst, int pos, int len) noexcept {
    // Set first, so that a length of zero or a failed seek still leaves the caller an empty string
    // to print.
    dst[0] = 0;
    // The callers' buffers hold 40 bytes, terminator included.
    if (len > 39) len = 39;
    if (len <= 0 || stream->seek(pos, 0) < 0) return;
    char raw[40];
    int r = stream->read(raw, len);
    if (r < 0) r = 0;
    raw[r] = 0;
    for (int i = 0; i < r; ++i) dst[i] = raw[i] == ' ' ? '_' : raw[i];
    dst[r] = 0;
}

// Prints one row for the event about to fire, from whatever the walker's fields hold at that
// moment. It runs before the event's own method, so changes made there show up in later rows only.
void cwalkbase::trace(int which) noexcept {
    static const char kKind[] = "?WHHHSLSW";
    static const int kPhase[] = {0, 0, 0, 1, 2, 0, 1, 2, 2};
    clxl::cbase* out = dumpsink;
    if (which == kWalk0) {
        out->printf("%s", kTop);
        out->printf("%s", kHeader);
    }
    // These events open a new group of rows; the remaining ones follow on without a rule between
    // them.
    if (which == kWalk0 || which == kHead0 || which == kSect0 || which == kWalk2) out->printf("%s", kSep);
    char part[64], data[64], linecol[20000], extra[200];
    // A negative length marks a part that does not apply to this event, and its cell stays blank.
    // The walker sets textlen to -1 around sect-0 and lpartlen to -1 around line-1.
    if (lpartlen >= 0)
        visn(part, sizeof part, lpart, lpartlen, '.');
    else
        part[0] = 0;
    if (textlen >= 0)
        visn(data, sizeof data, text, textlen, '.');
    else
        data[0] = 0;
    extra[0] = 0;
    if (which == kHead0 || which == kHead2 || which == kWalk2) {
        std::strcpy(linecol, "--");
    } else if (which == kSect2) {
        // Both triples read start:length(end), so a head at 10 with 8 bytes shows as 10:8(18).
        tu::snprintf_c(linecol, sizeof linecol, "... %d:%d(%d) %d:%d(%d) [%s]", sseek, slen, sseek + slen,
                       dseek, dlen, dseek + dlen, namebuf ? namebuf : "");
        // Without a stream, as when lines are fed in one by one, there is nothing to read back and
        // the row ends at its last border.
        if (stream) {
            // readback() moves the stream, and the walk still has to read its next line from where
            // it stood.
            int saved = stream->tell();
            char h[40], d[40];
            readback(h, sseek, slen);
            readback(d, dseek, dlen);
            if (saved >= 0) stream->seek(saved, 0);
            tu::snprintf_c(extra, sizeof extra, " %s => %s", h, d);
        }
    } else {
        visn(linecol, sizeof linecol, linebuf ? linebuf : "", -1, '.');
    }
    out->printf("| %c%d | %-8.8s | %-20.20s | %-40.40s | %-60.60s |%s", kKind[which], kPhase[which],
                namebuf ? namebuf : "", part, data, linecol, extra);
    if (which == kWalk2) out->printf("%s", kBottom);
}

// The section's row and its data lines read back through a window stream;
// the stream's position is restored.
void cwalkbase::sectable() noexcept {
    // Relies on the section being closed: dlen has by then grown by every data line, so the window
    // below covers the whole body.
    clxl::cbase* out = dumpsink;
    // The column titles belong to the first section only; later ones add just their own box.
    if (sectno == 0) {
        out->printf("%s", kTabTop);
        out->printf("%s", kTabHeader);
    }
    out->printf("%s", kTabTop);
    // Here the order is start, end, length, unlike the start, length, end of the trace row.
    out->printf("| %6d | %-13.13s | %8d%8d%8d | %8d%8d%8d | %5d |   |", sectno, namebuf ? namebuf : "", sseek,
                sseek + slen, slen, dseek, dseek + dlen, dlen, sectline);
    out->printf("%s", kTabFoot);
    int saved = stream->tell();
    cab::cpart part(stream, dseek, dseek + dlen);
    if (part.seek(0, 0) == 0) {
        char raw[2000], wide[200];
        for (int no = 0; part.getline(raw, static_cast<int>(sizeof raw)) >= 0; ++no) {
            int col = 0;
            for (const char* p = raw; *p && col < static_cast<int>(sizeof wide) - 1; ++p) {
                // A tab always gives at least one blank and then fills up to the next multiple of
                // 8: from column 3 it reaches 8, from column 8 it reaches 16.
                if (*p == '\t') {
                    do wide[col++] = ' ';
                    while (col % 8 != 0 && col < static_cast<int>(sizeof wide) - 1);
                } else {
                    wide[col++] = *p;
                }
            }
            wide[col] = 0;
            out->printf("| %6d: %-80.80s |", no, wide);
        }
    }
    if (saved >= 0) stream->seek(saved, 0);
}

}  // namespace cini
