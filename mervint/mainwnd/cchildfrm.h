#pragma once
// cchildfrm (query child frame) and cdoc (the client's empty document): the
// query window's frame docks the navigation bar at its left and hosts the
// query navigator view; closing it only hides it, so it lives for the whole
// run. cdoc holds no data: the views and dialogs do. UI thread only.
#include "mainwnd/navbar.h"
#include "mfc/frame/doc.h"
#include "mfc/frame/framewnd.h"

class cchildfrm : public CMDIChildWndEx {
    DECLARE_DYNCREATE(cchildfrm)
public:
    static constexpr UINT knavbar = 101;

    cmfcoutlookbar navbar;

    // Shows and activates the page of group in the navigation bar.
    void showgroup(int group) { navbar.showpage(group); }
    // cmfcoutlookbar::shownavigator.
    void shownavigatorpane(int mode) { navbar.shownavigator(mode); }
    // The minimum width of the bar for a frame width: width × percent / 100
    // with percent clamped to 0-100.
    static int minwidth(int width, int percent) noexcept;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnClose();
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();
    afx_msg void OnUpdateFilePrintPreview(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()
};

class cdoc : public CDocument {
    DECLARE_DYNCREATE(cdoc)
};
