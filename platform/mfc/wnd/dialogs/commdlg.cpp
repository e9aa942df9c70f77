// Common dialogs over the modal responder, or non-native Qt dialogs.
#include <QColorDialog>
#include <QFileDialog>

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "mfc/base/resfind.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/commdlg.h"
#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/responder.h"
#include "win32/path.h"

// Runs the file, colour and folder choosers. A request describing the dialog first goes to the
// modal responder; when that answers, its reply is the result and no window opens, otherwise a
// non-native Qt dialog is run, or run_with_template when the file dialog names a child template
// that can be found. The file dialog keeps its settings and its result in m_ofn, whose string
// pointers lead into the object's own members unless the program replaces them. Whichever way a
// file was chosen, the path then passes the same extension, existence and length checks before the
// getters can see it. A chosen folder travels as a heap-allocated ITEMIDLIST, which
// SHGetPathFromIDListA reads and CoTaskMemFree deletes.
IMPLEMENT_DYNAMIC(CFileDialog, CDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

struct ITEMIDLIST {
    std::string path;  // empty: a choice without a file-system path
};

namespace {

// Counts the terminator too, so while the program keeps this buffer DoModal can hand back at most
// 4095 characters.
constexpr std::size_t kFileBuffer = 4096;

// "Desc|*.a;*.b|...||" to "Desc\0*.a;*.b\0...\0\0".
std::string filter_pairs(LPCSTR filter) {
    std::string out;
    // A null filter stays an empty string, which the constructor turns into a null lpstrFilter.
    if (!filter) return out;
    out = filter;
    while (!out.empty() && out.back() == '|') out.pop_back();
    for (char& c : out)
        if (c == '|') c = '\0';
    // The list ends at an empty string, so the last pattern needs its own terminator and one more:
    // "Text|*.txt||" is trimmed to "Text|*.txt" and becomes "Text", NUL, "*.txt", NUL, NUL.
    out.push_back('\0');
    out.push_back('\0');
    return out;
}

}  // namespace

// The pairs as Qt name filters: "Desc (*.a *.b)". A description that
// already ends with its patterns in brackets ("Text Files (*.txt)") is
// shown as it is, not with them twice.
QStringList mx::file_name_filters(const char* pairs) {
    QStringList out;
    if (!pairs) return out;
    while (*pairs) {
        std::string desc = pairs;
        pairs += desc.size() + 1;
        std::string pat = pairs;
        // A description with no pattern after it ends the list and is dropped; stepping on would
        // read past the final terminator.
        if (!*pairs) break;
        pairs += pat.size() + 1;
        // Built before the semicolons become spaces, because a description repeats its patterns in
        // the filter's own spelling, such as "Both (*.a;*.b)". When it matches, that tail is cut
        // off and "(*.a *.b)", the form Qt parses, takes its place.
        const std::string shown = "(" + pat + ")";
        const bool has =
            desc.size() >= shown.size() && desc.compare(desc.size() - shown.size(), shown.size(), shown) == 0;
        for (char& c : pat)
            if (c == ';') c = ' ';
        out << (has ? mx::to_qstring(desc.substr(0, desc.size() - shown.size())) + "(" + mx::to_qstring(pat) +
                          ")"
                    : mx::to_qstring(desc) + " (" + mx::to_qstring(pat) + ")");
    }
    return out;
}

namespace {

std::string extension_of(const std::string& path) {
    std::size_t slash = path.find_last_of("/\\");
    std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder name: "/a.b/c" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    return path.substr(dot + 1);
}

// Folds ASCII letters only, so the result does not depend on the locale; other bytes must match
// exactly.
bool same_nocase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(win32::hostpath(path.c_str()).c_str(), &st) == 0;
}

}  // namespace

// The base class gets template number 0, as the dialog has no template of its own; a child
// template is named later through m_ofn. The pointers stored in m_ofn lead into m_filter_pairs,
// m_file and m_defext, so those members must not be reassigned or resized without setting the
// pointers again.
CFileDialog::CFileDialog(BOOL open, LPCSTR def_ext, LPCSTR file_name, DWORD flags, LPCSTR filter,
                         CWnd* parent, DWORD, BOOL)
    : CDialog(static_cast<UINT>(0), parent), m_bOpen(open) {
    m_defext = def_ext ? def_ext : "";
    // The extension is kept without its dot because DoModal adds one when it appends it.
    if (!m_defext.empty() && m_defext[0] == '.') m_defext.erase(0, 1);
    m_filter_pairs = filter_pairs(filter);
    m_file.assign(kFileBuffer, '\0');
    // The buffer was just filled with zeros and its last byte is never written, so a name that is
    // too long is cut but still terminated.
    if (file_name) std::strncpy(m_file.data(), file_name, kFileBuffer - 1);
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_ofn.lpstrFilter = m_filter_pairs.empty() ? nullptr : m_filter_pairs.c_str();
    m_ofn.nFilterIndex = 1;
    m_ofn.lpstrFile = m_file.data();
    m_ofn.nMaxFile = static_cast<DWORD>(kFileBuffer);
    m_ofn.Flags = flags | OFN_EXPLORER;
    m_ofn.lpstrDefExt = m_defext.empty() ? nullptr : m_defext.c_str();
}

