#pragma once
// cawschildframe (worksheet child frame): the MDI child window of the
// worksheet view. Closing it only hides it (the main frame activates its
// next child first); the frame, the view, its tabs and sheets stay. UI
// thread only.
#include "mfc/frame/framewnd.h"

class cawschildframe : public CMDIChildWndEx {
    DECLARE_DYNCREATE(cawschildframe)

protected:
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()
};
