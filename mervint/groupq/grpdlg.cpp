// cgrpdlg: the group query's life, masters, views, command and recall; the
// group tree is in grpgroups.cpp, drag and drop in grpdrag.cpp, the unit
// panel in grpunits.cpp.
#include "groupq/grpdlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "client/client_ids.h"
#include "qkit/dateopts.h"
#include "qkit/selcmds.h"
#include "core/rtc.h"
#include "groupq/dlgkit.h"
#include "groupq/entlist.h"
#include "groupq/recall.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "mfc/wnd/menu.h"
#include "mfc/wnd/screen.h"
#include "query/datecheck.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

trtc<cgrpdlg> regcgrpdlg(&rtcqd, cgrpdlg::ktitle);

// Row i belongs to unitcombos[i]: DoDataExchange attaches the row's combo and OnInitDialog writes
// its label. Both loops run to a literal 6, so a new row means changing them and the combo array
// as well.
const cgrpdlg::unitrow cgrpdlg::kunitrows[6] = {
    {"CAP", "Capacity", 1330, 1058, "Capacity", 1},
    {"PROD", "Production", 1333, 1064, "Production", 1},
    {"SALES", "Sales", 1343, 1062, "Sales", 1},
    {"OPSTK", "OpStock", 1336, 1060, "Opening Stock", 1},
    {"CLSTK", "ClStock", 1341, 1061, "Closing Stock", 1},
    {"RQTY", "Quantity", 1360, 1063, "Quantity", 0},
};

// OnCommand and OnNotify see their messages before this map is searched, so a button they answer
// with TRUE never gets here; the ones listed are reached through the base class call.
BEGIN_MESSAGE_MAP(cgrpdlg, cqdialog)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_DESTROY()
    ON_BN_CLICKED(cqdialog::kand, &cgrpdlg::OnAndButton)
    ON_BN_CLICKED(cqdialog::kor, &cgrpdlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &cgrpdlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &cgrpdlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &cgrpdlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &cgrpdlg::OnAddDataButton)
END_MESSAGE_MAP()

namespace {

// Separators of the expression text, written by gettext and getseltext and read back by settext.
// validate splits the same text with the literals '@' and '|', so both places must change
// together.
constexpr char krowsep[] = "@";
constexpr char kcolsep[] = "|";
constexpr char krefdefault[] = "L";
// Qt's drag cursor shapes (Qt::DragCopyCursor, Qt::DragMoveCursor).
constexpr int kqtdragcopy = 19, kqtdragmove = 20;
constexpr char koutdefault[] = "AP";

constexpr struct {
    int id;
    const char* tip;
} ktips[] = {
    {cgrpdlg::ksave, "Save all Groups to a File."}, {cgrpdlg::krename, "Rename Selected Group."},
    {cgrpdlg::kdelete, "Delete Selected Group."},   {cgrpdlg::kdeleteall, "Delete All Groups."},
    {cgrpdlg::kimport, "Import Groups."},           {cgrpdlg::kaddnew, "Create New Group."},
    {cgrpdlg::kunselect, "Uncheck All Groups."},    {cgrpdlg::ksaveselected, "Save selected Groups."},
};

constexpr struct {
    int id;
    UINT icon;
} kicons[] = {
    {cgrpdlg::ksave, 3511},      {cgrpdlg::krename, 3512},       {cgrpdlg::kdelete, 3513},
    {cgrpdlg::kdeleteall, 3514}, {cgrpdlg::kimport, 314},        {cgrpdlg::kaddnew, 3515},
    {cgrpdlg::kunselect, 3517},  {cgrpdlg::ksaveselected, 3573},
};

// The level e (0-9) of an "Expand Upto Levels" command, or -1.
int levelof(UINT id) {
    // The level commands lie in two separate id ranges, the first six and the last four:
    // ID_SEL_EXPAND8 gives 1 + 6 = 7.
    if (id >= ID_SEL_EXPAND1 && id <= ID_SEL_EXPAND6) return static_cast<int>(id - ID_SEL_EXPAND1);
    if (id >= ID_SEL_EXPAND7 && id <= ID_SEL_EXPAND10) return static_cast<int>(id - ID_SEL_EXPAND7) + 6;
    return -1;
}
// The way back from a level to the menu entry to tick: level 5 gives 32988 and level 7 gives
// 33212. The level is not checked, so callers must pass 0 to 9.
UINT levelcommand(int e) { return e < 6 ? 32983u + static_cast<UINT>(e) : 33211u + static_cast<UINT>(e - 6); }

// Image indexes follow the order of the icons passed in, so reordering a call changes what each
// index shows. A list that already exists is left alone, which makes a second call harmless.
void loadicons(CImageList& images, std::initializer_list<UINT> icons) {
    if (images.GetSafeHandle()) return;
    if (!images.Create(16, 16, ILC_COLOR32 | ILC_MASK, static_cast<int>(icons.size()), 0)) return;
    for (UINT icon : icons) images.Add(AfxLoadIconRes(icon));
}

}  // namespace

