// cinddlg: the "Select Indices by Name" query dialog (life, masters,
// marks, the command, recall) and its factory entry; its menus and events
// are in inddlg_cmds.cpp.
#include "groupq/inddlg.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "client/client_ids.h"
#include "qkit/idlgcmd.h"
#include "qkit/selcmds.h"
#include "core/rtc.h"
#include "groupq/dlgkit.h"
#include "groupq/recall.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "query/qdesc.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

// Registers the dialog by name and runs its two pickers, cls (codes beginning 02 or 03) and vorsa
// (codes beginning 04), which share one selected list. setmasters() makes the manager and lends it
// to both, and loadmasters() then fills the trees, so marks can be set only after that. Marks in
// cls reach vorsa.selected through clscb, and clsitems_ tells which tree a selected row came from.
// getoptions() writes the marks and radio buttons as command options, and recallcmd() sets them
// again from such a text.
trtc<cinddlg> regcinddlg(&rtcqd, "Select Indices by Name");

namespace {

constexpr char ktoggle[] = "|.|0.Selected Indices: (%d)..%d";
constexpr char kunselect[] = "|.|0.Selected Indices(s): (%d)..%d";
constexpr char kpadding[] = "000000000000000000";

// OnInitDialog() hands each pair to the resizer once the base has initialised the dialog. A
// control added to the template needs its own entry here to get an anchor from this dialog.
constexpr struct {
    int id;
    const char* anchor;
} kanchors[] = {
    {IDC_INDCLASSLABEL, "L *0 +1 R *332 +0"},
    {cinddlg::kclsedit, "L *0 +1 R *332 -10"},
    {cinddlg::kclssearch, "L *333 -10 R *332 +0"},
    {cinddlg::kclslabel, "L *0 +1 R *332 +0"},
    {cinddlg::kclstree, "L *0 +1 R *332 +0"},
    {cinddlg::kclsunselect, "L *333 -10 R *332 +0"},
    {cinddlg::kvlabel, "L *332 +1 R *664 +0"},
    {cinddlg::kvedit, "L *332 +1 R *664 -10"},
    {cinddlg::kvsearch, "L *665 -10 R *664 +0"},
    {IDC_INDVORSALABEL, "L *332 +1 R *664 +0"},
    {cinddlg::kvlist, "L *332 +1 R *664 +0"},
    {cinddlg::kvtree, "L *332 +1 R *664 +0"},
    {cinddlg::kvunselect, "L *665 -10 R *664 +0"},
    {cinddlg::kvview, "L *665 -20 R *665 -10"},
    {1087, "L *332 +1 R *664 +0"},
    {cinddlg::kmktwtd, "L *332 +2 R *664 -2"},
    {cinddlg::kequated, "L *332 +2 R *664 -2"},
    {cinddlg::kboth, "L *332 +2 R *664 -2"},
    {cinddlg::kselected, "L *664 +1 R *999 -1"},
};

// The flag of a recall, folded: its radio and its phrase.
struct flagkind {
    const char* flag;
    int radio;
    const char* phrase;
};
// Compared without regard to case in recallcmd(), so "both" finds kboth as "BOTH" does.
constexpr flagkind kflags[] = {
    {"EQUATED", cinddlg::kequated, " Equated"},
    {"BOTH", cinddlg::kboth, " Both"},
};
// Used for a flag that matches no entry of kflags. That includes MKTWTD, the value getoptions()
// writes for this radio button, so it needs no entry of its own.
constexpr flagkind kflagother = {"", cinddlg::kmktwtd, " Market Weighted"};

// Every "companies" of the description becomes "indices"; the write
// position moves with the text before it.
void indicesdescription() {
    // The replacement is two characters shorter, so the new text fits where the old one was. With
    // "companies filtered" and a position of 9, the result is "indices filtered" and 7.
    static constexpr char from[] = "companies", to[] = "indices";
    constexpr int nf = sizeof from - 1, nt = sizeof to - 1;
    std::string out;
    int pos = qdesc::pos;
    const char* s = qdesc::text;
    for (int i = 0; s[i];) {
        if (std::strncmp(s + i, from, nf) == 0) {
            out += to;
            // Both i and qdesc::pos count in the old text, so the test stays right after earlier
            // replacements; only the local pos moves.
            if (i < qdesc::pos) pos -= nf - nt;
            i += nf;
        } else {
            out += s[i++];
        }
    }
    std::snprintf(qdesc::text, sizeof qdesc::text, "%s", out.c_str());
    // A position inside the first word can drop below zero: 1 becomes -1 and is set to 0.
    qdesc::pos = pos < 0 ? 0 : pos;
}

}  // namespace

