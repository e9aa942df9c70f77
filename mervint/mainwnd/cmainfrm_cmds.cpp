// cmainfrm: the message map, the looks, the caption bar switch, the ribbon
// category change and the close.
#include <cstdio>

#include "app/cwinappex.h"
#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/cmsgdlg.h"
#include "core/svc/svc.h"
#include "core/svc/svcplanner.h"
#include "link/net/downloader.h"
#include "link/net/user.h"
#include "link/net/webtask.h"
#include "link/ui/ctimers.h"
#include "mainwnd/cmainfrm.h"
#include "mfc/frame/dockpane.h"
#include "mfc/frame/mgrdialogs.h"
#include "mfc/frame/visualmgr.h"
#include "textutil/dlog.h"
#include "win32/files.h"

// Routes the main frame's commands and carries out those that touch the whole window. Choosing a
// look goes through setlook, which swaps MFC's visual manager, redraws the frame and stores the
// choice, while the update handlers turn look_ and the global flags into radio marks and pane
// states. A change of ribbon category arrives as a registered message and ends in categorychanged,
// which opens or raises the matching child window. Closing passes a row of checks in OnClose, then
// closesession uploads the user's files before the base class closes the frame.
BEGIN_MESSAGE_MAP(cmainfrm, CMDIFrameWndEx)
    ON_WM_CREATE()
    ON_COMMAND(cmainfrm::kwindows, &cmainfrm::OnWindowManager)
    ON_COMMAND_RANGE(cmainfrm::klookfirst, cmainfrm::klooklast, &cmainfrm::OnApplicationLook)
    ON_UPDATE_COMMAND_UI_RANGE(cmainfrm::klookfirst, cmainfrm::klooklast, &cmainfrm::OnUpdateApplicationLook)
    ON_COMMAND(cmainfrm::kcaptiontoggle, &cmainfrm::OnViewCaptionBar)
    ON_UPDATE_COMMAND_UI(cmainfrm::kcaptiontoggle, &cmainfrm::OnUpdateViewCaptionBar)
    ON_COMMAND(cmainfrm::koptions, &cmainfrm::OnOptions)
    ON_WM_CONTEXTMENU()
    ON_REGISTERED_MESSAGE(AFX_WM_ON_CHANGE_RIBBON_CATEGORY, &cmainfrm::OnRibbonCategoryChanged)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_UPDATE_COMMAND_UI(ID_PANE_CAPTION, &cmainfrm::OnUpdatePaneAlways)
    ON_UPDATE_COMMAND_UI(ID_PANE_PLANMODE, &cmainfrm::OnUpdatePanePlan)
    ON_UPDATE_COMMAND_UI(ID_PANE_ANNUALISE, &cmainfrm::OnUpdatePaneAnnualise)
    ON_UPDATE_COMMAND_UI(ID_PANE_FREEZE, &cmainfrm::OnUpdatePaneFreeze)
END_MESSAGE_MAP()

void cmainfrm::OnWindowManager() { ShowWindowsDialog(); }

void cmainfrm::OnApplicationLook(UINT id) { setlook(id); }

