// cawschildframe: the worksheet window's frame, hidden instead of closed.
#include "worksheet/awschildframe.h"

IMPLEMENT_DYNCREATE(cawschildframe, CMDIChildWndEx)

BEGIN_MESSAGE_MAP(cawschildframe, CMDIChildWndEx)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

void cawschildframe::OnClose() {
    if (CMDIFrameWnd* main = GetMDIFrame()) main->MDINext();
    ShowWindow(SW_HIDE);
}
