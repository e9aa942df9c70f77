#pragma once
// Property sheets: a dialog of tabbed pages, each page a child dialog
// built from its own template (a `child` template) the first time it is
// shown. The sheet does not own its pages; the caller keeps them alive
// while the sheet runs.
//
// A modal sheet (DoModal) has OK, Cancel and Apply under the tabs; Apply
// is enabled while a page is marked modified and hidden with
// PSH_NOAPPLYNOW. A modeless sheet (Create) has no buttons; PressButton
// acts as a press would. Leaving a page asks its OnKillActive (FALSE keeps
// it); OK and Apply ask OnApply of every page shown so far (FALSE brings
// that page up and keeps the sheet open); Cancel asks the active page's
// OnQueryCancel, then tells every page shown so far OnCancel. A page never
// shown is never asked. Enter means OK and Escape Cancel anywhere in the
// sheet, as in a dialog.
#include <string>
#include <vector>

#include "mfc/base/restables.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/tabctrl.h"

#ifndef PSH_NOAPPLYNOW
#define PSH_NOAPPLYNOW 0x00000080
#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6
#define ID_APPLY_NOW 0x3021
#define AFX_IDC_TAB_CONTROL 0x3020
#endif

// The sheet's settings the callers set before it runs (a part of Windows'
// header block).
struct PROPSHEETHEADERA {
    DWORD dwFlags = 0;    // PSH_NOAPPLYNOW
    UINT nStartPage = 0;  // the page shown first
};
typedef PROPSHEETHEADERA PROPSHEETHEADER;

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    // The tab shows caption_id's string, else the template's caption.
    explicit CPropertyPage(UINT template_id, UINT caption_id = 0);
    ~CPropertyPage() override;

    // The page became the shown one: TRUE lets it show. The default
    // moves the members into the controls (UpdateData(FALSE)) on every
    // showing after the first (OnInitDialog did the first).
    virtual BOOL OnSetActive();
    // Another page is to show, or OK or Apply was pressed: FALSE keeps
    // this page. The default validates and moves the controls into the
    // members (UpdateData(TRUE)).
    virtual BOOL OnKillActive();
    // OK or Apply: the default calls OnOK and answers TRUE; FALSE keeps
    // the sheet open on this page.
    virtual BOOL OnApply();
    // Told when the sheet's changes are taken (through OnApply's default)
    // or dropped. The defaults do nothing: a page never ends the sheet.
    void OnOK() override;
    void OnCancel() override;
    // Cancel was pressed while this page is shown: FALSE keeps the sheet.
    virtual BOOL OnQueryCancel();

    // Marks the page changed since the last Apply; the sheet's Apply
    // button follows whether any page is.
    void SetModified(BOOL changed = TRUE);
    BOOL IsModified() const noexcept { return modified_; }
    // The tab's text.
    CString GetCaption() const;
    // The sheet the page is in (null outside one).
    CPropertySheet* GetSheet() const noexcept { return sheet_; }

    BOOL PreTranslateMessage(MSG* msg) override;

private:
    friend class CPropertySheet;
    UINT caption_id_ = 0;
    CPropertySheet* sheet_ = nullptr;
    BOOL modified_ = FALSE;
    bool shown_before_ = false;
};

class CPropertySheet : public CDialog {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT caption_id, CWnd* parent = nullptr, UINT select_page = 0);
    explicit CPropertySheet(LPCSTR caption, CWnd* parent = nullptr, UINT select_page = 0);
    ~CPropertySheet() override;

    // Pages in tab order. A page added while the sheet shows gets its tab
    // at once; a page removed loses its window (the object stays the
    // caller's). Removing the shown page shows its neighbour.
    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const noexcept { return static_cast<int>(pages_.size()); }
    // Null for an index out of range.
    CPropertyPage* GetPage(int index) const;
    // -1 when the page is not in the sheet.
    int GetPageIndex(const CPropertyPage* page) const;
    // The shown page; before the sheet runs, the one it will show first.
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // Shows that page (asking the shown one's OnKillActive and the new
    // one's OnSetActive); before the sheet runs, picks the first page.
    // FALSE when refused or out of range.
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page);
    // The tab bar (null while the sheet has no window).
    CTabCtrl* GetTabControl() const;
    void SetTitle(LPCSTR caption, UINT style = 0);
    CString GetTitle() const { return caption_; }

    // IDOK or IDCANCEL; -1 without pages or when a page template is
    // missing. The responder sees the sheet's caption.
    INT_PTR DoModal() override;
    // A modeless sheet (no buttons); style -1 is a captioned pop-up.
    virtual BOOL Create(CWnd* parent = nullptr, DWORD style = static_cast<DWORD>(-1), DWORD exstyle = 0);
    // PSBTN_OK, PSBTN_APPLYNOW or PSBTN_CANCEL as if pressed; FALSE for
    // other buttons or without a window.
    BOOL PressButton(int button);

    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;

    PROPSHEETHEADER m_psh;

protected:
    const mx::dlg_template* GetDialogTemplate() const override;
    afx_msg void OnSheetOK();
    afx_msg void OnSheetCancel();
    afx_msg void OnSheetApply();
    DECLARE_MESSAGE_MAP()

private:
    friend class CPropertyPage;
    bool make_template(bool buttons);
    bool show_page(int index);
    bool apply_all();
    void update_apply();
    void place_page(CPropertyPage* page);

    CString caption_;
    std::vector<CPropertyPage*> pages_;
    int active_ = -1;
    bool buttons_ = true;
    bool ended_ = false;
    CTabCtrl tab_;
    mx::dlg_template template_{};
    std::vector<mx::dlg_item> items_;
    std::string face_;
};
