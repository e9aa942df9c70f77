#pragma once
// The frame's manager dialogs, each a small modal dialog that the modal
// responder sees under its template id:
// - the windows-manager dialog: the MDI child windows in a list, with
//   Activate, Close Window and OK (and Help when the frame asked for it);
// - the ribbon customisation dialog: what the ribbon offers, with OK and
//   Cancel; it changes nothing.
#include "mfc/frame/framewnd.h"
#include "mfc/wnd/dialog.h"

class CMFCRibbonBar;

// Template ids of the two dialogs (outside the program's resource ids).
constexpr UINT IDD_AFX_WINDOWS_MANAGER = 0xFF40;
constexpr UINT IDD_AFX_RIBBON_CUSTOMIZE = 0xFF41;
// Controls of the windows-manager dialog.
constexpr int IDC_AFX_WINDOWS_LIST = 0xFF50;
constexpr int IDC_AFX_WINDOWS_ACTIVATE = 0xFF51;
constexpr int IDC_AFX_WINDOWS_CLOSE = 0xFF52;

class CMFCWindowsManagerDialog : public CDialog {
    DECLARE_DYNAMIC(CMFCWindowsManagerDialog)
public:
    explicit CMFCWindowsManagerDialog(CMDIFrameWnd* frame, BOOL help_button = FALSE);
    BOOL OnInitDialog() override;
    // The child frames listed, in the list's order.
    const std::vector<HWND>& listed() const noexcept { return m_windows; }

protected:
    afx_msg void OnActivate();
    afx_msg void OnCloseWindow();
    DECLARE_MESSAGE_MAP()

private:
    void fill();
    HWND selected() const;
    CMDIFrameWnd* m_frame;
    BOOL m_help;
    std::vector<HWND> m_windows;
};

class CMFCRibbonCustomizeDialog : public CDialog {
    DECLARE_DYNAMIC(CMFCRibbonCustomizeDialog)
public:
    CMFCRibbonCustomizeDialog(CWnd* parent, CMFCRibbonBar* ribbon);
    CMFCRibbonBar* ribbon() const noexcept { return m_ribbon; }

private:
    CMFCRibbonBar* m_ribbon;
};

namespace mx {
// Registers the two templates (done by the dialogs themselves).
void register_manager_dialogs() noexcept;
}  // namespace mx