// ---- life ---------------------------------------------------------------------------------------

cgrpdlg::cgrpdlg() : cqdialog(kidd) {
    strncpyz(cmdname, kprdverb);
    // The output buttons of worksheet output; without a layout code none
    // would be enabled and the query could never be sent.
    outputkind = 69;
    cmdform = kcmdblank | kcmdoptsfirst;
    cmdroom = kcmdmax + 1;  // a command of kcmdmax characters meets trigger's box
    setrefdatecheck(refdatecheck_tfqmwdalln);
    setoutdatecheck(outdatecheck_tfqmwdalln);
    // Programs that register the same name get the same format number, which lets one dialog
    // recognise the data of another. Registration answers 0 on failure; the next line then takes
    // 1, so clipformat is never 0.
    const UINT f = RegisterClipboardFormatA(kformatname);
    clipformat = f ? f : 1;
}

cgrpdlg::~cgrpdlg() {
    if (prdgrid.GetSafeHwnd()) prdgrid.DestroyWindow();
    if (rawgrid.GetSafeHwnd()) rawgrid.DestroyWindow();
    // The window goes while the object is still a cgrpdlg, so OnDestroy below runs for it. Left to
    // a base destructor, this class's message map would no longer be in use.
    if (GetSafeHwnd()) DestroyWindow();
}

void cgrpdlg::OnDestroy() {
    // The window can be closed in the middle of a drag. The drag has to end before its image list
    // is deleted, and the pointer is cleared so nothing uses it afterwards.
    if (dragimage) {
        CImageList::EndDrag();
        delete dragimage;
        dragimage = nullptr;
    }
    droptarget.Revoke();
    cqdialog::OnDestroy();
}

void cgrpdlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    // This runs on each UpdateData, so a control is attached only while its member has no window
    // yet. hasctl lets a dialog layout leave controls out.
    if (hasctl(kgroups) && !groups.GetSafeHwnd()) DDX_Control(dx, kgroups, groups);
    exchangedates(dx, &refdate, &outdate);
    if (hasctl(klist) && !picker.list.GetSafeHwnd()) DDX_Control(dx, klist, picker.list);
    if (hasctl(ktree) && !picker.tree.GetSafeHwnd()) DDX_Control(dx, ktree, picker.tree);
    for (int i = 0; i < 6; ++i)
        if (hasctl(kunitrows[i].combo) && !unitcombos[i].GetSafeHwnd())
            DDX_Control(dx, kunitrows[i].combo, unitcombos[i]);
    char text[151] = "";
    if (!dx->m_bSaveAndValidate) {
        strncpyz(text, searchtext.c_str());
        if (hasctl(ksearchedit)) SetDlgItemText(ksearchedit, text);
        strncpyz(text, hiddentext.c_str());
        if (hasctl(khiddenedit)) SetDlgItemText(khiddenedit, text);
    } else {
        if (hasctl(ksearchedit)) GetDlgItemText(ksearchedit, text, static_cast<int>(sizeof text));
        searchtext = text;
        // Emptied again because the hidden edit may be missing; hiddentext would otherwise take
        // over the search text.
        text[0] = 0;
        if (hasctl(khiddenedit)) GetDlgItemText(khiddenedit, text, static_cast<int>(sizeof text));
        hiddentext = text;
    }
}

