// cmnadlg: the "Mergers & Acquisitions" query dialog: its life, masters,
// deal table, command, recall and clearing (the marks, searches and menus
// are in mnadlg_pick.cpp).
#include "groupq/mnadlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/rtc.h"
#include "groupq/dlgkit.h"
#include "groupq/itlmngr.h"
#include "groupq/recall.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "qkit/dateopts.h"
#include "query/datecheck.h"
#include "query/showqueryerr.h"
#include "streams/fdio.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

// Runs the mergers and acquisitions query from loading its data to writing and recalling its
// command. setmasters takes in the industry manager, the deal master, the deal table and the
// expression grid's fields; loadmasters then fills the industry tree and the manager list, so it
// has to come after. getoptions gathers the codes, managers, role, deal type, cash range,
// expressions and dates into one command, and recallcmd puts such a text back into the controls.
// The deal table is static, so its expression lists are shared by every dialog of this class.
trtc<cmnadlg> regcmnadlg(&rtcqd, "Mergers & Acquisitions");

BEGIN_MESSAGE_MAP(cmnadlg, cqdialog)
    ON_BN_CLICKED(cmnadlg::kassets, &cmnadlg::OnAssets)
    ON_BN_CLICKED(cmnadlg::kshares, &cmnadlg::OnShares)
    ON_BN_CLICKED(cmnadlg::kmerger, &cmnadlg::OnMerger)
    ON_BN_CLICKED(cqdialog::kaddcol, &cmnadlg::OnAddData)
    ON_BN_CLICKED(cqdialog::kand, &cmnadlg::OnAnd)
    ON_BN_CLICKED(cqdialog::knew, &cmnadlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::knot, &cmnadlg::OnNot)
    ON_BN_CLICKED(cqdialog::kor, &cmnadlg::OnOr)
    ON_BN_CLICKED(cqdialog::kreplace, &cmnadlg::OnReplace)
    ON_BN_CLICKED(cmnadlg::kindsearch, &cmnadlg::OnSearchIndustry)
    ON_BN_CLICKED(cmnadlg::kmgrsearch, &cmnadlg::OnSearchManager)
END_MESSAGE_MAP()

namespace {

// These two texts stand in the date fields both after OnInitDialog and after clearall; keep one
// source for both.
constexpr char krefdefault[] = "D365";
constexpr char koutdefault[] = "AP";

constexpr struct {
    int id;
    const char* anchor;
} kanchors[] = {
    {cmnadlg::kroleframe, "L *0 +2 R *500 -2"},   {cmnadlg::kdealframe, "L *500 -0 R *1000 -2"},
    {cmnadlg::kcashframe, "L *0 +1 R *500 -1"},   {cmnadlg::kcashlabel, "L *0 +2 R *100 -0"},
    {cmnadlg::kfromlabel, "L *100 +1 R *130 -0"}, {cmnadlg::kfrom, "L *130 +1 R *300 -0"},
    {cmnadlg::ktolabel, "L *300 +1 R *330 -0"},   {cmnadlg::kto, "L *330 +1 R *500 -3"},
};

// A row whose list is still empty takes the list of the deal named
// beside it: the "Either" rows follow the "Acquirer" rows.
constexpr struct {
    const char* deal;
    const char* row;
} kfallbacks[] = {{"AA", "ATA"}, {"ATY", "ATT"}, {"AM", "ATM"}};

}  // namespace

// One entry for each pair of role and deal button. The code is what a "-deal" value is compared
// with, and the last member is the expression list, empty until readdeals fills it.
cmnadlg::deal cmnadlg::deals[kdeals] = {
    {kacquirer, kassets, "AA", ""}, {kacquirer, kshares, "ATY", ""}, {kacquirer, kmerger, "AM", ""},
    {ktarget, kassets, "TA", ""},   {ktarget, kshares, "TTY", ""},   {ktarget, kmerger, "TM", ""},
    {keither, kassets, "ATA", ""},  {keither, kshares, "ATT", ""},   {keither, kmerger, "ATM", ""},
};

// Emptying the lists also makes the "Either" rows open to the fallback in readdeals again, since
// that applies only to empty ones.
void cmnadlg::resetdeals() noexcept {
    for (deal& d : deals) d.exprs[0] = 0;
}

