// outqfile: the queue files' rows (read by queue/cmdqueue.h) and the sheet
// visit.
#include "output/outqfile.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "queue/cmdqueue.h"
#include "rcs/sectfile.h"
#include "textutil/ascii.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"
#include "textutil/strwarn.h"
#include "textutil/words.h"
#include "win32/files.h"
#include "win32/ini.h"

namespace outq {

int kindcolour(const char* kind, COLORREF* out) noexcept { return cmdq::sheetcolour(kind, out); }

// Text without leading digits reads as 0, so with acked at its initial 0 a row without a key is
// not new. A number out of range clamps to LONG_MAX.
long row::key() const noexcept { return std::strtol(cell[kcmdkey].c_str(), nullptr, 10); }

namespace {

bool opens(char c) noexcept { return c == '{' || c == '(' || c == '['; }

}  // namespace

// Walks the line word by word and takes the first bracketed value whose name matches in full, so
// "-out" does not find "-outdata". The name without a bracket right behind it is passed over,
// while an option with an empty value still answers 1 and leaves out empty.
int workoption(const char* line, const char* name, std::string& out) {
    out.clear();
    if (!line || !name || !*name) return 0;
    const std::size_t n = std::strlen(name);
    char* c = const_cast<char*>(line);
    while (*scanblanks(&c)) {
        char* end = c;
        while (*end && *end != ' ' && *end != '\t' && !opens(*end)) ++end;
        const bool match = static_cast<std::size_t>(end - c) == n && std::strncmp(c, name, n) == 0;
        c = end;
        if (!opens(*c)) {
            // A word without a value.
            if (*c) ++c;
            continue;
        }
        const char* start = nullptr;
        int len = 0;
        char* before = c;
        scanfieldpos(&start, &len, &c);
        if (match) {
            if (start && len > 0) out.assign(start, static_cast<std::size_t>(len));
            return 1;
        }
        // If the scanner did not move off the bracket, this step keeps the loop from standing
        // still on it.
        if (c == before) ++c;
    }
    return 0;
}

// dst is emptied before anything can throw, so it is a valid string after a failure too. The
// answer says that the option was found, not that its value fitted.
int workoption(const char* line, const char* name, char* dst, int size) noexcept {
    if (dst && size > 0) dst[0] = '\0';
    try {
        std::string v;
        const int found = workoption(line, name, v);
        if (dst && size > 0) strncpyz(dst, v.c_str(), size);
        return found;
    } catch (...) {
        return 0;
    }
}

// value must not point into a string of out, which is cleared before value is read.
int splitfields(const char* value, int mode, std::vector<std::string>& out) {
    out.clear();
    if (!value || !*value) return 0;
    // Every call shares this buffer, so only one split may run at a time. The fields are copied
    // into out before the return, which lets the next call reuse the space.
    alignas(8) static char space[65536];
    cwords w(space, sizeof space, mode == 0 ? "ld 1 word 40 wosp 8000" : "pd | word 40 wosp 8000");
    const int n = w.split(value);
    for (int i = 0; i < n; ++i) {
        const char* f = w.word(i);
        std::string s = f ? f : "";
        if (s.size() > 1999) s.resize(1999);
        out.push_back(std::move(s));
    }
    return static_cast<int>(out.size());
}

int hasdata(const char* path) noexcept {
    if (!path || !*path) return 0;
    struct ::stat st {};
    return win32::stat(path, &st) == 0 && st.st_size > 0 ? 1 : 0;
}

// An empty cmdwork line does not end the search. A line longer than the buffer arrives in pieces,
// and each piece is judged as a line of its own.
int hascmdwork(const char* path) noexcept {
    if (!path || !*path) return 0;
    std::FILE* f = win32::fopen(path, "rb");
    if (!f) return 0;
    static char line[model::kline];
    int found = 0;
    while (!found && std::fgets(line, sizeof line, f)) {
        // Only the first "=" divides, so "cmdwork=a=b" has the value "a=b".
        char* eq = std::strchr(line, '=');
        if (!eq) continue;
        *eq = '\0';
        strtrimlr(line, line, " \t\r\n");
        char* value = eq + 1;
        strtrimlr(value, value, " \t\r\n");
        found = streq(line, "cmdwork") && *value;
    }
    std::fclose(f);
    return found;
}

std::string textlabel(const char* dataname, const char* target, const char* mode) {
    return cmdq::cmdtextlabel(dataname, target, mode);
}

// Every work cell and both boxes are emptied or rewritten, so nothing of an earlier cmdwork line
// of the same record shows through.
void applywork(row& r, const char* cmdwork) {
    std::string v;
    std::vector<std::string> f;
    workoption(cmdwork, "-work", r.cell[kverb]);
    r.cell[kdataname].clear();
    r.cell[kkind].clear();
    // Mode 0 uses up the leading separator: "|S1|Index Sheet" gives f[0] "S1" and f[1] "Index
    // Sheet".
    if (workoption(cmdwork, "-outdata", v) && splitfields(v.c_str(), 0, f) > 0) {
        r.cell[kdataname] = f[0];
        if (f.size() > 1) r.cell[kkind] = f[1];
    }
    r.cell[kwsfile].clear();
    // Mode 1 keeps the empty field before a leading "|": "|w1|x" gives "", "w1" and "x", so the
    // file is f[1].
    if (workoption(cmdwork, "-awsdata", v) && splitfields(v.c_str(), 1, f) > 1) r.cell[kwsfile] = f[1];
    r.cell[ktextinfo].clear();
    // "|S1|x|T|ADD" splits into "", "S1", "x", "T" and "ADD" and is kept as "S1|T|ADD". With fewer
    // than five fields the cell stays empty and the row gets no text box.
    if (workoption(cmdwork, "-txtdata", v) && splitfields(v.c_str(), 1, f) >= 5)
        r.cell[ktextinfo] = f[1] + "|" + f[3] + "|" + f[4];
    r.cell[kwork] = cmdwork ? cmdwork : "";
    // The record's boxes.
    r.wsbox = !r.cell[kwsfile].empty();
    r.textbox = 0;
    r.textlabel.clear();
    if (splitfields(r.cell[ktextinfo].c_str(), 1, f) == 3) {
        r.textbox = 1;
        r.textlabel = textlabel(f[0].c_str(), f[1].c_str(), f[2].c_str());
    }
}

void colwidths(int client, int textshown, int (&out)[kcols + 1]) noexcept {
    // Each set of percentages adds up to 100, so the rounded-down widths cannot exceed the client
    // width; changing one entry needs a matching change in its set. For 1000 pixels column 1 gets
    // 330, or 270 when column 17 is shown with 100.
    static constexpr struct {
        int col, hidden, shown;
    } table[] = {
        {0, 3, 3},  {1, 33, 27}, {5, 5, 5},  {6, 10, 9}, {8, 10, 8},  {9, 10, 8},
        {11, 7, 9}, {12, 7, 7},  {14, 8, 7}, {15, 7, 7}, {17, 0, 10},
    };
    for (int& w : out) w = 0;
    if (client < 0) client = 0;
    for (const auto& t : table) {
        const long long pc = textshown ? t.shown : t.hidden;
        out[t.col] = static_cast<int>(static_cast<long long>(client) * pc / 100);
    }
}

namespace {

// One record of the shared reader as the next row.
void addrow(model& m, const cmdq::cmdrecord& rec, int aggflag) {
    row& r = m.rows.emplace_back();
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    r.cell[kquery] = aggflag ? "1" : "0";
    MX_STRING_WARNINGS_ON
    r.cell[kcmdtext] = rec.shown;
    r.cell[kcommand] = rec.command;
    r.cell[kqtcmdtxt] = rec.qtcmdtxt;
    r.cell[kcmdkey] = rec.cmdkey;
    r.cell[kstatus] = rec.status;
    r.cell[kerror] = rec.errormsg;
    if (rec.has(cmdq::kcmdtime)) {
        r.cell[kstart] = cmdq::cmdstart(rec.time);
        r.cell[kend] = cmdq::cmdend(rec.time);
    }
    if (rec.has(cmdq::kcmddbupdt)) m.dbupdttime = rec.dbupdttime;
    const int n = static_cast<int>(m.rows.size());
    // The last work line decides the row's work cells, while wsrow, textrow and textshown keep
    // what an earlier line set. The copy into a string supplies the terminating NUL that a view
    // does not promise.
    for (const std::string_view w : rec.works) {
        applywork(r, std::string(w).c_str());
        if (r.wsbox) m.wsrow = n;
        if (r.textbox) {
            m.textrow = n;
            m.textshown = 1;
        }
    }
}

}  // namespace

// Rows are added at the end, so both files can be read one after the other. Rows added before the
// record walk fails stay in the model.
int model::read(const char* path, int aggflag) noexcept {
    try {
        std::string text;
        if (cmdq::readcmdfile(path, text) != 0) return -1;
        return cmdq::eachcmdrecord(text, cmdq::koutqdialect,
                                   [&](const cmdq::cmdrecord& rec) { addrow(*this, rec, aggflag); }) < 0
                   ? -1
                   : 0;
    } catch (...) {
        return -1;
    }
}

namespace {

std::string profiletext(const char* path, const char* section, const char* key) {
    if (!path || !*path || !section || !*section) return {};
    char buf[2000] = "";
    ::GetPrivateProfileStringA(section, key, "", buf, sizeof buf, path);
    return buf;
}

}  // namespace

void model::visit(const char* dvtitle, const char* wstitle) noexcept {
    try {
        const int n = static_cast<int>(rows.size());
        // A group is gone through again from each of its members on. The boxes come out the same,
        // but the repeats leave newest and sheetrow at the last rows in grid order: with new keys
        // 5, 6, 7 of one queue on sheets A, B, A, visiting each name once would end with newest at
        // 6 instead of 7.
        for (int i = 0; i < n; ++i) {
            row& first = rows[static_cast<std::size_t>(i)];
            if (first.cell[kdataname].empty()) {
                first.sheetbox = 0;
                first.cell[ksheetbox].clear();
                continue;
            }
            const std::string name = first.cell[kdataname];
            std::vector<int> group;
            for (int j = i; j < n; ++j)
                if (rows[static_cast<std::size_t>(j)].cell[kdataname] == name) group.push_back(j);
            for (std::size_t g = 0; g < group.size(); ++g) {
                row& r = rows[static_cast<std::size_t>(group[g])];
                const bool last = g + 1 == group.size();
                // Only the last row of a group gets the sheet box; the earlier ones show the data
                // name as text in that column.
                r.sheetbox = last ? 1 : 0;
                r.cell[ksheetbox] = last ? "0" : name;
                const int q = r.queue();
                r.isnew = r.key() > acked[q];
                // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
                MX_STRING_WARNINGS_OFF
                if (r.isnew) {
                    strncpyz(newest[q], r.cell[kcmdkey].c_str());
                    if (last) r.cell[ksheetbox] = "1";
                    if (r.wsbox) r.cell[kwsbox] = "1";
                    if (r.textbox) r.cell[ktextbox] = "1";
                } else {
                    // Only an empty box becomes "0", so a tick from an earlier visit survives
                    // here, whereas the sheet box is rewritten on every visit.
                    if (r.wsbox && r.cell[kwsbox].empty()) r.cell[kwsbox] = "0";
                    if (r.textbox && r.cell[ktextbox].empty()) r.cell[ktextbox] = "0";
                }
                MX_STRING_WARNINGS_ON
                if (last) sheetrow = group[g] + 1;
                std::string t = profiletext(dvtitle, name.c_str(), "title");
                r.cell[ktitle] = t.empty() ? name : t;
                t = profiletext(wstitle, r.cell[kwsfile].c_str(), "title");
                r.cell[kwstitle] = t.empty() ? r.cell[kwsfile] : t;
                // Cleared first, because only a sheet marked current sets it again, and then only
                // if its kind has a colour.
                r.current = 0;
                if (std::atoi(profiletext(dvtitle, name.c_str(), "iscurrent").c_str()) == 1)
                    r.current = kindcolour(r.cell[kkind].c_str(), &r.colour);
            }
        }
        // Rows without a data name keep their boxes unticked and unshaded.
        for (row& r : rows) {
            if (!r.cell[kdataname].empty()) continue;
            r.isnew = 0;
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            if (r.wsbox && r.cell[kwsbox].empty()) r.cell[kwsbox] = "0";
            if (r.textbox && r.cell[ktextbox].empty()) r.cell[ktextbox] = "0";
            MX_STRING_WARNINGS_ON
            if (!r.cell[kwsfile].empty()) {
                const std::string t = profiletext(wstitle, r.cell[kwsfile].c_str(), "title");
                r.cell[kwstitle] = t.empty() ? r.cell[kwsfile] : t;
            }
        }
    } catch (...) {
        // Without memory the rows keep what they had.
    }
}

// count stays 0 when the record or the key cannot be read, so that case answers like a count of
// nothing pending.
int pendingcount(const char* path) noexcept {
    if (!path || !*path) return 0;
    csectfile s(path, "DATA0", "DATA2");
    if (s.open() != 0) return 0;
    char v[200] = "";
    int count = 0;
    if (s.first() == 0 && s.getvalue(v, sizeof v, "Pendcount", nullptr, 0) >= 0) count = std::atoi(v);
    s.close();
    return count > 0 ? 1 : 0;
}

}  // namespace outq
