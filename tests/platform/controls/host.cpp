/*
 * Turns each notification that passes the filter into a note, then looks its code up in the answer
 * table for the reply.
 */
#include "host.h"

#include <algorithm>

#include "mfc/wnd/listctrl.h"
#include "mfc/wnd/treectrl.h"

namespace ctltest {

BOOL host::OnNotify(WPARAM, LPARAM lp, LRESULT* result) {
    auto* nm = reinterpret_cast<NMHDR*>(lp);
    // A code filtered out here returns before the lookup, so its entry in answers has no effect.
    if (!only.empty() && std::find(only.begin(), only.end(), nm->code) == only.end()) return FALSE;
    seen_note s{nm->code, -1, 0};
    char cls[64] = "";
    ::GetClassNameA(nm->hwndFrom, cls, sizeof cls);
    // The cast is valid only for codes that carry this struct; others keep item -1 and detail 0.
    if (std::string(cls) == "SysListView32" &&
        (nm->code == LVN_ITEMCHANGING || nm->code == LVN_ITEMCHANGED || nm->code == LVN_INSERTITEM ||
         nm->code == LVN_DELETEITEM || nm->code == LVN_BEGINDRAG)) {
        auto* lv = reinterpret_cast<NMLISTVIEW*>(lp);
        s.item = lv->iItem;
        s.detail = lv->uNewState;
    } else if (std::string(cls) == "SysTreeView32" && nm->code != static_cast<UINT>(NM_CLICK) &&
               nm->code != static_cast<UINT>(NM_DBLCLK) && nm->code != static_cast<UINT>(NM_RCLICK) &&
               nm->code != static_cast<UINT>(NM_SETFOCUS) && nm->code != static_cast<UINT>(NM_KILLFOCUS) &&
               nm->code != TVN_KEYDOWN && nm->code != TVN_BEGINLABELEDIT && nm->code != TVN_ENDLABELEDIT) {
        auto* tv = reinterpret_cast<NMTREEVIEWA*>(lp);
        // A deletion describes its item in itemOld; the handle is narrowed to int.
        s.item = static_cast<int>(reinterpret_cast<std::intptr_t>(
            nm->code == TVN_DELETEITEM ? tv->itemOld.hItem : tv->itemNew.hItem));
        s.detail = tv->action;
    }
    notes.push_back(s);
    auto it = answers.find(nm->code);
    *result = it == answers.end() ? 0 : it->second;
    // An entry of 0 still counts as handled.
    return it != answers.end();
}

}  // namespace ctltest
