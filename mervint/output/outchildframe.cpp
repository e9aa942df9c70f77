// coutchildframe: the output window's frame, hidden instead of closed.
#include "output/outchildframe.h"

IMPLEMENT_DYNCREATE(coutchildframe, CMDIChildWndEx)

BEGIN_MESSAGE_MAP(coutchildframe, CMDIChildWndEx)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

void coutchildframe::OnClose() {
    if (CMDIFrameWnd* main = GetMDIFrame()) main->MDINext();
    ShowWindow(SW_HIDE);
}
