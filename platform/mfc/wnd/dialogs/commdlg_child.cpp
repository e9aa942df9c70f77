// The file dialog with a child template: our own standard dialog (a window
// whose parts are records under the usual ids, so the program can rename,
// move, size and hide them) with the template as a child pane below them.
// The standard parts, top to bottom: the folder ("Save in:" or "Look in:",
// a path that can be typed, and "Up"), the folder's list (folders first,
// marked with a slash, then the files of the chosen type), the file name
// with Open or Save, the file type with Cancel; the pane spans the bottom.
// The dialog opens centred on its owner inside the screen, takes a name or
// a full path, goes into a folder typed or double-clicked, asks before it
// replaces a file (OFN_OVERWRITEPROMPT), answers Enter and Escape, and lays
// its parts out again when it is resized.
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <fnmatch.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "mfc/base/restables.h"
#include "mfc/wnd/commdlg.h"
#include "mfc/wnd/ctl_qt.h"
#include "mfc/wnd/qtbridge.h"
#include "win32/path.h"

namespace {

// The standard parts.
constexpr int kArea = 1119;  // the folder's list (where the placeholder stands)
constexpr int kNameLabel = 1090;
constexpr int kName = 1148;         // file name
constexpr int kTypeLabel = 1089;    // "Files of type:"
constexpr int kType = 1136;         // file type
constexpr int kFolderLabel = 1091;  // "Save in:" / "Look in:"
constexpr int kFolder = 1137;       // the folder shown, a path that can be typed
constexpr int kUp = 40961;          // up one level

// Sizes of the layout, in pixels.
constexpr int kMargin = 8, kRow = 24, kGap = 6, kLabel = 104, kButton = 88;
constexpr int kMinWidth = 420, kMinList = 80;
constexpr int kWidth = 640, kStdHeight = 400;  // the size asked for, without the pane

namespace fs = std::filesystem;

bool is_dir(const std::string& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(win32::hostpath(p.c_str()), ec);
}

bool path_exists(const std::string& p) {
    std::error_code ec;
    return !p.empty() && fs::exists(win32::hostpath(p.c_str()), ec);
}

bool absolute(const std::string& p) {
    return !p.empty() && (p[0] == '/' || p[0] == '\\' || (p.size() > 1 && p[1] == ':'));
}

// The folder without a trailing slash (the root stays "/").
std::string trimmed_folder(std::string f) {
    while (f.size() > 1 && (f.back() == '/' || f.back() == '\\')) f.pop_back();
    return f;
}

std::string text_of(HWND w) {
    const int n = ::GetWindowTextLengthA(w);
    std::string s(static_cast<std::size_t>(std::max(n, 0)) + 1, '\0');
    ::GetWindowTextA(w, s.data(), n + 1);
    s.resize(std::strlen(s.c_str()));
    return s;
}

std::string trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Whether name matches one of the patterns ("*.xlsx;*.xls"), case ignored.
bool matches(const std::string& patterns, const std::string& name) {
    if (patterns.empty()) return true;
    std::size_t from = 0;
    while (from <= patterns.size()) {
        std::size_t end = patterns.find(';', from);
        if (end == std::string::npos) end = patterns.size();
        std::string p = trimmed(patterns.substr(from, end - from));
        if (p == "*.*" || p == "*") return true;
        if (!p.empty() && ::fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
        from = end + 1;
    }
    return false;
}

class standard_dialog : public CWnd {
public:
    mx::modal_loop* loop = nullptr;
    std::string folder;
    std::string* chosen = nullptr;
    std::string caption;
    std::string defext;
    std::string defname;                // the name the dialog opened with
    std::vector<std::string> patterns;  // of each file type, in order
    DWORD flags = 0;
    bool open = false;
    int pane_height = 0;
    HWND pane = nullptr;

    // Fills the list with the folder's entries and shows the folder.
    void fill() {
        HWND list = ::GetDlgItem(m_hWnd, kArea);
        if (!list) return;
        ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
        std::vector<std::string> dirs, files;
        std::error_code ec;
        const int type = static_cast<int>(::SendMessageA(::GetDlgItem(m_hWnd, kType), CB_GETCURSEL, 0, 0));
        const std::string pattern = type >= 0 && type < static_cast<int>(patterns.size())
                                        ? patterns[static_cast<std::size_t>(type)]
                                        : "";
        for (const auto& e : fs::directory_iterator(win32::hostpath(folder.c_str()), ec)) {
            const std::string n = e.path().filename().string();
            if (n.empty() || n[0] == '.') continue;
            std::error_code dec;
            if (e.is_directory(dec))
                dirs.push_back(n + "/");
            else if (matches(pattern, n))
                files.push_back(n);
        }
        std::sort(dirs.begin(), dirs.end());
        std::sort(files.begin(), files.end());
        for (const auto* group : {&dirs, &files})
            for (const std::string& n : *group)
                ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
        if (HWND f = ::GetDlgItem(m_hWnd, kFolder)) ::SetWindowTextA(f, folder.c_str());
    }

    void go(const std::string& to) {
        folder = trimmed_folder(to);
        fill();
    }

    // The name box shows text, all of it selected, and has the focus.
    void name_shows(const std::string& text) {
        HWND name = ::GetDlgItem(m_hWnd, kName);
        if (!name) return;
        ::SetWindowTextA(name, text.c_str());
        ::SetFocus(name);
        ::SendMessageA(name, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
    }

    int ask(const std::string& text, UINT type) { return MessageBox(text.c_str(), caption.c_str(), type); }

    // OK: the name as it stands now (also when the command was posted by the
    // program): a folder is gone into; a file ends the dialog.
    void accept() {
        std::string s = trimmed(text_of(::GetDlgItem(m_hWnd, kName)));
        if (s.empty()) return;
        if (s.size() > 1 && s[0] == '~' && s[1] == '/')
            if (const char* home = std::getenv("HOME")) s = home + s.substr(1);
        std::string path = absolute(s) || folder.empty() ? s : (folder == "/" ? "/" : folder + "/") + s;
        if (is_dir(path)) {
            go(path);
            name_shows(defname);
            return;
        }
        const std::size_t slash = path.find_last_of("/\\");
        const std::string parent =
            slash == std::string::npos ? folder : path.substr(0, slash == 0 ? 1 : slash);
        std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
        if (file.empty() || !is_dir(parent)) {
            ask(path + "\nPath does not exist.\nCheck the path and try again.", MB_OK | MB_ICONWARNING);
            name_shows(s);
            return;
        }
        if (file.find('.') == std::string::npos && !defext.empty()) path += "." + defext;
        if (open && (flags & OFN_FILEMUSTEXIST) && !path_exists(path)) {
            ask(path + "\nFile not found.\nCheck the file name and try again.", MB_OK | MB_ICONWARNING);
            name_shows(s);
            return;
        }
        if (!open && is_dir(path)) {
            go(path);
            name_shows(defname);
            return;
        }
        if (!open && (flags & OFN_OVERWRITEPROMPT) && path_exists(path) &&
            ask(path + " already exists.\nDo you want to replace it?",
                MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
            name_shows(s);
            return;
        }
        *chosen = path;
        if (loop) loop->end(IDOK);
    }

    // The list's selected entry; "" when there is none.
    std::string selected() {
        HWND list = ::GetDlgItem(m_hWnd, kArea);
        const int sel = static_cast<int>(::SendMessageA(list, LB_GETCURSEL, 0, 0));
        if (sel < 0) return std::string();
        std::string text(static_cast<std::size_t>(::SendMessageA(list, LB_GETTEXTLEN, sel, 0)) + 1, '\0');
        ::SendMessageA(list, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(text.data()));
        text.resize(std::strlen(text.c_str()));
        return text;
    }
    // A folder entry of the list is gone into; a file's name goes to the
    // name box (and ends the dialog when finish is set).
    void pick(bool finish) {
        const std::string text = selected();
        if (text.empty()) return;
        if (text.back() == '/') {
            if (!finish) return;
            go((folder == "/" ? "/" : folder + "/") + text.substr(0, text.size() - 1));
            return;
        }
        if (HWND n = ::GetDlgItem(m_hWnd, kName)) ::SetWindowTextA(n, text.c_str());
        if (finish) accept();
    }

    void up() {
        const std::size_t slash = folder.find_last_of("/\\");
        if (slash == std::string::npos) return;
        go(slash == 0 ? "/" : folder.substr(0, slash));
    }

    // Places every part for a client area of w by h.
    void layout(int w, int h) {
        auto put = [this](int id, int x, int y, int cx, int cy) {
            if (HWND p = ::GetDlgItem(m_hWnd, id))
                CWnd::FromHandle(p)->MoveWindow(x, y, std::max(cx, 0), std::max(cy, 0), TRUE);
        };
        const int right = w - kMargin;
        put(kFolderLabel, kMargin, kMargin + 4, kLabel - kMargin - 4, kRow - 8);
        put(kFolder, kLabel, kMargin, right - kButton - kGap - kLabel, kRow);
        put(kUp, right - kButton, kMargin, kButton, kRow);
        const int type_y = h - pane_height - kMargin - kRow;
        const int name_y = type_y - kGap - kRow;
        const int list_y = kMargin + kRow + kGap;
        put(kArea, kMargin, list_y, w - 2 * kMargin, name_y - kGap - list_y);
        // Without the buttons (hidden by the program) the boxes take their room.
        const mx::window_record* ok = mx::table_get(::GetDlgItem(m_hWnd, IDOK));
        const int box_right = ok && (ok->style & WS_VISIBLE) ? right - kButton - kGap : right;
        put(kNameLabel, kMargin, name_y + 4, kLabel - kMargin - 4, kRow - 8);
        put(kName, kLabel, name_y, box_right - kLabel, kRow);
        put(IDOK, right - kButton, name_y, kButton, kRow);
        put(kTypeLabel, kMargin, type_y + 4, kLabel - kMargin - 4, kRow - 8);
        put(kType, kLabel, type_y, box_right - kLabel, kRow);
        put(IDCANCEL, right - kButton, type_y, kButton, kRow);
        if (pane && mx::table_get(pane))
            CWnd::FromHandle(pane)->MoveWindow(0, h - pane_height, w, pane_height, TRUE);
    }

protected:
    BOOL OnCommand(WPARAM wp, LPARAM lp) override {
        const UINT id = LOWORD(wp);
        const UINT code = HIWORD(wp);
        if (id == IDOK) {
            accept();
            return TRUE;
        }
        if (id == IDCANCEL) {
            if (loop) loop->end(IDCANCEL);
            return TRUE;
        }
        if (id == kUp) {
            up();
            return TRUE;
        }
        if (id == kArea && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
            pick(code == LBN_DBLCLK);
            return TRUE;
        }
        if (id == kType && code == CBN_SELCHANGE) {
            fill();
            return TRUE;
        }
        return CWnd::OnCommand(wp, lp);
    }
    BOOL PreTranslateMessage(MSG* msg) override {
        if (!msg || msg->message != WM_KEYDOWN) return FALSE;
        const UINT vk = static_cast<UINT>(msg->wParam);
        if (vk == VK_ESCAPE) {
            if (loop) loop->end(IDCANCEL);
            return TRUE;
        }
        if (vk != VK_RETURN) return FALSE;
        // The part of this dialog that holds the key's window.
        HWND part = msg->hwnd;
        while (mx::window_record* r = mx::table_get(part)) {
            if (r->parent == m_hWnd || !(r->style & WS_CHILD)) break;
            part = r->parent;
        }
        const int id = ::GetDlgCtrlID(part);
        if (id == kFolder) {
            const std::string typed = trimmed(text_of(part));
            if (is_dir(typed))
                go(typed);
            else
                ask(typed + "\nPath does not exist.\nCheck the path and try again.", MB_OK | MB_ICONWARNING);
            return TRUE;
        }
        if (id == kArea) {
            pick(true);
            return TRUE;
        }
        if (id == IDCANCEL || id == kUp) {
            OnCommand(MAKEWPARAM(id, BN_CLICKED), 0);
            return TRUE;
        }
        accept();
        return TRUE;
    }
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_SIZE) layout(LOWORD(lp), HIWORD(lp));
        return CWnd::WindowProc(msg, wp, lp);
    }
    LRESULT DefWindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_CLOSE) {
            if (loop) loop->end(IDCANCEL);
            return 0;
        }
        return CWnd::DefWindowProc(msg, wp, lp);
    }
};

