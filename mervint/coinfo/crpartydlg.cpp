// crpartydlg: the "Related Party Transactions" query dialog and its
// factory entry.
#include "coinfo/crpartydlg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "qkit/idlgcmd.h"
#include "core/rtc.h"
#include "idialog/advcheck.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "mfc/wnd/menu.h"
#include "query/datecheck.h"
#include "query/exprvocab.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "textutil/words.h"

// Builds and recalls the related-party query: a checked list of party types, a choice between
// individual and summed parties, and the conditions of the tab shown. Master files arrive through
// setmasters, loadmasters then fills the type list, validate refuses what is incomplete, and
// getoptions writes the text that recallcmd can read back. The party-type code of a row lives in a
// hidden second column, which getpartytypes and checkpartytypes both rely on. The object on this
// line registers the dialog with rtcqd under its title.
trtc<crpartydlg> regcrpartydlg(&rtcqd, crpartydlg::ktitle);

BEGIN_MESSAGE_MAP(crpartydlg, cidialogex)
    ON_BN_CLICKED(crpartydlg::kindividual, &crpartydlg::OnIndividual)
    ON_BN_CLICKED(crpartydlg::kallparty, &crpartydlg::OnAllParty)
    ON_NOTIFY(NM_RCLICK, crpartydlg::ktypes, &crpartydlg::OnTypeMenu)
    ON_COMMAND(crpartydlg::kselectall, &crpartydlg::OnSelectAll)
    ON_COMMAND(crpartydlg::kunselectall, &crpartydlg::OnUnselectAll)
END_MESSAGE_MAP()

namespace {

constexpr char kindex[] = "finptmk2";
constexpr char knamecol[] = "related_party_type_mst";
constexpr char kcodecol[] = "related_party_type_code";
constexpr char kcolumn[] = "Select Party Type(s)";
constexpr int kvaluesize = 2000;  // characters of a recalled "-partyname" compared
constexpr int kmaxcodes = 400;    // items of a recalled "-partytype"

struct anchor {
    int id;
    const char* text;
};
constexpr anchor kanchors[] = {
    {crpartydlg::kframe, "L *0 +1 R *1000 -1"},
    {crpartydlg::kindividual, "L *0 +10 R *600 -0"},
    {crpartydlg::kallparty, "L *600 -0 R *1000 -2"},
};

bool ischecked(CWnd* dlg, int id) {
    return dlg->GetDlgItem(id) && dlg->IsDlgButtonChecked(id) == BST_CHECKED;
}

}  // namespace

crpartydlg::crpartydlg(CWnd* parent)
    : cidialogex(kidd, parent, &qpage, &exprpage),
      qpage(cqtidialog::kidd, this),
      exprpage(cqtedialog::kidd, this, exprvocab_vrparty, 0) {
    strncpyz(cmdname, kverb);
    outputkind = 'E';
    idlgcmd::setkind(this, exprpage, "rparty", yrcheck_tqmwdn, yocheck_tqmwdn);
}

crpartydlg::~crpartydlg() {
    // The window goes while the pages, the list and the overrides still exist; a base destructor
    // would run after they are gone.
    if (GetSafeHwnd()) DestroyWindow();
}

void crpartydlg::DoDataExchange(CDataExchange* dx) {
    cidialogex::DoDataExchange(dx);
    // Data exchange can run many times for one window, so the list is bound only while it has no
    // handle.
    if (hasctl(ktypes) && !types.GetSafeHwnd()) DDX_Control(dx, ktypes, types);
}

