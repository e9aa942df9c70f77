// cbaserepchart: construction, the named-command entry and the derived
// dialogs' operations as the base answers them, the help code, the entity
// list, the overlay's showing and the function keys.
#include "chartdlg/cbaserepchart.h"

#include "app/cwinappex.h"
#include "core/svc/svcviewer.h"
#include "textutil/strings.h"

cbaserepchart::cbaserepchart(UINT template_id, CWnd* parent)
    : CDialog(template_id, parent), entities(nullptr, this, -1) {}

cbaserepchart::~cbaserepchart() = default;

int cbaserepchart::vcmd(void*, const char*, cvu::argcur&) { return -1; }

int cbaserepchart::create(CWnd*) { return 0; }

int cbaserepchart::addentities(const char*, int, const char*) { return -1; }

int cbaserepchart::refresh() { return -1; }

void cbaserepchart::find() {}

int cbaserepchart::upload() { return 0; }

int cbaserepchart::download() { return 0; }

int cbaserepchart::clearlist() {
    if (!entities.m_hWnd) return 0;
    const int n = entities.GetItemCount();
    for (int i = 0; i < n; ++i) entities.SetItemState(i, 0, LVIS_SELECTED);
    return 0;
}

int cbaserepchart::sethelpcode(const char* text) {
    if (!text) return -1;
    strncpyz(helpcode, text);
    return 0;
}

int cbaserepchart::gethelpcode(char* buf, int size) const {
    if (!buf || size < 1) return -1;
    strncpyz(buf, helpcode, size);
    return 0;
}

int cbaserepchart::enablewindow(unsigned char enable) {
    cmd("enablewindow", enable ? 1 : 0);
    if (lock.created && lock.m_hWnd) lock.ShowWindow(enable ? SW_HIDE : SW_SHOWNORMAL);
    return 0;
}

void cbaserepchart::nextwindow() {
    if (hostview) svc::viewer().nextwindow(hostview);
}

BOOL cbaserepchart::PreTranslateMessage(MSG* msg) {
    // A key a control left unhandled comes again addressed to the dialog
    // while the control keeps the focus: that copy is not acted on twice.
    const HWND focus = ::GetFocus();
    const bool again =
        msg && msg->hwnd == m_hWnd && focus && focus != m_hWnd && IsChild(CWnd::FromHandle(focus));
    const bool ours = msg && msg->message == WM_KEYDOWN && m_hWnd && !again &&
                      (msg->hwnd == m_hWnd || IsChild(CWnd::FromHandle(msg->hwnd)));
    if (ours) switch (msg->wParam) {
        case VK_F5: nextwindow(); break;
        case 'F':
            if (::GetKeyState(VK_CONTROL) < 0) find();
            break;
        case VK_F3:
        case VK_F4:
        case VK_F6:
        case VK_F7:
        case VK_F8:
        case VK_F9:
        case VK_F12: {
            const int key = static_cast<int>(msg->wParam);
            if (switchwindow)
                switchwindow(key);
            else
                theapp.activatewnd(key);
            return TRUE;
        }
        default: break;
        }
    return CDialog::PreTranslateMessage(msg);
}
