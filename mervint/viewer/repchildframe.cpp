// crepchildframe: one question before all report windows close together.
#include "viewer/repchildframe.h"

#include "app/cwinappex.h"

// Turns the closing of one report frame into the closing of all, with state shared by the frames
// so that the question and the call to the application happen once.
IMPLEMENT_DYNCREATE(crepchildframe, CMDIChildWnd)

BEGIN_MESSAGE_MAP(crepchildframe, CMDIChildWnd)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

crepchildframe::crepchildframe() {
    closestate = 0;
    askflag = 1;
}

BOOL crepchildframe::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style &= ~static_cast<LONG>(FWS_ADDTOTITLE);
    return CMDIChildWnd::PreCreateWindow(cs);
}

void crepchildframe::ActivateFrame(int cmdshow) { CMDIChildWnd::ActivateFrame(cmdshow); }

void crepchildframe::OnClose() {
    if (askflag == 1) {
        if (AfxMessageBox(kquestion, MB_YESNO) != IDYES) return;
        askflag = 0;
    }
    // The state changes before the call, so a close arriving at another frame meanwhile neither
    // asks nor starts another round.
    if (closestate == 0) {
        closestate = 1;
        theapp.closereportwindows(this);
    }
    if (closestate == 1) CMDIChildWnd::OnClose();
}

void crepchildframe::OnDestroy() {
    if (closestate == 0) {
        closestate = 2;
        askflag = 0;
        theapp.closereportwindows(this);
    }
    CMDIChildWnd::OnDestroy();
}
