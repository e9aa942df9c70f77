// Message maps and the dispatch order: reflection to the control's object,
// then the map chain from the most-derived class, then Default().
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <QWindow>

#include "mfc/wnd/gdibridge.h"
#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/menu.h"
#include "mfc/wnd/observe.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    // The root of the map chains: no entries before the end marker and no base map, which is what
    // stops the walks below.
    static const AFX_MSGMAP_ENTRY entries[] = {{MxEnd, 0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}
const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

namespace {

// What a map chain can answer, gathered once per chain: per entry kind the
// messages (message kinds) or notification codes (the others) that have an
// entry. Most messages a control is sent (its own LVM_, TVM_, EM_ calls)
// and most notifications it sends have none, and the walk over every map of
// the chain is then skipped. Maps are constant, so a summary never goes
// stale.
constexpr int kkinds = MxReflectMessage + 1;

// Indexed by entry kind. A registered message has no fixed number to store as a key, hence the
// separate flag.
struct chain_summary {
    std::vector<UINT> keys[kkinds];  // sorted
    bool registered[kkinds] = {};    // a registered-message entry
};

bool message_kind(int kind) { return kind == MxMessage || kind == MxReflectMessage; }

// Builds the summary when a thread first meets a chain and returns the stored one afterwards. The
// chain must not be null, because an unused front slot has a null chain and a null summary and
// would match.
const chain_summary& summary_of(const AFX_MSGMAP* chain) {
    thread_local std::unordered_map<const AFX_MSGMAP*, chain_summary> known;
    // A few recent chains in front of the table (a control and its parent
    // take turns).
    struct recent {
        const AFX_MSGMAP* chain = nullptr;
        const chain_summary* summary = nullptr;
    };
    thread_local recent front[16];
    // Dropping four low address bits and keeping the next four picks one of 16 slots: 0x1230 and
    // 0x1330 both land in slot 3 and displace each other. A displaced chain is still found in the
    // table.
    recent& slot = front[(reinterpret_cast<std::uintptr_t>(chain) >> 4) & 15];
    if (slot.chain == chain) return *slot.summary;
    auto [it, added] = known.try_emplace(chain);
    if (added) {
        for (const AFX_MSGMAP* map = chain; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
            for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->kind != MxEnd; ++e) {
                // Kinds outside the array have no key list; may_answer returns true for them, so
                // the full walk decides.
                if (e->kind <= MxEnd || e->kind >= kkinds) continue;
                it->second.keys[e->kind].push_back(message_kind(e->kind) ? e->nMessage : e->nCode);
                // Code 1 with message 0 marks a registered message, whose real number just the
                // thunk can compare.
                if (message_kind(e->kind) && e->nCode == 1 && e->nMessage == 0)
                    it->second.registered[e->kind] = true;
            }
            if (!map->pfnGetBaseMap) break;
        }
        // The binary search in may_answer needs sorted keys; duplicates from several maps do no
        // harm.
        for (auto& v : it->second.keys) std::sort(v.begin(), v.end());
    }
    // The slot may hold a pointer into the table because unordered_map keeps its elements in place
    // when it rehashes.
    slot = {chain, &it->second};
    return it->second;
}

// False is certain and lets the caller skip the walk. True only means a handler is possible: ids
// aren't compared here, and a thunk can still decline.
bool may_answer(const AFX_MSGMAP* chain, int kind, UINT msg, UINT code) {
    if (kind <= MxEnd || kind >= kkinds) return true;
    const chain_summary& s = summary_of(chain);
    // Registered window messages are numbered from 0xC000 up, so lower numbers don't need the
    // flag.
    if (s.registered[kind] && msg >= 0xC000) return true;
    const UINT key = message_kind(kind) ? msg : code;
    return std::binary_search(s.keys[kind].begin(), s.keys[kind].end(), key);
}

}  // namespace

