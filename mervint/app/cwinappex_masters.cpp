// The start-up master files: each group's checksums are asked of the
// server, the files whose local copy is missing or different come in one
// zip, and every file of the group is loaded into its data master. Also the
// ribbon combo boxes that depend on them and the code levels.
#include <cstring>
#include <string>
#include <vector>

#include "app/cwinappex.h"
#include "client/client_ids.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
#include "link/net/webtask.h"
#include "recol/master.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "textutil/strwarn.h"
#include "win32/clock.h"
#include "win32/files.h"

namespace {

// The checksum reply is read line by line into a buffer two bytes longer than this, which leaves
// room for the line break and the closing zero.
constexpr int kmd5line = 20000;
constexpr int kmaxfiles = 40;
constexpr char kcriticalfailed[] =
    "Failed to load critical master [%s]\nPlease Contact ZANT for further information.\n\nMerovanix will now "
    "exit..";
constexpr char kmd5failed[] = "Failed to load critical md5 information.\nMerovanix will now exit";

// Each entry is a folder word, "~" and a file name. loadcritical() must know every file name
// listed here, since a name it does not know makes the whole group fail.
const char* const kcritical[] = {"masters~tlvldata.dt", "masters~mervint.ini", "masters~vocab.ini",
                                 "masters~currlist.dt", "masters~qhlpdlg.dt",  "masters~qhlpdlg.ini"};

// The report masters and the word that matches a local file to each.
struct repmaster {
    const char* spec;
    const char* word;
    crecol::cmaster* master;
};
// loadreport() takes the first row whose word occurs in the file name, so a new row's word must
// not occur in another row's file name.
const repmaster kreport[] = {
    {"masters~reptree.dt", "reptree", &mreptree},       {"masters~mrshade.dt", "mrshade", &mmrshade},
    {"masters~replist.dt", "replist", &mreplist},       {"masters~zanttmpl.dt", "zanttmpl", &mzanttmpl},
    {"masters~zantmqv.dt", "zantmqv", &mzantmqv},       {"masters~indproj.dt", "indproj", &mindproj},
    {"masters~indbkgrd.dt", "indbkgrd", &mindbkgrd},    {"masters~cobkstk.dt", "cobkstk", &mcobkstk},
    {"masters~coindtype.dt", "coindtype", &mcoindtype},
};

// Empty pieces are dropped, so "a||b|" gives "a" and "b", and an empty text gives no items at all.
std::vector<std::string> splitbar(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t bar = text.find('|', at);
        if (bar == std::string::npos) bar = text.size();
        if (bar > at) out.push_back(text.substr(at, bar - at));
        at = bar + 1;
    }
    return out;
}

// A member name that may become a file of the masters folder.
bool plainname(const std::string& n) {
    // The name is appended to the masters folder: a separator would lead out of that folder, and a
    // dot name would mean a folder and not a file.
    return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos &&
           n.find('\\') == std::string::npos;
}

// Points the master at its file in the masters folder, then loads it. A failure of either step
// comes back as the same -1.
int loadmaster(crecol::cmaster& m, const char* file) {
    char path[2 * cglob::kfolder];
    std::snprintf(path, sizeof path, "%s/%s", glob.mastersdir, file);
    if (m.reset(path) != 0) return -1;
    return m.load() == 0 ? 0 : -1;
}

// Loads one file of a group into its master: 0 or -1.
using loaderfn = int (*)(const char* file);

