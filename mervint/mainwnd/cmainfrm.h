#pragma once
// cmainfrm (main frame): the client's one top-level window, an MDI frame
// with the ribbon (resource 307 and the elements the frame adds: the
// trigger field, the search button, the trigger history and the ribbon
// switch on the tab row), the status bar with the session's modes, and the
// caption bar that hosts the ticker bar. It follows the user's choice of
// ribbon tab by bringing the matching window forward, keeps the
// application look ("ApplicationLook" of the profile), and at close,
// after a login, uploads the user's settings and user-report files and
// clears the session.
//
// The frame owns its bars and the query-tab combo (which is never placed
// on the ribbon). Creation fails when the base frame, the status bar or
// the caption bar cannot be made. A close is ignored before a login and
// while the downloader transfers; one that arrives while a command of the
// frame runs is posted again when the command is over. UI thread only.
#include "client/client_ids.h"
#include "core/cmfcribbonbar.h"
#include "mfc/frame/captionbar.h"
#include "mfc/frame/framewnd.h"
#include "mfc/frame/statusbar.h"
#include "mfc/wnd/gdi.h"
#include "link/ui/ctickbardlg.h"

class cquerytabcombo;
class CMFCRibbonEdit;

// The caption bar with one hosted dialog, made as the bar's child from its
// template when the bar is created and kept at the bar's client size.
class cmfccaptionbar : public CMFCCaptionBar {
    DECLARE_DYNAMIC(cmfccaptionbar)
public:
    void setdialog(int id, CDialog* dlg) noexcept {
        dlgid = id;
        dialog = dlg;
    }
    int dlgid = 0;
    CDialog* dialog = nullptr;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

class cmainfrm : public CMDIFrameWndEx {
    DECLARE_DYNAMIC(cmainfrm)
public:
    // Ids of the frame's own elements and bars.
    static constexpr UINT kquerytabs = 102, ktrigger = 107, ksearch = 9, kribbonswitch = ID_RIBBONTOGGLE;
    static constexpr UINT kprevtrigger = ID_PREVTRIGGER, knexttrigger = ID_NEXTTRIGGER,
                          kexchange = ID_EXCHANGE;
    static constexpr UINT kribbonid = AFX_IDW_RIBBON_BAR, kstatusid = AFX_IDW_STATUS_BAR, kcaptionid = 221,
                          ktickerid = 435;
    static constexpr UINT klookfirst = 205, klooklast = 219, koptions = 220, kcaptiontoggle = 221;
    static constexpr UINT kwindows = 131;
    static constexpr int kstatustext = 200;
    static constexpr int kdefaultlook = 210;

    // Reads the look, empties the status text, gives the caption bar the
    // ticker bar (435).
    cmainfrm();
    // Deletes the query-tab combo.
    ~cmainfrm() override;

    // The application's main frame, or null.
    static cmainfrm* get();
    // Shows text in status pane 1: at most 199 characters, trimmed of
    // blanks, returns, line feeds and tabs; the pane's width becomes the
    // text's width in the bar's font with its margins (0 for "", 400 when
    // the bar has no font). Null or "" change nothing.
    void setcaptiontext(const char* text);
    // setcaptiontext on the application's main frame (the ticker's hook).
    static void captionhook(const char* text);

    // ---- accessors ----
    cmfcribbonbar* getribbon() noexcept { return &ribbon_; }
    // The first element with the id in category (whole trees: groups and
    // menus too); -1 searches the whole bar. Null when none.
    CMFCRibbonBaseElement* findelement(UINT id, int category);
    // The ticker bar once its window exists, else null.
    ctickbardlg* gettickbar() noexcept { return tickbar_.GetSafeHwnd() ? &tickbar_ : nullptr; }
    cmfccaptionbar* getcaptionbar() noexcept { return &captionbar_; }
    CMFCStatusBar* getstatusbar() noexcept { return &statusbar_; }
    cquerytabcombo* getquerytabs() noexcept { return querytabs_; }
    cquerytabcombo* gethistory() noexcept { return history_; }
    CMFCRibbonEdit* gettrigger() noexcept { return trigger_; }
    const char* statustext() const noexcept { return statustext_; }
    int getlook() const noexcept { return look_; }

    // Applies look (205-219) and writes it to the profile.
    void setlook(UINT look);
    // The category-change steps for a category index.
    void categorychanged(int index);

    BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnWindowManager();
    afx_msg void OnApplicationLook(UINT id);
    afx_msg void OnUpdateApplicationLook(CCmdUI* ui);
    afx_msg void OnViewCaptionBar();
    afx_msg void OnUpdateViewCaptionBar(CCmdUI* ui);
    afx_msg void OnOptions();
    afx_msg void OnContextMenu(CWnd* wnd, CPoint pt) { (void)wnd, (void)pt; }
    afx_msg LRESULT OnRibbonCategoryChanged(WPARAM wp, LPARAM lp);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnUpdatePaneAlways(CCmdUI* ui) { ui->Enable(TRUE); }
    afx_msg void OnUpdatePanePlan(CCmdUI* ui);
    afx_msg void OnUpdatePaneAnnualise(CCmdUI* ui);
    afx_msg void OnUpdatePaneFreeze(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    int buildquerypanel();
    int createcaptionbar();
    void fillexchanges();
    // The uploads and the session's end of a close after the login.
    void closesession();

    ctickbardlg tickbar_;
    cmfcribbonbar ribbon_;
    CFont ribbonfont_;
    cquerytabcombo* querytabs_ = nullptr;  // owned (never placed)
    cquerytabcombo* history_ = nullptr;    // owned by the ribbon
    CMFCRibbonEdit* trigger_ = nullptr;    // owned by the ribbon
    CMFCStatusBar statusbar_;
    cmfccaptionbar captionbar_;
    char statustext_[kstatustext] = {};
    int look_ = kdefaultlook;
    int busy_ = 0;               // commands of the frame running
    bool closepending_ = false;  // a close came while busy_ was not 0
};
