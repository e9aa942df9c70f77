// cbtpldlg: opening the planner, its tabs and pages, the queue refresh and
// the split between the tabs and the list.
#include <cstdio>
#include <cstring>

#include "core/cglob.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/screen.h"
#include "link/net/webtask.h"
#include "planner/btpldlg.h"
#include "textutil/dlog.h"

namespace {

constexpr int kimages[] = {458, 459, 460, 461, 462};
constexpr int kupicon = 426;
constexpr int kdownicon = 3577;
constexpr char kqueuekey[] = "-cmdkey[0]~-aggcmdkey[0]";
constexpr char kqueuetype[] = "alloutqf";
constexpr char kqueuefile[] = "pendnoutq.txt";
// The split moves up only while the cursor stays this far below the tabs'
// top, and down only while it stays this far above the list's bottom.
constexpr int kmintab = 100;
constexpr int kminlist = 40;

// The tabs in order: the page each makes and its title.
struct tabentry {
    int page;
    const char* title;
};
constexpr tabentry ktabs[] = {{0, "Commands and Outputs"}, {1, "History of Commands"}};

btpl::pagecreator creators[btpl::kpages] = {};

// A page whose part has not been filled in: an empty window.
class blankpage : public cbtplpage {
public:
    int create(cbtpldlg* planner) override {
        return w_.CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), planner, 0) ? 0 : -1;
    }
    CWnd* wnd() override { return w_.GetSafeHwnd() ? &w_ : nullptr; }

private:
    CWnd w_;
};

}  // namespace

int btpl::setpagecreator(int n, pagecreator make) noexcept {
    if (n < 0 || n >= kpages) return -1;
    creators[n] = make;
    return 0;
}

btpl::pagecreator btpl::getpagecreator(int n) noexcept {
    return n >= 0 && n < kpages ? creators[n] : nullptr;
}

// ---- opening -------------------------------------------------------------------------

BOOL cbtpldlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    ar_.capture();
    tips.Create(this);
    tips.Activate(TRUE);
    images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 5, 1);
    for (int id : kimages) images.Add(AfxLoadIconRes(static_cast<UINT>(id)));
    tab.SetImageList(&images);
    downloadqueues();  // a failure leaves the queue page empty; the server link reports it
    opentabs();
    CRect rc;
    list.GetClientRect(&rc);
    list.insertcolumn(0, ktitle, 'l', rc.Width(), 0);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    UpdateData(FALSE);
    drop_.Register(this);
    const struct {
        int id, icon;
        const char* tip;
    } moves[] = {{kup, kupicon, kuptip}, {kdown, kdownicon, kdowntip}};
    for (const auto& m : moves) {
        auto* b = static_cast<CButton*>(GetDlgItem(m.id));
        if (!b) continue;
        b->SetIcon(AfxLoadIconRes(static_cast<UINT>(m.icon)));
        tips.AddTool(b, m.tip);
        b->EnableWindow(FALSE);
    }
    return TRUE;
}

void cbtpldlg::OnDestroy() {
    hidefinds();
    for (auto& p : pages_)
        if (p && p->wnd()) p->wnd()->DestroyWindow();
    if (cmdinfo.GetSafeHwnd()) cmdinfo.DestroyWindow();
    CDialogEx::OnDestroy();
}

int cbtpldlg::downloadqueues() {
    cwebtask* web = glob.webtask();
    return web ? web->downloadq(kqueuekey, kqueuetype, nullptr, nullptr, nullptr) : -1;
}

void cbtpldlg::opentabs() {
    // A queue path that does not fit stays empty (a cut one would name
    // another file): the page then loads and deletes no queue file.
    const int n = std::snprintf(qpath_, sizeof qpath_, "%s/%s", glob.tmpdir, kqueuefile);
    if (n < 0 || n >= static_cast<int>(sizeof qpath_)) {
        qpath_[0] = '\0';
        dlog("cbtpldlg: the queue path in %s is too long", glob.tmpdir);
    }
    for (const tabentry& t : ktabs) {
        char key[ctabctrl::kkeysize];
        std::snprintf(key, sizeof key, "|%ld||%s", static_cast<long>(t.page), t.title);
        const int at = tab.GetItemCount();
        if (tab.additem(key) != 0) continue;
        TCITEMA item{};
        item.mask = TCIF_IMAGE;
        item.iImage = at;
        tab.SetItem(at, &item);
    }
    tab.selectitem(0);
}

