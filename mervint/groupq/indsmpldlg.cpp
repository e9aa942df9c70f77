// indsmpldlg: the index tree manager, and the picker page's life, masters,
// marks, codes and operations (its events, menus and searches are in
// indsmpldlg_cmds.cpp).
#include "groupq/indsmpldlg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

#include "qkit/selcmds.h"
#include "core/appobjects.h"
#include "groupq/recall.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "query/cqdialog.h"
#include "query/showqueryerr.h"
#include "textutil/ascii.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

// ---- cindtlmngr ---------------------------------------------------------------------------------

namespace {

constexpr char kindex[] = "indprk1";
constexpr char kcodecol[] = "industry_gp_code";
constexpr char kformat[] = "2|2|2|2|2|2";
constexpr char knamecol[] = "industry_name";
constexpr int knocompanies = 10000;  // added to the data of an index without companies

bool classrow(const char* code) { return code[0] == '0' && (code[1] == '2' || code[1] == '3'); }

// The depth of a padded code (its leading non-zero segments less one) and
// the value of its deepest non-zero segment, in one pass.
int depthof(const char* code, const int* widths, int* value) {
    int at = 0, n = 0;
    *value = -1;
    for (int i = 0; i < ctlmngr::klevels && widths[i] > 0; at += widths[i], ++i) {
        int v = 0;
        for (int k = at; k < at + widths[i] && code[k]; ++k) {
            if (!tu::isdigit(static_cast<unsigned char>(code[k]))) break;
            v = v * 10 + (code[k] - '0');
        }
        if (v == 0) break;
        *value = v;
        ++n;
    }
    return n - 1;
}

}  // namespace

cindtlmngr::cindtlmngr(const char* extracol) noexcept
    : ctlmngr(&indprojmaster, kindex, kcodecol, kformat, knamecol, extracol) {}

cindtlmngr::~cindtlmngr() = default;

int cindtlmngr::fillindices(ctreectrl* tree) { return fillclasses(tree, 0, -1); }

int cindtlmngr::fillclasses(ctreectrl* tree, int image, int unavailable) {
    if (!tree || !tree->GetSafeHwnd()) return -1;
    CWaitCursor wait;
    if (bindcolumns() != 0) return -1;
    const int ndx = master_->findndx(kindex);
    const int codecol = master_->findcol(kcodecol);
    const int namecol = master_->findcol(knamecol);
    const int extracol = unavailable >= 0 ? extra_->findcol("has_co") : -1;
    int widths[klevels + 1] = {};
    for (int i = 0; i < klevels; ++i) widths[i] = getwidth(i);
    HTREEITEM last[klevels] = {};
    {
        selcmds::holddraw hold(tree);
        char code[kcodesize];
        char text[ctreectrl::ktextsize];
        bool first = tree->GetCount() == 0;
        for (int rc = master_->first(ndx); rc == 0; rc = master_->next(ndx)) {
            // The code padded with zeros to the total width (padcode).
            padcode(code, sizeof code, master_->getstr(codecol));
            if (!classrow(code)) continue;
            int value = -1;
            const int depth = depthof(code, widths, &value);
            if (depth < 0 || depth >= klevels) continue;
            ctreectrl::data_t data = value;
            int img = image;
            if (extracol >= 0) {
                const char* has = extra_->getstr(extracol);
                if (has && strieq(has, "N")) {
                    img = unavailable;
                    data += knocompanies;
                }
            }
            const char* name = master_->getstr(namecol);
            strncpyz(text, name ? name : "");
            HTREEITEM parent = depth > 0 ? last[depth - 1] : nullptr;
            HTREEITEM item = nullptr;
            if (first) {
                // The first item sets the tree's style; the rest go in directly.
                item = tree->insertitem(-1, parent, data, text, img, img);
                first = false;
            } else {
                strtrimlr(text, text, " \t\r\n");
                item = tree->appenditem(parent, data, text, img);
            }
            if (item) last[depth] = item;
        }
    }
    unbindcolumns();
    return 0;
}

// ---- the page's life ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(cindsmpldlg, CDialogEx)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr struct {
    int id;
    const char* tip;
} ktips[] = {
    {cindsmpldlg::klist, "List of Indices"},
    {cindsmpldlg::ktree, "Tree of Indices"},
    {cindsmpldlg::kautoedit, "Enter text here for auto search on Indices"},
    {cindsmpldlg::ksearchedit, "Enter text here for embedded search on Indices"},
    {cindsmpldlg::ksearch, "Start search"},
    {cindsmpldlg::kview, "Toggle switch for Tree / List view"},
    {cindsmpldlg::kunselect, "Uncheck all selected Indices"},
    {cindsmpldlg::kselected, "List of Selected Indices"},
};

