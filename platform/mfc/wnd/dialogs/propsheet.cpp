// CPropertySheet and CPropertyPage: the sheet is a dialog built from a
// template it makes for its pages (tab bar, then OK, Cancel and Apply);
// pages are child dialogs made when first shown and placed in the tab
// bar's display area.
#include "mfc/wnd/propsheet.h"

#include <algorithm>

#include "mfc/base/cstring.h"

// Runs a tabbed sheet of page dialogs. make_template measures the pages and fills items_, face_
// and template_, which GetDialogTemplate returns for DoModal and Create. OnInitDialog takes over
// the tab bar, fits the window to the largest page and shows the start page. Later changes ask the
// old page's OnKillActive, then go to show_page, which creates the page if needed and asks its
// OnSetActive. OK and Apply go through apply_all, and the pages' modified_ marks enable the Apply
// button.
IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

BEGIN_MESSAGE_MAP(CPropertySheet, CDialog)
    ON_COMMAND(IDOK, &CPropertySheet::OnSheetOK)
    ON_COMMAND(IDCANCEL, &CPropertySheet::OnSheetCancel)
    ON_COMMAND(ID_APPLY_NOW, &CPropertySheet::OnSheetApply)
END_MESSAGE_MAP()

namespace {

constexpr int kMargin = 6;  // dialog units around the tab bar and the buttons
constexpr int kButtonW = 50;
constexpr int kButtonH = 14;
constexpr int kButtonGap = 4;

const DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

}  // namespace

// ---- CPropertyPage ----------------------------------------------------------

CPropertyPage::CPropertyPage(UINT template_id, UINT caption_id)
    : CDialog(template_id), caption_id_(caption_id) {}

// Leaves the sheet so that pages_ keeps no dead pointer. The sheet's destructor clears sheet_ in
// turn, so either one may go first.
CPropertyPage::~CPropertyPage() {
    if (sheet_) sheet_->RemovePage(this);
}

// Loads the controls from the members on each activation but the first. AddPage, DoModal and
// Create reset shown_before_, so a sheet opened again counts as a first showing.
BOOL CPropertyPage::OnSetActive() {
    if (shown_before_) UpdateData(FALSE);
    shown_before_ = true;
    return TRUE;
}

// Moves the controls into the members; a failed exchange returns FALSE and keeps the user on this
// page.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

// Takes the changes through OnOK and always agrees. A derived page that returns FALSE stops
// apply_all and is brought to the front.
BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

// Empty, so that neither OK nor Cancel ends the page's own dialog; the sheet decides when to
// close.
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}
// FALSE from the active page keeps the sheet open on Cancel.
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

void CPropertyPage::SetModified(BOOL changed) {
    modified_ = changed ? TRUE : FALSE;
    if (sheet_) sheet_->update_apply();
}

// A caption string that loads wins; with no id, or when loading fails, the template's caption is
// used, and an empty text when there is neither.
CString CPropertyPage::GetCaption() const {
    CString text;
    if (caption_id_ && text.LoadString(caption_id_)) return text;
    if (const mx::dlg_template* t = mx::find_dialog(static_cast<int>(m_nIDTemplate)))
        text = t->caption ? t->caption : "";
    return text;
}

