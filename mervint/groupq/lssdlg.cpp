// clssdlg: the "Select Companies in Pre-defined Sets" query dialog and its
// factory entry.
#include "groupq/lssdlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/appobjects.h"
#include "core/cglob.h"
#include "core/rtc.h"
#include "groupq/dlgkit.h"
#include "groupq/recall.h"
#include "mfc/wnd/cursor.h"
#include "query/qdesc.h"
#include "query/showqueryerr.h"
#include "recol/master.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

// Builds a query from company sets, picked from two groups with their own folders and file
// extensions. cssdialog supplies the handling of the sets; this class configures it in the
// constructor and adds the company master, whose index and columns setmasters looks up. The
// company hooks use that master in a fixed order: opencompanies, then parsecompany for a line,
// then closecompanies. getoptions writes both groups into the command and recallcmd selects them
// again from such a text.
trtc<clssdlg> regclssdlg(&rtcqd, "Select Companies in Pre-defined Sets");

BEGIN_MESSAGE_MAP(clssdlg, cssdialog)
    ON_BN_CLICKED(cqdialog::kand, &clssdlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &clssdlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &clssdlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &clssdlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &clssdlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &clssdlg::OnAddData)
END_MESSAGE_MAP()

clssdlg::clssdlg() : cssdialog(kidd) {
    // Both folders are read from glob at this moment, so glob has to be filled before a dialog is
    // constructed.
    setzantdir(glob.zantsetsdir);
    setuserdir(glob.usersetsdir);
    setzantext("psc");
    setuserext("psu");
    setindexname("indprk1");
    setcodecol("industry_gp_code");
    setnamecol("industry_name");
    setflagcol("has_co");
    strncpyz(cmdname, kverb);
    outputkind = 'A';
    cmdform = kcmdblank;
}

clssdlg::~clssdlg() {
    // Destroyed here while the object is still a clssdlg, so messages sent during the destruction
    // find its members alive.
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL clssdlg::OnInitDialog() {
    const BOOL answer = cssdialog::OnInitDialog();
    // Set after the base's own initialisation.
    resizer.setanchor(kselected, "L *3 +0 R *333 -0");
    return answer;
}

void clssdlg::setmasters(const char* opt) {
    groupq::eachmaster(*this, opt, "-commast", [this](const char* path) {
        // The master is created once; a later "-commast" keeps the one already loaded and only
        // looks up the index and columns again. A failed allocation leaves the pointer null, which
        // the hooks below check.
        if (!commaster && path[0]) {
            commaster = new (std::nothrow) crecol::cmaster(path);
            if (commaster) commaster->load();
        }
        if (commaster) {
            cokey = commaster->findndx("cobkgk1");
            cocode = commaster->findcol("cocode");
            coname = commaster->findcol("company_name");
        }
    });
    cssdialog::setmasters(opt);
}

// ---- the company hooks --------------------------------------------------------------------------

int clssdlg::initcolumns() {
    if (!companylist.GetSafeHwnd()) return 0;
    companylist.insertcolumn(0, "Company List", 'l', 200, 0);
    // Zero width hides the codes from the user while they stay readable as the row's second text.
    companylist.insertcolumn(1, "Company Codes", 'l', 0, 0);
    return 0;
}

int clssdlg::showcount() {
    char text[64];
    std::snprintf(text, sizeof text, "No. of Companies: %d",
                  companylist.GetSafeHwnd() ? companylist.GetItemCount() : 0);
    if (hasctl(kcount)) SetDlgItemText(kcount, text);
    return 0;
}

int clssdlg::opencompanies() {
    // Without a master nothing can be looked up, so the caller gets -1. Any index result from 0
    // upwards counts as open.
    if (!commaster) return -1;
    return commaster->openndx(cokey) >= 0 ? 0 : -1;
}

int clssdlg::parsecompany(char* buf, int size, long* code, const char* line) {
    if (!commaster || coname < 0 || !buf || size <= 0 || !line) return -1;
    // atol takes the leading digits and stops at the first other character, so the line may carry
    // more text after the code.
    const long value = std::atol(line);
    // Searches the index that opencompanies opened; a code the master does not know gives -1 and
    // leaves buf untouched.
    if (commaster->findeq(cokey, value) != 0) return -1;
    const char* name = commaster->getstr(coname);
    if (!name || static_cast<int>(std::strlen(name)) >= size) return -1;
    if (code) *code = value;
    // The whole line follows the name, not just the number: name N and line "4711" give "N~4711".
    std::snprintf(buf, static_cast<std::size_t>(size), "%s~%s", name, line);
    return 0;
}

int clssdlg::closecompanies() {
    if (commaster) commaster->closendx(cokey);
    return 0;
}

int clssdlg::oncompanysel() {
    // The selected companies are read and nothing is done with them.
    if (!companylist.GetSafeHwnd()) return 0;
    char name[krow] = "", code[krow] = "";
    for (int row = companylist.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = companylist.GetNextItem(row, LVNI_SELECTED)) {
        companylist.getitemtext(name, row, 0);
        companylist.getitemtext(code, row, 1);
    }
    return 0;
}

// ---- the command --------------------------------------------------------------------------------

int clssdlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    buf[0] = 0;
    std::vector<char> sets(kwork), users(kwork), work(kwork);
    getzantsets(sets.data(), kwork, 0, "|");
    // The text is put together in a work buffer and copied only when complete, so buf holds either
    // the whole options or an empty string.
    int len = std::snprintf(work.data(), kwork, "-zantsets{%s}", sets.data());
    if (len < 0 || len >= kwork) return -1;
    // When the first option alone exceeds the caller's buffer, the user sets are not fetched and
    // the size check below refuses.
    if (len < size) {
        getusersets(users.data(), kwork, 0, "|");
        const int more = std::snprintf(work.data() + len, static_cast<std::size_t>(kwork - len),
                                       " -usersets{%s}", users.data());
        if (more < 0 || len + more >= kwork) return -1;
        len += more;
    }
    // Leaves room for the terminating null. "-zantsets{a|b}" has 14 characters and " -usersets{c}"
    // 13, so 27 in all need a size of at least 28.
    if (len >= size) return -1;
    std::memcpy(buf, work.data(), static_cast<std::size_t>(len) + 1);
    return 0;
}