// The values are positional and must keep the order of centpicker::conf. This pane holds the one
// selected list, kselected, in which the marks of both trees appear.
const centpicker::conf cinddlg::kvorsaconf = {
    kvtree,
    kvlist,
    kselected,
    kvedit,
    kvlabel,
    knone,
    kvedit,
    kvsearch,
    kvview,
    kvunselect,
    "Indices Names",
    "Indices Code",
    "Selected Indices: (0)",
    ktoggle,
    ktoggle,
    kunselect,
    kpadding,
    selcmds::kmenuitem,
    selcmds::kmenulevels,
    selcmds::kmenuview,
    2000,
};
// knone stands where this pane has no control of its own, among them the flat list and the
// selected list. Its marks go to vorsa.selected through clscb.
const centpicker::conf cinddlg::kclsconf = {
    kclstree,
    knone,
    knone,
    knone,
    knone,
    kclslabel,
    kclsedit,
    kclssearch,
    knone,
    knone,
    "",
    "",
    "",
    ktoggle,
    ktoggle,
    kunselect,
    kpadding,
    selcmds::kmenuitem,
    selcmds::kmenulevels,
    selcmds::kmenuview,
    2000,
};

BEGIN_MESSAGE_MAP(cinddlg, cqdialog)
    ON_BN_CLICKED(cqdialog::kand, &cinddlg::OnAndButton)
    ON_BN_CLICKED(cqdialog::kor, &cinddlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &cinddlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &cinddlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &cinddlg::OnReplace)
END_MESSAGE_MAP()

cinddlg::cindcb::~cindcb() = default;

int cinddlg::cindcb::lbuttondown(void*, HTREEITEM item, data_t, const char*, int onicon, int modifier, int,
                                 int) {
    // Only a click on the icon marks; a click on the text is left alone. Modifier 1 extends the
    // mark to the item's subtree.
    if (!onicon) return 0;
    CWaitCursor wait;
    dlg_->togglecls(item, modifier == 1 ? 1 : 0, 0);
    return 0;
}

int cinddlg::cindcb::maychangeimage(void*, HTREEITEM item, data_t, const char* text, int image) {
    // The tree is that of cls but the list is that of vorsa, which is how class marks join the
    // shared list. delrows() and getcodes() depend on those rows being there.
    selcmds::followtick(dlg_->cls.tree, dlg_->vorsa.selected, item, text, image, -2);
    return 0;
}

// ---- life ---------------------------------------------------------------------------------------

cinddlg::cinddlg() : cqdialog(kidd) {
    strncpyz(cmdname, kverb);
    outputkind = 73;
}

cinddlg::~cinddlg() {
    // The window goes while the pickers, the manager and clscb still exist; in the base destructor
    // they would already be destroyed.
    if (GetSafeHwnd()) DestroyWindow();
}

void cinddlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    vorsa.bind(dx);
    cls.bind(dx);
}

