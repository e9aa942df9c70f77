// The caption bar: its elements, its place among the frame's bars and
// its button's command.
#include "mfc/frame/captionbar.h"

#include "mfc/frame/framewnd.h"
#include "mfc/wnd/resimage.h"

IMPLEMENT_DYNAMIC(CMFCCaptionBar, CWnd)

BEGIN_MESSAGE_MAP(CMFCCaptionBar, CWnd)
    ON_WM_DESTROY()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CMFCCaptionBar::~CMFCCaptionBar() {
    // The window must go while this is still a CMFCCaptionBar: in the base destructor, virtual
    // calls no longer reach this class's message map, and OnDestroy would not take the bar off the
    // frame.
    if (m_hWnd) DestroyWindow();
    RemoveBitmap();
}

BOOL CMFCCaptionBar::Create(DWORD style, CWnd* parent, UINT id, int height, BOOL message_bar) {
    if (!parent) return FALSE;
    // Registers the widget factory for "MxCaptionBar" before a window of that class is created.
    mx::captionbar_register();
    // Zero and negative heights, including the default argument -1, become 23.
    m_nHeight = height > 0 ? height : default_height;
    m_bIsMessageBarMode = message_bar;
    CRect rc(0, 0, 0, m_nHeight);
    if (!CWnd::Create("MxCaptionBar", "", style | WS_CHILD, rc, parent, id)) return FALSE;
    // Under a parent that is not a CFrameWnd the bar is still created, but no frame lays it out.
    if (auto* f = DYNAMIC_DOWNCAST(CFrameWnd, parent)) f->add_bar(this, CFrameWnd::bar_top);
    return TRUE;
}

void CMFCCaptionBar::OnDestroy() {
    if (auto* f = DYNAMIC_DOWNCAST(CFrameWnd, GetParent())) f->remove_bar(this);
    CWnd::OnDestroy();
}

void CMFCCaptionBar::SetButton(LPCSTR label, UINT cmd, BarElementAlignment align, BOOL has_dropdown) {
    m_strBtnText = label ? label : "";
    m_uiBtnID = cmd;
    m_btnAlign = align;
    m_bBtnHasDropDown = has_dropdown;
    // Settings may be made before Create; they are stored, and only an existing window needs
    // repainting.
    if (m_hWnd) Invalidate();
}

void CMFCCaptionBar::SetButtonToolTip(LPCSTR tip, LPCSTR description) {
    m_strBtnToolTip = tip ? tip : "";
    m_strBtnDescription = description ? description : "";
}

void CMFCCaptionBar::RemoveButton() {
    m_strBtnText.Empty();
    // Id 0 makes ClickButton do nothing, while the empty label stops both drawing and hit testing.
    m_uiBtnID = 0;
    if (m_hWnd) Invalidate();
}

void CMFCCaptionBar::SetText(const CString& text, BarElementAlignment align) {
    m_strText = text;
    m_textAlign = align;
    if (m_hWnd) Invalidate();
}

void CMFCCaptionBar::RemoveText() { SetText(CString(), m_textAlign); }

void CMFCCaptionBar::SetBitmap(HBITMAP bitmap, COLORREF transparent, BOOL stretch,
                               BarElementAlignment align) {
    // Clears the ownership flag too, so a bitmap passed in by handle stays the caller's to delete.
    RemoveBitmap();
    m_hBitmap = bitmap;
    m_clrTransparent = transparent;
    m_bStretch = stretch;
    m_bmpAlign = align;
    if (m_hWnd) Invalidate();
}

void CMFCCaptionBar::SetBitmap(UINT bitmap_id, COLORREF transparent, BOOL stretch,
                               BarElementAlignment align) {
    HBITMAP b = LoadBitmapA(nullptr, MAKEINTRESOURCEA(bitmap_id));
    SetBitmap(b, transparent, stretch, align);
    // Must follow the call above, which resets the flag through RemoveBitmap; set earlier, it
    // would be lost and the loaded bitmap never deleted.
    m_own_bitmap = b != nullptr;  // a missing bitmap leaves none
}

void CMFCCaptionBar::SetImageToolTip(LPCSTR tip, LPCSTR description) {
    m_strImageToolTip = tip ? tip : "";
    m_strImageDescription = description ? description : "";
}

void CMFCCaptionBar::RemoveBitmap() {
    if (m_own_bitmap && m_hBitmap) ::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    m_own_bitmap = false;
}

void CMFCCaptionBar::ClickButton() {
    if (m_uiBtnID == 0) return;
    auto* f = DYNAMIC_DOWNCAST(CFrameWnd, GetParent());
    // SendMessage returns only after the frame has handled the command.
    if (f && f->m_hWnd) f->SendMessage(WM_COMMAND, MAKEWPARAM(m_uiBtnID, 0), 0);
}

void CMFCCaptionBar::OnLButtonUp(UINT, CPoint pt) {
    // The button sits at the left (or right) end, as wide as its text.
    if (m_strBtnText.IsEmpty() || !m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    // Uses the same width formula as the widget's painting. A label of 10 bytes gives 10 * 7 + 16
    // = 86, so a left-aligned button takes x below 86.
    int w = m_strBtnText.GetLength() * 7 + 16;
    bool hit = m_btnAlign == ALIGN_RIGHT ? pt.x >= client.right - w : pt.x < w;
    if (hit) ClickButton();
}