// Fetches and loads one group (the common steps).
int fetchgroup(const char* const* specs, int count, bool stopatfirst, loaderfn load) {
    // The steps depend on each other: the checksum file decides what goes into the zip request,
    // the zip members must be copied to the masters folder before loading starts, and rc carries
    // the first failure past the later steps. Files that were already up to date are loaded too.
    cwebtask* web = glob.webtask();
    if (!web) return -1;
    std::string list;
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int i = 0; i < count; ++i) list += (i ? "|" : "") + std::string(specs[i]);
    MX_STRING_WARNINGS_ON
    char md5file[cglob::kfolder + 16];
    // The last five digits of the tick count make the name differ between calls: a count of
    // 1200042 gives "00042md5".
    std::snprintf(md5file, sizeof md5file, "%s/%05dmd5", glob.tmpdir,
                  static_cast<int>(win32::tickcount() % 100000));
    int rc = web->getmd5infile(md5file, list.c_str(), 1);
    if (rc != 0) {
        win32::unlink(md5file);
        return rc;
    }
    win32::mkdir(glob.mastersdir);

    std::string fetch, loads;
    if (std::FILE* f = win32::fopen(md5file, "rb")) {
        static char line[kmd5line + 2];
        while (std::fgets(line, sizeof line, f)) {
            strtrimlr(line, line, " \t\r\n");
            if (!line[0]) continue;
            cglob::cmd5entry e{};
            // The server may name the folder word with or without its
            // leading "/"; the global state's folder words carry it.
            int same = glob.checkfile(line, &e);
            // Once the line has given a folder word, the comparison that counts is this second
            // one, made with the word in its "/" form. Without a word the first result stands, and
            // such an entry fails below.
            if (same != -1 && e.word[0]) {
                char word[cglob::kfolder + 1];
                std::snprintf(word, sizeof word, "/%s", e.word);
                same = glob.checkmd5(word, e.file, e.csum);
            }
            // Only 1 means that the local copy matches. With -1, or without a folder word or file
            // name, the entry cannot be requested and the group fails; any other result puts it on
            // the fetch list as "word~file".
            if (same != 1) {
                if (same == -1 || !e.word[0] || !e.file[0]) {
                    rc = -1;
                } else {
                    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
                    MX_STRING_WARNINGS_OFF
                    fetch += (fetch.empty() ? "" : "|") + std::string(e.word) + "~" + e.file;
                    MX_STRING_WARNINGS_ON
                }
            }
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            if (e.file[0]) loads += (loads.empty() ? "" : "|") + std::string(e.file);
            MX_STRING_WARNINGS_ON
            if (rc != 0 && stopatfirst) break;
        }
        std::fclose(f);
    } else {
        rc = -1;
    }

    // One bad entry leaves rc set, so nothing is fetched or loaded for the group. With an empty
    // fetch list the server is not asked for a zip, and the local files are loaded as they are.
    if (rc == 0 && !fetch.empty()) {
        rc = web->getfilesinzip(fetch.c_str(), nullptr) == 0 ? 0 : -1;
        if (rc == 0) {
            const std::vector<std::string> asked = splitbar(fetch);
            std::vector<std::string> members = splitbar(web->getzipfilelist());
            if (members.size() > kmaxfiles) members.resize(kmaxfiles);
            for (const std::string& m : members) {
                // Only a plain name that was asked for becomes a master file.
                bool wanted = false;
                // The comparison uses the part after "~" and ignores case: the request
                // "masters~vocab.ini" admits the member "vocab.ini".
                for (const std::string& a : asked) {
                    const std::size_t tilde = a.find('~');
                    wanted =
                        wanted || (tilde != std::string::npos && strieq(a.c_str() + tilde + 1, m.c_str()));
                }
                if (!plainname(m) || !wanted) {
                    ::dlog("fetchgroup(): zip member [%s] not asked for, skipped", m.c_str());
                    continue;
                }
                char taken[cwebtask::kPath];
                if (web->filefrmlastzip(taken, sizeof taken, m.c_str()) != 0) continue;
                char dest[2 * cglob::kfolder];
                std::snprintf(dest, sizeof dest, "%s/%s", glob.mastersdir, m.c_str());
                // FALSE lets the copy replace an older file of the same name, which is the usual
                // case for a master whose checksum differed.
                CopyFileA(taken, dest, FALSE);
                win32::unlink(taken);
            }
        }
    }

    // This list holds the names from the checksum reply, not the zip members, so matching files
    // are loaded along with fetched ones. Loading ends at the first loader that reports a failure.
    std::vector<std::string> names = splitbar(loads);
    if (names.size() > kmaxfiles) names.resize(kmaxfiles);
    for (const std::string& n : names) {
        if (rc != 0) break;
        rc = load(n.c_str());
    }
    if (win32::access(md5file, 0) == 0) win32::unlink(md5file);
    return rc;
}

// Returning 0 lets fetchgroup() go on to the next file; -1 ends the group. The ini files count as
// done once they are in the masters folder, since no data master belongs to them.
int loadcritical(const char* file) {
    crecol::cmaster* m = nullptr;
    bool mayfail = false;
    if (strieq(file, "tlvldata.dt")) {
        m = &mtlvldata;
    } else if (strieq(file, "currlist.dt")) {
        m = &mcurrlist;
    } else if (strieq(file, "qhlpdlg.dt")) {
        m = &mqhlpdlg;
        mayfail = true;
    } else if (strieq(file, "mervint.ini") || strieq(file, "vocab.ini") || strieq(file, "qhlpdlg.ini")) {
        return 0;  // read as files by others
    } else {
        return -1;
    }
    if (loadmaster(*m, file) == 0) {
        // The shared pointer is set only after a successful load, so a failed load leaves it as it
        // was.
        if (m == &mtlvldata) tlvlmaster = &mtlvldata;
        return 0;
    }
    // The help table is optional: start-up goes on without it and no box is shown.
    if (mayfail) return 0;
    char text[sizeof kcriticalfailed + cglob::kfolder];
    std::snprintf(text, sizeof text, kcriticalfailed, file);
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
    return -1;
}

// The word may stand anywhere in the name, but its case must match. A file that no row matches
// ends the group with -1.
int loadreport(const char* file) {
    for (const repmaster& r : kreport)
        if (std::strstr(file, r.word)) return loadmaster(*r.master, file);
    return -1;
}

// A missing bar, tab or control, or a control of another class, gives nullptr, so callers need
// only one test.
CMFCRibbonComboBox* tabcombo(cmfcribbonbar* bar, int tab, UINT id) {
    CMFCRibbonCategory* c = bar ? bar->GetCategory(tab) : nullptr;
    return c ? DYNAMIC_DOWNCAST(CMFCRibbonComboBox, c->FindByID(id)) : nullptr;
}

