#pragma once
// The basic controls. The classes hold no data: state lives in the window
// (record and widget) and every member is a message of the control's own
// window procedure, so members and SendMessage share one implementation.
// Notifications follow the Windows rules: see ctl_*.cpp.
#include "mfc/wnd/ctldefs.h"
#include "mfc/wnd/wnd.h"

#ifndef ON_LBN_SELCHANGE
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#endif

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    HICON SetIcon(HICON icon);
    HBITMAP SetBitmap(HBITMAP bitmap);
};

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetCheck() const;
    void SetCheck(int check);
    UINT GetState() const;
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);
    HICON SetIcon(HICON icon);
};

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetLimitText(UINT max);
    void LimitText(int max = 0) { SetLimitText(static_cast<UINT>(max)); }
    UINT GetLimitText() const;
    void SetSel(int start, int end, BOOL no_scroll = FALSE);
    void GetSel(int& start, int& end) const;
    void ReplaceSel(LPCSTR text, BOOL can_undo = FALSE);
    BOOL SetReadOnly(BOOL read_only = TRUE);
    int GetLineCount() const;
};

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int AddString(LPCSTR text);
    int InsertString(int index, LPCSTR text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetLBText(int index, LPSTR buf) const;  // buf of GetLBTextLen(index)+1 bytes
    void GetLBText(int index, CString& text) const;
    int GetLBTextLen(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    int FindString(int start, LPCSTR text) const;
    int FindStringExact(int start, LPCSTR text) const;
    int SelectString(int start, LPCSTR text);
    void ShowDropDown(BOOL show = TRUE);
    BOOL LimitText(int max);
    // The edit box's selection: LOWORD start, HIWORD end (CB_ERR without
    // an edit box). SetEditSel: end -1 selects to the end of the text, a
    // start of -1 removes the selection.
    DWORD GetEditSel() const;
    BOOL SetEditSel(int start, int end);
};

// The extended combo box ("ComboBoxEx32"): a combo box whose items carry
// an image of its image list beside their text. CComboBox's members work
// on it; CBN_SELCHANGE comes for the user's changes only. It never sorts.
#define CBEIF_TEXT 0x00000001
#define CBEIF_IMAGE 0x00000002
#define CBEIF_SELECTEDIMAGE 0x00000004
#define CBEIF_OVERLAY 0x00000008
#define CBEIF_INDENT 0x00000010
#define CBEIF_LPARAM 0x00000020
#define CBEM_INSERTITEMA (WM_USER + 1)
#define CBEM_SETIMAGELIST (WM_USER + 2)
#define CBEM_GETIMAGELIST (WM_USER + 3)
#define CBEM_GETITEMA (WM_USER + 4)
#define CBEM_SETITEMA (WM_USER + 5)
#define CBEM_DELETEITEM CB_DELETESTRING
struct COMBOBOXEXITEMA {
    UINT mask;
    INT_PTR iItem;  // -1 appends
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int iOverlay;
    int iIndent;
    LPARAM lParam;
};
typedef COMBOBOXEXITEMA COMBOBOXEXITEM;
typedef COMBOBOXEXITEMA* PCOMBOBOXEXITEM;

class CImageList;

class CComboBoxEx : public CComboBox {
    DECLARE_DYNAMIC(CComboBoxEx)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // The item's index, or -1.
    int InsertItem(const COMBOBOXEXITEM* item);
    // The items left, or CB_ERR.
    int DeleteItem(int index);
    // Fills the fields item->mask asks for of item item->iItem (the text
    // cut to cchTextMax); FALSE for a bad index.
    BOOL GetItem(COMBOBOXEXITEM* item);
    BOOL SetItem(const COMBOBOXEXITEM* item);
    // The list stays the caller's; answers the one it replaces.
    CImageList* SetImageList(CImageList* list);
    CImageList* GetImageList() const;
};

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int AddString(LPCSTR text);
    int InsertString(int index, LPCSTR text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetSel(int index) const;
    int SetSel(int index, BOOL select = TRUE);
    int GetSelCount() const;
    // The selected rows' indexes in row order, at most max; answers how
    // many it wrote.
    int GetSelItems(int max, int* out) const;
    int GetText(int index, LPSTR buf) const;  // buf of GetTextLen(index)+1 bytes
    void GetText(int index, CString& text) const;
    int GetTextLen(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    int FindString(int start, LPCSTR text) const;
    int FindStringExact(int start, LPCSTR text) const;
    int SelectString(int start, LPCSTR text);
    int SetTopIndex(int index);
};

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRange(short lower, short upper);
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    int SetPos(int pos);
    int GetPos() const;
    int OffsetPos(int delta);
    int SetStep(int step);
    int StepIt();
};

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    CWnd* SetBuddy(CWnd* buddy);
    CWnd* GetBuddy() const;
    void SetRange(short lower, short upper);
    void SetRange32(int lower, int upper);
    void GetRange32(int& lower, int& upper) const;
    int SetPos(int pos);
    int SetPos32(int pos) { return SetPos(pos); }
    int GetPos() const;
    int GetPos32() const { return GetPos(); }
};

class CMonthCalCtrl : public CWnd {
    DECLARE_DYNAMIC(CMonthCalCtrl)
public:
    BOOL GetCurSel(LPSYSTEMTIME st) const;
    BOOL SetCurSel(const SYSTEMTIME* st);
    COLORREF SetColor(int region, COLORREF colour);
};

class CAnimateCtrl : public CWnd {
    DECLARE_DYNAMIC(CAnimateCtrl)
public:
    // FALSE when the clip is missing.
    BOOL Open(UINT id);
    BOOL Play(UINT from, UINT to, UINT repeat);
    BOOL Stop();
    BOOL Close();
};

class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    BOOL SetDefaultCharFormat(CHARFORMAT& cf);
    COLORREF SetBackgroundColor(BOOL system_colour, COLORREF colour);
    DWORD SetEventMask(DWORD mask);
    DWORD GetEventMask() const;
    // The most characters the user may type (EM_EXLIMITTEXT); 0 restores
    // the default of 32767. Typing past it is cut back; program text is
    // kept whole.
    void LimitText(long max = 0);
    void SetSel(int start, int end);
    void ReplaceSel(LPCSTR text, BOOL can_undo = FALSE);
    BOOL SetReadOnly(BOOL read_only = TRUE);
    // The selected text onto the clipboard (WM_COPY); nothing without a
    // selection. Line ends are copied as "\r\n".
    void Copy();
};

// Handles of resources for SetIcon/SetBitmap: the resource id in the
// handle (LoadImage and LoadIcon answer these).
HICON AfxLoadIconRes(UINT id);
