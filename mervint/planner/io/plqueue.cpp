// plqueue: the queue page's rows (read by queue/cmdqueue.h), the cmdwork
// parser and the row marking.
#include "planner/io/plqueue.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "planner/io/plqueue_text.h"
#include "queue/cmdqueue.h"
#include "rcs/sectfile.h"
#include "textutil/ascii.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"
#include "textutil/strwarn.h"
#include "win32/files.h"
#include "win32/ini.h"

namespace plio {

int typecolour(const char* type, COLORREF* out) noexcept { return cmdq::sheetcolour(type, out); }

long qrow::key() const noexcept { return std::strtol(cell[qcmdkey].c_str(), nullptr, 10); }

void qrow::clear() noexcept {
    for (std::string& c : cell) c.clear();
    sheet = ws = text = cellkind::plain;
    sheetlabel.clear();
    wslabel.clear();
    textlabel.clear();
    superseded = isnew = current = 0;
    colour = 0;
}

std::string textlabel(const char* server, const char* name, const char* mode) {
    return cmdq::cmdtextlabel(server, name, mode);
}

namespace {

constexpr std::size_t kverb = 199;
constexpr std::size_t koutfile = 1999;
constexpr std::size_t ktype = 199;
constexpr std::size_t kfield = 19999;

// The bracketed field after an option keyword, taken whole and cut (a
// view into the text read).
std::string_view takefield(cparse& p, std::size_t keep) {
    const char* at = nullptr;
    int len = 0;
    p.fieldspan(&at, &len);
    if (!at || len <= 0) return {};
    return std::string_view(at, static_cast<std::size_t>(len) > keep ? keep : static_cast<std::size_t>(len));
}

// Parts of a split field, as many as the splitter keeps.
using parts_t = std::string_view[20];

}  // namespace

void parsework(qrow& r, const char* cmdwork) {
    std::string_view work, outdata, awsdata, txtdata;
    cparse p;
    p.set(cmdwork);
    while (p.skip(" \t"), p.more()) {
        // Every option starts with "-"; other characters are stepped over.
        if (*p.pos() != '-')
            p.step();
        else if (p.key("-work"))
            work = takefield(p, kverb);
        else if (p.key("-outdata"))
            outdata = takefield(p, kfield);
        else if (p.key("-awsdata"))
            awsdata = takefield(p, kfield);
        else if (p.key("-txtdata"))
            txtdata = takefield(p, kfield);
        else
            p.step();
    }
    r.cell[qverb].assign(work);
    parts_t parts;
    if (!outdata.empty()) {
        const std::size_t n = splitat(outdata, outdata[0], 1, parts);
        if (n > 0) r.cell[qoutfile].assign(trimmedview(parts[0], koutfile));
        if (n > 1) r.cell[qkind].assign(trimmedview(parts[1], ktype));
    }
    if (!awsdata.empty()) {
        if (splitat(awsdata, '|', 0, parts) > 1) r.cell[qwsfile].assign(trimmedview(parts[1], kfield));
    }
    if (!txtdata.empty()) {
        // Written in place: the parts point into cmdwork, never into the row.
        if (splitat(txtdata, '|', 0, parts) >= 5)
            r.cell[qtextout]
                .assign(trimmedview(parts[1], kfield))
                .append(1, '|')
                .append(trimmedview(parts[3], kfield))
                .append(1, '|')
                .append(trimmedview(parts[4], kfield));
    }
    r.cell[qwork] = cmdwork ? cmdwork : "";
}

namespace {

// The worksheet and text boxes of a row after a cmdwork line.
void setboxes(qfile& q, qrow& r, int rownum) {
    if (!r.cell[qwsfile].empty()) {
        r.ws = cellkind::box;
        r.wslabel = r.cell[qwsfile];
        q.wsrow = rownum;
    } else {
        r.ws = cellkind::readonly;
    }
    const std::string& t = r.cell[qtextout];
    if (t.empty()) {
        r.text = cellkind::readonly;
        return;
    }
    parts_t parts;
    if (splitat(t, '|', 0, parts) != 3) return;
    q.textflag = 1;
    r.text = cellkind::box;
    const std::string server(parts[0]), name(parts[1]), mode(parts[2]);
    r.textlabel = textlabel(server.c_str(), name.c_str(), mode.c_str());
    q.textrow = rownum;
}

// "yyyymmdd_hhmmss" as "yyyymmdd hh:mm:ss" into out; "" without exactly
// one "_".
void setdbtime(std::string& out, std::string_view v) {
    parts_t parts;
    if (splitat(v, '_', 0, parts) != 2) {
        out.clear();
        return;
    }
    const long n = std::strtol(std::string(parts[1]).c_str(), nullptr, 10);
    char buf[64];
    std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", static_cast<int>(n / 10000),
                  static_cast<int>(n / 100 % 100), static_cast<int>(n % 100));
    out.assign(parts[0]).append(buf);
}

// One record of the shared reader into row r (new or cleared), the
// rownum-th; work is the room for a terminated cmdwork value.
void addrow(qfile& q, qrow& r, int rownum, const cmdq::cmdrecord& rec, std::string& work) {
    r.cell[qshown] = rec.shown;
    r.cell[qcommand] = rec.command;
    r.cell[qqtext] = rec.qtcmdtxt;
    for (const std::string_view w : rec.works) {
        // parsework reads a terminated line.
        work.assign(w);
        parsework(r, work.c_str());
        setboxes(q, r, rownum);
    }
    r.cell[qcmdkey] = rec.cmdkey;
    r.cell[qstatus] = rec.status;
    if (rec.has(cmdq::kcmdstatus)) q.laststatus.assign(rec.status.substr(0, 19));
    r.cell[qerror] = rec.errormsg;
    if (!rec.time.empty()) {
        r.cell[qstart] = cmdq::cmdstart(rec.time);
        r.cell[qend] = cmdq::cmdend(rec.time);
    }
    if (rec.has(cmdq::kcmddbupdt)) {
        q.dbupdttime = rec.dbupdttime;
        setdbtime(r.cell[qdbtime], rec.dbupdttime);
    }
    if (rec.closed && rec.works.empty()) r.ws = r.text = cellkind::readonly;
}

}  // namespace

