// ccmdexec: the local output actions of a work line.
#include "output/outexec.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "core/svc/svcviewer.h"
#include "core/svc/svcworksheet.h"
#include "mfc/wnd/afxwin.h"
#include "link/net/plainname.h"
#include "link/net/webtask.h"
#include "output/outqfile.h"
#include "output/outview.h"
#include "settings/cwini.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"

namespace {

using fields = std::vector<std::string>;

bool plain(const std::string& s) { return mx::link::plainname(s.c_str()) != 0; }
// A name that must be given, and one that may be empty.
bool plainor(const std::string& s) { return s.empty() || plain(s); }

// An output part that cannot be loaded tells the user so, naming the
// output (kind "output", "worksheet output" or "text output") and why, and
// logs the same; answers -1.
int cannotload(const char* kind, const std::string& name, const std::string& why) {
    // Appended piece by piece: the name is cut in place, with no copy of
    // its own for the optimizer to misjudge the bounds of.
    std::string text = "Unable to load ";
    text.append(kind).append(" '").append(name, 0, 200);
    if (name.size() > 200) text.append("...");
    text.append("': ").append(why).append(".\nContact Administrator for further details!");
    dlog("%s", text.c_str());
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return -1;
}

// A part of the work line with fewer (or, for the sheet, other) fields
// than its loader takes; the output is named by the field at index (the
// whole value when that is missing).
int malformed(const char* kind, const std::string& value, const fields& f, std::size_t index, int need,
              const char* details) {
    const std::string name = f.size() > index && !f[index].empty() ? f[index] : value;
    return cannotload(kind, name,
                      "the output queue gives " + std::to_string(f.size()) + " of the " +
                          std::to_string(need) + " fields it needs (" + details + ")");
}

constexpr const char* ksheetfields = "data name, sheet kind, title, number";
constexpr const char* kwsfields = "type, name A, name B, mode";
constexpr const char* ktextfields = "type, name A, name B, target file, mode";

// The sheet part's value split into its four fields, its name plain;
// otherwise the user is told and false answered.
bool sheetok(const std::string& value, fields& f) {
    if (outq::splitfields(value.c_str(), 0, f) != 4) {
        malformed("output", value, f, 0, 4, ksheetfields);
        return false;
    }
    if (!plain(f[0])) {
        cannotload("output", f[0], "its data name is not a plain file name");
        return false;
    }
    return true;
}

// The names of a worksheet or text part checked: name A plain, name B
// plain when given, a text part's target plain. A refusal tells the user.
bool namesok(const fields& f, bool text) {
    const bool ok = plain(f[1]) && plainor(f[2]) && (!text || plain(f[3]));
    if (!ok)
        cannotload(text ? "text output" : "worksheet output", f[1].empty() ? f[0] : f[1],
                   text ? "its names or target file are not plain file names"
                        : "its names are not plain file names");
    return ok;
}

// The column-count field (the sixth) of a worksheet part: present with the
// count in *columns, usable when names A and B are given.
bool columnsfield(const fields& f, long* columns) {
    if (f.size() < 6) return false;
    const std::string& c = f[5];
    *columns = c.size() > 2 ? std::strtol(c.c_str() + 2, nullptr, 10) : 0;
    return true;
}

int textmode(const std::string& word) { return strieq(word.c_str(), "ADD") ? 0 : 1; }

// A download's failure as the loaders answer it: a lost connection and a
// time-out as they are, any other failure kfetchfailed (0 stays 0).
int fetched(int rc) {
    if (rc == 0 || rc == cwebtask::kConnectionLoss || rc == ccmdexec::kfetchtimedout) return rc;
    return ccmdexec::kfetchfailed;
}

// A download through the session's web task: a failure because the
// transfer ran past its time limit becomes kfetchtimedout (the flag is
// cleared first, so that a download refused before any transfer is not
// taken for the last one's time-out).
template <class Fetch>
int fetchwith(Fetch fetch) {
    cwebtask* web = glob.webtask();
    if (!web) return -1;
    web->downloader().timedout = 0;
    const int rc = fetch(*web);
    return rc == -1 && web->downloader().timedout ? ccmdexec::kfetchtimedout : rc;
}

}  // namespace

int ccmdexec::wsmode(const char* word) noexcept {
    if (word && strieq(word, "NEW")) return 0;
    if (word && strieq(word, "REPLACE")) return 2;
    return 1;
}

