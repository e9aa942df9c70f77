#pragma once
// CToolTipCtrl: the tooltip control of a window. Each tool is a window and
// its text; the text becomes that window's own tooltip, shown while the
// control is active. RelayEvent takes the messages a window relays (the
// toolkit shows the tips itself, so it only answers). A tool window that is
// destroyed is forgotten at the next call. UI thread only.
#include <map>
#include <string>

#include "mfc/wnd/wnd.h"

class CToolTipCtrl {
public:
    CToolTipCtrl() = default;
    ~CToolTipCtrl() = default;
    CToolTipCtrl(const CToolTipCtrl&) = delete;
    CToolTipCtrl& operator=(const CToolTipCtrl&) = delete;

    // Binds the control to parent; FALSE without a parent window.
    BOOL Create(CWnd* parent, DWORD style = 0);
    // Shows (TRUE) or withholds the tips of every tool.
    void Activate(BOOL active);
    // Adds or replaces the tool of window with its text; FALSE before
    // Create or without a window.
    BOOL AddTool(CWnd* window, LPCSTR text);
    // The messages a window relays; nothing to do.
    void RelayEvent(LPMSG msg) { (void)msg; }
    // The text of window's tool into text ("" when it has none).
    void GetText(CString& text, CWnd* window) const;

    BOOL IsActive() const noexcept { return active_; }
    HWND GetSafeHwnd() const noexcept { return parent_; }

private:
    void apply(HWND tool, const std::string& text) const;

    HWND parent_ = nullptr;
    BOOL active_ = FALSE;
    std::map<HWND, std::string> tools_;
};
