#pragma once
// cfiledialog (file dialog with description) and cspfiledlg (file dialog with
// a choice): the two file dialogs with child templates of their own below the
// standard parts (the standard dialog places its parts over the placeholder
// 1119):
//  - cfiledialog (5020): a "Description:" line and a "Next >" button; in
//    next mode the button replaces the standard Open/Save and Cancel;
//  - cspfiledlg (5023): two option buttons with the caller's captions and
//    the choice of the two (1 or 2).
// Both live on the caller's stack for one DoModal; the caller reads
// GetPathName, the description or the choice after IDOK. Neither reports
// errors of its own.
#include "mfc/wnd/commdlg.h"

class cfiledialog : public CFileDialog {
public:
    enum { IDD = 5020 };
    static constexpr int kdescription = 1122;  // edit, at most 150 characters
    static constexpr int klabel = 1005;        // "Description:"
    static constexpr int knext = 1006;         // "Next >"
    static constexpr int kmaxdesc = 150;
    static constexpr UINT_PTR ktimer = 100;  // the arrangement, once, 200 ms after start
    static constexpr UINT ktimerms = 200;

    // The base from the first six arguments; template 5020 and the
    // global state's user-sets folder as the initial folder.
    cfiledialog(BOOL open, LPCSTR defext = nullptr, LPCSTR filename = nullptr, DWORD flags = 0,
                LPCSTR filter = nullptr, CWnd* parent = nullptr, int nextmode = 0, int readonly = 0);
    ~cfiledialog() override;

    // The description as typed (kept in step with edit 1122).
    CString description;
    int nextmode = 0;
    int readonly = 0;

    BOOL OnInitDialog() override;
    // The timer's one arrangement against the standard parts 1089, 1148
    // and 1136 (window rectangles in the template's client coordinates).
    void arrange();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnNext();
    afx_msg void OnChangeDescription();
    DECLARE_MESSAGE_MAP()
};

class cspfiledlg : public CFileDialog {
public:
    enum { IDD = 5023 };
    static constexpr int kfirst = 1227;
    static constexpr int ksecond = 1100;

    // A non-empty title becomes the dialog's title; the choice starts at 1.
    cspfiledlg(LPCSTR title, LPCSTR first, LPCSTR second, BOOL open, LPCSTR defext = nullptr,
               LPCSTR filename = nullptr, DWORD flags = 0, LPCSTR filter = nullptr, CWnd* parent = nullptr,
               int hide = 0);
    ~cspfiledlg() override;

    // Before DoModal. 0.
    int setchoice(int n) noexcept {
        choice = n;
        return 0;
    }

    int choice = 1;  // 1 the first option, 2 the second
    int hide = 0;    // both options hidden
    CString title;
    CString firstcaption;
    CString secondcaption;

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnFirst();
    afx_msg void OnSecond();
    DECLARE_MESSAGE_MAP()
};