int cmnadlg::readdeals(const char* path) {
    // Answers -1 for a null or empty path or a file that does not open, and the table then stays
    // as it was.
    std::FILE* f = nullptr;
    if (!path || !*path || !fdopenok(&f, path, "r")) return -1;
    char line[200];
    while (freadline(f, line, sizeof line)) {
        strtrimlr(line, line, " \r\n");
        char code[20] = "";
        // As large as the line itself, so a value taken from within the line has room.
        std::vector<char> exprs(sizeof line);
        int hascode = 0, hasexprs = 0;
        cparse p;
        p.set(line);
        while (p.skip(" \t"), p.more()) {
            if (p.key("-deal")) {
                hascode = groupq::recallfield(p, code, "-deal") == 0;
            } else if (p.key("-exprlist")) {
                hasexprs =
                    groupq::recallfield(p, exprs.data(), static_cast<int>(exprs.size()), "-exprlist") == 0;
            } else {
                p.step();
            }
        }
        // A line must give both options to count; one with only a code or only a list changes
        // nothing.
        if (!hascode || !hasexprs) continue;
        for (deal& d : deals) {
            // A line with the row's own code replaces its list in any case, while a fallback fills
            // only an empty one. So "-deal{AA}" sets AA and, if it is empty, ATA; a later
            // "-deal{ATA}" overwrites that copy, and an earlier one keeps its own list.
            bool take = strieq(d.code, code);
            for (const auto& fb : kfallbacks)
                if (!d.exprs[0] && strieq(code, fb.deal) && strieq(d.code, fb.row)) take = true;
            if (take) strncpyz(d.exprs, exprs.data());
        }
    }
    fdclose(&f);
    return 0;
}

// ---- life ---------------------------------------------------------------------------------------

cmnadlg::cmnadlg() : cqdialog(kidd) {
    strncpyz(cmdname, kverb);
    outputkind = 'E';
    setrefdatecheck(refdatecheck_tln);
    setoutdatecheck(outdatecheck_tln);
}

cmnadlg::~cmnadlg() {
    // Both windows are destroyed here, the grid first, while the members they use are still alive.
    if (exprgrid.GetSafeHwnd()) exprgrid.DestroyWindow();
    if (GetSafeHwnd()) DestroyWindow();
}

cmnadlg::ctcb::~ctcb() = default;
cmnadlg::clcb::~clcb() = default;

void cmnadlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    // The exchange can run again through UpdateData, so a control that already has its window is
    // not bound a second time.
    if (hasctl(ktree) && !tree.GetSafeHwnd()) DDX_Control(dx, ktree, tree);
    if (hasctl(kmanagers) && !managers.GetSafeHwnd()) DDX_Control(dx, kmanagers, managers);
    if (hasctl(kselind) && !selind.GetSafeHwnd()) DDX_Control(dx, kselind, selind);
    if (hasctl(kselmgr) && !selmgr.GetSafeHwnd()) DDX_Control(dx, kselmgr, selmgr);
    exchangedates(dx, &refdate, &outdate);
}

BOOL cmnadlg::OnInitDialog() {
    cqdialog::OnInitDialog();
    if (tree.GetSafeHwnd()) tree.bindudlr();
    if (refdate.GetSafeHwnd()) refdate.settext(krefdefault, 0);
    if (outdate.GetSafeHwnd()) outdate.settext(koutdefault, 0);
    // Created only once. The order of the icons fixes the image numbers: 0 is off, 1 is on and 2
    // is grey, and recallcmd relies on 1 to tick a manager.
    if (!images.GetSafeHandle() && images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1))
        for (UINT icon : {kiconoff, kiconon, kicongrey}) images.Add(AfxLoadIconRes(icon));
    if (tree.GetSafeHwnd()) tree.SetImageList(&images, TVSIL_NORMAL);
    if (managers.GetSafeHwnd()) {
        managers.setqualifier(&listcb, this);
        managers.SetImageList(&images, LVSIL_SMALL);
    }
    if (hasctl(kshares)) CheckDlgButton(kshares, BST_CHECKED);
    for (int id : {kindedit, kmgredit, kfrom, kto})
        if (hasctl(id)) SetDlgItemText(id, "");
    if (selind.GetSafeHwnd()) selind.insertcolumn(0, "Selected Industries: (0)", 'l', 400, 0);
    if (managers.GetSafeHwnd()) managers.insertcolumn(0, "Select Lead Managers:", 'l', 400, 0);
    if (selmgr.GetSafeHwnd()) selmgr.insertcolumn(0, "Selected Lead Managers: (0/200)", 'l', 400, 0);
    for (const auto& a : kanchors) resizer.setanchor(a.id, a.anchor);
    strncpyz(helpkey, "mnaname");
    return TRUE;
}

// ---- masters ------------------------------------------------------------------------------------

