// entitydlg: the entity picker, its code-tree manager and its settings
// item.
#include "fingov/entitydlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/appobjects.h"
#include "core/cglob.h"
#include "core/svc/svcpicker.h"
#include "core/svc/svcserver.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "link/net/webtask.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "textutil/wildcard.h"
#include "win32/files.h"

// Lets the user pick a company, an index or a set, depending on the mode, and leaves the pick in
// selname, selcode and seltext. In company mode typing starts a timer, and its expiry runs a
// search that joins aliases to company names in a list. In the other two modes a code-tree manager
// fills a tree from the industry master, and sets view adds the user's own sets below it. OnOK
// closes the dialog if the confirmation for the mode returns 0. The settings reach the sets view
// through the picker object, which reads seltext after OK.
BEGIN_MESSAGE_MAP(centitydlg, CDialogEx)
    ON_EN_CHANGE(centitydlg::ksearch, &centitydlg::OnSearchChange)
    ON_WM_TIMER()
    ON_WM_HELPINFO()
    ON_NOTIFY(NM_DBLCLK, centitydlg::ktree, &centitydlg::OnDblClk)
    ON_NOTIFY(NM_DBLCLK, centitydlg::klist, &centitydlg::OnDblClk)
END_MESSAGE_MAP()

namespace {

// The twos match the two-digit steps in which fillindices cuts a code, so the two have to change
// together.
constexpr char kformat[] = "2|2|2|2|2|2|2|2";
// Longest part of a line kept from the user set listing; loadusersets sizes its key buffer from
// it.
constexpr int kline = 20000;

// The settings' editor of Report_Viewer / DefaultSetToLoad: one picker in
// sets view for the run, its seltext taken on OK.
class setpicker final : public svcpicker {
public:
    int pick(CWnd*, const char*, svcchoice* choice) override {
        // Built at the first pick and used again for later ones, so its fields live on between
        // runs; choice is written on OK alone and may be null.
        if (!dlg_) dlg_ = std::make_unique<centitydlg>(centitydlg::ksets, nullptr);
        if (dlg_->DoModal() != IDOK) return IDCANCEL;
        if (choice) {
            strncpyz(choice->text, dlg_->seltext);
            choice->user = 0;
        }
        return IDOK;
    }

private:
    std::unique_ptr<centitydlg> dlg_;
} picker;

const svcpickerentry entry("entitydlg", &picker);

}  // namespace

int loadsharedmaster(crecol::cmaster*& master, const char* file) {
    // A master that is already set is not loaded again, so later dialogs share the one the first
    // of them loaded.
    if (master) return master->isloaded() ? 0 : -1;
    char spec[200] = "";
    std::snprintf(spec, sizeof spec, "masters~%s", file);
    // The file is asked for through the server before it is opened; for "cobkgrd.dt" the spec is
    // "masters~cobkgrd.dt". If that fails, the pointer stays null and the next call tries again.
    if (svc::server().dfileusingmd5(spec) != 0) return -1;
    char path[cglob::kfolder * 2];
    std::snprintf(path, sizeof path, "%s/%s", glob.mastersdir, file);
    master = new (std::nothrow) crecol::cmaster(path);
    if (master && master->load() != 0) {
        // Dropped, so that the next dialog that needs it loads it again.
        dlog("entitydlg: the master \"%s\" did not load", path);
        delete master;
        master = nullptr;
    }
    return master ? 0 : -1;
}

// ---- cnttlmngr ----------------------------------------------------------------------------------

cnttlmngr::cnttlmngr()
    : ctlmngr(&indprojmaster, "indprk1", "industry_gp_code", kformat, "industry_name", nullptr) {}

cnttlmngr::~cnttlmngr() = default;

