/*
 * Turns tables written with the BEGIN_MESSAGE_MAP, ON_ and END_MESSAGE_MAP macros into constant
 * arrays that route window messages to member functions. A window message reaches DispatchMapEntry
 * with a kind and its numbers; the search starts at the map the virtual GetMessageMap answers and
 * follows the base links from there. A matching entry's thunk casts the target to the class that
 * wrote the map, unpacks wParam and lParam into the handler's arguments, and says whether the
 * message is consumed. The macros only work between BEGIN and END, because they rely on the local
 * types BEGIN declares.
 */
#pragma once
// Message maps. Entries are constant records whose thunks are lambdas, so a
// handler of the wrong signature does not compile. Dispatch looks at the
// most-derived map first, entries in written order, then each base map; the
// first match wins, except that an _EX entry answering FALSE lets the search
// go on.
#include "mfc/base/afx.h"
#include "mfc/wnd/winmsg.h"

// Names are enough here because the macros are only text. They are compiled where a map is
// written, so a file using entries that call CWnd::FromHandle or build a CPoint must have the full
// types by then.
class CCmdTarget;
class CWnd;
class CPoint;

#define afx_msg

// What an entry matches on.
enum MxEntryKind : int {
    // Closes an entry array. Its thunk is null, so a walk over the entries has to stop here before
    // calling anything.
    MxEnd = 0,
    // An entry with nMessage 0 and nCode 1 is the registered-message form, whose real id is
    // compared inside the thunk.
    MxMessage,         // nMessage
    MxCommand,         // WM_COMMAND with nCode, nID..nLastID (code 0 also for menus)
    MxNotify,          // WM_NOTIFY with code nCode, nID..nLastID
    MxReflectCommand,  // reflected WM_COMMAND with code nCode
    MxReflectNotify,   // reflected WM_NOTIFY with code nCode
    MxReflectMessage,  // reflected other message
};

// The thunk runs the handler; it answers FALSE only for an _EX handler that
// declined the message.
typedef BOOL (*MxThunk)(CCmdTarget* self, UINT id, WPARAM wp, LPARAM lp, LRESULT* result);

// Which fields count depends on kind; the unused ones are 0. The macros fill the record by
// position, so reordering or inserting a field means changing every entry macro and the end marker
// too.
struct AFX_MSGMAP_ENTRY {
    int kind;
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    // A plain function pointer, so a thunk can carry no state: whatever it needs comes in through
    // its parameters.
    MxThunk thunk;
};

// One class's entries plus the way to its base. The base link is a function rather than a pointer
// because each map is a static local of its class's GetThisMessageMap, reachable only by calling
// it.
struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Root of the classes that can have a message map. Thunks receive their target as a CCmdTarget
// pointer, so a class must derive from this one to use the macros.
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Command handling: the map chain for WM_COMMAND entries of code nCode
    // and id nID. Classes that route further (dialogs, frames) override it.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

    // Runs the first matching entry of the map chain of this object;
    // answers whether one consumed the message.
    BOOL DispatchMapEntry(int kind, UINT msg, UINT code, UINT id, WPARAM wp, LPARAM lp, LRESULT* result);

    // The static form names exactly one class's map and serves as the base link; the virtual one
    // picks the most-derived map to start from. Linking bases through the virtual form would lead
    // back to the start of the chain.
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

// DECLARE_MESSAGE_MAP makes the members GetThisMessageMap and GetMessageMap; BEGIN_MESSAGE_MAP
// defines them, with the local types ThisClass and TheBaseClass that the ON_ entries use.
#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

// Leaves a function body and an array initializer open, which END_MESSAGE_MAP closes, so only ON_
// entries may stand between the two. baseClass must be a real base of theClass: its
// GetThisMessageMap is protected when made by DECLARE_MESSAGE_MAP, and only a derived class's
// member may take its address.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
        typedef theClass ThisClass [[maybe_unused]];                                  \
        typedef baseClass TheBaseClass;                                               \
        static const AFX_MSGMAP_ENTRY mx_entries[] = {
// The end marker also keeps the array from being empty when a map has no entries. Both the array
// and the map are static, so the returned pointer stays valid after the function returns.
#define END_MESSAGE_MAP()                                                                \
    { MxEnd, 0, 0, 0, 0, nullptr }                                                       \
    }                                                                                    \
    ;                                                                                    \
    static const AFX_MSGMAP mx_map = {&TheBaseClass::GetThisMessageMap, &mx_entries[0]}; \
    return &mx_map;                                                                      \
    }

