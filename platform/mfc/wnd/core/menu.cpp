/*
 * Keeps menus as plain item lists in a table keyed by handle, and builds Qt menus from them only
 * when one is shown. CMenu methods look up their handle in that table and edit the list, so a
 * change shows in a Qt menu only once it is filled again. A popup item stores its submenu's handle
 * in its id, which is how searching, filling and destroying go down the tree. Pop-up menus are
 * filled for one showing, while a menu bar's submenus are refilled each time they are about to
 * open. Chosen commands go to the owner window as posted WM_COMMAND messages, unless the caller
 * asked for the command as a return value.
 */
#include "mfc/wnd/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mfc/base/textcodec.h"
#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/responder.h"

namespace {

// The id is a command number, or the submenu's handle when flags has MF_POPUP; test that flag
// before reading it.
struct item {
    UINT flags;
    UINT_PTR id;
    std::string text;
};
// The table entry behind one HMENU. It owns temp, but attached points to a CMenu owned elsewhere,
// which has to clear the pointer through Detach before it goes.
struct menu_data {
    std::vector<item> items;
    std::unique_ptr<CMenu> temp;  // FromHandle's object
    CMenu* attached = nullptr;
};

// A std::map keeps its entries in place, so a menu_data pointer stays good while other menus are
// created or destroyed, and dies only with its own entry.
std::map<std::uintptr_t, menu_data>& menus() {
    static std::map<std::uintptr_t, menu_data> m;
    return m;
}
// Handles only count up and are not given out again after a menu is destroyed, so a stale handle
// is not found instead of naming a newer menu.
std::uintptr_t g_next = 0x100;

// A null handle gives nullptr as well, since numbering starts above zero.
menu_data* get(HMENU h) {
    auto it = menus().find(reinterpret_cast<std::uintptr_t>(h));
    return it == menus().end() ? nullptr : &it->second;
}

HMENU create() {
    std::uintptr_t id = g_next++;
    menus()[id];
    return reinterpret_cast<HMENU>(id);
}

// The index of an item by command (searching submenus) or by position.
menu_data* locate(HMENU h, UINT item_id, UINT flags, std::size_t* index) {
    // The result is the menu that directly holds the item, which may be a submenu of h, and index
    // counts within that menu. If item 2 of h is a popup whose first item is command 40, a search
    // for 40 returns the popup's menu with index 0. A position is looked up in h alone.
    menu_data* m = get(h);
    if (!m) return nullptr;
    if (flags & MF_BYPOSITION) {
        if (item_id >= m->items.size()) return nullptr;
        *index = item_id;
        return m;
    }
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const item& it = m->items[i];
        // A popup item is searched through but not matched itself, because its id is a handle and
        // could equal a command number by chance.
        if (it.flags & MF_POPUP) {
            if (menu_data* sub = locate(reinterpret_cast<HMENU>(it.id), item_id, flags, index)) return sub;
        } else if (!(it.flags & MF_SEPARATOR) && it.id == item_id) {
            *index = i;
            return m;
        }
    }
    return nullptr;
}

// Adds the items of menu h to q; pick receives the chosen command.
void fill(QMenu* q, HMENU h, const std::function<void(UINT)>& pick) {
    // Calls itself for popup items with the same pick, so a command at any depth ends in one
    // callback.
    menu_data* m = get(h);
    if (!m) return;
    for (const item& it : m->items) {
        if (it.flags & MF_SEPARATOR) {
            q->addSeparator();
            continue;
        }
        QString text = mx::to_qstring(it.text);
        text.replace('\t', QString("\t"));
        if (it.flags & MF_POPUP) {
            QMenu* sub = q->addMenu(text);
            sub->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
            fill(sub, reinterpret_cast<HMENU>(it.id), pick);
            continue;
        }
        QAction* a = q->addAction(text);
        a->setData(QVariant::fromValue<qulonglong>(it.id));
        UINT id = static_cast<UINT>(it.id);
        // The lambda holds its own copies of pick and id, as it runs long after this loop has
        // ended. With q as context, the connection ends when q does.
        QObject::connect(a, &QAction::triggered, q, [pick, id] { pick(id); });
        a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
        if (it.flags & MF_CHECKED) {
            a->setCheckable(true);
            a->setChecked(true);
        }
    }
}

