// cqvstcreatedlg: the layout the wizard composes - the kinds it offers,
// the container lines, the arrangements, the checks and the file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "textutil/ascii.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "viewer/cqvstcreatedlg.h"
#include "viewer/repdoc.h"
#include "win32/files.h"

namespace {

// Turns the wizard's window list, name and description into a checked layout file. The type string
// of a kind's row drives the work: the helpers look for "SR", "SE" and "ME" in it to decide which
// values are checked and written. Saving runs refusal first, then composes the text and writes it,
// so composing itself checks nothing and can also serve a preview of unfinished input. The
// functions are static and work on the window list handed to them; save leaves its reason in a
// string and shows no message itself.
constexpr char kext[] = ".mqv";

// The "|"-fields of a value.
std::vector<std::string> fields(const std::string& v) {
    // A value without a bar gives one field, and a bar at the end gives a last empty one:
    // "USER|a|" becomes "USER", "a" and "". Callers rely on this to tell a missing part from an
    // empty one.
    std::vector<std::string> out;
    for (std::size_t at = 0;;) {
        const std::size_t bar = v.find('|', at);
        out.push_back(v.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        if (bar == std::string::npos) return out;
        at = bar + 1;
    }
}

// "ZANT|..." or "USER|..." with n fields, none of them empty.
bool sourced(const std::string& v, std::size_t n) {
    const std::vector<std::string> f = fields(v);
    // The count is compared first; f[0] exists in any case, since fields returns at least one
    // entry. The source word may be in either case.
    if (f.size() != n || (!strieq(f[0].c_str(), "ZANT") && !strieq(f[0].c_str(), "USER"))) return false;
    for (const std::string& s : f)
        if (s.empty()) return false;
    return true;
}

bool hascontrol(const std::string& v) {
    // The cast matters where char is signed: a byte from 0x80 up would be negative and count as a
    // control character. Tabs and line ends are refused, which keeps each value on its one line of
    // the file.
    for (char c : v)
        if (static_cast<unsigned char>(c) < 0x20) return true;
    return false;
}

bool digits(const std::string& v) {
    // Without this test an empty string would pass, since the loop would find nothing to object
    // to.
    if (v.empty()) return false;
    for (char c : v)
        if (!tu::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool hasreport(int kind) {
    const cqvstcreatedlg::kindrow* k = cqvstcreatedlg::kindof(kind);
    return k && std::strncmp(k->type, "SR", 2) == 0;
}
bool hasentity(int kind) {
    const cqvstcreatedlg::kindrow* k = cqvstcreatedlg::kindof(kind);
    return k && std::strstr(k->type, "SE");
}
bool haslist(int kind) {
    const cqvstcreatedlg::kindrow* k = cqvstcreatedlg::kindof(kind);
    return k && std::strstr(k->type, "ME");
}

// Four numbers from 0 to 100 (NaN is none), left below right, top below
// bottom.
bool placed(const double* p) {
    // The test is written as a negated range so that NaN, for which both comparisons are false, is
    // refused too.
    for (int i = 0; i < 4; ++i)
        if (!(p[i] >= 0 && p[i] <= 100)) return false;
    // Strictly less, so a window without width or height is refused.
    return p[0] < p[2] && p[1] < p[3];
}

// "Window n: " and what is wrong with it.
std::string about(int n, const char* what) { return "Window " + std::to_string(n) + ": " + what; }

// Why window n (from 1) cannot be written, or "".
std::string windowrefusal(const cqvstcreatedlg::window& w, int n, int places) {
    // Must come first: the later checks ask hasreport, hasentity and haslist, which all answer
    // false for an unknown kind and would let the window pass.
    if (!cqvstcreatedlg::kindof(w.kind)) return about(n, "choose the panes it shows.");
    // A brace would end the option, and the opening skips a line holding
    // "DESC=".
    for (const std::string* v : {&w.report, &w.entity, &w.startset})
        if (v->find_first_of("{}") != std::string::npos || v->find("DESC=") != std::string::npos ||
            hascontrol(*v) || v->size() >= cqvstcreatedlg::kvalue)
            return about(n,
                         "a value is one line of less than 400 characters without \"{\", \"}\" or "
                         "\"DESC=\".");
    // From here on a value is checked only if the kind writes it, so a malformed report left over
    // from another kind does not block saving. A chart template needs two fields, a report three
    // because of its shade.
    if (hasreport(w.kind) && !w.report.empty() && !sourced(w.report, w.chart ? 2 : 3))
        return about(n, w.chart ? "a chart template is written ZANT|name or USER|file."
                                : "a report is written ZANT|name|shade or USER|file|shade.");
    if (hasentity(w.kind) && !w.entity.empty()) {
        if (w.entitykind == 0 && !digits(w.entity)) return about(n, "a company code is a number.");
        if (w.entitykind == 1 && w.entity.find('|') != std::string::npos)
            return about(n, "an index is given by its name, without \"|\".");
        if (w.entitykind == 2 && !sourced(w.entity, 2))
            return about(n, "a set is written USER|name or ZANT|name.");
    }
    if (haslist(w.kind) && !w.startset.empty() && !sourced(w.startset, 2))
        return about(n, "a start set is written USER|name or ZANT|name.");
    // Without a position line the places are not written, so unusable numbers in them are ignored.
    if (places && !placed(w.place))
        return about(n, "its place needs numbers from 0 to 100, left below right and top below bottom.");
    return "";
}

// Whether folder holds a layout of this name, the case of its letters aside
// (the template switch finds names so).
bool taken(const char* folder, const std::string& name) {
    const std::string file = name + kext;
    std::error_code ec;
    // When the folder cannot be opened, the error code form yields an empty range and the name
    // counts as free; save then still has to create the file there.
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        if (strieq(e.path().filename().string().c_str(), file.c_str())) return true;
    }
    return false;
}

}  // namespace

const std::vector<cqvstcreatedlg::kindrow>& cqvstcreatedlg::kinds() {
    // The type strings are also searched by the preview for "MR", "ME" and "GG", so a new row
    // needs no drawing code if it keeps to these parts.
    static const std::vector<kindrow> rows = {
        {3, "SR-SE-GG", "One report of one entity, with grid"},
        {4, "SR-ME", "One report, entity list"},
        {5, "SR-ME-GG", "One report, entity list and grid"},
        {6, "SR-GG", "One report with grid"},
        {7, "MR", "Report tree"},
        {8, "MR-SE", "Report tree, one entity"},
        {9, "MR-SE-GG", "Report tree, one entity and grid"},
        {10, "MR-ME", "Report tree and entity list"},
        {11, "MR-ME-GG", "Report tree, entity list and grid"},
        {12, "MR-GG", "Report tree and grid"},
        {14, "SE-GG", "One entity with grid"},
        {15, "ME", "Entity list"},
        {16, "ME-GG", "Entity list and grid"},
        {17, "GG", "Grid alone (follows the other windows)"},
    };
    return rows;
}

const cqvstcreatedlg::kindrow* cqvstcreatedlg::kindof(int kind) noexcept {
    // The pointer leads into the static table, which is not changed after it is built, so callers
    // may keep it.
    for (const kindrow& k : kinds())
        if (k.kind == kind) return &k;
    return nullptr;
}

const std::vector<const char*>& cqvstcreatedlg::arrangements() {
    // The rows stand in the order of the enum arrangement, so that a row's index is its value; a
    // new arrangement has to be added at the same position in both.
    static const std::vector<const char*> rows = {
        "Tiled by the viewer (no places saved)",    "One above the other", "Side by side", "Two columns",
        "Large first window, the others beside it", "My own places",
    };
    return rows;
}

std::string cqvstcreatedlg::containerline(const window& w) {
    std::string line = w.chart ? "ChartContainer" : "ReportContainer";
    const kindrow* k = kindof(w.kind);
    // A value is written only if the kind uses it and it is given. A report window of kind 4 with
    // report "ZANT|A|B" and start set "USER|x" gives: ReportContainer -report_code{ZANT|A|B}
    // -iscompany{0} -startset{USER|x} -type{SR-ME}.
    if (hasreport(w.kind) && !w.report.empty())
        line += (w.chart ? " -template{" : " -report_code{") + w.report + "}";
    if (hasentity(w.kind) && !w.entity.empty())
        line += " -cocode{" + w.entity + "} -iscompany{" + std::to_string(w.entitykind) + "}";
    else if (haslist(w.kind) && !w.startset.empty())
        line += " -iscompany{0} -startset{" + w.startset + "}";
    // An unknown kind gives an empty type here rather than a failure; windowrefusal keeps such a
    // line from being saved.
    line += std::string(" -type{") + (k ? k->type : "") + "}";
    return line;
}

void cqvstcreatedlg::arrange(std::vector<window>& wins, int how) {
    const int n = static_cast<int>(wins.size());
    auto set = [&](int i, double l, double t, double r, double b) {
        double* p = wins[static_cast<std::size_t>(i)].place;
        p[0] = l, p[1] = t, p[2] = r, p[3] = b;
    };
    // An empty list skips the loop, so n is not zero in the divisions below. Multiplying before
    // dividing makes the last edge exactly 100, which placed still accepts.
    for (int i = 0; i < n; ++i) {
        switch (how) {
        case aviewer:
        case astacked: set(i, 0, 100.0 * i / n, 100, 100.0 * (i + 1) / n); break;
        case asidebyside: set(i, 100.0 * i / n, 0, 100.0 * (i + 1) / n, 100); break;
        case atwocolumns: {
            // Rounded up, so an odd window gets a row of its own. Five windows make three rows:
            // the fourth takes 50 to 100 across and 33.3 to 66.7 down, the fifth 0 to 100 across
            // and 66.7 to 100 down.
            const int rows = (n + 1) / 2;
            const bool alone = n % 2 == 1 && i == n - 1;  // the last of an odd count spans both columns
            const double l = alone ? 0 : 50.0 * (i % 2), r = alone ? 100 : l + 50;
            set(i, l, 100.0 * (i / 2) / rows, r, 100.0 * (i / 2 + 1) / rows);
            break;
        }
        case alargefirst:
            // Handled apart because a single window has no others beside it and should fill the
            // whole area. With four windows the first takes the left 60 percent and the other
            // three a third of the height each.
            if (n == 1)
                set(i, 0, 0, 100, 100);
            else if (i == 0)
                set(i, 0, 0, 60, 100);
            else
                set(i, 60, 100.0 * (i - 1) / (n - 1), 100, 100.0 * i / (n - 1));
            break;
        default: return;
        }
    }
}

std::string cqvstcreatedlg::compose(const char* desc, const std::vector<window>& wins, int places) {
    std::string text = std::string("DESC=") + (desc ? desc : "") + "\r\n";
    for (const window& w : wins) text += containerline(w) + "\r\n";
    // With no places the text ends after the last container line and its line end.
    if (!places) return text;
    std::string line;
    // The places are added in the order of the container lines, so the two lists have to be walked
    // alike.
    for (const window& w : wins) crepdoc::addwinpos(line, w.place);
    return text + line;
}

std::string cqvstcreatedlg::trimmed(const char* text) {
    const std::string s = text ? text : "";
    const std::size_t first = s.find_first_not_of(" \t");
    // All blanks, or empty: leaving here ensures that the search from the end below finds a
    // character.
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::string cqvstcreatedlg::plainname(const char* name) {
    std::string s = trimmed(name);
    // Just one extension is taken off, in any case of letters: "Daily.MQV" becomes "Daily", and
    // ".mqv" alone becomes an empty name, which refusal rejects.
    if (s.size() >= 4 && strieq(s.c_str() + s.size() - 4, kext)) s.resize(s.size() - 4);
    return s;
}

std::string cqvstcreatedlg::refusal(const char* name, const char* desc, const std::vector<window>& wins,
                                    int places, const char* folder) {
    const std::string plain = plainname(name);
    if (plain.empty()) return "Please enter a name for the layout template.";
    // The empty name has been turned away above, so plain[0] is a real character.
    if (plain.find_first_of("\\/:*?\"<>|") != std::string::npos || hascontrol(plain) || plain[0] == '.')
        return "A layout template name cannot hold \\ / : * ? \" < > | or begin with a dot.";
    // The final extension is already off, so "a.mqv.mqv" arrives as "a.mqv" and is refused here.
    if (stristr(plain.c_str(), kext))
        return "A layout template name may end in \".mqv\" but not hold it elsewhere.";
    if (plain.size() > static_cast<std::size_t>(knamemax))
        return "A layout template name holds at most 195 characters.";
    const std::string d = desc ? desc : "";
    if (d.find('=') != std::string::npos || hascontrol(d) || d.size() > static_cast<std::size_t>(kdescmax))
        return "A description is one line of at most 1000 characters without \"=\".";
    if (wins.empty()) return "Add at least one window to the layout.";
    if (wins.size() > static_cast<std::size_t>(kmaxwindows)) return "A layout holds at most 8 windows.";
    // The first window with a fault ends the search, so the user is told one reason at a time.
    for (std::size_t i = 0; i < wins.size(); ++i) {
        std::string why = windowrefusal(wins[i], static_cast<int>(i + 1), places);
        if (!why.empty()) return why;
    }
    if (!folder || !*folder) return "The user reports folder is not available.";
    // The folder is read last, after all checks that need no disk access have passed.
    if (taken(folder, plain))
        return "A layout template named \"" + plain + "\" already exists. Please choose another name.";
    return "";
}

int cqvstcreatedlg::save(const char* folder, const char* name, const char* desc,
                         const std::vector<window>& wins, int places, std::string& why) {
    why = refusal(name, desc, wins, places, folder);
    if (!why.empty()) return -1;
    const std::string path = std::string(folder) + "/" + plainname(name) + kext;
    const std::string text = compose(desc, wins, places);
    // Made exclusively: a file that appeared meanwhile is not replaced.
    std::FILE* f = win32::fopen(path.c_str(), "wbx");
    if (!f) {
        // errno is read straight after the failed open, before the strings built below could
        // change it.
        const bool exists = errno == EEXIST;
        why = exists ? "A layout template named \"" + plainname(name) +
                           "\" already exists. Please choose another name."
                     : "The layout template could not be written to " + path + ".";
        return -1;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The call stands before "&& ok" so that it runs even after a failed write. For fclose this is
    // essential, as the file has to be closed before it is removed, and a late write error may
    // show up only here.
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        win32::remove(path.c_str());
        why = "The layout template could not be written to " + path + ".";
        dlog("layout template not written: %s", path.c_str());
        return -1;
    }
    return 0;
}