int cnttlmngr::fillindices(ctreectrl* tree) {
    if (!tree || bindcolumns() != 0) return -1;
    const int ndx = master_->findndx("indprk1");
    const int ccode = master_->findcol("industry_gp_code"), cname = master_->findcol("industry_name");
    const int width = gettotallength();
    // Holds the latest item of each level, which is where the parent of the next entry is looked
    // up.
    HTREEITEM last[klevels] = {};
    tree->SetRedraw(FALSE);
    for (int rc = master_->first(ndx); rc == 0; rc = master_->next(ndx)) {
        char code[kcodesize] = "";
        strncpyz(code, master_->getstr(ccode) ? master_->getstr(ccode) : "");
        // Short codes are filled up with zeros on the right, so that the segment loop finds digits
        // at each place: with a width of 8, "0201" becomes "02010000".
        for (int n = static_cast<int>(std::strlen(code)); n < width && n < kcodesize - 1; ++n)
            code[n] = '0', code[n + 1] = 0;
        if (std::strncmp(code, "02", 2) != 0 && std::strncmp(code, "03", 2) != 0 &&
            std::strncmp(code, "04", 2) != 0)
            continue;
        // The level is the number of non-zero segments less one; the item
        // data the last non-zero segment's value.
        int level = -1, value = 0;
        // For "02010500" the segments are 2, 1, 5 and 0, which gives level 2 and value 5, so the
        // item goes below the latest one of level 1. The first zero segment ends the count.
        for (int i = 0; i < getlevelcount() && (i + 1) * 2 <= width; ++i) {
            const int seg = (code[2 * i] - '0') * 10 + (code[2 * i + 1] - '0');
            if (seg == 0) break;
            level = i;
            value = seg;
        }
        // Parents have to come before their children, as "02000000" does before "02010000" in code
        // order. An entry whose parent has no item is left out.
        if (level < 0 || level >= klevels || (level > 0 && !last[level - 1])) continue;
        const char* name = cname >= 0 && master_->getstr(cname) ? master_->getstr(cname) : "";
        const HTREEITEM item = tree->insertitem(-1, level ? last[level - 1] : nullptr, value, name, 0, 0);
        if (!item) continue;
        last[level] = item;
        // Deeper levels are forgotten when a new branch starts. Otherwise, after "020105" and
        // "03", a code "030105" without its own "0301" would be hung below "0201".
        for (int d = level + 1; d < klevels; ++d) last[d] = nullptr;
    }
    tree->SetRedraw(TRUE);
    tree->Invalidate();
    unbindcolumns();
    return 0;
}

// ---- the dialog ---------------------------------------------------------------------------------

centitydlg::centitydlg(int m, CWnd* parent) : CDialogEx(IDD, parent), mode(m) {}

centitydlg::~centitydlg() = default;

void centitydlg::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, ktree, tree);
    DDX_Control(dx, klist, list);
}

BOOL centitydlg::OnInitDialog() {
    CWaitCursor wait;
    CDialogEx::OnInitDialog();
    // Neither result is tested: without one of the masters the dialog still opens, and search then
    // finds no index and adds no rows.
    loadsharedmaster(aliasmaster, "alliases.dt");
    loadsharedmaster(commaster, "cobkgrd.dt");
    tree.bindudlr();
    if (mode == kcompanies) {
        tree.ShowWindow(SW_HIDE);
        list.insertcolumn(0, "Company Alias", 'l', 200, 0);
        list.insertcolumn(1, "Company Names", 'l', 200, 0);
        list.insertcolumn(2, "Company Codes", 'l', -1, 0);
        SetWindowText("Company List View");
        showcount();
        return TRUE;
    }
    for (int id : {int(ksearch), int(klabel), int(klist)})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    SetWindowText(mode == kindices ? "Index View" : "Sets View");
    // Made anew each time the dialog opens, which matters because the settings' picker runs the
    // same dialog object again. Company mode has returned before this point and gets no manager.
    mngr_ = std::make_unique<cnttlmngr>();
    if (mode == kindices) {
        mngr_->fillindices(&tree);
    } else {
        mngr_->filltree(&tree, 0);
        loadusersets();
    }
    return TRUE;
}

// ---- the company search -------------------------------------------------------------------------

void centitydlg::OnSearchChange() { SetTimer(ksearchtimer, ksearchms, nullptr); }

void centitydlg::OnTimer(UINT_PTR id) {
    if (id == ksearchtimer) {
        // A window timer repeats until it is killed; stopping it first makes this one search for
        // each pause.
        KillTimer(ksearchtimer);
        search();
    }
    CDialogEx::OnTimer(id);
}