// Images 0-4: not marked, marked, without companies, can be chosen, chosen.
constexpr UINT kicons[] = {151, 156, 342, 407, 406};

}  // namespace

cindsmpldlg::cindsmpldlg(CWnd* parent, UINT templ) noexcept : CDialogEx(templ, parent) {}

cindsmpldlg::~cindsmpldlg() {
    if (GetSafeHwnd()) DestroyWindow();
}

cqdialog* cindsmpldlg::host() const { return dynamic_cast<cqdialog*>(GetParent()); }

void cindsmpldlg::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    if (GetDlgItem(ktree) && !tree.GetSafeHwnd()) DDX_Control(dx, ktree, tree);
    if (GetDlgItem(klist) && !list.GetSafeHwnd()) DDX_Control(dx, klist, list);
    if (GetDlgItem(kselected) && !selected.GetSafeHwnd()) DDX_Control(dx, kselected, selected);
    if (GetDlgItem(ksearchedit)) DDX_Text(dx, ksearchedit, searchtext);
    if (GetDlgItem(kautoedit)) {
        DDX_Text(dx, kautoedit, autotext);
        DDV_MaxChars(dx, autotext, ktextsize);
    }
}

BOOL cindsmpldlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    if (tree.GetSafeHwnd()) tree.bindudlr();
    if (cqdialog* h = host()) {
        h->tooltip.Activate(TRUE);
        for (const auto& t : ktips)
            if (CWnd* w = GetDlgItem(t.id)) h->tooltip.AddTool(w, t.tip);
    }
    CRect client;
    GetClientRect(&client);
    *anchorcount() = 0;
    ardlgonsize(anchors(), anchorcount(), anchorcapacity(), m_hWnd, client.Width(), client.Height());
    if (!images.GetSafeHandle() && images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1))
        for (UINT icon : kicons) images.Add(AfxLoadIconRes(icon));
    if (tree.GetSafeHwnd()) tree.SetImageList(&images, TVSIL_NORMAL);
    if (list.GetSafeHwnd()) {
        list.setqualifier(listcb, this);
        list.SetImageList(&images, LVSIL_SMALL);
    }
    treelevel = listlevel = 0;
    showtree();
    if (list.GetSafeHwnd()) {
        CWaitCursor wait;
        CRect r;
        list.GetWindowRect(&r);
        list.insertcolumn(0, klisttitle, 'l', r.Width() * 51 / 100, 0);
        list.SetColumnWidth(0, 400);
        if (selected.GetSafeHwnd()) selected.insertcolumn(0, kfirstheader, 'l', 400, 0);
        list.Invalidate();
        if (selected.GetSafeHwnd()) selected.Invalidate();
    }
    for (int id : {kautoedit, ksearchedit})
        if (auto* edit = static_cast<CEdit*>(GetDlgItem(id))) edit->SetLimitText(ktextsize - 1);
    return TRUE;
}

void cindsmpldlg::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    if (!GetSafeHwnd() || *anchorcount() == 0) return;
    ardlgonsize(anchors(), anchorcount(), anchorcapacity(), m_hWnd, cx, cy);
    Invalidate();
}

BOOL cindsmpldlg::PreTranslateMessage(MSG* msg) {
    cqdialog* h = host();
    if (h && h->tooltip.GetSafeHwnd()) h->tooltip.RelayEvent(msg);
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_F2 && GetKeyState(VK_CONTROL) < 0)
        return h ? h->PreTranslateMessage(msg) : FALSE;
    return FALSE;
}

// ---- masters and fill ---------------------------------------------------------------------------

void cindsmpldlg::setmasters(const char* spec) {
    if (!spec || !*spec) return;
    std::string copy = spec;
    cparse p;
    p.set(copy.data());
    while (p.skip(" \t"), p.more()) {
        char value[2000] = "";
        if (!p.keyfield(kmaster, value)) {
            p.step();
            continue;
        }
        char path[1024] = "";
        if (cqdialog* h = host()) h->getmasterfile(path, static_cast<int>(sizeof path), value);
        if (path[0] && !indprojmaster.isloaded()) {
            indprojmaster.reset(path);
            if (indprojmaster.getpath()[0]) indprojmaster.load();
        }
        if (!indprojmaster.isloaded()) continue;
        // A later "-indproj" replaces the manager; the earlier one is freed.
        if (tree.GetSafeHwnd()) tree.DeleteAllItems();
        if (list.GetSafeHwnd()) list.DeleteAllItems();
        if (selected.GetSafeHwnd()) selected.DeleteAllItems();
        mngr = std::make_unique<cindtlmngr>();
        listfilled = 0;
    }
}