void readqueuetext(const char* data, long len, qfile& q) {
    const std::string_view all(data ? data : "", data && len > 0 ? static_cast<std::size_t>(len) : 0);
    std::size_t records = 0;
    for (std::size_t at = all.find("SOCU"); at != std::string_view::npos; at = all.find("SOCU", at + 4))
        ++records;
    q.rows.reserve(records);
    // The rows there are cleared and written over one by one: a reload
    // costs no allocation for the texts that fit the room of the last.
    std::size_t used = 0;
    std::string work;
    const int rc = cmdq::eachcmdrecord(all, cmdq::kplannerdialect, [&](const cmdq::cmdrecord& rec) {
        if (used < q.rows.size())
            q.rows[used].clear();
        else
            q.rows.emplace_back();
        ++used;
        addrow(q, q.rows[used - 1], static_cast<int>(used), rec, work);
    });
    // Rows of the earlier read past this one's go, also when memory ran
    // out (the rows read so far stand).
    q.rows.erase(q.rows.begin() + static_cast<std::ptrdiff_t>(used), q.rows.end());
    if (rc < 0) throw std::bad_alloc();
}

int readqueue(const char* path, qfile& q) noexcept {
    try {
        std::string text;
        if (readwhole(path, text) != 0) return -1;
        readqueuetext(text.data(), static_cast<long>(text.size()), q);
        return 0;
    } catch (...) {
        return -1;
    }
}

namespace {

std::string profile(const char* path, const std::string& section, const char* key, DWORD size) {
    if (!path || !*path || section.empty()) return {};
    std::string buf(size, '\0');
    const DWORD n = ::GetPrivateProfileStringA(section.c_str(), key, "", buf.data(), size, path);
    buf.resize(n);
    return buf;
}

}  // namespace