BOOL cgrpdlg::OnInitDialog() {
    // The base call runs the first data exchange, which attaches the controls; all the set-up
    // below needs their windows.
    const BOOL answer = cqdialog::OnInitDialog();
    strncpyz(cmdname, kprdverb);
    // The picker keeps a selection list the group query does not show.
    if (!picker.selected.GetSafeHwnd())
        picker.selected.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 0, 0), this, kselectedlist);
    picker.setup(this);
    picker.tree.setqualifier(&tcb, this);
    picker.list.setqualifier(&lcb, this);
    picker.tree.bindudlr();
    if (groups.GetSafeHwnd()) {
        groups.bindudlr();
        // Without this style the tree never starts a label edit, and groups could not be renamed
        // in place.
        groups.ModifyStyle(0, TVS_EDITLABELS);
    }
    droptarget.Register(this);
    if (refdate.GetSafeHwnd()) refdate.settext(krefdefault, 0);
    if (outdate.GetSafeHwnd()) outdate.settext(koutdefault, 0);
    if (tooltip.GetSafeHwnd()) {
        tooltip.Activate(TRUE);
        for (const auto& t : ktips)
            if (CWnd* w = GetDlgItem(t.id)) tooltip.AddTool(w, t.tip);
    }
    loadicons(groupimages, {kicongroup, kiconticked, kiconmember});
    loadicons(productimages, {kiconmember});
    loadicons(unitimages, {kiconunitall, kiconunitsome});
    if (groups.GetSafeHwnd()) groups.SetImageList(&groupimages, TVSIL_NORMAL);
    if (picker.tree.GetSafeHwnd()) picker.tree.SetImageList(&productimages, TVSIL_NORMAL);
    if (picker.list.GetSafeHwnd()) picker.list.SetImageList(&productimages, LVSIL_SMALL);
    showtree();
    for (cycombo* c : {&refdate, &outdate}) {
        if (!c->GetSafeHwnd()) continue;
        // One less than the buffer size leaves room for the terminating zero.
        c->setmaxlen(kdatesize - 1);
        c->setmaxitems(kdatehistory);
    }
    mx::register_cursor(static_cast<int>(kcopycursor), kqtdragcopy);
    mx::register_cursor(static_cast<int>(kmovecursor), kqtdragmove);
    for (auto& c : unitcombos)
        if (c.GetSafeHwnd()) c.SetImageList(&unitimages);
    for (int i = 0; i < 6; ++i)
        if (hasctl(kunitrows[i].label)) SetDlgItemText(kunitrows[i].label, kunitrows[i].labeltext);
    for (int id : {kproducts, kbyname})
        if (hasctl(id)) CheckDlgButton(id, BST_CHECKED);
    for (int id : {krawmaterials, kbyalias})
        if (hasctl(id)) CheckDlgButton(id, BST_UNCHECKED);
    strncpyz(helpkey, "grpname");
    resizer.setanchor(kframe, "L *0 +1 R *1000 -1");
    resizer.setanchor(kunitframe, "L *520 -1 R *1000 -1");
    enableunitcombos();
    return answer;
}

BOOL cgrpdlg::PreTranslateMessage(MSG* msg) {
    // While a group name is edited, Enter and Esc end the edit instead of
    // reaching the dialog.
    if (labelediting && msg && msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
        return FALSE;  // dispatched to the name editor as it is
    }
    return cqdialog::PreTranslateMessage(msg);
}

// ---- masters ------------------------------------------------------------------------------------

void cgrpdlg::setmasters(const char* opt) {
    // Becomes 1 only if a code master was given and loaded in this call; the tree and the user
    // groups below are filled on that condition. The alias master goes in first because
    // filltreewithaliases needs it.
    int codes = 0;
    groupq::eachmaster(*this, opt, "-prdalmast", [this](const char* path) { picker.setaliasmaster(path); });
    groupq::eachmaster(*this, opt, "-prcodmast", [this, &codes](const char* path) {
        codes = path[0] && picker.setcodemaster(path) == 0;
    });
    groupq::eachmaster(*this, opt, "-prunitmast", [this](const char* path) {
        // Reset before loading, so a unit master that is empty or fails to load leaves -1 in all
        // four rather than positions in the previous file.
        unitndx = unitproduct = unitfield = unitname = -1;
        if (path[0] && unitmast.reset(path) == 0 && unitmast.load() == 0) {
            unitndx = unitmast.findndx("mrpruk1");
            unitproduct = unitmast.findcol("mrprunit_product_code");
            unitfield = unitmast.findcol("mrprunit_prod_field");
            unitname = unitmast.findcol("prod_unit_name");
        }
    });
    groupq::eachmaster(*this, opt, "-prdc",
                       [this](const char* path) { groupq::loadexprgrid(prdgrid, kprdgrid, path); });
    groupq::eachmaster(*this, opt, "-rawc",
                       [this](const char* path) { groupq::loadexprgrid(rawgrid, krawgrid, path); });
    if (codes) {
        // The tree is filled before the user groups are loaded, and both before the base class
        // gets its masters.
        filltreewithaliases();
        loadusergroups();
    }
    cqdialog::setmasters(opt);
}