// Depth first, one text per line: an item Open followed by a popup Recent holding a.txt gives
// "Open\nRecent\na.txt\n".
void collect_texts(HMENU h, std::string& out) {
    if (menu_data* m = get(h))
        for (const item& it : m->items) {
            if (it.flags & MF_SEPARATOR) continue;
            out += it.text;
            out += '\n';
            if (it.flags & MF_POPUP) collect_texts(reinterpret_cast<HMENU>(it.id), out);
        }
}

}  // namespace

BOOL DestroyMenu(HMENU h) {
    menu_data* m = get(h);
    if (!m) return FALSE;
    // The submenu handles are saved first because the item list goes away with the entry.
    std::vector<HMENU> subs;
    for (const item& it : m->items)
        if (it.flags & MF_POPUP) subs.push_back(reinterpret_cast<HMENU>(it.id));
    // Both objects must lose the handle before the erase: erasing deletes temp, and a CMenu
    // destructor that still had a handle would destroy the same menu again.
    if (m->attached) m->attached->m_hMenu = nullptr;
    if (m->temp) m->temp->m_hMenu = nullptr;
    menus().erase(reinterpret_cast<std::uintptr_t>(h));
    for (HMENU s : subs) DestroyMenu(s);
    return TRUE;
}

// An object that still holds a menu destroys it; call Detach first to keep the menu alive.
CMenu::~CMenu() {
    if (m_hMenu) DestroyMenu();
}

// Returns the attached object if there is one, otherwise a temporary made once and owned by the
// table entry. Callers must not delete that temporary, and it is gone once the menu is destroyed.
CMenu* CMenu::FromHandle(HMENU h) {
    menu_data* m = get(h);
    if (!m) return nullptr;
    if (m->attached) return m->attached;
    if (!m->temp) {
        m->temp = std::make_unique<CMenu>();
        m->temp->m_hMenu = h;
    }
    return m->temp.get();
}

BOOL CMenu::Attach(HMENU h) {
    menu_data* m = get(h);
    if (!m || m_hMenu) return FALSE;
    m->attached = this;
    m_hMenu = h;
    return TRUE;
}

// Gives the handle up without destroying the menu, so the caller is now responsible for it.
HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    if (menu_data* m = get(h))
        if (m->attached == this) m->attached = nullptr;
    m_hMenu = nullptr;
    return h;
}

namespace {
mx::menu_loader g_menu_loader = nullptr;
}  // namespace

void mx::set_menu_loader(menu_loader fn) noexcept { g_menu_loader = fn; }

BOOL CMenu::LoadMenu(UINT id) {
    HMENU h = nullptr;
    if (m_hMenu || !g_menu_loader || !g_menu_loader(&h, id, nullptr)) return FALSE;
    // If the loaded menu can't be attached, it is destroyed here, since no one else would hold its
    // handle.
    if (Attach(h)) return TRUE;
    ::DestroyMenu(h);
    return FALSE;
}

BOOL CMenu::LoadMenu(LPCSTR name) {
    if (!name) return FALSE;
    auto bits = reinterpret_cast<std::uintptr_t>(name);
    // A pointer value that fits in 16 bits is a resource number made by MAKEINTRESOURCE, not a
    // string: 0x0081 loads menu 129 and must not be read as text.
    if (bits >> 16 == 0) return LoadMenu(static_cast<UINT>(bits));
    HMENU h = nullptr;
    if (m_hMenu || !g_menu_loader || !g_menu_loader(&h, 0, name)) return FALSE;
    if (Attach(h)) return TRUE;
    ::DestroyMenu(h);
    return FALSE;
}