int cindsmpldlg::fill() {
    if (!mngr) return 0;
    if (tree.GetSafeHwnd()) tree.DeleteAllItems();
    if (selected.GetSafeHwnd()) selected.DeleteAllItems();
    if (list.GetSafeHwnd()) list.DeleteAllItems();
    listfilled = 0;
    const int rc = mngr->fillindices(&tree);
    if (!viewflag) filllistonce();
    return rc;
}

int cindsmpldlg::filllistonce() {
    if (!mngr) return -1;
    if (listfilled || !list.GetSafeHwnd()) return 0;
    mngr->filllist(&list, &tree, mngr->getlevelcount(), nullptr, 0);
    listfilled = 1;
    return 0;
}

// ---- marks --------------------------------------------------------------------------------------

cindsmpldlg::ctcb::~ctcb() = default;
cindsmpldlg::clcb::~clcb() = default;

int cindsmpldlg::ctcb::lbuttondown(void*, HTREEITEM item, data_t, const char*, int onicon, int modifier, int,
                                   int) {
    if (onicon) page_->markclick(item, modifier == 1 ? 1 : 0);
    return 0;
}

int cindsmpldlg::ctcb::maychangeimage(void*, HTREEITEM item, data_t, const char* text, int image) {
    selcmds::followtick(page_->tree, page_->selected, item, text, image, -2);
    return 0;
}

int cindsmpldlg::clcb::onlbuttondown(CWnd*, int row, clistctrl::data_t data, const char*, int onimage,
                                     int modifier, int, int) {
    if (onimage && row >= 0) page_->markclick(selcmds::toitem(data), modifier == 1 ? 1 : 0);
    return 0;
}

int cindsmpldlg::markclick(HTREEITEM item, int subtree) {
    if (!item || !mngr) return -1;
    CWaitCursor wait;
    mngr->markitem(&tree, &list, item, &markstate, subtree, 0);
    header();
    if (selected.GetSafeHwnd()) selected.Invalidate();
    return 0;
}

void cindsmpldlg::header() {
    if (!selected.GetSafeHwnd()) return;
    CRect r;
    selected.GetClientRect(&r);
    char spec[ktextsize];
    std::snprintf(spec, sizeof spec, kheader, selected.GetItemCount(), r.Width());
    selected.setcolumns(spec);
}

int cindsmpldlg::isselected(HTREEITEM item) {
    int image = 0;
    return tree.getimage(&image, item) == 0 && image != 0 ? 1 : 0;
}

int cindsmpldlg::unselectall() {
    if (!mngr || !selected.GetSafeHwnd() || selected.GetItemCount() == 0) return 0;
    CWaitCursor wait;
    mngr->unselectall(&tree, &list, &markstate);
    header();
    selected.Invalidate();
    return 0;
}

int cindsmpldlg::clear() {
    searchtext.Empty();
    autotext.Empty();
    searching_ = 1;  // the emptied auto-search edit searches nothing
    SetDlgItemText(ksearchedit, "");
    SetDlgItemText(kautoedit, "");
    searching_ = 0;
    return unselectall();
}

// ---- codes --------------------------------------------------------------------------------------

int cindsmpldlg::marktest(void* page, HTREEITEM item) {
    auto* p = static_cast<cindsmpldlg*>(page);
    return p->test_ ? p->test_(p, item) : p->isselected(item);
}

// After a marked item's children: a wholly marked subtree becomes one
// entry at the start of its children's range (their entries dropped);
// otherwise the item's own entry follows its children's. Entries past the
// table are counted, not written.
int cindsmpldlg::record(void* page, int first, int next, HTREEITEM item, int, int count, int marked) {
    auto* p = static_cast<cindsmpldlg*>(page);
    const bool all = count == marked;
    const int at = all ? first : next;
    if (at >= 0 && at < static_cast<int>(p->items.size())) {
        p->items[static_cast<std::size_t>(at)] = item;
        p->whole[static_cast<std::size_t>(at)] = all && count > 1 ? 1 : 0;
        p->lastentry = at;
    }
    return all ? 1 : next - first + 1;
}

