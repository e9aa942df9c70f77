// csdialog: the companies of a set (read locally, fetched when missing),
// set descriptions and the search of the set panes.
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>

#include "core/cglob.h"
#include "link/net/plainname.h"
#include "link/net/webtask.h"
#include "query/sets/csdialog.h"
#include "query/sets/setfiles.h"
#include "textutil/ascii.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"

namespace {

// Fills the company pane from a set's file and serves set descriptions and the text search. A show
// finds the picked set through whichever of tree or list is in view, turns it into a file path,
// downloads the file where needed and hands the path to loadcompanies, which passes the lines
// through the leaf's company hooks. Maker sets get their file name from the set master, whose
// index must be open around the record lookups; user sets get theirs from the columns of the user
// list. List rows carry the handle of their tree item as item data, which ties the two views
// together.
HTREEITEM itemof(clistctrl::data_t data) {
    return reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(data));
}

constexpr char knosync[] = "'%s' is not yet in sync with Merovanix server.Please try after sometime.";
constexpr char knoserver[] = "ERROR: Unable to communciate with Merovanix server";
constexpr char knotfound[] = "File '%s' not found.";

// The buffer takes the longest path built here, about 2070 characters, plus the fixed text;
// snprintf cuts anything longer.
void notfound(const char* path) {
    char msg[2 * csdialog::kfolder + 40];
    std::snprintf(msg, sizeof msg, knotfound, path);
    AfxMessageBox(msg);
}

}  // namespace

// ---- the set master's records -------------------------------------------------------------

int csdialog::codewidth() {
    // The result stays within 0 to 199 so that a padded code fits a buffer of kname: a byte width
    // of 14 gives 12, a width of 1 gives 0. Callers take 0 as "no such length".
    if (!manager || codecolno < 0) return 0;
    const int w = manager->master().colsize(codecolno) - 2;
    return w < 0 ? 0 : w < kname - 1 ? w : kname - 1;
}

// Needs a manager, valid column numbers and the index already open, none of which it checks. The
// match is exact, so padding is the caller's work. When nothing matches, code and file keep what
// they held.
int csdialog::findsetrecord(const char* padded, char* code, int csize, char* file, int fsize) {
    crecol::cmaster& m = manager->master();
    if (m.findeq(ndxno, padded) != 0) return 0;
    const char* c = m.getstr(codecolno);
    const char* f = m.getstr(extracolno);
    if (code) strncpyz(code, c ? c : "", csize);
    if (file) strncpyz(file, f ? f : "", fsize);
    return 1;
}

int csdialog::findsetcode(const char* code, char* reccode, int csize, char* file, int fsize) {
    if (!code || !*code || !manager) return 0;
    // Order matters, as the first match wins. With lengths 14 and 12, "01" is looked up with
    // twelve zeros added, then with ten, and last as it stands.
    const int lengths[] = {codewidth(), manager->gettotallength()};
    for (const int n : lengths) {
        if (n <= 0 || n >= kname) continue;
        std::string padded = code;
        padded.resize(static_cast<std::size_t>(n), '0');
        if (findsetrecord(padded.c_str(), reccode, csize, file, fsize)) return 1;
    }
    return findsetrecord(code, reccode, csize, file, fsize);
}

// Works on the text alone and needs no open index. With a length of 12, "S01" becomes
// "s01000000000"; a code already longer is kept whole. The recall compares these keys, so both
// sides of a comparison must come through here.
std::string csdialog::setkey(const char* code) {
    const int n = std::max(codewidth(), manager ? manager->gettotallength() : 0);
    std::string key = code ? code : "";
    if (static_cast<int>(key.size()) < n) key.append(static_cast<std::size_t>(n) - key.size(), '0');
    for (char& c : key) c = static_cast<char>(tu::tolower(static_cast<unsigned char>(c)));
    return key;
}

// ---- showing a set's companies ------------------------------------------------------------