BOOL CMenu::CreateMenu() { return CreatePopupMenu(); }
// Bars and pop-ups share one kind of entry; the difference only appears when the items are shown.
BOOL CMenu::CreatePopupMenu() {
    if (m_hMenu) return FALSE;
    HMENU h = create();
    return Attach(h);
}
BOOL CMenu::DestroyMenu() {
    // Detaching first leaves m_hMenu null before the entry goes. For a FromHandle object the next
    // call deletes this very object, so no member may be used after it.
    HMENU h = Detach();
    return ::DestroyMenu(h);
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCSTR text) {
    menu_data* m = get(m_hMenu);
    if (!m) return FALSE;
    m->items.push_back(item{flags, id, text && !(flags & MF_SEPARATOR) ? text : ""});
    return TRUE;
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
    menu_data* m = get(m_hMenu);
    if (!m) return FALSE;
    std::size_t at = m->items.size();
    if (flags & MF_BYPOSITION) {
        // With three items, position 1 inserts before the second, while position 7 leaves at on 3
        // and appends.
        if (position < at) at = position;
    } else {
        std::size_t i;
        // The command counts only if it is directly in this menu, because at indexes this list;
        // otherwise the item goes to the end.
        if (menu_data* owner = locate(m_hMenu, position, 0, &i); owner == m) at = i;
    }
    // MF_BYPOSITION says how to read the position argument and is no property of the item, so it
    // is not stored.
    m->items.insert(
        m->items.begin() + static_cast<std::ptrdiff_t>(at),
        item{flags & ~static_cast<UINT>(MF_BYPOSITION), id, text && !(flags & MF_SEPARATOR) ? text : ""});
    return TRUE;
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
    std::size_t i;
    menu_data* m = locate(m_hMenu, position, flags, &i);
    if (!m) return FALSE;
    // The whole item is replaced, state included: a check mark or greying not passed again in
    // flags is lost.
    m->items[i] = item{flags & ~static_cast<UINT>(MF_BYPOSITION), id, text ? text : ""};
    return TRUE;
}

// Takes out only the item. A popup's submenu stays in the table, and its handle remains usable.
BOOL CMenu::RemoveMenu(UINT position, UINT flags) {
    std::size_t i;
    menu_data* m = locate(m_hMenu, position, flags, &i);
    if (!m) return FALSE;
    m->items.erase(m->items.begin() + static_cast<std::ptrdiff_t>(i));
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags) {
    std::size_t i;
    menu_data* m = locate(m_hMenu, position, flags, &i);
    if (!m) return FALSE;
    // Copied before the erase, since the submenu handle is still needed afterwards.
    item it = m->items[i];
    m->items.erase(m->items.begin() + static_cast<std::ptrdiff_t>(i));
    if (it.flags & MF_POPUP) ::DestroyMenu(reinterpret_cast<HMENU>(it.id));
    return TRUE;
}