// The cast is unchecked. It holds because a map is reached through the object's own GetMessageMap
// chain, so self is a ThisClass or something derived from it.
#define MX_SELF static_cast<ThisClass*>(self)
// The lambda captures nothing, which is what lets it convert to MxThunk. The void casts quiet
// warnings for parameters a body ignores. The body is a single macro argument, so a comma in it
// must sit inside parentheses.
#define MX_THUNK(body)                                                             \
    [](CCmdTarget* self, UINT id, WPARAM wp, LPARAM lp, LRESULT* result) -> BOOL { \
        (void)self;                                                                \
        (void)id;                                                                  \
        (void)wp;                                                                  \
        (void)lp;                                                                  \
        (void)result;                                                              \
        body                                                                       \
    }

// ---- commands and control notifications (sent to the parent) -------------
#define ON_COMMAND(cmd, fn)                                                       \
    {                                                                             \
        MxCommand, WM_COMMAND, 0, static_cast<UINT>(cmd), static_cast<UINT>(cmd), \
            MX_THUNK((MX_SELF->*fn)(); return TRUE;)                              \
    }                                                                             \
    ,
// The handler takes the id and its BOOL becomes the thunk's answer, so returning FALSE passes the
// command on to later entries and base maps.
#define ON_COMMAND_EX(cmd, fn)                                                    \
    {                                                                             \
        MxCommand, WM_COMMAND, 0, static_cast<UINT>(cmd), static_cast<UINT>(cmd), \
            MX_THUNK(return (MX_SELF->*fn)(id);)                                  \
    }                                                                             \
    ,
// Both ends are included and the handler is told which id came: with first 100 and last 103,
// command 102 calls fn(102).
#define ON_COMMAND_RANGE(first, last, fn)                                            \
    {                                                                                \
        MxCommand, WM_COMMAND, 0, static_cast<UINT>(first), static_cast<UINT>(last), \
            MX_THUNK((MX_SELF->*fn)(id); return TRUE;)                               \
    }                                                                                \
    ,
// Makes the same kind of entry as ON_COMMAND but with the control's notification code. The handler
// gets no arguments, so one that serves several controls needs the range form.
#define ON_CONTROL(code, ctl, fn)                                                                       \
    {                                                                                                   \
        MxCommand, WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(ctl), static_cast<UINT>(ctl), \
            MX_THUNK((MX_SELF->*fn)(); return TRUE;)                                                    \
    }                                                                                                   \
    ,
// One code for a run of control ids, both ends included; the id is passed so the handler can tell
// the controls apart.
#define ON_CONTROL_RANGE(code, first, last, fn)                                                            \
    {                                                                                                      \
        MxCommand, WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(first), static_cast<UINT>(last), \
            MX_THUNK((MX_SELF->*fn)(id); return TRUE;)                                                     \
    }                                                                                                      \
    ,
// BN_CLICKED is 0 in the Windows API, so this makes the same entry as ON_COMMAND with that id: a
// button and a menu item sharing an id reach the same handler, and the earlier entry wins if both
// are written.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)

// The cast matters because common-control codes are negative: NM_CLICK, -2, becomes 4294967294,
// and braces would reject the unconverted constant as narrowing. The thunk does not write *result
// itself; that is left to the handler.
#define ON_NOTIFY(code, ctl, fn)                                                                      \
    {                                                                                                 \
        MxNotify, WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(ctl), static_cast<UINT>(ctl), \
            MX_THUNK((MX_SELF->*fn)(reinterpret_cast<NMHDR*>(lp), result); return TRUE;)              \
    }                                                                                                 \
    ,
// Unlike ON_NOTIFY, the handler gets the control id as its first argument, so the two need
// different signatures.
#define ON_NOTIFY_RANGE(code, first, last, fn)                                                           \
    {                                                                                                    \
        MxNotify, WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(first), static_cast<UINT>(last), \
            MX_THUNK((MX_SELF->*fn)(id, reinterpret_cast<NMHDR*>(lp), result); return TRUE;)             \
    }                                                                                                    \
    ,