BOOL CPropertyPage::PreTranslateMessage(MSG* msg) {
    // Enter and Escape belong to the sheet; the arrows and mnemonics work
    // within the page, and Tab walks on from the page's controls to the
    // sheet's.
    if (msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return FALSE;
    return CDialog::PreTranslateMessage(msg);
}

// ---- CPropertySheet ---------------------------------------------------------

CPropertySheet::CPropertySheet() = default;

CPropertySheet::CPropertySheet(UINT caption_id, CWnd* parent, UINT select_page) {
    caption_.LoadString(caption_id);
    m_pParentWnd = parent;
    // Not checked against the pages, as none are added yet; GetActiveIndex falls back to 0 when it
    // is out of range.
    m_psh.nStartPage = select_page;
}

CPropertySheet::CPropertySheet(LPCSTR caption, CWnd* parent, UINT select_page)
    : caption_(caption ? caption : "") {
    m_pParentWnd = parent;
    m_psh.nStartPage = select_page;
}

CPropertySheet::~CPropertySheet() {
    // The window goes while the pages are still linked; after that they are unlinked, so a page
    // that outlives the sheet doesn't call into it. The pages are not deleted here.
    if (m_hWnd) DestroyWindow();
    for (CPropertyPage* p : pages_) p->sheet_ = nullptr;
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    // A null page or one already in this sheet is ignored.
    if (!page || GetPageIndex(page) >= 0) return;
    // A page belongs to one sheet at a time, so it leaves the old one first.
    if (page->sheet_) page->sheet_->RemovePage(page);
    page->sheet_ = this;
    page->modified_ = FALSE;
    page->shown_before_ = false;
    pages_.push_back(page);
    // The page is already counted, so the third page gets tab index 2.
    if (tab_.m_hWnd) tab_.InsertItem(GetPageCount() - 1, page->GetCaption());
}

// A page that isn't here gives index -1, which the other overload ignores.
void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

void CPropertySheet::RemovePage(int index) {
    if (index < 0 || index >= GetPageCount()) return;
    CPropertyPage* page = pages_[static_cast<std::size_t>(index)];
    pages_.erase(pages_.begin() + index);
    // Unlinked before its window is destroyed, so a SetModified during the teardown no longer
    // reaches the sheet.
    page->sheet_ = nullptr;
    if (page->m_hWnd) page->DestroyWindow();
    if (tab_.m_hWnd) tab_.DeleteItem(index);
    if (!m_hWnd) {
        // With two pages left, a start page of 2 falls back to 0. With none left, the max keeps
        // the limit at 1, so 0 remains valid.
        if (m_psh.nStartPage >= static_cast<UINT>(std::max(1, GetPageCount()))) m_psh.nStartPage = 0;
        return;
    }
    // The pages behind the removed one move down: with page 2 active, removing page 0 makes it
    // page 1.
    if (index < active_) {
        --active_;
    } else if (index == active_) {
        // Set to none first: if the next page refuses, active_ must not name a page that isn't
        // shown. The page that slid into the gap is tried, or the new last one: removing index 2
        // of 3 shows 1.
        active_ = -1;
        if (!pages_.empty()) show_page(std::min(index, GetPageCount() - 1));
    }
    if (tab_.m_hWnd && active_ >= 0) tab_.SetCurSel(active_);
    update_apply();
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i] == page) return static_cast<int>(i);
    return -1;
}

// The shown page while the window is up; otherwise the page it would start with, 0 for an
// out-of-range start and -1 for a sheet without pages.
int CPropertySheet::GetActiveIndex() const {
    if (m_hWnd && active_ >= 0) return active_;
    return m_psh.nStartPage < pages_.size() ? static_cast<int>(m_psh.nStartPage) : (pages_.empty() ? -1 : 0);
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(GetActiveIndex()); }

BOOL CPropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= GetPageCount()) return FALSE;
    if (!m_hWnd) {
        // Before the window exists this only chooses the start page; no page is asked.
        m_psh.nStartPage = static_cast<UINT>(index);
        return TRUE;
    }
    if (index == active_) return TRUE;
    // The old page must agree before show_page is called, since show_page doesn't ask it.
    if (active_ >= 0 && !pages_[static_cast<std::size_t>(active_)]->OnKillActive()) return FALSE;
    return show_page(index) ? TRUE : FALSE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

CTabCtrl* CPropertySheet::GetTabControl() const {
    return tab_.m_hWnd ? const_cast<CTabCtrl*>(&tab_) : nullptr;
}

void CPropertySheet::SetTitle(LPCSTR caption, UINT) {
    caption_ = caption ? caption : "";
    if (m_hWnd) SetWindowText(caption_);
}

