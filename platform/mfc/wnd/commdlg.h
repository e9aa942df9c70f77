#pragma once
// Common dialogs: file open/save, colour and folder browsing. Each asks
// the modal responder first; otherwise a non-native Qt dialog is shown.
// The modeless find dialog is in findreplace.h.
#include <functional>
#include <string>
#include <vector>

#include "mfc/wnd/dialog.h"
#include "mfc/wnd/findreplace.h"

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000
#define OFN_EXPLORER 0x00080000
#define OFN_ENABLESIZING 0x00800000

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_ANYCOLOR 0x00000100

#define BIF_RETURNONLYFSDIRS 0x00000001
#define BIF_NEWDIALOGSTYLE 0x00000040

struct OPENFILENAMEA {
    DWORD lStructSize;
    HWND hwndOwner;
    LPCSTR lpstrFilter;  // "a\0*.a\0" pairs (converted from the MFC "|" form)
    DWORD nFilterIndex;  // 1-based
    LPSTR lpstrFile;
    DWORD nMaxFile;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    HINSTANCE hInstance;    // unused: templates come from the registered sets
    LPCSTR lpTemplateName;  // with OFN_ENABLETEMPLATE: a child template shown below the standard parts
};

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // filter: "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||".
    CFileDialog(BOOL open, LPCSTR def_ext = nullptr, LPCSTR file_name = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
                CWnd* parent = nullptr, DWORD size = 0, BOOL vista_style = TRUE);
    INT_PTR DoModal() override;
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    // In the dialog with a child template, Enter and Escape in the child
    // pane end the whole dialog as its Open/Save and Cancel buttons do.
    void OnOK() override;
    void OnCancel() override;

    OPENFILENAMEA m_ofn{};

private:
    // The dialog with a child template (commdlg_child.cpp): answers IDOK
    // with the chosen name in *chosen, or IDCANCEL.
    int run_with_template(int template_id, const std::string& caption, const std::function<void(HWND)>& drive,
                          std::string* chosen);
    BOOL m_bOpen;
    std::string m_defext;
    std::string m_filter_pairs;  // '\0'-separated pairs, doubly terminated
    std::string m_file;          // the buffer m_ofn.lpstrFile points to by default
    std::string m_path;
};

class CColorDialog : public CDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF init = 0, DWORD flags = 0, CWnd* parent = nullptr);
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_colour; }

private:
    COLORREF m_colour;
    DWORD m_flags;
};

// Folder browsing. The item list is our own: SHGetPathFromIDList copies
// its path; CoTaskMemFree (or ILFree) releases it.
struct ITEMIDLIST;
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* PCIDLIST_ABSOLUTE;
typedef int (*BFFCALLBACK)(HWND, UINT, LPARAM, LPARAM);
struct BROWSEINFOA {
    HWND hwndOwner;
    const ITEMIDLIST* pidlRoot;
    LPSTR pszDisplayName;  // MAX_PATH bytes
    LPCSTR lpszTitle;
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;
};

LPITEMIDLIST SHBrowseForFolderA(BROWSEINFOA* info);
inline LPITEMIDLIST SHBrowseForFolder(BROWSEINFOA* info) { return SHBrowseForFolderA(info); }
// FALSE for a null list or a list without a file-system path.
BOOL SHGetPathFromIDListA(PCIDLIST_ABSOLUTE list, LPSTR path);  // path: MAX_PATH bytes
inline BOOL SHGetPathFromIDList(PCIDLIST_ABSOLUTE list, LPSTR path) {
    return SHGetPathFromIDListA(list, path);
}
void CoTaskMemFree(void* p);
typedef BROWSEINFOA BROWSEINFO;
typedef OPENFILENAMEA OPENFILENAME;