int cgrpdlg::loadmasters() {
    const int rc = cqdialog::loadmasters();
    // A failure in the base class ends the work here, with no icons set and the category not
    // applied.
    if (rc != 0) return rc;
    for (const auto& i : kicons)
        if (auto* b = static_cast<CButton*>(GetDlgItem(i.id))) b->SetIcon(AfxLoadIconRes(i.icon));
    oncategory();
    applyunits();
    return rc;
}

int cgrpdlg::filltreewithaliases() {
    // Needs both the manager and the aliases; without either nothing is touched and -1 comes back.
    // Otherwise the answer is that of the picker's fill.
    if (!picker.manager() || !picker.aliasesloaded()) return -1;
    CWaitCursor wait;
    const int rc = picker.fill();
    // The picker marks with its own images; the product images replace them.
    if (picker.tree.GetSafeHwnd()) picker.tree.SetImageList(&productimages, TVSIL_NORMAL);
    if (picker.list.GetSafeHwnd()) picker.list.SetImageList(&productimages, LVSIL_SMALL);
    return rc;
}

// ---- views, levels, search ----------------------------------------------------------------------

void cgrpdlg::showtree() {
    viewflag = 1;
    picker.showview(0);
    if (hasctl(kcaption)) {
        SetDlgItemText(kcaption, kviewcaption);
        GetDlgItem(kcaption)->ShowWindow(SW_SHOW);
    }
    // Name or alias is a choice for the list only: onsearch ignores the alias button while the
    // tree is on show, so both buttons are hidden here.
    for (int id : {kbyname, kbyalias})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    // The button names the view a click leads to, not the one on show.
    if (hasctl(kview)) SetDlgItemText(kview, "&List View");
}

void cgrpdlg::showlist() {
    viewflag = 0;
    picker.showview(1);
    if (CWnd* w = GetDlgItem(kcaption)) w->ShowWindow(SW_HIDE);
    for (int id : {kbyname, kbyalias})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_SHOW);
    if (hasctl(kview)) SetDlgItemText(kview, "&Tree View");
}

void cgrpdlg::onview() {
    if (viewflag)
        showlist();
    else
        showtree();
}

void cgrpdlg::expandlevel(int e) {
    // Levels count from 0 here but from 1 in the call to the picker: the first menu entry has e 0
    // and passes 1. Anything outside 0 to 9 is ignored.
    if (e < 0 || e > 9) return;
    // The tree expands to the level under a redraw lock; the list is
    // refilled only when the level differs from the one it shows.
    picker.expandlevel(e + 1);
}

int cgrpdlg::onsearch() {
    UpdateData(TRUE);
    std::string t = searchtext;
    const std::size_t b = t.find_first_not_of(" \t"), e = t.find_last_not_of(" \t");
    // Only blanks and tabs, or nothing at all: leave without a message. This must come before
    // substr, which throws on a start of npos.
    if (b == std::string::npos) return -1;
    // Trims the copy only, so the edit keeps what was typed: for " ab " b is 1 and e is 2, and two
    // characters are taken from position 1.
    t = t.substr(b, e - b + 1);
    if (picker.search(t.c_str(), !viewflag && ison(kbyalias)) == 0) return 0;
    MessageBeep(MB_ICONINFORMATION);
    AfxMessageBox(knotfound, MB_ICONINFORMATION);
    if (CWnd* w = GetDlgItem(ksearchedit)) w->SetFocus();
    return -1;
}