void markrows(qfile& q, long lastkey, const char* dvtitle, const char* wstitle) noexcept {
    // A missing list is looked for once, not once a row.
    if (dvtitle && *dvtitle && win32::access(dvtitle, F_OK) != 0) dvtitle = nullptr;
    if (wstitle && *wstitle && win32::access(wstitle, F_OK) != 0) wstitle = nullptr;
    try {
        // The last row of each output file decides which rows are
        // superseded: from the end, a file seen before is a later row's.
        std::vector<char> superseded(q.rows.size(), 0);
        {
            std::unordered_set<std::string_view> later;
            later.reserve(q.rows.size());
            for (std::size_t i = q.rows.size(); i-- > 0;)
                if (const std::string& f = q.rows[i].cell[qoutfile]; !f.empty())
                    superseded[i] = later.insert(f).second ? 0 : 1;
        }
        for (std::size_t i = 0; i < q.rows.size(); ++i) {
            qrow& r = q.rows[i];
            const std::string& file = r.cell[qoutfile];
            if (file.empty()) {
                r.sheet = cellkind::readonly;
                continue;
            }
            if (superseded[i]) {
                r.superseded = 1;
                r.sheet = cellkind::readonly;
                r.cell[qsheetbox] = file;
            } else {
                r.sheet = cellkind::box;
                r.sheetlabel = file;
            }
            r.isnew = r.key() > lastkey;
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            if (r.isnew) {
                if (r.sheet == cellkind::box) r.cell[qsheetbox] = "1";
                if (r.ws != cellkind::readonly) r.cell[qwsbox] = "1";
                if (r.text != cellkind::readonly) r.cell[qtextbox] = "1";
            } else if (r.sheet == cellkind::box) {
                r.cell[qsheetbox] = "0";
            }
            MX_STRING_WARNINGS_ON
            q.sheetrow = static_cast<int>(i) + 1;
            std::string t = profile(dvtitle, file, "title", 2000);
            r.cell[qtitle] = t.empty() ? file : t;
            t = profile(wstitle, r.cell[qwsfile], "title", 2000);
            r.cell[qwstitle] = t.empty() ? r.cell[qwsfile] : t;
            const std::string cur = profile(dvtitle, file, "iscurrent", 20);
            const long iscurrent = cur.empty() ? 9999 : std::strtol(cur.c_str(), nullptr, 10);
            r.current = iscurrent == 1 ? typecolour(r.cell[qkind].c_str(), &r.colour) : 0;
        }
    } catch (...) {}
}

int pendingstate(const char* path) noexcept {
    if (!path || !*path) return -1;
    csectfile f(path, "DATA0", "DATA2");
    if (f.open() != 0) return -1;
    int res = -1;
    if (f.first() == 0) {
        // A section without the key clears the flag like an empty value.
        char v[20] = "";
        f.getvalue(v, sizeof v, "Pendcount", nullptr, 0);
        char t[20];
        strtrimlr(t, v);
        res = (*t && std::strtol(t, nullptr, 10) > 0) ? 1 : 0;
    }
    f.close();
    return res;
}

int readpending(const char* path, std::vector<std::string>& out) noexcept {
    try {
        std::string text;
        if (readwhole(path, text) != 0) return -1;
        out.clear();
        eachline(text.data(), static_cast<long>(text.size()), [&](std::string_view l) {
            const std::size_t cut = l.find_first_of("\r\n");
            if (cut != std::string_view::npos) l = l.substr(0, cut);
            std::string t = trimmed(l, kfield);
            if (stricmpn(t.c_str(), "DATA0", 6) == 0 || stricmpn(t.c_str(), "DATA2", 6) == 0) return;
            out.push_back(std::move(t));
        });
        return 0;
    } catch (...) {
        return -1;
    }
}

}  // namespace plio