// Takes the id first, as the range form does, although the entry matches one id. The handler's
// BOOL says whether the search stops, while *result carries the reply to the control.
#define ON_NOTIFY_EX(code, ctl, fn)                                                                   \
    {                                                                                                 \
        MxNotify, WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(ctl), static_cast<UINT>(ctl), \
            MX_THUNK(return (MX_SELF->*fn)(id, reinterpret_cast<NMHDR*>(lp), result);)                \
    }                                                                                                 \
    ,

// ---- reflected to the control's own object --------------------------------
#define ON_CONTROL_REFLECT(code, fn)                                 \
    {                                                                \
        MxReflectCommand, WM_COMMAND, static_cast<UINT>(code), 0, 0, \
            MX_THUNK((MX_SELF->*fn)(); return TRUE;)                 \
    }                                                                \
    ,
// The ids are 0 in reflected entries because the control is handling its own notification, so only
// the code tells entries apart. A handler answering FALSE leaves the notification unconsumed.
#define ON_CONTROL_REFLECT_EX(code, fn)                                                                 \
    { MxReflectCommand, WM_COMMAND, static_cast<UINT>(code), 0, 0, MX_THUNK(return (MX_SELF->*fn)();) } \
    ,
// The handler has the signature of an ON_NOTIFY handler, without an id, and replies to the control
// through *result.
#define ON_NOTIFY_REFLECT(code, fn)                                                      \
    {                                                                                    \
        MxReflectNotify, WM_NOTIFY, static_cast<UINT>(code), 0, 0,                       \
            MX_THUNK((MX_SELF->*fn)(reinterpret_cast<NMHDR*>(lp), result); return TRUE;) \
    }                                                                                    \
    ,
// Here the handler's BOOL decides whether the notification counts as consumed; *result is still
// the separate reply value.
#define ON_NOTIFY_REFLECT_EX(code, fn)                                             \
    {                                                                              \
        MxReflectNotify, WM_NOTIFY, static_cast<UINT>(code), 0, 0,                 \
            MX_THUNK(return (MX_SELF->*fn)(reinterpret_cast<NMHDR*>(lp), result);) \
    }                                                                              \
    ,

// ---- plain messages ---------------------------------------------------------
#define ON_MESSAGE(msg, fn)                                                                                  \
    { MxMessage, static_cast<UINT>(msg), 0, 0, 0, MX_THUNK(*result = (MX_SELF->*fn)(wp, lp); return TRUE;) } \
    ,
// A registered message: the entry holds the address of the variable with
// the message id, read at dispatch time.
#define ON_REGISTERED_MESSAGE(msgvar, fn)                                                              \
    {                                                                                                  \
        MxMessage, 0, 1, 0, 0,                                                                         \
            MX_THUNK(if (id != (msgvar)) return FALSE; *result = (MX_SELF->*fn)(wp, lp); return TRUE;) \
    }                                                                                                  \
    ,

// For handlers without a reply: the message is always consumed with result 0. The zero is written
// after the call, so nothing set through result earlier would survive.
#define MX_ON_VOID(msg, call)                                              \
    { MxMessage, msg, 0, 0, 0, MX_THUNK(call; *result = 0; return TRUE;) } \
    ,
// OnCreate's value is passed back as the result instead of 0, since in the Windows API a -1 from
// WM_CREATE stops the window from being created.
#define ON_WM_CREATE()                                                                                \
    {                                                                                                 \
        MxMessage, WM_CREATE, 0, 0, 0,                                                                \
            MX_THUNK(*result = MX_SELF->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lp)); return TRUE;) \
    }                                                                                                 \
    ,
