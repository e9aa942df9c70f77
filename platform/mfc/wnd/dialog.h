#pragma once
// Dialogs from templates: modal (DoModal) and modeless (Create), child
// panes for child templates, the dialog keyboard (Enter, Escape, Tab,
// arrows in radio groups, Alt+mnemonics) and data exchange (UpdateData).
#include "mfc/wnd/controls.h"
#include "mfc/wnd/ddx.h"
#include "mfc/wnd/wnd.h"

namespace mx {
class modal_loop;
struct dlg_template;
}  // namespace mx

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() = default;
    explicit CDialog(UINT template_id, CWnd* parent = nullptr);
    explicit CDialog(LPCSTR template_name, CWnd* parent = nullptr);
    ~CDialog() override;

    // Asks the modal responder, builds the dialog hidden, runs
    // OnInitDialog, shows it modally and answers EndDialog's code (-1 when
    // the template is missing or a quit ended the loop).
    virtual INT_PTR DoModal();
    // Modeless (or a child pane for a child template).
    virtual BOOL Create(UINT template_id, CWnd* parent = nullptr);
    BOOL Create(LPCSTR template_name, CWnd* parent = nullptr);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);

    // Moves data between controls and members: FALSE when validation
    // failed (the message was shown and the control has the focus).
    BOOL UpdateData(BOOL save_and_validate = TRUE);
    virtual void DoDataExchange(CDataExchange* dx);

    void GotoDlgCtrl(CWnd* ctl);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    // Dialog units to pixels with the template font's base units.
    void MapDialogRect(LPRECT rect) const;
    // The pixel size of the template the window was built from (0 by 0
    // before it is built): the room a form hosted in a view needs.
    SIZE GetTemplateSize() const { return m_template_size; }

    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT DefWindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

    UINT m_nIDHelp = 0;
    LPCSTR m_lpszTemplateName = nullptr;
    CWnd* m_pParentWnd = nullptr;

protected:
    // The template DoModal and Create build: the one numbered
    // m_nIDTemplate in the registered sets by default; a property sheet
    // answers the one it makes for its pages.
    virtual const mx::dlg_template* GetDialogTemplate() const;

    UINT m_nIDTemplate = 0;
    DECLARE_MESSAGE_MAP()

private:
    bool build(const mx::dlg_template* t, CWnd* parent);
    bool handle_key(MSG* msg);
    int m_bx = 6, m_by = 13;
    SIZE m_template_size{0, 0};
    int m_result = 0;
    bool m_bModalEnded = false;
    UINT m_defid = 0;
    mx::modal_loop* m_loop = nullptr;
};

class CDialogEx : public CDialog {
    DECLARE_DYNAMIC(CDialogEx)
public:
    CDialogEx() = default;
    explicit CDialogEx(UINT template_id, CWnd* parent = nullptr) : CDialog(template_id, parent) {}
    explicit CDialogEx(LPCSTR template_name, CWnd* parent = nullptr) : CDialog(template_name, parent) {}
    void SetBackgroundColor(COLORREF colour, BOOL repaint = TRUE);

protected:
    DECLARE_MESSAGE_MAP()
};

namespace mx {
// Base units (bx, by) of a template font: the fixed table, else measured
// once (with a log line asking for a row).
void dialog_base_units(const char* face, int points, int* bx, int* by, int* pixel_size, int* combo_height);
// Windows' MulDiv: a*b/c rounded half away from zero; -1 when c is 0.
int mul_div(int a, int b, int c) noexcept;
// The pixel rectangle of a template item (the combo's height is its
// closed height).
RECT item_rect(const dlg_template& t, int index);
}  // namespace mx
