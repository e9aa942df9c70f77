// outqfile: reading the command queue files and the sheet visit.
#include "output/outqfile.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rcs/sectfile.h"
#include "textutil/ascii.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"
#include "textutil/words.h"
#include "win32/files.h"
#include "win32/ini.h"

namespace outq {

const char* const kheaders[kcols + 1] = {
    "",
    "List of Commands",
    "List of Commands",
    "List of Commands",
    "Cmdkey",
    "Status",
    "Error Message\n(For Status NOTOK)",
    "CmdWork",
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

int kindcolour(const char* kind, COLORREF* out) noexcept {
    static constexpr struct {
        const char* kind;
        COLORREF colour;
    } kinds[] = {
        {"Company Sheet", RGB(0, 0, 255)},
        {"Index Sheet", RGB(163, 73, 164)},
        {"Aggregate Indicator Sheet", RGB(0, 128, 64)},
    };
    for (const auto& k : kinds) {
        if (kind && streq(kind, k.kind)) {
            if (out) *out = k.colour;
            return 1;
        }
    }
    return 0;
}

long row::key() const noexcept { return std::strtol(cell[kcmdkey].c_str(), nullptr, 10); }

namespace {

bool opens(char c) noexcept { return c == '{' || c == '(' || c == '['; }

void replacebars(std::string& s) {
    for (char& c : s)
        if (c == '|') c = '#';
}

}  // namespace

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
        if (c == before) ++c;
    }
    return 0;
}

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