int ccmdexec::askcolumns(long columns) {
    if (columns <= kcolumns) return 0;
    char text[400];
    std::snprintf(text, sizeof text,
                  "This WS output contains more than %d column.\n Do you want to see this large output?\n If "
                  "'YES' it will disable functionality of 'Formula assistant' on WS.",
                  kcolumns);
    if (AfxMessageBox(text, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return -1;
    svc::worksheet().setnoformula();
    return 0;
}

int ccmdexec::getrcs(const char* name, const char* type) {
    return fetchwith([&](cwebtask& web) { return web.getrcs(name, type); });
}

int ccmdexec::getqoutdata(const char* name1, const char* name2, const char* name3) {
    return fetchwith([&](cwebtask& web) { return web.getqoutdata(name1, name2, name3); });
}

int ccmdexec::showdata(const char* name, const char* kind, const char* text, int number) {
    coutview* view = coutview::get();
    return view ? view->showdata(name, kind, text, number) : -1;
}

int ccmdexec::execlocalcmd(const char* verb, const char* line) {
    static constexpr struct {
        const char* verb;
        int run;  // 1 the whole line, 0 nothing
    } verbs[] = {
        {"displaydata", 1}, {"downloadrcs", 1}, {"downloadaws", 0}, {"downloadrep", 0},
        {"setexchange", 0}, {"annualise", 0},   {"setcurrency", 0},
    };
    if (!verb) return -1;
    for (const auto& v : verbs)
        if (strieq(verb, v.verb)) return v.run ? loadworkdata(line) : 0;
    // The output the line names is not loaded: its sheet's data name, else
    // the line.
    std::string v;
    fields f;
    outq::workoption(line, "-outdata", v);
    outq::splitfields(v.c_str(), 0, f);
    const std::string name = !f.empty() && !f[0].empty() ? f[0] : std::string(line ? line : "");
    return cannotload("output", name,
                      std::string("its action \"") + verb + "\" is not one this program knows");
}

int ccmdexec::loadoutdata(const char* line) {
    std::string v;
    fields f;
    if (!outq::workoption(line, "-outdata", v) || v.empty()) return 0;
    if (!sheetok(v, f)) return -1;
    const int rc = fetched(getrcs(f[0].c_str(), "rcs"));
    if (rc != 0) return rc;
    return showdata(f[0].c_str(), f[1].c_str(), f[2].c_str(), std::atoi(f[3].c_str()));
}

int ccmdexec::loadawsdata(const char* line) {
    std::string v;
    fields f;
    outq::workoption(line, "-awsdata", v);
    if (outq::splitfields(v.c_str(), 1, f) < 4) return malformed("worksheet output", v, f, 1, 4, kwsfields);
    if (!namesok(f, false)) return -1;
    svc::worksheet().clearnoformula();
    long columns = 0;
    bool usable = false;
    if (columnsfield(f, &columns)) {
        usable = !f[1].empty() && !f[2].empty();
        if (askcolumns(columns) != 0) return -1;
    }
    const bool rcod = strieq(f[0].c_str(), "rcod");
    const int rc =
        fetched(rcod ? getrcs(f[1].c_str(), "qrcod") : getqoutdata("", f[1].c_str(), f[2].c_str()));
    if (rc != 0) return rc;
    if (!usable) return 0;
    return svc::worksheet().loadsheet(f[0].c_str(), f[1].c_str(), f[2].c_str(), wsmode(f[3].c_str()));
}

int ccmdexec::loadtxtdata(const char* line) {
    std::string v;
    fields f;
    outq::workoption(line, "-txtdata", v);
    if (outq::splitfields(v.c_str(), 1, f) < 5) return malformed("text output", v, f, 1, 5, ktextfields);
    if (!namesok(f, true)) return -1;
    const bool txt = strieq(f[0].c_str(), "txt");
    const int rc = fetched(txt ? getrcs(f[1].c_str(), "qtxt") : getqoutdata("", f[1].c_str(), f[2].c_str()));
    if (rc != 0) return rc;
    if (f[1].empty() || f[2].empty()) return 0;
    if (txt) return savetextoutput(f[3].c_str(), f[1].c_str(), textmode(f[4]));
    return svc::viewer().runtext(f[3].c_str(), f[2].c_str(), f[1].c_str(), textmode(f[4]));
}

int ccmdexec::loadworkdata(const char* line) {
    std::string sheet, aws, txt;
    outq::workoption(line, "-outdata", sheet);
    outq::workoption(line, "-awsdata", aws);
    outq::workoption(line, "-txtdata", txt);
    if (sheet.empty()) return -2;
    fields s, w, t;
    if (!sheetok(sheet, s)) return -1;
    int result = 0;
    bool wsusable = false, txtusable = false;
    if (!aws.empty()) {
        if (outq::splitfields(aws.c_str(), 1, w) < 4)
            return malformed("worksheet output", aws, w, 1, 4, kwsfields);
        if (!namesok(w, false)) return -1;
        long columns = 0;
        if (columnsfield(w, &columns)) {
            wsusable = !w[1].empty() && !w[2].empty();
            if (askcolumns(columns) != 0) return -1;
        }
    }
    if (!wsusable && result == 0 && !txt.empty()) {
        if (outq::splitfields(txt.c_str(), 1, t) < 5)
            return malformed("text output", txt, t, 1, 5, ktextfields);
        if (!namesok(t, true)) return -1;
        txtusable = !t[1].empty() && !t[2].empty();
    }
    const fields* part = wsusable ? &w : txtusable ? &t : nullptr;
    if (!part) {
        result = fetched(getrcs(s[0].c_str(), "rcs"));
        if (result != 0) return result;
        return showdata(s[0].c_str(), s[1].c_str(), s[2].c_str(), std::atoi(s[3].c_str()));
    }
    const fields& p = *part;
    const char* type = p[0].c_str();
    if (strieq(type, "rcod") || strieq(type, "txt")) {
        result = getrcs(s[0].c_str(), "rcs");
        if (result == 0) result = getrcs(p[1].c_str(), wsusable ? "qrcod" : "qtxt");
    } else {
        result = getqoutdata(s[0].c_str(), p[1].c_str(), p[2].c_str());
    }
    result = fetched(result);
    if (result != 0) return result;
    result = showdata(s[0].c_str(), s[1].c_str(), s[2].c_str(), std::atoi(s[3].c_str()));
    if (result != 0) return result;
    if (wsusable) return svc::worksheet().loadsheet(type, p[1].c_str(), p[2].c_str(), wsmode(p[3].c_str()));
    if (strieq(type, "txt")) return savetextoutput(p[3].c_str(), p[1].c_str(), textmode(p[4]));
    return svc::viewer().runtext(p[3].c_str(), p[2].c_str(), p[1].c_str(), textmode(p[4]));
}

int ccmdexec::savetextoutput(const char* target, const char* name, int mode) {
    if (!target || !*target || !name || !*name || mode == -1) return -1;
    if (!mx::link::plainname(target) || !mx::link::plainname(name)) {
        dlog("Refused text output names [%s] [%s]", target, name);
        return -1;
    }
    if (cwini* item = winifind("On_Merovanix_Start_Up", "Text_Dir")) {
        char dir[cglob::kfolder] = "";
        item->totext(dir);
        if (dir[0] && !streq(dir, ".")) strncpyz(glob.textdir, dir);
    }
    if (!glob.textdir[0]) return -1;
    if (win32::access(glob.textdir, F_OK) != 0) ::CreateDirectoryA(glob.textdir, nullptr);
    char dest[2 * cglob::kfolder], source[2 * cglob::kfolder];
    std::snprintf(dest, sizeof dest, "%s\\%s", glob.textdir, target);
    std::snprintf(source, sizeof source, "%s\\%s.txt", glob.tmpdir, name);
    if (mode == 1) return ::CopyFileA(source, dest, FALSE) ? 0 : -1;
    std::FILE* in = win32::fopen(source, "rb");
    if (!in) return -1;
    std::FILE* out = win32::fopen(dest, "a+b");
    if (!out) {
        std::fclose(in);
        return -1;
    }
    CString text;
    freadall(in, text);
    std::fputs("\n\n", out);
    std::fwrite(text.GetString(), 1, static_cast<std::size_t>(text.GetLength()), out);
    const int bad = std::ferror(out);
    std::fclose(out);
    std::fclose(in);
    return bad ? -1 : 0;
}

ccmdexec& getcmdexec() noexcept {
    static ccmdexec exec;
    return exec;
}