void cmnadlg::setmasters(const char* opt) {
    groupq::eachmaster(*this, opt, "-indproj", [this](const char* path) {
        // A later "-indproj" replaces the manager; the earlier one is freed.
        if (path[0]) mngr_ = std::make_unique<citlmngr>(path, this);
    });
    groupq::eachmaster(*this, opt, "-mnamast", [this](const char* path) {
        if (!path[0]) return;
        // Reset before loading, so that a failed load leaves no numbers from an earlier master;
        // fillmanagers stops when either is -1.
        dealsindex = managercol = -1;
        if (dealsmaster.reset(path) == 0 && dealsmaster.load() == 0) {
            dealsindex = dealsmaster.findndx("mgtkasl1");
            managercol = dealsmaster.findcol("mgtkas_lead_manager");
        }
    });
    groupq::eachmaster(*this, opt, "-mnadir", [](const char* path) { readdeals(path); });
    groupq::eachmaster(*this, opt, "-mnafld", [this](const char* path) {
        exprgrid.setfldfile(path);
        exprgrid.attach(kexprgrid);
        exprgrid.loadfld(path, nullptr, "|");
    });
    // The base is called last, with the same options, after this dialog has picked out its own
    // four.
    cqdialog::setmasters(opt);
}

int cmnadlg::loadmasters() {
    const int rc = cqdialog::loadmasters();
    // Without an industry manager neither list is filled, the lead managers included. The base's
    // result is passed on, and the results of the two fills do not change it.
    if (rc != 0 || !mngr_) return rc;
    fillindustries();
    fillmanagers();
    if (tree.GetSafeHwnd()) {
        tree.ModifyStyle(0, TVS_DISABLEDRAGDROP);
        tree.Invalidate();
    }
    return rc;
}

int cmnadlg::fillindustries() {
    auto* m = static_cast<citlmngr*>(mngr_.get());
    if (!m || !tree.GetSafeHwnd()) return -1;
    tree.DeleteAllItems();
    // The chosen industries go together with the tree's items, so no choice is left from the
    // earlier fill.
    if (selind.GetSafeHwnd()) selind.DeleteAllItems();
    return m->fillbyprefix(&tree, "01");
}

int cmnadlg::fillmanagers() {
    if (!managers.GetSafeHwnd() || dealsindex < 0 || managercol < 0) return -1;
    managers.DeleteAllItems();
    // From here on the index is open, and the closendx after the loop must be reached; add no
    // return in between.
    if (dealsmaster.openndx(dealsindex) < 0) return -1;
    int n = 0;
    for (int rc = dealsmaster.first(dealsindex); rc == 0; rc = dealsmaster.next(dealsindex), ++n) {
        const char* name = dealsmaster.getstr(managercol);
        // The running number, from 0 in index order, goes into the row twice ahead of the name. A
        // record without a name still gives a row, with empty text.
        std::string row = "|~|" + std::to_string(n) + "|" + std::to_string(n) + "|" + (name ? name : "");
        managers.addrow(row.c_str(), 0, 0, 0);
    }
    dealsmaster.closendx(dealsindex);
    // Measured after the rows are in, because the client area leaves out a vertical scroll bar
    // that they may have brought.
    CRect r;
    managers.GetClientRect(&r);
    managers.SetColumnWidth(0, r.Width());
    return 0;
}

// ---- the command --------------------------------------------------------------------------------

void cmnadlg::dealexprlist(char* buf, int size) {
    if (!buf || size <= 0) return;
    buf[0] = 0;
    const deal* chosen = nullptr;
    // Finds the entry whose role and deal buttons are both ticked; the first match wins. With no
    // match the list stays empty, and the grid is cleared and read back all the same.
    for (const deal& d : deals)
        if (hasctl(d.role) && hasctl(d.button) && IsDlgButtonChecked(d.role) == BST_CHECKED &&
            IsDlgButtonChecked(d.button) == BST_CHECKED) {
            chosen = &d;
            break;
        }
    char list[200] = "";
    if (chosen) strncpyz(list, chosen->exprs);
    std::string text;
    for (const std::string& e : groupq::splitlist(list, '@', 20)) {
        if (!text.empty()) text += '@';
        // Each expression gets three empty fields after it, so a list "X@Y" reaches the grid as
        // "X|||@Y|||".
        text += e + "|||";
    }
    // The grid's choices go first, so that no earlier deal's expressions
    // stay ticked.
    exprgrid.clearsel(1);
    exprgrid.settext(text.c_str(), "@", "|", 1);
    char back[2000] = "";
    exprgrid.gettext(back, sizeof back, "@", "|", 1);
    strncpyz(buf, back, size);
}

