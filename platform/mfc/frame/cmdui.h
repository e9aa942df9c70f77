#pragma once
// Command routing helpers and CCmdUI: the update of a command's user
// interface (ribbon element, status pane, menu item) asked of the handlers
// on its route at idle. A command with no handler on its route is disabled.
#include "mfc/wnd/afxwin.h"

#ifndef CN_COMMAND
#define CN_COMMAND 0
#endif
#ifndef CN_UPDATE_COMMAND_UI
#define CN_UPDATE_COMMAND_UI (-1)
#endif

// Filled by a probe: the route has a handler for the command.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

class CCmdUI {
public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    // The status bar, or the ribbon element being updated (cast it to its
    // class: (CMFCRibbonButton*)ui->m_pOther).
    CObject* m_pOther = nullptr;
    UINT m_nIndexMax = 0;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(LPCSTR text);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks the route of target (usually a frame) and disables the command
    // when no handler is found and disable_if_no_handler is set.
    BOOL DoUpdate(CCmdTarget* target, BOOL disable_if_no_handler);

    // What the last update set (for the owner of the element).
    BOOL m_enabled = TRUE;
    int m_check = -1;  // -1 untouched
    bool m_text_set = false;
    CString m_text;
};

#define ON_UPDATE_COMMAND_UI(id, fn)                                                                     \
    {                                                                                                    \
        MxCommand, WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(id),           \
            static_cast<UINT>(id), MX_THUNK((MX_SELF->*fn)(reinterpret_cast<CCmdUI*>(lp)); return TRUE;) \
    }                                                                                                    \
    ,
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, fn)                                                        \
    {                                                                                                      \
        MxCommand, WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(first),          \
            static_cast<UINT>(last), MX_THUNK((MX_SELF->*fn)(reinterpret_cast<CCmdUI*>(lp)); return TRUE;) \
    }                                                                                                      \
    ,

namespace mx {

// The command entries of one object's map chain: runs the first entry for
// (id, code); with info set it only reports that one exists. For
// CN_UPDATE_COMMAND_UI extra is the CCmdUI.
BOOL cmd_map(CCmdTarget* target, UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info);

// Runs the update pass now (what idle does): the main frame's ribbon,
// status bar and open menus, and every frame's bars.
void update_command_ui();

// Frames register bars whose elements are updated at idle.
class cmdui_client {
public:
    virtual ~cmdui_client() = default;
    virtual void update_cmd_ui() = 0;
};
void add_cmdui_client(cmdui_client* c);
void remove_cmdui_client(cmdui_client* c);

}  // namespace mx