void cgrpdlg::treemenu(CPoint screen) {
    if (!picker.tree.GetSafeHwnd() || picker.tree.GetCount() == 0) return;
    CMenu menu;
    if (!menu.LoadMenu(ktreemenu)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    // The tree keeps the picker's level of the last expansion on it.
    const int level = picker.islistview() ? 0 : picker.expandlevel();
    popup->CheckMenuItem(levelcommand(level), MF_BYCOMMAND | MF_CHECKED);
    // The chosen entry comes back to this dialog as a WM_COMMAND without a control, which
    // OnCommand hands to runcommand.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

void cgrpdlg::listmenu(CPoint screen) {
    if (!picker.list.GetSafeHwnd() || picker.list.GetItemCount() == 0) return;
    CMenu menu;
    if (!menu.LoadMenu(klistmenu)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    // LoadMenu builds a new menu from the resource each time, so the entry is missing from this
    // popup only.
    popup->DeleteMenu(kunselectcmd, MF_BYCOMMAND);
    popup->CheckMenuItem(levelcommand(picker.expandlevel()), MF_BYCOMMAND | MF_CHECKED);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

int cgrpdlg::runcommand(UINT id) {
    // Serves menu entries and button clicks alike, since OnCommand calls it for both. Level
    // commands are tried first; levelof answers -1 for the other ids. 0 at the end leaves the id
    // to the base class.
    if (const int e = levelof(id); e >= 0) {
        expandlevel(e);
        return 1;
    }
    if (id == kcollapse) {
        CWaitCursor wait;
        picker.collapseall();
        return 1;
    }
    switch (id) {
    case kaddnew: onaddnew(); return 1;
    case krename: onrename(); return 1;
    case kdelete: ondelete(); return 1;
    case kdeleteall: ondeleteall(); return 1;
    case kunselect: onunselect(); return 1;
    case ksave: onsave(); return 1;
    case kimport: onimport(); return 1;
    case ksaveselected: onsaveselected(); return 1;
    default: return 0;
    }
}

// ---- category -----------------------------------------------------------------------------------

int cgrpdlg::isproducts() const { return !ison(krawmaterials); }

// cmdname follows the category only when this is called; execute does so just before the base
// class runs the command.
void cgrpdlg::setverb() { strncpyz(cmdname, isproducts() ? kprdverb : krawverb); }

void cgrpdlg::oncategory() {
    applyunits();
    // Both grids stay alive and are only shown or hidden, so each keeps its selection when the
    // user switches category and back.
    const int products = isproducts();
    if (prdgrid.GetSafeHwnd()) prdgrid.ShowWindow(products ? SW_SHOW : SW_HIDE);
    if (rawgrid.GetSafeHwnd()) rawgrid.ShowWindow(products ? SW_HIDE : SW_SHOW);
    restarttimer(kunitms);
}

void cgrpdlg::restarttimer(UINT ms) {
    if (!GetSafeHwnd()) return;
    // Starting over pushes the tick back, so several quick changes lead to a single run of
    // ontimer2. Nothing happens without a window, which clearall relies on.
    KillTimer(kunittimer);
    SetTimer(kunittimer, ms, nullptr);
}

// ---- the command --------------------------------------------------------------------------------

void cgrpdlg::reportgroupinfo(int rc) {
    // Translates the results of buildgroupinfo for validate and execute. Values not listed here
    // show no message, though the callers still stop on them.
    switch (rc) {
    case -1: showqueryerr(13, 0, "product group"); break;
    case -2: showqueryerr(16, 0, ""); break;
    case -3: showqueryerr(14, 0, "Products/services group"); break;
    case -4: showqueryerr(13, 0, "group name"); break;
    case -5: AfxMessageBox(ktoomanycodes, MB_ICONEXCLAMATION); break;
    default: break;
    }
}

int cgrpdlg::validate(const char* code) {
    // The checks run from the base class to the groups, the grid ranges and the expressions, and
    // the first failure ends them with its own code.
    if (const int rc = cqdialog::validate(code); rc != 0) return rc;
    std::string info;
    if (const int rc = buildgroupinfo(info); rc != 0) {
        reportgroupinfo(rc);
        return rc;
    }
    cmacgrid& g = categorygrid();
    if (const int rc = g.checkranges(nullptr, 1); rc != 0) return rc;
    std::vector<char> text(kexprsize);
    if (g.gettext(text.data(), kexprsize, krowsep, kcolsep, 1) < 0) {
        AfxMessageBox(ktoomanyexprs, MB_ICONEXCLAMATION);
        return -1;
    }
    // Worked out afresh on each validation that gets this far and read later by getoptions, which
    // then insists on unit information.
    unitsflag = 0;
    for (const std::string& item : groupq::splitlist(text.data(), '@', kexprsize)) {
        const std::vector<std::string> f = groupq::splitlist(item.c_str(), '|', 10);
        // An empty last field is a field too.
        const std::size_t n = static_cast<std::size_t>(std::count(item.begin(), item.end(), '|')) + 1;
        // Both counts must be 4: n comes from the separators, so a row with a trailing empty field
        // is not mistaken for a shorter one. "a|b|c|Units" has three bars and sets the flag;
        // "a|b|Units" does not.
        if (n == 4 && f.size() == 4 && strieq(f[3].c_str(), "Units")) unitsflag = 1;
    }
    return 0;
}

int cgrpdlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    // The buffer is filled only at the very end, so after a failure it holds an empty string and
    // never half a command.
    buf[0] = 0;
    UpdateData(TRUE);
    if (refdate.GetSafeHwnd()) refdate.remember(1);
    if (outdate.GetSafeHwnd()) outdate.remember(1);
    restarttimer(1);
    const dateopts::dates dates = dateopts::read(refdate, outdate);
    std::string text, info;
    if (buildgroupinfo(info) == 0) text = info + " ";
    // Drops the first character of the date options, which therefore has to be a separator: the
    // text is either empty or already ends in a blank. The options must not be empty, as substr(1)
    // would throw.
    text += dateopts::options(dates).substr(1);
    const int products = isproducts();
    CString exprs;
    categorygrid().getseltext(exprs, krowsep, kcolsep, 1);
    text += " -exprlist{";
    // With no expression selected a default row for the category is sent, in the same four-field
    // form as the grid's own rows, so the list is never empty.
    text += exprs.IsEmpty() ? (products ? "Sales value|||c" : "Raw material value|||c") : exprs.GetString();
    text += "}";
    const std::string units = unitinfo();
    // -2 is the one failure with its own message, given in optionsfailed. When no expression asks
    // for units, an empty list is acceptable and goes out as "-unitinfo{}".
    if (units.empty() && unitsflag) return -2;
    text += " -unitinfo{" + units + "}";
    char common[ktextsize] = "";
    if (addcommonopts(common, sizeof common, "ac") != 0 || !common[0]) return -1;
    text += common;
    char spec[ktextsize] = "";
    grid.getselspec(spec, sizeof spec);
    if (!spec[0]) return -1;
    text += std::string(" -awstmpl{") + spec + "}";
    text += products ? " -category{1}" : " -category{2}";
    char repeat[40];
    std::snprintf(repeat, sizeof repeat, " -repeatcompinaws{%d}", getrepeatcomp());
    text += repeat;
    // The terminating zero needs a place too: a buffer of 100 takes at most 99 characters, and the
    // copy below moves one byte more than the length.
    if (static_cast<int>(text.size()) >= size) return -1;
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return 0;
}

int cgrpdlg::execute(const char* code) {
    if (refdate.GetSafeHwnd()) refdate.remember(1);
    if (outdate.GetSafeHwnd()) outdate.remember(1);
    std::string info;
    // Only the result counts here; the text is dropped and getoptions builds it again. A bad group
    // selection stops the command before the base class starts it.
    if (const int rc = buildgroupinfo(info); rc != 0) {
        reportgroupinfo(rc);
        return rc;
    }
    setverb();
    return cqdialog::execute(code);
}

int cgrpdlg::optionsfailed(int rc) { return refuse(rc, {{-2, 23, ""}}); }

int cgrpdlg::gethistory(char* buf, int size) {
    if (!buf || size < 1) return -1;
    buf[0] = 0;
    char ref[2000] = "", out[2000] = "";
    if (refdate.GetSafeHwnd()) refdate.jointext(ref, sizeof ref, "@");
    if (outdate.GetSafeHwnd()) outdate.jointext(out, sizeof out, "@");
    // recallcmd reads these two keys back and splits the values at the same "@", into buffers of
    // the same 2000 bytes.
    const std::string text = std::string("-rhistory{") + ref + "} -ohistory{" + out + "}";
    if (static_cast<int>(text.size()) >= size) return -1;
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return 0;
}

// ---- recall, paste, clearing --------------------------------------------------------------------

int cgrpdlg::recallcmd(const char* text, int mode) {
    // A text no longer than the verb has no options, so there is nothing to recall and the dialog
    // stays as it is.
    if (!text || std::strlen(text) <= std::strlen(cmdname)) return 0;
    cqdialog::recallcmd(text, mode);
    std::string copy = text;
    // Expressions, groups and units are only collected in the loop and applied after it. Which
    // grid they go to depends on "-category", and getoptions writes that key after "-exprlist".
    std::vector<char> exprs(2000), info(kcmdmax), units(kcmdmax);
    int category = 0, hasexprs = 0, hasinfo = 0, hasunits = 0;
    cparse p;
    p.set(copy.data());
    while (p.skip(" \t"), p.more()) {
        if (p.key("-rhistory")) {
            char hist[2000] = "";
            if (groupq::recallfield(p, hist, "-rhistory") == 0 && refdate.GetSafeHwnd())
                refdate.splittext(hist, "@");
        } else if (p.key("-ohistory")) {
            char hist[2000] = "";
            if (groupq::recallfield(p, hist, "-ohistory") == 0 && outdate.GetSafeHwnd())
                outdate.splittext(hist, "@");
        } else if (p.key("-category")) {
            category = p.getint();
            if (hasctl(kproducts)) {
                CheckDlgButton(kproducts, category == 1 ? BST_CHECKED : BST_UNCHECKED);
                CheckDlgButton(krawmaterials, category == 2 ? BST_CHECKED : BST_UNCHECKED);
            }
        } else if (p.key("-exprlist")) {
            hasexprs = groupq::recallfield(p, exprs.data(), 2000, "-exprlist") == 0;
        } else if (p.key("-groupinfo")) {
            hasinfo = groupq::recallfield(p, info.data(), kcmdmax, "-groupinfo") == 0;
        } else if (p.key("-unitinfo")) {
            hasunits = groupq::recallfield(p, units.data(), kcmdmax, "-unitinfo") == 0;
        } else if (dateopts::recall(p, &refdate, &outdate)) {
            continue;
        } else {
            // Steps over what no branch recognised. Without it the parser would stay on the same
            // word and the loop would not end.
            p.step();
        }
    }
    // In this mode only the dates, their history and the category buttons have been restored;
    // grids, groups and units stay untouched.
    if (restoremode == 2) return 0;
    // Without "-category" the grids follow the radio that is checked, so
    // the command is built from the grid on show.
    const int products = category ? category == 1 : isproducts();
    cmacgrid& g = products ? prdgrid : rawgrid;
    // The old selection goes first so the recalled rows do not mix with it. A command without
    // "-exprlist" leaves the grid with none selected.
    g.clearsel(1);
    if (hasexprs) g.settext(exprs.data(), krowsep, kcolsep, 1);
    if (hasinfo && info[0]) recallgroups(info.data(), restoremode == 1);
    if (prdgrid.GetSafeHwnd()) prdgrid.ShowWindow(products ? SW_SHOW : SW_HIDE);
    if (rawgrid.GetSafeHwnd()) rawgrid.ShowWindow(products ? SW_HIDE : SW_SHOW);
    if (hasctl(kshowunits)) CheckDlgButton(kshowunits, BST_UNCHECKED);
    enableunitcombos();
    // Index 1 stands for products and 0 for raw materials, so only the recalled category is
    // marked; clearall marks both.
    stale[products ? 1 : 0] = 1;
    if (hasunits) recallunits(units.data());
    return 0;
}

int cgrpdlg::paste() {
    std::vector<char> line;
    if (!cmdname[0] || groupq::pasteline(line) != 0) return -1;
    const char* t = line.data();
    // A clipboard line that starts with neither verb is ignored and counts as success; -1 is kept
    // for a missing verb or an unreadable clipboard line.
    const int rc = stricmpn(t, kprdverb, static_cast<int>(std::strlen(kprdverb))) == 0 ||
                           stricmpn(t, krawverb, static_cast<int>(std::strlen(krawverb))) == 0
                       ? recallcmd(t, 1)
                       : 0;
    UpdateData(FALSE);
    return rc;
}

int cgrpdlg::clearall() noexcept {
    cqdialog::clearall();
    if (refdate.GetSafeHwnd()) refdate.settext(krefdefault, 0);
    if (outdate.GetSafeHwnd()) outdate.settext(koutdefault, 0);
    onunselect();
    categorygrid().clearsel(1);
    if (hasctl(kshowunits)) CheckDlgButton(kshowunits, BST_UNCHECKED);
    applyunits();
    stale[0] = stale[1] = 1;
    restarttimer(kunitms);
    oncategory();
    // Emptied before UpdateData(FALSE), which copies both strings into their edits; the other way
    // round the old text would stay on screen.
    searchtext.clear();
    hiddentext.clear();
    if (GetSafeHwnd()) UpdateData(FALSE);
    return 0;
}

// ---- routing ------------------------------------------------------------------------------------

BOOL cgrpdlg::OnCommand(WPARAM wp, LPARAM lp) {
    // lp is the window of the control that sent the message. Menu entries and accelerators have
    // none, and their high word is not a notification code, so it is replaced by 0.
    const UINT id = LOWORD(wp), code = lp == 0 ? 0 : HIWORD(wp);
    if (lp == 0) {
        if (runcommand(id)) return TRUE;
        return cqdialog::OnCommand(wp, lp);
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case kview: onview(); return TRUE;
        case ksearch: onsearch(); return TRUE;
        case kproducts:
        case krawmaterials: oncategory(); return TRUE;
        case kshowunits: applyunits(); return TRUE;
        default:
            // The group buttons, such as kaddnew and krename, have the same ids as the commands,
            // so a click ends up in runcommand too.
            if (id != kview && runcommand(id)) return TRUE;
            break;
        }
    }
    if (id == static_cast<UINT>(kqueryon) && (code == CBN_EDITCHANGE || code == CBN_SELCHANGE)) {
        // Each keystroke or choice restarts the wait, so the timer fires only after a pause of
        // keditms. The message still goes on to the base class.
        KillTimer(kedittimer);
        SetTimer(kedittimer, keditms, nullptr);
    }
    return cqdialog::OnCommand(wp, lp);
}

BOOL cgrpdlg::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) {
    auto* nm = reinterpret_cast<NMHDR*>(lp);
    if (nm) {
        const int id = static_cast<int>(nm->idFrom);
        if (nm->code == NM_RCLICK && (id == ktree || id == klist || id == kgroups)) {
            CPoint pt;
            // NM_RCLICK from a tree carries no position, so the mouse is asked, in the screen
            // coordinates the menus need. The result of 1 tells the control to skip its own
            // handling.
            GetCursorPos(&pt);
            if (id == ktree)
                treemenu(pt);
            else if (id == klist)
                listmenu(pt);
            else
                groupmenu(pt);
            if (result) *result = 1;
            return TRUE;
        }
        if (id == klist && nm->code == LVN_COLUMNCLICK) {
            const int col = reinterpret_cast<NMLISTVIEW*>(nm)->iSubItem;
            sortflag = !sortflag;
            picker.list.sortbycolumn(col, sortflag ? 1 : 0, 0, -1);
            return TRUE;
        }
        if (id == kgroups) {
            switch (nm->code) {
            case TVN_BEGINLABELEDITA: {
                const int refuse = beginlabeledit(reinterpret_cast<NMTVDISPINFOA*>(nm)->item.hItem);
                // A nonzero result forbids the edit, the opposite of the end notification below,
                // where nonzero accepts the new text. There pszText is null when the user
                // cancelled, and endlabeledit is given that null.
                if (result) *result = refuse;
                return TRUE;
            }
            case TVN_ENDLABELEDITA: {
                const auto* di = reinterpret_cast<NMTVDISPINFOA*>(nm);
                const int ok = endlabeledit(di->item.hItem, di->item.pszText);
                if (result) *result = ok;
                return TRUE;
            }
            case TVN_KEYDOWN: {
                const WORD vk = reinterpret_cast<NMTVKEYDOWN*>(nm)->wVKey;
                // While a name is being edited the keys go to the editor window, so Delete there
                // removes a character and does not reach this branch.
                if (vk == VK_F2) onrename();
                if (vk == VK_DELETE) ondelete();
                return TRUE;
            }
            // Sent once for each item removed, also when the tree is emptied or destroyed, so
            // groupschanged can run many times in a row.
            case TVN_DELETEITEMA: groupschanged(); return TRUE;
            default: break;
            }
        }
    }
    return cqdialog::OnNotify(wp, lp, result);
}

void cgrpdlg::OnTimer(UINT_PTR id) {
    if (id == kunittimer) ontimer2();
    // Makes the edit timer fire once per pause. The base class still receives the id afterwards
    // and can act on it.
    if (id == kedittimer) KillTimer(kedittimer);
    cqdialog::OnTimer(id);
}

void cgrpdlg::OnSize(UINT type, int cx, int cy) {
    cqdialog::OnSize(type, cx, cy);
    for (cmacgrid* g : {&prdgrid, &rawgrid}) {
        // Size messages can arrive before the grids have been created, so those not ready yet are
        // passed over.
        if (!g->isready() || !g->GetSafeHwnd()) continue;
        CRect r;
        g->GetClientRect(&r);
        // Repeats the size message with the grid's current client area after the base class has
        // done its own sizing, so each grid lays itself out again even if its window did not
        // change.
        g->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.Width(), r.Height()));
    }
}

void cgrpdlg::OnMouseMove(UINT flags, CPoint pt) {
    // Moves over a child window normally go to that child, so following the drag depends on the
    // dialog holding the mouse capture.
    if (dragging) groupdragmove(pt);
    cqdialog::OnMouseMove(flags, pt);
}

void cgrpdlg::OnLButtonUp(UINT flags, CPoint pt) {
    // The drag ends before the base class sees the button release.
    if (dragging) groupdragend();
    cqdialog::OnLButtonUp(flags, pt);
}