// The template: the sheet's font is its first page's; the tab bar and the
// buttons get their places here, and OnInitDialog fits them to the pages.
bool CPropertySheet::make_template(bool buttons) {
    if (pages_.empty()) return false;
    const mx::dlg_template* first = nullptr;
    int pw = 0, ph = 0;
    for (CPropertyPage* p : pages_) {
        const mx::dlg_template* t = mx::find_dialog(static_cast<int>(p->m_nIDTemplate));
        // One page without a template fails the whole sheet. OnInitDialog relies on this, as it
        // reads the same templates without a test.
        if (!t) return false;
        if (!first) first = t;
        int bx, by;
        mx::dialog_base_units(t->face, t->points, &bx, &by, nullptr, nullptr);
        // Each page is measured with its own font's base units, and width and height are taken
        // separately, so the two may come from different pages.
        pw = std::max(pw, mx::mul_div(t->cx, bx, 4));
        ph = std::max(ph, mx::mul_div(t->cy, by, 8));
    }
    // Kept in a member because template_ stores only a pointer to the characters.
    face_ = first->face ? first->face : "MS Shell Dlg";
    int bx, by;
    mx::dialog_base_units(face_.c_str(), first->points, &bx, &by, nullptr, nullptr);
    // Back from pixels to dialog units, rounded up so the largest page isn't cut: 301 pixels at
    // base 6 give (1204 + 5) / 6 = 201, then 4 are added. OnInitDialog replaces these sizes with
    // exact pixels.
    const int cx = (pw * 4 + bx - 1) / bx + 4, cy = (ph * 8 + by - 1) / by + 18;
    buttons_ = buttons;
    items_.clear();
    items_.push_back({"SysTabControl32", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, AFX_IDC_TAB_CONTROL, "",
                      static_cast<short>(kMargin), static_cast<short>(kMargin), static_cast<short>(cx),
                      static_cast<short>(cy), nullptr, 0, 0});
    int width = cx + 2 * kMargin, height = cy + 2 * kMargin;
    if (buttons) {
        const int y = kMargin + cy + kMargin;
        const bool apply = !(m_psh.dwFlags & PSH_NOAPPLYNOW);
        struct {
            int id;
            const char* text;
        } row[] = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {ID_APPLY_NOW, "&Apply"}};
        const int n = apply ? 3 : 2;
        // Right-aligns the row with the tab bar. Three buttons take 3 * 50 + 2 * 4 = 158 units, so
        // with cx 220 the first starts at 6 + 220 - 158 = 68 and the last ends at 226, the bar's
        // right edge.
        int x = kMargin + cx - n * kButtonW - (n - 1) * kButtonGap;
        for (int i = 0; i < n; ++i, x += kButtonW + kButtonGap) {
            DWORD style = kButtonStyle;
            if (row[i].id == IDOK) style = (style & ~static_cast<DWORD>(BS_PUSHBUTTON)) | BS_DEFPUSHBUTTON;
            // Nothing has changed yet; update_apply enables it when a page is marked modified.
            if (row[i].id == ID_APPLY_NOW) style |= WS_DISABLED;
            items_.push_back({"Button", style, 0, row[i].id, row[i].text, static_cast<short>(x),
                              static_cast<short>(y), static_cast<short>(kButtonW),
                              static_cast<short>(kButtonH), nullptr, 0, 0});
        }
        height += kButtonH + kMargin;
    }
    // Holds pointers into caption_, face_ and items_, so those must stay unchanged while the
    // dialog is built from it.
    template_ = mx::dlg_template{0,
                                 caption_.GetString(),
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                                 0,
                                 0,
                                 0,
                                 static_cast<short>(width),
                                 static_cast<short>(height),
                                 false,
                                 face_.c_str(),
                                 first->points,
                                 true,
                                 items_.data(),
                                 items_.size()};
    return true;
}

// The items pointer tells whether make_template has run; without it the base class looks for a
// template.
const mx::dlg_template* CPropertySheet::GetDialogTemplate() const {
    return template_.items ? &template_ : CDialog::GetDialogTemplate();
}

INT_PTR CPropertySheet::DoModal() {
    // -1 when the sheet is already open, has no pages, or a page's template isn't found.
    if (m_hWnd || !make_template(true)) return -1;
    for (CPropertyPage* p : pages_) {
        p->modified_ = FALSE;
        p->shown_before_ = false;
    }
    ended_ = false;
    INT_PTR code = CDialog::DoModal();
    active_ = -1;
    // Dropped after the run, so GetDialogTemplate no longer returns pointers that a later change
    // of caption or pages would leave stale.
    template_ = {};
    return code;
}

