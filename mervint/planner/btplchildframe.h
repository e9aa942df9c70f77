#pragma once
// cbtplchildframe (batch planner child frame): the MDI child window of the
// planner view. Closing it only hides it (the main frame activates its
// next child first); frame, view and planner list live for the whole run,
// and switching the ribbon to the planner's tab shows them again. UI
// thread only.
#include "mfc/frame/framewnd.h"

class cbtplchildframe : public CMDIChildWndEx {
    DECLARE_DYNCREATE(cbtplchildframe)

protected:
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()
};
