#pragma once
// The status bar: panes named by string ids along the frame's bottom.
// Pane 0 (ID_SEPARATOR) stretches and shows "Ready"; the keyboard
// indicators stay blank. At idle each pane asks the frame's route through
// CCmdUI: a disabled pane shows no text, SetText sets it.
#include <vector>

#include "mfc/frame/cmdui.h"
#include "mfc/wnd/gdi.h"

#ifndef ID_SEPARATOR
#define ID_SEPARATOR 0
#endif
#ifndef ID_INDICATOR_CAPS
#define ID_INDICATOR_EXT 0xE700
#define ID_INDICATOR_CAPS 0xE701
#define ID_INDICATOR_NUM 0xE702
#define ID_INDICATOR_SCRL 0xE703
#define ID_INDICATOR_OVR 0xE704
#define ID_INDICATOR_REC 0xE705
#endif
#ifndef AFX_IDW_STATUS_BAR
#define AFX_IDW_STATUS_BAR 0xE801
#endif
#ifndef AFX_IDS_IDLEMESSAGE
#define AFX_IDS_IDLEMESSAGE 0xE001
#endif
#ifndef CBRS_BOTTOM
#define CBRS_BOTTOM 0x8000
#endif
#ifndef SBPS_NORMAL
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS 0x0100
#define SBPS_POPOUT 0x0200
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000
#endif

class CMFCStatusBar : public CWnd, public mx::cmdui_client {
    DECLARE_DYNAMIC(CMFCStatusBar)
public:
    CMFCStatusBar() = default;
    ~CMFCStatusBar() override;

    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT id = AFX_IDW_STATUS_BAR);
    // One pane per id, its text from the string of that id.
    BOOL SetIndicators(const UINT* ids, int count);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;

    // update FALSE leaves the repaint to the next paint.
    BOOL SetPaneText(int index, LPCSTR text, BOOL update = TRUE);
    CString GetPaneText(int index) const;
    void SetPaneWidth(int index, int cx);
    int GetPaneWidth(int index) const;
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    UINT GetPaneStyle(int index) const;
    void SetPaneStyle(int index, UINT style);
    // The pane's rectangle in client coordinates.
    void GetItemRect(int index, LPRECT rect) const;
    // Enabled by the last update (a disabled pane shows nothing).
    BOOL IsPaneEnabled(int index) const;

    void update_cmd_ui() override;

    struct pane {
        UINT id;
        UINT style;
        int width;  // pixels; the stretching pane takes what is left
        CString text;
        bool enabled;
    };
    const std::vector<pane>& panes() const { return m_panes; }
    static constexpr int bar_height = 22;

protected:
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    std::vector<pane> m_panes;
    CFont m_font;
};

typedef CMFCStatusBar CStatusBar;

namespace mx {
void statusbar_register();
int statusbar_text_width(LPCSTR text);
}  // namespace mx