// The modeless form, made without OK, Cancel and Apply.
BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD exstyle) {
    if (m_hWnd || !make_template(false)) return FALSE;
    // A style of -1 keeps the made style and adds WS_VISIBLE. Any other replaces it, but without
    // WS_CHILD, as the sheet is a top-level window, and with DS_SETFONT kept.
    if (style != static_cast<DWORD>(-1))
        template_.style = (style & ~static_cast<DWORD>(WS_CHILD)) | DS_SETFONT;
    else
        template_.style |= WS_VISIBLE;
    template_.exstyle = exstyle;
    for (CPropertyPage* p : pages_) {
        p->modified_ = FALSE;
        p->shown_before_ = false;
    }
    ended_ = false;
    return CDialog::Create(0u, parent);
}

BOOL CPropertySheet::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(caption_);
    if (!tab_.SubclassDlgItem(AFX_IDC_TAB_CONTROL, this)) return TRUE;
    for (int i = 0; i < GetPageCount(); ++i)
        tab_.InsertItem(i, pages_[static_cast<std::size_t>(i)]->GetCaption());
    // Fit the tab bar to the largest page, then the buttons and the window
    // to the tab bar.
    int pw = 0, ph = 0;
    for (CPropertyPage* p : pages_) {
        const mx::dlg_template* t = mx::find_dialog(static_cast<int>(p->m_nIDTemplate));
        int bx, by;
        mx::dialog_base_units(t->face, t->points, &bx, &by, nullptr, nullptr);
        pw = std::max(pw, mx::mul_div(t->cx, bx, 4));
        ph = std::max(ph, mx::mul_div(t->cy, by, 8));
    }
    CRect margin(0, 0, kMargin, kMargin);
    // Maps both margins at once: right becomes the horizontal one and bottom the vertical. At base
    // units 6 x 13, 6 units become 9 and 10 pixels.
    MapDialogRect(&margin);
    CRect tab(0, 0, pw, ph);
    // Grows the page area to the whole tab control around it, which moves its left and top off
    // zero; the offset then puts that corner at the margin.
    tab_.AdjustRect(TRUE, &tab);
    tab.OffsetRect(margin.right - tab.left, margin.bottom - tab.top);
    tab_.MoveWindow(&tab);
    int width = tab.right + margin.right, height = tab.bottom + margin.bottom;
    if (buttons_) {
        CRect b(0, 0, kButtonW, kButtonH), gap(0, 0, kButtonGap, kButtonGap);
        MapDialogRect(&b);
        MapDialogRect(&gap);
        // Placed from the right edge leftwards, so a missing Apply button leaves no gap and Cancel
        // takes its place.
        const int ids[] = {ID_APPLY_NOW, IDCANCEL, IDOK};
        int x = tab.right;
        for (int id : ids) {
            CWnd* w = GetDlgItem(id);
            if (!w) continue;
            x -= b.Width();
            // At this point height is the top of the button row: the tab bar's bottom plus one
            // margin.
            w->MoveWindow(x, height, b.Width(), b.Height());
            x -= gap.right;
        }
        height += b.Height() + margin.bottom;
    }
    CRect win, client;
    GetWindowRect(&win);
    GetClientRect(&client);
    // The sizes worked out are the client's, so the frame's share is added: a window 310 wide with
    // a client of 300 gets 10 more.
    SetWindowPos(nullptr, 0, 0, width + win.Width() - client.Width(), height + win.Height() - client.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow(m_pParentWnd);
    // With no active page, GetActiveIndex answers with the start page.
    active_ = -1;
    int start = GetActiveIndex();
    // When the start page refuses, the others are tried in order until one accepts; if none does,
    // active_ stays -1.
    if (start >= 0 && !show_page(start)) {
        for (int i = 0; i < GetPageCount() && active_ < 0; ++i)
            if (i != start) show_page(i);
    }
    return TRUE;
}