UINT CMenu::EnableMenuItem(UINT id, UINT flags) {
    std::size_t i;
    menu_data* m = locate(m_hMenu, id, flags, &i);
    if (!m) return static_cast<UINT>(-1);
    // The same flags argument carries MF_BYPOSITION for the search and the new state, so the state
    // bits are masked out here. Passing neither bit enables the item. The old state is returned,
    // or -1 when there is no such item.
    UINT old = m->items[i].flags & (MF_GRAYED | MF_DISABLED);
    m->items[i].flags =
        (m->items[i].flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

UINT CMenu::CheckMenuItem(UINT id, UINT flags) {
    std::size_t i;
    menu_data* m = locate(m_hMenu, id, flags, &i);
    if (!m) return static_cast<UINT>(-1);
    UINT old = m->items[i].flags & MF_CHECKED;
    m->items[i].flags = (m->items[i].flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

UINT CMenu::GetMenuState(UINT id, UINT flags) const {
    std::size_t i;
    menu_data* m = locate(m_hMenu, id, flags, &i);
    return m ? m->items[i].flags : static_cast<UINT>(-1);
}

int CMenu::GetMenuItemCount() const {
    menu_data* m = get(m_hMenu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT CMenu::GetMenuItemID(int pos) const {
    menu_data* m = get(m_hMenu);
    // Zero means either out of range or a separator; a popup gives -1, as it has a handle and no
    // command.
    if (!m || pos < 0 || static_cast<std::size_t>(pos) >= m->items.size()) return 0;
    const item& it = m->items[pos];
    if (it.flags & MF_POPUP) return static_cast<UINT>(-1);
    return (it.flags & MF_SEPARATOR) ? 0 : static_cast<UINT>(it.id);
}

int CMenu::GetMenuString(UINT id, LPSTR buf, int size, UINT flags) const {
    std::size_t i;
    menu_data* m = locate(m_hMenu, id, flags, &i);
    if (!buf || size <= 0) return 0;
    if (!m) {
        buf[0] = '\0';
        return 0;
    }
    const std::string& t = m->items[i].text;
    // One byte is kept back for the terminator: a size of 5 asks for at most 4 bytes of text. The
    // returned length leaves the terminator out.
    std::size_t n = mx::utf8_cut(t.data(), t.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buf, t.data(), n);
    buf[n] = '\0';
    return static_cast<int>(n);
}

int CMenu::GetMenuString(UINT id, CString& text, UINT flags) const {
    std::size_t i;
    menu_data* m = locate(m_hMenu, id, flags, &i);
    text = m ? CString(m->items[i].text) : CString();
    return text.GetLength();
}

CMenu* CMenu::GetSubMenu(int pos) const {
    menu_data* m = get(m_hMenu);
    if (!m || pos < 0 || static_cast<std::size_t>(pos) >= m->items.size()) return nullptr;
    const item& it = m->items[pos];
    return (it.flags & MF_POPUP) ? FromHandle(reinterpret_cast<HMENU>(it.id)) : nullptr;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT) {
    HMENU h = m_hMenu;
    if (!get(h)) return FALSE;
    HWND howner = owner ? owner->m_hWnd : nullptr;
    if (howner) mx::deliver(howner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(h), 0);
    // The window's WM_INITMENUPOPUP handler may change or even destroy the menu, so the handle is
    // looked up again and the texts are collected only after it.
    if (!get(h)) return FALSE;

    mx::modal_request req;
    req.kind = mx::modal_kind::popup_menu;
    collect_texts(h, req.text);
    req.flags = flags;
    req.handle = howner;
    mx::modal_reply reply = mx::ask_responder(req);
    UINT cmd = 0;
    if (reply.mode == mx::modal_reply::answer) {
        cmd = reply.command;
    } else {
        QMenu menu(mx::owner_widget(howner));
        QMenu* top = &menu;
        // Records the command and closes the outermost menu, which ends exec() even if the choice
        // was made in a submenu. If the user dismisses the menu, cmd stays 0.
        fill(&menu, h, [top, &cmd](UINT id) {
            cmd = id;
            top->close();
        });
        if (reply.mode == mx::modal_reply::run && reply.drive) {
            auto drive = reply.drive;
            // A zero timer fires only once exec() is running its event loop, so drive finds the
            // menu already open.
            QTimer::singleShot(0, &menu, [drive, howner] { drive(howner); });
        }
        menu.exec(QPoint(x, y));
    }
    if (!cmd) return FALSE;
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(cmd);
    // Posted, not sent: the owner handles the command from its message loop after this call has
    // returned.
    if (howner) ::PostMessageA(howner, WM_COMMAND, MAKEWPARAM(cmd, 0), 0);
    return TRUE;
}

namespace mx {

void fill_menu_bar(QMenuBar* bar, HMENU h, HWND owner) {
    // Clearing first lets the same bar be filled again; an unknown handle leaves it empty.
    bar->clear();
    menu_data* m = get(h);
    if (!m) return;
    // A command chosen in the bar reaches the window as WM_COMMAND.
    auto post_command = [owner](UINT id) { ::PostMessageA(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0); };
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const item& it = m->items[i];
        // Skipped in the bar but still counted by i, so the index sent later is the item's place
        // in the menu: in File, separator, Edit, the last one has index 2.
        if (it.flags & MF_SEPARATOR) continue;
        const bool enabled = !(it.flags & (MF_GRAYED | MF_DISABLED));
        if (!(it.flags & MF_POPUP)) {
            QAction* a = bar->addAction(mx::to_qstring(it.text));
            a->setEnabled(enabled);
            a->setData(QVariant::fromValue<qulonglong>(it.id));
            const auto id = static_cast<UINT>(it.id);
            QObject::connect(a, &QAction::triggered, bar, [post_command, id] { post_command(id); });
            continue;
        }
        auto sub_handle = reinterpret_cast<HMENU>(it.id);
        QMenu* sub = bar->addMenu(mx::to_qstring(it.text));
        sub->setEnabled(enabled);
        fill(sub, sub_handle, post_command);
        // Before it opens the window may change its items (WM_INITMENUPOPUP).
        const auto index = static_cast<LPARAM>(i);
        QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, sub_handle, owner, index, post_command] {
            if (!table_get(owner)) return;
            deliver(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub_handle), index);
            // Refilled after the handler has run, so that items it added, greyed or checked show
            // in this very opening.
            sub->clear();
            fill(sub, sub_handle, post_command);
        });
    }
}

}  // namespace mx