int cmnadlg::getoptions(char* buf, int size) {
    // The command grows in a string and is copied to buf only at the end, so each refusal after
    // this line leaves buf empty.
    if (!buf || size < 1) return -1;
    buf[0] = 0;
    std::vector<char> codes(kwork);
    int entries = 0;
    // A nonzero result goes back unchanged, so that optionsfailed can tell -2 from the -1 used for
    // text that does not fit.
    if (const int rc = getcodes(codes.data(), kwork, &entries); rc != 0) return rc;
    std::string out;
    const int lcodes = static_cast<int>(std::strlen(codes.data()));
    // The 20 covers the option's name, braces and end mark. With a size of 100, 79 characters of
    // codes pass and 80 are refused.
    if (lcodes + 20 >= size) return -1;
    out += " -indcode{";
    out += codes.data();
    out += '}';
    std::string names;
    char name[2000];
    for (int r = 0; selmgr.GetSafeHwnd() && r < selmgr.GetItemCount(); ++r) {
        // The bar matches the split in recallcmd, which ticks managers by these names.
        if (r) names += '|';
        names += selmgr.getitemtext(name, r, 0);
    }
    if (static_cast<int>(names.size() + out.size()) + 20 >= size) return -1;
    out += " -mngr{" + names + "}";
    // Acquire is the answer when neither of the other roles is ticked, just as AS is for the deal
    // type below.
    const char* cotype = IsDlgButtonChecked(ktarget) == BST_CHECKED   ? "Target"
                         : IsDlgButtonChecked(keither) == BST_CHECKED ? "Either"
                                                                      : "Acquire";
    const char* dealtype = IsDlgButtonChecked(kassets) == BST_CHECKED   ? "A"
                           : IsDlgButtonChecked(kmerger) == BST_CHECKED ? "M"
                                                                        : "AS";
    out += std::string(" -cotype{") + cotype + "} -dealtype{" + dealtype + "}";
    char from[200] = "", to[200] = "", grid2[2000] = "";
    GetDlgItemText(kfrom, from, sizeof from);
    GetDlgItemText(kto, to, sizeof to);
    dealexprlist(grid2, sizeof grid2);
    // The cash range is always the first expression. With 10, 50 and one grid entry "X|||" this
    // gives "-exprlist{Cash Consideration|10|50|C@X|||}"; the "@" is left out when the grid gives
    // nothing.
    out += std::string(" -exprlist{Cash Consideration|") + from + "|" + to + "|C" + (grid2[0] ? "@" : "") +
           grid2 + "}";
    const dateopts::dates dates = dateopts::read(refdate, outdate);
    if (static_cast<int>(std::strlen(dates.ref) + out.size()) + 20 >= size) return -1;
    out += dateopts::refoption(dates);
    if (static_cast<int>(std::strlen(dates.out) + out.size()) + 20 >= size) return -1;
    out += dateopts::outoption(dates);
    char spec[ktextsize] = "", common[ktextsize] = "";
    grid.getselspec(spec, sizeof spec);
    out += std::string(" -awstmpl{") + spec + "} -repeatcompinaws{" + std::to_string(getrepeatcomp()) + "}";
    if (addcommonopts(common, sizeof common, "ac") != 0) return -1;
    out += common;
    // Catches what the earlier estimates did not count, such as the grid text and common options.
    // A length equal to size is refused too, because the end mark needs a byte.
    if (static_cast<int>(out.size()) >= size) return -1;
    std::memcpy(buf, out.c_str(), out.size() + 1);
    return 0;
}

// Pairs the result -2 with query message 14 and this dialog's word.
int cmnadlg::optionsfailed(int rc) { return refuse(rc, {{-2, 14, kword}}); }

int cmnadlg::validate(const char* code) {
    if (selmgr.GetSafeHwnd() && selmgr.GetItemCount() > kmostmanagers) {
        AfxMessageBox(kmanymanagers);
        return -1;
    }
    char from[200] = "", to[200] = "";
    GetDlgItemText(kfrom, from, sizeof from);
    GetDlgItemText(kto, to, sizeof to);
    // The order is tested only when both ends are given, so an open range passes, as do equal
    // ends. atol compares them as numbers: 100 to 50 is refused, while 50 to 100 passes although
    // "50" sorts after "100" as text.
    if (from[0] && to[0] && std::atol(from) > std::atol(to)) {
        AfxMessageBox(kcashorder);
        return -1;
    }
    return cqdialog::validate(code);
}

// ---- recall and clearing ------------------------------------------------------------------------