// Walks from the most-derived map to the base and stops at the first thunk that accepts, so a
// derived class's entry comes before its base's. Within one map the order of entries decides.
BOOL CCmdTarget::DispatchMapEntry(int kind, UINT msg, UINT code, UINT id, WPARAM wp, LPARAM lp,
                                  LRESULT* result) {
    LRESULT dummy = 0;
    if (!result) result = &dummy;
    if (!may_answer(GetMessageMap(), kind, msg, code)) return FALSE;
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->kind != MxEnd; ++e) {
            if (e->kind != kind) continue;
            bool match;
            switch (kind) {
            case MxMessage:
            case MxReflectMessage:
                // nCode 1 marks a registered message, checked by the thunk.
                match = e->nMessage == msg || (e->nCode == 1 && e->nMessage == 0 && msg >= 0xC000);
                break;
            case MxCommand:
            // Both the code and the id range must fit: an entry for ids 100 to 110 takes 105 and
            // refuses 111. A single id needs nID and nLastID equal.
            case MxNotify: match = e->nCode == code && id >= e->nID && id <= e->nLastID; break;
            default:  // reflected command or notification
                match = e->nCode == code;
                break;
            }
            if (!match) continue;
            // Thunks of message kinds get the message number, the others the control id, which
            // lets a range handler tell which control it was.
            UINT pass = kind == MxMessage || kind == MxReflectMessage ? msg : id;
            // A thunk that returns false has declined, and the search goes on with later entries
            // and base maps.
            if (e->thunk(this, pass, wp, lp, result)) return TRUE;
        }
        if (!map->pfnGetBaseMap) break;
    }
    return FALSE;
}

// Command thunks receive zero for wParam and lParam; the id and the code are all that is passed on
// from OnCommand.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void*, void*) {
    LRESULT r = 0;
    return DispatchMapEntry(MxCommand, WM_COMMAND, static_cast<UINT>(nCode), nID, 0, 0, &r);
}

// ---- CWnd's map and the base handlers (each runs the default behaviour) ----

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// The base handlers ignore their arguments, as Default() takes the message from the current frame.
// An override that passes changed arguments to its base therefore doesn't change what the default
// behaviour sees.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return static_cast<BOOL>(Default()); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }

// Default() runs here only if no handler claimed the message; a handler that wants the default
// behaviour as well must call it itself.
LRESULT CWnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT r = 0;
    if (!OnWndMsg(msg, wp, lp, &r)) r = Default();
    return r;
}

// Runs on the control's object for a message meant for its parent. Reflected commands and
// notifications are matched by code alone, so the id is passed as 0.
BOOL CWnd::OnChildNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    if (msg == WM_COMMAND) return DispatchMapEntry(MxReflectCommand, msg, HIWORD(wp), 0, wp, lp, result);
    if (msg == WM_NOTIFY) {
        auto* nm = reinterpret_cast<NMHDR*>(lp);
        return nm && DispatchMapEntry(MxReflectNotify, msg, nm->code, 0, wp, lp, result);
    }
    return DispatchMapEntry(MxReflectMessage, msg, 0, 0, wp, lp, result);
}

BOOL CWnd::OnCommand(WPARAM wp, LPARAM lp) {
    UINT id = LOWORD(wp);
    UINT code = HIWORD(wp);
    // Null for commands from menus and accelerators, which have no control to reflect to.
    HWND control = reinterpret_cast<HWND>(lp);
    if (control) {
        // Reflection: the control's own object sees its notification first.
        if (CWnd* child = CWnd::FromHandle(control)) {
            LRESULT r = 0;
            // The comparison with this keeps a window from reflecting to itself. The reflected
            // result is dropped, because OnWndMsg answers every handled WM_COMMAND with 0.
            if (child != this && child->OnChildNotify(WM_COMMAND, wp, lp, &r)) return TRUE;
        }
    }
    return OnCmdMsg(id, static_cast<int>(code), nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lp, LRESULT* result) {
    auto* nm = reinterpret_cast<NMHDR*>(lp);
    if (!nm) return FALSE;
    if (CWnd* child = CWnd::FromHandle(nm->hwndFrom)) {
        // Unlike OnCommand, this hands over the caller's result pointer, so the control's own
        // handler can set the answer to the notification.
        if (child != this && child->OnChildNotify(WM_NOTIFY, nm->idFrom, lp, result)) return TRUE;
    }
    return DispatchMapEntry(MxNotify, WM_NOTIFY, nm->code, static_cast<UINT>(nm->idFrom), nm->idFrom, lp,
                            result);
}

// FALSE tells WindowProc that nobody handled the message and that Default() should run. Commands
// and notifications take their own routes since they are matched by code and id, not by message
// number.
BOOL CWnd::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    LRESULT dummy = 0;
    if (!result) result = &dummy;
    if (msg == WM_COMMAND) {
        if (OnCommand(wp, lp)) {
            *result = 0;
            return TRUE;
        }
        return FALSE;
    }
    if (msg == WM_NOTIFY) return OnNotify(wp, lp, result);
    return DispatchMapEntry(MxMessage, msg, 0, 0, wp, lp, result);
}

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    mx::window_record* r = mx::table_get(m_hWnd);
    // A procedure stored in the record takes over completely; frame_default and the switch below
    // are then not reached.
    if (r && r->proc) return r->proc(m_hWnd, msg, wp, lp);
    if (LRESULT done = 0; mx::frame_default(m_hWnd, msg, wp, lp, &done)) return done;
    switch (msg) {
    case WM_SETTEXT:
        if (r) {
            // A null text is stored as an empty string.
            r->text = lp ? reinterpret_cast<const char*>(lp) : "";
            r->text_from_widget = false;
            if (r->widget) r->widget->setWindowTitle(mx::to_qstring(r->text));
        }
        return TRUE;
    case WM_GETTEXTLENGTH: {
        // Measured on the text GetWindowText returns, so the length agrees with what WM_GETTEXT
        // copies from.
        CString t;
        GetWindowText(t);
        return t.GetLength();
    }
    case WM_GETTEXT: {
        if (!lp || !wp) return 0;
        return GetWindowText(reinterpret_cast<char*>(lp), static_cast<int>(wp));
    }
    // Destroying is the default answer to WM_CLOSE, so a handler that doesn't call Default() keeps
    // the window open.
    case WM_CLOSE: DestroyWindow(); return 0;
    case WM_SETFONT: mx::set_window_font(m_hWnd, reinterpret_cast<HFONT>(wp), lp != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(mx::window_font(m_hWnd));
    case WM_CREATE: return 0;
    case WM_NCLBUTTONDOWN:
        // A press on the caption of a top-level window starts the system's
        // move of the window.
        if (wp == HTCAPTION && r && r->widget && r->widget->isWindow())
            if (QWindow* handle = r->widget->windowHandle()) handle->startSystemMove();
        return 0;
    default: return 0;
    }
}