// The widths of one code kind: trimmed items of the column text.
void codelevels(crecol::cmaster& m, int ndx, int col, const char* code, int (&widths)[20], int& sum) {
    // The results are cleared before the lookup, so a code without a row ends with zero widths and
    // not those of an earlier load.
    for (int& w : widths) w = 0;
    sum = 0;
    if (m.findeq(ndx, code) != 0) return;
    const char* v = m.getstr(col);
    char text[201];
    strncpyz(text, v ? v : "");
    strtrimlr(text, text, " \t");
    int n = 0;
    // The text "2, 3,4" gives the widths 2, 3 and 4 and the sum 9. An empty item counts as 0 but
    // still takes a place, and items after the twentieth are ignored.
    for (char* p = text; *p && n < 20;) {
        char* comma = std::strchr(p, ',');
        if (comma) *comma = 0;
        char item[201];
        strtrimlr(item, p, " \t");
        widths[n] = std::atoi(item);
        sum += widths[n++];
        if (!comma) break;
        p = comma + 1;
    }
}

}  // namespace

// Needs the level master that loadcriticalmasters() loads. If it, its index or its column is
// missing, the widths in the global state stay untouched. Both lookups share one opening of the
// index, which codelevels() expects to be open already.
void loadcodelevels() {
    crecol::cmaster& m = mtlvldata;
    if (!m.isloaded()) return;
    const int ndx = m.findndx("tlvldtk1");
    const int col = m.findcol("trcode_lvl_format");
    if (ndx < 0 || col < 0 || m.openndx(ndx) != 0) return;
    codelevels(m, ndx, col, "report_code", glob.replvlw, glob.replvlsum);
    codelevels(m, ndx, col, "template_code", glob.tmplvlw, glob.tmplvlsum);
    m.closendx(ndx);
}

int cwinappex::loadcriticalmasters() {
    if (CMFCRibbonComboBox* combo = tabcombo(getribbon(), glob.catquery, ID_FLTYPECMB)) {
        for (const char* t : {"User Set", "User Batch", "User Template", "User Chart"}) combo->AddItem(t);
        combo->SelectItem("User Set");
    }
    const int rc = fetchgroup(kcritical, static_cast<int>(std::size(kcritical)), false, &loadcritical);
    if (rc != 0) {
        AfxMessageBox(kmd5failed, MB_OK | MB_ICONSTOP);
        return rc;
    }
    return fillcurrencies();
}

// Runs only after the critical group has loaded. A tab without the combo box is passed over and
// does not count as a failure.
int cwinappex::fillcurrencies() {
    if (glob.loadcurrencies() != 0) return -1;
    cmfcribbonbar* bar = getribbon();
    for (int tab : {glob.catquery, glob.catreport}) {
        CMFCRibbonComboBox* combo = tabcombo(bar, tab, ID_CURRENCY);
        if (!combo) continue;
        // The item data is the position in glob.currencies, so that array must keep its order
        // while the combo boxes are in use. The first empty name ends the list.
        for (int i = 0; i < cglob::kcurrencies && glob.currencies[i].name[0]; ++i)
            combo->AddItem(glob.currencies[i].name, static_cast<DWORD_PTR>(i));
    }
    return 0;
}

int cwinappex::initreports() {
    cmfcribbonbar* bar = getribbon();
    CMFCRibbonComboBox* obs = tabcombo(bar, glob.catreport, ID_REPOBS);
    if (obs && tabcombo(bar, glob.catquery, ID_REPOBS)) {
        obs->AddItem("Default");
        char n[8];
        for (int i = 1; i <= 20; ++i) {
            std::snprintf(n, sizeof n, "%d", i);
            obs->AddItem(n);
        }
        for (const char* t : {"30", "40", "50", "60"}) obs->AddItem(t);
    }
    // The order matters: showrepviewer() may fall back to the maker's default layout, whose name
    // loaddefaultlayout() reads from a master loaded here. If the group fails, no report window is
    // opened.
    const int rc = loadrepmasters();
    if (rc == 0) {
        loadcodelevels();
        showrepviewer();
    }
    return rc;
}

int cwinappex::loadrepmasters() {
    const char* specs[std::size(kreport)];
    for (std::size_t i = 0; i < std::size(kreport); ++i) specs[i] = kreport[i].spec;
    // Passing true stops reading the checksum file at the first bad entry. The download below is
    // tried even when this group failed, and the group's result is what gets returned.
    const int rc = fetchgroup(specs, static_cast<int>(std::size(kreport)), true, &loadreport);
    // The user's list of user reports; its result does not count.
    if (cwebtask* web = glob.webtask()) {
        char target[2 * cglob::kfolder];
        std::snprintf(target, sizeof target, "%s/%s", glob.userrepsdir, glob.favreps);
        char srvname[2 * cglob::kfolder];
        std::snprintf(srvname, sizeof srvname, "userreps/%s", glob.favreps);
        web->downlfileas(target, "userreps", srvname, nullptr, nullptr);
    }
    return rc;
}