int clssdlg::validate(const char* code) {
    std::vector<char> sets(kwork);
    getzantsets(sets.data(), kwork, 0, "|");
    // A set from either group is enough, so the user sets are asked for only when the first group
    // is empty. The same buffer serves both.
    if (!sets[0]) getusersets(sets.data(), kwork, 0, "|");
    if (!sets[0]) {
        showqueryerr(6, 0, kword);
        return -1;
    }
    return cssdialog::validate(code);
}

int clssdlg::recallcmd(const char* text, int mode) {
    CWaitCursor wait;
    cssdialog::recallcmd(text, mode);
    // The parser needs writable text, and a null command is treated as an empty one.
    std::string copy = text ? text : "";
    std::vector<char> sets(kwork), users(kwork);
    cparse p;
    p.set(copy.data());
    while (p.skip(" \t"), p.more()) {
        if (p.key("-zantsets")) {
            // Sets are selected only when the field was read whole; otherwise this group's
            // selection is left alone.
            if (groupq::recallfield(p, sets.data(), kwork, "-zantsets") == 0)
                selectzantsets(sets.data(), ".psc", "|");
        } else if (p.key("-usersets")) {
            if (groupq::recallfield(p, users.data(), kwork, "-usersets") == 0)
                selectusersets(users.data(), "|");
        } else {
            // Steps over options that belong to others, so the loop always advances.
            p.step();
        }
    }
    // The wording follows the names found in the command text, not whether those sets could be
    // selected.
    if (qdesc::on) {
        if (sets[0] && users[0])
            qdesc::append(" for the selected zant sets and user sets");
        else if (sets[0])
            qdesc::append(" for the selected zant sets");
        else if (users[0])
            qdesc::append(" for the selected user sets");
    }
    return 0;
}

int clssdlg::exec(void* result, const char* verb, cvu::argcur& args) noexcept {
    // A missing or empty verb counts as done and does not reach the base.
    if (!verb || !*verb) return 0;
    // Answers whether delrows has something to work on: 0 with a selected row, -1 without one or
    // without the list.
    if (streq(verb, "candelrows"))
        return sellist.GetSafeHwnd() && sellist.GetNextItem(-1, LVNI_SELECTED) >= 0 ? 0 : -1;
    if (streq(verb, "delrows")) {
        delrows();
        return 0;
    }
    if (streq(verb, "ongo")) {
        ongo();
        return 0;
    }
    // Verbs not known here go to the base with their arguments still unread.
    return cssdialog::exec(result, verb, args);
}