int centitydlg::search() {
    CString raw;
    GetDlgItemText(ksearch, raw);
    char text[2000];
    strncpyz(text, raw.GetString());
    // An emptied search field leaves the rows of the last search in place.
    if (!text[0]) return -1;
    CWaitCursor wait;
    list.SetRedraw(FALSE);
    list.DeleteAllItems();
    const int akey = aliasmaster ? aliasmaster->findndx("allikey") : -1;
    const int ckey = commaster ? commaster->findndx("cobkgk1") : -1;
    // The alias master names its company codes "alliases_cocode" where
    // "alimast_cocode" is missing; the one used is logged once.
    const char* codename = "alimast_cocode";
    int acode = aliasmaster ? aliasmaster->findcol(codename) : -1;
    if (aliasmaster && acode < 0) acode = aliasmaster->findcol(codename = "alliases_cocode");
    static bool told = false;
    if (aliasmaster && !told) {
        dlog("entitydlg: company codes of the alias master from \"%s\"", acode >= 0 ? codename : "(none)");
        told = true;
    }
    const int cname = commaster ? commaster->findcol("company_name") : -1;
    const int ccode = commaster ? commaster->findcol("co_code") : -1;
    const int aname = aliasmaster ? aliasmaster->findcol("alias_name") : -1;
    // A master that is not there has left its index and column numbers at -1, so this one test
    // also covers the null pointers used below.
    if (akey >= 0 && ckey >= 0 && acode >= 0 && cname >= 0 && aname >= 0 && aliasmaster->openndx(akey) >= 0) {
        if (commaster->openndx(ckey) >= 0) {
            const std::string pattern = std::string(text) + "*";
            // The walk starts at the first alias at or after the typed text and stops at the first
            // one the pattern rejects. In alias order the matches stand together, so the rest of
            // the index need not be read.
            for (int rc = aliasmaster->findge(akey, static_cast<const char*>(text)); rc == 0;
                 rc = aliasmaster->next(akey)) {
                const char* alias = aliasmaster->getstr(aname);
                if (!alias || wildmatch(alias, pattern.c_str()) != 0) break;
                const long code = aliasmaster->getsl(acode);
                // findge may land on the next higher code when the company is missing; comparing
                // the code keeps another company's name from being shown beside the alias.
                if (commaster->findge(ckey, code) != 0 || (ccode >= 0 && commaster->getsl(ccode) != code))
                    continue;
                const char* name = commaster->getstr(cname) ? commaster->getstr(cname) : "";
                char row[3 * ktext + 40];
                // Alias "abc" of company 42 named "Abc Co" gives "|~|42||abc~Abc Co~42". The last
                // two cells are the ones confirmlist reads.
                std::snprintf(row, sizeof row, "|~|%ld||%s~%s~%ld", code, alias, name, code);
                list.addrow(row, 1, 0, -2);
            }
            commaster->closendx(ckey);
        }
        aliasmaster->closendx(akey);
    }
    list.SetRedraw(TRUE);
    list.Invalidate();
    showcount();
    return 0;
}

void centitydlg::showcount() {
    if (!list.GetSafeHwnd()) return;
    CRect r;
    list.GetClientRect(&r);
    char spec[ktext];
    // With 3 rows and a width of 400 this gives "|.|0.Company Alias: 3..400".
    std::snprintf(spec, sizeof spec, "|.|0.%s: %d..%d", "Company Alias", list.GetItemCount(), r.Width());
    list.setcolumns(spec);
    // The names and codes take no room on the screen but stay in the rows for confirmlist.
    list.SetColumnWidth(1, 0);
    list.SetColumnWidth(2, 0);
}

// ---- user sets ----------------------------------------------------------------------------------

int centitydlg::loadusersets() {
    char path[cglob::kfolder * 2];
    std::snprintf(path, sizeof path, "%s\\usersets.lst", glob.tmpdir);
    // A listing already in the temporary folder is used as it is, and one is fetched just when
    // none is there. Without any listing the result is 0 and the tree simply has no user sets.
    if (win32::access(path, 0) != 0) {
        cwebtask* web = glob.webtask();
        if (!web || web->downlfileas(path, "usersets", "", "listing", nullptr) != 0) return 0;
    }
    std::FILE* f = win32::fopen(path, "rb");
    if (!f) return 0;
    int added = 0;
    std::string line;
    auto take = [&] {
        // A line with "status=" anywhere in it is passed over as a whole.
        if (line.find("status=") == std::string::npos) {
            // The set is the text before the first "~", or the whole line without one. The trim
            // also removes the carriage return that binary reading leaves: "usersets/growth.set
            // ~12" gives "usersets/growth.set".
            std::string set = line.substr(0, line.find('~'));
            const std::size_t a = set.find_first_not_of(" \t\r\n");
            set = a == std::string::npos ? "" : set.substr(a, set.find_last_not_of(" \t\r\n") - a + 1);
            if (!set.empty()) {
                char key[kline + 40];
                // The number in the key is the count of sets added so far, and it moves on only
                // when the tree took the item.
                std::snprintf(key, sizeof key, "|/|%d|%s", added, set.c_str());
                if (tree.additem(key, 0, 0)) ++added;
            }
        }
        line.clear();
    };
    // c is an int so that EOF stays distinct from a byte of value 255.
    for (int c; (c = std::fgetc(f)) != EOF;) {
        if (c == '\n')
            take();
        else if (line.size() < kline)
            line += static_cast<char>(c);
    }
    // Takes a last line that has no newline after it.
    if (!line.empty()) take();
    std::fclose(f);
    return added;
}

// ---- confirmation -------------------------------------------------------------------------------