// Looks 205 to 210 and 219 have a manager of their own; every other number, known or not, falls to
// the Office 2007 manager. Look 216, for example, sets the black style, installs that manager,
// turns smart docking on, clears the Windows 7 ribbon look and is saved as 216.
void cmainfrm::setlook(UINT look) {
    CWaitCursor wait;
    look_ = static_cast<int>(look);
    BOOL win7 = FALSE;
    bool smart = true;
    switch (look) {
    case 205:
        CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManager));
        smart = false;
        break;
    case 206:
        CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerOfficeXP));
        smart = false;
        break;
    case 207:
        // Set before the manager is installed, so that the manager finds the flag when it starts
        // drawing.
        CMFCVisualManagerWindows::m_b3DTabsXPTheme = TRUE;
        CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerWindows));
        smart = false;
        break;
    case 208: CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerOffice2003)); break;
    case 209: CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerVS2005)); break;
    case 210: CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerVS2008)); break;
    case 219:
        CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerWindows7));
        win7 = TRUE;
        break;
    default:
        // 215-218 pick their style; 211-214 keep the current one.
        switch (look) {
        case 215:
            CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_LunaBlue);
            break;
        case 216:
            CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_ObsidianBlack);
            break;
        case 217:
            CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_Silver);
            break;
        case 218: CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_Aqua); break;
        default: break;
        }
        // The style is chosen before this call, so the manager comes up with it; with 211 to 214
        // or an unlisted number it comes up with whichever style was set last.
        CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerOffice2007));
        break;
    }
    // Looks 205 to 207 skip this call and leave the docking mode as it stands.
    if (smart) CDockingManager::SetDockingMode(DT_SMART);
    ribbon_.SetWindows7Look(win7);
    // A look can be set before the frame window exists: the redraw is then left out, and the
    // choice is stored all the same.
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr,
                     RDW_ALLCHILDREN | RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME | RDW_ERASE);
    theapp.WriteInt("ApplicationLook", look_);
}

void cmainfrm::OnUpdateApplicationLook(CCmdUI* ui) {
    ui->Enable(TRUE);
    // The command ids double as look numbers, so the id is compared straight with look_;
    // renumbering one without the other would lose the radio mark.
    ui->SetRadio(static_cast<int>(ui->m_nID) == look_);
}

void cmainfrm::OnViewCaptionBar() {
    captionbar_.ShowWindow(captionbar_.IsWindowVisible() ? SW_HIDE : SW_SHOW);
    // Showing or hiding the bar does not move its neighbours; this layout pass gives its room to
    // them or takes it back.
    RecalcLayout(FALSE);
}

void cmainfrm::OnUpdateViewCaptionBar(CCmdUI* ui) { ui->SetCheck(captionbar_.IsWindowVisible() ? 1 : 0); }

void cmainfrm::OnOptions() {
    CMFCRibbonCustomizeDialog dlg(this, &ribbon_);
    dlg.DoModal();
}

// MFC calls these three handlers at idle time, so the panes follow the global flags without any
// call from the code that changes them.
void cmainfrm::OnUpdatePanePlan(CCmdUI* ui) { ui->Enable(glob.planmode ? TRUE : FALSE); }
void cmainfrm::OnUpdatePaneAnnualise(CCmdUI* ui) { ui->Enable(glob.annualise ? TRUE : FALSE); }
void cmainfrm::OnUpdatePaneFreeze(CCmdUI* ui) { ui->Enable(freezereports ? TRUE : FALSE); }

LRESULT cmainfrm::OnRibbonCategoryChanged(WPARAM, LPARAM) {
    CMFCRibbonCategory* active = ribbon_.GetActiveCategory();
    // With no active category -1 goes on, which still reaches the popup check in categorychanged.
    categorychanged(active ? ribbon_.GetCategoryIndex(active) : -1);
    return 0;
}

void cmainfrm::categorychanged(int index) {
    // Done before the window work, so the planner's popup does not stay up over another category's
    // window.
    if (index != glob.catplanner) svc::planner().hidepopup();
    if (index == glob.catquery) {
        CDocTemplate* t = theapp.querytemplate();
        if (!t) return;
        if (auto* f = dynamic_cast<CMDIChildWnd*>(theapp.findframe(t))) {
            // A minimised or hidden (closed) query window comes back even
            // while it is still the active child.
            if (f != MDIGetActive() || f->IsIconic() || !f->IsWindowVisible()) {
                // SW_SHOW alone would leave a minimised window minimised, so it is restored first.
                if (f->IsIconic()) f->ShowWindow(SW_RESTORE);
                f->ShowWindow(SW_SHOW);
                f->BringWindowToTop();
            }
        } else {
            // No frame was found, so the template makes a new document with its frame and view;
            // the null path means an untitled one.
            t->OpenDocumentFile(nullptr, TRUE);
        }
    } else if (index == glob.catplanner) {
        theapp.showplannerfrm();
        if (CDocTemplate* t = theapp.plannertemplate()) {
            if (auto* f = dynamic_cast<CMDIChildWnd*>(theapp.findframe(t))) {
                if (f != MDIGetActive()) f->ShowWindow(SW_SHOWNORMAL);
                if (!f->IsWindowVisible()) f->ShowWindow(SW_SHOWNORMAL);
                f->BringWindowToTop();
            } else {
                t->OpenDocumentFile(nullptr, TRUE);
            }
        }
        // Runs even without a planner template, and after the frame, if there is one, has been
        // shown or made.
        svc::planner().refresh();
        // The refresh may download the queues, whose progress window takes
        // the focus while it shows: the tab's window keeps its view focused.
        if (CDocTemplate* t = theapp.plannertemplate()) cwinappex::focusview(theapp.findframe(t));
    } else if (index == glob.catreport) {
        theapp.togglerepviewer();
    } else if (index == glob.catoutput) {
        theapp.showoutputfrm();
    } else if (index == glob.catworksheet) {
        theapp.showworksheetfrm();
    }
}

