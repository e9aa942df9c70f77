#pragma once
// The application's context-menu and tooltip managers (CWinAppEx's
// GetContextMenuManager and GetTooltipManager). The context-menu manager
// keeps named menu resources: AddMenu stores a name with a menu id, and
// ShowPopupMenu loads a stored menu (CMenu::LoadMenu, so the frame layer's
// menu loader must be linked) and tracks its first popup. The tooltip
// manager only stores its parameters. Plain data: constructible before the
// platform starts, no Qt. UI thread only.
#include <vector>

#include "mfc/wnd/menu.h"

#ifndef AFX_TOOLTIP_TYPE_ALL
#define AFX_TOOLTIP_TYPE_DEFAULT 0x0001
#define AFX_TOOLTIP_TYPE_TOOLBAR 0x0002
#define AFX_TOOLTIP_TYPE_TAB 0x0004
#define AFX_TOOLTIP_TYPE_ALL 0xFFFF
#endif

class CContextMenuManager : public CObject {
public:
    CContextMenuManager() = default;
    ~CContextMenuManager() override = default;

    // Stores menu_id under name (a second name for an id replaces the
    // first; an empty or null name is refused). FALSE when refused.
    BOOL AddMenu(LPCSTR name, UINT menu_id);
    BOOL AddMenu(UINT name_string_id, UINT menu_id);
    // The stored menu id of the name (ignoring case), else 0.
    UINT GetMenuIdByName(LPCSTR name) const;
    // The stored names, in the order they were stored.
    int GetMenuCount() const { return static_cast<int>(m_menus.size()); }
    LPCSTR GetMenuName(int index) const;
    // Loads the stored menu id, tracks its first popup (the menu itself
    // when it has none) at the screen point for owner and answers TRUE when
    // a command was chosen (posted to owner). FALSE for a menu id not
    // stored or not loadable, or when the menu was dismissed.
    BOOL ShowPopupMenu(UINT menu_id, int x, int y, CWnd* owner, BOOL own_message = FALSE,
                       BOOL right_align = FALSE);
    // The same answering the chosen command (0 when dismissed).
    UINT TrackPopupMenu(UINT menu_id, int x, int y, CWnd* owner);

private:
    struct entry {
        CString name;
        UINT id;
    };
    std::vector<entry> m_menus;
};

// Tooltip looks (stored only).
struct CMFCToolTipInfo {
    BOOL m_bBoldLabel = TRUE;
    BOOL m_bDrawDescription = TRUE;
    BOOL m_bDrawIcon = TRUE;
    BOOL m_bRoundedCorners = FALSE;
    BOOL m_bDrawSeparator = FALSE;
    BOOL m_bVislManagerTheme = FALSE;
    int m_nMaxDescrWidth = 200;
    COLORREF m_clrFill = static_cast<COLORREF>(-1);
    COLORREF m_clrFillGradient = static_cast<COLORREF>(-1);
    COLORREF m_clrText = static_cast<COLORREF>(-1);
    COLORREF m_clrBorder = static_cast<COLORREF>(-1);
};

class CTooltipManager : public CObject {
public:
    CTooltipManager() = default;
    ~CTooltipManager() override = default;
    // Stores the parameters for the tooltip kinds of types (a copy of
    // params; null keeps the defaults). Later calls replace the same kinds.
    void SetTooltipParams(UINT types, const CRuntimeClass* tooltip_class = nullptr,
                          const CMFCToolTipInfo* params = nullptr);
    // The stored parameters of one kind (a single AFX_TOOLTIP_TYPE_ bit);
    // FALSE when none were set for it.
    BOOL GetTooltipParams(UINT type, const CRuntimeClass** tooltip_class, CMFCToolTipInfo* params) const;

private:
    struct entry {
        UINT types;
        const CRuntimeClass* cls;
        CMFCToolTipInfo info;
    };
    std::vector<entry> m_params;
};
