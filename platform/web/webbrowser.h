#pragma once
// CWebBrowser2: the embedded browser control. The host window has the
// class "Shell Embedding"; its one child, of class "Internet
// Explorer_Server", shows the page. Local HTML files are rendered here
// (scripts ignored, nothing remote fetched); http and https addresses and
// documents that are not HTML go to the desktop's opener and the control
// shows a link to them. Dialog templates make the control for the class
// id below (an "activex" item) or for the class "Shell Embedding".
#include "mfc/wnd/afxwin.h"

// Navigation options are not used: callers pass null.
struct tagVARIANT;
typedef tagVARIANT VARIANT;

#define MX_WEBBROWSER_CLSID "{8856F961-340A-11D0-A96B-00C04FD705A2}"

class CWebBrowser2 : public CWnd {
    DECLARE_DYNAMIC(CWebBrowser2)
public:
    CWebBrowser2();
    // cls is ignored: the control is always a "Shell Embedding" host.
    BOOL Create(LPCSTR cls, LPCSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                void* context = nullptr) override;

    // url: a local path (no scheme), a "file:" URL, or an http(s) address.
    // Other schemes are ignored and the page on show stays.
    void Navigate(LPCSTR url, VARIANT* flags = nullptr, VARIANT* target = nullptr,
                  VARIANT* post_data = nullptr, VARIANT* headers = nullptr);
    // The location on show: "file:///..." for local pages, the address for
    // a handed-off http(s) address; empty before the first navigation.
    CString get_LocationURL() const;
    // Shows the page again from its file.
    void Refresh();
    // The text the control shows now (its page's and its marquee's, without
    // markup), whatever its file holds since; empty before the first
    // navigation.
    CString shown_text() const;
};

namespace mx {
// Registers the browser's window classes (done automatically when the
// library's objects are linked; calling it again is harmless).
void register_web_browser();
// The window timer that steps the marquee, on the "Internet
// Explorer_Server" window.
inline constexpr UINT_PTR kMarqueeTimer = 0x4D51;
}  // namespace mx