// The early returns leave the window open. Without a logged-in user the request is dropped; while
// busy_ is above 0 it is remembered in closepending_; during a download it is dropped and has to
// be made again. Past these checks the timers stop before the session is closed.
void cmainfrm::OnClose() {
    cuser* user = glob.user();
    if (!user || !user->getloginid()[0]) return;
    if (busy_ > 0) {
        closepending_ = true;
        return;
    }
    if (cdownloader* d = cwinappex::getdownloader(); d && d->busy) return;
    if (ctimers* t = glob.timers()) t->stopall();
    // With multiplelogin set, or before the interface is ready, closesession is skipped: nothing
    // is saved or uploaded here and the user record is not cleared.
    if (!cwebtask::multiplelogin && glob.uiready) closesession();
    CMDIFrameWndEx::OnClose();
}

void cmainfrm::closesession() {
    cmsgdlg msg;
    // The message is a courtesy: when its window cannot be made, the uploads still run.
    const bool shown = msg.Create(cmsgdlg::IDD) != FALSE;
    theapp.savesta();
    setregionaldate();
    cuser* user = glob.user();
    if (user && user->getloginid()[0]) {
        if (shown) {
            msg.ShowWindow(SW_SHOW);
            msg.setmsg("Please wait as your settings are being uploaded...");
        }
        if (cwebtask* web = glob.webtask()) {
            char srvname[2 * cglob::kfolder];
            // Mode 0 asks for existence alone, so a missing file is skipped without trying an
            // upload.
            if (win32::access(glob.settingsini, 0) == 0) {
                std::snprintf(srvname, sizeof srvname, "profile/%s", "user_settings.ini");
                // The local settings file is deleted only after an upload that answered 0; any
                // other answer keeps it on disk. The report favourites below stay on disk either
                // way.
                if (web->uploadfile(glob.settingsini, "profile", srvname) == 0)
                    ::DeleteFileA(glob.settingsini);
            }
            char reps[2 * cglob::kfolder];
            std::snprintf(reps, sizeof reps, "%s/%s", glob.userrepsdir, glob.favreps);
            if (win32::access(reps, 0) == 0) {
                std::snprintf(srvname, sizeof srvname, "userreps/%s", glob.favreps);
                web->uploadfile(reps, "userreps", srvname);
            }
        }
    }
    if (shown) msg.DestroyWindow();
    // Comes last, because the login check before the uploads needs the record still filled.
    if (user) user->clear();
}

void cmainfrm::OnDestroy() {
    dlog("REMOVING PROP INFORMATION");
    // The property must go while the window handle still exists, hence before the base class
    // handler, and under the same name it was set with.
    RemoveProp(theapp.mutexname);
    dlog("PROP INFORMATION REMOVED SUCCESSFULLY!");
    dlog("RELEASING MAINFRAME...");
    CMDIFrameWndEx::OnDestroy();
    dlog("MAINFRAME RELEASED SUCCESSFULLY...");
}