int csdialog::showsetcos(const char* given) {
    // The item is looked up even when a path is given, because its text still goes into the
    // heading.
    HTREEITEM item = nullptr;
    if (viewmode(1) == 2) {
        const int row = makerlist.GetSafeHwnd() ? makerlist.GetNextItem(-1, LVNI_SELECTED) : -1;
        if (row >= 0) item = itemof(makerlist.getitemdata(row));
    } else if (makertree.GetSafeHwnd()) {
        item = makertree.GetSelectedItem();
    }
    char path[2 * kfolder + 40] = "";
    int rc = 0;
    if (given) {
        strncpyz(path, given);
    } else {
        if (!item || !manager) return -1;
        char code[kname] = "";
        // A code that the segment values cannot give back has to come from the stored codes;
        // asking the manager for it would name another set or none.
        if (const std::string own = ownmakercode(item); !own.empty())
            strncpyz(code, own.c_str());
        else
            manager->getcode(code, kname, item, &makertree, 1, nullptr);
        if (!code[0]) return -1;
        char option[kname + 20] = "";
        crecol::cmaster& m = manager->master();
        // Every way out after a successful openndx must pass a closendx, including the early
        // return for names that are not plain.
        if (ndxno >= 0 && extracolno >= 0 && codecolno >= 0 && m.openndx(ndxno) >= 0) {
            char recode[kname] = "", file[kfolder] = "";
            if (findsetcode(code, recode, kname, file, kfolder)) {
                // The set master's names become local file names: plain
                // names only.
                if (!mx::link::plainname(file) || !mx::link::plainname(code)) {
                    dlog("csdialog::showsetcos: set '%s' names no plain file ('%s'), not shown", code, file);
                    m.closendx(ndxno);
                    return -1;
                }
                std::snprintf(option, sizeof option, "-zantset{%s}", recode);
                std::snprintf(path, sizeof path, "%s\\%s.%s", setsdir, file, setsext);
            }
            m.closendx(ndxno);
        }
        // Mode 0 asks only whether the file exists. A set without a master record leaves path
        // empty, so nothing is fetched or loaded and the answer is 0.
        if (path[0] && win32::access(path, 0) != 0) {
            rc = -1;
            cwebtask* web = glob.webtask();
            // The dialog's title picks the request. Company sets go to the temporary folder under
            // their code, where the test above does not look, so they are requested again at each
            // show. Batches are stored at path itself and are found there next time. With another
            // title, or no web task, rc stays -1.
            if (strieq(title, ksetstitle)) {
                std::snprintf(path, sizeof path, "%s\\cs%s.txt", glob.tmpdir, code);
                if (web) rc = web->downlfileas(path, "getcofromcset", "", option, "bz2");
            } else if (strieq(title, kbatchtitle)) {
                char name[kfolder];
                qsets::pathname(name, sizeof name, path);
                const char* base = std::strrchr(path, '\\');
                if (web) rc = web->downlfileas(path, "cbatch", base ? base + 1 : name, "", "bz2");
            }
        }
    }
    // After a failed fetch the pane keeps its former companies and heading. A load that fails
    // afterwards changes only the heading, not rc.
    if (rc == 0 && path[0]) {
        char text[ctreectrl::ktextsize] = "";
        if (item) makertree.getitemtext(text, item);
        char spec[ctreectrl::ktextsize + 80];
        if (loadcompanies(path) == 0)
            std::snprintf(spec, sizeof spec, "|.|0.Companies in %s:..%d|1.Company Code..0", text,
                          companylist.GetColumnWidth(0));
        else
            std::snprintf(spec, sizeof spec, "|.|0.Company List:..%d|1.Company Code..0",
                          companylist.GetColumnWidth(0));
        companylist.setcolumns(spec);
    }
    return rc;
}

// Searches by item data, not by name, so sets of the same name in different folders are kept
// apart.
int csdialog::userrowof(HTREEITEM item) const {
    if (!item || !userlist.GetSafeHwnd()) return -1;
    return userlist.findbydata(static_cast<clistctrl::data_t>(reinterpret_cast<std::intptr_t>(item)));
}

int csdialog::pickeduserrow() const {
    if (!userlist.GetSafeHwnd()) return -1;
    CWnd* tree = GetDlgItem(kusertree);
    // Reads the tree's own style bit, which stays set while the dialog itself is hidden.
    if (tree && (tree->GetStyle() & WS_VISIBLE)) return userrowof(usertree.GetSelectedItem());
    return userlist.GetNextItem(-1, LVNI_SELECTED);
}

int csdialog::fetchuserset(int row, const char* given, char* server, int ssize, char* local, int lsize) {
    char folder[kfolder] = "", name[kfolder] = "";
    userlist.getitemtext(name, row, 0);
    userlist.getitemtext(folder, row, 1);
    // The listing's names become a local file name and a server path.
    if (!mx::link::plainname(name) || (!streq(folder, ".") && !qsets::plainparts(folder))) {
        dlog("csdialog: user set '%s' in '%s' is not a plain name, not fetched", name, folder);
        return -1;
    }
    if (given)
        strncpyz(server, given, ssize);
    else
        std::snprintf(server, static_cast<std::size_t>(ssize), "%s/%s", folder, name);
    // The folder is left out: "a/x" and "b/x" share one local file. Callers must therefore read it
    // right after their own fetch and not rely on a copy from before.
    std::snprintf(local, static_cast<std::size_t>(lsize), "%s\\%s", userdir, name);
    cwebtask* web = glob.webtask();
    // A missing web task counts as -2 and so gets the server message; -1 is kept for a set that is
    // not in sync.
    const int rc = web ? web->downlfileas(local, "usersets", server, "", nullptr) : -2;
    if (rc == -1) {
        char msg[2 * kfolder + 120];
        std::snprintf(msg, sizeof msg, knosync, server);
        AfxMessageBox(msg, MB_OK | MB_ICONEXCLAMATION);
    } else if (rc != 0) {
        AfxMessageBox(knoserver, MB_OK | MB_ICONERROR);
    }
    return rc;
}

