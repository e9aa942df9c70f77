// cqdialog: the master files of a query dialog (checked against the
// server's MD5 list, the changed ones fetched in one zip), the shared
// output master, the first load's masters step and the "Help on Date/s"
// window.
//
// The MD5 list comes from the server: only lines naming a (folder word,
// file) pair of the request, with a plain file name, are compared and
// fetched; a line naming another file is skipped and logged, so no answer
// can make the client delete or overwrite a file it did not ask for. A
// line that holds no option of an MD5 line makes the fetch fail: what
// came is no MD5 list.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "frame/cyearhelp.h"
#include "mfc/wnd/cursor.h"
#include "link/net/plainname.h"
#include "link/net/webtask.h"
#include "query/cqdialog.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "textutil/words.h"
#include "win32/files.h"

int cqdialog::outputloaded = 0;

namespace {

constexpr int kspec = 2000;   // a master spec
constexpr int kitems = 40;    // items of a spec and of a download list
constexpr int kline = 20000;  // a line of the MD5 file
constexpr char koutputspec[] = "-otmast{|masters~qoutput.dt}";
constexpr char khelpspec[] = "-guihlpmast{|masters~guihlp.dt} | -guidlgmast{|masters~guidlg.dt}";

// One requested file: the server folder word and the file name.
struct pair {
    std::string word, file;
};

// The request list of a spec ("masters~a.dt|masters~b.dt") and its pairs.
int requestof(const char* spec, std::string& list, std::vector<pair>& pairs) {
    char copy[kspec];
    strncpyz(copy, spec);
    char wbuf[kspec + 1024];
    cwords w(wbuf, static_cast<int>(sizeof wbuf), "pd | word 40 wosp 2000");
    const int n = w.split(copy, kitems);
    try {
        for (int i = 1; i < n && i < kitems; i += 2) {
            char item[kspec];
            strtrimlr(item, w.word(i) ? w.word(i) : "", " \t");
            const std::size_t len = std::strlen(item);
            if (len > 0) item[len - 1] = 0;  // the closing brace
            if (!list.empty()) list += '|';
            list += item;
            const char* tilde = std::strchr(item, '~');
            if (tilde && !std::strchr(tilde + 1, '~'))
                pairs.push_back({std::string(item, static_cast<std::size_t>(tilde - item)), tilde + 1});
        }
    } catch (...) {
        return -1;
    }
    return 0;
}

bool requested(const std::vector<pair>& pairs, const char* word, const char* file) {
    for (const pair& p : pairs)
        if (strieq(p.word.c_str(), word) && strieq(p.file.c_str(), file)) return true;
    return false;
}

// Reads the MD5 file: the items to fetch. A line without a type, a file
// or a checksum ends the reading (files after it are neither compared nor
// fetched). 0, or -1 for a line that is not blank and holds none of the
// three: what came is no MD5 list, and nothing is fetched.
int comparelines(std::FILE* f, const std::vector<pair>& pairs, std::string& fetch) {
    static char line[kline];
    while (std::fgets(line, sizeof line, f)) {
        line[std::strcspn(line, "\r\n\f")] = 0;
        strtrimr(line, line, " \n\t\f");
        cglob::cmd5entry e{};
        cparse p;
        p.set(line);
        char type[cglob::kfolder] = "";
        bool named = false;
        while (p.skip(" \t"), p.more()) {
            if (p.keyfield("-type", type) || p.keyfield("-file", e.file) || p.keyfield("-csum", e.csum)) {
                named = true;
                continue;
            }
            p.step();
        }
        if (!named && line[0]) {
            dlog("fetchmasters: not a line of an MD5 list: %.200s", line);
            fetch.clear();
            return -1;
        }
        // The word without its slashes ("/masters" or "masters").
        int at = 0;
        for (const char* c = type; *c; ++c)
            if (*c != '/' && at < cglob::kfolder - 1) e.word[at++] = *c;
        e.word[at] = 0;
        if (e.word[0] && e.file[0] && (!mx::link::plainname(e.file) || !requested(pairs, e.word, e.file))) {
            dlog("fetchmasters: skipped a line naming a file not asked for: %s", line);
            continue;
        }
        char mapped[cglob::kfolder + 1];
        std::snprintf(mapped, sizeof mapped, "/%s", e.word);
        const int same = glob.checkmd5(e.word[0] ? mapped : "", e.file, e.csum);
        if (same < 0) break;
        if (same == 1) continue;
        if (!fetch.empty()) fetch += '|';
        fetch += std::string(e.word) + "~" + e.file;
    }
    return 0;
}

// Takes each file of the download list out of the last zip into its local
// folder. 0, or -1 at the first file that cannot be taken out or copied.
int copyout(cwebtask& web, const std::string& fetch) {
    char copy[kline];
    strncpyz(copy, fetch.c_str());
    char wbuf[kline + 1024];
    cwords items(wbuf, static_cast<int>(sizeof wbuf), "pd | word 40 wosp 20000");
    const int n = items.split(copy, kitems);
    for (int i = 0; i < n && i < kitems; ++i) {
        char item[kspec];
        strncpyz(item, items.word(i) ? items.word(i) : "");
        char* tilde = std::strchr(item, '~');
        if (!tilde || std::strchr(tilde + 1, '~')) continue;
        *tilde = 0;
        const char* file = tilde + 1;
        char key[kspec + 1], folder[cglob::kfolder] = "";
        std::snprintf(key, sizeof key, "/%s", item);
        if (glob.foldermap.getst(key, folder, static_cast<int>(sizeof folder)) < 0 || !folder[0]) continue;
        char local[2 * cglob::kfolder], extracted[cwebtask::kPath] = "";
        std::snprintf(local, sizeof local, "%s/%s", folder, file);
        CreateDirectoryA(folder, nullptr);
        DeleteFileA(local);
        if (web.filefrmlastzip(extracted, static_cast<int>(sizeof extracted), file) != 0) return -1;
        if (!CopyFileA(extracted, local, FALSE)) return -1;
    }
    return 0;
}

// The date-help window of the run.
CDialog* ownhelp = nullptr;
CDialog*& datehelp() { return qdhost.datehelp ? *qdhost.datehelp : ownhelp; }

// Appends a line to the error text.
template <std::size_t N>
void addline(char (&text)[N], const char* line) {
    const std::size_t at = std::strlen(text);
    std::snprintf(text + at, N - at, "%s", line);
}

}  // namespace