// Puts the page at the corner of the tab bar's display area, converted from screen to sheet
// coordinates. The page keeps its template size.
void CPropertySheet::place_page(CPropertyPage* page) {
    CRect area;
    tab_.GetWindowRect(&area);
    ScreenToClient(&area);
    tab_.AdjustRect(FALSE, &area);
    page->SetWindowPos(nullptr, area.left, area.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Shows page index (the shown one has already agreed to leave): made on
// its first showing, then asked OnSetActive; a refusal keeps the old page.
bool CPropertySheet::show_page(int index) {
    CPropertyPage* page = GetPage(index);
    if (!page) return false;
    if (!page->m_hWnd) {
        if (!page->Create(page->m_nIDTemplate, this)) return false;
        place_page(page);
    }
    // Asked before the old page is hidden or active_ changes, so a refusal leaves both as they
    // were.
    if (!page->OnSetActive()) return false;
    if (active_ >= 0 && active_ != index)
        if (CPropertyPage* old = GetPage(active_); old && old->m_hWnd) old->ShowWindow(SW_HIDE);
    active_ = index;
    // Selecting a tab by code sends no TCN_SELCHANGE, so this doesn't come back through OnNotify.
    tab_.SetCurSel(index);
    page->ShowWindow(SW_SHOW);
    return true;
}

BOOL CPropertySheet::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) {
    auto* nm = reinterpret_cast<NMHDR*>(lp);
    if (nm && tab_.m_hWnd && nm->hwndFrom == tab_.m_hWnd) {
        if (nm->code == TCN_SELCHANGING) {
            // TRUE in the result forbids the change, and the tab bar stays on the page that
            // refused.
            CPropertyPage* page = GetPage(active_);
            *result = page && !page->OnKillActive() ? TRUE : FALSE;
            return TRUE;
        }
        if (nm->code == TCN_SELCHANGE) {
            // The tab bar has already moved by now, so when the new page refuses, the selection is
            // set back to the page still shown.
            const int want = tab_.GetCurSel();
            if (!show_page(want)) tab_.SetCurSel(active_);
            *result = 0;
            return TRUE;
        }
    }
    return CDialog::OnNotify(wp, lp, result);
}

// Every page shown so far takes its changes; the first refusal shows its
// page and stops.
bool CPropertySheet::apply_all() {
    if (CPropertyPage* page = GetPage(active_); page && !page->OnKillActive()) return false;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = pages_[static_cast<std::size_t>(i)];
        // A page that was never created holds no input to take.
        if (!page->m_hWnd) continue;
        if (!page->OnApply()) {
            // The active page has agreed to leave at the top of this method, so show_page can be
            // called directly.
            if (i != active_) show_page(i);
            return false;
        }
    }
    // Cleared only when every page has accepted; after a refusal Apply stays enabled.
    for (CPropertyPage* p : pages_) p->modified_ = FALSE;
    update_apply();
    return true;
}

void CPropertySheet::update_apply() {
    if (!m_hWnd) return;
    bool any = std::any_of(pages_.begin(), pages_.end(), [](const CPropertyPage* p) { return p->modified_; });
    // A sheet made without the Apply button has nothing to update here.
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->EnableWindow(any ? TRUE : FALSE);
}

void CPropertySheet::OnSheetOK() {
    if (!apply_all()) return;
    EndDialog(IDOK);
}

void CPropertySheet::OnSheetApply() { apply_all(); }

void CPropertySheet::OnSheetCancel() {
    // Only the active page can refuse. Once it agrees, each page that has a window gets OnCancel
    // before the sheet closes.
    if (CPropertyPage* page = GetPage(active_); page && !page->OnQueryCancel()) return;
    for (CPropertyPage* p : pages_)
        if (p->m_hWnd) p->OnCancel();
    EndDialog(IDCANCEL);
}

// TRUE means the button is known and was handled, not that the pages accepted: PSBTN_OK returns
// TRUE even when one refuses and the sheet stays open.
BOOL CPropertySheet::PressButton(int button) {
    if (!m_hWnd) return FALSE;
    switch (button) {
    case PSBTN_OK: OnSheetOK(); return TRUE;
    case PSBTN_APPLYNOW: OnSheetApply(); return TRUE;
    case PSBTN_CANCEL: OnSheetCancel(); return TRUE;
    default: return FALSE;
    }
}
