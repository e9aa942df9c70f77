#pragma once
// The desktop alert: a small frameless window with a caption of its own
// (icon, text, close box) holding a body dialog made from a template. It is
// top-most, never takes the focus, has no task-bar entry, slides in at the
// bottom-right corner of the primary screen's available area and closes
// itself after its auto-close time. The window object is made with new and
// deletes itself when the window dies; so does the body.
#include "mfc/wnd/afxwin.h"
#include "mfc/wnd/dialog.h"

// The body: a child dialog of the alert, made from the template given to
// Create through its run-time class. Enter and Escape go to OnOK and
// OnCancel, which do nothing here.
class CMFCDesktopAlertDialog : public CDialogEx {
    DECLARE_DYNCREATE(CMFCDesktopAlertDialog)
public:
    CMFCDesktopAlertDialog() = default;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()
};

class CMFCDesktopAlertWnd : public CWnd {
    DECLARE_DYNAMIC(CMFCDesktopAlertWnd)
public:
    // The framework's own timers (above 0xE000, apart from any program's).
    static constexpr UINT_PTR auto_close_timer = 0xE201;
    static constexpr UINT_PTR slide_timer = 0xE202;
    static constexpr int slide_step_ms = 20;

    CMFCDesktopAlertWnd() = default;

    // Milliseconds until the window closes itself (WM_CLOSE); 0 closes it
    // at the first tick. Set before Create.
    void SetAutoCloseTime(int ms) { m_nAutoCloseTime = ms < 0 ? 0 : ms; }
    int GetAutoCloseTime() const { return m_nAutoCloseTime; }
    // 2 slides in from the bottom edge; 0 shows at once; other types are
    // kept and shown as 0.
    void SetAnimationType(int type) { m_nAnimationType = type; }
    int GetAnimationType() const { return m_nAnimationType; }
    // 1 to 200, higher is faster (the slowest slide takes 500 ms).
    void SetAnimationSpeed(UINT speed) { m_nAnimationSpeed = speed < 1 ? 1 : speed > 200 ? 200 : speed; }
    UINT GetAnimationSpeed() const { return m_nAnimationSpeed; }
    void SetSmallCaption(BOOL small = TRUE) { m_bSmallCaption = small; }
    BOOL HasSmallCaption() const { return m_bSmallCaption; }

    // Builds the window and its body from template dlg_id (body: a class
    // derived from CMFCDesktopAlertDialog, null for the plain one) and
    // shows it. pos (-1, -1) is the default place: the bottom-right corner
    // of the primary screen's available area, 8 pixels in; another point is
    // the window's top-left corner. The owner's destruction destroys the
    // alert. Without a display the call answers FALSE, logs one line and
    // makes nothing.
    virtual BOOL Create(CWnd* owner, UINT dlg_id, HMENU menu = nullptr, CPoint pos = CPoint(-1, -1),
                        const CRuntimeClass* body = nullptr);

    CMFCDesktopAlertDialog* GetBody() const { return m_pBody; }
    // The caption's height in pixels and the close box in client pixels.
    int caption_height() const { return m_bSmallCaption ? 14 : 22; }
    CRect close_box_rect() const;
    // Where the window ends (its place once any slide is over).
    CRect final_rect() const { return m_final; }

protected:
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void slide_step();
    int m_nAutoCloseTime = 3000;
    int m_nAnimationType = 0;
    UINT m_nAnimationSpeed = 30;
    BOOL m_bSmallCaption = FALSE;
    CMFCDesktopAlertDialog* m_pBody = nullptr;
    CRect m_final;
    int m_slide_steps = 0;
    int m_slide_done = 0;
};