HWND add_part(CWnd& dlg, const char* cls, DWORD style, int id, const char* text) {
    CWnd maker;
    RECT r{0, 0, 10, 10};
    if (!maker.CreateEx(0, cls, "", style | WS_CHILD | WS_VISIBLE, r, &dlg, static_cast<UINT>(id)))
        return nullptr;
    HWND part = maker.Detach();
    mx::attach_control_proc(part);
    if (text && *text) ::SendMessageA(part, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    if (mx::window_record* rec = mx::table_get(part); rec && rec->widget) rec->widget->show();
    return part;
}

// The screen's free area where the owner stands (the primary screen
// without an owner).
QRect free_area(QWidget* owner) {
    QScreen* s = owner ? owner->screen() : nullptr;
    if (!s) s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

int CFileDialog::run_with_template(int template_id, const std::string& caption,
                                   const std::function<void(HWND)>& drive, std::string* chosen) {
    const mx::dlg_template* t = mx::find_dialog(template_id);
    if (!t || m_hWnd) return IDCANCEL;
    mx::ensure_controls();
    int bx, by, px, combo;
    mx::dialog_base_units(t->face, t->points, &bx, &by, &px, &combo);
    const int pane_w = mx::mul_div(t->cx, bx, 4), pane_h = mx::mul_div(t->cy, by, 8);

    standard_dialog std_dlg;
    std_dlg.chosen = chosen;
    std_dlg.caption = caption;
    std_dlg.defext = m_defext;
    std_dlg.flags = m_ofn.Flags;
    std_dlg.open = m_bOpen != FALSE;
    std_dlg.pane_height = pane_h;
    std::string file = m_ofn.lpstrFile ? m_ofn.lpstrFile : "";
    const std::size_t slash = file.find_last_of("/\\");
    if (m_ofn.lpstrInitialDir && *m_ofn.lpstrInitialDir)
        std_dlg.folder = trimmed_folder(m_ofn.lpstrInitialDir);
    else if (slash != std::string::npos)
        std_dlg.folder = trimmed_folder(file.substr(0, slash == 0 ? 1 : slash));
    if (!is_dir(std_dlg.folder)) {
        std::error_code ec;
        std_dlg.folder = fs::current_path(ec).string();
    }
    if (slash != std::string::npos) file = file.substr(slash + 1);
    std_dlg.defname = file;

    CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    if (owner) owner = owner->GetTopLevelParent();
    QWidget* ow = owner ? mx::owner_widget(owner->m_hWnd) : nullptr;
    const QRect area = free_area(ow);
    // As large as asked within the screen's free area, never below what
    // the parts and the pane need.
    const int min_w = std::max(kMinWidth, pane_w),
              min_h = kMargin * 3 + kRow * 3 + kGap * 3 + kMinList + pane_h;
    const int width = std::max(min_w, std::min(std::max(kWidth, pane_w), area.width() - 40));
    const int height = std::max(min_h, std::min(kStdHeight + pane_h, area.height() - 60));
    RECT rc{0, 0, width, height};
    if (!std_dlg.CreateEx(0, "#32770", caption.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                          rc, owner, 0))
        return IDCANCEL;
    HWND self = std_dlg.m_hWnd;
    QWidget* dw = mx::table_get(self)->widget.data();
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(px);
    dw->setFont(f);
    dw->setAutoFillBackground(true);
    dw->setMinimumSize(min_w, min_h);
    dw->resize(width, height);
    // Centred on the owner, kept inside the screen's free area.
    const QRect over = ow ? ow->frameGeometry() : area;
    const int x =
        std::clamp(over.center().x() - width / 2, area.left(), std::max(area.left(), area.right() - width));
    const int y =
        std::clamp(over.center().y() - height / 2, area.top(), std::max(area.top(), area.bottom() - height));
    dw->move(x, y);

    // The standard parts, in tab order.
    add_part(std_dlg, "Static", 0, kFolderLabel, m_bOpen ? "Look &in:" : "Save &in:");
    add_part(std_dlg, "Edit", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kFolder, "");
    add_part(std_dlg, "Button", WS_TABSTOP | BS_PUSHBUTTON, kUp, "&Up");
    HWND list = add_part(std_dlg, "ListBox", WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY, kArea, "");
    add_part(std_dlg, "Static", 0, kNameLabel, "File &name:");
    HWND name = add_part(std_dlg, "ComboBox", WS_TABSTOP | CBS_DROPDOWN, kName, "");
    add_part(std_dlg, "Button", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, m_bOpen ? "&Open" : "&Save");
    add_part(std_dlg, "Static", 0, kTypeLabel, "Files of &type:");
    HWND type = add_part(std_dlg, "ComboBox", WS_TABSTOP | CBS_DROPDOWNLIST, kType, "");
    add_part(std_dlg, "Button", WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL, "Cancel");
    if (!list || !name || !type) {
        std_dlg.DestroyWindow();
        return IDCANCEL;
    }
    for (const char* p = m_ofn.lpstrFilter; p && *p;) {
        const char* desc = p;
        p += std::strlen(p) + 1;
        if (!*p) break;
        ::SendMessageA(type, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(desc));
        std_dlg.patterns.push_back(p);
        p += std::strlen(p) + 1;
    }
    ::SendMessageA(type, CB_SETCURSEL, m_ofn.nFilterIndex > 0 ? m_ofn.nFilterIndex - 1 : 0, 0);
    std_dlg.fill();
    std_dlg.layout(width, height);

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
    std_dlg.pane = pane;
    MoveWindow(0, height - pane_h, width, pane_h);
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
    dw->activateWindow();
    // The name, whole and selected, takes what is typed first.
    std_dlg.name_shows(file);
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

// The pane's own Enter and Escape (a key in one of its parts) end the
// standard dialog as its buttons do.
void CFileDialog::OnOK() {
    if (CWnd* std_dlg = m_hWnd ? GetParent() : nullptr)
        std_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

void CFileDialog::OnCancel() {
    if (CWnd* std_dlg = m_hWnd ? GetParent() : nullptr)
        std_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}
