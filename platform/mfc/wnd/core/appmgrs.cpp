// The context-menu and tooltip managers of CWinAppEx.
#include "mfc/wnd/appmgrs.h"

// Keeps two small registries: menus, found by name or resource id, and tooltip settings, found by
// type bit. Registering a menu stores just its name and id, and a known id is renamed instead of
// added twice. The resource is loaded afresh each time a menu is tracked, and only for a
// registered id. Showing a menu goes through tracking and turns the chosen command into a
// WM_COMMAND for the owner.
BOOL CContextMenuManager::AddMenu(LPCSTR name, UINT menu_id) {
    if (!name || !*name) return FALSE;
    for (entry& e : m_menus) {
        if (e.id == menu_id) {
            e.name = name;
            return TRUE;
        }
    }
    m_menus.push_back({CString(name), menu_id});
    return TRUE;
}

BOOL CContextMenuManager::AddMenu(UINT name_string_id, UINT menu_id) {
    CString name;
    if (!name.LoadString(name_string_id)) return FALSE;
    return AddMenu(name, menu_id);
}

UINT CContextMenuManager::GetMenuIdByName(LPCSTR name) const {
    if (!name) return 0;
    for (const entry& e : m_menus)
        if (e.name.CompareNoCase(name) == 0) return e.id;
    return 0;
}

LPCSTR CContextMenuManager::GetMenuName(int index) const {
    if (index < 0 || index >= GetMenuCount()) return nullptr;
    return m_menus[static_cast<std::size_t>(index)].name;
}

UINT CContextMenuManager::TrackPopupMenu(UINT menu_id, int x, int y, CWnd* owner) {
    bool stored = false;
    for (const entry& e : m_menus) stored = stored || e.id == menu_id;
    if (!stored) return 0;
    CMenu menu;
    if (!menu.LoadMenu(menu_id)) return 0;
    CMenu* popup = menu.GetSubMenu(0);
    CMenu* shown = popup ? popup : &menu;
    // TPM_RETURNCMD makes the result the chosen command id, with 0 for a dismissed menu, so the
    // local menu is done with on return.
    return static_cast<UINT>(
        shown->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, x, y, owner));
}

BOOL CContextMenuManager::ShowPopupMenu(UINT menu_id, int x, int y, CWnd* owner, BOOL, BOOL) {
    const UINT cmd = TrackPopupMenu(menu_id, x, y, owner);
    if (!cmd) return FALSE;
    // Posted, not sent: the handler runs later, from the message loop.
    if (owner && owner->m_hWnd) ::PostMessageA(owner->m_hWnd, WM_COMMAND, MAKEWPARAM(cmd, 0), 0);
    return TRUE;
}

void CTooltipManager::SetTooltipParams(UINT types, const CRuntimeClass* tooltip_class,
                                       const CMFCToolTipInfo* params) {
    // A type bit lives in at most one entry: setting 0x2 over an entry for 0x7 leaves that one
    // 0x5.
    for (entry& e : m_params) e.types &= ~types;
    std::erase_if(m_params, [](const entry& e) { return e.types == 0; });
    m_params.push_back({types, tooltip_class, params ? *params : CMFCToolTipInfo{}});
}

BOOL CTooltipManager::GetTooltipParams(UINT type, const CRuntimeClass** tooltip_class,
                                       CMFCToolTipInfo* params) const {
    for (const entry& e : m_params) {
        if (e.types & type) {
            if (tooltip_class) *tooltip_class = e.cls;
            if (params) *params = e.info;
            return TRUE;
        }
    }
    return FALSE;
}