INT_PTR CFileDialog::DoModal() {
    mx::modal_request req;
    req.kind = mx::modal_kind::file_dialog;
    req.caption = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : (m_bOpen ? "Open" : "Save As");
    req.text = m_ofn.lpstrFile ? m_ofn.lpstrFile : "";
    req.flags = m_ofn.Flags;
    req.handle = m_ofn.hwndOwner;
    int child_template = 0;
    // The template may be given as an integer resource or as digits in a string: "#120" and "120"
    // both give 120. Text that is not a number gives 0, which counts as no child template.
    if ((m_ofn.Flags & OFN_ENABLETEMPLATE) && m_ofn.lpTemplateName)
        child_template = IS_INTRESOURCE(m_ofn.lpTemplateName)
                             ? static_cast<int>(reinterpret_cast<ULONG_PTR>(m_ofn.lpTemplateName))
                             : std::atoi(m_ofn.lpTemplateName + (m_ofn.lpTemplateName[0] == '#' ? 1 : 0));
    if (child_template > 0) req.template_id = child_template;
    mx::modal_reply reply = mx::ask_responder(req);
    std::string chosen;
    int code = IDCANCEL;
    if (reply.mode == mx::modal_reply::answer) {
        code = reply.code;
        // An IDOK answer without a path leaves chosen empty, and that is treated as a cancel
        // below.
        if (code == IDOK && !reply.paths.empty()) chosen = reply.paths.front();
    } else if (child_template > 0 && mx::find_dialog(child_template)) {
        code = run_with_template(
            child_template, req.caption,
            reply.mode == mx::modal_reply::run ? reply.drive : std::function<void(HWND)>(), &chosen);
    } else {
        QFileDialog d(mx::owner_widget(m_ofn.hwndOwner), mx::to_qstring(req.caption));
        d.setOption(QFileDialog::DontUseNativeDialog, true);
        d.setAcceptMode(m_bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        d.setFileMode(m_bOpen && (m_ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                   : QFileDialog::AnyFile);
        d.setOption(QFileDialog::DontConfirmOverwrite, !(m_ofn.Flags & OFN_OVERWRITEPROMPT));
        QStringList filters = mx::file_name_filters(m_ofn.lpstrFilter);
        if (!filters.isEmpty()) {
            d.setNameFilters(filters);
            // nFilterIndex counts from 1, so 1 selects filters[0]; 0 or a number past the end
            // leaves Qt's own selection.
            int i = static_cast<int>(m_ofn.nFilterIndex) - 1;
            if (i >= 0 && i < filters.size()) d.selectNameFilter(filters[i]);
        }
        if (m_ofn.lpstrInitialDir && *m_ofn.lpstrInitialDir)
            d.setDirectory(mx::to_qstring(win32::hostpath(m_ofn.lpstrInitialDir)));
        if (m_ofn.lpstrFile && *m_ofn.lpstrFile) d.selectFile(mx::to_qstring(m_ofn.lpstrFile));
        if (!m_defext.empty()) d.setDefaultSuffix(mx::to_qstring(m_defext));
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) {
            code = IDOK;
            chosen = mx::from_qstring(d.selectedFiles().front());
        }
    }
    if (code != IDOK || chosen.empty()) return IDCANCEL;
    // A name without a folder is one typed in the folder the dialog shows.
    if (chosen.front() != '/' && m_ofn.lpstrInitialDir && *m_ofn.lpstrInitialDir)
        chosen = win32::hostpath(m_ofn.lpstrInitialDir) + "/" + chosen;
    // The default extension goes on a name without one.
    std::string ext = extension_of(chosen);
    // With the default extension "txt", "report" becomes "report.txt". This comes before the
    // existence check, so the completed name is the one looked up.
    if (ext.empty() && !m_defext.empty()) {
        chosen += "." + m_defext;
        ext = m_defext;
    }
    // Case does not count: with "txt" as the default, "a.TXT" clears the flag and "a.csv" sets it.
    if (!m_defext.empty() && !same_nocase(ext, m_defext))
        m_ofn.Flags |= OFN_EXTENSIONDIFFERENT;
    else
        m_ofn.Flags &= ~static_cast<DWORD>(OFN_EXTENSIONDIFFERENT);
    if ((m_ofn.Flags & OFN_FILEMUSTEXIST) && m_bOpen && !exists(chosen)) return IDCANCEL;
    // A path that does not fit the caller's buffer is refused whole rather
    // than handed back cut.
    if (!m_ofn.lpstrFile || chosen.size() + 1 > m_ofn.nMaxFile) return IDCANCEL;
    std::memcpy(m_ofn.lpstrFile, chosen.c_str(), chosen.size() + 1);
    std::size_t slash = chosen.find_last_of("/\\");
    // Both offsets index into the returned path: for "/home/u/a.txt" the name starts at 8 and the
    // extension, after its dot, at 10.
    m_ofn.nFileOffset = static_cast<WORD>(slash == std::string::npos ? 0 : slash + 1);
    m_ofn.nFileExtension = static_cast<WORD>(ext.empty() ? 0 : chosen.size() - ext.size());
    // Set only on success, so after a cancel or a refused path the getters still answer the
    // previous choice.
    m_path = chosen;
    return IDOK;
}

CString CFileDialog::GetPathName() const { return CString(m_path.c_str()); }
CString CFileDialog::GetFileName() const {
    std::size_t slash = m_path.find_last_of("/\\");
    return CString(slash == std::string::npos ? m_path.c_str() : m_path.c_str() + slash + 1);
}
CString CFileDialog::GetFileExt() const { return CString(extension_of(m_path).c_str()); }
// Only the last extension is removed: "a.tar.gz" gives "a.tar".
CString CFileDialog::GetFileTitle() const {
    std::string n = GetFileName().GetString();
    std::size_t dot = n.find_last_of('.');
    return CString(dot == std::string::npos ? n.c_str() : n.substr(0, dot).c_str());
}
CString CFileDialog::GetFolderPath() const {
    std::size_t slash = m_path.find_last_of("/\\");
    return CString(slash == std::string::npos ? "" : m_path.substr(0, slash).c_str());
}

CColorDialog::CColorDialog(COLORREF init, DWORD flags, CWnd* parent)
    : CDialog(static_cast<UINT>(0), parent), m_colour(init), m_flags(flags) {}

INT_PTR CColorDialog::DoModal() {
    mx::modal_request req;
    req.kind = mx::modal_kind::color_dialog;
    req.caption = "Color";
    req.flags = m_flags;
    req.handle = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    mx::modal_reply reply = mx::ask_responder(req);
    if (reply.mode == mx::modal_reply::answer) {
        // The stored colour changes only on IDOK, so a cancelled dialog leaves the earlier one in
        // place.
        if (reply.code == IDOK) m_colour = reply.colour;
        return reply.code == IDOK ? IDOK : IDCANCEL;
    }
    QColorDialog d(QColor(GetRValue(m_colour), GetGValue(m_colour), GetBValue(m_colour)),
                   mx::owner_widget(req.handle));
    d.setOption(QColorDialog::DontUseNativeDialog, true);
    if (d.exec() != QDialog::Accepted) return IDCANCEL;
    QColor c = d.selectedColor();
    m_colour = RGB(c.red(), c.green(), c.blue());
    return IDOK;
}

LPITEMIDLIST SHBrowseForFolderA(BROWSEINFOA* info) {
    if (!info) return nullptr;
    mx::modal_request req;
    req.kind = mx::modal_kind::folder_dialog;
    req.caption = info->lpszTitle ? info->lpszTitle : "";
    req.flags = info->ulFlags;
    req.handle = info->hwndOwner;
    mx::modal_reply reply = mx::ask_responder(req);
    std::string folder;
    if (reply.mode == mx::modal_reply::answer) {
        if (reply.code != IDOK) return nullptr;
        folder = reply.folder;
    } else {
        QFileDialog d(mx::owner_widget(info->hwndOwner), mx::to_qstring(req.caption));
        d.setOption(QFileDialog::DontUseNativeDialog, true);
        d.setFileMode(QFileDialog::Directory);
        d.setOption(QFileDialog::ShowDirsOnly, true);
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return nullptr;
        folder = mx::from_qstring(d.selectedFiles().front());
    }
    // Receives only the last part of the path, cut to MAX_PATH - 1 bytes plus the terminator, so
    // the caller's buffer must hold MAX_PATH characters.
    if (info->pszDisplayName) {
        std::size_t slash = folder.find_last_of("/\\");
        std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
        std::size_t n = std::min(name.size(), static_cast<std::size_t>(MAX_PATH - 1));
        std::memcpy(info->pszDisplayName, name.c_str(), n);
        info->pszDisplayName[n] = '\0';
    }
    // The caller owns this list and releases it with CoTaskMemFree. The folder can be empty if the
    // responder answered IDOK without one; SHGetPathFromIDListA then answers FALSE.
    return new ITEMIDLIST{folder};
}

BOOL SHGetPathFromIDListA(PCIDLIST_ABSOLUTE list, LPSTR path) {
    if (!path) return FALSE;
    // Emptied first, so a FALSE answer after this point leaves an empty string rather than old
    // text.
    path[0] = '\0';
    // A choice without a path, or one too long for MAX_PATH, answers FALSE.
    if (!list || list->path.empty() || list->path.size() >= MAX_PATH) return FALSE;
    std::memcpy(path, list->path.c_str(), list->path.size() + 1);
    return TRUE;
}

// The pointer is deleted as an ITEMIDLIST, so it must be one returned by SHBrowseForFolderA, or
// null, which delete ignores.
void CoTaskMemFree(void* p) { delete static_cast<ITEMIDLIST*>(p); }