void cbtpldlg::makepage(int n) {
    if (n < 0 || n >= btpl::kpages || pages_[n]) return;
    btpl::pagecreator make = creators[n];
    cbtplpage* made = make ? make() : nullptr;
    pages_[n].reset(made ? made : new blankpage);
    if (n == 0) pages_[n]->setqpath(qpath_);
    if (pages_[n]->create(this) != 0) {
        // A page that cannot make its window is replaced by a blank one.
        pages_[n].reset(new blankpage);
        pages_[n]->create(this);
    }
}

// ---- the tab control's callbacks -----------------------------------------------------------

int cbtpldlg::tabcb::gettabctrl(ctabctrl** control) {
    if (control) *control = &owner_->tab;
    return 0;
}

CWnd* cbtpldlg::tabcb::pagewnd(LPARAM page) const {
    cbtplpage* p = owner_->page(static_cast<int>(page));
    CWnd* w = p ? p->wnd() : nullptr;
    return w && w->GetSafeHwnd() ? w : nullptr;
}

int cbtpldlg::tabcb::activate(int index, LPARAM page, const char* key) {
    ctabctrl& t = owner_->tab;
    if (page == 0) t.SetCurSel(index);
    owner_->makepage(static_cast<int>(page));
    int l = 0, tp = 0, r = 0, b = 0;
    t.getpagerect(&l, &tp, &r, &b);
    resize(index, page, key, l, tp, r, b);
    if (t.getcount() == 1) show(index, page, key);
    return 0;
}

int cbtpldlg::tabcb::show(int, LPARAM page, const char*) {
    if (CWnd* w = pagewnd(page)) {
        w->ShowWindow(SW_SHOW);
        w->Invalidate();
    }
    return 0;
}

int cbtpldlg::tabcb::hide(int, LPARAM page, const char*) {
    if (CWnd* w = pagewnd(page)) w->ShowWindow(SW_HIDE);
    if (cbtplpage* p = owner_->page(static_cast<int>(page))) p->hidefind();
    return 0;
}

int cbtpldlg::tabcb::resize(int, LPARAM page, const char*, int left, int top, int right, int bottom) {
    CWnd* w = pagewnd(page);
    if (!w) return 0;
    CPoint a(left, top), z(right, bottom);
    owner_->tab.ClientToScreen(&a);
    owner_->tab.ClientToScreen(&z);
    owner_->ScreenToClient(&a);
    owner_->ScreenToClient(&z);
    w->MoveWindow(a.x, a.y, z.x - a.x, z.y - a.y, TRUE);
    w->Invalidate();
    return 0;
}

// ---- refresh and page actions ---------------------------------------------------------------

void cbtpldlg::refresh() {
    if (!GetSafeHwnd()) return;
    if (glob.outqdirty) {
        if (downloadqueues() == 0 && pages_[0]) pages_[0]->loadq(qpath_);
        glob.outqdirty = 0;
    }
    const int current = tab.GetCurSel();
    tab.selectitem(current < 0 ? 0 : current);
}

void cbtpldlg::copyfrompage() {
    CWaitCursor wait;
    if (cbtplpage* p = page(tab.GetSafeHwnd() ? tab.GetCurSel() : -1)) p->copytoplanner();
}

void cbtpldlg::findinpage() {
    if (cbtplpage* p = page(tab.GetSafeHwnd() ? tab.GetCurSel() : -1)) p->showfind();
}

void cbtpldlg::hidefinds() {
    for (auto& p : pages_)
        if (p && p->wnd()) p->hidefind();
}

int cbtpldlg::findshown() {
    for (auto& p : pages_)
        if (p && p->wnd() && p->findshown()) return 1;
    return 0;
}

// ---- the split --------------------------------------------------------------------------

