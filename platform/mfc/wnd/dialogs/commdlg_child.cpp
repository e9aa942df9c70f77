// The file dialog with a child template: our own standard dialog (a window
// whose parts are records under the usual ids, so the program can rename,
// move, size and hide them) with the template as a child pane below them.
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "mfc/base/restables.h"
#include "mfc/wnd/commdlg.h"
#include "mfc/wnd/ctl_qt.h"
#include "mfc/wnd/qtbridge.h"
#include "win32/path.h"

namespace {

// The standard parts.
constexpr int kArea = 1119;  // the folder's files
constexpr int kNameLabel = 1090;
constexpr int kName = 1148;       // file name
constexpr int kTypeLabel = 1089;  // "Files of type:"
constexpr int kType = 1136;       // file type
constexpr int kStdWidth = 440;
constexpr int kStdHeight = 222;

class standard_dialog : public CWnd {
public:
    mx::modal_loop* loop = nullptr;
    std::string folder;
    std::string* chosen = nullptr;

protected:
    BOOL OnCommand(WPARAM wp, LPARAM lp) override {
        UINT id = LOWORD(wp);
        UINT code = HIWORD(wp);
        if (id == IDOK) {
            // Ends with the name in the name box as it stands now (also
            // when the command was posted by the program).
            CString name;
            if (CWnd* n = GetDlgItem(kName)) n->GetWindowText(name);
            std::string s = name.GetString();
            if (s.empty()) return TRUE;
            bool absolute = s[0] == '/' || s[0] == '\\';
            *chosen = absolute || folder.empty() ? s : folder + "/" + s;
            if (loop) loop->end(IDOK);
            return TRUE;
        }
        if (id == IDCANCEL) {
            if (loop) loop->end(IDCANCEL);
            return TRUE;
        }
        if (id == kArea && code == LBN_SELCHANGE) {
            HWND list = ::GetDlgItem(m_hWnd, kArea);
            int sel = static_cast<int>(::SendMessageA(list, LB_GETCURSEL, 0, 0));
            if (sel >= 0) {
                std::string text(static_cast<std::size_t>(::SendMessageA(list, LB_GETTEXTLEN, sel, 0)) + 1,
                                 '\0');
                ::SendMessageA(list, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(text.data()));
                text.resize(std::strlen(text.c_str()));
                if (CWnd* n = GetDlgItem(kName)) n->SetWindowText(text.c_str());
            }
            return TRUE;
        }
        return CWnd::OnCommand(wp, lp);
    }
    LRESULT DefWindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_CLOSE) {
            if (loop) loop->end(IDCANCEL);
            return 0;
        }
        return CWnd::DefWindowProc(msg, wp, lp);
    }
};

HWND add_part(CWnd& dlg, const char* cls, DWORD style, int id, const char* text, int x, int y, int w, int h) {
    CWnd maker;
    RECT r{x, y, x + w, y + h};
    if (!maker.CreateEx(0, cls, "", style | WS_CHILD | WS_VISIBLE, r, &dlg, static_cast<UINT>(id)))
        return nullptr;
    HWND part = maker.Detach();
    mx::attach_control_proc(part);
    if (text && *text) ::SendMessageA(part, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    if (mx::window_record* rec = mx::table_get(part); rec && rec->widget) rec->widget->show();
    return part;
}

}  // namespace

