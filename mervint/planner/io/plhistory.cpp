// plhistory: the command history reader.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "planner/io/plqueue.h"
#include "planner/io/plqueue_text.h"
#include "queue/cmdqueue.h"
#include "textutil/cursor.h"
#include "textutil/dates.h"
#include "win32/files.h"
#include "win32/ini.h"

namespace plio {

// Turns the server's command history text into plain rows for a grid and adds titles to them in a
// second pass. The shared record reader hands over one record at a time, and each becomes one row
// whose sheet column comes from the record's last work line. Titles are looked up by that sheet
// column, so the rows must be read before historytitles runs. The date span helper at the end
// stands apart and uses no rows.
const char* const khheaders[hcols + 1] = {
    "",
    "List of Commands",
    "List of Commands",
    "List of Commands",
    "Status of Execution",
    "Error Message\n(For Status NOTOK)",
    "Start Time\n[yyyymmdd hh:mm:ss]",
    "End Time\n[yyyymmdd hh:mm:ss]",
    "OSC / OSI Download",
    "Title",
};

namespace {

// The first word of the last -outdata field of a work line, read with its
// own first character as delimiter and trimmed; "" without -outdata.
std::string outsheet(const std::string& work) {
    // A view into work, so it holds only while work lives; a later -outdata replaces an earlier
    // one.
    std::string_view field;
    cparse p;
    p.set(work.c_str());
    while (p.skip(" \t"), p.more()) {
        if (*p.pos() != '-') {
            p.step();
        } else if (p.key("-outdata")) {
            const char* at = nullptr;
            int len = 0;
            p.fieldspan(&at, &len);
            field = at && len > 0 ? std::string_view(at, static_cast<std::size_t>(len)) : std::string_view();
        } else {
            p.step();
        }
    }
    if (field.empty()) return {};
    // The text after the delimiter up to its next occurrence.
    std::string_view first = field.substr(1);
    // With "|S1|Company Sheet" the delimiter is "|" and the result "S1"; without a second
    // delimiter the whole rest is taken.
    first = first.substr(0, first.find(field[0]));
    return trimmed(first, 1999);
}

// How many records the text may hold: its "SOCU" texts (an upper bound).
std::size_t records(std::string_view all) {
    std::size_t n = 0;
    // Only sizes the reserve, so a "SOCU" inside a value costs room, not a wrong row.
    for (std::size_t at = all.find("SOCU"); at != std::string_view::npos; at = all.find("SOCU", at + 4)) ++n;
    return n;
}

}  // namespace

void readhistorytext(const char* data, long len, std::vector<hrow>& rows) {
    rows.clear();
    const std::string_view all(data ? data : "", data && len > 0 ? static_cast<std::size_t>(len) : 0);
    rows.reserve(records(all));
    const int n = cmdq::eachcmdrecord(all, cmdq::kplannerdialect, [&](const cmdq::cmdrecord& rec) {
        hrow& r = rows.emplace_back();
        r.cell[hshown] = rec.shown;
        r.cell[hcommand] = rec.command;
        r.cell[hqtext] = rec.qtcmdtxt;
        // The last cmdwork line decides.
        if (!rec.works.empty()) r.cell[hsheet] = outsheet(std::string(rec.works.back()));
        r.cell[hstatus] = rec.status;
        r.cell[herror] = rec.errormsg;
        if (!rec.time.empty()) {
            r.cell[hstart] = cmdq::cmdstart(rec.time);
            r.cell[hend] = cmdq::cmdend(rec.time);
        }
    });
    // Rows added before the failure stay in the list; readhistory turns the exception into -1.
    if (n < 0) throw std::bad_alloc();
}

int readhistory(const char* path, std::vector<hrow>& rows) noexcept {
    try {
        std::string text;
        // Read before rows is touched, so an unreadable file leaves the old list in place.
        if (readwhole(path, text) != 0) return -1;
        readhistorytext(text.data(), static_cast<long>(text.size()), rows);
        return 0;
    } catch (...) {
        return -1;
    }
}

void historytitles(std::vector<hrow>& rows, const char* dvtitle) noexcept {
    // A missing list is looked for once, not once a row.
    if (dvtitle && *dvtitle && win32::access(dvtitle, F_OK) != 0) dvtitle = nullptr;
    for (hrow& r : rows) {
        // Caught per row, so a failure leaves that row's title as it was and the later rows still
        // get theirs.
        try {
            const std::string sect = trimmed(r.cell[hsheet], 1999);
            char buf[200] = "";
            if (dvtitle && *dvtitle && !sect.empty())
                ::GetPrivateProfileStringA(sect.c_str(), "title", "", buf, sizeof buf, dvtitle);
            r.cell[htitle] = *buf ? std::string(buf) : r.cell[hsheet];
        } catch (...) {}
    }
}

int periodspan(const char* period, int today, char* out, int size) noexcept {
    // Emptied ahead of the checks, so a -1 also leaves "".
    if (out && size > 0) out[0] = '\0';
    if (!period || !out || size <= 0) return -1;
    const int n = std::atoi(period);
    int y = 0, m = 0, d = 0;
    if (std::strstr(period, "Day"))
        d = n;
    else if (std::strstr(period, "Month"))
        m = n;
    else if (std::strstr(period, "Year"))
        y = n;
    else
        return -1;
    // "2 Years" with today 20240315 steps back y = 2 and gives "20220315-20240315", 18 bytes with
    // the terminator.
    std::snprintf(out, static_cast<std::size_t>(size), "%d-%d", ymdadd(today, -y, -m, -d), today);
    return 0;
}

}  // namespace plio