int centitydlg::shortname(char* buf, int size, const char* code) {
    buf[0] = 0;
    const int ndx = indprojmaster.findndx("indprk1");
    const int col = indprojmaster.findcol("ind_mqvname");
    // The index is opened as the last condition, so an early return leaves nothing open.
    if (ndx < 0 || col < 0 || !code || !*code || indprojmaster.openndx(ndx) < 0) return -1;
    if (indprojmaster.findeq(ndx, code) == 0 && indprojmaster.getstr(col))
        strncpyz(buf, indprojmaster.getstr(col), size);
    indprojmaster.closendx(ndx);
    return buf[0] ? 0 : -1;
}

int centitydlg::checkavail(const char* shortname, const char* code) {
    if (!indprojmaster.isloaded() || !shortname || !*shortname || !code || !*code) return 0;
    const int ndx = indprojmaster.findndx("indprk3");
    if (ndx < 0 || indprojmaster.openndx(ndx) < 0) return 0;
    int avail = 0;
    if (indprojmaster.findeq(ndx, shortname, code) == 0) {
        const int hasco = indprojmaster.findcol("has_co");
        const int wt = indprojmaster.findcol("mktcap_wt_index_code");
        // In sets view "has_co" decides and must be "y". Index view, and a master without that
        // column, go by "mktcap_wt_index_code": 0 or less means not available, 7 means available,
        // and a missing column counts as available.
        if (mode == ksets && hasco >= 0) {
            const char* v = indprojmaster.getstr(hasco);
            avail = v && strieq(v, "y") ? 1 : 0;
        } else {
            avail = wt >= 0 && indprojmaster.getsl(wt) <= 0 ? 0 : 1;
        }
    }
    indprojmaster.closendx(ndx);
    return avail;
}

void centitydlg::refuse(const char* text) {
    char msg[2 * ktext + 40];
    std::snprintf(msg, sizeof msg,
                  mode == ksets ? "No set for \"%s\" available." : "No index for \"%s\" available.", text);
    AfxMessageBox(msg);
}

int centitydlg::confirmtree() {
    const HTREEITEM item = tree.GetSelectedItem();
    if (!item) {
        AfxMessageBox("Select some node.");
        return -1;
    }
    char text[ktext] = "";
    tree.getitemtext(text, item);
    // Written before the checks, so after a refusal the name already belongs to the refused node.
    // The settings' picker reads seltext only once the dialog has ended with OK.
    strncpyz(selname, text);
    if (text[0]) strncpyz(seltext, text);
    char code[ktext] = "", sname[ktext] = "";
    if (mngr_) mngr_->itemcode(code, ktext, item, &tree, 0, "");
    shortname(sname, ktext, code);
    const int avail = sname[0] ? checkavail(sname, code) : 0;
    char path[2000] = "";
    tree.getpath(path, static_cast<int>(sizeof path), item, "/");
    // User sets are settled before the test on the short name below, which they need not pass.
    if (mode == ksets && std::strstr(path, "usersets/")) {
        // A path without a dot, such as that of a folder, is refused. The 10 spare characters
        // leave room for the "USER~" prefix and the closing zero.
        if (!std::strchr(path, '.') || std::strlen(path) + 10 >= ktext) {
            refuse(text);
            return -1;
        }
        // Node "growth.set" with the path "usersets/growth.set" gives the code "USER|growth.set"
        // and the text "USER~usersets/growth.set".
        strncpyz(selcode, (std::string("USER|") + text).c_str());
        strncpyz(seltext, (std::string("USER~") + path).c_str());
        return 0;
    }
    if (!avail || !sname[0] || std::strlen(sname) + 10 >= ktext) {
        refuse(text);
        return -1;
    }
    if (mode == ksets) {
        // Node "Steel" with the short name "STL" gives the code "ZANT|STL" and the text
        // "ZANT~Steel~STL". In index view the code is the bare short name.
        strncpyz(selcode, (std::string("ZANT|") + sname).c_str());
        if (text[0]) strncpyz(seltext, (std::string("ZANT~") + text + "~" + sname).c_str());
    } else {
        strncpyz(selcode, sname);
    }
    return 0;
}

int centitydlg::confirmlist() {
    const int row = list.getselected();
    if (row < 0) {
        AfxMessageBox("Select some Company.");
        return -1;
    }
    list.getitemtext(selname, row, 1);
    list.getitemtext(selcode, row, 2);
    return 0;
}

void centitydlg::OnOK() {
    CWaitCursor wait;
    // A refused choice has already shown its message, and the dialog stays open for another one.
    if ((mode == kcompanies ? confirmlist() : confirmtree()) != 0) return;
    CDialogEx::OnOK();
}