const char* cqdialog::kindmasters() const {
    const char* m = qdhost.kindmasters ? qdhost.kindmasters(kindindex) : nullptr;
    if (m) return m;
    m = defaultmasters();
    return m ? m : "";
}

int cqdialog::fetchmasters(const char* spec) {
    CWaitCursor wait;
    if (!spec) spec = kindmasters();
    if (!*spec) return 0;
    std::string list, fetch;
    std::vector<pair> pairs;
    if (requestof(spec, list, pairs) != 0) return -1;
    char md5file[cglob::kfolder + 16];
    std::snprintf(md5file, sizeof md5file, "%s/md5info", glob.tmpdir);
    cwebtask* web = glob.webtask();
    if (!list.empty() && (!web || web->getmd5infile(md5file, list.c_str(), 1) != 0)) {
        win32::unlink(md5file);
        return -1;
    }
    std::FILE* f = win32::fopen(md5file, "r");
    if (!f) return -1;
    int rc = comparelines(f, pairs, fetch);
    std::fclose(f);
    if (rc == 0 && !fetch.empty() && web) {
        rc = web->getfilesinzip(fetch.c_str(), nullptr);
        if (rc == 0) rc = copyout(*web, fetch);
    }
    win32::unlink(md5file);
    return rc;
}

void cqdialog::getmasterfile(char* buf, int size, const char* item) {
    if (!buf || size <= 0 || !item || !*item) return;
    char copy[kspec];
    strncpyz(copy, item);
    char wbuf[1024];
    cwords w(wbuf, static_cast<int>(sizeof wbuf), "pd ~ word 4 wosp 200");
    const char* folder = glob.mastersdir;
    char file[kspec] = "tempfile.tmp";
    if (w.split(copy, 4) == 2 && w.word(0) && w.word(1)) {
        const char* prefix = w.word(0);
        while (*prefix == '|') ++prefix;
        if (strieq(prefix, "dozivuv")) folder = glob.dozivuvdir;
        if (strieq(prefix, "dozivuv") || strieq(prefix, "masters")) strncpyz(file, w.word(1));
    }
    std::snprintf(buf, static_cast<std::size_t>(size), "%s/%s", folder, file);
}