int CFileDialog::run_with_template(int template_id, const std::string& caption,
                                   const std::function<void(HWND)>& drive, std::string* chosen) {
    const mx::dlg_template* t = mx::find_dialog(template_id);
    if (!t || m_hWnd) return IDCANCEL;
    mx::ensure_controls();
    int bx, by, px, combo;
    mx::dialog_base_units(t->face, t->points, &bx, &by, &px, &combo);
    int pane_w = mx::mul_div(t->cx, bx, 4), pane_h = mx::mul_div(t->cy, by, 8);
    int width = std::max(kStdWidth, pane_w);

    standard_dialog std_dlg;
    std_dlg.chosen = chosen;
    std::string file = m_ofn.lpstrFile ? m_ofn.lpstrFile : "";
    std::size_t slash = file.find_last_of("/\\");
    if (m_ofn.lpstrInitialDir && *m_ofn.lpstrInitialDir)
        std_dlg.folder = m_ofn.lpstrInitialDir;
    else if (slash != std::string::npos)
        std_dlg.folder = file.substr(0, slash);
    else {
        std::error_code ec;
        std_dlg.folder = std::filesystem::current_path(ec).string();
    }
    if (slash != std::string::npos) file = file.substr(slash + 1);

    CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    if (owner) owner = owner->GetTopLevelParent();
    RECT rc{0, 0, width, kStdHeight + pane_h};
    if (!std_dlg.CreateEx(0, "#32770", caption.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU, rc, owner, 0))
        return IDCANCEL;
    HWND self = std_dlg.m_hWnd;
    QWidget* dw = mx::table_get(self)->widget.data();
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(px);
    dw->setFont(f);
    dw->setAutoFillBackground(true);
    dw->resize(width, kStdHeight + pane_h);

    // The standard parts, in tab order.
    HWND list = add_part(std_dlg, "ListBox", WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_SORT,
                         kArea, "", 8, 8, width - 16, 148);
    add_part(std_dlg, "Static", 0, kNameLabel, "File &name:", 8, 168, 84, 14);
    HWND name =
        add_part(std_dlg, "ComboBox", WS_TABSTOP | CBS_DROPDOWN, kName, "", 96, 164, width - 200, 120);
    add_part(std_dlg, "Button", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, m_bOpen ? "&Open" : "&Save", width - 96,
             164, 88, 24);
    add_part(std_dlg, "Static", 0, kTypeLabel, "Files of &type:", 8, 196, 84, 14);
    HWND type =
        add_part(std_dlg, "ComboBox", WS_TABSTOP | CBS_DROPDOWNLIST, kType, "", 96, 192, width - 200, 120);
    add_part(std_dlg, "Button", WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL, "Cancel", width - 96, 192, 88, 24);
    if (!list || !name || !type) {
        std_dlg.DestroyWindow();
        return IDCANCEL;
    }
    if (!file.empty()) ::SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file.c_str()));
    for (const char* p = m_ofn.lpstrFilter; p && *p;) {
        const char* desc = p;
        p += std::strlen(p) + 1;
        if (!*p) break;
        ::SendMessageA(type, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(desc));
        p += std::strlen(p) + 1;
    }
    ::SendMessageA(type, CB_SETCURSEL, m_ofn.nFilterIndex > 0 ? m_ofn.nFilterIndex - 1 : 0, 0);
    {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(win32::hostpath(std_dlg.folder), ec)) {
            std::string n = e.path().filename().string();
            if (n.empty() || n[0] == '.') continue;
            ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
        }
    }

    // The program's pane: its parent is the standard dialog; its
    // OnInitDialog runs with every standard part already in place.
    CWnd* saved_parent = m_pParentWnd;
    BOOL made = Create(static_cast<UINT>(template_id), &std_dlg);
    m_pParentWnd = saved_parent;
    if (!made || !m_hWnd) {
        if (mx::table_get(self)) std_dlg.DestroyWindow();
        return IDCANCEL;
    }
    HWND pane = m_hWnd;
    MoveWindow(0, kStdHeight, pane_w, pane_h);
    ShowWindow(SW_SHOW);
    // The placeholder only marks where the standard parts belong.
    if (HWND holder = ::GetDlgItem(pane, kArea)) ::ShowWindow(holder, SW_HIDE);

    mx::modal_loop loop;
    std_dlg.loop = &loop;
    bool owner_was_enabled = owner && owner->IsWindowEnabled();
    if (owner_was_enabled) ::EnableWindow(owner->m_hWnd, FALSE);
    // A window of a disabled owner's widget is disabled with it: the
    // dialog itself stays usable, as a modal dialog does.
    dw->setEnabled(true);
    dw->setWindowModality(Qt::ApplicationModal);
    std_dlg.ShowWindow(SW_SHOW);
    if (drive) {
        auto d = drive;
        QTimer::singleShot(0, dw, [d, self] { d(self); });
    }
    int code = loop.run();
    std_dlg.loop = nullptr;
    if (owner_was_enabled && mx::table_get(owner->m_hWnd)) ::EnableWindow(owner->m_hWnd, TRUE);
    if (mx::table_get(pane)) DestroyWindow();
    if (mx::table_get(self)) std_dlg.DestroyWindow();
    return code == IDOK ? IDOK : IDCANCEL;
}