BOOL cinddlg::OnInitDialog() {
    const BOOL answer = cqdialog::OnInitDialog();
    for (const auto& a : kanchors) resizer.setanchor(a.id, a.anchor);
    vorsa.setup();
    cls.setup();
    // Connects the class tree to clscb. Without it, clicks on its icons would not reach
    // togglecls(), nor its marks the shared list.
    if (cls.tree.GetSafeHwnd()) cls.tree.setqualifier(&clscb, this);
    level = 0;
    showtree();
    // Columns are added only to a list that has none, so columns already present are not doubled.
    if (vorsa.list.GetSafeHwnd() && vorsa.list.getcolumncount() == 0) {
        CRect r;
        vorsa.list.GetWindowRect(&r);
        vorsa.list.insertcolumn(0, kvorsaconf.listtitle, 'l', r.Width() * 51 / 100, 0);
        vorsa.list.insertcolumn(1, kvorsaconf.codetitle, 'l', r.Width() * 49 / 100, 0);
        // These widths replace the shares given just above: the names get 400 and the codes 0,
        // which keeps the code column present but out of sight.
        vorsa.list.SetColumnWidth(0, 400);
        vorsa.list.SetColumnWidth(1, 0);
    }
    if (vorsa.selected.GetSafeHwnd() && vorsa.selected.getcolumncount() == 0)
        vorsa.selected.insertcolumn(0, kvorsaconf.firstcaption, 'l', 400, 0);
    for (ctreectrl* t : {&vorsa.tree, &cls.tree})
        if (t->GetSafeHwnd()) t->ModifyStyle(0, TVS_DISABLEDRAGDROP);
    checkflag(kmktwtd);
    if (hasctl(kinos)) SetDlgItemText(kinos, kosi);
    return answer;
}

void cinddlg::showtree() {
    vorsa.showtree();
    // The search edit and both labels serve both views.
    for (int id : {kvedit, kvlabel})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_SHOW);
}

void cinddlg::showlist() {
    vorsa.showlist();
    for (int id : {kvedit, kvlabel})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_SHOW);
}

// Sets all three buttons itself, because CheckDlgButton() does not clear the others of a group. An
// id that is none of the three, such as 0, clears them all.
void cinddlg::checkflag(int radio) {
    for (int id : {kmktwtd, kequated, kboth})
        if (hasctl(id)) CheckDlgButton(id, id == radio ? BST_CHECKED : BST_UNCHECKED);
}

// ---- masters ------------------------------------------------------------------------------------

void cinddlg::setmasters(const char* opt) {
    groupq::eachmaster(*this, opt, "-indproj", [this](const char* path) {
        if (!path[0]) return;
        // The pickers let go of the earlier manager before it is freed.
        vorsa.lendmanager(nullptr);
        cls.lendmanager(nullptr);
        // The handles belong to trees filled by the manager about to be replaced; filltrees()
        // collects them afresh.
        clsitems_.clear();
        mngr = std::make_unique<citlmngr>(path, this);
        vorsa.lendmanager(mngr.get());
        cls.lendmanager(mngr.get());
    });
    cqdialog::setmasters(opt);
}

int cinddlg::loadmasters() {
    // A failure of the base stops before the trees are touched. The answer of filltrees() is not
    // passed on, so without a manager the trees stay unfilled and the answer is still 0.
    if (const int rc = cqdialog::loadmasters(); rc != 0) return rc;
    filltrees();
    return 0;
}

int cinddlg::filltrees() {
    if (!mngr || !vorsa.tree.GetSafeHwnd() || !cls.tree.GetSafeHwnd()) return -1;
    CWaitCursor wait;
    mngr->fillbyprefix(&vorsa.tree, "04");
    // The flat list is filled from the vorsa tree, so that tree has to be filled first.
    if (vorsa.list.GetSafeHwnd()) mngr->filllist(&vorsa.list, &vorsa.tree, mngr->getlevelcount(), nullptr, 0);
    mngr->fillbyprefix(&cls.tree, "02|03");
    clsitems_.clear();
    // Records the handles of the class tree for holder(). This must follow each filling, or rows
    // of cls would be taken for rows of vorsa.
    for (HTREEITEM i = cls.tree.GetRootItem(); i; i = cls.tree.nextitem(i)) clsitems_.insert(i);
    if (vorsa.list.GetSafeHwnd()) vorsa.list.Invalidate();
    return 0;
}

// ---- marks --------------------------------------------------------------------------------------

int cinddlg::togglecls(HTREEITEM item, int subtree, int force) {
    // The caption is renewed only after a successful toggle; on -1 it keeps its old count.
    if (cls.togglemark(item, subtree, force) != 0) return -1;
    caption(ktoggle);
    return 0;
}

int cinddlg::unselectvorsa() { return vorsa.unselectall(); }