BOOL crpartydlg::OnInitDialog() {
    cidialogex::OnInitDialog();
    if (types.GetSafeHwnd()) {
        types.SetExtendedStyle(types.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        types.insertcolumn(0, kcolumn, 'l', 160, 0);
        // Column 1 is kept at width 0 and locked: it carries the code that getpartytypes sends.
        types.insertcolumn(1, "", 'l', 0, 0);
        types.lockcolumn(1, 1);
    }
    for (const auto& a : kanchors) resizer.setanchor(a.id, a.text);
    strncpyz(helpkey, "rpartyname");
    setflag(1);
    setrefyear("L");
    setoutyear("AP");
    // The radio is checked before onindividual, which sets the party name only when it finds its
    // radio checked.
    CheckRadioButton(kindividual, kallparty, kindividual);
    onindividual();
    return TRUE;
}

// ---- masters ------------------------------------------------------------------------------------

void crpartydlg::setmasters(const char* opt) {
    // The number handed to the callback is the position of the matched key in the list, so the
    // order of the keys and the cases must stay together. The party-type master is loaded at once,
    // but its rows reach the list only in filltypes.
    idlgcmd::readmasters(this, opt, {"-rparty", "-arparty", "-exprparty", "-typerparty"},
                         [this](int which, const char* path) {
                             switch (which) {
                             case 0: setindfile(path); break;
                             case 1: setaindfile(path); break;
                             case 2: setexpfile(path); break;
                             default:
                                 master.reset(path);
                                 master.load();
                                 break;
                             }
                         });
    cidialogex::setmasters(opt);
}

int crpartydlg::filltypes() {
    if (!types.GetSafeHwnd() || !master.isloaded()) return -1;
    const int ndx = master.findndx(kindex);
    const int namecol = master.findcol(knamecol);
    const int codecol = master.findcol(kcodecol);
    // All checks come before DeleteAllItems, so a failed open leaves the rows of the list as they
    // were.
    if (ndx < 0 || namecol < 0 || codecol < 0 || master.openndx(ndx) != 0) {
        dlog("Index Open OR Field Code Failed");
        return -1;
    }
    types.DeleteAllItems();
    int row = 0;
    for (int r = master.first(ndx); r == 0; r = master.next(ndx)) {
        const char* name = master.getstr(namecol);
        const char* code = master.getstr(codecol);
        char line[600];
        // For a first record with name Holding and code 7 this gives |~|0||Holding~7: the name
        // goes to column 0, the code to the hidden column 1. A null field becomes empty text.
        std::snprintf(line, sizeof line, "|~|%d||%s~%s", row++, name ? name : "", code ? code : "");
        types.addrow(line, 0, 1, -2);
    }
    master.closendx(ndx);
    return 0;
}

int crpartydlg::loadmasters() {
    const int rc = cidialogex::loadmasters();
    if (rc != 0) return rc;
    // A party-type list that cannot be filled does not fail the load; the answer of filltypes is
    // dropped.
    filltypes();
    if (types.GetSafeHwnd()) {
        // Measured after the rows are in, because a vertical scroll bar makes the client area
        // narrower. setcolumns describes the name column only, so the code column is set to width
        // 0 and locked again.
        CRect r;
        types.GetClientRect(&r);
        char cols[300];
        std::snprintf(cols, sizeof cols, "|.|0.%s: ..%d", kcolumn, r.Width());
        types.setcolumns(cols);
        types.SetColumnWidth(1, 0);
        types.lockcolumn(1, 1);
    }
    return rc;
}

// ---- party types --------------------------------------------------------------------------------

bool crpartydlg::getpartytypes(std::string& out) const {
    out.clear();
    if (!types.GetSafeHwnd()) return true;
    for (int i = 0, n = types.GetItemCount(); i < n; ++i) {
        if (!types.GetCheck(i)) continue;
        if (!out.empty()) out += "|";
        out += types.GetItemText(i, 1).GetString();
        // Codes of 1999 characters together pass, 2000 are refused. The text is emptied so that no
        // caller can send part of the selection.
        if (static_cast<int>(out.size()) >= kcodesmax) {
            out.clear();
            return false;
        }
    }
    return true;
}

// Only sets checks, so rows checked before remain checked. Codes are compared whole and with case:
// an item 1 does not check the row of code 12.
void crpartydlg::checkpartytypes(const char* codes) {
    if (!types.GetSafeHwnd() || !codes || !*codes) return;
    std::vector<char*> items(kmaxcodes);
    std::vector<char> space(std::strlen(codes) + kmaxcodes + 2);
    int count = 0;
    splitpd(items.data(), &count, kmaxcodes, space.data(), nullptr, static_cast<int>(space.size()), codes,
            "|");
    for (int r = 0, n = types.GetItemCount(); r < n; ++r) {
        const CString code = types.GetItemText(r, 1);
        for (int i = 0; i < count; ++i)
            if (items[i] && std::strcmp(items[i], code.GetString()) == 0) {
                types.SetCheck(r, TRUE);
                break;
            }
    }
}

void crpartydlg::checkall(int check) {
    if (!types.GetSafeHwnd()) return;
    for (int i = 0, n = types.GetItemCount(); i < n; ++i) types.SetCheck(i, check ? TRUE : FALSE);
}

void crpartydlg::onindividual() {
    if (ischecked(this, kindividual)) strncpyz(partyname, kindividualname);
}

void crpartydlg::onallparty() {
    if (ischecked(this, kallparty)) strncpyz(partyname, kallname);
}

void crpartydlg::OnTypeMenu(NMHDR*, LRESULT* result) {
    *result = 0;
    CPoint pt;
    GetCursorPos(&pt);
    CMenu menu;
    if (!menu.LoadMenu(kmenu)) return;
    // The chosen item comes back to this dialog as WM_COMMAND and runs OnSelectAll or
    // OnUnselectAll.
    if (CMenu* popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
}

// ---- the command --------------------------------------------------------------------------------

int crpartydlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    idlgcmd::appender out(buf, size);
    std::string codes;
    if (!getpartytypes(codes)) return -1;
    if (!out.put("partytype", codes.c_str()) || !out.put("partyname", partyname)) return -1;
    if (!idlgcmd::putpage(this, out, "exprlist")) return -1;
    if (!idlgcmd::putyears(this, out)) return -1;
    // Starts as all zeros, so without a grid the template option is written empty.
    std::vector<char> v(idlgcmd::kcmdsize);
    if (hasgrid()) grid.getselspec(v.data(), idlgcmd::kcmdsize);
    if (!out.put("awstmpl", v.data())) return -1;
    if (!out.put(" -repeatcompinaws{" + std::to_string(getrepeatcomp() == 1 ? 1 : 0) + "}")) return -1;
    if (!idlgcmd::putcommon(this, out, "ace")) return -1;
    return 0;
}

int crpartydlg::validate(const char* code) {
    if (ischecked(this, kall)) {
        std::string codes;
        // A list too long to send is refused here with the same message as an empty one.
        if (!getpartytypes(codes) || codes.empty()) {
            showqueryerr(6, 0, "Party type or Indicator");
            return -1;
        }
    }
    if (getcursel() == 0) {
        cmacgrid& g = qpage.grid;
        const bool live = g.GetSafeHwnd() != nullptr;
        if (live) {
            int badrow = -1;
            if (const int rc = g.checkranges(&badrow, 1); rc != 0) return rc;
        }
        if (idlgcmd::checkcount(live ? g.countticked() : 0) != 0) return -1;
        if (g.checkcells() < 0) {
            showqueryerr(34, 0, "");
            return -1;
        }
        if (!idlgcmd::haslist(this)) {
            showqueryerr(31, 0, "");
            return -1;
        }
    } else if (const int rc = checkadvanced(this); rc != 0) {
        return rc;
    }
    return cqdialog::validate(code);
}

// ---- recall, clearing, histories ----------------------------------------------------------------

int crpartydlg::recallcmd(const char* text, int mode) {
    CWaitCursor wait;
    cqdialog::recallcmd(text, mode);
    idlgcmd::recallopts(this, text, "-exprlist", [this](cparse& p, char* value, int n) {
        if (p.keyfield("-partytype", value, n)) {
            checkpartytypes(value);
        } else if (p.keyfield("-partyname", value, n)) {
            // Any name other than All Party, compared without case, selects individual parties.
            // The radio is set first, since both handlers look at it.
            const bool all = stricmpn(value, kallname, kvaluesize) == 0;
            CheckRadioButton(kindividual, kallparty, all ? kallparty : kindividual);
            all ? onallparty() : onindividual();
        } else {
            // Tells recallopts that the key is not one of this dialog's own.
            return false;
        }
        return true;
    });
    findlayoutrows();
    if (GetSafeHwnd()) RedrawWindow();
    return 0;
}

int crpartydlg::clearall() noexcept {
    setrefyear("L");
    setoutyear("AP");
    checkall(0);
    if (GetSafeHwnd()) CheckRadioButton(kindividual, kallparty, kindividual);
    // Set directly, because onindividual needs a checked radio and there may be no window yet.
    strncpyz(partyname, kindividualname);
    cidialogex::clearall();
    return 0;
}
