// cbtplchildframe: the planner window's frame, hidden instead of closed.
#include "planner/btplchildframe.h"

IMPLEMENT_DYNCREATE(cbtplchildframe, CMDIChildWndEx)

BEGIN_MESSAGE_MAP(cbtplchildframe, CMDIChildWndEx)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

void cbtplchildframe::OnClose() {
    if (CMDIFrameWnd* main = GetMDIFrame()) main->MDINext();
    ShowWindow(SW_HIDE);
}