int cbtpldlg::arlist::move(HWND w, int x, int y, int cx, int cy, int repaint) {
    owner_->placecontrol(w, x, y, cx, cy);
    return tardialoglist<200>::move(w, x, y, cx, cy, repaint);
}

bool cbtpldlg::placecontrol(HWND w, int& x, int& y, int& cx, int& cy) {
    // The places keep their left edge and width.
    (void)x;
    (void)cx;
    if (tabmille_ <= 0 || !w || (w != tab.GetSafeHwnd() && w != list.GetSafeHwnd())) return false;
    CRect win;
    GetWindowRect(&win);
    const int h = win.Height();
    if (h <= 0) return false;
    const int tabbottom = h * tabmille_ / 1000;
    if (w == tab.GetSafeHwnd()) {
        cy = tabbottom - y;
        return true;
    }
    CRect up;
    if (CWnd* b = GetDlgItem(kup)) b->GetWindowRect(&up);
    y = tabbottom + 1;
    cy = h * listmille_ / 1000 - up.Height() - tabbottom + 1;
    return true;
}

void cbtpldlg::savesplit() {
    if (!tab.GetSafeHwnd() || !list.GetSafeHwnd()) return;
    tab.GetWindowRect(&tabrc_);
    list.GetWindowRect(&listrc_);
    CRect win;
    GetWindowRect(&win);
    // A window without height keeps the values it has.
    if (win.Height() <= 0) return;
    CRect t = tabrc_, l = listrc_;
    ScreenToClient(&t);
    ScreenToClient(&l);
    tabmille_ = t.bottom * 1000 / win.Height();
    listmille_ = l.bottom * 1000 / win.Height();
}

void cbtpldlg::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    if (!list.GetSafeHwnd() || !tab.GetSafeHwnd()) return;
    if (*ar_.countptr() > 0) ar_.onsize(cx, cy);
    tab.GetWindowRect(&tabrc_);
    list.GetWindowRect(&listrc_);
    Invalidate();
}

bool cbtpldlg::ingap(CPoint pt) {
    if (!tab.GetSafeHwnd() || !list.GetSafeHwnd()) return false;
    CRect t, l;
    tab.GetWindowRect(&t);
    list.GetWindowRect(&l);
    ScreenToClient(&t);
    ScreenToClient(&l);
    const CRect gap(t.left, t.bottom, l.right, l.top);
    return pt.x >= gap.left && pt.x < gap.right && pt.y >= gap.top && pt.y < gap.bottom;
}

void cbtpldlg::OnLButtonDown(UINT flags, CPoint pt) {
    if (ingap(pt)) {
        dragging_ = 1;
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
        SetCapture();
        lastpt_ = pt;
        ClientToScreen(&lastpt_);
        SetRedraw(FALSE);
    }
    CDialogEx::OnLButtonDown(flags, pt);
}

void cbtpldlg::OnMouseMove(UINT flags, CPoint pt) {
    if (!dragging_) {
        if (ingap(pt)) ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
        CDialogEx::OnMouseMove(flags, pt);
        return;
    }
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
    CPoint now = pt;
    ClientToScreen(&now);
    CRect t, l;
    tab.GetWindowRect(&t);
    list.GetWindowRect(&l);
    const bool up = now.y < lastpt_.y && now.y > t.top + kmintab;
    const bool down = now.y > lastpt_.y && now.y < l.bottom - kminlist;
    if (up || down) {
        t.bottom = now.y - 2;
        l.top = now.y + 2;
        ScreenToClient(&t);
        ScreenToClient(&l);
        tab.MoveWindow(&t, TRUE);
        list.MoveWindow(&l, TRUE);
        lastpt_ = now;
    }
    savesplit();
    CDialogEx::OnMouseMove(flags, pt);
}

void cbtpldlg::OnLButtonUp(UINT flags, CPoint pt) {
    if (dragging_) {
        dragging_ = 0;
        SetRedraw(TRUE);
        Invalidate();
        list.Invalidate();
        tab.Invalidate();
    }
    ::ReleaseCapture();
    CDialogEx::OnLButtonUp(flags, pt);
}
