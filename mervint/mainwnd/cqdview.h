#pragma once
// cqdview (query navigator view): the view of the query document. It hosts
// the query dialogs (core/cqdif.h), each made once per query kind through
// the dialog factory rtcqd as a child of this view, and brings forward the
// one the navigator chose, titling the window "<group> : <description>".
// While active it answers the "Query Builder" commands that concern the
// query window: the navigator switch and its width, the search for a query
// title, the trigger history, clearing and pasting into the current
// dialog, the user files' upload and download, and About.
//
// The shown dialog keeps at least its template's size: on a view smaller
// than that the view scrolls (both bars as needed) and the dialogs move
// with the bars, so no control is out of reach.
//
// Missing ribbon elements, main window or query frame make a command do
// nothing; no messages are shown. UI thread only.
#include "mfc/frame/cmdui.h"
#include "mfc/frame/scrollview.h"

class cusrfiledlg;

class cqdview : public CScrollView {
    DECLARE_DYNCREATE(cqdview)
public:
    static constexpr int kopened = 200;

    // The query document's view of the application, or null.
    static cqdview* get();

    // The first record with that item name (case ignored), or -1.
    static int findquerykind(const char* item);
    // That record's page index, or -1.
    static int findquerygroup(const char* item);
    // 1 when the kind was asked of the factory by this view.
    int isopened(int kind) const;
    // 0 created; -1 asked before, no factory entry or a failed creation;
    // -2 an item outside the table.
    int openquerydialog(const char* item);
    // Opens when needed, brings the item's dialog forward, hides the others
    // and titles the document; openquerydialog's answer, or -1 when a unit
    // gave no window.
    int showquery(const char* item);
    // "paste" / clear-all to the current query's dialogs.
    void pastequery();
    void clearquery();
    void pastetodialog() { pastequery(); }

    // The commands.
    void onsearch();
    void onqpane();
    void onprevtrigger();
    void onnexttrigger();
    void onupload() { userfiles(1); }
    void ondownload() { userfiles(0); }
    // The navigator's show state and width rule (the Query Pane state).
    void applynavigator();

    // The user-file kind of a file-type text (case ignored): the folder
    // word, the file-type list and the send-now flag; -1 for another text.
    static int userfilekind(const char* type, const char** folder, const char** types, int* sendnow) noexcept;
    // Runs the user files dialog (the upload's pick for upload 1); a test
    // may replace it.
    static int (*runuserfiles)(cusrfiledlg& dlg, int upload);

    int currentkind = -1;
    int openedkinds[kopened] = {};
    int nopenedkinds = 0;

protected:
    void OnDraw(CDC* dc) override { (void)dc; }
    void userfiles(int upload);
    // Scroll sizes from the shown dialog's template; every dialog covers
    // the scrolled area ("setsize") at the scroll position.
    void fitdialogs();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint pt) { (void)wnd, (void)pt; }
    afx_msg void OnRButtonUp(UINT flags, CPoint pt) { (void)flags, (void)pt; }
    afx_msg void OnAbout();
    afx_msg void OnNothing() {}
    afx_msg void OnClear() { clearquery(); }
    afx_msg void OnPaste() { pastequery(); }
    afx_msg void OnSearch() { onsearch(); }
    afx_msg void OnQPane() { onqpane(); }
    afx_msg void OnPrev() { onprevtrigger(); }
    afx_msg void OnNext() { onnexttrigger(); }
    afx_msg void OnUpload() { onupload(); }
    afx_msg void OnDownload() { ondownload(); }
    afx_msg void OnUpdateEnable(CCmdUI* ui) { ui->Enable(TRUE); }
    afx_msg void OnUpdateDisable(CCmdUI* ui) { ui->Enable(FALSE); }
    afx_msg void OnUpdateQPane(CCmdUI* ui);
    afx_msg void OnUpdatePrev(CCmdUI* ui);
    afx_msg void OnUpdateNext(CCmdUI* ui);
    afx_msg void OnUpdateAbout(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()
};
