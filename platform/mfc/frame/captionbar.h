#pragma once
// The caption bar: a strip under the ribbon with a button, a text and an
// image. A subclass may host a dialog in it (create it in WM_CREATE and
// size it in WM_SIZE). Shown and hidden like a pane: ShowWindow, then the
// frame's RecalcLayout.
#include "mfc/frame/cmdui.h"

class CMFCCaptionBar : public CWnd {
    DECLARE_DYNAMIC(CMFCCaptionBar)
public:
    enum BarElementAlignment { ALIGN_INVALID, ALIGN_LEFT, ALIGN_RIGHT, ALIGN_CENTER };

    CMFCCaptionBar() = default;
    ~CMFCCaptionBar() override;

    // height -1: the default, which fits a dialog 14 dialog units high.
    BOOL Create(DWORD style, CWnd* parent, UINT id, int height = -1, BOOL message_bar = FALSE);
    int GetHeight() const { return m_nHeight; }
    BOOL IsMessageBarMode() const { return m_bIsMessageBarMode; }

    void SetButton(LPCSTR label, UINT cmd, BarElementAlignment align = ALIGN_LEFT, BOOL has_dropdown = TRUE);
    void SetButtonToolTip(LPCSTR tip, LPCSTR description = nullptr);
    void RemoveButton();
    void SetText(const CString& text, BarElementAlignment align = ALIGN_RIGHT);
    void RemoveText();
    void SetBitmap(HBITMAP bitmap, COLORREF transparent, BOOL stretch = FALSE,
                   BarElementAlignment align = ALIGN_RIGHT);
    void SetBitmap(UINT bitmap_id, COLORREF transparent, BOOL stretch = FALSE,
                   BarElementAlignment align = ALIGN_RIGHT);
    void SetImageToolTip(LPCSTR tip, LPCSTR description = nullptr);
    void RemoveBitmap();

    CString GetButtonText() const { return m_strBtnText; }
    UINT GetButtonCommand() const { return m_uiBtnID; }
    CString GetText() const { return m_strText; }
    CString GetImageToolTip() const { return m_strImageToolTip; }
    HBITMAP GetBitmap() const { return m_hBitmap; }
    // The elements' settings as the program gave them.
    BarElementAlignment GetAlignment(int element) const {
        return element == 0 ? m_btnAlign : element == 1 ? m_textAlign : m_bmpAlign;
    }
    BOOL button_has_dropdown() const { return m_bBtnHasDropDown; }
    CString button_tooltip() const { return m_strBtnToolTip; }
    CString button_description() const { return m_strBtnDescription; }
    CString image_description() const { return m_strImageDescription; }
    COLORREF image_transparent() const { return m_clrTransparent; }
    BOOL image_stretched() const { return m_bStretch; }
    // Sends the button's command to the frame (a click on the button).
    void ClickButton();

    static constexpr int default_height = 23;

protected:
    afx_msg void OnDestroy();
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);
    DECLARE_MESSAGE_MAP()

private:
    int m_nHeight = default_height;
    BOOL m_bIsMessageBarMode = FALSE;
    CString m_strBtnText;
    UINT m_uiBtnID = 0;
    BarElementAlignment m_btnAlign = ALIGN_LEFT;
    BOOL m_bBtnHasDropDown = FALSE;
    CString m_strBtnToolTip;
    CString m_strBtnDescription;
    CString m_strText;
    BarElementAlignment m_textAlign = ALIGN_RIGHT;
    HBITMAP m_hBitmap = nullptr;
    bool m_own_bitmap = false;
    COLORREF m_clrTransparent = 0;
    BOOL m_bStretch = FALSE;
    BarElementAlignment m_bmpAlign = ALIGN_RIGHT;
    CString m_strImageToolTip;
    CString m_strImageDescription;
    friend struct caption_paint;
};

namespace mx {
void captionbar_register();
}  // namespace mx