int cmnadlg::recallcmd(const char* text, int mode) {
    CWaitCursor wait;
    // The base goes first, so that what is read below is set on top of its result.
    cqdialog::recallcmd(text, mode);
    std::string copy = text ? text : "";
    cparse p;
    p.set(copy.data());
    while (p.skip(" \t"), p.more()) {
        char value[2000] = "";
        if (p.key("-indcode")) {
            if (groupq::recallfield(p, value, "-indcode") == 0) selectcodes(value);
        } else if (p.key("-dealtype")) {
            // An unreadable value leaves the buttons alone, and so does one other than A, AS or M.
            if (groupq::recallfield(p, value, "-dealtype") != 0) continue;
            if (strieq(value, "A")) {
                ondealassets();
                CheckDlgButton(kassets, BST_CHECKED);
            } else if (strieq(value, "AS")) {
                CheckDlgButton(kmerger, BST_UNCHECKED);
                CheckDlgButton(kassets, BST_UNCHECKED);
                enablemanagers(1, 0);  // the rows keep their ticks
                CheckDlgButton(kshares, BST_CHECKED);
            } else if (strieq(value, "M")) {
                ondealmerger();
                CheckDlgButton(kmerger, BST_CHECKED);
            }
        } else if (p.key("-mngr")) {
            std::vector<char> list(kwork);
            if (groupq::recallfield(p, list.data(), kwork, "-mngr") != 0 || !list[0]) continue;
            for (const std::string& n : groupq::splitlist(list.data(), '|', kmostmanagers)) {
                char cell[2000];
                // The loop has no break, so each row with exactly this name is ticked. A name that
                // is not in the list is passed over.
                for (int r = 0; r < managers.GetItemCount(); ++r)
                    if (streq(managers.getitemtext(cell, r, 0), n.c_str())) managers.setimage(r, 1);
            }
            updatecaption();
        } else if (p.key("-cotype")) {
            if (groupq::recallfield(p, value, "-cotype") != 0) continue;
            // CheckDlgButton does not untick the other buttons of a group. A leftover Target tick
            // would win in getoptions, which tests it first.
            for (int id : {kacquirer, ktarget, keither}) CheckDlgButton(id, BST_UNCHECKED);
            CheckDlgButton(strieq(value, "Target")   ? ktarget
                           : strieq(value, "Either") ? keither
                                                     : kacquirer,
                           BST_CHECKED);
        } else if (p.key("-exprlist")) {
            std::vector<char> list(kwork);
            if (groupq::recallfield(p, list.data(), kwork, "-exprlist") != 0) continue;
            for (const std::string& e : groupq::splitlist(list.data(), '@', 200)) {
                // Only the cash range is taken from the list here. "Cash Consideration|10|50|C"
                // splits so that field 1 is 10 and field 2 is 50; an entry with fewer than three
                // fields leaves both boxes unchanged.
                if (e.find("Cash Consideration") == std::string::npos) continue;
                const std::vector<std::string> f = groupq::splitlist(e.c_str(), '|', 20);
                if (f.size() > 2) {
                    SetDlgItemText(kfrom, f[1].c_str());
                    SetDlgItemText(kto, f[2].c_str());
                }
            }
        } else if (dateopts::recall(p, &refdate, &outdate)) {
            continue;
        } else if (p.key("-repeatcompinaws")) {
            setrepeatcomp(p.getint());
        } else {
            // Moves past text that none of the branches know, so the loop gets on to the next
            // option.
            p.step();
        }
    }
    return 0;
}

int cmnadlg::clearall() noexcept {
    // Managers and industries are cleared before the buttons go back to Acquirer and shares, and
    // the caption is brought up to date last, once the choices are gone.
    unselectmanagers();
    if (mngr_ && tree.GetSafeHwnd()) mngr_->unmarkall(&tree, nullptr, &scratch);
    if (tree.GetSafeHwnd()) tree.Invalidate();
    if (selind.GetSafeHwnd()) selind.Invalidate();
    ondealshares();
    for (int id : {ktarget, keither}) CheckDlgButton(id, BST_UNCHECKED);
    for (int id : {kacquirer, kshares}) CheckDlgButton(id, BST_CHECKED);
    for (int id : {kindedit, kmgredit, kfrom, kto})
        if (hasctl(id)) SetDlgItemText(id, "");
    if (refdate.GetSafeHwnd()) refdate.settext(krefdefault, 0);
    if (outdate.GetSafeHwnd()) outdate.settext(koutdefault, 0);
    updatecaption();
    return 0;
}