#define ON_WM_DESTROY() MX_ON_VOID(WM_DESTROY, MX_SELF->OnDestroy())
// After the call the thunk touches only result, not self, so a handler that deletes its own object
// here does not break the thunk.
#define ON_WM_NCDESTROY() MX_ON_VOID(WM_NCDESTROY, MX_SELF->OnNcDestroy())
#define ON_WM_CLOSE() MX_ON_VOID(WM_CLOSE, MX_SELF->OnClose())
#define ON_WM_PAINT() MX_ON_VOID(WM_PAINT, MX_SELF->OnPaint())
// Width and height are unsigned halves of lParam: 0x01E00280 gives OnSize a width of 640 and a
// height of 480.
#define ON_WM_SIZE() MX_ON_VOID(WM_SIZE, MX_SELF->OnSize(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp)))
// Positions are read as signed halves, unlike the sizes in WM_SIZE, because a window can lie left
// of or above the origin: a low half of 0xFFF6 is -10, not 65526.
#define ON_WM_MOVE() MX_ON_VOID(WM_MOVE, MX_SELF->OnMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)))
// The id keeps its full pointer width, so a timer id made from an address is not cut.
#define ON_WM_TIMER() MX_ON_VOID(WM_TIMER, MX_SELF->OnTimer(static_cast<UINT_PTR>(wp)))
// wParam is the window losing the focus, and in the Windows API it may be null, so the handler has
// to allow for there being no such window.
#define ON_WM_SETFOCUS() \
    MX_ON_VOID(WM_SETFOCUS, MX_SELF->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wp))))
// Here wParam is the window gaining the focus, which may likewise be null.
#define ON_WM_KILLFOCUS() \
    MX_ON_VOID(WM_KILLFOCUS, MX_SELF->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wp))))
// Shared by the button and move messages, which all carry the key flags in wParam and the packed
// point in lParam.
#define MX_ON_MOUSE(msg, fn) MX_ON_VOID(msg, MX_SELF->fn(static_cast<UINT>(wp), CPoint(lp)))
#define ON_WM_MOUSEMOVE() MX_ON_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() MX_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() MX_ON_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() MX_ON_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() MX_ON_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() MX_ON_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() MX_ON_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
// Kept apart from MX_ON_MOUSE because wParam packs two values and the handler's answer is the
// result. 0x00780008 gives flags 8 and a delta of 120; a high half of 0xFF88 gives -120. Windows
// sends this point in screen coordinates, unlike the other mouse messages here.
#define ON_WM_MOUSEWHEEL()                                                                                \
    {                                                                                                     \
        MxMessage, WM_MOUSEWHEEL, 0, 0, 0,                                                                \
            MX_THUNK(*result = MX_SELF->OnMouseWheel(LOWORD(wp), GET_WHEEL_DELTA_WPARAM(wp), CPoint(lp)); \
                     return TRUE;)                                                                        \
    }                                                                                                     \
    ,
// lParam is split into the repeat count and the flags word: 0x001E0001 calls the handler with
// count 1 and flags 0x1E.
#define MX_ON_KEY(msg, fn) MX_ON_VOID(msg, MX_SELF->fn(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp)))
#define ON_WM_KEYDOWN() MX_ON_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() MX_ON_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() MX_ON_KEY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() MX_ON_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
// wParam is passed whole. Windows uses its low four bits internally, so a handler should mask with
// 0xFFF0 before comparing it with an SC_ constant.
#define ON_WM_SYSCOMMAND() MX_ON_VOID(WM_SYSCOMMAND, MX_SELF->OnSysCommand(static_cast<UINT>(wp), lp))
// The icon handle itself is the message result, hence the cast rather than a fixed 0.
#define ON_WM_QUERYDRAGICON()                                                                       \
    {                                                                                               \
        MxMessage, WM_QUERYDRAGICON, 0, 0, 0,                                                       \
            MX_THUNK(*result = reinterpret_cast<LRESULT>(MX_SELF->OnQueryDragIcon()); return TRUE;) \
    }                                                                                               \
    ,
// Windows sends -1 as lParam when the menu is asked for from the keyboard, so a handler must be
// ready for the point (-1, -1) as well as a real screen position.
#define ON_WM_CONTEXTMENU()    \
    MX_ON_VOID(WM_CONTEXTMENU, \
               MX_SELF->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wp)), CPoint(lp)))
#define ON_WM_HELPINFO()                                                                           \
    {                                                                                              \
        MxMessage, WM_HELP, 0, 0, 0,                                                               \
            MX_THUNK(*result = MX_SELF->OnHelpInfo(reinterpret_cast<HELPINFO*>(lp)); return TRUE;) \
    }                                                                                              \
    ,
// Calls a static member of CMenu, so a map using this entry needs the full class from menu.h,
// which is not included here. The low word is the popup's position in its parent, the high word
// tells whether it is the system menu.
#define ON_WM_INITMENUPOPUP()                                                                             \
    MX_ON_VOID(WM_INITMENUPOPUP, MX_SELF->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wp)), \
                                                          LOWORD(lp), HIWORD(lp)))