// Runs the default behaviour of the message being dispatched, at most once per frame: a handler
// and its base class may both call it, and the later call gets the stored result.
LRESULT CWnd::Default() {
    mx::dispatch_frame* f = mx::current_frame();
    // Called outside a dispatch to this window, it goes straight to DefWindowProc and leaves the
    // state of the frame alone. With no frame at all the message is 0.
    if (!f || f->msg.hwnd != m_hWnd)
        return DefWindowProc(f ? f->msg.message : 0, f ? f->msg.wParam : 0, f ? f->msg.lParam : 0);
    if (f->default_done) return f->default_result;
    f->default_asked = true;
    // The request stays recorded in default_asked, while default_done remains false so that the
    // default can still run later.
    if (f->defer_default) return 0;  // the last message of the event runs it
    // Set before the call, so a nested Default() in the same frame returns at once instead of
    // recursing.
    f->default_done = true;
    // For a message made from a Qt event the default is the widget's base event handler. Its
    // answer goes to event_result, and the message itself yields 0.
    if (f->qt_default && f->event && f->base) {
        f->event_result = f->base(f->widget, f->event);
        f->default_result = 0;
    } else {
        f->default_result = DefWindowProc(f->msg.message, f->msg.wParam, f->msg.lParam);
    }
    return f->default_result;
}

// The pointer leads into the frame of the running dispatch, so it must not be kept after the
// handler returns.
const MSG* CWnd::GetCurrentMessage() {
    mx::dispatch_frame* f = mx::current_frame();
    return f ? &f->msg : nullptr;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }
BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }
void CWnd::PostNcDestroy() {}

namespace mx {
namespace {
// Innermost frame of a stack linked through prev; nested sends push further frames on top.
dispatch_frame* g_top = nullptr;
}

dispatch_frame* current_frame() noexcept { return g_top; }
frame_scope::frame_scope(dispatch_frame& f) noexcept : frame(f) {
    f.prev = g_top;
    g_top = &f;
}
// Restoring in the destructor brings back the outer message on every way out of deliver, an
// exception included. Scopes must end in reverse order of creation.
frame_scope::~frame_scope() { g_top = frame.prev; }

LRESULT deliver(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    window_record* r = table_get(w);
    // A handle that isn't in the table, such as that of a destroyed window, is answered with 0.
    if (!r) return 0;
    CWnd* obj = object_for(w);
    dispatch_frame f;
    f.msg = MSG{w, msg, wp, lp, 0, {0, 0}};
    f.widget = r->widget.data();
    // The frame has to be in place before WindowProc runs, since Default() and GetCurrentMessage()
    // read the message from it.
    frame_scope scope(f);
    // Reported before dispatch, so the text is observed even if a handler swallows the message.
    if (msg == WM_SETTEXT) observe_text(w, reinterpret_cast<const char*>(lp));
    // A window without a CWnd object has no message maps; its stored procedure answers, or 0 if it
    // has none.
    if (!obj) return r->proc ? r->proc(w, msg, wp, lp) : 0;
    return obj->WindowProc(msg, wp, lp);
}

}  // namespace mx