int cinddlg::unselectind() {
    clistctrl& sel = vorsa.selected;
    // Marks of either tree appear as rows in the selected list, so an empty list means there is
    // nothing to unmark.
    if (!cls.tree.GetSafeHwnd() || !sel.GetSafeHwnd() || sel.GetItemCount() == 0) return 0;
    CWaitCursor wait;
    {
        // Drawing of the list is held while marks are cleared one by one. The inner block ends the
        // hold before the caption is renewed and the tree repainted.
        selcmds::holddraw hold(&sel);
        for (HTREEITEM i = cls.tree.GetRootItem(); i; i = cls.tree.nextitem(i)) {
            int image = 0;
            if (cls.tree.getimage(&image, i) == 0 && image == 1) cls.tree.setimage(i, 0);
        }
        cls.markstate = 0;
    }
    caption(kunselect);
    cls.tree.Invalidate();
    return 0;
}

centpicker* cinddlg::holder(HTREEITEM item) {
    // A handle not found in clsitems_ counts as one of vorsa, so the answer is right only for
    // items of these two trees.
    if (!item) return nullptr;
    return clsitems_.count(item) ? &cls : &vorsa;
}

int cinddlg::delrows() {
    clistctrl& sel = vorsa.selected;
    if (!sel.GetSafeHwnd()) return 0;
    // The items are collected before the first toggle, because unmarking takes rows out of the
    // list. With rows 2 and 5 selected, removing row 2 would move the other to row 4 and upset a
    // running search.
    std::vector<HTREEITEM> picked;
    for (int r = sel.GetNextItem(-1, LVNI_SELECTED); r >= 0; r = sel.GetNextItem(r, LVNI_SELECTED))
        picked.push_back(selcmds::toitem(sel.getitemdata(r)));
    {
        selcmds::holddraw hold(&sel);
        for (HTREEITEM i : picked) {
            // The toggle has to go to the tree that owns the item, whose picker then drops the
            // mark.
            if (holder(i) == &cls)
                togglecls(i, 0, 0);
            else
                vorsa.togglemark(i, 0, 0);
        }
    }
    return 0;
}

// ---- the command --------------------------------------------------------------------------------

int cinddlg::panecodes(centpicker& p, std::string& out) {
    out.clear();
    const int n = p.recordrange();
    // Entries past the table were not recorded: the list would be short.
    if (n > p.cf.capacity) return -2;
    int w[ctlmngr::klevels] = {};
    // Without a manager the widths and the total length stay 0.
    for (int i = 0; i < ctlmngr::klevels; ++i) w[i] = mngr ? mngr->getwidth(i) : 0;
    const int total = mngr ? mngr->gettotallength() : 0;
    char code[centpicker::kcodesize];
    for (int i = 0; i < n; ++i) {
        // Codes are joined by a bar, and an entry whose whole flag is set gets a star. Entries
        // 0201 (whole) and 0305 give "0201*|0305".
        if (i) out += '|';
        out += p.itemcode(code, centpicker::kcodesize, p.items[static_cast<std::size_t>(i)], w, total, 0);
        if (p.whole[static_cast<std::size_t>(i)]) out += '*';
    }
    return 0;
}

// Class codes come first, then those of vorsa: "0201*" and "0401" give "0201*|0401". With nothing
// selected the text is empty and the answer 0. It is -1 when buf is missing or too small, counting
// the terminator, and -2 when a pane has more entries than its table holds.
int cinddlg::getcodes(char* buf, int size) {
    if (buf && size > 0) buf[0] = 0;
    std::string c, v;
    if (vorsa.selected.GetSafeHwnd() && vorsa.selected.GetItemCount() > 0) {
        if (const int rc = panecodes(cls, c); rc != 0) return rc;
        if (const int rc = panecodes(vorsa, v); rc != 0) return rc;
    }
    if (!c.empty() && !v.empty()) c += '|';
    c += v;
    if (!buf || static_cast<int>(c.size()) >= size) return -1;
    std::memcpy(buf, c.c_str(), c.size() + 1);
    return 0;
}

int cinddlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    buf[0] = 0;
    UpdateData(TRUE);
    std::vector<char> codes(kcodessize);
    // Both refusals of getcodes(), -1 and -2, become -1 here.
    if (getcodes(codes.data(), kcodessize) != 0) return -1;
    idlgcmd::appender put(buf, size);
    std::string part = std::string(" -codes{") + codes.data() + "}";
    // Options are added to buf one after another, so on a later -1 it may already hold the first
    // ones and must not be used.
    if (!put.putroom(part.c_str(), static_cast<int>(std::strlen(codes.data())))) return -1;
    // With neither kequated nor kboth checked, the flag is MKTWTD.
    const char* flag = IsDlgButtonChecked(kequated) == BST_CHECKED ? " -flag{EQUATED}"
                       : IsDlgButtonChecked(kboth) == BST_CHECKED  ? " -flag{BOTH}"
                                                                   : " -flag{MKTWTD}";
    if (!put.putroom(flag, 0) || !put.putroom(" -ot{INDEX}", 0)) return -1;
    const char* source = IsDlgButtonChecked(kinos) == BST_CHECKED  ? " -source{INDEX}"
                         : IsDlgButtonChecked(kall) == BST_CHECKED ? " -source{NONE}"
                                                                   : "";
    if (source[0] && !put.putroom(source, 0)) return -1;
    return 0;
}

int cinddlg::optionsfailed(int rc) { return refuse(rc, {}); }

int cinddlg::validate(const char* code) {
    // Checked before the base, so an empty selection is refused with message 6 and the base checks
    // do not run.
    if (!vorsa.selected.GetSafeHwnd() || vorsa.selected.GetItemCount() == 0) {
        showqueryerr(6, 0, kword);
        return -1;
    }
    return cqdialog::validate(code);
}

// ---- recall and clearing ------------------------------------------------------------------------

int cinddlg::recallcmd(const char* text, int mode) {
    CWaitCursor wait;
    // The base recalls its own options first. Codes and flag are then gathered from the same text
    // and applied after the loop, so their order in the text does not matter.
    cqdialog::recallcmd(text, mode);
    std::string copy = text ? text : "";
    std::vector<char> codes(kcodessize);
    char flag[kflagsize] = "";
    int hasflag = 0;
    cparse p;
    p.set(copy.data());
    while (p.skip(" \t"), p.more()) {
        if (p.key("-codes")) {
            groupq::recallfield(p, codes.data(), kcodessize, "-codes");
        } else if (p.key("-flag")) {
            // Only a flag that could be read counts; otherwise the radio buttons stay as the base
            // call left them.
            hasflag = groupq::recallfield(p, flag, "-flag") == 0 ? 1 : 0;
        } else {
            p.step();
        }
    }
    // Old marks are cleared only when codes were recalled; a command without them leaves the
    // selection alone.
    if (codes[0]) {
        unselectvorsa();
        unselectind();
        if (qdesc::on) qdesc::append(" filtered using the selected indices");
        // Both pickers get the full list and each looks for the codes in its own tree. For
        // "0201*|0401" the first code belongs to cls and the second to vorsa.
        vorsa.selectcodes(codes.data());
        cls.selectcodes(codes.data());
        caption(ktoggle);
    }
    if (hasflag) {
        checkflag(0);
        if (qdesc::on) qdesc::append(" having Zant Index Calculation type set as:");
        const flagkind* f = &kflagother;
        for (const auto& k : kflags)
            if (strieq(flag, k.flag)) f = &k;
        checkflag(f->radio);
        if (qdesc::on) qdesc::append(f->phrase);
    }
    // Done last, so that it also covers the text added to the description by the base call and
    // above.
    if (qdesc::on) indicesdescription();
    return 0;
}

int cinddlg::clearall() noexcept {
    cqdialog::clearall();
    checkflag(kmktwtd);
    for (int id : {kclsedit, kvedit})
        if (hasctl(id)) SetDlgItemText(id, "");
    unselectvorsa();
    unselectind();
    return 0;
}

int cinddlg::exec(void* result, const char* verb, cvu::argcur& args) noexcept {
    if (!verb || !*verb) return 0;
    // Answers 0 when at least one row is selected and -1 when none is. Verbs not handled here go
    // to the base.
    if (streq(verb, "candelrows"))
        return vorsa.selected.GetSafeHwnd() && vorsa.selected.GetNextItem(-1, LVNI_SELECTED) >= 0 ? 0 : -1;
    if (streq(verb, "delrows")) return delrows();
    return cqdialog::exec(result, verb, args);
}
