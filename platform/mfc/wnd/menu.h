#pragma once
// CMenu: menus are data in a handle table; a popup is shown with a Qt menu
// only while TrackPopupMenu runs.
#include "mfc/wnd/wnd.h"

class CMenu : public CObject {
public:
    HMENU m_hMenu = nullptr;

    CMenu() = default;
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    operator HMENU() const noexcept { return m_hMenu; }
    HMENU GetSafeHmenu() const noexcept { return m_hMenu; }
    static CMenu* FromHandle(HMENU h);
    BOOL Attach(HMENU h);
    HMENU Detach();

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    // The menu resource id, or name (ignoring case; a MAKEINTRESOURCE id
    // also works), built by the loader the frame layer registers. FALSE when
    // it is missing, when no loader is registered, or when this object
    // already holds a menu.
    BOOL LoadMenu(UINT id);
    BOOL LoadMenu(LPCSTR name);
    BOOL DestroyMenu();

    // MF_POPUP items take the submenu's handle as id; MF_SEPARATOR needs no text.
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr);
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr);
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr);
    BOOL DeleteMenu(UINT position, UINT flags);
    BOOL RemoveMenu(UINT position, UINT flags);
    UINT EnableMenuItem(UINT item, UINT flags);
    UINT CheckMenuItem(UINT item, UINT flags);
    UINT GetMenuState(UINT item, UINT flags) const;
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int pos) const;
    int GetMenuString(UINT item, LPSTR buf, int size, UINT flags) const;
    int GetMenuString(UINT item, CString& text, UINT flags) const;
    CMenu* GetSubMenu(int pos) const;

    // Sends WM_INITMENUPOPUP to the owner, then answers the chosen command
    // (TPM_RETURNCMD) or posts it to the owner as WM_COMMAND; 0 when the
    // menu is dismissed.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);
};

BOOL DestroyMenu(HMENU h);

namespace mx {
// Builds menu resource id (name null) or name into a new menu handle *out;
// FALSE when there is no such menu. The frame layer, which holds the menu
// tables, registers it; null unregisters.
using menu_loader = BOOL (*)(HMENU* out, UINT id, LPCSTR name);
void set_menu_loader(menu_loader fn) noexcept;
}  // namespace mx
