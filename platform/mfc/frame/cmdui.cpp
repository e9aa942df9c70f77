// CCmdUI and the command-map walk used by the routes.
#include "mfc/frame/cmdui.h"

#include <algorithm>
#include <vector>

// Records what update handlers set on a CCmdUI and finds those handlers by walking message maps.
// DoUpdate sends CN_UPDATE_COMMAND_UI along a target's route and, when nothing answers, may probe
// the same route for a CN_COMMAND handler before it disables the element. cmd_map is the search
// through one object's map chain for either code. Bars registered as clients are refreshed
// together by update_command_ui.
void CCmdUI::Enable(BOOL on) {
    m_enabled = on;
    m_bEnableChanged = TRUE;
}
void CCmdUI::SetCheck(int check) { m_check = check; }
void CCmdUI::SetRadio(BOOL on) { m_check = on ? 1 : 0; }
void CCmdUI::SetText(LPCSTR text) {
    m_text = text ? text : "";
    m_text_set = true;
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disable_if_no_handler) {
    if (!target) return FALSE;
    m_bEnableChanged = FALSE;
    m_bContinueRouting = FALSE;
    BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    // A handler that called Enable and then let routing continue may leave handled FALSE;
    // m_bEnableChanged keeps its choice from being overwritten.
    if (!handled && disable_if_no_handler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        if (!target->OnCmdMsg(m_nID, CN_COMMAND, this, &info)) Enable(FALSE);
    }
    return handled;
}

namespace mx {

BOOL cmd_map(CCmdTarget* target, UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
    if (!target) return FALSE;
    // The map stores CN_UPDATE_COMMAND_UI (-1) as an unsigned value, so the code is converted the
    // same way before comparing.
    const UINT ucode = static_cast<UINT>(code);
    for (const AFX_MSGMAP* map = target->GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->kind != MxEnd; ++e) {
            if (e->kind != MxCommand || e->nCode != ucode || id < e->nID || id > e->nLastID) continue;
            if (info) {
                info->pTarget = target;
                return TRUE;
            }
            LRESULT r = 0;
            if (code == CN_UPDATE_COMMAND_UI) {
                auto* ui = static_cast<CCmdUI*>(extra);
                // Cleared before each handler so that an earlier entry's ContinueRouting does not
                // count for this one.
                ui->m_bContinueRouting = FALSE;
                e->thunk(target, id, 0, reinterpret_cast<LPARAM>(extra), &r);
                if (ui->m_bContinueRouting) continue;
                return TRUE;
            }
            // A thunk that returns FALSE declines the command, and the search goes on through
            // later entries and base maps.
            if (e->thunk(target, id, 0, 0, &r)) return TRUE;
        }
        if (!map->pfnGetBaseMap) break;
    }
    return FALSE;
}

namespace {
std::vector<cmdui_client*>& clients() {
    static std::vector<cmdui_client*> c;
    return c;
}
}  // namespace

void add_cmdui_client(cmdui_client* c) {
    if (c && std::find(clients().begin(), clients().end(), c) == clients().end()) clients().push_back(c);
}
void remove_cmdui_client(cmdui_client* c) {
    auto& v = clients();
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
}

void update_command_ui() {
    // A client may go away during an update handler: walk a copy and
    // check membership before each call.
    std::vector<cmdui_client*> copy = clients();
    for (cmdui_client* c : copy)
        if (std::find(clients().begin(), clients().end(), c) != clients().end()) c->update_cmd_ui();
}

}  // namespace mx