int cindsmpldlg::recordrange(marktestfn test) {
    items.assign(kcapacity, nullptr);
    whole.assign(kcapacity, 0);
    lastentry = -1;
    if (!tree.GetSafeHwnd()) return 0;
    CWaitCursor wait;
    test_ = test;
    cudlrwtv& u = tree.getudlr();
    const int n = u.visit(u.none(), marktest, this, record, this, 0, 0);
    test_ = nullptr;
    return n;
}

int cindsmpldlg::codelist(char* buf, int size, marktestfn test) {
    if (!buf || size <= 0) return -1;
    buf[0] = 0;
    const int n = recordrange(test);
    if (n >= kcapacity) return -1;
    if (!mngr) return n == 0 ? 0 : -1;
    std::string out;
    char code[ctlmngr::kcodesize];
    for (int i = 0; i < n; ++i) {
        if (i) out += '|';
        out += mngr->itemcode(code, sizeof code, items[static_cast<std::size_t>(i)], &tree, 0, "");
        if (whole[static_cast<std::size_t>(i)]) out += '*';
    }
    if (static_cast<int>(out.size()) >= size) return -1;
    std::memcpy(buf, out.c_str(), out.size() + 1);
    return 0;
}

std::vector<HTREEITEM> cindsmpldlg::matchcodes(const char* codes) {
    std::vector<HTREEITEM> hits;
    if (!codes || !*codes || !mngr || !tree.GetSafeHwnd()) return hits;
    std::unordered_set<std::string> exact;
    std::vector<std::string> prefixes;
    char padded[ctlmngr::kcodesize];
    for (const std::string& c : groupq::splitlist(codes, '|', kcapacity)) {
        if (const std::size_t star = c.find('*'); star != std::string::npos)
            prefixes.push_back(c.substr(0, star));
        else
            exact.insert(mngr->padcode(padded, sizeof padded, c.c_str()));
    }
    char code[ctlmngr::kcodesize];
    for (HTREEITEM i = tree.GetRootItem(); i; i = tree.nextitem(i)) {
        mngr->itemcode(code, sizeof code, i, &tree, 1, "");
        bool match = exact.count(code) > 0;
        for (std::size_t k = 0; !match && k < prefixes.size(); ++k)
            match = stricmpn(code, prefixes[k].c_str(), static_cast<int>(prefixes[k].size())) == 0;
        if (match) hits.push_back(i);
    }
    return hits;
}

// ---- the host's operations ----------------------------------------------------------------------

int cindsmpldlg::validate(const char*) {
    if (selected.GetSafeHwnd() && selected.GetItemCount() > 0) return 0;
    showqueryerr(13, 0, kword);
    return -1;
}

int cindsmpldlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    std::vector<char> codes(kcodessize);
    if (codelist(codes.data(), kcodessize, nullptr) != 0) return -1;
    const std::size_t n = std::strlen(codes.data());
    if (std::strlen(buf) + n + 20 >= static_cast<std::size_t>(size)) return -1;
    std::snprintf(buf, static_cast<std::size_t>(size), " -indcode{%s} ", codes.data());
    return 0;
}

int cindsmpldlg::recall(const char* text, int) {
    std::string copy = text ? text : "";
    std::vector<char> codes(kcodessize);
    cparse p;
    p.set(copy.data());
    while (p.skip(" \t"), p.more()) {
        if (p.key("-indcode"))
            groupq::recallfield(p, codes.data(), kcodessize, "-indcode");
        else
            p.step();
    }
    if (!codes[0] || !mngr) return 0;
    CWaitCursor wait;
    {
        selcmds::holddraw hold(&tree);
        // A recalled code marks its item; one marked already stays marked.
        for (HTREEITEM i : matchcodes(codes.data())) mngr->markitem(&tree, &list, i, &markstate, 0, 1);
    }
    header();
    tree.Invalidate();
    return 0;
}

int cindsmpldlg::cmd(void*, const char* verb, cvu::argcur&) {
    if (!verb || !*verb) return -1;
    if (strieq(verb, "candelrows"))
        return selected.GetSafeHwnd() && selected.GetNextItem(-1, LVNI_SELECTED) >= 0 ? 0 : -1;
    if (!strieq(verb, "delrows")) return -1;
    if (!selected.GetSafeHwnd() || !mngr) return 0;
    std::vector<HTREEITEM> picked;
    for (int r = selected.GetNextItem(-1, LVNI_SELECTED); r >= 0; r = selected.GetNextItem(r, LVNI_SELECTED))
        picked.push_back(selcmds::toitem(selected.getitemdata(r)));
    for (HTREEITEM i : picked) mngr->markitem(&tree, &list, i, &markstate, 0, 0);
    header();
    return 0;
}
