#pragma once
// cbtplview (batch planner view): the one view of the "batchplan"
// document. Its client area is the planner dialog (cbtpldlg), made with the
// view and destroyed with it; the view draws nothing itself.
//
// The view routes the ribbon's planner commands to the dialog while the
// dialog's window exists (otherwise they do nothing) and answers their
// enabling from the dialog's canexec: those commands are disabled without
// the dialog's window, except Execute, whose state is then left as it is.
// While the view is active the currency, exchange and annualise controls,
// New and Quick Print are disabled. "View Text Directory" is enabled
// while the configured text folder exists. UI thread only.
#include "mfc/frame/cmdui.h"
#include "mfc/frame/view.h"
#include "planner/btpldlg.h"

class cbtplview : public CView {
    DECLARE_DYNCREATE(cbtplview)
public:
    static constexpr char ktitle[] = "Batch / Planner View";
    static constexpr int kdir = 1024;

    cbtplview();
    ~cbtplview() override;

    // The application's planner view (the "batchplan" template's first
    // view, a hidden document opened when there is none), or null.
    static cbtplview* get();

    // The text folder as the settings hold it now ("" when unset; at most
    // 1023 characters) into out.
    static char* textdir(char* out, int size);

    cbtpldlg dlg;

    void OnDraw(CDC* dc) override { (void)dc; }
    void OnActivateView(BOOL activate, CView* activate_view, CView* deactive_view) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* old);

    afx_msg void onclear();
    afx_msg void oncopy();
    afx_msg void onpaste();
    afx_msg void oninsertrow();
    afx_msg void ondeleterow();
    afx_msg void onrunbt();
    afx_msg void oncopytoplanner();
    afx_msg void onfind();
    afx_msg void onviewtext();
    afx_msg void onhistory();
    // The batch commands: loads and Execute File always enabled, both saves
    // while the list has a row.
    afx_msg void onloadlocal();
    afx_msg void onloadremote();
    afx_msg void onsavelocal();
    afx_msg void onsaveremote();
    afx_msg void onrunfile();
    afx_msg void onupdatesave(CCmdUI* ui) { ui->Enable(live() && dlg.rowcount() > 0); }
    afx_msg void onupdateclear(CCmdUI* ui) { enableif(ui, "candelallrows"); }
    afx_msg void onupdatecopy(CCmdUI* ui) { enableif(ui, "cancopy"); }
    afx_msg void onupdatepaste(CCmdUI* ui) { enableif(ui, "canpaste"); }
    afx_msg void onupdatedeleterow(CCmdUI* ui) { enableif(ui, "candelrows"); }
    afx_msg void onupdatecopytoplanner(CCmdUI* ui) { enableif(ui, "cancopyfromgrid"); }
    afx_msg void onupdatefind(CCmdUI* ui) { enableif(ui, "canfind"); }
    afx_msg void onupdaterunbt(CCmdUI* ui);
    afx_msg void onupdateviewtext(CCmdUI* ui);
    afx_msg void onupdatealways(CCmdUI* ui) { ui->Enable(TRUE); }
    afx_msg void onupdatenever(CCmdUI* ui) { ui->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()

private:
    bool live() const { return dlg.GetSafeHwnd() != nullptr; }
    // Enabled while the dialog exists and canexec(verb) answers 0.
    void enableif(CCmdUI* ui, const char* verb);
};