namespace {

// The values of option name in a spec, in order.
std::vector<std::string> optionvalues(const char* spec, const char* name) {
    std::vector<std::string> out;
    char copy[kspec];
    strncpyz(copy, spec);
    cparse p;
    p.set(copy);
    while (p.skip(" \t|"), p.more()) {
        char value[kspec] = "";
        if (p.keyfield(name, value)) {
            try {
                out.emplace_back(value);
            } catch (...) {}
            continue;
        }
        p.step();
    }
    return out;
}

}  // namespace

int cqdialog::loadmasters() {
    CWaitCursor wait;
    char errors[4000] = "CRITICAL ERRORS:\n";
    const char* what = kinddescription();
    int rc = 0;
    if (!outputloaded) {
        rc = fetchmasters(koutputspec);
        if (rc != 0) {
            char line[600];
            std::snprintf(
                line, sizeof line,
                " - Failed to initialise '%s'! [domain master]\nPlease click on the Query Name again to "
                "attempt a reload.",
                what);
            addline(errors, line);
        } else {
            for (const std::string& v : optionvalues(koutputspec, "-otmast")) {
                char path[cglob::kfolder * 2] = "";
                getmasterfile(path, static_cast<int>(sizeof path), v.c_str());
                if (outputmaster || !path[0]) continue;
                outputmaster = new (std::nothrow) crecol::cmaster(path);
                rc = outputmaster ? outputmaster->load() : -1;
                if (rc == 0) {
                    outputloaded = 1;
                } else {
                    // Made but not loaded: gone, so that the next first load
                    // of any dialog makes and loads it again.
                    delete outputmaster;
                    outputmaster = nullptr;
                }
            }
        }
    }
    const char* spec = kindmasters();
    if (rc == 0 && *spec) {
        rc = fetchmasters(nullptr);
        if (rc != 0) {
            char line[600];
            std::snprintf(
                line, sizeof line,
                " - Failed to download master files relevant to '%s'.\nPlease click on the Query Name "
                "again to attempt a reload!",
                what);
            addline(errors, line);
        } else {
            setmasters(spec);
        }
    }
    if (rc == 0 && hasctl(kgrid) && outputmaster && outputmaster->isloaded()) loadoutputtypes(queryname);
    char ticker[600];
    std::snprintf(ticker, sizeof ticker, "Failed to load '%s'. Contact Administrator for further details!",
                  what);
    glob.tickermsg(ticker, 0, "RED", nullptr);
    if (rc != 0) {
        AfxMessageBox(errors, MB_ICONERROR);
        // The class's own OK handling: a modeless dialog is hidden.
        CDialogEx::OnOK();
        glob.tickermsg(ticker, 1, "RED", nullptr);
    }
    return rc;
}

void cqdialog::loadguihelp() {
    CDialog*& holder = datehelp();
    if (auto* help = dynamic_cast<cyearhelp*>(holder); help && help->GetSafeHwnd()) {
        if (help->IsWindowVisible()) return;
        help->setdlg(helpkey);
        help->refresh();
        help->ShowWindow(SW_SHOW);
        return;
    }
    if (fetchmasters(khelpspec) != 0) return;
    char hlp[cglob::kfolder * 2] = "", dlg[cglob::kfolder * 2] = "";
    const auto hv = optionvalues(khelpspec, "-guihlpmast");
    const auto dv = optionvalues(khelpspec, "-guidlgmast");
    if (!hv.empty()) getmasterfile(hlp, static_cast<int>(sizeof hlp), hv[0].c_str());
    if (!dv.empty()) getmasterfile(dlg, static_cast<int>(sizeof dlg), dv[0].c_str());
    if (!hlp[0] || !dlg[0]) return;
    auto* help = new (std::nothrow) cyearhelp(dlg, hlp, nullptr);
    if (!help) return;
    if (!help->Create(cyearhelp::IDD, nullptr)) {
        delete help;
        return;
    }
    delete holder;
    holder = help;
    help->setdlg(helpkey);
    help->refresh();
    help->ShowWindow(SW_SHOW);
}
