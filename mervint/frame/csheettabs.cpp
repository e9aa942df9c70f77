// csheettabs: the sheet tab dialog's tab callbacks, set-up, sizing and
// destruction, and its page lookups.
#include "frame/csheettabs.h"

#include "frame/csheetpage.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/ddx.h"
#include "textutil/strings.h"

namespace {

// Ties a tab bar to its sheet pages. Each tab carries its page's pointer as an LPARAM, with -1 for
// no page; the bar calls the qualifier, which turns the value back into a page and sizes, shows,
// hides or deletes it. The dialog around them lays out the bar from its size list and loads the
// tab icons. Pages are deleted in removing(), so OnDestroy notifies the bar of a removal for every
// tab before the window goes.
csheetpage* topage(LPARAM page) { return page == -1 ? nullptr : reinterpret_cast<csheetpage*>(page); }

}  // namespace

BEGIN_MESSAGE_MAP(csheettabs, CDialogEx)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

// ---- the tab bar's callbacks ----------------------------------------------------------

csheettabs::ctqualifier::ctqualifier(csheettabs* o, ctabctrl* t) noexcept
    : cqualifier("cb"), owner(o), tab(t) {}

int csheettabs::ctqualifier::gettabctrl(ctabctrl** control) {
    if (control) *control = tab;
    return tab ? 0 : -1;
}

int csheettabs::ctqualifier::resize(int, LPARAM page, const char*, int left, int top, int right, int bottom) {
    csheetpage* p = topage(page);
    if (!p) return -1;
    if (p->GetSafeHwnd()) p->MoveWindow(left, top, right - left, bottom - top, TRUE);
    return 0;
}

int csheettabs::ctqualifier::selecting(int, LPARAM page, const char*) {
    csheetpage* p = topage(page);
    if (!p) return -1;
    // Tells the dialog which page was picked; the base pagechosen does nothing, so a derived
    // dialog can react by overriding it.
    if (owner) owner->pagechosen(p);
    return 0;
}

int csheettabs::ctqualifier::show(int, LPARAM page, const char*) {
    csheetpage* p = topage(page);
    if (!p) return -1;
    if (p->GetSafeHwnd()) {
        p->ShowWindow(SW_SHOW);
        p->Invalidate();
    }
    return 0;
}

int csheettabs::ctqualifier::hide(int, LPARAM page, const char*) {
    csheetpage* p = topage(page);
    if (!p) return -1;
    if (p->GetSafeHwnd()) {
        p->ShowWindow(SW_HIDE);
        p->Invalidate();
    }
    return 0;
}

int csheettabs::ctqualifier::activate(int index, LPARAM page, const char* key) {
    if (!topage(page) || !tab) return -1;
    int l = 0, t = 0, r = 0, b = 0;
    // The page gets the bar's present page area before its tab is selected, so it already has the
    // right size when it comes up.
    tab->getpagerect(&l, &t, &r, &b);
    resize(index, page, key, l, t, r, b);
    tab->selectitem(index);
    return 0;
}

int csheettabs::ctqualifier::removing(int, LPARAM page, const char*, int) {
    // A tab without a page gives null, which delete accepts. Deleting the page also destroys its
    // window.
    delete topage(page);
    return 0;
}

int csheettabs::ctqualifier::destroy(int, LPARAM, const char*) { return 0; }

// ---- the dialog ---------------------------------------------------------------------

csheettabs::csheettabs(const int* icons, int count)
    : CDialogEx(IDD),
      qualifier(this, &tab),
      tab("cbtab", &qualifier, nullptr, -1, 0, 0, 0, 0),
      icons_(icons),
      iconcount_(icons ? count : 0) {
    tab.setmargins(3, 3, 3, 3);
}

csheettabs::~csheettabs() = default;

void csheettabs::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, ktab, tab);
}

// The list is applied once and the dialog moved to its rectangle shrunk by
// a pixel and back, so that a size pass lays the tab bar out.
BOOL csheettabs::OnInitDialog() {
    CDialogEx::OnInitDialog();
    if (arentries()) {
        *arcountptr() = 0;
        ardlgapply(arentries(), arcountptr(), arcapacity(), m_hWnd, 0, 0, nullptr, nullptr);
        CRect r;
        GetWindowRect(&r);
        // GetWindowRect answers in screen coordinates, but a child window is moved in its parent's
        // client coordinates.
        if (CWnd* parent = GetParent()) parent->ScreenToClient(&r);
        MoveWindow(r.left + 1, r.top + 1, r.Width() - 2, r.Height() - 2, TRUE);
        MoveWindow(r.left, r.top, r.Width(), r.Height(), TRUE);
    }
    images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 1);
    // Images are added in list order, so the image number settabimage takes is the icon's position
    // in the list.
    for (int i = 0; i < iconcount_; ++i) images.Add(AfxLoadIconRes(static_cast<UINT>(icons_[i])));
    tab.SetImageList(&images);
    return TRUE;
}

void csheettabs::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    // A count of zero means there are no entries to lay out, as before OnInitDialog has applied
    // the list.
    if (arentries() && *arcountptr() > 0)
        ardlgapply(arentries(), arcountptr(), arcapacity(), m_hWnd, cx, cy, nullptr, nullptr);
}

void csheettabs::OnDestroy() {
    // WM_DESTROY reaches a parent before its children are destroyed, so the tab bar can still be
    // asked for its tabs here.
    for (int i = 0; i < tab.getcount(); ++i) tab.notifyremove(i, 0);
    CDialogEx::OnDestroy();
}

// Handling the message without calling the base stops it here; the default handling would pass it
// on to the parent window.
void csheettabs::OnContextMenu(CWnd*, CPoint) {}

void csheettabs::pagechosen(csheetpage*) {}

// ---- pages and tabs -----------------------------------------------------------------

csheetpage* csheettabs::pageat(int n) const {
    if (!tab.GetSafeHwnd() || !tab.isvalidindex(n)) return nullptr;
    return topage(tab.getpage(n));
}

int csheettabs::currenttab() const { return tab.GetSafeHwnd() ? tab.GetCurSel() : -1; }

csheetpage* csheettabs::currentpageat() const { return pageat(currenttab()); }

BOOL csheettabs::settabimage(int n, int image) {
    TCITEMA item{};
    // The mask limits the change to the image, so the tab's text and its page pointer stay as they
    // are.
    item.mask = TCIF_IMAGE;
    item.iImage = image;
    return tab.GetSafeHwnd() ? tab.SetItem(n, &item) : FALSE;
}

BOOL csheettabs::settabtext(int n, const char* text) {
    char cut[ktabtext];
    // The item structure wants a writable buffer, hence the local copy, cut to ktabtext - 1
    // characters. It need only last for the SetItem call, as the control keeps its own copy.
    strncpyz(cut, text);
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = cut;
    return tab.GetSafeHwnd() ? tab.SetItem(n, &item) : FALSE;
}