// Answers 0 on failure too; fetchuserset has by then shown or logged the reason.
int csdialog::showusercos(const char* given) {
    const int row = pickeduserrow();
    if (row < 0) return 0;
    char server[2 * kfolder + 2], local[2 * kfolder + 2];
    if (fetchuserset(row, given, server, sizeof server, local, sizeof local) != 0) return 0;
    char spec[2 * kfolder + 80];
    if (loadcompanies(local) == 0)
        std::snprintf(spec, sizeof spec, "|.|0.Companies in %s:..%d|1.Company Code..0", server,
                      companylist.GetColumnWidth(0));
    else
        std::snprintf(spec, sizeof spec, "|.|0.Company List:..%d|1.Company Code..0",
                      companylist.GetColumnWidth(0));
    companylist.setcolumns(spec);
    // setcolumns has just put the old width back, so the stretch to the full pane must come after
    // it.
    CRect client;
    companylist.GetClientRect(&client);
    companylist.SetColumnWidth(0, client.Width());
    return 0;
}

// ---- reading set files -------------------------------------------------------------------

int csdialog::loadcompanies(const char* path) {
    if (!companylist.GetSafeHwnd()) return -1;
    CWaitCursor wait;
    companylist.DeleteAllItems();
    resetcompanies();
    int rc = 0;
    if (opencompanies() == 0) {
        std::FILE* f = path ? win32::fopen(path, "r") : nullptr;
        if (!f) {
            rc = -1;
            notfound(path ? path : "");
        } else {
            char line[krow + 2];
            while (std::fgets(line, sizeof line, f)) {
                std::size_t n = std::strlen(line);
                // The rest of an overlong line is read away, or its tail would be parsed as
                // another company.
                if (n > 0 && line[n - 1] != '\n') {
                    int c;
                    while ((c = std::fgetc(f)) != EOF && c != '\n') {}
                }
                while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = 0;
                // A semicolon anywhere drops the line, not just at its start; this also skips the
                // description line.
                if (std::strchr(line, ';')) continue;
                char text[krow] = "";
                long code = 0;
                if (parsecompany(text, krow, &code, line) != 0) continue;
                // The parsed company code becomes the row's item data: code 1234 gives "|~|1234||"
                // and the text. The 40 extra characters hold that prefix.
                char row[krow + 40];
                std::snprintf(row, sizeof row, "|~|%ld||%s", code, text);
                companylist.addrow(row, 0, -1, -2);
            }
            std::fclose(f);
        }
    }
    closecompanies();
    companylist.Invalidate();
    showcount();
    return rc;
}

// A file that cannot be opened leaves buf as it was, while an empty file clears it; the result is
// 0 either way, so callers should set buf beforehand.
int csdialog::readsetdesc(char* buf, int size, const char* path) {
    if (!buf || size <= 0 || !path) return 0;
    std::FILE* f = win32::fopen(path, "r");
    if (!f) return 0;
    char line[kwork] = "";
    if (std::fgets(line, size < kwork ? size : kwork, f)) {
        line[std::strcspn(line, "\r\n")] = 0;
        qsets::linedesc(buf, size, line);
    } else {
        buf[0] = 0;
    }
    std::fclose(f);
    return 0;
}

int csdialog::viewdescription() {
    const int row = pickeduserrow();
    if (row < 0) return 0;
    char server[2 * kfolder + 2], local[2 * kfolder + 2];
    if (fetchuserset(row, nullptr, server, sizeof server, local, sizeof local) != 0) return 0;
    std::FILE* f = win32::fopen(local, "r");
    if (!f) {
        notfound(local);
        return 0;
    }
    // Static keeps 20000 characters off the stack, which works because only the UI thread comes
    // here.
    static char line[kwork];
    line[0] = 0;
    if (!std::fgets(line, sizeof line, f)) line[0] = 0;
    std::fclose(f);
    if (line[0] == ';') {
        static char msg[kwork + 2 * kfolder + 40];
        std::snprintf(msg, sizeof msg, "Description of '%s':\n%s", server, line + 1);
        AfxMessageBox(msg);
    } else {
        AfxMessageBox("No description found!");
    }
    return 0;
}

// ---- search -----------------------------------------------------------------------------

int csdialog::search(const char* text, clistctrl* list, ctreectrl* tree) {
    CWaitCursor wait;
    if (!text || !*text) return 0;
    // 196 characters still pass, 197 are refused.
    if (std::strlen(text) > static_cast<std::size_t>(ksearchmax)) {
        AfxMessageBox("Search string too long. Please reduce the search string.");
        return -1;
    }
    bool found = false;
    if (tree && tree->GetSafeHwnd() && (tree->GetStyle() & WS_VISIBLE)) {
        found = searchtree(tree, text, 0) != nullptr;
    } else if (list && list->GetSafeHwnd()) {
        // Picks read the first highlighted row from the top, so an old highlight above the hit
        // would win. It is cleared even if the search then fails.
        list->clearselection();
        found = searchlist(list, text, 0, 0) >= 0;
    }
    if (found) return 0;
    MessageBeep(MB_ICONINFORMATION);
    AfxMessageBox("Search string not found");
    return -1;
}

// Null answers -1 without a message, while an empty text goes on to search and answers 0.
int csdialog::searchsets(const char* text) { return text ? search(text, &makerlist, &makertree) : -1; }