int splitfields(const char* value, int mode, std::vector<std::string>& out) {
    out.clear();
    if (!value || !*value) return 0;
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

int hascmdwork(const char* path) noexcept {
    if (!path || !*path) return 0;
    std::FILE* f = win32::fopen(path, "rb");
    if (!f) return 0;
    static char line[model::kline];
    int found = 0;
    while (!found && std::fgets(line, sizeof line, f)) {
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
    const char* word = "New";
    if (mode && strieq(mode, "ADD")) word = "Append to";
    else if (mode && strieq(mode, "REPLACE")) word = "Replace";
    std::string s = word;
    s += " '";
    s += target ? target : "";
    s += "' [";
    s += dataname ? dataname : "";
    s += "]";
    return s;
}

void applywork(row& r, const char* cmdwork) {
    std::string v;
    std::vector<std::string> f;
    workoption(cmdwork, "-work", r.cell[kverb]);
    r.cell[kdataname].clear();
    r.cell[kkind].clear();
    if (workoption(cmdwork, "-outdata", v) && splitfields(v.c_str(), 0, f) > 0) {
        r.cell[kdataname] = f[0];
        if (f.size() > 1) r.cell[kkind] = f[1];
    }
    r.cell[kwsfile].clear();
    if (workoption(cmdwork, "-awsdata", v) && splitfields(v.c_str(), 1, f) > 1) r.cell[kwsfile] = f[1];
    r.cell[ktextinfo].clear();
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
    static constexpr struct {
        int col, hidden, shown;
    } table[] = {
        {0, 3, 3},   {1, 33, 27}, {5, 5, 5},   {6, 10, 9},  {8, 10, 8}, {9, 10, 8},
        {11, 7, 9},  {12, 7, 7},  {14, 8, 7},  {15, 7, 7},  {17, 0, 10},
    };
    for (int& w : out) w = 0;
    if (client < 0) client = 0;
    for (const auto& t : table) {
        const long long pc = textshown ? t.shown : t.hidden;
        out[t.col] = static_cast<int>(static_cast<long long>(client) * pc / 100);
    }
}

namespace {

// The record being read.
struct reading {
    model& m;
    row* cur = nullptr;
    bool hadqt = false;    // the record has a qtcmdtxt line
    std::string command;   // its command text, for column 1
};

using keyfn = void (*)(reading& r, const char* value);

// The keys of a record line and what each fills.
constexpr struct {
    const char* key;
    keyfn fn;
} kkeys[] = {
    {"command",
     [](reading& r, const char* v) {
         r.cur->cell[kcommand] = v;
         r.command.assign(v, strnlen(v, 1023));
     }},
    {"qtcmdtxt",
     [](reading& r, const char* v) {
         r.hadqt = true;
         if (*v) r.cur->cell[kqtcmdtxt] = v;
         r.cur->cell[kcmdtext] = *v ? std::string(v) : r.command;
         replacebars(r.cur->cell[kcmdtext]);
     }},
    {"cmdkey", [](reading& r, const char* v) { r.cur->cell[kcmdkey] = v; }},
    {"status", [](reading& r, const char* v) { r.cur->cell[kstatus] = v; }},
    {"errormsg", [](reading& r, const char* v) { r.cur->cell[kerror] = v; }},
    {"time",
     [](reading& r, const char* v) {
         const char* bar = std::strchr(v, '|');
         r.cur->cell[kstart].assign(v, bar ? static_cast<std::size_t>(bar - v) : std::strlen(v));
         r.cur->cell[kend] = bar ? bar + 1 : "";
     }},
    {"dbupdttime", [](reading& r, const char* v) { r.m.dbupdttime = v; }},
    {"cmdwork",
     [](reading& r, const char* v) {
         applywork(*r.cur, v);
         const int n = static_cast<int>(r.m.rows.size());
         if (r.cur->wsbox) r.m.wsrow = n;
         if (r.cur->textbox) {
             r.m.textrow = n;
             r.m.textshown = 1;
         }
     }},
};

// The end of a record: without a qtcmdtxt line, column 1 shows the command.
void endrecord(reading& r) {
    if (r.cur && !r.hadqt) {
        r.cur->cell[kcmdtext] = r.command;
        replacebars(r.cur->cell[kcmdtext]);
    }
    r.cur = nullptr;
}

}  // namespace

int model::read(const char* path, int aggflag) noexcept {
    if (!path || !*path) return -1;
    std::FILE* f = win32::fopen(path, "rb");
    if (!f) return -1;
    int rc = 0;
    try {
        std::vector<char> buf(kline);
        char* line = buf.data();
        reading r{*this, nullptr, false, {}};
        while (std::fgets(line, kline, f)) {
            line[std::strcspn(line, "\r\n")] = '\0';
            strtrimlr(line, line, " \t");
            if (!*line) continue;
            if (streq(line, "SOCU")) {
                rows.emplace_back();
                r.cur = &rows.back();
                r.cur->cell[kquery] = aggflag ? "1" : "0";
                r.hadqt = false;
                r.command.clear();
            } else if (streq(line, "EOCU")) {
                endrecord(r);
            } else if (char* eq = r.cur ? std::strchr(line, '=') : nullptr) {
                *eq = '\0';
                for (const auto& k : kkeys)
                    if (streq(line, k.key)) k.fn(r, eq + 1);
            }
        }
        // A record the file ends inside keeps what it read.
        endrecord(r);
    } catch (...) {
        rc = -1;
    }
    std::fclose(f);
    return rc;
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
                r.sheetbox = last ? 1 : 0;
                r.cell[ksheetbox] = last ? "0" : name;
                const int q = r.queue();
                r.isnew = r.key() > acked[q];
                if (r.isnew) {
                    strncpyz(newest[q], r.cell[kcmdkey].c_str());
                    if (last) r.cell[ksheetbox] = "1";
                    if (r.wsbox) r.cell[kwsbox] = "1";
                    if (r.textbox) r.cell[ktextbox] = "1";
                } else {
                    if (r.wsbox && r.cell[kwsbox].empty()) r.cell[kwsbox] = "0";
                    if (r.textbox && r.cell[ktextbox].empty()) r.cell[ktextbox] = "0";
                }
                if (last) sheetrow = group[g] + 1;
                std::string t = profiletext(dvtitle, name.c_str(), "title");
                r.cell[ktitle] = t.empty() ? name : t;
                t = profiletext(wstitle, r.cell[kwsfile].c_str(), "title");
                r.cell[kwstitle] = t.empty() ? r.cell[kwsfile] : t;
                r.current = 0;
                if (std::atoi(profiletext(dvtitle, name.c_str(), "iscurrent").c_str()) == 1)
                    r.current = kindcolour(r.cell[kkind].c_str(), &r.colour);
            }
        }
        // Rows without a data name keep their boxes unticked and unshaded.
        for (row& r : rows) {
            if (!r.cell[kdataname].empty()) continue;
            r.isnew = 0;
            if (r.wsbox && r.cell[kwsbox].empty()) r.cell[kwsbox] = "0";
            if (r.textbox && r.cell[ktextbox].empty()) r.cell[ktextbox] = "0";
            if (!r.cell[kwsfile].empty()) {
                const std::string t = profiletext(wstitle, r.cell[kwsfile].c_str(), "title");
                r.cell[kwstitle] = t.empty() ? r.cell[kwsfile] : t;
            }
        }
    } catch (...) {
        // Without memory the rows keep what they had.
    }
}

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
